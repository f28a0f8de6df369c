/*
 * Keeps an INI file as one store_ string that holds its bytes plus appended texts, with sections
 * of lines that are spans into that string, and answers reads and edits from it. Load splits the
 * file into sections_. Each section hashes the first line of each key, and byName_ hashes the
 * first section of each name. Lookups pass the index a callback that reads the name back from the
 * line or section, so the indexes hold only numbers. Edits go through SetText, which appends to
 * store_, and then through Commit, which saves or reloads. Any change that shifts lines must
 * rebuild the affected index before the next lookup.
 */
#include "core/ProfileIniFile.h"

#include "core/Text.h"

namespace core {

namespace {

// Takes the text after the leading "[" up to the last "]", trimmed, so "  [ Main ] ; x" gives
// "Main" and "[]" gives an empty name.
std::optional<std::string_view> HeaderName(std::string_view text) {
  const std::string_view line = Trim(text);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const std::size_t close = line.rfind(']');
  if (close == std::string_view::npos || close == 0) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

// A line of blanks, or one whose first non-blank character is ";", holds no key, and SetValue
// leaves such lines at the end of a section.
bool IsBlankOrComment(std::string_view text) {
  const std::string_view line = TrimLeft(text);
  return line.empty() || line.front() == ';';
}

// The views point into the line's text; valueStart lets SetValue keep everything before the value,
// including the blanks after "=".
struct ParsedKey {
  std::string_view key;
  std::string_view value;
  std::size_t valueStart;  // where the value begins in the line's text
};

// A line of a section (never its header) that holds a key.
std::optional<ParsedKey> ParseKeyLine(std::string_view text) {
  // Comments are tested before "=" is searched, so "; a=b" is not a key.
  if (IsBlankOrComment(text)) return std::nullopt;
  // The key ends at the first "=", so "a=b=c" gives key "a" and value "b=c".
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  // Blanks after "=" are skipped into valueStart rather than trimmed from a copy: in "k =  v " the
  // position is 5 and the value is "v".
  std::size_t valueStart = equals + 1;
  while (valueStart < text.size() && IsBlank(text[valueStart])) ++valueStart;
  return ParsedKey{Trim(text.substr(0, equals)), TrimRight(text.substr(valueStart)), valueStart};
}

// Strips one matching pair of quotes, so "\"a b\"" reads as a b, while "\"a'" or a single quote
// character stays as it is.
std::string_view WithoutQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

// The flag is the result of Add, which KeyNames and the shortcut in FindKey read to tell a key's
// first line from later duplicates.
void ProfileIniFile::IndexKey(Section& section, std::size_t line) {
  const std::optional<ParsedKey> parsed = ParseKeyLine(TextOf(section.lines[line]));
  section.lines[line].indexed =
      parsed && section.keys.Add(parsed->key, line, false,
                                 [&](std::size_t i) { return ParseKeyLine(TextOf(section.lines[i]))->key; });
}

void ProfileIniFile::IndexKeys(Section& section) {
  section.keys.Clear();
  section.keys.Reserve(section.lines.size());
  for (std::size_t i = 1; i < section.lines.size(); ++i) IndexKey(section, i);
}

std::optional<std::size_t> ProfileIniFile::FindKey(const Section& section, std::string_view key) const {
  // Keys are mostly read in file order: the line after the last one found is tried
  // first, which spares the hash and a jump into a table that outgrows the caches.
  const std::size_t next = section.nextToTry;
  // Only an indexed line may answer, so a later duplicate of the key never hides the first. A
  // nextToTry past the end or on another line falls through to the hash.
  if (next < section.lines.size() && section.lines[next].indexed &&
      EqualsNoCase(ParseKeyLine(TextOf(section.lines[next]))->key, key)) {
    section.nextToTry = next + 1;
    return next;
  }
  const std::optional<std::size_t> found =
      section.keys.Find(key, [&](std::size_t i) { return ParseKeyLine(TextOf(section.lines[i]))->key; });
  if (found) section.nextToTry = *found + 1;
  return found;
}

// Spans stay valid across the append because they are offsets, while string views into store_
// taken before the append may not.
ProfileIniFile::Span ProfileIniFile::Store(std::string_view piece) {
  const Span span{store_.size(), piece.size()};
  store_ += piece;
  return span;
}

ProfileIniFile::ProfileIniFile(std::string fileName) : IniFile(std::move(fileName)) {}

// Resets every member from the file, which also lets Commit drop edits after a failed save.
IoResult ProfileIniFile::Load() {
  encoding_ = TextEncoding::kAnsi;
  mark_.clear();
  store_.clear();
  // sections_[0] is the preamble and exists even for an empty file.
  sections_.assign(1, Section{});
  byName_.Clear();
  std::string bytes;
  loadError_ = ReadWholeFile(FileName(), bytes, &exists_);
  // After a failed read the object holds an empty file, and the error is kept for the writing
  // methods to return.
  if (!loadError_) bytes.clear();

  std::size_t markLength = 0;
  encoding_ = DetectEncoding(bytes, &markLength);
  mark_ = bytes.substr(0, markLength);
  // The lines refer to the bytes as read, followed in store_ by the decoded texts that
  // differ from their bytes (gathered apart, so that the bytes need no copy).
  std::string decoded;
  // Offsets count from the start of bytes, which becomes the front of store_ unchanged. An empty
  // piece gets offset 0 because its pointer need not point into bytes.
  const auto spanIn = [&](std::string_view piece) {
    return piece.empty() ? Span{} : Span{static_cast<std::size_t>(piece.data() - bytes.data()), piece.size()};
  };
  std::optional<Span> firstBreak;
  ForEachLine(std::string_view(bytes).substr(markLength), encoding_, [&](const RawLine& raw) {
    Line line{spanIn(raw.content), spanIn(raw.content), spanIn(raw.lineBreak)};
    if (!firstBreak && !raw.lineBreak.empty()) firstBreak = line.lineBreak;
    std::string text;
    // Only non-ASCII or UTF-16 content is decoded. When decoding gives the same bytes, text keeps
    // sharing the span of content.
    if (!DecodesToItself(raw.content, encoding_)) text = DecodeText(raw.content, encoding_);
    const bool differs = !text.empty() && text != raw.content;
    if (differs) {
      // This offset holds because decoded is appended directly after bytes in store_.
      line.text = Span{bytes.size() + decoded.size(), text.size()};
      decoded += text;
    }
    // Headers are recognised on the decoded text, so UTF-16 headers are found, and each header
    // line becomes lines[0] of its new section.
    if (const std::optional<std::string_view> name = HeaderName(differs ? std::string_view(text) : raw.content)) {
      sections_.emplace_back().name = *name;
      byName_.Add(sections_.back().name, sections_.size() - 1, false,
                  [this](std::size_t i) -> std::string_view { return sections_[i].name; });
    }
    sections_.back().lines.push_back(line);
  });
  // The spans keep their meaning after the move because they are offsets.
  store_ = std::move(bytes);
  store_ += decoded;
  // Each section is indexed whole, in a table of its final size.
  for (std::size_t i = 1; i < sections_.size(); ++i) IndexKeys(sections_[i]);
  // New lines end as the file's lines do.
  lineBreak_ = firstBreak ? *firstBreak : Store(EncodeText("\r\n", encoding_));
  return loadError_;
}

// Writes the mark, then each line's content and break in file order. Decoded texts in store_ are
// never written.
std::string ProfileIniFile::ToBytes() const {
  std::string bytes = mark_;
  bytes.reserve(store_.size());
  for (const Section& section : sections_) {
    for (const Line& line : section.lines) {
      bytes += View(line.content);
      bytes += View(line.lineBreak);
    }
  }
  return bytes;
}

// Index 0, the preamble, is never added to byName_, so it is never returned.
std::optional<std::size_t> ProfileIniFile::IndexOf(std::string_view section) const {
  return byName_.Find(section, [this](std::size_t i) -> std::string_view { return sections_[i].name; });
}

const ProfileIniFile::Section* ProfileIniFile::Find(std::string_view section) const {
  const std::optional<std::size_t> found = IndexOf(section);
  return found ? &sections_[*found] : nullptr;
}

// A missing section or key gives def. Otherwise the value is returned trimmed and without one pair
// of quotes, so "k = 'x'" reads as x.
std::string ProfileIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  const Section* found = Find(section);
  const std::optional<std::size_t> line = found ? FindKey(*found, key) : std::nullopt;
  if (!line) return std::string(def);
  return std::string(WithoutQuotes(ParseKeyLine(TextOf(found->lines[*line]))->value));
}

bool ProfileIniFile::SectionExists(std::string_view section) const { return IndexOf(section).has_value(); }

bool ProfileIniFile::ValueExists(std::string_view section, std::string_view key) const {
  const Section* found = Find(section);
  return found && FindKey(*found, key);
}

std::vector<std::string> ProfileIniFile::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  const Section* found = Find(section);
  if (!found) return names;
  for (std::size_t i = 1; i < found->lines.size(); ++i) {
    const std::optional<ParsedKey> parsed = ParseKeyLine(TextOf(found->lines[i]));
    // A key is listed at its first line, the one the index points at.
    if (parsed && found->lines[i].indexed) names.emplace_back(parsed->key);
  }
  return names;
}

std::vector<std::string> ProfileIniFile::SectionNames() const {
  std::vector<std::string> names;
  for (std::size_t i = 1; i < sections_.size(); ++i) {
    // A section is listed only when the index leads its name back to it, so after "[A]" and a
    // later "[a]" only A is listed.
    if (IndexOf(sections_[i].name) == i) names.push_back(sections_[i].name);
  }
  return names;
}

std::vector<std::string> ProfileIniFile::SectionValues(std::string_view section) const {
  std::vector<std::string> values;
  const Section* found = Find(section);
  if (!found) return values;
  for (std::size_t i = 1; i < found->lines.size(); ++i) {
    const std::string_view text = TextOf(found->lines[i]);
    if (IsBlankOrComment(text)) continue;
    const std::optional<ParsedKey> parsed = ParseKeyLine(text);
    // A line without "=" is listed trimmed as it stands. A key line comes back as key=value with
    // quotes kept, and duplicate keys are listed too.
    values.push_back(parsed ? std::string(parsed->key) + '=' + std::string(parsed->value) : std::string(Trim(text)));
  }
  return values;
}

// A new line takes the file's line break and goes through SetText, so it can switch the file to
// UTF-8.
ProfileIniFile::Line ProfileIniFile::MakeLine(std::string_view text) {
  Line line;
  line.lineBreak = lineBreak_;
  SetText(line, text);
  return line;
}

// Stores the text and, when they differ, its encoded bytes. If the ANSI code page cannot hold a
// character, the whole file turns UTF-8 and the bytes are the text itself.
void ProfileIniFile::SetText(Line& line, std::string_view text) {
  const std::string owned(text);  // text may be a piece of store_, which grows below
  bool lossless = true;
  std::string bytes = EncodeText(owned, encoding_, &lossless);
  // Only the ANSI conversion reports loss, so only an ANSI file is converted.
  if (!lossless) {
    ConvertToUtf8();
    bytes = owned;
  }
  line.text = Store(owned);
  line.content = bytes == owned ? line.text : Store(bytes);
}

// Each line's decoded text is already UTF-8, so content is pointed at it and nothing is
// re-encoded.
void ProfileIniFile::ConvertToUtf8() {
  // Line breaks are the same bytes in ANSI and UTF-8.
  encoding_ = TextEncoding::kUtf8;
  mark_ = ByteOrderMark(TextEncoding::kUtf8);
  for (Section& section : sections_) {
    for (Line& line : section.lines) line.content = line.text;
  }
}

// Only the file's last line can lack a break, so this does nothing for any other line.
void ProfileIniFile::EndLine(Line& line) {
  if (line.lineBreak.length != 0) return;
  // A damaged UTF-16 file can end in half a unit: write that line anew, so that what
  // follows stays aligned.
  const bool utf16 = encoding_ == TextEncoding::kUtf16LE || encoding_ == TextEncoding::kUtf16BE;
  // The decoded text ends in U+FFFD, which SetText encodes as a whole unit.
  if (utf16 && line.content.length % 2 != 0) SetText(line, TextOf(line));
  line.lineBreak = lineBreak_;
}

// The line before the insertion point may have been the file's last, so it is given a break first.
// The position is at least 1, after the header.
void ProfileIniFile::InsertLine(Section& section, std::size_t position, const Line& line) {
  EndLine(section.lines[position - 1]);
  section.lines.insert(section.lines.begin() + static_cast<std::ptrdiff_t>(position), line);
}

void ProfileIniFile::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  std::optional<std::size_t> found = IndexOf(section);
  if (!found) {
    std::vector<Line>& lastLines = sections_.back().lines;  // empty only in an empty file
    // The file's last line must end before a new header follows it.
    if (!lastLines.empty()) EndLine(lastLines.back());
    sections_.emplace_back().name = section;
    found = sections_.size() - 1;
    byName_.Add(section, *found, false, [this](std::size_t i) -> std::string_view { return sections_[i].name; });
    const Line header = MakeLine("[" + std::string(section) + "]");
    sections_.back().lines.push_back(header);
  }
  Section& target = sections_[*found];
  // An existing key keeps its text up to valueStart, so "k = old" set to new becomes "k = new".
  if (const std::optional<std::size_t> existing = FindKey(target, key)) {
    Line& line = target.lines[*existing];
    const std::string_view text = TextOf(line);
    SetText(line, std::string(text.substr(0, ParseKeyLine(text)->valueStart)) + std::string(value));
    return;
  }
  // Trailing blank and comment lines stay after the new key, and the position stops at 1 so the
  // key never goes above the header.
  std::size_t position = target.lines.size();
  while (position > 1 && IsBlankOrComment(TextOf(target.lines[position - 1]))) --position;
  // Only blank and comment lines follow the new line, so no indexed key moves.
  InsertLine(target, position, MakeLine(std::string(key) + "=" + std::string(value)));
  // Called after the insert, so the new line is indexed only when no earlier line has that key.
  IndexKey(target, position);
}

// Needed after a section is erased, because the numbers of the sections after it drop by one.
void ProfileIniFile::IndexSections() {
  byName_.Clear();
  for (std::size_t i = 1; i < sections_.size(); ++i) {
    byName_.Add(sections_[i].name, i, false, [this](std::size_t j) -> std::string_view { return sections_[j].name; });
  }
}

// Saves atomically. On failure Load makes the object match the file again, dropping the edit.
IoResult ProfileIniFile::Commit() {
  IoResult result = SaveWholeFile(FileName(), ToBytes());
  if (result) {
    // A first save creates the file, after which RenameKey is allowed.
    exists_ = true;
  } else {
    Load();  // the save changed nothing on disk
  }
  return result;
}

IoResult ProfileIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  // A failed load refuses every write with its own error, so a file that could not be read is not
  // overwritten.
  if (!loadError_) return loadError_;
  SetValue(section, key, value);
  return Commit();
}

IoResult ProfileIniFile::DeleteKey(std::string_view section, std::string_view key) {
  if (!loadError_) return loadError_;
  const std::optional<std::size_t> found = IndexOf(section);
  const std::optional<std::size_t> line = found ? FindKey(sections_[*found], key) : std::nullopt;
  // With no such key the call succeeds without saving.
  if (!line) return {};
  Section& target = sections_[*found];
  target.lines.erase(target.lines.begin() + static_cast<std::ptrdiff_t>(*line));
  // Lines after the removed one shift, so the index is rebuilt, and a later duplicate of the key
  // is read from then on.
  IndexKeys(target);
  return Commit();
}

IoResult ProfileIniFile::EraseSection(std::string_view section) {
  if (!loadError_) return loadError_;
  const std::optional<std::size_t> found = IndexOf(section);
  if (!found) return {};
  // The header and every line up to the next header are one Section entry, so a single erase
  // removes them all.
  sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(*found));
  IndexSections();
  return Commit();
}

IoResult ProfileIniFile::RenameKey(std::string_view section, std::string_view key, std::string_view newName,
                                   bool* renamed) {
  *renamed = false;
  if (!loadError_) return loadError_;
  const std::optional<std::size_t> found = IndexOf(section);
  const std::optional<std::size_t> first = found ? FindKey(sections_[*found], key) : std::nullopt;
  // A file not yet on disk, a missing key or an empty name gives success with *renamed false.
  if (!exists_ || !first || newName.empty()) return {};
  Section& target = sections_[*found];
  // Another key of that name would take the value's place or hide it.
  const std::optional<std::size_t> existing = FindKey(target, newName);
  // The same line found under both names allows a rename that only changes case.
  if (existing && *existing != *first) return {};
  const std::string_view text = TextOf(target.lines[*first]);
  const ParsedKey parsed = *ParseKeyLine(text);
  // The key's offset within the line comes from the view into text that parsed.key points at.
  const std::size_t keyStart = static_cast<std::size_t>(parsed.key.data() - text.data());
  // Only the key's characters change, so " a = 1" renamed to b becomes " b = 1".
  const std::string renamedText = std::string(text.substr(0, keyStart)) + std::string(newName) +
                                  std::string(text.substr(keyStart + parsed.key.size()));
  // The name must read back as itself, with the same value, and not turn the line into
  // a header or a comment.
  const std::optional<ParsedKey> check = HeaderName(renamedText) ? std::nullopt : ParseKeyLine(renamedText);
  // Refused when the new line makes a header or does not parse back to the new name and the old
  // value, as with a name holding "=" or blanks around it.
  if (!check || check->key != newName || check->value != parsed.value) return {};
  SetText(target.lines[*first], renamedText);
  // The line's key changed, so the index is rebuilt, and a later duplicate of the old name becomes
  // indexed.
  IndexKeys(target);
  const IoResult result = Commit();
  *renamed = result.Ok();
  return result;
}

}  // namespace core
