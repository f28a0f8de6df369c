/*
 * Loads install options from the setup script and carries out the file work attached to them. Main
 * options derive their state and size from their sub-options. Sub-options read one script section,
 * sum archive sizes through a supplied callback, and build attribute items from numbered FileAttr
 * keys. Attribute items set, add or remove file attribute bits and collect the failure texts.
 * Common-file commands copy files into a shared folder unless the target is as new, and fall back
 * to a copy at the system's next start.
 */
#include "setup/script/options.h"

#include <algorithm>

#include "core/Format.h"
#include "core/Lists.h"
#include "core/Text.h"
#include "core/TextFile.h"
#include "lexmod/SetupStrings.h"
#include "localisation/Language.h"
#include "platform/FileSystem.h"
#include "platform/System.h"
#include "setup/engine/RunContext.h"
#include "setup/engine/RunState.h"
#include "setup/script/Loadinif.h"
#include "setup/script/Macros.h"
#include "setup/script/VerTest.h"
#include "setup/services/PathUtils.h"
#include "setup/services/UserRights.h"
#include "setup/wizard/Msgdlg.h"

namespace setup {

using namespace setupstrings;


// States 1 and 2 both count as selected; 2 marks a partly selected option.
bool IsSelectedState(std::int32_t state) { return state == 1 || state == 2; }

namespace {

bool HasWildcard(const std::string& path) { return path.find_first_of("*?") != std::string::npos; }

// Files (of any attributes, never folders) that a path names: the matches of a mask, or
// the path itself.
std::vector<std::string> FilesNamedBy(const std::string& path) {
  // A path without "*" or "?" is returned whether or not it exists; CopyOneFile and ApplyToFile
  // check existence themselves.
  if (!HasWildcard(path)) return {path};
  std::vector<std::string> files;
  // FindFiles yields bare names, so the mask's folder part is put back in front of each.
  const std::string folder = FileNamePart(kDirectory, path);
  constexpr std::uint32_t kAnyFile = platform::attr::kReadOnly | platform::attr::kHidden |
                                     platform::attr::kSystem | platform::attr::kArchive;
  for (const auto& found : platform::FindFiles(path, kAnyFile)) {
    if ((found.attributes & platform::attr::kDirectory) == 0) files.push_back(folder + found.name);
  }
  return files;
}

std::string RightsText(std::uint32_t rights, const std::string& name) {
  // Administrator rights take precedence when both bits are set; with neither bit set the text is
  // empty.
  if (rights & kAdministratorRights) return core::Format(localisation::GetLanguageString(IDS_NEEDS_ADMIN_RIGHTS), {name});
  if (rights & kPowerUserRights) return core::Format(localisation::GetLanguageString(IDS_NEEDS_POWER_USER_RIGHTS), {name});
  return {};
}

// The lines of a text file; none when it cannot be read.
std::optional<std::vector<std::string>> ReadTextLines(const std::string& fileName) {
  std::string bytes;
  bool exists = false;
  // A read error and a missing file both count as unreadable.
  if (!core::ReadWholeFile(fileName, bytes, &exists).Ok() || !exists) return std::nullopt;
  std::size_t markLength = 0;
  // The detected byte-order mark is cut off before lines are split, so it never appears in the
  // first line.
  const core::TextEncoding encoding = core::DetectEncoding(bytes, &markLength);
  std::vector<std::string> lines;
  core::ForEachLine(std::string_view(bytes).substr(markLength), encoding,
                    [&](const core::RawLine& line) { lines.push_back(core::DecodeText(line.content, encoding)); });
  return lines;
}

}  // namespace

// ---- TOptionList ----------------------------------------------------------------------

void TOptionList::Assign(const TOptionList* source) {
  // Clearing first means a null source leaves this list empty; an item whose Copy returns nothing
  // is dropped.
  Clear();
  if (source == nullptr) return;
  for (const auto& item : source->fItems) {
    if (auto copy = item->Copy()) Add(std::move(copy));
  }
}

// ---- TMainOption ----------------------------------------------------------------------

bool TMainOption::LoadFromIniFile(const core::IniFile* IniFile, const std::string& Section) {
  if (IniFile == nullptr) return false;
  Caption = ReadLocalizedString(*IniFile, Section, "Caption");
  Describe = ReadLocalizedString(*IniFile, Section, "Describe");
  RootLib = ReadLocalizedString(*IniFile, Section, "RootLib");
  LibraryAttr = static_cast<std::uint16_t>(IniFile->ReadInteger(Section, "LibraryAttr", 0));
  // A main option's Path is always the root marker, whatever the section holds.
  Path = "\\";
  UserRights = ParseUserRights(ReadLocalizedString(*IniFile, Section, "UserRights"));
  return true;
}

int TMainOption::SelectedOptions() const {
  int selected = 0;
  for (std::size_t i = 0; i < SubOption.Count(); ++i) selected += IsSelectedState(SubOptionAt(i).State) ? 1 : 0;
  return selected;
}

std::int64_t TMainOption::Size() const {
  std::int64_t size = 0;
  for (std::size_t i = 0; i < SubOption.Count(); ++i) {
    if (IsSelectedState(SubOptionAt(i).State)) size += SubOptionAt(i).Size;
  }
  return size;
}

int TMainOption::State() const {
  // -1 marks a main option without sub-options.
  if (SubOption.Count() == 0) return -1;
  std::int32_t greatest = SubOptionAt(0).State;
  for (std::size_t i = 1; i < SubOption.Count(); ++i) greatest = std::max(greatest, SubOptionAt(i).State);
  // States 1, 0, 1 give greatest 1 with two of three selected, so 2 (partly selected); states 1,
  // 1, 1 stay 1, and a greatest of 2 is returned as it is.
  if (greatest == 1 && static_cast<std::size_t>(SelectedOptions()) < SubOption.Count()) return 2;
  return greatest;
}

bool TMainOption::CheckUserRights() const { return HasUserRights(UserRights); }

std::string TMainOption::NeededUserRightsStr() const { return RightsText(UserRights, Caption); }

// ---- TSubOption -----------------------------------------------------------------------

bool TSubOption::LoadFromIniFile(const core::IniFile* IniFile, const std::string& Section, bool Silent,
                                 int InstallMode, const TArchiveMatchingSize& matchingSize) {
  if (IniFile == nullptr) return false;
  const core::IniFile& ini = *IniFile;
  Caption = ReadLocalizedString(ini, Section, "Caption");
  Describe = ReadLocalizedString(ini, Section, "Describe");
  State = ini.ReadInteger(Section, "Selected", 0);
  LibName = ReadLocalizedString(ini, Section, "LibName");
  // The default "*.*" covers a missing key, and the next line covers an empty value.
  Files = ReadLocalizedString(ini, Section, "Files", "*.*");
  if (Files.empty()) Files = "*.*";
  // A selected sub-option limited to a mask other than "*.*" starts as partly selected.
  if (State == 1 && Files != "*.*") State = 2;
  FileAttr = static_cast<std::uint16_t>(ini.ReadInteger(Section, "FileAttr", 0));
  Packfile = core::SplitList(ReadLocalizedString(ini, Section, "PackFile"));
  Size = 0;
  // Size sums what matchingSize reports for the Files mask over the archives found in the run's
  // source path; missing archives add nothing.
  for (const auto& archive : Packfile) {
    const std::string archiveFile = JoinPath(CurrentRunContext().Run.SourcePath, archive);
    if (platform::FileExists(archiveFile)) Size += matchingSize(archiveFile, Files);
  }
  DeleteFiles = core::SplitList(ReadLocalizedString(ini, Section, "DeleteFiles"));
  Disk = static_cast<std::uint8_t>(ini.ReadInteger(Section, "Disk", 1));
  // Without a NewerOnly key, only install mode 1 copies regardless of file age.
  NewerOnly = ini.ReadBool(Section, "NewerOnly", InstallMode != 1);
  Unpackmode = ini.ReadInteger(Section, "Unpack", 0);
  cleanup = ini.ReadInteger(Section, "CLEANUP", 1);
  cleanupFiles = ReadLocalizedString(ini, Section, "CLEANUPFILES");
  WStationFiles = ReadLocalizedString(ini, Section, "WORKSTATIONFILES");
  WStationCleanupFiles = ReadLocalizedString(ini, Section, "WorkStationCleanUpFiles");
  LibAlias.clear();
  // FileAttr1, FileAttr2, ... are read up to the first empty or missing key, so a gap ends the
  // list; syntax errors in them are shown only outside a silent run.
  for (int n = 1;; ++n) {
    const std::string value = ReadLocalizedString(ini, Section, "FileAttr" + std::to_string(n));
    if (value.empty()) break;
    FileAttrList.Add(std::make_unique<TFileAttrOptionItem>(value, !Silent));
  }
  CommonFolder = ReadLocalizedString(ini, Section, "CommonFolder");
  Commonfiles = ReadLocalizedString(ini, Section, "CommonFiles");
  WorkStationCommonFolder = ReadLocalizedString(ini, Section, "WorkStationCommonFolder");
  WorkStationCommonFiles = ReadLocalizedString(ini, Section, "WorkStationCommonFiles");
  // Rights are added to those UserRights already holds, not put in their place.
  UserRights |= ParseUserRights(ReadLocalizedString(ini, Section, "UserRights"));
  return true;
}

bool TSubOption::CopyCommonFiles(const std::string& Sourcepath, bool doEncodeSysdir, bool Silent,
                                 std::vector<std::string>* ErrorLog) const {
  // False, meaning no restart is needed, when the folder or the file list is missing.
  if (CommonFolder.empty() || Commonfiles.empty()) return false;
  TCommonFileCmd command;
  command.CommonFolder = CommonFolder;
  command.Files = Commonfiles;
  // An empty source path stands for the current folder.
  command.Sourcepath = Sourcepath.empty() ? platform::GetCurrentFolder() : Sourcepath;
  command.doEncodeSysdir = doEncodeSysdir;
  command.OnCopyBegin = OnBeginCopyCommonFile;
  return command.Execute(Silent, ErrorLog);
}

bool TSubOption::CheckUserRights() const { return HasUserRights(UserRights); }

std::string TSubOption::NeededUserRightsStr() const { return RightsText(UserRights, Caption); }

std::unique_ptr<TOptionItem> TSubOption::Copy() const {
  auto copy = std::make_unique<TSubOption>(*this);
  copy->OnBeginCopyCommonFile = nullptr;  // bound to the run that set it
  return copy;
}

// ---- TCommonInfo ----------------------------------------------------------------------

bool TCommonInfo::LoadFromIniFile(const core::IniFile* IniFile, const std::string& Section) {
  if (IniFile == nullptr) return false;
  constexpr const char* kNotFound = "<not found>";
  infofile = ExpandedMacros(ReadLocalizedString(*IniFile, Section, "infofile"));
  netshow = IniFile->ReadInteger(Section, "NetShow", 1);
  // Keys info0 to info25 are read; the marker tells a missing key from an empty one, so empty
  // values stay as blank lines.
  for (int i = 0; i <= 25; ++i) {
    std::string line = ReadLocalizedString(*IniFile, Section, "info" + std::to_string(i), kNotFound);
    if (line != kNotFound) info.push_back(std::move(line));
  }
  // The section counts as loaded only when it names an info file or holds at least one info line.
  return !infofile.empty() || !info.empty();
}

std::vector<std::string>* TCommonInfo::getInfoStrings(std::vector<std::string>* strings) const {
  if (strings == nullptr) return nullptr;
  // With an info file set, its lines replace the info keys.
  if (infofile.empty()) {
    *strings = info;
  } else if (auto lines = ReadTextLines(infofile)) {
    *strings = std::move(*lines);
  } else {
    *strings = info;
    // An unreadable info file falls back to the info keys, followed by a blank line and a note
    // naming the file.
    strings->push_back("");
    strings->push_back(core::Format(localisation::GetLanguageString(IDS_INFO_FILE_UNREADABLE), {infofile}));
  }
  // Macros are expanded in every line, including those read from the file.
  for (auto& line : *strings) line = ExpandedMacros(std::move(line));
  return strings;
}

bool TCommonInfo::doShow(bool doNetInstall, bool doTSInstall) const {
  // netshow selects a condition on the network and terminal-server flags; 5, for example, shows
  // only on a network install that is not a terminal-server one. Values outside 0 to 10 never
  // show.
  switch (netshow) {
    case 0: return !doNetInstall;
    case 1: return true;
    case 2: return doNetInstall;
    case 3: return !doTSInstall;
    case 4: return doTSInstall;
    case 5: return doNetInstall && !doTSInstall;
    case 6: return doTSInstall && !doNetInstall;
    case 7: return doNetInstall && doTSInstall;
    case 8: return !doNetInstall && !doTSInstall;
    case 9: return !doNetInstall || doTSInstall;
    case 10: return !doTSInstall || doNetInstall;
    default: return false;
  }
}

// ---- File attributes ------------------------------------------------------------------

namespace {

std::string AttributeNames(std::uint32_t attributes) {
  static constexpr std::uint16_t kNames[] = {IDS_ATTR_READ_ONLY, IDS_ATTR_HIDDEN, IDS_ATTR_SYSTEM,
                                             IDS_ATTR_VOLUME,    IDS_ATTR_FOLDER, IDS_ATTR_ARCHIVE};
  std::string names;
  // Bit n selects entry n of kNames, so bits 0 to 5 are named and higher bits are left out.
  for (std::size_t bit = 0; bit < std::size(kNames); ++bit) {
    if ((attributes & (1u << bit)) == 0) continue;
    if (!names.empty()) names += ", ";
    names += localisation::GetLanguageString(kNames[bit]);
  }
  return names;
}

}  // namespace

TFileAttrOptionItem::TFileAttrOptionItem(const std::string& ainifilevalue, bool Showerrors) : fShowErrors(Showerrors) {
  SetFromIniFileValue(ainifilevalue);
}

void TFileAttrOptionItem::SetFromIniFileValue(const std::string& aValue) {
  fFilelist.clear();
  // A blank value leaves the item without files, so Apply does nothing for it.
  if (core::Trim(aValue).empty()) return;
  const std::vector<std::string> parts = core::SplitList(aValue, ',');
  // Fewer than three comma-separated parts also leave the file list empty.
  if (parts.size() < 3) return;
  // Only "1" in the first part applies the item before unpacking.
  fBeforeUnzip = core::Trim(parts[0]) == "1";
  const std::string_view attributes = core::Trim(parts[1]);
  std::string_view number = attributes;
  // A leading "-" removes the bits, "+" adds them, and no sign sets the attributes to exactly that
  // number; "+1" adds bit 0 to what each file has.
  if (!attributes.empty() && (attributes[0] == '-' || attributes[0] == '+')) {
    fMode = attributes[0] == '-' ? faSub : faAdd;
    number.remove_prefix(1);
  } else {
    fMode = faSet;
  }
  if (const auto parsed = core::ParseIniInteger(number)) {
    fFileAttr = *parsed;
  } else {
    // faError makes Apply and SetFileAttr skip the item; the file list is still read.
    fMode = faError;
    if (fShowErrors) {
      ShowMsgOk(localisation::GetLanguageString(IDS_CAPTION_ERROR),
                core::Format("Syntax error: fileattr = %s, is not a valid number!&&(%s)", {parts[1], aValue}), mtError);
    }
  }
  // Files are separated by ";" and may be masks, relative to the path given to Apply.
  fFilelist = core::SplitList(parts[2], ';');
}

std::optional<std::string> TFileAttrOptionItem::ApplyToFile(const std::string& fileName) const {
  const std::uint32_t current = platform::GetFileAttributes(fileName);
  // A file whose attributes cannot be read is skipped without a failure text.
  if (current == platform::attr::kInvalid) return std::nullopt;
  const auto bits = static_cast<std::uint32_t>(fFileAttr);
  std::uint32_t wanted = bits;
  if (fMode == faAdd) wanted = current | bits;
  if (fMode == faSub) wanted = current & ~bits;
  // Adding or removing is skipped when nothing would change, while a set always writes: current
  // 0x21 with add 0x01 gives 0x21, so no call is made.
  if (fMode != faSet && wanted == current) return std::nullopt;
  if (platform::SetFileAttributes(fileName, wanted) == platform::error::kSuccess) return std::nullopt;
  const std::string message =
      core::Format(localisation::GetLanguageString(IDS_CANNOT_SET_ATTRIBUTES), {AttributeNames(wanted), fileName});
  // A silent run never asks: its caller logs the failure and goes on.
  if (fShowErrors && CurrentRunContext().ReportAttrErrors) {
    bool unused = false;
    const std::uint16_t answer =
        ShowMsgDialog(localisation::GetLanguageString(IDS_CAPTION_ERROR), message, mtError, 2,
                      localisation::GetLanguageString(IDS_BTN_MSG_OK),
                      localisation::GetLanguageString(IDS_BTN_IGNORE_ALL), "", "", false, "", unused);
    // Any answer other than the first button stops these dialogs for the rest of the run; the
    // failure text is still returned.
    if (answer != 1) CurrentRunContext().ReportAttrErrors = false;
  }
  return message;
}

void TFileAttrOptionItem::Apply(const std::string& Apath, std::vector<std::string>& failures) const {
  // The faError check repeats the one in SetFileAttr, so a direct call on a faulty item also does
  // nothing.
  if (fFilelist.empty() || fMode == faError) return;
  for (const auto& entry : fFilelist)
    for (const auto& file : FilesNamedBy(JoinPath(Apath, entry)))
      if (std::optional<std::string> failure = ApplyToFile(file)) failures.push_back(std::move(*failure));
}

std::vector<std::string> TFileAttrOptionList::SetFileAttr(bool BeforeUnzipItems, const std::string& Apath) const {
  std::vector<std::string> failures;
  for (std::size_t i = 0; i < Count(); ++i) {
    const auto* item = ItemAs<TFileAttrOptionItem>(i);
    // Each call runs only the items whose BeforeUnzip flag matches the phase asked for, and skips
    // faulty ones.
    if (item == nullptr || item->BeforeUnzip() != BeforeUnzipItems || item->Mode() == faError) continue;
    item->Apply(Apath, failures);
  }
  return failures;
}

// ---- Common files ---------------------------------------------------------------------

namespace {

constexpr std::string_view kFileExistsTag = "<FILEEXISTS>";

// Removes every "<FileExists>" (any case); whether there was one.
bool TakeFileExistsTag(std::string& entry) {
  bool found = false;
  // The upper-cased copy is rebuilt on every pass because erasing shifts positions; ASCII
  // upper-casing keeps the length, so positions found in it fit entry.
  for (std::size_t pos; (pos = core::AsciiUpper(entry).find(kFileExistsTag)) != std::string::npos;) {
    entry.erase(pos, kFileExistsTag.size());
    found = true;
  }
  return found;
}

bool IsFixedDisk(const std::string& path) { return platform::GetDriveType(path) == platform::DriveType::kFixed; }

// Leaves the copy for the system's next start; where that cannot be done, the failure
// is reported where the user will see it.
bool ScheduleBootCopy(const std::string& source, const std::string& target, bool Silent,
                      std::vector<std::string>* ErrorLog) {
  // On success nothing is reported, and true tells the caller that a restart is needed.
  if (platform::MoveFileAtNextStart(source, target) == platform::error::kSuccess) return true;
  const std::string text = core::Format(localisation::GetLanguageString(IDS_COMMON_FILE_NOT_COPIED),
                                        {source, FileNamePart(kDirectory, target)});
  // With a log the warning goes there; without one it is shown only outside a silent run.
  if (ErrorLog != nullptr) {
    ErrorLog->push_back(localisation::GetLanguageString(IDS_CAPTION_WARNING) + ": " + text);
  } else if (!Silent) {
    ShowMsgOk(localisation::GetLanguageString(IDS_CAPTION_WARNING), text, mtWarning);
  }
  return false;
}

}  // namespace

void TCommonFileCmd::CopyOneFile(const std::string& source, bool onlyOverExisting, bool Silent,
                                 std::vector<std::string>* ErrorLog) {
  if (!platform::FileExists(source)) return;
  const std::string folder = ExpandedMacros(CommonFolder);
  const std::string target = JoinPath(folder, FileNamePart(kFileName, source));
  if (platform::FileExists(target)) {
    // An existing target is kept when the source version is equal or lower. If either file lacks
    // version information, the versions count as equal, so the target is kept.
    const TfileVersion targetVersion = TfileVersion::CreateAndLoadVersionInfo(target);
    if (TfileVersion::CreateAndLoadVersionInfo(source).TestVersion(vtEqualOrLess, targetVersion)) return;
  } else if (onlyOverExisting) {
    // With the "<FILEEXISTS>" tag only targets already present are replaced.
    return;
  }
  if (OnCopyBegin) OnCopyBegin(*this, source, target);
  // The folder is created only when the copy is about to happen, after OnCopyBegin has run.
  if (!folder.empty() && !platform::DirectoryExists(folder)) platform::ForceDirectories(folder);
  if (platform::CopyFile(source, target, false) == platform::error::kSuccess) return;

  std::string pending = source;
  const std::string temporaryFolder = platform::GetTempFolder();
  // A source that is not on a fixed drive is first copied to a temporary folder on a fixed drive,
  // so the copy at next start has a local source; if that copy fails, the original is scheduled.
  if (!IsFixedDisk(FileNamePart(kDirectory, source)) && !temporaryFolder.empty() && IsFixedDisk(temporaryFolder)) {
    const std::string temporaryCopy = JoinPath(temporaryFolder, FileNamePart(kFileName, source));
    if (OnCopyBegin) OnCopyBegin(*this, source, temporaryCopy);
    if (platform::CopyFile(source, temporaryCopy, false) == platform::error::kSuccess) pending = temporaryCopy;
  }
  // Only a failed direct copy reaches this point.
  fReboot = ScheduleBootCopy(pending, target, Silent, ErrorLog);
}

bool TCommonFileCmd::Execute(bool Silent, std::vector<std::string>* ErrorLog) {
  // Reset at the start, so the result covers only the files of this run.
  fReboot = false;
  for (std::string entry : core::SplitList(Files, ';')) {
    // The tag may stand anywhere in an entry and applies to that entry alone.
    const bool onlyOverExisting = TakeFileExistsTag(entry);
    for (const auto& source : FilesNamedBy(JoinPath(Sourcepath, entry))) {
      CopyOneFile(source, onlyOverExisting, Silent, ErrorLog);
    }
  }
  return fReboot;
}

core::IoResult TCommonFileCmd::SaveToIniFile(core::MemIniFile* ini, const std::string& Section,
                                             const std::string& Keysuffix) const {
  if (ini == nullptr) return {};
  std::string source = Sourcepath;
  // Only the saved value is encoded; Sourcepath keeps the real path.
  if (doEncodeSysdir) EncodeSystemFolder(source);
  // All three writes are attempted, and the first failure is the result.
  return core::FirstFailure({ini->WriteString(Section, "CommonFolder" + Keysuffix, CommonFolder),
                             ini->WriteString(Section, "SourcePath" + Keysuffix, source),
                             ini->WriteString(Section, "Files" + Keysuffix, Files)});
}

void TCommonFileCmd::LoadFromIniFile(const core::IniFile* ini, const std::string& Section,
                                     const std::string& Keysuffix) {
  if (ini == nullptr) return;
  // Both folders are expanded on loading; Files is kept as written, since its tags and masks are
  // read by Execute.
  CommonFolder = ExpandedMacros(ini->ReadString(Section, "CommonFolder" + Keysuffix, ""));
  Sourcepath = ExpandedMacros(ini->ReadString(Section, "SourcePath" + Keysuffix, ""));
  Files = ini->ReadString(Section, "Files" + Keysuffix, "");
}

void TCommonFileList::addCommonFileCmds(const std::string& Sourcepath, const std::string& CommonFolder,
                                        const std::string& Commonfiles, bool doEncodeSysdir) {
  if (CommonFolder.empty() || Commonfiles.empty()) return;
  auto command = std::make_unique<TCommonFileCmd>();
  command->Sourcepath = Sourcepath;
  command->CommonFolder = CommonFolder;
  command->Files = Commonfiles;
  command->doEncodeSysdir = doEncodeSysdir;
  Add(std::move(command));
}

bool TCommonFileList::CopyCommonFiles(bool Silent, std::vector<std::string>* ErrorLog) const {
  bool reboot = false;
  for (std::size_t i = 0; i < Count(); ++i) {
    // Every command runs even after one has asked for a restart, because Execute is called before
    // the "||".
    if (auto* command = ItemAs<TCommonFileCmd>(i)) reboot = command->Execute(Silent, ErrorLog) || reboot;
  }
  return reboot;
}

core::IoResult TCommonFileList::SaveToIniFile(core::MemIniFile* ini, const std::string& Section, int number) const {
  core::IoResult result;
  for (std::size_t i = 0; i < Count(); ++i) {
    if (const auto* command = ItemAs<TCommonFileCmd>(i)) {
      // Key suffixes count up from number: with number 1, the first command is saved as
      // CommonFolder1, SourcePath1 and Files1.
      core::IoResult saved = command->SaveToIniFile(ini, Section, std::to_string(number + static_cast<int>(i)));
      // The result is replaced only while it still holds success, so the first failure is kept
      // while later commands are still saved.
      if (result) result = std::move(saved);
    }
  }
  return result;
}

void TCommonFileList::LoadFromIniFile(const core::IniFile* ini, const std::string& Section, int number) {
  if (ini == nullptr) return;
  // Commands are read from suffix number upward; the first one lacking Files or CommonFolder is
  // dropped and ends the list.
  for (int n = number;; ++n) {
    const std::string suffix = std::to_string(n);
    auto command = std::make_unique<TCommonFileCmd>();
    command->Files = ReadLocalizedString(*ini, Section, "Files" + suffix);
    command->Sourcepath = ExpandedMacros(ReadLocalizedString(*ini, Section, "SourcePath" + suffix));
    // CommonFolder is left unexpanded here; CopyOneFile expands it when copying.
    command->CommonFolder = ReadLocalizedString(*ini, Section, "CommonFolder" + suffix);
    if (command->Files.empty() || command->CommonFolder.empty()) return;
    Add(std::move(command));
  }
}

// ---- Workstation files ----------------------------------------------------------------

std::string TWorkStationFileCmd::SetOption(const std::string& aOption) {
  static constexpr std::string_view kExists = "<FILEEXISTS>";
  static constexpr std::string_view kNotExists = "<FILENOTEXISTS>";
  // Without a recognised leading tag, the file is always copied and aOption is returned unchanged.
  Option = wsCopyAllways;
  const std::string upper = core::AsciiUpper(aOption);
  // Tags are matched without regard to case, and only at the start; the rest keeps its own case.
  if (upper.starts_with(kExists)) {
    Option = wsFileExists;
    return aOption.substr(kExists.size());
  }
  if (upper.starts_with(kNotExists)) {
    Option = wsFileNotExists;
    return aOption.substr(kNotExists.size());
  }
  return aOption;
}

void TWorkStationFileCmd::SetOptionAndFileName(const std::string& aOption) {
  // The name left after the tag is expanded before it is stored.
  FileName = ExpandedMacros(SetOption(aOption), true);
}

}  // namespace setup
