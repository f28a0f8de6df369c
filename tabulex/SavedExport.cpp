/*
 * Reads one saved export, a numbered block of keys in the SavedSettings section of the settings
 * file, and splits its mapping into column definitions. ReadSavedExport finds the block whose Name
 * key matches the identifier. It resets the XML element names, save folder, block number and
 * external file in the plug-in state before filling them from that block, and returns the file,
 * format, mapping, sort and flag values. ParseMapping then turns the "###"-separated mapping into
 * TListParams and collects a message for each specification it rejects.
 */
#include "tabulex/SavedExport.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/Format.h"
#include "core/ProfileIniFile.h"
#include "core/Text.h"
#include "lexmod/LexmodStrings.h"
#include "tabulex/Environment.h"
#include "tabulex/ListBuilding.h"
#include "tabulex/PluginState.h"
#include "tabulex/Strings.h"

namespace tabulex {

namespace {

constexpr const char* kSection = "SavedSettings";
constexpr std::string_view kSeparator = "###";
constexpr std::size_t kFieldsWithoutReplacement = 5;

struct KeyValue {
  std::string key;
  std::string value;
};

std::vector<KeyValue> SectionLines(const core::IniFile& ini) {
  std::vector<KeyValue> lines;
  for (const std::string& line : ini.SectionValues(kSection)) {
    const std::size_t equals = line.find('=');
    // Lines without '=' are skipped; the key ends at the first '=', so a value may itself hold
    // '='.
    if (equals != std::string::npos) lines.push_back({line.substr(0, equals), line.substr(equals + 1)});
  }
  return lines;
}

// The number of the first block named identifier: a key "Name" + number > 0.
std::optional<std::int32_t> BlockNumber(const std::vector<KeyValue>& lines, const std::string& identifier) {
  for (const KeyValue& line : lines) {
    // Keys such as "FileName3" do not start with "Name", so only name keys are tested here.
    if (!line.key.starts_with("Name") || !core::EqualsNoCase(line.value, identifier)) continue;
    std::string rest = line.key;
    // Every "Name" is removed from the key, so "Name12" leaves "12".
    for (std::size_t at; (at = rest.find("Name")) != std::string::npos;) rest.erase(at, 4);
    const std::optional<std::int32_t> number = IntegerValue(rest);
    // The first matching block with a positive number wins; later ones with the same name are
    // ignored.
    if (number && *number > 0) return number;
  }
  return std::nullopt;
}

std::vector<std::string> SplitAtColons(const std::string& specification) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  // Empty fields are kept: "a::b" gives three fields, a trailing colon gives an empty last field,
  // and an empty text gives one empty field.
  for (std::size_t colon; (colon = specification.find(':', start)) != std::string::npos; start = colon + 1) {
    fields.push_back(specification.substr(start, colon - start));
  }
  fields.push_back(specification.substr(start));
  return fields;
}

// A host field code in its decimal form: digits lose their leading zeros (a value
// beyond the 32-bit range becomes "0"); anything else is the part number's code.
std::string NormalisedFieldCode(const std::string& field) {
  // "007" becomes "7", while a name such as "Title" becomes "63".
  if (!IsDecimalDigits(field)) return std::to_string(fieldcode::kPartNumber);
  return std::to_string(IntegerValue(field).value_or(0));
}

std::optional<TListParams> ParseSpecification(const std::string& specification) {
  const std::vector<std::string> fields = SplitAtColons(specification);
  if (fields.size() != kFieldsWithoutReplacement && fields.size() != kFieldsWithoutReplacement + 1) {
    return std::nullopt;
  }
  // The replacement mode is "0" unless a sixth field gives one.
  TListParams column{fields[0], fields[1], fields[2], fields[3], fields[4], "0"};
  // An ExtFile column keeps its field text as written, since it is not a host field code.
  if (column.ProcessCommand != "ExtFile") column.FieldToProcess = NormalisedFieldCode(column.FieldToProcess);
  if (fields.size() > kFieldsWithoutReplacement) column.EmptyReplacement = fields[5];
  return column;
}

}  // namespace

SavedExport ReadSavedExport(const std::string& identifier) {
  PluginState& plugin = Plugin();
  core::ProfileIniFile ini(plugin.settingsFile);
  ini.Load();
  // With no settings file the plug-in state keeps its previous values; past this point it is reset
  // even when no block matches.
  if (!ini.Exists()) return {};
  plugin.xmlDataElement = "Data";
  plugin.xmlRowElement = "Row";
  plugin.lastSaveFolder.clear();
  plugin.blockNumber = 1;
  plugin.externalFile.clear();

  const std::vector<KeyValue> lines = SectionLines(ini);
  const std::optional<std::int32_t> number = BlockNumber(lines, identifier);
  if (!number) return {};
  plugin.blockNumber = *number;
  const std::string n = std::to_string(*number);
  SavedExport saved;
  for (const KeyValue& line : lines) {
    const std::string& key = line.key;
    const std::string& value = line.value;
    // Keys are compared with exact letter case, and a repeated key gives its last value; only "1"
    // counts as true for the flags.
    if (key == "FileName" + n) saved.FileName = value;
    else if (key == "FileExt" + n) saved.FileExt = value;
    else if (key == "Mapping" + n) saved.Mapping = value;
    else if (key == "SortBy" + n) saved.SortBy = value;
    else if (key == "Header" + n) saved.Header = value == "1";
    else if (key == "OpenFile" + n) saved.OpenFile = value == "1";
    else if (key == "XMLData" + n) plugin.xmlDataElement = value;
    else if (key == "XMLRow" + n) plugin.xmlRowElement = value;
    else if (key == "LastSavePath" + n) plugin.lastSaveFolder = value;
    else if (key == "ExternalFile" + n) plugin.externalFile = value;
  }
  return saved;
}

ParsedMapping ParseMapping(const std::string& mapping) {
  ParsedMapping parsed;
  const auto take = [&](const std::string& specification) {
    if (std::optional<TListParams> column = ParseSpecification(specification)) {
      parsed.columns.push_back(std::move(*column));
    } else {
      parsed.errors += core::Format(Text(lexmodstrings::IDS_MAPPING_REJECTED), {specification, "5"}) + "\n\n";
    }
  };
  std::size_t start = 0;
  for (std::size_t end; (end = mapping.find(kSeparator, start)) != std::string::npos; start = end + kSeparator.size()) {
    take(mapping.substr(start, end - start));
  }
  // Text after the last separator is parsed only when non-empty, so a trailing "###" adds nothing,
  // while an empty piece between two separators is rejected like any other bad specification.
  if (start < mapping.size()) take(mapping.substr(start));
  return parsed;
}

}  // namespace tabulex
