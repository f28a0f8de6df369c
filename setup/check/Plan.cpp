/*
 * Builds a dry run of a silent installation: the setup engine is driven through the installation's
 * own reading and option steps, and each thing the installation would make, write, copy or run
 * becomes a plan item with named fields and one text line. MakePlan prepares the run scope, script
 * and language, parses the switches and then lets TPlanner::Make run its steps in a fixed order.
 * Steps share the engine's state, and the planner keeps planned folders and writes, so that later
 * steps judge the disk as the earlier work would leave it. A step that would end the installation
 * throws EPlanFailure; the items gathered so far are kept and an error item closes them.
 */
#include "setup/check/Plan.h"

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>

#include "core/Format.h"
#include "core/Lists.h"
#include "core/ProfileIniFile.h"
#include "core/Text.h"
#include "lexmod/SetupStrings.h"
#include "localisation/Language.h"
#include "platform/DateTime.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "setup/check/Findings.h"
#include "setup/engine/InstallFiles.h"
#include "setup/engine/InstallPath.h"
#include "setup/engine/RunContext.h"
#include "setup/engine/RunExternals.h"
#include "setup/engine/SpaceCheck.h"
#include "setup/engine/StepTexts.h"
#include "setup/engine/WorkStationFile.h"
#include "setup/engine/setupengine.h"
#include "setup/entry/CommandLine.h"
#include "setup/entry/SetupProgram.h"
#include "setup/install/Updgrp.h"
#include "setup/install/zip.h"
#include "setup/script/Loadinif.h"
#include "setup/script/Macros.h"
#include "setup/script/WSUpdateFile.h"
#include "setup/services/Apptst.h"
#include "setup/services/OSVerTest.h"
#include "setup/services/PathUtils.h"
#include "setup/services/uninst.h"

namespace setup::check {
namespace {

using namespace setupstrings;

// A sub-option whose Files is this name unpacks nothing.
constexpr std::string_view kNoFiles = "$$$$$$$$.$$$";

// The plan cannot go on: the installation would end here for this reason.
struct EPlanFailure {
  // Already a finished message, mostly from StepText.
  std::string reason;
};

// An installer message on one line: "&&" separates the lines of its message boxes.
std::string OneLine(std::string text) {
  // Searching resumes just past the replacement: "A&&B&&C" becomes "A B C".
  for (std::size_t at = text.find("&&"); at != std::string::npos; at = text.find("&&", at + 1))
    text.replace(at, 2, " ");
  return text;
}

TPlanField Text(std::string name, std::string text) { return {std::move(name), std::move(text), false}; }
// Number fields are marked so that the JSON form writes them bare, not quoted.
TPlanField Number(std::string name, std::int64_t value) { return {std::move(name), std::to_string(value), true}; }

// Upper-cased ASCII, so lookups in the sets below ignore case as Windows names do.
std::string Folded(const std::string& text) { return core::AsciiUpper(text); }

// What the planned INI and registry writes leave, so that a later command's tests see
// the earlier commands' work as the installation would.
struct TWrittenKeys {
  std::set<std::string> files;
  std::set<std::string> keys;  // target, section and key, folded

  static std::string Of(const TIniFileCmd& command) {
    // The newline separators keep "a" plus "bc" apart from "ab" plus "c".
    return Folded(command.IniFileName + '\n' + command.Section + '\n' + command.Key);
  }
};

class TPlanner {
 public:
  explicit TPlanner(TSetupEngine& engine) : engine_(engine), run_(engine.Context().Run) {}

  // The order matters: PlanFolders sets SystemPath for the copies and the workstation-update name,
  // LoadCommands fills the command lists PlanSubOptions plans, and PlanSubOptions collects the
  // workstation entries PlanWorkStationFile counts.
  void Make(const std::string& programFile) {
    ReadScript();
    PlanFolders();
    ReadExternalsAndOptions();
    PlanSpace();
    PlanSetupCopy(programFile);
    LoadCommands();
    PlanSubOptions();
    PlanWorkStationFile();
    PlanShortcuts();
    PlanUninstallEntry();
    PlanExternalPrograms();
    if (!engine_.RunOnExit.empty()) PlanRunOnExit();
  }

  // Public so MakePlan can take them after Make returns or throws.
  std::vector<TPlanItem> items;

 private:
  void Add(std::string kind, std::vector<TPlanField> fields, std::string line) {
    items.push_back({std::move(kind), std::move(fields), std::move(line)});
  }

  void ReadScript() {
    if (!platform::FileExists(run_.ScriptFile)) throw EPlanFailure{StepText(IDS_MISSING_SCRIPT, {run_.ScriptFile})};
    LoadSystemInfo(engine_);
    // A silent run that was not told to update installs.
    engine_.InstallMode = 1;
    // Only the two failed verdicts end the plan; any other goes on.
    switch (SystemInfoRightsVerdict(engine_)) {
      case smSysAdmRightsFailed:
        throw EPlanFailure{StepText(IDS_ADMIN_RIGHTS_REQUIRED)};
      case smSysPowerRightsFailed:
        throw EPlanFailure{StepText(IDS_POWER_USER_RIGHTS_REQUIRED)};
      default:
        break;
    }
    if (IsApplicationRunning(ScriptReader())) throw EPlanFailure{StepText(IDS_APP_RUNNING)};
    if (!engine_.Work().ReadOptions(engine_)) {
      // The loader's message is the reason, as the failed step takes it.
      engine_.FailStep();
      throw EPlanFailure{engine_.Outcome.Reason()};
    }
  }

  // The folder check of a new installation, without entering or making anything.
  void PlanFolders() {
    const std::string base = platform::ExpandFileName(BaseFolderMeant(run_.InstallPath));
    // The installer makes the folder with its parents: not on a drive or share that is not there.
    if (!IsDriveReady(base) || !platform::DirectoryExists(IncludeTrailingBackslash(DrivePart(base))))
      throw EPlanFailure{StepText(IDS_CANNOT_CREATE_INSTALL_FOLDER, {base})};
    const TLoaderContext& loader = engine_.Context().Loader;
    // A script naming no install root, system folder or workstation folder fails with the same
    // message as a missing drive.
    if (loader.InstallRootList.empty() && loader.SystemDirList.empty() && loader.WorkStationFolder.empty())
      throw EPlanFailure{StepText(IDS_CANNOT_CREATE_INSTALL_FOLDER, {base})};
    run_.InstallPath = base;
    const TNewInstallationFolders folders = NewInstallationFolders(base);
    run_.SystemPath = folders.System;
    SetMainOptionFolders(engine_, folders.Options);
    Add("target", {Text("folder", run_.SystemPath)}, run_.SystemPath);
    // The base comes before the system folder, so its parents are planned first.
    PlanFolder(base);
    PlanFolder(run_.SystemPath);
  }

  // A folder the installation makes, with every parent it lacks, once, outermost first.
  void PlanFolder(const std::string& folder) {
    const std::string path = ExcludeTrailingBackslash(folder);
    // Existing, empty or already planned folders add nothing: with "C:\" present and "C:\A\B"
    // missing, the recursion plans "C:\A" and then "C:\A\B".
    if (path.empty() || platform::DirectoryExists(path) || madeFolders_.contains(Folded(path))) return;
    const std::string parent = ExcludeTrailingBackslash(FileNamePart(kDirectory, path));
    // Recursion stops where a path is its own parent.
    if (parent != path) PlanFolder(parent);
    madeFolders_.insert(Folded(path));
    Add("folder", {Text("folder", path)}, path);
  }

  void ReadExternalsAndOptions() {
    engine_.Work().ReadExternals(engine_);  // fails only without a script, which the plan has
    engine_.Work().PrepareCustomOptions(engine_);
    engine_.Installsize = engine_.Work().UseOptions(engine_, false);
    if (!engine_.Work().CheckOptionRights(engine_)) throw EPlanFailure{StepText(IDS_RIGHTS_MISSING)};
  }

  void PlanSpace() {
    if (!engine_.MainOptionList) return;
    // One item per drive, with free space below zero shown as unknown; a shortage is thrown only
    // after all drives are listed.
    for (const TDriveReg& drive : CollectDriveSizes(*engine_.MainOptionList)) {
      const std::int64_t free = FreeBytesFor(drive.Folder);
      Add("space", {Text("drive", drive.Drive), Number("needed", drive.size), Number("free", free)},
          drive.Drive + " needs " + std::to_string(drive.size) + " bytes, " +
              (free < 0 ? "free space unknown" : std::to_string(free) + " bytes free"));
    }
    if (const std::optional<std::string> shortage = engine_.Work().FindSpaceShortage(engine_))
      throw EPlanFailure{*shortage};
  }

  // The copy of the setup program (this build's, beside the checker) and its module.
  void PlanSetupCopy(const std::string& programFile) {
    const std::string record = JoinPath(run_.SystemPath, "CLEANUP.INI");
    // The record file is planned in every run that gets this far.
    Add("record", {Text("file", record)}, record);
    const std::string setupCopy = JoinPath(run_.SystemPath, "SETUP" + std::string(platform::kExecutableSuffix));
    // No copy is planned when the script turns it off or the copy already there is kept as newer.
    if (!engine_.CopySetupExeFile || KeepsNewerSetupCopy(programFile, setupCopy)) return;
    for (const std::string& target : {setupCopy, JoinPath(run_.SystemPath, localisation::LanguageModuleName())})
      Add("copy", {Text("file", target)}, target);
  }

  // The commands and shortcuts of the selected options, read as the installation reads
  // them. The workstation-update file gets the name the installation would give it, so
  // that reading the commands does not make it.
  void LoadCommands() {
    std::string& updateFile = engine_.Context().WSUpdateFile;
    // The name is stamped with the current local time.
    updateFile = FreeWSUpdateFileName(run_.SystemPath, WSUpdateStamp(platform::CurrentLocalTime()));
    LoadSubOptionCommands(engine_, "IIniFiles", "IGroups");
  }

  void PlanSubOptions() {
    if (!engine_.MainOptionList) return;
    for (std::size_t i = 0; i < engine_.MainOptionList->Count(); ++i) {
      TMainOption& option = *engine_.MainOptionList->ItemAs<TMainOption>(i);
      // Only selected main options, and below them only selected sub-options, are planned.
      if (!IsSelectedState(option.State())) continue;
      PlanFolder(core::AsciiUpper(option.Path));
      for (std::size_t j = 0; j < option.SubOption.Count(); ++j) {
        TSubOption& subOption = option.SubOptionAt(j);
        if (IsSelectedState(subOption.State)) PlanSubOption(option, subOption);
      }
    }
  }

  void PlanSubOption(const TMainOption& option, TSubOption& subOption) {
    const std::string folder = core::AsciiUpper(SubOptionTarget(option, subOption));
    PlanFolder(folder);
    // Only delete files that exist now give an item.
    for (const std::string& name : subOption.DeleteFiles)
      if (const std::string full = JoinPath(SubOptionTarget(option, subOption), name); platform::FileExists(full))
        Add("delete", {Text("file", full)}, full);
    // A sub-option with an alias runs its commands after unpacking, whatever UpdateFirst says.
    const int order = !subOption.LibAlias.empty() && subOption.UpdateInifiles == 1 ? 0 : subOption.UpdateInifiles;
    if (order == 1) PlanCommands(subOption.IniFileCmdList);
    if (order >= -1 && order <= 1) PlanFiles(option, subOption, folder);
    if (order == 0) PlanCommands(subOption.IniFileCmdList);
  }

  void PlanFiles(const TMainOption& option, const TSubOption& subOption, const std::string& folder) {
    if (subOption.Files == kNoFiles) return;
    const std::vector<std::string> masks =
        subOption.Files.empty() ? std::vector<std::string>{"*.*"} : core::SplitPlainList(subOption.Files);
    std::int64_t count = 0;
    std::int64_t bytes = 0;
    for (std::size_t i = 0; i < subOption.Packfile.size(); ++i) {
      const std::string archive = JoinPath(run_.SourcePath, subOption.Packfile[i]);
      // The missing archive's disk number counts from the sub-option's first disk: Disk 2 and the
      // third archive ask for disk 4.
      if (!platform::FileExists(archive))
        throw EPlanFailure{StepText(IDS_INSERT_DISK, {subOption.Disk + static_cast<int>(i), run_.SourcePath})};
      const TArchivePlan plan = PlanArchive(archive, masks, subOption.NewerOnly, subOption.Unpackmode, folder);
      if (!plan.Error.empty())
        throw EPlanFailure{core::Format(StepText(IDS_ARCHIVE_UNREADABLE) + " (%s)", {archive, plan.Error})};
      for (const TPlannedFile& file : plan.Files) {
        ++count;
        bytes += static_cast<std::int64_t>(file.Size);
      }
    }
    // One item sums the file count and size over all of the sub-option's archives.
    Add("files",
        {Text("option", option.Caption), Text("suboption", subOption.Caption), Text("folder", folder),
         Text("archives", core::JoinList(subOption.Packfile)), Number("count", count), Number("bytes", bytes)},
        option.Caption + " / " + subOption.Caption + ": " + std::to_string(count) + " files, " +
            std::to_string(bytes) + " bytes into " + folder + " from " + core::JoinList(subOption.Packfile));
    PlanCommonFiles(subOption);
    // Entries collected here are what PlanWorkStationFile counts later.
    CollectWorkStationEntries(engine_, subOption, folder);
  }

  void PlanCommonFiles(const TSubOption& subOption) {
    // A server installation leaves the common files to the workstations.
    if (subOption.CommonFolder.empty() || subOption.Commonfiles.empty() || ServerInstallation()) return;
    const std::string folder = ExpandedMacros(subOption.CommonFolder);
    PlanFolder(folder);
    Add("common files", {Text("folder", folder), Text("files", subOption.Commonfiles)},
        subOption.Commonfiles + " into " + folder);
  }

  // A network installation counts as a server one unless it runs on a terminal server.
  bool ServerInstallation() const { return run_.NetworkInstall && !run_.TerminalServer; }

  void PlanCommands(const TOptionList& commands) {
    for (std::size_t i = 0; i < commands.Count(); ++i) {
      TIniFileCmd* command = commands.ItemAs<TIniFileCmd>(i);
      // Definitions only read; their variables decide the conditions of later commands.
      if (!command || !command->RunsHere() || command->Define(true, false, "") || !command->ConditionHolds()) continue;
      if (command->CmdType == itRegistry)
        PlanRegistryCommand(*command);
      else
        PlanIniCommand(*command);
    }
  }

  // The action of a command that neither writes nor is skipped by its tests.
  static std::optional<std::string> OtherAction(const TIniFileCmd& command) {
    // Checked in this order, so a command asking to rename is planned as a rename whatever else it
    // asks.
    if (command.Option & inicmd::kRenameKey) return "rename to " + command.Value;
    if (command.Option & inicmd::kDeleteSection) return "delete section";
    if (command.Option & inicmd::kDeleteKey) return "delete";
    return std::nullopt;
  }

  void AddCommand(const std::string& kind, const TIniFileCmd& command, const std::string& place,
                  const std::string& action, const std::string& value) {
    const bool writes = action == "write";
    std::vector<TPlanField> fields = {Text("target", command.IniFileName), Text("section", command.Section),
                                      Text("key", command.Key), Text("action", action)};
    if (writes) fields.push_back(Text("value", value));
    // A write shows as "place=value", any other action as "place action".
    Add(kind, std::move(fields), place + (writes ? "=" + value : " " + action));
  }

  void PlanIniCommand(const TIniFileCmd& command) {
    const std::string place = command.IniFileName + " [" + command.Section + "] " + command.Key;
    if (const std::optional<std::string> action = OtherAction(command))
      return AddCommand("ini", command, place, *action, "");
    core::ProfileIniFile file(command.IniFileName);
    // The file counts as present only when it loads and exists on disk.
    const bool onDisk = file.Load().Ok() && file.Exists();
    const bool fileExists = onDisk || written_.files.contains(Folded(command.IniFileName));
    // Keys written by earlier planned commands count as present, as do keys already in the file.
    const bool keyPresent =
        written_.keys.contains(TWrittenKeys::Of(command)) || (onDisk && command.IniKeyPresent(file));
    // A write the command's rules skip leaves no item and records nothing.
    if (!command.WritesGiven(fileExists, keyPresent)) return;
    written_.files.insert(Folded(command.IniFileName));
    written_.keys.insert(TWrittenKeys::Of(command));
    AddCommand("ini", command, place, "write", command.TextToWrite());
  }

  void PlanRegistryCommand(const TIniFileCmd& command) {
    const std::string place = command.IniFileName + "\\" + command.Section + " " + command.Key;
    std::optional<platform::RootKey> root;
    try {
      // An unknown root key gives a "refused" item and the command is not planned further.
      root = command.RootKey();
    } catch (const EUnknownRegistryRootKey& error) {
      return AddCommand("registry", command, place, std::string("refused: ") + error.what(), "");
    }
    if (const std::optional<std::string> action = OtherAction(command))
      return AddCommand("registry", command, place, *action, "");
    // Without a root, only an earlier planned write makes the value present.
    const bool present = written_.keys.contains(TWrittenKeys::Of(command)) ||
                         (root && platform::RegistryReadValue(*root, command.Section, command.Key).has_value());
    // A registry target always counts as an existing file.
    if (!command.WritesGiven(true, present)) return;
    written_.keys.insert(TWrittenKeys::Of(command));
    AddCommand("registry", command, place, "write", command.TextToWrite());
  }

  void PlanWorkStationFile() {
    // No workstation file is planned without group commands, files or clean-up files.
    if (engine_.WorkStationGroupCmdList.Count() == 0 && engine_.WorkStationFiles.empty() &&
        engine_.WorkStationCleanupFiles.empty())
      return;
    const std::string file = JoinPath(run_.SystemPath, "WSTATION.INI");
    Add("workstation file",
        {Text("file", file), Number("files", static_cast<std::int64_t>(engine_.WorkStationFiles.size())),
         Number("shortcuts", static_cast<std::int64_t>(engine_.WorkStationGroupCmdList.Count()))},
        file + " for the workstations: files " + std::to_string(engine_.WorkStationFiles.size()) + ", shortcuts " +
            std::to_string(engine_.WorkStationGroupCmdList.Count()));
  }

  // A silent installation makes every shortcut without asking.
  void PlanShortcuts() {
    // Shortcuts need GroupUpdate and are left out of a server installation.
    if (!engine_.GroupUpdate || ServerInstallation()) return;
    TGroupCmdRec* cleanUp = engine_.CleanUpGrp ? &*engine_.CleanUpGrp : nullptr;
    for (const TGroupCmdRec* command :
         GroupCommandsToRun(engine_.MainOptionList, engine_.WorkStationGroupCmdList, cleanUp, true)) {
      // Renames and deletes get one item per command; a create gets one per shortcut file it
      // makes.
      if (command->Command != grpCreate) {
        const std::string action = command->Command == grpRename ? "rename " + command->OldTitle : "delete";
        Add("shortcut", {Text("title", command->Title), Text("action", action)}, command->Title + " " + action);
        continue;
      }
      for (const std::string& file : command->ShortcutFiles())
        Add("shortcut",
            {Text("file", file), Text("target", command->GetFileName()), Text("arguments", command->Arguments),
             Text("action", "create")},
            file + " -> " + command->CmdLine());
    }
  }

  void PlanUninstallEntry() {
    const TUnInstallInfo& entry = engine_.UninstallInfo;
    // Skipped without a key, on a server installation, or on Windows below 4.0.
    if (entry.Key.empty() || ServerInstallation() || GetWindowsVersion() < 4.0) return;
    const std::string key = "HKEY_LOCAL_MACHINE\\" + UninstallKeyPath(entry.Key);
    const auto expand = [](const std::string& text) { return ExpandedMacros(text); };
    // Each value is planned with its macros expanded.
    for (const auto& [name, value] : entry.RegisteredValues(expand))
      Add("uninstall", {Text("key", key), Text("name", name), Text("value", value)}, key + " " + name + "=" + value);
  }

  void PlanExternalPrograms() {
    int number = 0;
    // The loop variable is a copy, so expanding it leaves the engine's list unchanged.
    for (TExternalProg program : engine_.ExternalProgList) {
      ExpandOffered(program);
      std::string state;
      switch (ChooseProgram(engine_, program)) {
        case TProgramChoice::kRuns: {
          // A program run from the source media is looked up in the folder found below the source
          // path.
          const std::string path = program.AskRunFromDrive
                                       ? JoinPath(FindProgramFolder(run_.SourcePath, program), program.ProgName)
                                       : program.ProgName;
          state = "runs " + (program.ProgParams.empty() ? path : path + " " + program.ProgParams);
          break;
        }
        case TProgramChoice::kNoSilentMode:
          state = "not run: it has no silent mode";
          break;
        case TProgramChoice::kNotForThisInstallation:
          state = "not run: not for this kind of installation";
          break;
        case TProgramChoice::kInstalledAlready:
          state = "not run: installed already";
          break;
      }
      // Every program is numbered, from 1, whether it runs or not.
      ++number;
      Add("program", {Number("order", number), Text("describe", program.Describe), Text("state", state)},
          std::to_string(number) + " " + program.Describe + ": " + state);
    }
  }

  void PlanRunOnExit() {
    std::string command = engine_.RunOnExit;
    // Question marks stand for quotes: "?C:\a b\x.exe?" becomes "\"C:\a b\x.exe\"".
    std::replace(command.begin(), command.end(), '?', '"');
    Add("run at exit", {Text("command", command)}, command);
  }

  TSetupEngine& engine_;
  TRunState& run_;
  std::set<std::string> madeFolders_;
  TWrittenKeys written_;
};

// The script the media name, as the mode scan takes a plain argument.
std::string ScriptOf(const std::string& media) {
  // A folder stands for the setup.ini inside it; anything else is taken as the script itself.
  return platform::DirectoryExists(media) ? JoinPath(media, "setup.ini") : media;
}

}  // namespace

TPlan MakePlan(const std::string& media, const std::vector<std::string>& switches, const std::string& programFolder) {
  const std::string programFile = JoinPath(programFolder, "setup" + std::string(platform::kExecutableSuffix));
  TRunScope scope;
  TSetupEngine engine(scope.Context());
  TRunState& run = scope.Context().Run;
  // The run defaults, script path and language are set before the script opens and the language is
  // chosen.
  SetRunStateDefaults(programFile);
  run.ScriptFile = platform::ExpandFileName(ScriptOf(media));
  localisation::InitLanguage(programFile, {});
  // A language module that fails would end the process; throwing turns it into an error item
  // caught around Make.
  localisation::SetFatalExitHandler([](int) { throw std::runtime_error("the language module cannot be loaded"); });
  OpenScript();
  ChooseLanguage(programFile);

  TPlan plan;
  if (!switches.empty()) {
    // A bad switch gives a single error item and exit code 3, before any planning.
    if (const std::optional<TSwitchError> error = ParseSwitches(switches, programFile, engine)) {
      const std::string text = error->unknown ? StepText(IDS_UNKNOWN_SWITCH, {error->argument, "setup"})
                                              : StepText(error->text, {error->argument});
      plan.items.push_back({"error", {Text("text", OneLine(text))}, OneLine(text)});
      plan.exitCode = 3;
      return plan;
    }
  }
  // Instmode 2, as left by the switches, is refused the same way with exit code 3.
  if (engine.Instmode == 2) {
    const std::string text = "an update cannot be planned: the plan is of an installation";
    plan.items.push_back({"error", {Text("text", text)}, text});
    plan.exitCode = 3;
    return plan;
  }
  // Nothing is logged and nobody is asked: the plan writes nothing and shows nothing.
  engine.Silent = true;
  engine.doLog = false;
  // Archives and external programs are looked for in the script's folder.
  run.SourcePath = FileNamePart(kDirectory, run.ScriptFile);

  TPlanner planner(engine);
  try {
    // Either failure adds one error item after the steps already planned and sets exit code 2.
    planner.Make(programFile);
  } catch (const EPlanFailure& failure) {
    const std::string reason = OneLine(failure.reason);
    planner.items.push_back({"error", {Text("text", reason)}, reason});
    plan.exitCode = 2;
  } catch (const std::runtime_error& failure) {
    planner.items.push_back({"error", {Text("text", failure.what())}, failure.what()});
    plan.exitCode = 2;
  }
  // The script, fatal handler and language module are released after success and after either
  // caught failure.
  CloseScript();
  localisation::SetFatalExitHandler({});
  localisation::UnloadLanguage();
  plan.items = std::move(planner.items);
  return plan;
}

std::string FormatPlanItem(const TPlanItem& item) { return item.kind + ": " + item.line; }

std::string FormatPlanItemJson(const TPlanItem& item) {
  std::string json = "{\"kind\":" + JsonString(item.kind);
  for (const TPlanField& field : item.fields)
    json += "," + JsonString(field.name) + ":" + (field.number ? field.text : JsonString(field.text));
  return json + "}";
}

}  // namespace setup::check
