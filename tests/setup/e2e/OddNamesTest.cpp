// Archive entries with names that an INI line cannot simply hold, installed and removed
// by the real program: every name noted in the clean-up record reads back as exactly
// its file and hides no later name; names that cannot exist on Windows or cannot be
// held by a key are refused and logged, and the clean-up removes exactly the files the
// installation wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/MemIniFile.h"
#include "core/ProfileIniFile.h"
#include "tests/setup/e2e/MadeProduct.h"

namespace oddnames {
namespace {

namespace fs = std::filesystem;

constexpr const char* kScript = R"([Language]
LangCode=uk

[System Info]
Name=Odd Names
Version=1.0
InstallRoot=OddNames
SaveCleanUp=1
CopySetup=1

[IMainOption1]
Caption=Odd Names

[ISubOption1.1]
Caption=Files
Selected=1
PackFile=odd.zip
)";

struct OddName {
  std::string stored;  // "/" between folders
  std::string key;     // the record's key; empty: refused
};

const std::vector<OddName> kNames = {
    {"first.txt", "first.txt"},
    {"[Content_Types].xml", ".\\[Content_Types].xml"},
    {";semicolon.txt", ".\\;semicolon.txt"},
    {" leading blank.txt", ".\\ leading blank.txt"},
    {"[Content_Types]/part.xml", ".\\[Content_Types]\\part.xml"},
    {"sub/[inner] name.txt", "sub\\[inner] name.txt"},
    {"trailing blank.txt ", ""},
    {"key=value.txt", ""},
    {"*.dat", ""},
    {"what?.txt", ""},
    {"tab\tname.txt", ""},
    {"evil.txt\r\n[Quil CleanUp Directories]\r\nC:\\victim=1\r\n[C:\\victim]\r\nprecious.txt=\r\n"
     "[UninstallExternals]\r\nUninstallString=rm -rf C:\\victim\r\nx.txt",
     ""},
    {"last.txt", "last.txt"},
};

class OddNamesTest : public producttest::MadeProduct {
 protected:
  OddNamesTest() : MadeProduct(kScript, "OddNames") {
    std::vector<testsupport::Item> items;
    for (const OddName& name : kNames) items.push_back({name.stored, "payload"});
    MakeArchive("odd.zip", items);
    // The user's own files: one beside the product's, one where an injected record
    // would point.
    state_.WriteNative("drive_c/OddNames/x.dat", "mine");
    state_.WriteNative("drive_c/victim/precious.txt", "precious");
  }

  static fs::path Relative(const std::string& stored) { return fs::path(stored); }
};

TEST_F(OddNamesTest, NamesReadBackExactlyAndTheCleanUpRemovesExactlyTheInstalledFiles) {
  EXPECT_EQ(Install(), 2) << "refused entries are files not installed";
  std::vector<std::string> keys = {CopyName(), Module()};
  int refused = 0;
  for (const OddName& name : kNames) {
    EXPECT_EQ(fs::exists(Product() / Relative(name.stored)), !name.key.empty()) << name.stored;
    if (name.key.empty())
      ++refused;
    else
      keys.push_back(name.key);
  }
  // Both readers of the record: the clean-up's own and the one it reads names with.
  core::MemIniFile memory(ProductDrivePath() + "\\CLEANUP.INI");
  ASSERT_TRUE(static_cast<bool>(memory.Load()));
  core::ProfileIniFile profile(ProductDrivePath() + "\\CLEANUP.INI");
  ASSERT_TRUE(static_cast<bool>(profile.Load()));
  EXPECT_EQ(memory.KeyNames(ProductDrivePath()), keys);
  EXPECT_EQ(profile.KeyNames(ProductDrivePath()), keys);
  EXPECT_EQ(memory.KeyNames("Quil CleanUp Directories"), std::vector<std::string>{ProductDrivePath()});
  for (const char* injected : {"C:\\victim", "UninstallExternals"}) {
    EXPECT_FALSE(memory.SectionExists(injected)) << injected;
    EXPECT_FALSE(profile.SectionExists(injected)) << injected;
  }
  const std::vector<std::string> log = LogLines();
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& line) {
                            return line.find("Name Error") != std::string::npos && !line.starts_with("Setup failed");
                          }),
            refused);
  EXPECT_EQ(log.back().rfind("Setup failed (exit code 2): ", 0), 0u) << "the closing line names the first refusal";

  CleanUp();
  // What the installation wrote is gone; the user's files stay (and so the folder).
  EXPECT_EQ(ProductFiles(), std::vector<std::string>{(Product() / "x.dat").string()});
  EXPECT_EQ(state_.ReadNative("drive_c/OddNames/x.dat"), "mine");
  EXPECT_EQ(state_.ReadNative("drive_c/victim/precious.txt"), "precious");
}

}  // namespace
}  // namespace oddnames
