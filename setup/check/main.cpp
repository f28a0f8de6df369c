// setup-check: checks installation media for the faults of their setup script.
#include <iostream>
#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "platform/System.h"
#include "setup/check/Plan.h"
#include "setup/check/RoundTrip.h"
#include "setup/check/ScriptCheck.h"
#include "setup/services/PathUtils.h"

namespace {

// This text is printed on any argument error, which exits with code 3.
constexpr const char* kUsage =
    "usage: setup-check [--json] MEDIA\n"
    "       setup-check --round-trip [--json] MEDIA\n"
    "       setup-check --plan [--json] MEDIA [/I:folder] [the switches of setup /Q]\n";

// The setup program and its language modules lie beside this program.
std::string ProgramFolder() { return setup::FileNamePart(setup::kDirectory, platform::GetModuleFileName()); }

// The setup program beside this one installs and cleans up.
int RoundTrip(const std::string& media, bool json) {
  // The setup program and its modules are taken from this executable's folder.
  const setup::check::TRoundTrip result = setup::check::RunRoundTrip(media, ProgramFolder());
  // In JSON mode only the differences are printed, one per line. Text mode prints the formatted
  // report.
  if (json)
    for (const setup::check::TDifference& difference : result.differences)
      std::cout << setup::check::FormatDifferenceJson(difference) << '\n';
  else
    for (const std::string& line : setup::check::FormatRoundTrip(result)) std::cout << line << '\n';
  return result.exitCode;
}

int Plan(const std::string& media, const std::vector<std::string>& switches, bool json) {
  // The "/" arguments are passed through as the installer's switches.
  const setup::check::TPlan plan = setup::check::MakePlan(media, switches, ProgramFolder());
  for (const setup::check::TPlanItem& item : plan.items)
    std::cout << (json ? setup::check::FormatPlanItemJson(item) : setup::check::FormatPlanItem(item)) << '\n';
  return plan.exitCode;
}

}  // namespace

// Flags may come in any order. An unknown "--" option exits with code 3. A "/" argument is a
// switch, valid only with --plan, and anything else is media. For example, "setup-check --plan
// D:\disk1 /I:C:\x" gives a plan with one switch.
int main(int argc, char** argv) {
  platform::KeepLocalTimeZone();
  const std::vector<std::string> arguments = platform::ProgramArguments(argc, argv);
  bool json = false;
  bool roundTrip = false;
  bool plan = false;
  std::vector<std::string> media;
  std::vector<std::string> switches;  // the installer's, for the plan
  for (const std::string& argument : arguments) {
    if (argument == "--json")
      json = true;
    else if (argument == "--round-trip")
      roundTrip = true;
    else if (argument == "--plan")
      plan = true;
    else if (argument.starts_with("--"))
      return std::cerr << kUsage, 3;
    else if (argument.starts_with('/'))
      switches.push_back(argument);
    else
      media.push_back(argument);
  }
  // A native path that does not exist stays as written and reads as a switch.
  if (!plan && !switches.empty())
    return std::cerr << "setup-check: " << switches.front() << " is no switch of this mode and no file or folder\n"
                     << kUsage,
           3;
  // Exactly one media argument is needed, and --round-trip and --plan exclude each other.
  if (media.size() != 1 || (roundTrip && plan)) return std::cerr << kUsage, 3;
  if (roundTrip) return RoundTrip(media.front(), json);
  if (plan) return Plan(media.front(), switches, json);
  // The default mode prints one finding per line, and the exit code is derived from the findings.
  const std::vector<setup::check::TFinding> findings = setup::check::CheckMedia(media.front());
  for (const setup::check::TFinding& finding : findings)
    std::cout << (json ? setup::check::FormatFindingJson(finding) : setup::check::FormatFinding(finding)) << '\n';
  return setup::check::ExitCodeFor(findings);
}
