// setup-check: checks installation media for the faults of their setup script.
#include <iostream>
#include <string>
#include <vector>

#include "platform/System.h"
#include "setup/check/ScriptCheck.h"

namespace {

constexpr const char* kUsage = "usage: setup-check [--json] MEDIA\n";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments =
      platform::ConvertNativeArguments(std::vector<std::string>(argv + 1, argv + argc));
  bool json = false;
  std::vector<std::string> media;
  for (const std::string& argument : arguments) {
    if (argument == "--json")
      json = true;
    else if (argument.starts_with("--"))
      return std::cerr << kUsage, 3;
    else
      media.push_back(argument);
  }
  if (media.size() != 1) return std::cerr << kUsage, 3;
  const std::vector<setup::check::TFinding> findings = setup::check::CheckMedia(media.front());
  for (const setup::check::TFinding& finding : findings)
    std::cout << (json ? setup::check::FormatFindingJson(finding) : setup::check::FormatFinding(finding)) << '\n';
  return setup::check::ExitCodeFor(findings);
}
