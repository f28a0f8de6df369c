/*
 * Holds an INI file in memory as one decoded text buffer. Every key and value points into that
 * buffer by offset and length, and sections and keys are found through case-insensitive hash
 * indexes. LoadText finds only the section headers. Parsed splits a section's lines the first time
 * the section is read, and every change first parses all sections so that liveLength_ counts every
 * byte in use. Changes append new text and release old spans, and CompactWhenWasteful rebuilds the
 * buffer once the dead text outweighs the live. Encode writes the sections back out, and Outline
 * maps spans back to line numbers of the loaded text.
 */
#include "core/MemIniFile.h"

#include <algorithm>

#include "core/Text.h"

namespace core {

MemIniFile::MemIniFile(std::string fileName) : IniFile(std::move(fileName)) {}

// The piece must be a view into text_; its offset is its distance from the buffer's start.
MemIniFile::Span MemIniFile::SpanOf(std::string_view piece) const {
  return {static_cast<std::size_t>(piece.data() - text_.data()), piece.size()};
}

// Spans hold offsets rather than views, so this append may move the buffer without breaking any
// span.
MemIniFile::Span MemIniFile::Store(std::string_view piece) {
  const Span span{text_.size(), piece.size()};
  text_ += piece;
  liveLength_ += piece.size();
  return span;
}

// Released bytes stay in text_ until compaction; only the live count drops.
void MemIniFile::Release(Span span) { liveLength_ -= span.length; }

void MemIniFile::CompactWhenWasteful() {
  // Parsing everything first leaves no unparsed span, so every span still in use belongs to one of
  // the lines moved below.
  ParseAll();
  // Compacts only when the buffer exceeds twice the live text plus 4096 bytes. For example, 10000
  // live bytes in a 30000-byte buffer compact, since 30000 exceeds 24096.
  if (text_.size() <= 2 * liveLength_ + 4096) return;
  std::string compact;
  compact.reserve(liveLength_);
  const auto move = [&](Span& span) {
    const std::size_t offset = compact.size();
    compact += View(span);
    span.offset = offset;
  };
  // Section names are strings of their own, not spans, so only the lines' key and value spans need
  // moving.
  for (Section& section : sections_) {
    for (Line& line : section.lines) {
      move(line.key);
      move(line.value);
    }
  }
  text_ = std::move(compact);
  // Compaction has moved the loaded text, so from now on Outline gives every line the number 0.
  loadedLength_ = 0;
}

void MemIniFile::AddLine(Section& section, Line line) {
  section.lines.push_back(line);
  // Lines without a value are kept but never indexed, so they are never found as keys.
  if (line.hasValue) IndexKey(section, section.lines.size() - 1);
}

// The key's line becomes the one read for its name, in place of the line that was.
void MemIniFile::IndexKey(const Section& section, std::size_t line) const {
  std::size_t held = 0;
  const bool added = section.keys.Add(
      View(section.lines[line].key), line, true, [&](std::size_t i) { return View(section.lines[i].key); }, &held);
  // When the name was already held, the line held before stops being the one read for it, so a
  // repeated key reads as its last occurrence.
  if (!added) section.lines[held].indexed = false;
  section.lines[line].indexed = true;
}

void MemIniFile::IndexKeys(const Section& section) const {
  // Rebuilds the index from nothing. This is needed whenever lines were removed and the positions
  // the index held have shifted.
  section.keys.Clear();
  section.keys.Reserve(section.lines.size());
  for (std::size_t i = 0; i < section.lines.size(); ++i) {
    section.lines[i].indexed = false;
    if (section.lines[i].hasValue) IndexKey(section, i);
  }
}

const MemIniFile::Section& MemIniFile::Parsed(const Section& section) const {
  if (!section.unparsed) return section;
  // One line per line break at most: the lines are stored without regrowing.
  const std::string_view text = View(*section.unparsed);
  section.lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  ForEachLine(text, TextEncoding::kUtf8, [&](const RawLine& raw) {
    const std::string_view line = Trim(raw.content);
    // After trimming, empty lines and lines starting with ";" make no line. The lines before the
    // first header lie in no section's text at all.
    if (line.empty() || line.front() == ';') return;
    Line parsed;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      // Trim returns views of text_, so SpanOf can turn each piece into a span.
      parsed.key = SpanOf(line);
    } else {
      parsed.key = SpanOf(TrimRight(line.substr(0, equals)));
      parsed.value = SpanOf(TrimLeft(line.substr(equals + 1)));
      parsed.hasValue = true;
    }
    // A section's spans count as live only once it is parsed.
    liveLength_ += parsed.key.length + parsed.value.length;
    section.lines.push_back(parsed);
  });
  // Dropping the unparsed text marks the section parsed for good, and the counter lets ParseAll
  // stop once no unparsed section remains.
  section.unparsed.reset();
  --unparsed_;
  // The section is indexed whole, in a table of its final size.
  IndexKeys(section);
  return section;
}

void MemIniFile::ParseAll() const {
  for (std::size_t i = 0; unparsed_ != 0 && i < sections_.size(); ++i) Parsed(sections_[i]);
}

std::optional<std::size_t> MemIniFile::FindKey(const Section& section, std::string_view key) const {
  // Keys are mostly read and written in file order: the line after the last one found
  // is tried first, which spares the hash and a jump into a table that outgrows the
  // caches.
  const std::size_t next = section.nextToTry;
  if (next < section.lines.size() && section.lines[next].indexed && EqualsNoCase(View(section.lines[next].key), key)) {
    section.nextToTry = next + 1;
    return next;
  }
  const std::optional<std::size_t> found =
      section.keys.Find(key, [&](std::size_t i) { return View(section.lines[i].key); });
  if (found) section.nextToTry = *found + 1;
  return found;
}

IoResult MemIniFile::Load() {
  std::string bytes;
  // Whatever was read is loaded even when the read failed. loadError_ is set only after LoadText,
  // because LoadText resets it, and SaveSynced then refuses to write.
  IoResult result = ReadWholeFile(FileName(), bytes, nullptr);
  LoadText(std::move(bytes));
  loadError_ = result;
  return result;
}

void MemIniFile::LoadFromBytes(std::string_view bytes) { LoadText(std::string(bytes)); }

void MemIniFile::LoadText(std::string bytes) {
  // Clear leaves the encoding alone; it is detected anew just below.
  Clear();
  loadError_ = {};
  std::size_t markLength = 0;
  encoding_ = DetectEncoding(bytes, &markLength);
  // Text that is its own UTF-8 is kept as read: a large file is not copied.
  if (DecodesToItself(std::string_view(bytes).substr(markLength), encoding_)) {
    bytes.erase(0, markLength);
    text_ = std::move(bytes);
  } else {
    text_ = DecodeText(std::string_view(bytes).substr(markLength), encoding_);
  }
  // Only the headers are found now: a section's lines are the text up to the next one.
  const auto endSection = [&](std::size_t end) {
    if (sections_.empty()) return;
    Span& body = *sections_.back().unparsed;
    body.length = end - body.offset;
  };
  ForEachLine(text_, TextEncoding::kUtf8, [&](const RawLine& raw) {
    const std::string_view line = Trim(raw.content);
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') return;
    // The previous section's text ends where this header line starts.
    endSection(SpanOf(raw.content).offset);
    Section& section = sections_.emplace_back();
    section.name = Trim(line.substr(1, line.size() - 2));
    section.headerOffset = SpanOf(raw.content).offset;
    // A section's text begins after its header's line break, and its length is set by the next
    // header or by the end of the text.
    section.unparsed = Span{SpanOf(raw.content).offset + raw.content.size() + raw.lineBreak.size(), 0};
  });
  endSection(text_.size());
  loadedLength_ = text_.size();
  unparsed_ = sections_.size();
  // Sections of a repeated name are indexed in file order with replacement, so the index ends up
  // holding the last of them.
  IndexSections();
}

std::vector<MemIniFile::OutlineSection> MemIniFile::Outline() const {
  ParseAll();
  // Offsets grow in file order, so one walk over the text counts the line breaks; text
  // stored by later changes lies behind the loaded text and gets no number.
  std::size_t counted = 0;
  std::size_t lineNumber = 1;
  const auto lineAt = [&](std::optional<std::size_t> offset) -> std::size_t {
    // An offset before counted would need a walk backwards and gets 0. So does text stored after
    // loading, which lies at or past loadedLength_.
    if (!offset || *offset < counted || *offset >= loadedLength_) return 0;
    // A line ends at LF, CR LF or a lone CR, as the loading splits lines.
    for (; counted < *offset; ++counted)
      if (text_[counted] == '\n' || (text_[counted] == '\r' && (counted + 1 == text_.size() || text_[counted + 1] != '\n')))
        ++lineNumber;
    return lineNumber;
  };
  std::vector<OutlineSection> outline;
  outline.reserve(sections_.size());
  for (const Section& section : sections_) {
    OutlineSection& entry = outline.emplace_back();
    entry.name = section.name;
    // A header's offset is visited before its lines' key offsets, which keeps the walk moving
    // forward.
    entry.line = lineAt(section.headerOffset);
    entry.lines.reserve(section.lines.size());
    for (const Line& line : section.lines)
      entry.lines.push_back({std::string(View(line.key)), std::string(View(line.value)), line.hasValue,
                             lineAt(line.key.offset)});
  }
  return outline;
}

std::string MemIniFile::ToBytes() const {
  // ToBytes drops the encoding that Encode picks.
  TextEncoding unused;
  return Encode(unused);
}

std::string MemIniFile::Encode(TextEncoding& encoding) const {
  encoding = encoding_;
  // UTF-8 text, already with its mark when it stays UTF-8.
  ParseAll();
  // Only UTF-8 output starts with its byte-order mark here; other encodings get their mark
  // prepended after encoding.
  std::string text(encoding == TextEncoding::kUtf8 ? ByteOrderMark(encoding) : std::string_view());
  // Beyond the live keys and values, the reserve allows 16 bytes per section for brackets and line
  // ends.
  text.reserve(liveLength_ + 16 * sections_.size());
  for (const Section& section : sections_) {
    text += '[';
    text += section.name;
    text += "]\r\n";
    for (const Line& line : section.lines) {
      text += View(line.key);
      if (line.hasValue) {
        text += '=';
        text += View(line.value);
      }
      text += "\r\n";
    }
    text += "\r\n";
  }
  // Text in another encoding whose bytes are already its UTF-8 is returned as it stands, without a
  // mark.
  if (encoding == TextEncoding::kUtf8 || DecodesToItself(text, encoding)) return text;
  bool lossless = true;
  std::string body = EncodeText(text, encoding, &lossless);
  // When the encoding cannot hold some character, the whole text is written as UTF-8 with its
  // mark, and the reported encoding becomes UTF-8.
  if (!lossless) {
    encoding = TextEncoding::kUtf8;
    return std::string(ByteOrderMark(encoding)) + text;
  }
  return std::string(ByteOrderMark(encoding)) + body;
}

IoResult MemIniFile::Save() { return SaveSynced(true); }

IoResult MemIniFile::Checkpoint() { return SaveSynced(false); }

IoResult MemIniFile::SaveSynced(bool synced) {
  // A file that could not be read is not replaced by what little was read of it.
  if (!loadError_) return loadError_;
  TextEncoding encoding;
  const std::string bytes = Encode(encoding);
  IoResult result = SaveWholeFile(FileName(), bytes, synced);
  // The encoding changes only after a successful write, so a failed save keeps the old one for the
  // next attempt.
  if (result) encoding_ = encoding;
  return result;
}

std::optional<std::size_t> MemIniFile::IndexOf(std::string_view section) const {
  // A repeated section name resolves to the last section of that name, the one the index holds.
  return byName_.Find(section, [this](std::size_t i) -> std::string_view { return sections_[i].name; });
}

MemIniFile::Section& MemIniFile::FindOrAdd(std::string_view section) {
  if (const std::optional<std::size_t> found = IndexOf(section)) return sections_[*found];
  // A new section is appended and indexed at once; it has no unparsed text, so it counts as
  // parsed.
  sections_.emplace_back().name = section;
  byName_.Add(section, sections_.size() - 1, true, [this](std::size_t i) -> std::string_view { return sections_[i].name; });
  return sections_.back();
}

void MemIniFile::IndexSections() {
  byName_.Clear();
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    byName_.Add(sections_[i].name, i, true, [this](std::size_t j) -> std::string_view { return sections_[j].name; });
  }
}

std::string MemIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  const std::optional<std::size_t> found = IndexOf(section);
  // The section's lines are parsed here, on its first read, before the key is looked up.
  const std::optional<std::size_t> line = found ? FindKey(Parsed(sections_[*found]), key) : std::nullopt;
  return std::string(line ? View(sections_[*found].lines[*line].value) : def);
}

bool MemIniFile::SectionExists(std::string_view section) const { return IndexOf(section).has_value(); }

bool MemIniFile::ValueExists(std::string_view section, std::string_view key) const {
  const std::optional<std::size_t> found = IndexOf(section);
  return found && FindKey(Parsed(sections_[*found]), key);
}

std::vector<std::string> MemIniFile::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  const std::optional<std::size_t> found = IndexOf(section);
  if (!found) return names;
  const Section& parsed = Parsed(sections_[*found]);
  names.reserve(parsed.keys.Size());
  // Without a key that occurs twice, every valued line is a first occurrence.
  const auto valued = std::count_if(parsed.lines.begin(), parsed.lines.end(),
                                   [](const Line& line) { return line.hasValue; });
  // If the number of valued lines equals the index size, no key repeats and the duplicate check is
  // skipped. Otherwise each name is listed once, spelled as at its first occurrence.
  const bool repeated = static_cast<std::size_t>(valued) != parsed.keys.Size();
  NoCaseIndex seen;
  const auto nameAt = [&](std::size_t i) -> std::string_view { return names[i]; };
  for (const Line& line : parsed.lines) {
    // Add without replacement succeeds only for a name not seen yet.
    if (line.hasValue && (!repeated || seen.Add(View(line.key), names.size(), false, nameAt)))
      names.emplace_back(View(line.key));
  }
  return names;
}

std::vector<std::string> MemIniFile::SectionNames() const {
  std::vector<std::string> names;
  NoCaseIndex seen;
  const auto nameAt = [&](std::size_t i) -> std::string_view { return names[i]; };
  for (const Section& section : sections_) {
    // A repeated section name is listed once, at its first occurrence.
    if (seen.Add(section.name, names.size(), false, nameAt)) names.push_back(section.name);
  }
  return names;
}

std::vector<std::string> MemIniFile::SectionValues(std::string_view section) const {
  std::vector<std::string> values;
  const std::optional<std::size_t> found = IndexOf(section);
  if (!found) return values;
  const Section& parsed = Parsed(sections_[*found]);
  values.reserve(parsed.lines.size());
  // Every line is listed, repeated keys too. A line without "=" appears as the bare line.
  for (const Line& line : parsed.lines) {
    std::string value(View(line.key));
    if (line.hasValue) value.append("=").append(View(line.value));
    values.push_back(std::move(value));
  }
  return values;
}

IoResult MemIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  // Compaction runs before any span is taken, and its full parse also leaves the target section
  // parsed for FindKey.
  CompactWhenWasteful();
  Section& target = FindOrAdd(section);
  if (const std::optional<std::size_t> line = FindKey(target, key)) {
    // Only the value is replaced; the key keeps the span and spelling it already had.
    Release(target.lines[*line].value);
    target.lines[*line].value = Store(value);
    return {};
  }
  Line added;
  added.key = Store(key);
  added.value = Store(value);
  added.hasValue = true;
  // The new line goes at the end of the section and becomes the indexed one for its key.
  AddLine(target, added);
  return {};
}

IoResult MemIniFile::DeleteKey(std::string_view section, std::string_view key) {
  DeleteKeys(section, {std::string(key)});
  return {};
}

void MemIniFile::DeleteKeys(std::string_view section, const std::vector<std::string>& keys) {
  const std::optional<std::size_t> found = IndexOf(section);
  if (!found) return;
  // Parsing all sections keeps the live length right for the releases below and leaves the target
  // parsed.
  ParseAll();
  Section& target = sections_[*found];
  NoCaseIndex doomed;
  const auto keyAt = [&](std::size_t i) -> std::string_view { return keys[i]; };
  bool any = false;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // Only keys present are marked, so a call naming none leaves the section and its index
    // untouched.
    if (!FindKey(target, keys[i])) continue;
    doomed.Add(keys[i], i, false, keyAt);
    any = true;
  }
  if (!any) return;
  // Every occurrence of a marked key is removed, while lines without a value stay.
  std::erase_if(target.lines, [&](const Line& line) {
    if (!line.hasValue || !doomed.Find(View(line.key), keyAt)) return false;
    Release(line.key);
    Release(line.value);
    return true;
  });
  // Removal shifts line positions, so the key index is rebuilt.
  IndexKeys(target);
}

IoResult MemIniFile::EraseSection(std::string_view section) {
  if (!IndexOf(section)) return {};
  ParseAll();
  // Every section whose name equals the given one without regard to case is removed, not only the
  // one the index holds.
  std::erase_if(sections_, [&](const Section& s) {
    if (!EqualsNoCase(s.name, section)) return false;
    for (const Line& line : s.lines) {
      Release(line.key);
      Release(line.value);
    }
    return true;
  });
  // Section positions have shifted, so the name index is rebuilt.
  IndexSections();
  return {};
}

// The encoding and loadError_ stay as they are.
void MemIniFile::Clear() {
  sections_.clear();
  byName_.Clear();
  text_.clear();
  liveLength_ = 0;
  loadedLength_ = 0;
  unparsed_ = 0;
}

}  // namespace core
