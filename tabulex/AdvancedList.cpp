/*
 * Builds the export dialog's state and runs its export. MyCreate binds the host application into
 * the shared Plugin() state and, when ParmStr differs from FromTool, reads and runs the saved
 * export ParmStr at once; otherwise it fetches the host's main window and language settings.
 * FormCreate then fills the drop-down texts and the field choices and loads the [FormSetup]
 * settings; field boxes hold indices into fieldChoices_, so the choices must exist before the
 * settings are read. ButtonExportClick turns the boxes into columns, asks for a file and writes
 * the grid, and FormClose writes every setting back.
 */
#include "tabulex/AdvancedList.h"

#include "core/ProfileIniFile.h"
#include "core/Text.h"
#include "core/TextFile.h"
#include "platform/FileSystem.h"
#include "lexmod/LexmodStrings.h"
#include "localisation/Language.h"
#include "tabulex/Environment.h"
#include "tabulex/Exceptions.h"
#include "tabulex/OutputWriters.h"
#include "tabulex/PluginState.h"
#include "tabulex/SavedExport.h"
#include "tabulex/Strings.h"
#include "tabulex/ToolExport.h"

namespace tabulex {

namespace {

using namespace lexmodstrings;

// LoadSettings and FormClose use the same section and key names, so a key renamed in one must be
// renamed in the other.
constexpr const char* kSettingsSection = "FormSetup";
constexpr const char* kFieldListCommand = "GetTableComponentsFields";
constexpr const char* kVersionSuffix = " V1.07 DLL";
// Appended to a chosen name without extension, by filter 1 to 4 of the save dialog.
constexpr const char* kFilterExtensions[] = {".txt", ".csv", ".xls", ".xlsx"};
// Must equal the number of entries in kFilterExtensions: AskFileName and ButtonExportClick check a
// 1-based filter index against it before indexing.
constexpr int kFilterCount = 4;

// Turns a failed file or settings operation into an Exception with the result's message, so
// FormClose stops at the first write that fails.
void Check(const core::IoResult& result) {
  if (!result) throw Exception(result.message);
}

// The ids are resolved in the order given, and that order fixes the item indices that the settings
// store.
std::vector<std::string> Texts(std::initializer_list<std::uint16_t> ids) {
  std::vector<std::string> texts;
  for (const std::uint16_t id : ids) texts.push_back(Text(id));
  return texts;
}

// A stored index that the list cannot show selects nothing.
int IndexWithin(std::int32_t index, std::size_t count) {
  // With two items, a stored 2 or -5 gives -1, while 0 and 1 pass unchanged.
  return index >= 0 && static_cast<std::size_t>(index) < count ? index : -1;
}

// The article database's field names, when the host gives them as an array.
std::vector<std::string> ArticleFieldNames() {
  // CheckHost raises when a host call fails, and RequireInterface demands the command interface on
  // the table access, so no names come back from a failing host.
  INorvaneApplication& application = *Plugin().application.Get();
  ComPtr<IUnknown> tableAccess;
  CheckHost(application.GetTableAccess(tableAccess), &application);
  const ComPtr<INorvaneCommand> command = RequireInterface<INorvaneCommand>(tableAccess.Get());
  OleVariant result;
  std::int32_t status = 0;
  CheckHost(command->ExecuteCommand(kFieldListCommand, OleVariant{std::int32_t{0}}, result, status), command.Get());
  std::vector<std::string> names;
  // Only an array result yields names; any other result leaves the list empty, and the boxes then
  // offer just the fixed choices. Within the array, text is kept, a 32-bit integer becomes its
  // decimal text and any other item an empty name, one entry per item.
  if (const auto* items = std::get_if<std::vector<OleVariant>>(&result.value)) {
    for (const OleVariant& item : *items) {
      if (const auto* text = std::get_if<std::string>(&item.value)) names.push_back(*text);
      else if (const auto* number = std::get_if<std::int32_t>(&item.value)) names.push_back(std::to_string(*number));
      else names.emplace_back();
    }
  }
  return names;
}

}  // namespace

std::unique_ptr<TFormAdvancedList> TFormAdvancedList::MyCreate(const ComPtr<INorvaneApplication>& NorvaneOLE,
                                                               const std::string& ParmStr,
                                                               const std::string& FromTool) {
  std::unique_ptr<TFormAdvancedList> form(new TFormAdvancedList());
  PluginState& plugin = Plugin();
  plugin.automation = RequireInterface<INorvaneAutomation>(NorvaneOLE.Get());
  plugin.application = NorvaneOLE;
  plugin.listIdentifier = ParmStr;
  // The settings path is set before the saved export is read and built.
  if (ParmStr != FromTool) {
    plugin.settingsFile = HostProgramFolder() + "Tabulex.ini";
    const SavedExport saved = ReadSavedExport(ParmStr);
    BuildAdvListExport(saved.FileName, saved.FileExt, saved.Mapping, saved.SortBy, saved.Header, saved.OpenFile);
  } else {
    CheckHost(plugin.automation->GetMainWindow(form->hostWindow_), plugin.automation.Get());
    localisation::ReadLanguageSettings(HostProgramFolder());
  }
  // Runs in both branches, so the form is filled even after a saved export has been written.
  form->FormCreate();
  return form;
}

void TFormAdvancedList::ShowModal() { UI().ShowExportDialog(*this); }

void TFormAdvancedList::FormCreate() {
  listTypeItems_ = Texts({IDS_LIST_PARTS, IDS_LIST_COMPONENTS});
  groupByItems_ = Texts({IDS_FIELD_FUNCTION_ASPECT, IDS_FIELD_LOCATION_ASPECT});
  keyItems_ = Texts({IDS_FIELD_PART_NUMBER, IDS_FIELD_TYPE, IDS_FIELD_FUNCTION});
  // Set here as well, so that the path holds whichever branch MyCreate took.
  Plugin().settingsFile = HostProgramFolder() + "Tabulex.ini";
  // Must come before LoadSettings, which matches stored field texts against these choices.
  FillFieldChoices();
  LoadSettings();
}

void TFormAdvancedList::FillFieldChoices() {
  // The fixed choices come first and Blank is index 0; the host's field names follow, all with the
  // code kArticleField.
  fieldChoices_ = {
      {Text(IDS_FIELD_BLANK), fieldcode::kBlank},
      {Text(IDS_FIELD_PART_NUMBER), fieldcode::kPartNumber},
      {Text(IDS_FIELD_TYPE), fieldcode::kType},
      {Text(IDS_FIELD_FUNCTION), fieldcode::kFunction},
      {Text(IDS_FIELD_QUANTITY), fieldcode::kQuantity},
      {Text(IDS_FIELD_REFERENCE_DESIGNATION), fieldcode::kReferenceDesignation},
      {Text(IDS_FIELD_FUNCTION_ASPECT), fieldcode::kFunctionAspect},
      {Text(IDS_FIELD_LOCATION_ASPECT), fieldcode::kLocationAspect},
  };
  for (std::string& name : ArticleFieldNames()) fieldChoices_.push_back({std::move(name), fieldcode::kArticleField});
  // Every box starts on Blank; only an existing settings file changes that.
  fieldIndices_.fill(0);
}

void TFormAdvancedList::LoadSettings() {
  core::ProfileIniFile ini(Plugin().settingsFile);
  ini.Load();
  // Without a settings file, every other member keeps its initial value.
  if (!ini.Exists()) return;
  listTypeIndex_ = IndexWithin(ini.ReadInteger(kSettingsSection, "ListType", 0), listTypeItems_.size());
  for (std::size_t i = 0; i < kFieldBoxes; ++i) {
    // Each box's text is kept even when no choice matches it; FormClose writes it back for a box
    // left unselected.
    const std::string& stored = storedFieldTexts_[i] =
        ini.ReadString(kSettingsSection, "Field" + std::to_string(i + 1), "");
    fieldIndices_[i] = -1;
    // The first choice whose text equals the stored one, ignoring case, wins; with no match the
    // box stays at -1.
    for (std::size_t c = 0; c < fieldChoices_.size(); ++c) {
      if (core::EqualsNoCase(fieldChoices_[c].text, stored)) {
        fieldIndices_[i] = static_cast<int>(c);
        break;
      }
    }
  }
  openFile_ = ini.ReadBool(kSettingsSection, "OpenFile", false);
  splitByNewSortKey_ = ini.ReadBool(kSettingsSection, "ExtraLineBreak", false);
  insertHeaders_ = ini.ReadBool(kSettingsSection, "InsertHeaders", false);
  // Stored without a range check; AskFileName and ButtonExportClick bound it before use.
  saveFormat_ = ini.ReadInteger(kSettingsSection, "SaveFormat", 0);
  sortBy_ = ini.ReadInteger(kSettingsSection, "SortBy", 1);
  groupByIndex_ = IndexWithin(ini.ReadInteger(kSettingsSection, "GroupBy", 0), groupByItems_.size());
  keyIndex_ = IndexWithin(ini.ReadInteger(kSettingsSection, "Key", 0), keyItems_.size());
}

void TFormAdvancedList::FormShow() {
  caption_ = Text(IDS_CAPTION);
  // The version suffix is appended to the translated caption.
  systemMenuItem_ = caption_ + kVersionSuffix;
}

// The leading boxes up to the first Blank; a box without a selection ends them too, as
// it offers nothing to export.
std::vector<ColumnChoice> TFormAdvancedList::ChosenColumns() const {
  std::vector<ColumnChoice> chosen;
  for (const int index : fieldIndices_) {
    // With indices {3, 5, 0, 4, 1, 2} and Blank at 0, two columns are chosen; with {2, -1, 3,
    // ...}, only one.
    if (index < 0 || static_cast<std::size_t>(index) >= fieldChoices_.size()) break;
    if (fieldChoices_[static_cast<std::size_t>(index)].code == fieldcode::kBlank) break;
    chosen.push_back(fieldChoices_[static_cast<std::size_t>(index)]);
  }
  return chosen;
}

// The file to write, with the selected filter's extension when the name has none; the
// selected filter is kept for the settings. Empty when the user cancels.
std::optional<std::string> TFormAdvancedList::AskFileName() {
  SaveDialogRequest request;
  request.title = Text(IDS_SAVE_DIALOG_TITLE);
  request.filter = Text(IDS_SAVE_DIALOG_FILTER);
  // The dialog's filter index is 1-based; a stored 0 or negative value starts on the first filter.
  request.filterIndex = saveFormat_ >= 1 ? saveFormat_ : 1;
  const std::optional<SaveDialogAnswer> answer = UI().AskSaveFile(request);
  if (!answer) return std::nullopt;
  // Kept even when the typed name carries its own extension; FormClose saves it.
  saveFormat_ = answer->filterIndex;
  std::string fileName = answer->fileName;
  // With filter 2, the name "parts" becomes "parts.csv", while "parts.txt" stays as typed.
  if (ExtensionOf(fileName).empty() && saveFormat_ >= 1 && saveFormat_ <= kFilterCount) {
    fileName += kFilterExtensions[saveFormat_ - 1];
  }
  return fileName;
}

bool TFormAdvancedList::ButtonExportClick() {
  const std::vector<ColumnChoice> chosen = ChosenColumns();
  // Returning false keeps the dialog open so that the user can choose columns.
  if (chosen.empty()) {
    UI().ShowMessage(Text(IDS_NO_COLUMN_CHOSEN), MessageKind::kPlain);
    return false;
  }
  // Ends the export before any file dialog when building fails or finds no components.
  if (!BuildComponentList() || Plugin().componentCount == 0) return false;
  const std::optional<std::string> fileName = AskFileName();
  if (!fileName) return false;

  const TGrid grid = BuildInteractiveGrid(chosen, insertHeaders_);
  // The name's extension decides the format, so that a name typed with another filter
  // selected still gets the format it names; other names take the filter's.
  int formatCode = FormatOfFileName(*fileName);
  // Filter indices 1 to 4 are used directly as format codes here; anything outside that range
  // falls back to format::kText.
  if (formatCode == 0) formatCode = saveFormat_ >= 1 && saveFormat_ <= kFilterCount ? saveFormat_ : format::kText;
  // The checked button is 1-based and the column 0-based: button 3 sorts by column 2, and with no
  // button checked the first column is used.
  const int sortColumn = CheckedSortBy() > 0 ? CheckedSortBy() - 1 : 0;
  if (!WriteGrid(*fileName, grid, sortColumn, false, formatCode, splitByNewSortKey_)) return false;

  // A file that cannot be opened is only reported; the export still returns true, so the dialog
  // closes.
  if (openFile_ && !UI().OpenDocument(*fileName)) {
    UI().ShowMessage(Text(IDS_CANNOT_OPEN_FILE) + "\n" + *fileName, MessageKind::kPlain);
  }
  return true;
}

void TFormAdvancedList::FormClose() {
  const std::string& settingsFile = Plugin().settingsFile;
  // A new file starts with the UTF-16 byte-order mark, so that it is written in UTF-16
  // from the first key; an existing file keeps its encoding.
  if (!platform::FileExists(settingsFile)) {
    Check(core::SaveWholeFile(settingsFile, core::ByteOrderMark(core::TextEncoding::kUtf16LE)));
  }
  core::ProfileIniFile ini(settingsFile);
  // Unlike LoadSettings, a load failure here raises.
  Check(ini.Load());
  Check(ini.WriteInteger(kSettingsSection, "ListType", listTypeIndex_));
  for (std::size_t i = 0; i < kFieldBoxes; ++i) {
    const int index = fieldIndices_[i];
    // An index outside the choices counts as no selection, and the box writes back the text it
    // loaded.
    const bool selected = index >= 0 && static_cast<std::size_t>(index) < fieldChoices_.size();
    Check(ini.WriteString(kSettingsSection, "Field" + std::to_string(i + 1),
                          selected ? fieldChoices_[static_cast<std::size_t>(index)].text : storedFieldTexts_[i]));
  }
  Check(ini.WriteBool(kSettingsSection, "OpenFile", openFile_));
  Check(ini.WriteBool(kSettingsSection, "ExtraLineBreak", splitByNewSortKey_));
  Check(ini.WriteBool(kSettingsSection, "InsertHeaders", insertHeaders_));
  Check(ini.WriteInteger(kSettingsSection, "SaveFormat", saveFormat_));
  Check(ini.WriteInteger(kSettingsSection, "SortBy", sortBy_));
  Check(ini.WriteInteger(kSettingsSection, "GroupBy", groupByIndex_));
  Check(ini.WriteInteger(kSettingsSection, "Key", keyIndex_));
}

}  // namespace tabulex
