/*
 * Writes the workstation setup file on the server side. As each sub-option unpacks,
 * CollectWorkStationEntries adds its files, clean-up names, common-file commands and shortcut
 * commands to lists held on the engine. WriteWorkStationFile then turns those lists, together with
 * sections copied from the script, into WSTATION.INI in the system folder. On an update the
 * existing file is loaded and kept, and a section is replaced only when new entries arrive for it.
 */
#include "setup/engine/WorkStationFile.h"

#include "core/Lists.h"
#include "core/MemIniFile.h"
#include "lexmod/SetupStrings.h"
#include "localisation/Language.h"
#include "platform/FileSystem.h"
#include "setup/engine/RunContext.h"
#include "setup/engine/RunState.h"
#include "setup/engine/StepTexts.h"
#include "setup/engine/setupengine.h"
#include "setup/install/Updgrp.h"
#include "setup/script/Loadinif.h"
#include "setup/script/Macros.h"
#include "setup/services/PathUtils.h"
#include "setup/services/uninst.h"

namespace setup {
namespace {

constexpr const char* kWorkStationFile = "WSTATION.INI";

// Does nothing when the sub-option names no common folder or no files. The source folder is
// encoded only when the engine asks for encoded system folders.
void AddWorkStationCommonFiles(TSetupEngine& engine, const std::string& folder, const std::string& commonFolder,
                               bool encode, const std::string& files) {
  if (commonFolder.empty() || files.empty()) return;
  std::string source = folder;
  if (encode) EncodeSystemFolder(source);
  engine.WorkStationCommonFiles.addCommonFileCmds(source, commonFolder, files, encode);
}

void AddWorkStationFiles(TSetupEngine& engine, const std::string& folder, const std::string& list, bool encode) {
  // Each name is joined to the sub-option's folder, so the file gets full paths. Clean-up names
  // below are stored exactly as listed.
  for (const std::string& item : core::SplitPlainList(list)) {
    std::string file = JoinPath(folder, item);
    if (encode) EncodeSystemFolder(file);
    engine.WorkStationFiles.push_back(file);
  }
}

void AddWorkStationCleanupFiles(TSetupEngine& engine, const std::string& list) {
  for (const std::string& item : core::SplitPlainList(list)) engine.WorkStationCleanupFiles.push_back(item);
}

// Every key of the script's section with its stored value (no language override, no
// macro expansion: the workstation expands them).
void CopyScriptSection(const core::IniFile& script, const std::string& from, core::MemIniFile& file,
                       const std::string& to) {
  for (const std::string& key : script.KeyNames(from)) file.WriteString(to, key, script.ReadString(from, key, ""));
}

// An update replaces a section of the file only when it brings entries for it.
void EraseSectionOnUpdate(const TSetupEngine& engine, core::MemIniFile& file, const std::string& section,
                          std::size_t newEntries) {
  // In install mode 1 the file was deleted at the start of WriteWorkStationFile, so there is
  // nothing old to replace. An update keeps a section that gets no new entries.
  if (engine.InstallMode != 1 && newEntries > 0) file.EraseSection(section);
}

// Entries numbered from 0.
void WriteNumberedSection(const TSetupEngine& engine, core::MemIniFile& file, const std::string& section,
                          const std::vector<std::string>& entries) {
  EraseSectionOnUpdate(engine, file, section, entries.size());
  // Keys start at "0": entries {a, b} become 0=a and 1=b.
  for (std::size_t i = 0; i < entries.size(); ++i) file.WriteString(section, std::to_string(i), entries[i]);
}

void WriteGroups(const TSetupEngine& engine, core::MemIniFile& file) {
  const TGroupCmdList& groups = engine.WorkStationGroupCmdList;
  EraseSectionOnUpdate(engine, file, "Groups", groups.Count());
  // Group records are numbered from 1. A list item that is not a TGroupCmdRec writes nothing but
  // still uses up its number.
  for (std::size_t i = 0; i < groups.Count(); ++i)
    if (const auto* command = groups.ItemAs<TGroupCmdRec>(i))
      command->SaveToIniFile(&file, "Groups", static_cast<int>(i + 1));
}

// The external programs a workstation runs: the script's IExternal<n> sections whose
// WorkstationRun is not 0, up to the first missing one, numbered again without gaps.
void WriteExternalPrograms(TSetupEngine& engine, const core::IniFile& script, core::MemIniFile& file) {
  // On an update whose script has externals, the old IExternal<n> sections are erased up to the
  // first missing one. Otherwise old sections stay and are only overwritten where renumbered ones
  // land.
  if (engine.InstallMode == 2 && script.SectionExists("IExternal1"))
    for (int n = 1; file.SectionExists("IExternal" + std::to_string(n)); ++n)
      file.EraseSection("IExternal" + std::to_string(n));
  int m = 1;
  for (int n = 1;; ++n) {
    const std::string section = "IExternal" + std::to_string(n);
    const std::vector<std::string> keys = script.KeyNames(section);
    // A missing WorkstationRun key counts as 1, so the program is included. Example: script
    // sections 1 and 3 run and 2 has WorkstationRun=0, so the file gets IExternal1 from 1 and
    // IExternal2 from 3.
    if (script.ReadInteger(section, "WorkstationRun", 1) != 0) {
      const std::string target = "IExternal" + std::to_string(m++);
      for (const std::string& key : keys) file.WriteString(target, key, script.ReadString(section, key, ""));
    }
    // The test comes after the write. The missing section that ends the loop still takes a target
    // number, but it writes no keys.
    if (keys.empty()) break;
  }
}

}  // namespace

void CollectWorkStationEntries(TSetupEngine& engine, const TSubOption& subOption, const std::string& folder) {
  AddWorkStationCommonFiles(engine, folder, subOption.WorkStationCommonFolder, engine.EncodeSysDir,
                            subOption.WorkStationCommonFiles);
  AddWorkStationFiles(engine, folder, subOption.WStationFiles, engine.EncodeSysDir);
  AddWorkStationCleanupFiles(engine, subOption.WStationCleanupFiles);
  for (std::size_t i = 0; i < subOption.WStationGrpCmdList.Count(); ++i)
    engine.WorkStationGroupCmdList.Add(subOption.WStationGrpCmdList[i].Copy());
}

void WriteWorkStationFile(TSetupEngine& engine) {
  const std::string& systemPath = engine.Context().Run.SystemPath;
  const std::string fileName = JoinPath(systemPath, kWorkStationFile);
  // A new installation starts from no file, so entries from an earlier installation do not carry
  // over.
  if (engine.InstallMode == 1) platform::DeleteFile(fileName);
  // The deletion above has already happened, so a new installation that collected nothing leaves
  // no WSTATION.INI.
  if (engine.WorkStationGroupCmdList.Count() == 0 && engine.WorkStationFiles.empty() &&
      engine.WorkStationCleanupFiles.empty())
    return;

  const core::IniFile& script = ScriptReader();
  core::MemIniFile file(fileName);
  // Loading first is what lets an update keep the sections that EraseSectionOnUpdate leaves alone.
  file.Load();
  CopyScriptSection(script, "System Info", file, "System Info");
  file.WriteString("Language", "LangCode", localisation::GetLanguageCode());
  CopyScriptSection(script, "WorkStationUnInstall", file, "UnInstall");
  // The engine's workstation uninstall externals are merged in after the script's UnInstall
  // section has been copied.
  MergeUninstallExternals(&file, engine.WorkStationUninstallExternals);
  CopyScriptSection(script, "AppTest", file, "AppTest");
  WriteNumberedSection(engine, file, "Files", engine.WorkStationFiles);
  WriteNumberedSection(engine, file, "CleanUpFiles", engine.WorkStationCleanupFiles);
  EraseSectionOnUpdate(engine, file, "CommonFiles", engine.WorkStationCommonFiles.Count());
  engine.WorkStationCommonFiles.SaveToIniFile(&file, "CommonFiles", 1);
  WriteGroups(engine, file);
  WriteExternalPrograms(engine, script, file);
  // The file is noted in the clean-up record under its folder, and this happens before Save,
  // whether or not the save succeeds.
  if (engine.SaveCleanUpInfo) CleanUpWriteString(engine, systemPath, kWorkStationFile, "");
  // The workstations cannot be set up from a file that was not written: say so.
  if (const core::IoResult saved = file.Save(); !saved)
    engine.LogAndShowMsg(StepText(setupstrings::IDS_CAPTION_ATTENTION), saved.message, mtWarning);
}

}  // namespace setup
