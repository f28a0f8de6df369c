// Our version reader, which every system uses, and the system's own reader agree on the
// programs and modules the build makes and on the version fixtures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/FileSystem.h"
#include "platform/VersionBlock.h"
#include "platform/VersionResource.h"
#include "tests/support/SystemVersionBlock.h"

namespace {

namespace fs = std::filesystem;

std::optional<platform::VersionResource> SystemReading(const std::string& file) {
  const std::optional<std::string> block = testsupport::SystemVersionBlock(file);
  if (!block) return std::nullopt;
  return platform::ParseVersionBlock(*block);
}

void ExpectSameReading(const fs::path& file) {
  const std::string path = platform::FromNativePath(file.string());
  const auto system = SystemReading(path);
  const auto ours = platform::ReadVersionResource(path);
  EXPECT_TRUE(system == ours) << file.string() << ": the system reads " << (system ? "a version" : "none")
                              << ", ours " << (ours ? "a version" : "none");
}

TEST(VersionReaders, AgreeOnTheSetupProgramAndItsModules) {
  const fs::path bin = fs::path(NORVANE_SETUP_PROGRAM).parent_path();
  for (const char* name : {"setup.exe", "setup_uk.dll", "setup_dk.dll", "Lexmod_uk.dll"}) ExpectSameReading(bin / name);
  const auto setup = platform::ReadVersionResource(platform::FromNativePath((bin / "setup.exe").string()));
  ASSERT_TRUE(setup && setup->fixed);
  EXPECT_EQ(setup->fixed->fileVersionMS, 16u << 16);  // the product's 16.0.0.0
}

TEST(VersionReaders, AgreeOnTheVersionFixtures) {
  for (const auto& entry : fs::directory_iterator(NORVANE_VERSION_FIXTURES))
    if (entry.path().extension() == ".dll") ExpectSameReading(entry.path());
}

}  // namespace
