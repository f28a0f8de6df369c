/*
 * Reads a string-module resource script into numbered texts, and copies a script into a Windows
 * code page. ScriptReader runs three passes in order. ReadTables walks the lines through the
 * STRINGTABLE state table, collecting entries and the included header's lines. ResolveIds gives
 * each entry its number from the header's "IDENT = number," lines, and CheckIds sorts by number
 * and rejects shared numbers. The first failure stores a ScriptError and cuts the later passes
 * short, so Read returns either every text or none. ScriptInCodePage converts the file line by
 * line, so a character that cannot be converted is reported with its line.
 */
#include "lexmod/ResourceScript.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/Encoding.h"

namespace lexmod {
namespace {

using Lines = std::vector<std::string>;

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  // Binary mode keeps CR bytes and every other byte as stored. bad() marks a read error, while
  // reaching the end is normal.
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return content;
}

// Lines without their "\n"; a CR before it stays and is trimmed like any blank.
std::optional<Lines> ReadLines(const std::filesystem::path& file) {
  const std::optional<std::string> content = ReadFile(file);
  if (!content) return std::nullopt;
  Lines lines;
  std::size_t start = 0;
  // A last line without "\n" is still kept, and a final "\n" adds no empty line. For example,
  // "a\nb" and "a\nb\n" both give the lines "a" and "b".
  for (std::size_t end; (end = content->find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(content->substr(start, end - start));
  }
  if (start < content->size()) lines.push_back(content->substr(start));
  return lines;
}

// Blanks as the loader trims them: every character up to the space, so CR goes too.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

bool IsIdentifier(std::string_view text) {
  // An identifier starts with an ASCII letter or underscore, and after that only letters, digits
  // and underscores may follow. "1ABC" and "" are not identifiers.
  const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  return !text.empty() && isLetter(text.front()) &&
         std::all_of(text.begin(), text.end(), [&](char c) { return isLetter(c) || isDigit(c); });
}

// The loader matches identifiers without regard to (ASCII) case.
std::string FoldCase(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    // Only ASCII a to z change. Bytes of multi-byte UTF-8 characters lie outside that range and
    // stay as they are.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return folded;
}

bool IsValidUtf8(const std::string& text) {
  // A line counts as valid when the round trip through UTF-16 gives back exactly the same bytes,
  // so any change made by the conversions marks it invalid.
  return platform::Utf16ToUtf8(platform::Utf8ToUtf16(text)) == text;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search goes on after the inserted text, so a replacement is never scanned again. For
  // example, "\\n\\n" becomes two newlines.
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
}

// The installer's decoding of script texts, in the loader's order.
void DecodeEscapes(std::string& text) {
  // Each replacement runs over the result of the one before it.
  ReplaceAll(text, "\\n", "\n");
  ReplaceAll(text, "\\042", "\"");
  ReplaceAll(text, "\\251", "\xC2\xA9");  // ©
  ReplaceAll(text, "\\256", "\xC2\xAE");  // ®
  ReplaceAll(text, "\\260", "\xC2\xB0");  // °
}

// "12," or "12;" (the loader drops the last character and reads the rest as a number).
std::optional<std::uint16_t> ParseIdValue(std::string_view value) {
  // "12," and "12;" give 12. "12", "," and "0," are rejected. Allowing at most five digits keeps
  // stoul in range, and 70000 then fails the bound check below.
  if (value.size() < 2 || (value.back() != ',' && value.back() != ';')) return std::nullopt;
  const std::string_view digits = value.substr(0, value.size() - 1);
  if (digits.size() > 5 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const unsigned long number = std::stoul(std::string(digits));
  if (number < 1 || number > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(number);
}

class ScriptReader {
 public:
  ScriptReader(const std::filesystem::path& file, ScriptRoute route) : file_(file), route_(route) {}

  ScriptReadResult Read() {
    // Each pass needs the one before it: ResolveIds uses the entries and header lines that
    // ReadTables collected, and CheckIds sorts by the numbers that ResolveIds set.
    if (ReadTables() && ResolveIds() && CheckIds()) {
      ScriptReadResult result;
      for (Entry& entry : entries_) result.texts.push_back(std::move(entry.text));
      return result;
    }
    return ScriptReadResult{{}, error_};
  }

 private:
  struct Entry {
    ScriptText text;
    // The script line of the entry, which later errors about it point to.
    int line = 0;
  };
  // kBefore lasts until the first STRINGTABLE, kTable waits for its "{", kEntries is inside the
  // block, and kAfter follows a "}".
  enum class State { kBefore, kTable, kEntries, kAfter };

  // Returns false so callers can write "return Fail(...)". Reading stops at the first failure, so
  // error_ holds that one.
  bool Fail(const std::filesystem::path& file, int line, std::string message) {
    error_ = ScriptError{file.string(), line, std::move(message)};
    return false;
  }
  bool Fail(int line, std::string message) { return Fail(file_, line, std::move(message)); }

  // The loader's state table over the script's lines.
  bool ReadTables() {
    const std::optional<Lines> lines = ReadLines(file_);
    if (!lines) return Fail(0, "cannot read the file");
    State state = State::kBefore;
    // The line of the STRINGTABLE that opened the current block, so an unclosed block is reported
    // where it started.
    int blockLine = 0;
    bool stopped = false;
    for (std::size_t index = 0; index < lines->size() && !stopped; ++index) {
      const int lineNumber = static_cast<int>(index) + 1;
      // The check runs on the raw line, so a blank or ignored line with bad bytes still fails.
      // Lines after the point where reading stops are never checked.
      if (!IsValidUtf8((*lines)[index])) return Fail(lineNumber, "the line is not valid UTF-8");
      const std::string_view line = Trim((*lines)[index]);
      switch (state) {
        case State::kBefore:
          if (line == "STRINGTABLE") {
            state = State::kTable;
            blockLine = lineNumber;
          } else if (line.find("#include ") != std::string_view::npos && !TakeInclude(line, lineNumber)) {
            return false;
          }
          break;
        case State::kTable:
          if (line == "{") {
            state = State::kEntries;
          } else if (!line.empty()) {
            return Fail(lineNumber, "expected \"{\" after STRINGTABLE");
          }
          break;
        case State::kEntries:
          if (line == "}") {
            state = State::kAfter;
          } else if (line == "STRINGTABLE" || line == "{") {
            return Fail(lineNumber, "\"" + std::string(line) + "\" inside a STRINGTABLE block (is its \"}\" missing?)");
          } else if (!line.empty() && !TakeEntry(line, lineNumber)) {
            return false;
          }
          break;
        case State::kAfter:
          if (line == "STRINGTABLE") {
            state = State::kTable;
            blockLine = lineNumber;
          } else if (!line.empty()) {
            // Setting stopped ends the loop, so the rest of the file is neither parsed nor
            // checked.
            stopped = true;  // the loader stops reading at any other text after a block
          }
          break;
      }
    }
    // The checks run in this order: no block at all, then a block left open, then blocks that hold
    // no entry.
    if (state == State::kBefore) return Fail(0, "no STRINGTABLE block");
    if (state != State::kAfter) return Fail(blockLine, "this STRINGTABLE block is not closed by \"}\"");
    if (entries_.empty()) return Fail(0, "the script holds no texts");
    return true;
  }

  bool TakeInclude(std::string_view line, int lineNumber) {
    constexpr std::string_view kInclude = "#include ";
    if (!line.starts_with(kInclude)) return Fail(lineNumber, "\"#include\" must begin the line");
    std::string_view name = Trim(line.substr(kInclude.size()));
    // Quotes are removed only when both ends carry one. The name is taken relative to the script's
    // own folder.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    if (name.empty()) return true;  // the loader ignores an empty include
    const std::filesystem::path header = file_.parent_path() / std::string(name);
    std::optional<Lines> lines = ReadLines(header);
    if (!lines) return Fail(lineNumber, "cannot read the include file " + header.string());
    header_ = header;
    headerLines_ = std::move(*lines);
    return true;
  }

  bool TakeEntry(std::string_view line, int lineNumber) {
    // The line splits at the first comma, so an identifier can hold no comma but a text can. For
    // example, IDS_CAPTION, "Export, list" gives the text Export, list.
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) return Fail(lineNumber, "expected IDENTIFIER, \"text\"");
    const std::string_view identifier = Trim(line.substr(0, comma));
    if (!IsIdentifier(identifier)) return Fail(lineNumber, "\"" + std::string(identifier) + "\" is not an identifier");
    std::optional<std::string> text = Unquote(Trim(line.substr(comma + 1)), lineNumber);
    if (!text) return false;
    // Escapes are decoded after unquoting, so on the installer route \042 becomes a quotation mark
    // without counting as one in the quote check.
    if (route_ == ScriptRoute::kInstaller) DecodeEscapes(*text);
    const std::string folded = FoldCase(identifier);
    // Duplicates are found by comparing folded names, so IDS_A and ids_a count as the same
    // identifier.
    for (const Entry& entry : entries_) {
      if (FoldCase(entry.text.identifier) == folded) {
        return Fail(lineNumber,
                    std::string(identifier) + " has a text already (line " + std::to_string(entry.line) + ")");
      }
    }
    entries_.push_back(Entry{ScriptText{0, std::string(identifier), std::move(*text)}, lineNumber});
    return true;
  }

  std::optional<std::string> Unquote(std::string_view quoted, int lineNumber) {
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') {
      Fail(lineNumber, "the text must be enclosed in double quotation marks");
      return std::nullopt;
    }
    const std::string_view inner = quoted.substr(1, quoted.size() - 2);
    std::string text;
    // A doubled mark becomes one: the inner text say ""hi"" gives say "hi". A lone mark fails, and
    // "" gives the empty text.
    for (std::size_t i = 0; i < inner.size(); ++i) {
      if (inner[i] == '"') {
        if (i + 1 == inner.size() || inner[i + 1] != '"') {
          Fail(lineNumber, "a double quotation mark inside a text must be doubled");
          return std::nullopt;
        }
        ++i;
      }
      text += inner[i];
    }
    return text;
  }

  // Numbers come from the header's lines "IDENT = number,", as the loader reads them.
  bool ResolveIds() {
    std::vector<std::string> numbered;
    for (std::size_t index = 0; index < headerLines_.size(); ++index) {
      const int lineNumber = static_cast<int>(index) + 1;
      const std::string_view line = Trim(headerLines_[index]);
      const std::size_t equals = line.find('=');
      // Lines without "=", or whose left side is not an identifier (such as "enum Id :
      // std::uint16_t {" or "// a = b"), are skipped. For example, "  IDS_CAPTION = 1," gives
      // IDS_CAPTION the number 1.
      if (equals == std::string_view::npos) continue;
      const std::string_view identifier = Trim(line.substr(0, equals));
      if (!IsIdentifier(identifier)) continue;
      const std::optional<std::uint16_t> id = ParseIdValue(Trim(line.substr(equals + 1)));
      if (!id) {
        return Fail(header_, lineNumber,
                    std::string(identifier) + ": expected a number from 1 to 65535 followed by \",\"");
      }
      const std::string folded = FoldCase(identifier);
      if (std::find(numbered.begin(), numbered.end(), folded) != numbered.end()) {
        return Fail(header_, lineNumber, std::string(identifier) + " is numbered twice");
      }
      numbered.push_back(folded);
      const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                      [&](const Entry& e) { return FoldCase(e.text.identifier) == folded; });
      // Every numbered identifier in the header needs an entry in this script, not just the ones
      // the script uses.
      if (entry == entries_.end()) {
        return Fail(header_, lineNumber, std::string(identifier) + " has no text in " + file_.filename().string());
      }
      entry->text.id = *id;
    }
    for (const Entry& entry : entries_) {
      // Id 0 means no number was set; ParseIdValue never yields 0. Without an include line there
      // are no header lines, so the first entry fails here.
      if (entry.text.id == 0) {
        const std::string where = header_.empty() ? "an ids header (no \"#include\" line)" : header_.string();
        return Fail(entry.line, entry.text.identifier + " has no number in " + where);
      }
    }
    return true;
  }

  bool CheckIds() {
    // The stable sort keeps equal numbers in script order, so any shared number shows up in
    // adjacent entries. The error points at the later of the two lines.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.text.id < b.text.id; });
    for (std::size_t i = 1; i < entries_.size(); ++i) {
      const Entry& first = entries_[i - 1];
      const Entry& second = entries_[i];
      if (first.text.id == second.text.id) {
        return Fail(std::max(first.line, second.line), first.text.identifier + " and " + second.text.identifier +
                                                         " have the same number " + std::to_string(first.text.id));
      }
    }
    return true;
  }

  std::filesystem::path file_;
  ScriptRoute route_;
  std::vector<Entry> entries_;
  std::filesystem::path header_;
  Lines headerLines_;
  ScriptError error_;
};

}  // namespace

std::string ScriptError::Describe() const {
  return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

ScriptReadResult ReadResourceScript(const std::filesystem::path& file, ScriptRoute route) {
  return ScriptReader(file, route).Read();
}

ScriptCopyResult ScriptInCodePage(const std::filesystem::path& file, std::uint32_t codePage) {
  const std::optional<std::string> content = ReadFile(file);
  if (!content) return ScriptCopyResult{{}, ScriptError{file.string(), 0, "cannot read the file"}};
  ScriptCopyResult copy;
  int lineNumber = 1;
  // Each line is converted together with its "\n". Conversion stops at the first line that loses a
  // character, and an empty file gives empty bytes with no error.
  for (std::size_t start = 0; start < content->size(); ++lineNumber) {
    const std::size_t newline = content->find('\n', start);
    const std::size_t end = newline == std::string::npos ? content->size() : newline + 1;
    bool lossless = true;
    copy.bytes += platform::Utf8ToCodePage(std::string_view(*content).substr(start, end - start), codePage, &lossless);
    if (!lossless) {
      const std::string message = "a character of this line is not in code page " + std::to_string(codePage);
      return ScriptCopyResult{{}, ScriptError{file.string(), lineNumber, message}};
    }
    start = end;
  }
  return copy;
}

}  // namespace lexmod
