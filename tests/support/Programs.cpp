#include "tests/support/Programs.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/Session.h"
#include "setup/services/RunOnce.h"

namespace testsupport {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

void PrepareProgramRun(TempState& state) {
  state.SetTemporaryFolder("drive_c/temp");
  state.SetVariable("DISPLAY", std::nullopt);
  state.SetVariable("LANG", "en_GB.UTF-8");
}

void RunLogOnCommands() {
  if (!platform::LogOnRunsRunOnce()) return;
  for (const std::string& name : platform::RegistryEnumValues(platform::RootKey::kCurrentUser, setup::kRunOnceKey)) {
    const auto command = platform::RegistryReadValue(platform::RootKey::kCurrentUser, setup::kRunOnceKey, name);
    platform::RegistryDeleteValue(platform::RootKey::kCurrentUser, setup::kRunOnceKey, name);
    // As at a log-on, how a command ends is its own affair.
    if (!command) continue;
    EXPECT_EQ(platform::StartProcess(command->text, "", true).error, platform::error::kSuccess) << command->text;
  }
}

void ForgetLogOnCommands() { platform::RegistryDeleteKey(platform::RootKey::kCurrentUser, setup::kRunOnceKey); }

int RunProgram(const std::string& commandLine, const std::string& workingFolder) {
  const platform::StartResult result = platform::StartProcess(commandLine, workingFolder, true);
  EXPECT_EQ(result.error, platform::error::kSuccess) << commandLine;
  EXPECT_TRUE(result.finished) << commandLine;
  return static_cast<int>(result.exitCode);
}

}  // namespace testsupport
