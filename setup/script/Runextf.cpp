/*
 * Loads an external program's script section into TExternalProg and decides whether and how it
 * runs. LoadFromIniFile reads the keys in a set order and expands them with the record itself as
 * the external program, so keys read later can use the IniFileEntry and RegIniPath found earlier.
 * isRunable joins DoRun, which tests the NetRun code against the run context's network and
 * terminal-server flags, with isInstalled, and the rights checks build on that answer.
 */
#include "setup/script/Runextf.h"

#include "setup/script/Loadinif.h"
#include "setup/script/RegistryRoots.h"

#include <array>
#include <string_view>
#include <utility>

#include "core/Format.h"
#include "core/Lists.h"
#include "core/ProfileIniFile.h"
#include "core/Text.h"
#include "lexmod/SetupStrings.h"
#include "localisation/Language.h"
#include "platform/FileAssociation.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "setup/engine/RunContext.h"
#include "setup/engine/RunState.h"
#include "setup/engine/setupengine.h"
#include "setup/script/Macros.h"
#include "setup/services/PathUtils.h"
#include "setup/services/UserRights.h"
#include "setup/wizard/Msgdlg.h"

namespace setup {

namespace {

using namespace setupstrings;

// Default for the Describe read; a section whose Describe comes back as this text counts as having
// none.
constexpr std::string_view kAbsentDescribe = "Not Foundt";


// A reference's three parts: up to the first ",", up to the next ",", the rest.
struct ReferenceParts {
  std::string file;
  std::string section;
  std::string key;
};

// Example: "C:\a.ini,Setup,Path" gives file "C:\a.ini", section "Setup" and key "Path"; without a
// comma the whole text is the file, and the key keeps any further commas.
ReferenceParts SplitReference(const std::string& reference) {
  ReferenceParts parts;
  const auto first = reference.find(',');
  parts.file = reference.substr(0, first);
  if (first == std::string::npos) return parts;
  const auto second = reference.find(',', first + 1);
  // With no second comma the length is npos, so the section runs to the end and the key stays
  // empty.
  parts.section = reference.substr(first + 1, second == std::string::npos ? second : second - first - 1);
  if (second != std::string::npos) parts.key = reference.substr(second + 1);
  return parts;
}

// The registry root a reference names, exactly as written; any other name means
// HKEY_CURRENT_USER.
std::optional<platform::RootKey> RegistryRootOf(const std::string& name) {
  const TRegistryRootName found = FindRegistryRoot(name);
  // A known root the store does not hold, such as HKEY_PERFORMANCE_DATA, comes back empty, and the
  // caller then reads nothing.
  return found.known ? found.root : platform::RootKey::kCurrentUser;
}

std::string NthItem(const std::string& plainList, int number) {
  const std::vector<std::string> items = core::SplitPlainList(plainList);
  // Example: for a two-item list, 1 gives the first item, and 0 or 3 gives empty.
  if (number < 1 || static_cast<std::size_t>(number) > items.size()) return "";
  return items[static_cast<std::size_t>(number) - 1];
}

std::string QuotedWhenBlank(const std::string& text) {
  return text.find(' ') == std::string::npos ? text : "\"" + text + "\"";
}

}  // namespace

std::string ReadIniFileEntry(const std::string& reference) {
  const ReferenceParts parts = SplitReference(reference);
  if (parts.file.empty()) return "";
  core::ProfileIniFile ini(parts.file);
  if (!ini.Load().Ok()) return "";
  return ReadLocalizedString(ini, parts.section, parts.key);
}

std::string ReadRegIniPath(const std::string& reference) {
  const ReferenceParts parts = SplitReference(reference);
  // The prefix test is case-sensitive, so "hkey_lm,..." is read as an INI reference.
  if (!parts.file.starts_with("HKEY_")) return ReadIniFileEntry(reference);
  const std::optional<platform::RootKey> root = RegistryRootOf(parts.file);
  if (!root) return "";
  const std::optional<platform::RegistryValue> value = platform::RegistryReadValue(*root, parts.section, parts.key);
  // A missing value and a value that is not a string, such as a DWORD, both give empty.
  if (!value || value->kind != platform::RegistryValue::Kind::kString) return "";
  return value->text;
}

bool TExternalProg::LoadFromIniFile(const TSetupEngine& aSetup, const core::IniFile* IniFile,
                                    const std::string& Section) {
  if (!IniFile) return false;
  const core::IniFile& ini = *IniFile;
  // Later keys may name what earlier ones found ("%INIFILEENTRY%", "%REGINIPATH%").
  const auto expanded = [this](std::string text, bool upperCase) {
    // The record's two fields are taken at each call, so FindIniFileEntry expands while
    // IniFileEntry still holds its previous value, and RegIniPath expands with IniFileEntry
    // already found.
    const TMacroExternalProg self{IniFileEntry, RegIniPath};
    ExpandMacros(nullptr, nullptr, &self, upperCase, text);
    return text;
  };

  Describe = ReadLocalizedString(ini, Section, "Describe", kAbsentDescribe);
  // Returning here leaves every other field with its previous value.
  if (Describe == kAbsentDescribe) return false;
  UserRights = ParseUserRights(ReadLocalizedString(ini, Section, "UserRights"));
  IniFileEntry = ReadIniFileEntry(expanded(ReadLocalizedString(ini, Section, "FindIniFileEntry"), true));
  FindFileName = ReadLocalizedString(ini, Section, "FindFile");
  ScanDrive = ini.ReadBool(Section, "ScanDrive", false);
  FindFileName = expanded(FindFileName, true);
  RegIniPath = expanded(ReadLocalizedString(ini, Section, "RegIniPath"), false);
  // The key's value is expanded without upper-casing, so a registry path keeps its case, and is
  // then replaced by the value it names.
  if (!RegIniPath.empty()) RegIniPath = ReadRegIniPath(RegIniPath);
  // When the run ignores version checks no VersionCheck is created here, so isInstalled does not
  // consult one.
  if (!CurrentRunContext().Run.IgnoreExternalVersionChecks) {
    const std::string versionCheck = ReadLocalizedString(ini, Section, "VersionCheck");
    if (!versionCheck.empty()) {
      VersionCheck.emplace();
      VersionCheck->SetVersionTest(expanded(versionCheck, false));
    }
  }
  DiskId = ReadLocalizedString(ini, Section, "DiskID");
  ProgName = expanded(ReadLocalizedString(ini, Section, "ProgName"), true);
  ProgParams = ReadLocalizedString(ini, Section, "ProgParams");
  if (aSetup.Silent) ProgParams = ReadLocalizedString(ini, Section, "ProgParamsSilent", ProgParams);
  ProgParams = expanded(ProgParams, false);
  fSupportSilentMode = ini.ReadBool(Section, "SupportSilent", false);
  RunOnlyIfNotInstalled = ini.ReadBool(Section, "RunOnlyIfNotInstalled", false);
  AskRunFromDrive = ini.ReadBool(Section, "AskRunFromDrive", false);
  AskUserAccept = ini.ReadBool(Section, "AskUserAccept", true);
  const std::int32_t netCopy = ini.ReadInteger(Section, "NetCopy", 0);
  // Example: NetCopy 2 sets NetCopy and CopySubFolders, 3 sets NetCopy and CopyProgname, 1 only
  // NetCopy, and 0 or a negative number none of them.
  NetCopy = netCopy > 0;
  CopySubFolders = netCopy == 2;
  CopyProgname = netCopy == 3;
  // Without a NetRun key a copied program gets code 0 (only outside a network installation) and
  // any other gets 1 (always).
  FNetRun = ini.ReadInteger(Section, "NetRun", NetCopy ? 0 : 1);
  Files = ReadLocalizedString(ini, Section, "Files", "*.*");
  FileId = ReadLocalizedString(ini, Section, "NetCopyFileId");
  if (FileId.empty()) FileId = ReadLocalizedString(ini, Section, "FileId");
  LibName = ReadLocalizedString(ini, Section, "LibName");
  info1 = expanded(ReadLocalizedString(ini, Section, "Info1"), false);
  info2 = expanded(ReadLocalizedString(ini, Section, "Info2"), false);
  info3 = expanded(ReadLocalizedString(ini, Section, "Info3"), false);
  info4 = expanded(ReadLocalizedString(ini, Section, "Info4"), false);
  DeleteFiles = core::SplitList(ReadLocalizedString(ini, Section, "DeleteFiles"));
  AskDeleteFiles = ini.ReadBool(Section, "AskDeleteFiles", false);
  return true;
}

std::string TExternalProg::GetDiskId(int DiskNo) const { return NthItem(DiskId, DiskNo); }

std::string TExternalProg::GetFileId(int DiskNo) const { return NthItem(FileId, DiskNo); }

std::string TExternalProg::FindExecutableName(const std::string& aprogname) {
  // The extension is compared in upper case, so "setup.exe" and "SETUP.EXE" both come back
  // unchanged; other names such as "readme.txt" go to the file-type lookup.
  if (core::AsciiUpper(FileNamePart(kExtension, aprogname)) == ".EXE") return aprogname;
  const std::optional<std::string> program = platform::FindAssociatedProgram(aprogname);
  if (!program) return aprogname;
  // The program is quoted as well: its folder may hold a blank too, and the command
  // line is split at blanks.
  return QuotedWhenBlank(*program) + " " + QuotedWhenBlank(aprogname);
}

std::string TExternalProg::GetProgCmdLine() const { return ProgName + " " + ProgParams; }

bool TExternalProg::DoRun(bool doNetInstall, bool doTSInstall) const {
  // Example: code 5 runs in a network installation that is not on a terminal server; any code
  // outside 0 to 10 never runs.
  switch (FNetRun) {
    case 0:
      return !doNetInstall;
    case 1:
      return true;
    case 2:
      return doNetInstall;
    case 3:
      return !doTSInstall;
    case 4:
      return doTSInstall;
    case 5:
      return doNetInstall && !doTSInstall;
    case 6:
      return doTSInstall && !doNetInstall;
    case 7:
      return doNetInstall && doTSInstall;
    case 8:
      return !doNetInstall && !doTSInstall;
    case 9:
      return !doNetInstall || doTSInstall;
    case 10:
      return !doTSInstall || doNetInstall;
    default:
      return false;
  }
}

bool TExternalProg::isInstalled() const {
  if (!RunOnlyIfNotInstalled) return false;
  // Example: an INI entry was found but FindFile names a missing file, so the answer becomes
  // false.
  bool installed = !IniFileEntry.empty();
  if (!FindFileName.empty() && !ScanDrive) installed = platform::FileExists(FindFileName);
  // With ScanDrive set FindFileName is not checked directly; without a handler the scan is skipped
  // and the earlier answer stands.
  if (ScanDrive && OnFindFile) {
    std::string foundFile;
    OnFindFile(*this, foundFile);
    installed = !foundFile.empty();
  }
  if (VersionCheck) installed = VersionCheck->IsVersionOk();
  return installed;
}

bool TExternalProg::isRunable() const {
  const TRunState& run = CurrentRunContext().Run;
  return DoRun(run.NetworkInstall, run.TerminalServer) && !isInstalled();
}

// No rights needed, or a program that will not run, passes without asking for the user's rights.
bool TExternalProg::CheckUserRights() const { return UserRights == 0 || !isRunable() || HasUserRights(UserRights); }

std::string TExternalProg::NeededUserRightsStr() const {
  if (UserRights == 0) return "";
  // The administrator bit wins when both kinds are set; any other non-zero rights give the
  // power-user text, with Describe inserted.
  const Id text = (UserRights & kAdministratorRights) ? IDS_NEEDS_ADMIN_RIGHTS : IDS_NEEDS_POWER_USER_RIGHTS;
  return core::Format(localisation::GetLanguageString(text), {Describe});
}

void TExternalProg::CleanupFiles(const TSetupEngine& aSetup) const {
  for (std::string name : DeleteFiles) {
    ExpandMacros(nullptr, nullptr, nullptr, false, name);
    if (!platform::FileExists(name)) continue;
    // A silent run deletes without asking; an answer other than 1 skips the file.
    if (AskDeleteFiles && !aSetup.Silent &&
        ShowMsgYesNo(localisation::GetLanguageString(IDS_CAPTION_INFORMATION),
                     core::Format(localisation::GetLanguageString(IDS_DELETE_FILE_QUESTION), {name}),
                     mtInformation) != 1)
      continue;
    platform::DeleteFile(name);
  }
}

}  // namespace setup
