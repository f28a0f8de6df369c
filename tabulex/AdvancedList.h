#pragma once
// The export dialog TFormAdvancedList as a logic object: created in both modes by
// MyCreate (which in tool mode runs the saved export at once), filled by its creation
// handler from the language module, the host's field list and the [FormSetup] settings,
// and shown through the user interface in the interactive mode only.
#include <array>
#include <cstdint>
#include <memory>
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

  // The host main window the dialog is centred over (interactive mode).
  WindowHandle HostWindow() const { return hostWindow_; }

 private:
  TFormAdvancedList() = default;
  void FormCreate();
  void FillFieldChoices();
  void LoadSettings();

  std::vector<std::string> listTypeItems_;
  std::vector<std::string> groupByItems_;
  std::vector<std::string> keyItems_;
  std::vector<ColumnChoice> fieldChoices_;
  int listTypeIndex_ = -1;
  int groupByIndex_ = -1;
  int keyIndex_ = -1;
  std::array<int, kFieldBoxes> fieldIndices_{};
  bool insertHeaders_ = false;
  bool openFile_ = true;
  bool splitByNewSortKey_ = false;
  int saveFormat_ = 0;
  int sortBy_ = 0;
  WindowHandle hostWindow_ = 0;
};

}  // namespace tabulex
