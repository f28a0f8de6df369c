// Loading modules and finding symbols.
#include <gtest/gtest.h>

#include "platform/DynamicLibrary.h"
#include "platform/FileNames.h"
#include "tests/platform/TestFiles.h"
#include "tests/support/TempState.h"

// Found by MainProgramSymbol: the test program exports its symbols.
extern "C" int PlatformTestMainExport() { return 7; }

namespace {

using namespace platform;
using testsupport::TempState;
using Answer = int (*)();

TEST(DynamicLibrary, LoadsAModuleByItsWindowsNameAndFindsItsExports) {
  TempState state;
  const std::string path = platformtest::ProgramFolder() + "PLATFORM_TEST_MODULE" + std::string(kLibrarySuffix);
  std::string error;
  const auto library = DynamicLibrary::Load(path, &error);
  ASSERT_TRUE(library) << error;
  const auto answer = reinterpret_cast<Answer>(library->Symbol("PlatformTestModuleAnswer"));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(library->Symbol("NoSuchExport"), nullptr);
  // Loaded privately: not part of the main program.
  EXPECT_EQ(MainProgramSymbol("PlatformTestModuleAnswer"), nullptr);
}

TEST(DynamicLibrary, FailsWithTheLoadersText) {
  TempState state;
  const std::string suffix(kLibrarySuffix);
  state.WriteNative("drive_c/notalibrary" + suffix, "text");
  for (const std::string& path : {"C:\\missing" + suffix, "C:\\notalibrary" + suffix, "Q:\\x" + suffix}) {
    std::string error;
    EXPECT_FALSE(DynamicLibrary::Load(path, &error)) << path;
    EXPECT_FALSE(error.empty()) << path;
  }
  EXPECT_FALSE(DynamicLibrary::Load("C:\\missing" + suffix));
}

TEST(DynamicLibrary, FindsOnlyTheMainProgramsOwnExports) {
  const auto own = reinterpret_cast<Answer>(MainProgramSymbol("PlatformTestMainExport"));
  ASSERT_TRUE(own);
  EXPECT_EQ(own(), 7);
  EXPECT_EQ(MainProgramSymbol("NoSuchExportAnywhere"), nullptr);
  EXPECT_EQ(MainProgramSymbol("getpid"), nullptr);  // the C library's
}

}  // namespace
