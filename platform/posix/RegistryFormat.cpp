/*
 * Reads and writes the text of one registry root: bytes are decoded (UTF-16 with a byte-order
 * mark, otherwise UTF-8), split into trimmed lines, read by Reader into a tree of RegistryNode
 * keys, and written back by FormatRegistryFile. Lines it does not understand are not dropped:
 * those before the first usable section go to file.kept, those inside a key become entries holding
 * their text, and both are written back in place. A node finds children by case-folded name and
 * keeps its values in order in entries_, with valueIndex_ giving each folded value name its
 * position there.
 */
#include "platform/posix/RegistryFormat.h"

#include <cstdio>
#include <optional>

#include "platform/CaseFold.h"
#include "platform/Utf8.h"

namespace platform::posix {

namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
// Type 3 is written "hex:", and every other type is written "hex(n):".
constexpr std::uint32_t kBinaryType = 3;  // written "hex:"
// A hex line is continued once it reaches this length, so that with its backslash it
// stays within 80 columns.
constexpr std::size_t kHexLineLength = 77;

// UTF-16 to UTF-8. An unpaired surrogate is written as the three bytes of its code
// point and an odd last byte as it is, so that nothing of a damaged file is lost.
std::string FromUtf16(std::string_view bytes, bool littleEndian) {
  const auto unitAt = [&](std::size_t i) -> std::uint32_t {
    const auto lo = static_cast<unsigned char>(bytes[littleEndian ? i : i + 1]);
    const auto hi = static_cast<unsigned char>(bytes[littleEndian ? i + 1 : i]);
    // For example, the little-endian bytes 41 00 give unit 0x0041.
    return lo | (hi << 8);
  };
  std::string text;
  text.reserve(bytes.size());
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    std::uint32_t c = unitAt(i);
    // The i + 3 test makes sure that a whole second unit follows before a pair is formed.
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
      const std::uint32_t next = unitAt(i + 2);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        // For example, D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
        i += 2;
      }
    }
    AppendUtf8(text, c);
  }
  if (i < bytes.size()) text.push_back(bytes[i]);
  return text;
}

std::string DecodeFile(std::string_view bytes) {
  // FF FE means little-endian UTF-16 and FE FF means big-endian. A UTF-8 mark is dropped, and any
  // other bytes are taken as they are.
  if (bytes.starts_with("\xFF\xFE")) return FromUtf16(bytes.substr(2), true);
  if (bytes.starts_with("\xFE\xFF")) return FromUtf16(bytes.substr(2), false);
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return std::string(bytes);
}

// The lines (split at CR LF, LF or CR), without the blanks around them.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    // A break at the very end adds no empty line, but "a\n\nb" gives "a", "" and "b".
    const std::size_t end = text.find_first_of("\r\n");
    std::string_view line = text.substr(0, end);
    if (end == std::string_view::npos) {
      text = {};
    } else {
      // CR LF counts as one break, so it does not leave an empty line between them.
      text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    lines.push_back(line);
  }
  return lines;
}

// Besides the format's own \\ and \", line breaks are escaped so that every entry
// stays on its line.
void AppendQuoted(std::string* out, std::string_view text) {
  out->push_back('"');
  const char* chunk = text.data();
  const char* const end = text.data() + text.size();
  for (const char* p = chunk; p != end; ++p) {
    const char c = *p;
    if (c != '\\' && c != '"' && c != '\n' && c != '\r') continue;
    // The runs between escapes are copied whole.
    out->append(chunk, p);
    out->push_back('\\');
    out->push_back(c == '\n' ? 'n' : c == '\r' ? 'r' : c);
    chunk = p + 1;
  }
  out->append(chunk, end);
  out->push_back('"');
}

// Reads a quoted text starting at line[*pos] == '"'; *pos ends after the closing quote.
// Only the escapes AppendQuoted writes are understood.
std::optional<std::string> ReadQuoted(std::string_view line, std::size_t* pos) {
  std::string text;
  std::size_t chunk = *pos + 1;
  for (std::size_t i = chunk; i < line.size(); ++i) {
    if (line[i] == '"') {
      text.append(line.substr(chunk, i - chunk));
      *pos = i + 1;
      return text;
    }
    if (line[i] != '\\') continue;
    // A backslash at the end of the line escapes nothing, so the text counts as unterminated.
    if (i + 1 == line.size()) break;
    const char escaped = line[i + 1];
    // An unknown escape rejects the whole line, which Reader then keeps as written.
    if (escaped != '\\' && escaped != '"' && escaped != 'n' && escaped != 'r') return std::nullopt;
    text.append(line.substr(chunk, i - chunk));
    text.push_back(escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped);
    // This steps past the escaped character, so the next run starts after it.
    chunk = ++i + 1;
  }
  return std::nullopt;  // unterminated
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One to eight hexadecimal digits.
std::optional<std::uint32_t> ReadHexNumber(std::string_view digits) {
  // At most eight digits are allowed, so the number fits in 32 bits: "0000002a" gives 42.
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  std::uint32_t number = 0;
  for (const char c : digits) {
    const int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    number = number * 16 + static_cast<std::uint32_t>(digit);
  }
  return number;
}

// "hex:" or "hex(type):", then bytes as two digits each, separated by commas.
std::optional<RegistryValue> ReadHexData(std::string_view data) {
  RegistryValue value;
  value.kind = RegistryValue::Kind::kData;
  if (data.starts_with("hex:")) {
    value.type = kBinaryType;
    data.remove_prefix(4);
  } else {
    const std::size_t close = data.find("):");
    // For example, "hex(7):" gives type 7. A missing "):" rejects the line.
    if (!data.starts_with("hex(") || close == std::string_view::npos) return std::nullopt;
    const auto type = ReadHexNumber(data.substr(4, close - 4));
    if (!type) return std::nullopt;
    value.type = *type;
    data.remove_prefix(close + 2);
  }
  for (std::size_t i = 0; i < data.size(); i += 3) {
    // Each byte is two digits followed by a comma, except the last one. A trailing comma or a lone
    // digit rejects the data: "01,ff" gives two bytes, "01," fails, and empty data gives no bytes.
    if (i + 2 > data.size() || (i + 2 < data.size() && data[i + 2] != ',') || i + 3 == data.size()) return std::nullopt;
    const int hi = HexDigit(data[i]);
    const int lo = HexDigit(data[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    value.data.push_back(static_cast<char>(hi * 16 + lo));
  }
  return value;
}

std::optional<RegistryValue> ReadData(std::string_view data) {
  if (data.starts_with('"')) {
    std::size_t pos = 0;
    auto text = ReadQuoted(data, &pos);
    // Anything after the closing quote makes the line unreadable.
    if (!text || pos != data.size()) return std::nullopt;
    RegistryValue value;
    value.text = std::move(*text);
    return value;
  }
  if (data.starts_with("dword:")) {
    const auto number = ReadHexNumber(data.substr(6));
    if (!number) return std::nullopt;
    RegistryValue value;
    value.kind = RegistryValue::Kind::kDword;
    value.dword = *number;
    return value;
  }
  // Any data that is neither quoted nor "dword:" must be hex, or the line is not understood.
  return ReadHexData(data);
}

// The name of "name"=... or @=...; *pos ends at the "=". None when the line is no
// value line.
std::optional<std::string> ReadValueName(std::string_view line, std::size_t* pos) {
  std::optional<std::string> name;
  if (line.starts_with('@')) {
    *pos = 1;
    name.emplace();
  } else if (line.starts_with('"')) {
    *pos = 0;
    name = ReadQuoted(line, pos);
  }
  // The name must be followed directly by "=". A line such as "name" = 1 is no value line.
  if (!name || *pos >= line.size() || line[*pos] != '=') return std::nullopt;
  return name;
}

// A line that could begin another entry ends a hex continuation, so it is never swallowed.
bool StartsEntry(std::string_view line) {
  return line.empty() || line.front() == '"' || line.front() == '@' || line.front() == '[' || line.front() == ';';
}

// The names of a section line's path: names between backslashes, empty ones skipped.
std::vector<std::string> SplitPath(std::string_view path) {
  std::vector<std::string> names;
  while (!path.empty()) {
    const auto separator = path.find('\\');
    // A separator at position 0 means an empty name, so doubled, leading or trailing backslashes
    // give no names.
    if (separator != 0) names.emplace_back(path.substr(0, separator));
    path = separator == std::string_view::npos ? std::string_view() : path.substr(separator + 1);
  }
  return names;
}

// lines[first, end) joined with "\n".
std::string JoinLines(const std::vector<std::string_view>& lines, std::size_t first, std::size_t end) {
  std::string text(lines[first]);
  for (std::size_t i = first + 1; i < end; ++i) text.append("\n").append(lines[i]);
  return text;
}

// Reads lines into a file; one call per file.
class Reader {
 public:
  explicit Reader(RegistryFile* file) : file_(file) {}

  void Read(const std::vector<std::string_view>& lines) {
    std::size_t i = 0;
    while (i < lines.size() && lines[i].empty()) ++i;
    if (i < lines.size() && lines[i] == kHeader) ++i;
    while (i < lines.size()) {
      const std::string_view line = lines[i++];
      if (line.empty()) continue;
      if (line.front() == '[') {
        ReadSectionLine(line);
      } else if (!key_) {
        // Before any usable section, or after a section that is not used, lines go to the
        // file-level list.
        file_->kept.emplace_back(line);
      } else if (line.front() == '"' || line.front() == '@') {
        const std::size_t first = i - 1;
        std::string joined;
        // Hex data runs on over lines that end in a backslash.
        if (line.ends_with('\\') && IsHexLine(line)) {
          joined = line;
          for (std::string_view last = line; last.ends_with('\\') && i < lines.size() && !StartsEntry(lines[i]);
               last = lines[i++]) {
            joined.pop_back();
            joined.append(lines[i]);
          }
        }
        // A value line that cannot be read is kept as written, with its continuation lines joined
        // by "\n".
        if (!ReadValueLine(joined.empty() ? line : joined)) key_->Keep(JoinLines(lines, first, i));
      } else {
        // Comments and stray lines inside a key are kept as entries in their position.
        key_->Keep(std::string(line));
      }
    }
  }

 private:
  static bool IsHexLine(std::string_view line) {
    std::size_t pos = 0;
    // Only hex data is joined, so a quoted text whose line ends in a backslash stays one line.
    return ReadValueName(line, &pos) && line.substr(pos + 1).starts_with("hex");
  }

  // Whether the line was understood: a value or the deletion of one ("name"=-).
  bool ReadValueLine(std::string_view line) {
    std::size_t pos = 0;
    const std::optional<std::string> name = ReadValueName(line, &pos);
    if (!name) return false;
    const std::string_view data = line.substr(pos + 1);
    // "name"=- removes the value from the tree, so it is neither kept nor written back.
    if (data == "-") {
      key_->DeleteValue(*name);
      return true;
    }
    std::optional<RegistryValue> value = ReadData(data);
    if (!value) return false;
    key_->SetValue(*name, std::move(*value));
    return true;
  }

  // [ROOT\a\b] opens that key (created as needed); [-ROOT\a\b] deletes it. Any other
  // section, and a deletion, is kept with its lines.
  void ReadSectionLine(std::string_view line) {
    // Each section line ends the current key, so the lines after a section that is not used go to
    // file.kept.
    key_ = nullptr;
    const bool deletion = line.starts_with("[-");
    if (line.size() >= 2 && line.back() == ']') {
      // This strips "[" and "]", or "[-" and "]" for a deletion.
      const std::vector<std::string> names = SplitPath(line.substr(deletion ? 2 : 1, line.size() - (deletion ? 3 : 2)));
      // Only a path whose first name matches this root, ignoring case, is read into the tree.
      if (!names.empty() && EqualsNoCase(names.front(), file_->root.Name())) {
        if (!deletion) {
          key_ = &file_->root;
          // AddChild returns an existing child, so a repeated section adds to the same key.
          for (std::size_t n = 1; n < names.size(); ++n) key_ = key_->AddChild(names[n]);
          return;
        }
        RegistryNode* parent = &file_->root;
        // A deletion walks only existing keys: a missing parent, or a path that names just the
        // root, removes nothing.
        for (std::size_t n = 1; parent && n + 1 < names.size(); ++n) parent = parent->Child(names[n]);
        if (parent && names.size() > 1) parent->RemoveChild(names.back());
      }
    }
    // A deletion line is kept here as well, so it is written back at file level.
    file_->kept.emplace_back(line);
  }

  RegistryFile* file_;
  RegistryNode* key_ = nullptr;  // lines go to file_->kept while there is none
};

void AppendHexData(std::string* out, std::size_t lineStart, const RegistryValue& value) {
  if (value.type == kBinaryType) {
    out->append("hex:");
  } else {
    char type[16];
    // For example, type 7 gives "hex(7):".
    std::snprintf(type, sizeof type, "hex(%x):", value.type);
    out->append(type);
  }
  for (std::size_t i = 0; i < value.data.size(); ++i) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(value.data[i]));
    out->append(digits);
    if (i + 1 == value.data.size()) break;
    out->push_back(',');
    // The length counts from the value's own line start. Once it reaches 77, the line ends with a
    // backslash and the next one starts with two spaces.
    if (out->size() - lineStart >= kHexLineLength) {
      out->append("\\\n  ");
      // The two indent spaces count toward the new line's length.
      lineStart = out->size() - 2;
    }
  }
}

void AppendValue(std::string* out, const std::string& name, const RegistryValue& value) {
  const std::size_t lineStart = out->size();
  if (name.empty())
    out->push_back('@');
  else
    AppendQuoted(out, name);
  out->push_back('=');
  switch (value.kind) {
    case RegistryValue::Kind::kString:
      AppendQuoted(out, value.text);
      break;
    case RegistryValue::Kind::kDword: {
      char number[16];
      // A dword is always written with eight digits, so 42 gives dword:0000002a.
      std::snprintf(number, sizeof number, "dword:%08x", value.dword);
      out->append(number);
      break;
    }
    case RegistryValue::Kind::kData:
      AppendHexData(out, lineStart, value);
      break;
  }
  out->push_back('\n');
}

void FormatKey(const RegistryNode& key, const std::string& path, bool isRoot, std::string* out) {
  // The root gets a section only when it has entries, but every other key gets one, so empty keys
  // survive a save.
  if (!isRoot || !key.AllEntries().empty()) {
    out->append("[").append(path).append("]\n");
    for (const auto& entry : key.AllEntries()) {
      if (entry.kept.empty()) {
        AppendValue(out, entry.name, entry.value);
        continue;
      }
      out->append(entry.kept).push_back('\n');
      // A blank line ends a backslash, so that the next line is not taken for more of it.
      if (entry.kept.ends_with('\\')) out->push_back('\n');
    }
    out->push_back('\n');
  }
  // Children come in the order of their folded names, and the path uses the name as first stored.
  for (const auto& [folded, child] : key.AllChildren()) FormatKey(*child, path + "\\" + child->Name(), false, out);
}

}  // namespace

RegistryNode* RegistryNode::Child(const std::string& childName) const {
  const auto it = children_.find(FoldCase(childName));
  return it == children_.end() ? nullptr : it->second.get();
}

RegistryNode* RegistryNode::AddChild(const std::string& childName) {
  auto& child = children_[FoldCase(childName)];
  // An existing child is returned unchanged, so it keeps the spelling it was first added with.
  if (!child) child = std::make_unique<RegistryNode>(childName);
  return child.get();
}

bool RegistryNode::RemoveChild(const std::string& childName) { return children_.erase(FoldCase(childName)) > 0; }

const RegistryValue* RegistryNode::Value(const std::string& valueName) const {
  const auto it = valueIndex_.find(FoldCase(valueName));
  return it == valueIndex_.end() ? nullptr : &entries_[it->second].value;
}

void RegistryNode::SetValue(const std::string& valueName, RegistryValue value) {
  // try_emplace stores the next position only for a new name. An existing value is replaced in
  // place, keeping its position and original spelling.
  const auto [it, added] = valueIndex_.try_emplace(FoldCase(valueName), entries_.size());
  if (added)
    entries_.push_back({valueName, std::move(value), {}});
  else
    entries_[it->second].value = std::move(value);
}

bool RegistryNode::DeleteValue(const std::string& valueName) {
  const auto it = valueIndex_.find(FoldCase(valueName));
  if (it == valueIndex_.end()) return false;
  const std::size_t position = it->second;
  // Erasing shifts the later entries down by one, so their indexes are lowered to match.
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
  valueIndex_.erase(it);
  for (auto& [folded, index] : valueIndex_)
    if (index > position) --index;
  return true;
}

// Kept entries have no name and no index, so Value and DeleteValue never reach them.
void RegistryNode::Keep(std::string lines) { entries_.push_back({{}, {}, std::move(lines)}); }

bool RegistryNode::operator==(const RegistryNode& other) const {
  // Entries are compared in order, kept text included.
  if (name_ != other.name_ || entries_ != other.entries_ || children_.size() != other.children_.size()) return false;
  // Both children maps are walked in step, matching the folded names and then comparing the
  // subtrees.
  for (auto a = children_.begin(), b = other.children_.begin(); a != children_.end(); ++a, ++b)
    if (a->first != b->first || !(*a->second == *b->second)) return false;
  return true;
}

RegistryFile ParseRegistryFile(std::string_view bytes, const std::string& rootName) {
  RegistryFile file(rootName);
  const std::string text = DecodeFile(bytes);
  Reader(&file).Read(SplitLines(text));
  return file;
}

std::string FormatRegistryFile(const RegistryFile& file) {
  std::string out(kHeader);
  // The header is followed by a blank line, the file-level kept lines, another blank when there
  // are any, and then the tree.
  out.append("\n\n");
  for (const auto& line : file.kept) out.append(line).push_back('\n');
  if (!file.kept.empty()) out.push_back('\n');
  FormatKey(file.root, file.root.Name(), true, &out);
  return out;
}

}  // namespace platform::posix
