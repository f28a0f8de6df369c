// setup-check: checks installation media for the faults of their setup script.
#include <iostream>
#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "platform/System.h"
#include "setup/check/RoundTrip.h"
#include "setup/check/ScriptCheck.h"
#include "setup/services/PathUtils.h"

namespace {

constexpr const char* kUsage = "usage: setup-check [--json] MEDIA\n       setup-check --round-trip MEDIA\n";

// The setup program beside this one installs and cleans up.
int RoundTrip(const std::string& media) {
  const setup::check::TRoundTrip result =
      setup::check::RunRoundTrip(media, setup::FileNamePart(setup::kDirectory, platform::GetModuleFileName()));
  for (const std::string& line : result.lines) std::cout << line << '\n';
  return result.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  platform::KeepLocalTimeZone();
  const std::vector<std::string> arguments =
      platform::ConvertNativeArguments(std::vector<std::string>(argv + 1, argv + argc));
  bool json = false;
  bool roundTrip = false;
  std::vector<std::string> media;
  for (const std::string& argument : arguments) {
    if (argument == "--json")
      json = true;
    else if (argument == "--round-trip")
      roundTrip = true;
    else if (argument.starts_with("--"))
      return std::cerr << kUsage, 3;
    else
      media.push_back(argument);
  }
  if (media.size() != 1 || (json && roundTrip)) return std::cerr << kUsage, 3;
  if (roundTrip) return RoundTrip(media.front());
  const std::vector<setup::check::TFinding> findings = setup::check::CheckMedia(media.front());
  for (const setup::check::TFinding& finding : findings)
    std::cout << (json ? setup::check::FormatFindingJson(finding) : setup::check::FormatFinding(finding)) << '\n';
  return setup::check::ExitCodeFor(findings);
}
