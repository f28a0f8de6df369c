#pragma once
// The export dialog TFormAdvancedList as a logic object: created in both modes by
// MyCreate (which in tool mode runs the saved export at once), filled by its creation
// handler from the language module, the host's field list and the [FormSetup] settings,
// and shown through the user interface in the interactive mode only.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tabulex/ListBuilding.h"
#include "tabulex/Quilcad_TLB.h"

namespace tabulex {

class TFormAdvancedList {
 public:
  static constexpr std::size_t kFieldBoxes = 6;

  // NorvaneOLE: the host application; ParmStr: the parameter value; FromTool: the
  // literal "FROMTOOL". When ParmStr differs from FromTool, the saved export ParmStr
  // runs before the form is filled.
  static std::unique_ptr<TFormAdvancedList> MyCreate(const ComPtr<INorvaneApplication>& NorvaneOLE,
                                                     const std::string& ParmStr, const std::string& FromTool);

  // Shows the dialog modally.
  void ShowModal();

  // The form's events. The window calls them; it shows what the form holds and hands
  // the user's choices to the setters below.
  // Sets the caption and the text of the system-menu item.
  void FormShow();
  // Runs the export; true when the file has been written and the dialog is to close.
  // Messages go through the user interface; spreadsheet and host errors are raised.
  bool ButtonExportClick();
  // Saves [FormSetup], creating the settings file in UTF-16 when it is missing; raises
  // the file error when it cannot be written.
  void FormClose();

  void SelectListType(int index) { listTypeIndex_ = index; }
  void SelectGroupBy(int index) { groupByIndex_ = index; }
  void SelectKey(int index) { keyIndex_ = index; }
  void SelectField(std::size_t box, int index) { fieldIndices_.at(box) = index; }
  void SetInsertHeaders(bool on) { insertHeaders_ = on; }
  void SetOpenFile(bool on) { openFile_ = on; }
  void SetSplitByNewSortKey(bool on) { splitByNewSortKey_ = on; }
  // Checks the Sort by button of a field row, 1 to 6.
  void CheckSortBy(int number) { sortBy_ = number; }

  // The items of the drop-down lists; the field choices are the same in every field
  // box. A selected index of -1 means no selection.
  const std::vector<std::string>& ListTypeItems() const { return listTypeItems_; }
  const std::vector<std::string>& GroupByItems() const { return groupByItems_; }
  const std::vector<std::string>& KeyItems() const { return keyItems_; }
  const std::vector<ColumnChoice>& FieldChoices() const { return fieldChoices_; }

  int ListTypeIndex() const { return listTypeIndex_; }
  int GroupByIndex() const { return groupByIndex_; }
  int KeyIndex() const { return keyIndex_; }
  const std::array<int, kFieldBoxes>& FieldIndices() const { return fieldIndices_; }
  bool InsertHeaders() const { return insertHeaders_; }
  bool OpenFile() const { return openFile_; }
  bool SplitByNewSortKey() const { return splitByNewSortKey_; }
  int SaveFormat() const { return saveFormat_; }
  int SortBy() const { return sortBy_; }  // 1 to 6 for a checked button, else the kept number
  // The checked Sort by button, 1 to 6; 0 when none is.
  int CheckedSortBy() const { return sortBy_ >= 1 && sortBy_ <= static_cast<int>(kFieldBoxes) ? sortBy_ : 0; }
  // Set by FormShow.
  const std::string& Caption() const { return caption_; }
  const std::string& SystemMenuItem() const { return systemMenuItem_; }

  // The host main window the dialog is centred over (interactive mode).
  WindowHandle HostWindow() const { return hostWindow_; }

 private:
  TFormAdvancedList() = default;
  void FormCreate();
  void FillFieldChoices();
  void LoadSettings();
  std::vector<ColumnChoice> ChosenColumns() const;
  std::optional<std::string> AskFileName();

  std::vector<std::string> listTypeItems_;
  std::vector<std::string> groupByItems_;
  std::vector<std::string> keyItems_;
  std::vector<ColumnChoice> fieldChoices_;
  int listTypeIndex_ = -1;
  int groupByIndex_ = -1;
  int keyIndex_ = -1;
  std::array<int, kFieldBoxes> fieldIndices_{};
  // The texts the settings gave the field boxes: a box left without a selection writes
  // its text back, so that a field the list lacks today (another language, a removed
  // database field) is not forgotten.
  std::array<std::string, kFieldBoxes> storedFieldTexts_{};
  bool insertHeaders_ = false;
  bool openFile_ = true;
  bool splitByNewSortKey_ = false;
  int saveFormat_ = 0;
  int sortBy_ = 0;
  WindowHandle hostWindow_ = 0;
  std::string caption_;
  std::string systemMenuItem_;
};

}  // namespace tabulex
