// The system's version reader and our own module-image reader, which the other systems
// use, agree on the programs and modules the build makes and on the version fixtures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/FileSystem.h"
#include "platform/ModuleImage.h"
#include "platform/VersionBlock.h"
#include "platform/VersionResource.h"

namespace {

namespace fs = std::filesystem;

class FileBytes : public platform::ByteSource {
 public:
  explicit FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), {});
  }
  bool Read(std::uint64_t offset, std::size_t length, std::string& out) const override {
    if (offset > bytes_.size() || length > bytes_.size() - offset) return false;
    out = bytes_.substr(offset, length);
    return true;
  }

 private:
  std::string bytes_;
};

std::optional<platform::VersionResource> OurReading(const fs::path& file) {
  const std::optional<std::string> block = platform::FindModuleVersionBlock(FileBytes(file));
  if (!block) return std::nullopt;
  return platform::ParseVersionBlock(*block);
}

void ExpectSameReading(const fs::path& file) {
  const auto system = platform::ReadVersionResource(platform::FromNativePath(file.string()));
  const auto ours = OurReading(file);
  EXPECT_TRUE(system == ours) << file.string() << ": the system reads " << (system ? "a version" : "none")
                              << ", ours " << (ours ? "a version" : "none");
}

TEST(VersionReaders, AgreeOnTheSetupProgramAndItsModules) {
  const fs::path bin = fs::path(NORVANE_SETUP_PROGRAM).parent_path();
  for (const char* name : {"setup.exe", "setup_uk.dll", "setup_dk.dll", "Lexmod_uk.dll"}) ExpectSameReading(bin / name);
  const auto setup = OurReading(bin / "setup.exe");
  ASSERT_TRUE(setup && setup->fixed);
  EXPECT_EQ(setup->fixed->fileVersionMS, 16u << 16);  // the product's 16.0.0.0
}

TEST(VersionReaders, AgreeOnTheVersionFixtures) {
  for (const auto& entry : fs::directory_iterator(NORVANE_VERSION_FIXTURES))
    if (entry.path().extension() == ".dll") ExpectSameReading(entry.path());
}

}  // namespace
