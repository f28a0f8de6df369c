#include "tabulex/XlsWorkbook.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "platform/Encoding.h"

namespace tabulex {

namespace {

// Record types.
constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kCodePage = 0x0042;
constexpr std::uint16_t kWindow1 = 0x003D;
constexpr std::uint16_t kFont = 0x0031;
constexpr std::uint16_t kXf = 0x00E0;
constexpr std::uint16_t kStyle = 0x0293;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kSst = 0x00FC;
constexpr std::uint16_t kContinue = 0x003C;
constexpr std::uint16_t kDimensions = 0x0200;
constexpr std::uint16_t kColInfo = 0x007D;
constexpr std::uint16_t kLabelSst = 0x00FD;
constexpr std::uint16_t kWindow2 = 0x023E;

// The most a record's data may hold; longer data goes on in CONTINUE records.
constexpr std::size_t kMaxRecordData = 8224;
// The built-in number format "@" (text), and the cell format that uses it: after the 15
// style formats and the default cell format.
constexpr std::uint16_t kTextNumberFormat = 49;
constexpr std::uint16_t kTextCellFormat = 16;

void Put8(std::string& out, std::uint8_t value) { out += static_cast<char>(value); }

void Put16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

void Put32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void PutRecord(std::string& out, std::uint16_t type, std::string_view data) {
  Put16(out, type);
  Put16(out, static_cast<std::uint16_t>(data.size()));
  out += data;
}

std::string Bof(std::uint16_t substreamType) {
  std::string data;
  Put16(data, 0x0600);  // BIFF8
  Put16(data, substreamType);
  Put16(data, 0x0DBB);  // build
  Put16(data, 0x07CC);  // year
  Put32(data, 0);       // file history
  Put32(data, 0x0006);  // lowest version that can read the file
  return data;
}

std::string Font() {
  std::string data;
  Put16(data, 200);     // 10 points, in twentieths
  Put16(data, 0);       // plain
  Put16(data, 0x7FFF);  // automatic colour
  Put16(data, 400);     // normal weight
  Put16(data, 0);       // no super- or subscript
  Put8(data, 0);        // no underline
  Put8(data, 0);        // family
  Put8(data, 0);        // character set
  Put8(data, 0);
  Put8(data, 5);  // "Arial", compressed
  Put8(data, 0);
  data += "Arial";
  return data;
}

std::string Xf(std::uint16_t numberFormat, bool style) {
  std::string data;
  Put16(data, 0);  // font
  Put16(data, numberFormat);
  Put16(data, style ? 0xFFF5 : 0x0001);  // locked; a style has no parent, a cell the Normal style
  Put8(data, 0x20);                      // general, bottom aligned
  Put8(data, 0);                         // no rotation
  Put8(data, 0);                         // no indent
  Put8(data, numberFormat != 0 ? 0x04 : 0x00);  // a cell format states its number format
  Put32(data, 0);                               // no borders
  Put32(data, 0);
  Put16(data, 0x20C0);  // pattern colours: system foreground and background
  return data;
}

// A text as BIFF8 stores it in the shared string table: its length in UTF-16 units,
// a flag byte (1: two bytes per character, 0: one), the characters.
struct StoredText {
  std::u16string units;
  bool wide = false;
};

StoredText Stored(const std::string& utf8) {
  StoredText text{platform::Utf8ToUtf16(utf8)};
  text.wide = std::any_of(text.units.begin(), text.units.end(), [](char16_t c) { return c > 0xFF; });
  return text;
}

// The shared string table and its CONTINUE records. A text that does not fit the
// record goes on in the next, which starts with the text's flag byte again; a text's
// length and flag are never split from each other.
class SharedStrings {
 public:
  std::uint32_t Index(const std::string& text) {
    const auto [found, added] = indices_.emplace(text, static_cast<std::uint32_t>(texts_.size()));
    if (added) texts_.push_back(&found->first);
    ++references_;
    return found->second;
  }

  void Write(std::string& out) const {
    std::string data;
    Put32(data, references_);
    Put32(data, static_cast<std::uint32_t>(texts_.size()));
    std::uint16_t type = kSst;
    const auto flush = [&] {
      PutRecord(out, type, data);
      data.clear();
      type = kContinue;
    };
    for (const std::string* utf8 : texts_) {
      const StoredText text = Stored(*utf8);
      const std::size_t unitSize = text.wide ? 2 : 1;
      if (data.size() + 3 + unitSize > kMaxRecordData) flush();
      Put16(data, static_cast<std::uint16_t>(text.units.size()));
      Put8(data, text.wide ? 1 : 0);
      for (std::size_t i = 0; i < text.units.size(); ++i) {
        if (data.size() + unitSize > kMaxRecordData) {
          flush();
          Put8(data, text.wide ? 1 : 0);
        }
        if (text.wide) {
          Put16(data, static_cast<std::uint16_t>(text.units[i]));
        } else {
          Put8(data, static_cast<std::uint8_t>(text.units[i]));
        }
      }
    }
    flush();
  }

 private:
  std::unordered_map<std::string, std::uint32_t> indices_;
  std::vector<const std::string*> texts_;  // in index order
  std::uint32_t references_ = 0;
};

std::string SheetRecords(const TGrid& grid, const std::vector<double>& columnWidths, SharedStrings& strings) {
  std::string sheet;
  PutRecord(sheet, kBof, Bof(0x0010));
  std::string dimensions;
  Put32(dimensions, 0);
  Put32(dimensions, static_cast<std::uint32_t>(grid.size()));
  Put16(dimensions, 0);
  Put16(dimensions, static_cast<std::uint16_t>(columnWidths.size()));
  Put16(dimensions, 0);
  PutRecord(sheet, kDimensions, dimensions);
  for (std::size_t c = 0; c < columnWidths.size(); ++c) {
    std::string column;
    Put16(column, static_cast<std::uint16_t>(c));
    Put16(column, static_cast<std::uint16_t>(c));
    Put16(column, static_cast<std::uint16_t>(std::min(255.0, columnWidths[c]) * 256));
    Put16(column, kTextCellFormat);
    Put16(column, 0);
    Put16(column, 0);
    PutRecord(sheet, kColInfo, column);
  }
  for (std::size_t r = 0; r < grid.size(); ++r) {
    for (std::size_t c = 0; c < grid[r].size(); ++c) {
      if (grid[r][c].empty()) continue;
      std::string cell;
      Put16(cell, static_cast<std::uint16_t>(r));
      Put16(cell, static_cast<std::uint16_t>(c));
      Put16(cell, kTextCellFormat);
      Put32(cell, strings.Index(grid[r][c]));
      PutRecord(sheet, kLabelSst, cell);
    }
  }
  std::string window;
  Put16(window, 0x06B6);  // grid lines, headers, zero values, outline symbols, this sheet selected
  Put16(window, 0);
  Put16(window, 0);
  Put16(window, 0x0040);  // automatic grid line colour
  Put16(window, 0);
  Put16(window, 0);
  Put16(window, 0);
  Put32(window, 0);
  PutRecord(sheet, kWindow2, window);
  PutRecord(sheet, kEof, "");
  return sheet;
}

}  // namespace

std::string XlsWorkbookStream(const TGrid& grid, const std::vector<double>& columnWidths) {
  SharedStrings strings;
  const std::string sheet = SheetRecords(grid, columnWidths, strings);

  std::string globals;
  PutRecord(globals, kBof, Bof(0x0005));
  std::string codePage;
  Put16(codePage, 1200);  // texts in UTF-16
  PutRecord(globals, kCodePage, codePage);
  std::string window;
  for (const std::uint16_t value : {0, 0, 0x4000, 0x2000, 0x0038, 0, 0, 1, 0x0258}) Put16(window, value);
  PutRecord(globals, kWindow1, window);
  // Font 4 does not exist in the format; four fonts are what readers expect at least.
  for (int i = 0; i < 4; ++i) PutRecord(globals, kFont, Font());
  for (int i = 0; i < 15; ++i) PutRecord(globals, kXf, Xf(0, true));
  PutRecord(globals, kXf, Xf(0, false));
  PutRecord(globals, kXf, Xf(kTextNumberFormat, false));
  std::string style;
  Put16(style, 0x8000);  // built-in style of format 0
  Put8(style, 0);        // Normal
  Put8(style, 0xFF);
  PutRecord(globals, kStyle, style);

  // The sheet's position in the stream is known once the records before it are.
  const std::string sheetName = "Sheet1";
  std::string sharedStrings;
  strings.Write(sharedStrings);
  const std::size_t boundSheetSize = 4 + 4 + 2 + 2 + sheetName.size();
  const std::size_t sheetOffset = globals.size() + boundSheetSize + sharedStrings.size() + 4;
  std::string boundSheet;
  Put32(boundSheet, static_cast<std::uint32_t>(sheetOffset));
  Put8(boundSheet, 0);  // visible
  Put8(boundSheet, 0);  // worksheet
  Put8(boundSheet, static_cast<std::uint8_t>(sheetName.size()));
  Put8(boundSheet, 0);
  boundSheet += sheetName;
  PutRecord(globals, kBoundSheet, boundSheet);
  globals += sharedStrings;
  PutRecord(globals, kEof, "");
  return globals + sheet;
}

}  // namespace tabulex
