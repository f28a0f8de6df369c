#include "tests/support/Programs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/Process.h"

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
  state.SetVariable("TMPDIR", state.Native("drive_c/temp"));
  state.SetVariable("DISPLAY", std::nullopt);
  state.SetVariable("LANG", "en_GB.UTF-8");
  std::filesystem::create_directories(state.Native("drive_c/temp"));
}

int RunProgram(const std::string& commandLine, const std::string& workingFolder) {
  const platform::StartResult result = platform::StartProcess(commandLine, workingFolder, true);
  EXPECT_EQ(result.error, platform::error::kSuccess) << commandLine;
  EXPECT_TRUE(result.finished) << commandLine;
  return static_cast<int>(result.exitCode);
}

}  // namespace testsupport
