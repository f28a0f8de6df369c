// The folder browser's walk: drives at the top, sub-folders only, and a root it never
// climbs above.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "setup/wizard/FolderTree.h"
#include "tests/support/TempState.h"

namespace setup {
namespace {

// Each test gets a fresh TempState: the platform ini names a D drive at drive_d, and the C tree
// holds bin, Lib and data under Norvane, a file beside them and apps outside Norvane, which the
// walks below rely on.
class FolderTreeTest : public ::testing::Test {
 protected:
  FolderTreeTest() {
    state_.SetPlatformIni("[Drives]\nD=" + state_.Native("drive_d") + "\n");
    for (const char* folder : {"drive_c/Norvane/bin", "drive_c/Norvane/Lib", "drive_c/Norvane/data", "drive_c/apps",
                               "drive_d"})
      std::filesystem::create_directories(state_.Native(folder));
    // A plain file among the folders: the listings below expect only bin, data and Lib, so files
    // are left out.
    state_.WriteNative("drive_c/Norvane/readme.txt", "a file is no folder");
  }

  testsupport::TempState state_;
};

TEST_F(FolderTreeTest, ListsDrivesAtTheTopAndOnlyRealFoldersBelow) {
  // A linked folder inside Norvane is also expected to stay out of the listing, so only real
  // folders count.
  std::filesystem::create_directory_symlink(state_.Native("drive_c/apps"), state_.Native("drive_c/Norvane/link"));
  // The empty path stands for the top level, which lists the drives in drive form with a trailing
  // backslash.
  EXPECT_EQ(ListChildFolders(""), (std::vector<std::string>{"C:\\", "D:\\", "Z:\\"}));
  // The order is case-insensitive: plain byte order would put Lib before bin and data, since
  // uppercase L sorts before lowercase letters.
  EXPECT_EQ(ListChildFolders("C:\\Norvane"), (std::vector<std::string>{"bin", "data", "Lib"}));
  // Lowercase letters and a trailing backslash give the same list, so the lookup ignores both.
  EXPECT_EQ(ListChildFolders("c:\\norvane\\"), (std::vector<std::string>{"bin", "data", "Lib"}));
  // A folder that does not exist lists nothing.
  EXPECT_TRUE(ListChildFolders("C:\\missing").empty());
}

TEST_F(FolderTreeTest, WalksDownAndUpToTheDrives) {
  // An empty root leaves the walk unbounded; the initial folder is given without a trailing
  // backslash and Current reports it with one.
  TFolderTree tree("", "C:\\Norvane");
  EXPECT_EQ(tree.Current(), "C:\\Norvane\\");
  // Enter takes an index into the sorted children: bin is 0, data 1, Lib 2.
  ASSERT_TRUE(tree.Enter(2));
  EXPECT_EQ(tree.Current(), "C:\\Norvane\\Lib\\");
  // With no index Choice gives the current folder without its trailing backslash.
  EXPECT_EQ(tree.Choice(std::nullopt), "C:\\Norvane\\Lib");
  tree.GoUp();
  tree.GoUp();
  EXPECT_EQ(tree.Current(), "C:\\");
  // At a drive root the backslash stays in the choice.
  EXPECT_EQ(tree.Choice(std::nullopt), "C:\\");
  // With an index Choice names that child without entering it: apps sorts before Norvane at C:\.
  EXPECT_EQ(tree.Choice(0), "C:\\apps");
  tree.GoUp();
  EXPECT_EQ(tree.Current(), "");
  EXPECT_FALSE(tree.CanGoUp());
  // At the top level there is no current folder to choose, though a drive can still be picked by
  // index.
  EXPECT_EQ(tree.Choice(std::nullopt), std::nullopt);  // no folder at the drives
  EXPECT_EQ(tree.Choice(1), "D:\\");
  ASSERT_TRUE(tree.Enter(0));
  EXPECT_EQ(tree.Current(), "C:\\");
  // An index past the end enters nothing and returns false.
  EXPECT_FALSE(tree.Enter(99));
}

TEST_F(FolderTreeTest, StartsAtTheNearestFolderInsideTheRootAndStaysThere) {
  // Each case gives the root, the initial folder and the folder Current is expected to report.
  const struct {
    const char* root;
    const char* initial;
    const char* current;
  } cases[] = {
      {"C:\\Norvane", "C:\\Norvane\\bin", "C:\\Norvane\\bin\\"},
      {"C:\\Norvane", "C:\\Norvane\\bin\\not\\yet", "C:\\Norvane\\bin\\"},
      {"C:\\Norvane", "C:\\apps", "C:\\Norvane\\"},
      {"C:\\Norvane", "", "C:\\Norvane\\"},
      {"", "", ""},
      {"", "Q:\\unmapped", ""},
  };
  // A missing initial folder falls back to its nearest existing ancestor; one outside the root or
  // empty falls back to the root; an unmapped drive with no root leaves the walk at the drives.
  for (const auto& c : cases) {
    TFolderTree tree(state_.OnDrive(c.root), state_.OnDrive(c.initial));
    EXPECT_EQ(tree.Current(), state_.OnDrive(c.current)) << c.root << " " << c.initial;
  }
  // GoUp climbs from bin to the root and then stops: CanGoUp turns false and a further GoUp
  // changes nothing.
  TFolderTree tree(state_.OnDrive("C:\\Norvane"), state_.OnDrive("C:\\Norvane\\bin"));
  ASSERT_TRUE(tree.CanGoUp());
  tree.GoUp();
  EXPECT_EQ(tree.Current(), state_.OnDrive("C:\\Norvane\\"));
  EXPECT_FALSE(tree.CanGoUp());
  tree.GoUp();
  EXPECT_EQ(tree.Current(), state_.OnDrive("C:\\Norvane\\"));
}

}  // namespace
}  // namespace setup
