/*
 * Checks the workstation-update file that expanding %WSUPDATE% creates in the run's SystemPath.
 * Its name is ws, then a twelve-digit stamp of day, month, year, hour and minute, then .wsupdate,
 * with -1, -2 and so on added when the name is taken. The first expansion in a run writes the file
 * and stores its name in the run context, and later expansions reuse that name.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "core/MemIniFile.h"
#include "platform/FileSystem.h"
#include "setup/script/Macros.h"
#include "setup/script/WSUpdateFile.h"
#include "tests/setup/macros/MacroFixture.h"

namespace {

using namespace setup;

class WSUpdateFileTest : public macrotest::MacroFixture {
 protected:
  WSUpdateFileTest() {
    run_.Context().Run.SystemPath = folder_;
    // The file is written into SystemPath, so that folder must exist first; ForceDirectories
    // returns zero on success.
    EXPECT_EQ(platform::ForceDirectories(folder_), 0u);
  }

  static core::IoResult Expand(std::string& text) { return ExpandMacros(nullptr, nullptr, nullptr, false, text); }

  // The server's folder on the test's own drive C:.
  const std::string folder_ = state.Drive() + "Server\\Norvane";
};

TEST_F(WSUpdateFileTest, FirstExpansionCreatesTheFileAndLaterOnesNameIt) {
  std::string first = "%WSUPDATE%,Inifiles,";
  std::string second = "<%wsupdate%>";
  ASSERT_TRUE(Expand(first).Ok());
  // The second expansion reuses the stored name, so both texts carry the same file.
  ASSERT_TRUE(Expand(second).Ok());

  const std::string name = run_.Context().WSUpdateFile;
  EXPECT_EQ(first, name + ",Inifiles,");
  EXPECT_EQ(second, "<" + name + ">");
  const std::string prefix = folder_ + "\\ws";
  ASSERT_EQ(name.substr(0, prefix.size()), prefix);
  const std::string fileName = name.substr(prefix.size());
  std::smatch parts;
  // The stamp captured here must equal the file's created value.
  ASSERT_TRUE(std::regex_match(fileName, parts, std::regex(R"((\d{12})\.wsupdate)"))) << name;

  core::MemIniFile file(name);
  ASSERT_TRUE(file.Load().Ok());
  EXPECT_EQ(file.SectionNames(), std::vector<std::string>{"WorkStation Update"});
  EXPECT_EQ(file.ReadString("WorkStation Update", "created", ""), parts[1].str());
}

TEST_F(WSUpdateFileTest, TakenNamesGetANumber) {
  const std::string stamp = "050320241407";
  const std::string base = folder_ + "\\ws" + stamp;
  EXPECT_EQ(FreeWSUpdateFileName(folder_, stamp), base + ".wsupdate");
  ASSERT_EQ(platform::WriteFileAtomic(base + ".wsupdate", ""), 0u);
  // A trailing backslash on the folder gives the same names, and a folder occupying a name counts
  // as taken.
  EXPECT_EQ(FreeWSUpdateFileName(folder_, stamp), base + "-1.wsupdate");
  // A folder of that name is in the way as well.
  ASSERT_EQ(platform::CreateDirectory(base + "-1.wsupdate"), 0u);
  EXPECT_EQ(FreeWSUpdateFileName(folder_ + "\\", stamp), base + "-2.wsupdate");
}

TEST_F(WSUpdateFileTest, ANewRunInTheSameMinuteGetsTheNextName) {
  std::string text = "%WSUPDATE%";
  ASSERT_TRUE(Expand(text).Ok());
  core::MemIniFile file(text);
  ASSERT_TRUE(file.Load().Ok());
  const std::string stamp = file.ReadString("WorkStation Update", "created", "");

  // The new run has no stored name, and the file from the first run holds the bare stamp, so the
  // next free name gets -1.
  setup::TRunScope nextRun;
  EXPECT_EQ(FreeWSUpdateFileName(folder_, stamp), folder_ + "\\ws" + stamp + "-1.wsupdate");
}

TEST(WSUpdateStampTest, DayMonthYearHourMinute) {
  std::tm time{};
  // Seconds are not part of the stamp; tm_year 124 and tm_mon 2 mean 2024 and March.
  time.tm_year = 124, time.tm_mon = 2, time.tm_mday = 5, time.tm_hour = 14, time.tm_min = 7, time.tm_sec = 59;
  EXPECT_EQ(WSUpdateStamp(time), "050320241407");
  time.tm_year = 125, time.tm_mon = 11, time.tm_mday = 31, time.tm_hour = 0, time.tm_min = 0;
  EXPECT_EQ(WSUpdateStamp(time), "311220250000");
}

// With the folder missing, the write fails and the error is returned. Yet the text and
// WSUpdateFile already hold the chosen name, though no file exists.
TEST_F(WSUpdateFileTest, AFailedWriteReachesTheCaller) {
  run_.Context().Run.SystemPath = state.Drive() + "Missing\\Folder";
  std::string text = "%WSUPDATE%";
  EXPECT_FALSE(Expand(text).Ok());
  EXPECT_EQ(text, run_.Context().WSUpdateFile);
  EXPECT_FALSE(platform::FileExists(text));
}

}  // namespace
