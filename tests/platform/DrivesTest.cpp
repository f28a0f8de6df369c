// Drive letters and shares: types, readiness, sizes.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/FileSystem.h"
#include "tests/support/TempState.h"

namespace {

using namespace platform;
using testsupport::TempState;
namespace fs = std::filesystem;

const char* kDrives =
    "[Drives]\n"
    "E=drive_e\n"
    "[DriveTypes]\n"
    "D=cdrom\n"
    "E=removable\n"
    "[UNC]\n"
    "\\\\srv\\share=share\n";

TEST(Drives, ReportTheConfiguredTypes) {
  TempState state(kDrives);
  const struct {
    const char* root;
    DriveType type;
  } cases[] = {
      {"C:\\", DriveType::kFixed},
      {"c:", DriveType::kFixed},
      {"Z:\\", DriveType::kRemote},
      {"D:\\", DriveType::kCdRom},
      {"E:", DriveType::kRemovable},
      {"Q:\\", DriveType::kNoRootDir},
      {"1:\\", DriveType::kNoRootDir},
      {"\\\\SRV\\Share\\", DriveType::kRemote},
      {"\\\\srv\\other\\", DriveType::kNoRootDir},
  };
  for (const auto& c : cases) EXPECT_EQ(GetDriveType(c.root), c.type) << c.root;
  EXPECT_EQ(GetLogicalDrives(), (std::vector<char>{'C', 'D', 'E', 'Z'}));
}

TEST(Drives, AreReadyWhenTheirFolderExists) {
  TempState state(kDrives);
  EXPECT_FALSE(GetDiskSize("D:\\"));  // a drive without a medium
  EXPECT_FALSE(GetDiskSize("E:\\"));  // mapped, folder missing
  EXPECT_FALSE(GetDiskSize("Q:\\"));
  fs::create_directories(state.Native("drive_e"));
  EXPECT_TRUE(GetDiskSize("E:\\"));
  const auto size = GetDiskSize("C:\\");  // the system drive is made on demand
  ASSERT_TRUE(size);
  EXPECT_GT(*size, 0u);
  EXPECT_TRUE(GetDiskSize("Z:"));
}

TEST(Drives, ReportFreeBytesOfAnExistingPath) {
  TempState state(kDrives);
  state.WriteNative("drive_c/dir/file.txt", "");
  const auto size = GetDiskSize("C:\\");
  const auto free = GetDiskFreeBytes("C:\\");
  ASSERT_TRUE(size && free);
  EXPECT_GT(*free, 0u);
  EXPECT_LE(*free, *size);
  EXPECT_TRUE(GetDiskFreeBytes("c:\\DIR"));
  EXPECT_TRUE(GetDiskFreeBytes("C:"));
  EXPECT_FALSE(GetDiskFreeBytes("C:\\missing"));
  EXPECT_FALSE(GetDiskFreeBytes("D:"));
  EXPECT_FALSE(GetDiskFreeBytes("Q:\\"));
}

}  // namespace
