/*
 * Runs an advanced list export. It connects to the host and builds the component list, then parses
 * the mapping into the shared plug-in columns and builds the grid from them. Next it asks for a
 * target file, picks the format from the name or the chosen filter, and writes the grid. It
 * remembers the target folder in memory and, when the settings file exists, under the current
 * block's key. Shared state goes through Plugin(): the host objects, the columns, the last save
 * folder, the settings file and the block number.
 */
#include "tabulex/ToolExport.h"

#include <optional>

#include "core/Format.h"
#include "core/ProfileIniFile.h"
#include "core/Text.h"
#include "lexmod/LexmodStrings.h"
#include "platform/FileSystem.h"
#include "tabulex/Environment.h"
#include "tabulex/Exceptions.h"
#include "tabulex/ListBuilding.h"
#include "tabulex/OutputWriters.h"
#include "tabulex/PluginState.h"
#include "tabulex/SavedExport.h"
#include "tabulex/Strings.h"

namespace tabulex {

namespace {

using namespace lexmodstrings;

constexpr const char* kFilter = "Tekst fil|*.txt|CSV fil|*.csv|Excel 97-2003|*.xls|Excel 2007|*.xlsx|XML fil|*.xml";

void Show(const std::string& text) { UI().ShowMessage(text, MessageKind::kPlain); }

// The automation interface is obtained first. If RequireInterface raises, the stored application
// object stays unchanged.
void ConnectToHost() {
  ComPtr<INorvaneApplication> application = CoApplicationCreate();
  Plugin().automation = RequireInterface<INorvaneAutomation>(application.Get());
  Plugin().application = std::move(application);
}

// Parses the mapping into the plug-in's column definitions; false (after the message)
// when no column is left.
bool TakeColumns(const std::string& mapping) {
  ParsedMapping parsed = ParseMapping(mapping);
  Plugin().columns = std::move(parsed.columns);
  // The rejection messages, if any, are shown together with the no-columns message.
  if (Plugin().columns.empty()) {
    Show(parsed.errors.empty() ? Text(IDS_NO_VALID_COLUMNS) : parsed.errors + "\n\n" + Text(IDS_NO_VALID_COLUMNS));
    return false;
  }
  if (!parsed.errors.empty()) {
    Show(parsed.errors + "\n\n" +
         core::Format(Text(IDS_VALID_COLUMN_COUNT), {std::to_string(Plugin().columns.size())}));
  }
  return true;
}

// The filter to preselect: the position of the extension among the formats, else 1.
int FilterOf(const std::string& fileExt) {
  // fileExt is compared without a dot, so "XLSX" matches the .xlsx format regardless of case.
  for (int code = format::kText; code <= format::kXml; ++code) {
    if (core::EqualsNoCase(fileExt, FormatExtension(code).substr(1))) return code;
  }
  return 1;
}

// The format the chosen name asks for; a name without extension gets the selected
// filter's extension.
int ChooseFormat(std::string& fileName, int filterIndex) {
  // A name with a non-blank extension decides the format itself. The caller treats a result of 0
  // as an extension no writer handles.
  if (!core::Trim(ExtensionOf(fileName)).empty()) return FormatOfFileName(fileName);
  // An index past the last filter is capped to XML. An index below kText adds no extension and is
  // returned as it is.
  const int formatCode = filterIndex > format::kXml ? format::kXml : filterIndex;
  if (formatCode >= format::kText) fileName += FormatExtension(formatCode);
  return formatCode;
}

void RememberSaveFolder(const std::string& fileName) {
  PluginState& plugin = Plugin();
  plugin.lastSaveFolder = fileName.substr(0, NameStart(fileName));
  // The folder is kept with a trailing backslash. A bare name with no folder leaves it empty.
  if (!plugin.lastSaveFolder.empty() && plugin.lastSaveFolder.back() != '\\') plugin.lastSaveFolder += '\\';
  // Without a settings file, the folder is remembered for this session only.
  if (!platform::FileExists(plugin.settingsFile)) return;
  core::ProfileIniFile ini(plugin.settingsFile);
  core::IoResult result = ini.Load();
  if (result) {
    // The key carries the block number: block 3 writes LastSavePath3.
    result = ini.WriteString("SavedSettings", "LastSavePath" + std::to_string(plugin.blockNumber),
                             plugin.lastSaveFolder);
  }
  // A load or write failure raises its message, even though the folder is already remembered in
  // memory.
  if (!result) throw Exception(result.message);
}

}  // namespace

bool BuildAdvListExport(const std::string& FileName, const std::string& FileExt, const std::string& Mapping,
                        const std::string& SortBy, bool Header, bool OpenFile) {
  ConnectToHost();
  // The mapping is parsed only if the component list was built.
  if (!BuildComponentList() || !TakeColumns(Mapping)) return false;
  // The grid is built before the dialog opens, so cancelling the dialog discards it.
  const TGrid grid = BuildMappedGrid(Header, SortBy);

  SaveDialogRequest request;
  request.folder = Plugin().lastSaveFolder;
  request.fileName = FileName;
  request.filter = kFilter;
  request.filterIndex = FilterOf(FileExt);
  const std::optional<SaveDialogAnswer> answer = UI().AskSaveFile(request);
  if (!answer) return false;

  std::string fileName = answer->fileName;
  const int formatCode = ChooseFormat(fileName, answer->filterIndex);
  if (formatCode == 0) {
    // No writer knows the extension: nothing is written, the folder is still remembered.
    RememberSaveFolder(fileName);
    Show(core::Format(Text(IDS_EXTENSION_NOT_WRITTEN), {fileName}));
    return false;
  }
  if (!WriteGrid(fileName, grid, 0, Header, formatCode, false)) {
    Show("Fejl: Kunne ikke gemme til:\n" + fileName);
    return false;
  }
  // The folder is stored only after a successful write, or after the unknown-extension case above.
  RememberSaveFolder(fileName);
  // A failure to open the file is only reported; the export still returns true.
  if (OpenFile && !UI().OpenDocument(fileName)) Show("Can't open file:\n" + fileName);
  return true;
}

}  // namespace tabulex
