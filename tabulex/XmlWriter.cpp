#include "core/Text.h"
#include "tabulex/XmlWriter.h"

#include <pugixml.hpp>

#include "lexmod/LexmodStrings.h"
#include "platform/DateTime.h"
#include "platform/Encoding.h"
#include "platform/FileSystem.h"
#include "platform/System.h"
#include "tabulex/Environment.h"
#include "tabulex/Exceptions.h"
#include "tabulex/ListBuilding.h"
#include "tabulex/PluginState.h"
#include "tabulex/Strings.h"

namespace tabulex {

namespace {

constexpr std::uint32_t kXmlCodePage = 1252;
constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"WINDOWS-1252\"?>";

bool IsNameStart(char32_t c) {
  return (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
         (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
         (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
         (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
         (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(char32_t c) {
  return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// An element name that the file can hold: a valid name, every character in the code
// page (a name cannot use character references).
void CheckElementName(const std::string& fileName, const std::string& name, const std::string& role) {
  bool lossless = true;
  platform::Utf8ToCodePage(name, kXmlCodePage, &lossless);
  if (!IsXmlElementName(name) || !lossless) {
    throw Exception("Can't write " + fileName + ": '" + name + "' (" + role + ") is not a valid XML element name.");
  }
}

// Windows-1252 bytes; every character outside the code page as a character reference.
std::string EncodeWithReferences(const std::string& text) {
  bool lossless = true;
  std::string bytes = platform::Utf8ToCodePage(text, kXmlCodePage, &lossless);
  if (lossless) return bytes;
  bytes.clear();
  for (std::size_t pos = 0; pos < text.size();) {
    const core::Utf8Step c = core::DecodeUtf8(text, pos);
    const std::string character = text.substr(pos, c.length);
    pos += c.length;
    if (c.value < 0x80) {
      bytes += character;
      continue;
    }
    bool fits = true;
    const std::string encoded = platform::Utf8ToCodePage(character, kXmlCodePage, &fits);
    bytes += fits ? encoded : "&#" + std::to_string(static_cast<std::uint32_t>(c.value)) + ";";
  }
  return bytes;
}

class StringWriter : public pugi::xml_writer {
 public:
  void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
  std::string text;
};

// The declaration line, then the document's lines, each ended by CR LF. A carriage
// return of a cell is written as a character reference: a reader turns every line
// break of the file into a line feed, so a cell's CR LF reads back as CR LF and its
// line feed as a line feed.
std::string DocumentText(const pugi::xml_document& document) {
  StringWriter writer;
  document.save(writer, "  ", pugi::format_indent | pugi::format_no_declaration | pugi::format_no_empty_element_tags,
                pugi::encoding_utf8);
  std::string text = std::string(kDeclaration) + "\r\n";
  for (const char c : writer.text) {
    if (c == '\r') {
      text += "&#13;";
    } else if (c == '\n') {
      text += "\r\n";
    } else {
      text += c;
    }
  }
  return text;
}

// Whether XML 1.0 can hold the character at all, even as a reference.
bool IsXmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// A cell's text with every character that XML 1.0 cannot hold (and every byte that is
// no UTF-8) replaced by U+FFFD, the replacement character, so that every reader accepts
// the file.
std::string XmlCellText(const std::string& cell) {
  std::string text;
  text.reserve(cell.size());
  for (std::size_t pos = 0; pos < cell.size();) {
    const core::Utf8Step c = core::DecodeUtf8(cell, pos);
    if (c.valid && IsXmlChar(c.value)) {
      text.append(cell, pos, c.length);
    } else {
      text += "\xEF\xBF\xBD";
    }
    pos += c.length;
  }
  return text;
}

}  // namespace

bool IsXmlElementName(const std::string& name) {
  if (name.empty()) return false;
  for (std::size_t pos = 0; pos < name.size();) {
    const core::Utf8Step c = core::DecodeUtf8(name, pos);
    if (!(pos == 0 ? IsNameStart(c.value) : IsNameChar(c.value))) return false;
    pos += c.length;
  }
  return true;
}

bool WriteXmlFile(const std::string& fileName, const TGrid& grid, bool header) {
  const PluginState& plugin = Plugin();
  CheckElementName(fileName, plugin.xmlDataElement, "XMLData");
  CheckElementName(fileName, plugin.xmlRowElement, "XMLRow");
  for (const TListParams& column : plugin.columns) CheckElementName(fileName, column.ColumnName, "column name");

  pugi::xml_document document;
  pugi::xml_node root = document.append_child("ListExport");
  root.append_attribute("GenerateByModule") = (Text(lexmodstrings::IDS_CAPTION) + " V1.07 DLL").c_str();
  root.append_attribute("AutoProject") = ActiveProjectFileName().c_str();
  root.append_attribute("ListID") = plugin.listIdentifier.c_str();
  const std::string time = platform::DateTimeText(platform::CurrentLocalTime(), platform::GetThreadLocale());
  root.append_attribute("Time") = time.c_str();

  std::size_t first = 0;
  if (header && !grid.empty()) {
    pugi::xml_node headerNode = root.append_child("Header");
    for (std::size_t c = 0; c < grid.front().size(); ++c) {
      headerNode.append_child(("Column" + std::to_string(c)).c_str()).text().set(XmlCellText(grid.front()[c]).c_str());
    }
    first = 1;
  }
  pugi::xml_node data = root.append_child(plugin.xmlDataElement.c_str());
  for (std::size_t r = first; r < grid.size(); ++r) {
    const TRow& row = grid[r];
    if (row.size() > plugin.columns.size()) throw Exception("Can't write " + fileName + ": a column has no definition.");
    pugi::xml_node rowNode = data.append_child(plugin.xmlRowElement.c_str());
    for (std::size_t c = 0; c < row.size(); ++c) {
      rowNode.append_child(plugin.columns[c].ColumnName.c_str()).text().set(XmlCellText(row[c]).c_str());
    }
  }
  return platform::WriteFileAtomic(fileName, EncodeWithReferences(DocumentText(document))) ==
         platform::error::kSuccess;
}

}  // namespace tabulex
