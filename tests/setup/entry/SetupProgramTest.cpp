// The setup program as a process: hand-over to a temporary copy, the copy's log and
// exit processing, run modes chosen from files and arguments, exit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "localisation/Language.h"
#include "platform/FileNames.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "setup/entry/ExitProcessing.h"
#include "setup/entry/CommandLine.h"
#include "setup/entry/SetupProgram.h"
#include "setup/engine/RunContext.h"
#include "setup/engine/RunState.h"
#include "setup/script/Loadinif.h"
#include "core/Text.h"
#include "setup/services/RunOnce.h"
#include "tests/setup/ScriptedInstallerUi.h"
#include "tests/support/Programs.h"
#include "tests/support/TempState.h"

namespace setup {
namespace {

namespace fs = std::filesystem;
using testsupport::Lines;

const fs::path kBuiltProgram = NORVANE_SETUP_PROGRAM;

std::string Exe(const std::string& name) { return name + std::string(platform::kExecutableSuffix); }
std::string Module(const std::string& code) { return "setup_" + code + std::string(platform::kLibrarySuffix); }

std::string TodayAsDdMmYy() {
  const std::time_t now = std::time(nullptr);
  char text[8] = {};
  std::strftime(text, sizeof text, "%d%m%y", std::localtime(&now));
  return text;
}

// The command a copy in its hand-over folder (drive form, with a final backslash)
// schedules to remove itself and the folder.
std::string CopyFinishCommand(const std::string& folder, const std::string& code = "uk") {
  return "C:\\windows\\system32\\cmd.exe /c \"Del \"" + folder + Exe("NorvaneSetup") + "\" \"" + folder +
         Module(code) + "\" && rmdir \"" + folder.substr(0, folder.size() - 1) + "\"\"";
}

std::optional<std::string> RunOnceValue(const std::string& name) {
  const auto value = platform::RegistryReadValue(platform::RootKey::kCurrentUser, kRunOnceKey, name);
  return value ? std::optional<std::string>(value->text) : std::nullopt;
}

void SetRunOnceValue(const std::string& name, const std::string& text) {
  ASSERT_EQ(platform::RegistryWriteString(platform::RootKey::kCurrentUser, kRunOnceKey, name, text),
            platform::error::kSuccess);
}

// A private drive C: with the temporary folder C:\temp and no display, so that no
// window opens and every copy and log stays inside the test's state folder.
class SetupProgramTest : public ::testing::Test {
 protected:
  SetupProgramTest() {
    testsupport::PrepareProgramRun(state_);
  }
  ~SetupProgramTest() override { testsupport::ForgetLogOnCommands(); }

  // The text with "C:\" naming the test's own drive.
  std::string OnDrive(const std::string& text) const { return state_.OnDrive(text); }

  // The hand-over folder named by the command line a copy logged: "C:\temp\NorvaneSetup.<unique>\".
  std::string HandOverFolder(const std::string& loggedCommandLine) const {
    const std::string temp = std::regex_replace(OnDrive("C:\\temp\\"), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
    std::smatch match;
    const std::regex pattern("^(" + temp + R"(NorvaneSetup\.[A-Za-z0-9]+\\)NorvaneSetup)");
    EXPECT_TRUE(std::regex_search(loggedCommandLine, match, pattern)) << loggedCommandLine;
    return match.empty() ? std::string() : match[1].str();
  }

  // Puts the program under test into a folder of drive C: under the given name, with
  // the language modules of the codes beside it.
  void InstallProgram(const std::string& folder, const std::string& name = Exe("setup"),
                      const std::vector<std::string>& codes = {"uk", "dk"}) const {
    const fs::path target = state_.Native("drive_c/" + folder);
    fs::create_directories(target);
    fs::copy_file(kBuiltProgram, target / name);
    for (const std::string& code : codes)
      fs::copy_file(kBuiltProgram.parent_path() / Module(code), target / Module(code));
  }

  // Starts a command line in drive form and waits, also for a copy it left running: the
  // process's exit code.
  int Run(const std::string& commandLine) const {
    const int exitCode = testsupport::RunProgram(commandLine);
    testsupport::WaitForCopiesLeftRunning(state_.Root());
    return exitCode;
  }

  std::vector<std::string> TempFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(state_.Native("drive_c/temp")))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The lines of the one log in the temporary folder whose name begins with the
  // program's file name cut at its first point; empty when there is none.
  std::vector<std::string> LogLines(const std::string& program) const {
    const std::regex pattern(program + "_(\\d{6})_\\d{6}\\.log");
    std::vector<std::string> lines;
    for (const std::string& name : TempFiles()) {
      std::smatch match;
      if (!std::regex_match(name, match, pattern)) continue;
      EXPECT_TRUE(lines.empty()) << "a second log " << name;
      EXPECT_TRUE(match[1].str() == today_ || match[1].str() == TodayAsDdMmYy()) << name;
      lines = Lines(state_.ReadNative("drive_c/temp/" + name));
    }
    return lines;
  }

  bool Exists(const std::string& relative) const { return fs::exists(state_.Native(relative)); }

  // Plants a program where a temporary copy used to go (read-only, so that nothing could
  // replace it): were it started, it would record its arguments and end with code 7.
  void PlantArgumentRecorder() const {
    const std::string recorder = "drive_c/temp/" + Exe("NorvaneSetup");
    state_.WriteNative(recorder,
                       "#!/bin/sh\n"
                       "for argument in \"$@\"; do printf '%s\\n' \"$argument\"; done > \"${0%/*}/arguments.txt\"\n"
                       "exit 7\n");
    fs::permissions(state_.Native(recorder), fs::perms::owner_read | fs::perms::owner_exec);
  }

  testsupport::TempState state_;
  // The day the test began; a run across midnight logs under the next.
  std::string today_ = TodayAsDdMmYy();
};

// A product with one option and nothing to unpack: a run of it does all it is asked.
const std::string kScript = "[System Info]\nName=Demo\nInstallRoot=Demo\n[IMainOption1]\nCaption=Demo\n[ISubOption1.1]\nCaption=Files\n";

// From read-only media: the copies lose the read-only attribute, so that the copy can
// remove them at its end.
TEST_F(SetupProgramTest, HandsOverToATemporaryCopyThatRemovesItself) {
  InstallProgram("dist");
  state_.WriteNative("drive_c/dist/setup.ini", kScript);
  for (const auto& entry : fs::directory_iterator(state_.Native("drive_c/dist")))
    fs::permissions(entry.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

  EXPECT_EQ(Run(OnDrive("C:\\dist\\" + Exe("setup") + " /Q")), 0);

  const std::vector<std::string> log = LogLines("NorvaneSetup");
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log.front(), "Start");
  const std::string folder = HandOverFolder(log[1]);
  EXPECT_EQ(log[1], folder + Exe("NorvaneSetup") + OnDrive(" /Q /s:C:\\dist\\"));
  EXPECT_EQ(log.back(), "Terminate");
  EXPECT_EQ(RunOnceValue(kFinishValueName), CopyFinishCommand(folder));
  EXPECT_EQ(TempFiles().size(), 1u) << "only the log is left: the hand-over folder is gone";
  for (const std::string& file : {Exe("setup"), std::string("setup.ini"), Module("uk"), Module("dk")})
    EXPECT_TRUE(Exists("drive_c/dist/" + file)) << file;
}

// Only what the hand-over itself wrote into its new private folder is started: a program
// planted where a copy used to go is never run. The copy's exit code is the caller's.
// The arguments reach the copy as given, also outside ASCII.
TEST_F(SetupProgramTest, HandOverStartsOnlyItsOwnCopyAndPassesItsExitCodeOn) {
  InstallProgram("dist");
  state_.WriteNative("drive_c/dist/setup.ini", "[System Info]\nName=Demo\n");
  PlantArgumentRecorder();

  EXPECT_EQ(Run(OnDrive("C:\\dist\\" + Exe("setup") + " /Q /i:\"C:\\My Prøg\" /D")), 2) << "the script has no option";

  EXPECT_FALSE(Exists("drive_c/temp/arguments.txt")) << "the planted program ran";
  const std::vector<std::string> log = LogLines("NorvaneSetup");
  ASSERT_GE(log.size(), 2u);
  const std::string folder = HandOverFolder(log[1]);
  EXPECT_EQ(log[1], folder + Exe("NorvaneSetup") + OnDrive(" /Q \"/I:C:\\My Prøg\" /D /s:C:\\dist\\"));
  EXPECT_EQ(log.back().rfind("Setup failed (exit code 2): ", 0), 0u) << log.back();
  EXPECT_EQ(RunOnceValue(kFinishValueName), CopyFinishCommand(folder)) << "a failed copy still removes itself";
}

// Blanks in the temporary and the distribution folder: the copy still reads its
// program and its source folder as one argument each.
TEST_F(SetupProgramTest, FoldersWithBlanks) {
  state_.SetTemporaryFolder("drive_c/my temp");
  InstallProgram("my dist");
  state_.WriteNative("drive_c/my dist/setup.ini", kScript);

  EXPECT_EQ(Run(OnDrive("\"C:\\my dist\\" + Exe("setup") + "\" /Q")), 0);

  std::vector<std::string> log;
  for (const auto& entry : fs::directory_iterator(state_.Native("drive_c/my temp")))
    log = Lines(state_.ReadNative("drive_c/my temp/" + entry.path().filename().string()));
  ASSERT_GE(log.size(), 3u);
  EXPECT_NE(log[1].find(OnDrive("/s:C:\\my dist\\")), std::string::npos) << log[1];
  EXPECT_EQ(log.back(), "Terminate");
}

// Native paths are turned into drive form before the command line is read.
TEST_F(SetupProgramTest, NativePathsOnTheCommandLine) {
  InstallProgram("dist");
  state_.WriteNative("drive_c/other/product.ini", kScript);

  EXPECT_EQ(Run(OnDrive("C:\\dist\\" + Exe("setup")) + " " + state_.Native("drive_c/other/product.ini") + " /Q /I:" +
                state_.Native("drive_c/Prog")),
            0);

  const std::vector<std::string> log = LogLines("NorvaneSetup");
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[1], HandOverFolder(log[1]) + Exe("NorvaneSetup") + OnDrive(" /Q /I:C:\\Prog /s:C:\\other\\"));
}

// The workstation file beside a missing script is handed over as the copy's script.
TEST_F(SetupProgramTest, WorkStationFileBesideAMissingScript) {
  InstallProgram("dist");
  state_.WriteNative("drive_c/dist/WSTATION.INI", kScript);
  PlantArgumentRecorder();

  EXPECT_NE(Run(OnDrive("C:\\dist\\" + Exe("setup"))), 7);

  EXPECT_FALSE(Exists("drive_c/temp/arguments.txt")) << "the planted program ran";
  EXPECT_EQ(TempFiles(), (std::vector<std::string>{Exe("NorvaneSetup")})) << "the hand-over folder is gone";
}

// A clean-up started from the installed folder hands over to a temporary copy, which
// is told the record it was started for.
TEST_F(SetupProgramTest, CleanUpRunsFromATemporaryCopy) {
  struct Case {
    std::string arguments;
    std::string copyArguments;
  };
  const Case cases[] = {
      {" /CLEANUP /Q", " /Q /s:C:\\Prog\\ /RUNCLEANUP C:\\Prog\\CLEANUP.INI"},
      {" /CLEANUPWORKSTATION " + state_.Native("drive_c/ws") + " /Q",
       " /Q /s:C:\\Prog\\ /RUNCLEANUPWORKSTATION C:\\ws\\CLEANUP.INI"},
  };
  InstallProgram("Prog");
  state_.WriteNative("drive_c/Prog/CLEANUP.INI", "[Quil CleanUp]\nSystem=Demo\n");
  state_.WriteNative("drive_c/ws/CLEANUP.INI", "[Quil CleanUp]\nSystem=Demo\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    EXPECT_EQ(Run(OnDrive("C:\\Prog\\" + Exe("setup")) + c.arguments), 0);

    const std::vector<std::string> log = LogLines("NorvaneSetup");
    ASSERT_GE(log.size(), 2u);
    const std::string folder = HandOverFolder(log[1]);
    EXPECT_EQ(log[1], folder + Exe("NorvaneSetup") + OnDrive(c.copyArguments));
    EXPECT_EQ(log.back(), "Terminate");
    EXPECT_EQ(RunOnceValue(kFinishValueName), CopyFinishCommand(folder));
    EXPECT_TRUE(Exists("drive_c/Prog/" + Exe("setup")));
    testsupport::RunLogOnCommands();
    EXPECT_EQ(TempFiles().size(), 1u) << "only the log is left";
    for (const std::string& name : TempFiles()) fs::remove(state_.Native("drive_c/temp/" + name));
    platform::RegistryDeleteKey(platform::RootKey::kCurrentUser, kRunOnceKey);
  }
}

// The workstation's record is read from a copy in the temporary folder, which goes at
// exit; the program runs where it is and stays.
TEST_F(SetupProgramTest, UninstallWorkstationRunsInPlaceFromACopyOfTheRecord) {
  InstallProgram("Prog");
  state_.WriteNative("drive_c/ws/CLEANUP.INI", "[Quil CleanUp]\nSystem=Demo\n");

  EXPECT_EQ(Run(OnDrive("C:\\Prog\\" + Exe("setup")) + " /UNINSTALLWORKSTATION " + state_.Native("drive_c/ws") + " /Q"), 0);

  const std::vector<std::string> log = LogLines("setup");
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[1], OnDrive("C:\\Prog\\" + Exe("setup") + " /UNINSTALLWORKSTATION C:\\ws /Q"));
  EXPECT_EQ(log.back(), "Terminate");
  EXPECT_EQ(TempFiles().size(), 1u) << "QUILCLEAN.INI is gone";
  EXPECT_TRUE(Exists("drive_c/Prog/" + Exe("setup")));
  EXPECT_EQ(RunOnceValue(kFinishValueName), std::nullopt);
}

TEST_F(SetupProgramTest, UninstallRunsInPlaceAndRemovesTheProgramFolder) {
  InstallProgram("Prog", Exe("setup"), {"uk"});
  state_.WriteNative("drive_c/Prog/CLEANUP.INI", "[Quil CleanUp]\nSystem=Demo\n");

  EXPECT_EQ(Run(OnDrive("C:\\Prog\\" + Exe("setup") + " /UNINSTALL /Q")), 0);

  const std::vector<std::string> log = LogLines("setup");
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[1], OnDrive("C:\\Prog\\" + Exe("setup") + " /UNINSTALL /Q"));
  EXPECT_EQ(RunOnceValue(kFinishValueName), "C:\\windows\\system32\\cmd.exe /c " +
                                                OnDrive("\"Del \"C:\\Prog\\" + Exe("setup") + "\" \"C:\\Prog\\" + Module("uk") +
                                                        "\" && rmdir \"C:\\Prog\"\""));
  testsupport::RunLogOnCommands();
  EXPECT_FALSE(Exists("drive_c/Prog")) << "the record, the program, its module and the folder are gone";
}

// A hand-over whose copy cannot be started installed nothing, and says so.
TEST_F(SetupProgramTest, CopyThatCannotStartIsAFailure) {
  InstallProgram("dist");
  state_.WriteNative("drive_c/dist/setup.ini", kScript);
  for (const char* name : {"TMPDIR", "TMP", "TEMP"}) state_.SetVariable(name, state_.Native("no such folder"));
  EXPECT_EQ(Run(OnDrive("C:\\dist\\" + Exe("setup") + " /Q")), 1);
}

// Runs that end before anything is copied, logged or scheduled: the process's exit
// code. The messages of such runs are checked in-process below.
TEST_F(SetupProgramTest, RunsThatStopAtTheStart) {
  struct Case {
    const char* name;
    bool script;
    const char* arguments;
    int exitCode;
  };
  const Case cases[] = {
      {"unrecognised switch", true, " /Q /Bogus", 1},
      {"missing script", false, " /Q", 2},
      {"installation folder missing", true, " /Q /I:", 1},
  };
  InstallProgram("dist");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.script) state_.WriteNative("drive_c/dist/setup.ini", kScript);
    else fs::remove(state_.Native("drive_c/dist/setup.ini"));

    EXPECT_EQ(Run(OnDrive("C:\\dist\\" + Exe("setup") + c.arguments)), c.exitCode);

    // Nothing copied or scheduled; the log of the silent run names why it ended.
    const std::vector<std::string> log = LogLines("setup");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().rfind("Setup failed (exit code " + std::to_string(c.exitCode) + "): ", 0), 0u) << log.back();
    EXPECT_EQ(TempFiles().size(), 1u) << "only the log";
    EXPECT_FALSE(Exists("registry/HKEY_CURRENT_USER.reg"));
    EXPECT_FALSE(Exists("drive_c/my dir"));
    for (const std::string& name : TempFiles()) fs::remove(state_.Native("drive_c/temp/" + name));
  }
}

// The start-up sequence in this process, for the runs that end with a message before
// any hand-over; the texts come from the language modules beside the program.
TEST_F(SetupProgramTest, MessagesOfRunsThatStopAtTheStart) {
  struct Case {
    const char* name;
    std::string script;
    std::vector<std::string> arguments;
    int exitCode;
    std::vector<std::string> messages;
  };
  const std::string program = OnDrive("C:\\dist\\" + Exe("setup"));
  const Case cases[] = {
      {"unrecognised switch", kScript, {"/D", "/Bogus"}, 1,
       {"The switch /Bogus is not known to " + Exe("setup") + "."}},
      {"in the script's language", kScript + "[Language]\nLangCode=dk\n", {"/Bogus"}, 1,
       {"Parameteren /Bogus kendes ikke af " + Exe("setup") + "."}},
      {"unrecognised switch, silent", kScript, {"/Q", "/Bogus"}, 1, {}},
      // Nobody answers a silent run, wherever its switch stands.
      {"unrecognised switch before the silent one", kScript, {"/Bogus", "/Q"}, 1, {}},
      {"missing script", "", {}, 2, {OnDrive("The setup script C:\\dist\\setup.INI was not found.")}},
      {"missing script, silent", "", {"/Q"}, 2, {}},
  };
  state_.WriteNative("drive_c/dist/" + Exe("setup"), "");
  for (const std::string code : {"uk", "dk"})
    fs::copy_file(kBuiltProgram.parent_path() / Module(code), state_.Native("drive_c/dist/" + Module(code)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(state_.Native("drive_c/dist/setup.ini"));
    if (!c.script.empty()) state_.WriteNative("drive_c/dist/setup.ini", c.script);
    testsupport::ScriptedInstallerUi ui{{1}};
    localisation::InitLanguage(program, c.arguments);

    EXPECT_EQ(RunSetup(program, c.arguments, program), c.exitCode);

    std::vector<std::string> texts;
    for (const MessageDialogRequest& message : ui.messages) {
      EXPECT_EQ(message.dlgType, mtError);
      texts.push_back(message.text);
    }
    EXPECT_EQ(texts, c.messages);
    for (const std::string& name : TempFiles()) EXPECT_NE(name.find(".log"), std::string::npos) << name;
  }
}

// The RunOnce value's name: the first free of eleven, the one that already holds the
// command, or the last; a value that would delete the setup copy just installed goes.
// The exit processing of a copy in its hand-over folder, in this process.
TEST_F(SetupProgramTest, RunOnceValueNames) {
  const std::string folder = OnDrive("C:\\temp\\NorvaneSetup.a1B2c3\\");
  const std::string copy = folder + Exe("NorvaneSetup");
  const std::string command = CopyFinishCommand(folder);
  const auto name = [](int number) { return kFinishValueName + (number == 0 ? "" : std::to_string(number)); };
  const auto other = [](int number) { return "cmd /c \"Del \"C:\\old" + std::to_string(number) + "\\x\"\""; };
  const auto exitCopy = [&] {
    TRunScope run;
    SetRunStateDefaults(copy);
    run.Context().Run.DeleteOwnCopyAtExit = true;
    run.Context().Run.SourcePath = OnDrive("C:\\dist\\");
    run.Context().Run.InstallPath = OnDrive("C:\\Prog");
    TLoaderContext& context = run.Context().Loader;
    context.InstallRootListRead = true;
    context.InstallRootList = {"Demo"};
    context.InstallRootIndex = 0;
    ExitProcessing(copy, true);
  };
  localisation::InitLanguage(copy, {});
  localisation::SetLanguage("uk");

  for (int number = 0; number <= 10; ++number) SetRunOnceValue(name(number), other(number));
  exitCopy();
  EXPECT_EQ(RunOnceValue(name(10)), command) << "all taken: the last is overwritten";
  for (int number = 0; number < 10; ++number) EXPECT_EQ(RunOnceValue(name(number)), other(number));

  EXPECT_EQ(platform::RegistryDeleteKey(platform::RootKey::kCurrentUser, kRunOnceKey), platform::error::kSuccess);
  SetRunOnceValue(name(0), other(0));
  SetRunOnceValue(name(1), other(1));
  SetRunOnceValue(name(2), core::AsciiUpper(command));
  exitCopy();
  EXPECT_EQ(RunOnceValue(name(2)), command) << "the same command keeps its name";
  EXPECT_EQ(RunOnceValue(name(3)), std::nullopt);

  EXPECT_EQ(platform::RegistryDeleteKey(platform::RootKey::kCurrentUser, kRunOnceKey), platform::error::kSuccess);
  SetRunOnceValue(name(0), OnDrive("cmd /c \"Del \"c:\\prog\\DEMO\\" + Exe("setup") + "\" \"c:\\prog\\demo\\x\"\""));
  SetRunOnceValue(name(1), other(1));
  exitCopy();
  EXPECT_EQ(RunOnceValue(name(0)), command) << "the deletion of the installed setup copy is dropped";
  EXPECT_EQ(RunOnceValue(name(1)), other(1));
  EXPECT_EQ(RunOnceValue(name(2)), std::nullopt);
}

// The script's language, with the key of the user's locale; a code without a module
// falls back to the script's plain code. The module in use travels with the copy.
TEST_F(SetupProgramTest, LanguageOfTheScript) {
  struct Case {
    const char* lang;
    const char* language;
    const char* module;
  };
  const Case cases[] = {
      {"da_DK.UTF-8", "LangCode=uk\n1030=dk\n", "dk"},
      {"en_GB.UTF-8", "LangCode=uk\n1030=dk\n", "uk"},
      {"da_DK.UTF-8", "LangCode=uk\n1030=xx\n", "uk"},
      {"da_DK.UTF-8", "LangCode=dk\n", "dk"},
  };
  InstallProgram("dist");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.language);
    state_.SetVariable("LANG", c.lang);
    platform::RegistryDeleteKey(platform::RootKey::kCurrentUser, kRunOnceKey);
    state_.WriteNative("drive_c/dist/setup.ini", kScript + "[Language]\n" + c.language);

    EXPECT_EQ(Run(OnDrive("C:\\dist\\" + Exe("setup") + " /Q")), 0);

    const std::string folder = HandOverFolder(LogLines("NorvaneSetup").at(1));
    EXPECT_EQ(RunOnceValue(kFinishValueName), CopyFinishCommand(folder, c.module));
    for (const std::string& name : TempFiles()) fs::remove(state_.Native("drive_c/temp/" + name));
  }
}

}  // namespace
}  // namespace setup
