// The "ExtFile" command against a real Access database: the one a Debian package of
// Free Pascal's database units ships as an example (table FPdev: id, UserName,
// InstEmail), fetched with apt-get download by the first test that needs it. A test
// that needs it fails when it cannot be had: a skipped lookup would pass unseen.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>

#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "tabulex/DataModuleUnit.h"
#include "tabulex/Exceptions.h"
#include "tabulex/TestPlugin.h"
#include "tests/tabulex/TabulexTestSupport.h"

namespace {

using namespace tabulex;
using namespace tabulextest;
using tabulexhost::Component;
namespace fs = std::filesystem;

constexpr const char* kPackage = "fp-units-db-3.2.2";
constexpr const char* kDatabaseName = "testodbc.mdb";

// True only when the start reports kSuccess, the process has finished and its exit code is 0. Any
// other outcome counts as failure, so callers cannot tell a missing tool from a failing one.
bool Run(const std::string& commandLine, const fs::path& folder) {
  const platform::StartResult result =
      platform::StartProcess(commandLine, platform::FromNativePath(folder.string()), true);
  return result.error == platform::error::kSuccess && result.finished && result.exitCode == 0;
}

// The database file, native; empty (with the reason) when the package cannot be had.
struct Download {
  // Set before the fetch starts, so a failing fetch is tried only once per suite and not again by
  // each test.
  bool tried = false;
  // Temporary folder that holds the download and its unpacked tree. TearDownTestSuite removes it.
  fs::path folder;
  // Stays empty unless gzip produced the database file.
  fs::path database;
  std::string problem;
};

// Function-local static shared by every test in the process. TearDownTestSuite resets it, so a
// later run of the suite fetches again.
Download& Downloaded() {
  static Download download;
  return download;
}

void FetchDatabase(Download& download) {
  // A random number in the folder name makes it unlikely that separate runs share one folder.
  download.folder = fs::temp_directory_path() / ("tabulex-mdb-" + std::to_string(std::random_device()()));
  fs::create_directories(download.folder);
  if (!Run(std::string("apt-get download ") + kPackage, download.folder)) {
    download.problem = std::string("apt-get download ") + kPackage + " is not possible here";
    return;
  }
  for (const auto& entry : fs::directory_iterator(download.folder)) {
    // Only the downloaded .deb archives are unpacked. Other files in the folder are passed over.
    if (entry.path().extension() != ".deb") continue;
    const fs::path unpacked = download.folder / "unpacked";
    // A failed extraction ends the search over archives. The database then stays empty, and the
    // problem is set below.
    if (!Run("dpkg-deb -x \"" + entry.path().string() + "\" \"" + unpacked.string() + "\"", download.folder)) break;
    for (const auto& file : fs::recursive_directory_iterator(unpacked)) {
      if (file.path().filename() != std::string(kDatabaseName) + ".gz") continue;
      // -d decompresses and -k keeps the .gz, so the .mdb is written beside it in the unpacked
      // tree.
      if (Run("gzip -dk \"" + file.path().string() + "\"", download.folder)) {
        download.database = file.path().parent_path() / kDatabaseName;
      }
    }
  }
  // Reached both when no archive held the file and when extraction or decompression failed.
  if (download.database.empty()) download.problem = std::string("the package ") + kPackage + " holds no " + kDatabaseName;
}

// Lazy entry point: the first caller downloads, and later callers get the cached result, including
// its problem text.
const Download& Fetched() {
  Download& download = Downloaded();
  if (!download.tried) {
    download.tried = true;
    FetchDatabase(download);
  }
  return download;
}

// Why the database is missing, and how to make it available.
std::string Unavailable() {
  // Calls Fetched, so it fetches the database if no test has tried yet.
  return std::string(kDatabaseName) + " cannot be had (" + Fetched().problem + "). The test takes it from the Debian package " +
         kPackage + ": run \"apt-get update\" and make sure that \"apt-get download " + kPackage +
         "\" works here (it needs access to the Debian archive).";
}

class ExternalDatabase : public PluginTest {
 protected:
  // gtest calls this once after the suite's last test. The error_code overload keeps a failed
  // removal from throwing here.
  static void TearDownTestSuite() {
    std::error_code ignored;
    if (!Downloaded().folder.empty()) fs::remove_all(Downloaded().folder, ignored);
    Downloaded() = Download{};
  }

  // A fresh plug-in object per test, so state from Execute does not carry over between tests.
  ExternalDatabase() : plugin_(TTestPlugin::Create()) {}

  // The database in drive form, fetched on first use; nothing when it cannot be had.
  std::optional<std::string> Database() {
    if (Fetched().database.empty()) return std::nullopt;
    return platform::FromNativePath(Fetched().database.string());
  }

  // Runs the saved export L with that mapping and database over the components; the
  // written CSV file.
  std::string Export(const std::string& mapping, const std::string& file, std::vector<Component> components,
                     std::map<std::string, tabulexhost::Article> articles = {}) {
    // One saved export named L, which "LIST=L" below selects instead of the dialog. The mapping's
    // columns are separated by "###".
    WriteSettings("[SavedSettings]\r\nName1=L\r\nMapping1=" + mapping + "\r\nExternalFile1=" + file + "\r\n");
    plugin_->Set_NorvaneApplication(RunningHost(Project(std::move(components), std::move(articles))).Get());
    // Queues the answer to the save dialog, so the export writes C:\ext.csv on the test drive,
    // which ReadFile then reads as "ext.csv".
    ui_.saveAnswers.push_back(SaveDialogAnswer{state_.OnDrive("C:\\ext.csv"), 2});
    plugin_->Set_ParamString("LIST=L");
    EXPECT_TRUE(plugin_->Execute());
    return ReadFile("ext.csv");
  }

  ComPtr<IPlugIn> plugin_;
};

// The second and third columns name the table and key field in different cases. The test expects
// P1's lowercase name to find its row, P2 (no match) and P3 (no article) to give empty cells, and
// P4's value with quotes and OR to give an empty cell rather than a row.
TEST_F(ExternalDatabase, LooksValuesUpWithoutRegardToCase) {
  const std::optional<std::string> database = Database();
  ASSERT_TRUE(database) << Unavailable();
  const std::string csv = Export(
      "Part:Normal:63:0:0###Mail:ExtFile:FPdev:UserName=Developer:InstEmail###Id:ExtFile:fpdev:username=Developer:ID###",
      *database,
      {MakeComponent({{63, "P1"}}), MakeComponent({{63, "P2"}}), MakeComponent({{63, "P3"}}),
       MakeComponent({{63, "P4"}})},
      {{"P1", {{"Developer", "michael van canneyt"}}},
       {"P2", {{"Developer", "Nobody"}}},
       {"P4", {{"Developer", "x\" OR \"1\"=\"1"}}}});
  EXPECT_EQ(csv,
            "\"P1\",\"Michael@tfdec1.fys.kuleuven.ac.be\",\"1\"\r\n"
            "\"P2\",\"\",\"\"\r\n"
            "\"P3\",\"\",\"\"\r\n"
            "\"P4\",\"\",\"\"\r\n");
  EXPECT_TRUE(ui_.messages.empty());
}

// Lookup takes the table, the field to return, the key field and the key value. An unknown table
// or returned field throws. Through the plug-in, the unknown table "Nowhere" ends Execute, and
// GetLastError names it.
TEST_F(ExternalDatabase, MissingTableOrFieldEndsTheExport) {
  const std::optional<std::string> database = Database();
  ASSERT_TRUE(database) << Unavailable();
  TDataModule module;
  ASSERT_TRUE(module.Open(*database));
  EXPECT_EQ(module.Lookup("FPDEV", "InstEmail", "USERNAME", "Jonas Maebe"), "jmaebe@mail.dma.be");
  EXPECT_THROW(module.Lookup("Developers", "InstEmail", "UserName", "x"), Exception);
  EXPECT_THROW(module.Lookup("FPdev", "Phone", "UserName", "x"), Exception);

  WriteSettings("[SavedSettings]\r\nName1=L\r\nMapping1=Mail:ExtFile:Nowhere:UserName=Developer:InstEmail###\r\n"
                "ExternalFile1=" + *database + "\r\n");
  plugin_->Set_NorvaneApplication(
      RunningHost(Project({MakeComponent({{63, "P1"}})}, {{"P1", {{"Developer", "x"}}}})).Get());
  plugin_->Set_ParamString("LIST=L");
  EXPECT_THROW(plugin_->Execute(), Exception);
  EXPECT_NE(plugin_->GetLastError().find("Nowhere"), std::string::npos) << plugin_->GetLastError();
}

// No real database is needed here: none.mdb does not exist. Two ExtFile columns over three
// components still show one message per export. A second export shows it again, and an empty file
// name leaves nothing after the newline.
TEST_F(ExternalDatabase, MissingFileIsShownOncePerExport) {
  const std::vector<Component> components = {MakeComponent({{63, "P1"}}), MakeComponent({{63, "P2"}}),
                                             MakeComponent({{63, "P3"}})};
  const std::string mapping = "A:ExtFile:T:K=F:R###B:ExtFile:T:K=F:R###";
  const std::string none = state_.OnDrive("C:\\none.mdb");
  EXPECT_EQ(Export(mapping, none, components), "\"\",\"\"\r\n\"\",\"\"\r\n\"\",\"\"\r\n");
  const std::string missing = "ERROR: External file specified in inifile does not exist.\n" + none;
  EXPECT_EQ(ui_.messages, std::vector<std::string>{missing});
  Export(mapping, none, components);
  EXPECT_EQ(ui_.messages, (std::vector<std::string>{missing, missing}));
  ui_.messages.clear();
  Export(mapping, "", components);
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"ERROR: External file specified in inifile does not exist.\n"});
}

TEST_F(ExternalDatabase, FileThatIsNoDatabase) {
  WriteFile("notes.mdb", "just text, no database");
  const std::string csv = Export("A:ExtFile:T:K=F:R###", state_.OnDrive("C:\\notes.mdb"),
                                 {MakeComponent({{63, "P1"}}), MakeComponent({{63, "P2"}})});
  EXPECT_EQ(csv, "\"ERROR!\"\r\n\"ERROR!\"\r\n");
  EXPECT_EQ(ui_.messages, std::vector<std::string>{state_.OnDrive("ERROR: Can't connect to:\nC:\\notes.mdb")});
}

// "UserName" lacks "=Developer". Unlike a missing file, this message is shown once per cell: here
// two components give two messages, and the cells stay empty.
TEST_F(ExternalDatabase, ParameterWithoutEqualsSignIsShownForEachCell) {
  const std::optional<std::string> database = Database();
  ASSERT_TRUE(database) << Unavailable();
  const std::string csv = Export("A:ExtFile:FPdev:UserName:InstEmail###", *database,
                                 {MakeComponent({{63, "P1"}}), MakeComponent({{63, "P2"}})});
  EXPECT_EQ(csv, "\"\"\r\n\"\"\r\n");
  const std::string message = "Error in parameter: \nUserName\n\nCorrect syntax look like this: \nLeverandør=FORHANDLER";
  EXPECT_EQ(ui_.messages, (std::vector<std::string>{message, message}));
}

}  // namespace
