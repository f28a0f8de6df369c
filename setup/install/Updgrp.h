#pragma once
// Group commands: one shortcut to create, rename or delete, read from the setup script
// or the workstation file. A list lives in one section under numbered keys (GroupName1,
// FileName1, ..., GroupName2, ...) and ends at the first number whose GroupName is
// empty. Every shortcut created is noted in the clean-up record, so that the clean-up
// removes it: its folder (with a final backslash) in section "Quil CleanUp Groups",
// its file name in the section named by that folder.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/IniFile.h"
#include "core/MemIniFile.h"
#include "setup/script/options.h"

namespace setup {

enum TGroupCmd : std::int32_t {
  grpCreate = 0,
  grpRename = 1,
  grpDelete = 2,
};

class TGroupCmdRec : public TOptionItem {
 public:
  std::string GroupName;  // below the programs folder; for placement 3 a full folder
  std::string FileName;   // the target; without a folder it lies in StartDir
  std::string Arguments;
  std::string Title;         // shortcut file name without ".lnk" (key IconTitle)
  std::string OldTitle;      // the name grpRename renames (key OldIconTitle)
  std::string StartDir;      // empty: the folder of FileName
  std::string IconPath;      // empty: the target's own icon
  bool CommonGroup = false;  // for all users
  // 0 Start menu, 1 Start menu and desktop, 2 desktop, 3 the folder GroupName itself.
  std::int32_t DesktopShortCut = 0;
  bool ForceCreate = false;  // carried out even when the user declines shortcuts
  bool UserDefine = false;   // the user may edit name, folder and placement
  TGroupCmd Command = grpCreate;

  std::int32_t IconIndex() const { return fIconIndex < 0 ? 0 : fIconIndex; }
  std::string IconIndexStr() const;  // empty when there is no icon number
  std::string GetFileName() const;   // FileName, in StartDir when it has no folder
  std::string GetStartDir() const;   // StartDir, else the folder of FileName
  std::string CmdLine() const;       // FileName and, when there are any, the arguments

  std::unique_ptr<TOptionItem> Copy() const override { return std::make_unique<TGroupCmdRec>(*this); }

  // Reads record number Number: string keys with the language override, then macros
  // expanded (FileName, StartDir and IconPath in upper case). Common counts only on the
  // NT family from version 4; a Command outside 0..2 reads as grpCreate. False when
  // there is no INI object.
  bool LoadFromIniFile(const core::IniFile* IniFile, std::string_view Section, int Number);
  // Writes record number Number (the icon number never negative); false when there is
  // no INI object.
  bool SaveToIniFile(core::MemIniFile* IniFile, std::string_view Section, int Number) const;

  // The shortcut files a creation makes, one per place of the placement, in the
  // folders for the command's users (a place whose folder cannot be told is left out).
  std::vector<std::string> ShortcutFiles() const;

  // Carries the command out; whether the last part attempted succeeded.
  bool UpdateGroup() { return ShellUpdateGroup(); }
  // Create makes the shortcut in each place of the placement; for all users a place
  // that cannot be written falls back to the current user's. Rename and delete touch
  // only a shortcut that points at this command's target; a rename that finds none
  // creates the shortcut.
  bool ShellUpdateGroup();

 private:
  bool CreateShortCuts();
  bool RenameShortCuts();
  bool DeleteShortCuts();

  std::int32_t fIconIndex = 0;  // negative: no icon number
};

// Whether a command of the list lets the user define its shortcut.
bool AskUserBeforeUpdateGroups(const TGroupCmdList& list);
// Whether a selected sub-option of a selected main option (State 1 or 2 both) has such
// a command.
bool AskUserBeforeUpdateGroups(const TMainOptionList& list);

// The group commands UpdateProgramGroups carries out, in its order.
std::vector<TGroupCmdRec*> GroupCommandsToRun(const TMainOptionList* MainOptionList,
                                              const TOptionList& WorkStationGroupCmdList, TGroupCmdRec* CleanUpGrp,
                                              bool UpdateAll);

// Carries out the group commands of an installation: in run mode 0 those of every
// sub-option of the selected main options, then the clean-up shortcut (when given); in
// the workstation modes 2 and 3 the workstation list. Without UpdateAll only commands
// marked ForceCreate run. A user-definable creation (not placement 3) is first shown in
// the shortcut dialog unless NoQuestions, and made only when the user answers Yes.
void UpdateProgramGroups(const TMainOptionList* MainOptionList, const TOptionList& WorkStationGroupCmdList,
                         TGroupCmdRec* CleanUpGrp, bool NoQuestions, bool UpdateAll);

}  // namespace setup
