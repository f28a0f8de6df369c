#pragma once
// The option model: the items a setup script is read into (main options with their
// sub-options, information texts, file-attribute items, common-file and workstation
// file commands, INI and registry commands) and the owning list they all live in.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/IniFile.h"
#include "core/MemIniFile.h"
#include "platform/Registry.h"

namespace setup {

// The common base of every script item. Copy gives a new, independent item, or none
// for items that cannot be copied.
class TOptionItem {
 public:
  virtual ~TOptionItem() = default;
  virtual std::unique_ptr<TOptionItem> Copy() const { return nullptr; }
};

// A list that owns its items. A copy, like Assign, holds copies of the items, so that
// an item holding lists copies them with its defaulted copy constructor.
class TOptionList {
 public:
  TOptionList() = default;
  virtual ~TOptionList() = default;
  TOptionList(const TOptionList& source) { Assign(&source); }
  TOptionList& operator=(const TOptionList& source) {
    if (this != &source) Assign(&source);
    return *this;
  }

  virtual void Clear() { fItems.clear(); }
  // Clears the list, then appends the copy of every source item (items whose Copy
  // gives none are skipped). A null source leaves the list empty.
  virtual void Assign(const TOptionList* source);

  void Add(std::unique_ptr<TOptionItem> item) { fItems.push_back(std::move(item)); }
  std::size_t Count() const { return fItems.size(); }
  TOptionItem& operator[](std::size_t index) const { return *fItems[index]; }
  // The item as the given class; nullptr when it is another one.
  template <class T>
  T* ItemAs(std::size_t index) const {
    return dynamic_cast<T*>(fItems[index].get());
  }

 private:
  std::vector<std::unique_ptr<TOptionItem>> fItems;
};

// The engine's list of main options (the shortcut question comes with the program
// groups).
class TMainOptionList : public TOptionList {};
// A sub-option's program-group commands.
class TGroupCmdList : public TOptionList {};

// The sub-option's size: the 32-bit sum of the sizes of the entries of an archive whose
// names match the plain mask list. The unpacker supplies it.
using TArchiveMatchingSize = std::function<std::int32_t(const std::string& archiveFile, const std::string& masks)>;

// Called just before a common file is copied.
using TCommonCopyBeginNotify =
    std::function<void(const TOptionItem& sender, const std::string& source, const std::string& target)>;

enum TFileAttrModes { faAdd, faSub, faSet, faError };

// Attributes set, cleared or replaced on files of a folder before or after unpacking.
// Value syntax: "when, attributes, files" (1 = before unpacking; "+n" adds, "-n"
// clears, "n" sets exactly; files a ";" list of names and masks).
class TFileAttrOptionItem : public TOptionItem {
 public:
  TFileAttrOptionItem(const std::string& ainifilevalue, bool Showerrors);

  void SetFromIniFileValue(const std::string& aValue);
  // Gives every named file its attributes; the message of each file that could not be
  // given them is appended to failures.
  void Apply(const std::string& Apath, std::vector<std::string>& failures) const;

  bool BeforeUnzip() const { return fBeforeUnzip; }
  TFileAttrModes Mode() const { return fMode; }
  std::int32_t FileAttr() const { return fFileAttr; }
  const std::vector<std::string>& Filelist() const { return fFilelist; }

  std::unique_ptr<TOptionItem> Copy() const override { return std::make_unique<TFileAttrOptionItem>(*this); }

 private:
  // The failure's message; none when the file has its attributes.
  std::optional<std::string> ApplyToFile(const std::string& fileName) const;

  TFileAttrModes fMode = faAdd;
  bool fBeforeUnzip = false;
  std::vector<std::string> fFilelist;
  std::int32_t fFileAttr = 0;
  bool fShowErrors = false;
};

class TFileAttrOptionList : public TOptionList {
 public:
  // Applies every item of that kind that is not in error, all of them even after a
  // failure; the messages of the files that could not be given their attributes.
  std::vector<std::string> SetFileAttr(bool BeforeUnzipItems, const std::string& Apath) const;
  std::vector<std::string> SetBeforeUnzipItems(const std::string& Apath) const { return SetFileAttr(true, Apath); }
  std::vector<std::string> SetAfterUnzipItems(const std::string& Apath) const { return SetFileAttr(false, Apath); }
};

// Whether an option's State means selected: 1 with all files, 2 with a subset.
bool IsSelectedState(std::int32_t state);

class TSubOption : public TOptionItem {
 public:
  std::string Caption;
  std::string Describe;
  std::string LibName;
  std::string LibAlias;  // absolute folder that replaces LibName (update only)
  std::vector<std::string> Packfile;
  std::uint8_t Disk = 0;
  std::string Files;  // plain list of masks
  std::uint16_t FileAttr = 0;
  TFileAttrOptionList FileAttrList;
  bool NewerOnly = false;
  std::int32_t Unpackmode = 0;
  std::int64_t Size = 0;
  // 0 not selected, 1 selected with all files, 2 with a file subset; others: not selected.
  std::int32_t State = 0;
  std::int32_t cleanup = 0;
  std::string cleanupFiles;
  std::int32_t UpdateInifiles = 0;  // -1 no commands, 0 after unpacking, 1 before
  TOptionList IniFileCmdList;       // of TIniFileCmd
  TGroupCmdList GroupCmdList;
  std::string WStationFiles;
  std::string WStationCleanupFiles;
  TOptionList WStationGrpCmdList;
  std::vector<std::string> DeleteFiles;
  std::string CommonFolder;
  std::string Commonfiles;
  std::string WorkStationCommonFolder;
  std::string WorkStationCommonFiles;
  std::uint32_t UserRights = 0;
  TCommonCopyBeginNotify OnBeginCopyCommonFile;

  // Reads the keys of a sub-option section. The archives of PackFile that exist below
  // the source folder add their matching size (matchingSize is called for each of
  // them). False without an INI object.
  bool LoadFromIniFile(const core::IniFile* IniFile, const std::string& Section, bool Silent, int InstallMode,
                       const TArchiveMatchingSize& matchingSize);
  // Copies the common files; whether a restart is needed.
  bool CopyCommonFiles(const std::string& Sourcepath, bool doEncodeSysdir, bool Silent,
                       std::vector<std::string>* ErrorLog) const;
  bool CheckUserRights() const;
  std::string NeededUserRightsStr() const;
  // Every field copied (lists item by item); the begin-copy event is not.
  std::unique_ptr<TOptionItem> Copy() const override;
};

class TMainOption : public TOptionItem {
 public:
  std::string Caption;
  std::string Describe;
  std::string Path;  // "\\" after loading; the engine sets the folder
  std::string RootLib;
  std::uint16_t LibraryAttr = 0;
  TOptionList SubOption;  // of TSubOption
  std::uint32_t UserRights = 0;

  // False without an INI object. An empty Caption is no failure.
  bool LoadFromIniFile(const core::IniFile* IniFile, const std::string& Section);
  // Bytes of the selected sub-options.
  std::int64_t Size() const;
  // Sub-options whose State is 1 or 2.
  int SelectedOptions() const;
  // -1 without sub-options; else the greatest sub-option State, where 1 becomes 2 when
  // not every sub-option is selected.
  int State() const;
  TSubOption& SubOptionAt(std::size_t index) const { return *SubOption.ItemAs<TSubOption>(index); }

  bool CheckUserRights() const;
  std::string NeededUserRightsStr() const;
  std::unique_ptr<TOptionItem> Copy() const override { return std::make_unique<TMainOption>(*this); }
};

// Start and final information texts.
class TCommonInfo : public TOptionItem {
 public:
  bool LoadFromIniFile(const core::IniFile* IniFile, const std::string& Section);
  // The lines to show (none in, none out): those of the information file, or the info
  // lines; macros expanded.
  std::vector<std::string>* getInfoStrings(std::vector<std::string>* strings) const;
  bool doShow(bool doNetInstall, bool doTSInstall) const;

 private:
  std::vector<std::string> info;
  std::string infofile;
  std::int32_t netshow = 0;
};

// A copy keeps its kind, so that a copied start text never turns into a final one.
class TStartInfo : public TCommonInfo {
 public:
  std::unique_ptr<TOptionItem> Copy() const override { return std::make_unique<TStartInfo>(*this); }
};
class TFinalInfo : public TCommonInfo {
 public:
  std::unique_ptr<TOptionItem> Copy() const override { return std::make_unique<TFinalInfo>(*this); }
};

// Copies shared files into a common folder unless the file there is as new or newer.
class TCommonFileCmd : public TOptionItem {
 public:
  std::string CommonFolder;
  std::string Files;       // ";" list of names and masks, each optionally tagged "<FileExists>"
  std::string Sourcepath;  // the folder the names are relative to
  bool doEncodeSysdir = false;
  TCommonCopyBeginNotify OnCopyBegin;

  bool RequiereReboot() const { return fReboot; }
  // Copies every file; whether one of them needs a restart.
  bool Execute(bool Silent, std::vector<std::string>* ErrorLog);
  core::IoResult SaveToIniFile(core::MemIniFile* ini, const std::string& Section, const std::string& Keysuffix) const;
  void LoadFromIniFile(const core::IniFile* ini, const std::string& Section, const std::string& Keysuffix);

 private:
  void CopyOneFile(const std::string& source, bool onlyOverExisting, bool Silent, std::vector<std::string>* ErrorLog);

  bool fReboot = false;
};

class TCommonFileList : public TOptionList {
 public:
  void addCommonFileCmds(const std::string& Sourcepath, const std::string& CommonFolder,
                         const std::string& Commonfiles, bool doEncodeSysdir);
  bool CopyCommonFiles(bool Silent, std::vector<std::string>* ErrorLog) const;
  // Command i (from 0) under the key number number + i, so that LoadFromIniFile with
  // the same number reads the list back.
  core::IoResult SaveToIniFile(core::MemIniFile* ini, const std::string& Section, int number) const;
  // From the number on, while Files<n> and CommonFolder<n> are both given.
  void LoadFromIniFile(const core::IniFile* ini, const std::string& Section, int number);
};

enum TWorkStationFileCmdOption { wsFileExists, wsFileNotExists, wsCopyAllways };

// A file a workstation copies: always, only over an existing one, or only when missing.
class TWorkStationFileCmd : public TOptionItem {
 public:
  std::string FileName;
  TWorkStationFileCmdOption Option = wsCopyAllways;

  // The text without a leading "<FILEEXISTS>" or "<FILENOTEXISTS>" (any case).
  std::string SetOption(const std::string& aOption);
  // FileName := the text without its tag, macro-expanded in upper case.
  void SetOptionAndFileName(const std::string& aOption);
  std::unique_ptr<TOptionItem> Copy() const override { return std::make_unique<TWorkStationFileCmd>(*this); }
};

// ---- INI and registry commands --------------------------------------------------------

enum TIniFIleCmdType { itIniFile, itRegistry };

// Flags of TIniFileCmd::Option, as the set is stored.
namespace inicmd {
inline constexpr std::uint32_t kFileExists = 1;
inline constexpr std::uint32_t kFileNotExists = 2;
inline constexpr std::uint32_t kKeyExists = 4;
inline constexpr std::uint32_t kKeyNotExists = 8;
inline constexpr std::uint32_t kNet = 16;
inline constexpr std::uint32_t kNoNet = 32;
inline constexpr std::uint32_t kDeleteSection = 128;
inline constexpr std::uint32_t kDeleteKey = 256;
inline constexpr std::uint32_t kDefPath = 512;
inline constexpr std::uint32_t kDefVar = 1024;
inline constexpr std::uint32_t kDefVal = 2048;
inline constexpr std::uint32_t kDefExistsVal = 4096;
inline constexpr std::uint32_t kIf = 8192;
inline constexpr std::uint32_t kIfNot = 16384;
inline constexpr std::uint32_t kRenameKey = 32768;
inline constexpr std::uint32_t kTs = 65536;
inline constexpr std::uint32_t kNoTs = 131072;
inline constexpr std::uint32_t kDefinitions = kDefPath | kDefVar | kDefVal | kDefExistsVal;
}  // namespace inicmd

// A registry command named a root that does not exist. Raised and caught inside the
// command; its text becomes part of the command's error message.
class EUnknownRegistryRootKey : public std::runtime_error {
 public:
  explicit EUnknownRegistryRootKey(const std::string& rootName);
};

// One command line of an INI/registry command section:
//   tags and target "," section or key path "," key or value name "=" value
class TIniFileCmd : public TOptionItem {
 public:
  std::string IniFileName;  // INI file, or registry root name; upper case after parsing
  std::string Section;      // INI section, or registry key path
  std::string Key;          // INI key, or registry value name ("#": the first free number)
  std::string Value;        // value; default of a definition; new name of a rename
  std::string varname;
  std::string VarValue;
  std::string VarTest;  // "=" when the condition carries a comparison value
  std::uint32_t Option = 0;
  TIniFIleCmdType CmdType = itIniFile;
  bool EncodeSysDir = false;
  // Whether the line names a key or value at all (a third part after the section); a
  // line of target and section only writes nothing.
  bool HasKey = false;

  // Takes the tags out of the text and returns the rest.
  std::string SetOption(const std::string& aOption);
  // IniFileName := the text without its tags; a target naming "HKEY_" is a registry one.
  void SetOptionAndIniFileName(const std::string& aOption);
  // Carries the command out. Failures are shown (unless silent) and logged, never
  // passed on: the next command runs.
  void Execute(bool Silent, bool doLog, const std::string& LogFileName);
  // The parts of Execute, in its order. Whether the network and terminal-server tags let
  // the command run in this installation.
  bool RunsHere() const;
  // A definition reads its value and sets its variable (failures reported as Execute
  // does); false, doing nothing, for any other command.
  bool Define(bool Silent, bool doLog, const std::string& LogFileName);
  // Whether the "<IF ...>" and "<IFNOT ...>" conditions hold for the variables now.
  bool ConditionHolds() const;
  // Whether a write (neither rename nor deletion) happens, given whether its INI file
  // exists and whether the key (for the registry: the key and its value) is present.
  bool WritesGiven(bool fileExists, bool keyPresent) const;
  // Whether the INI file holds the command's key as the key tests see it.
  bool IniKeyPresent(const core::IniFile& ini) const;
  // The text a write stores: the value, with the installation folder as "%SYSDIR%" when
  // the command encodes it.
  std::string TextToWrite() const;
  // The registry root the target names; raises EUnknownRegistryRootKey for any other
  // name, and gives none for a root the system does not offer.
  std::optional<platform::RootKey> RootKey() const;

  // The whole command, tags and variable fields included.
  std::unique_ptr<TOptionItem> Copy() const override;
};

// Builds a command from a line of a command section. The target is macro-expanded in
// upper case for the option and sub-option, the key and value (when there is a "=")
// without upper-casing; the section never.
std::unique_ptr<TIniFileCmd> ParseIniFileCmd(bool encodeSysDir, const TMainOption* mainOption,
                                             const TSubOption* subOption, const std::string& line);

}  // namespace setup
