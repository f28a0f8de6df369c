#pragma once
// The in-memory face of the INI engine: the whole file is read once, every read goes to
// that copy and every change stays in it until Save. Reading rules:
// - UTF-8, UTF-16LE and UTF-16BE by byte-order mark, otherwise the ANSI code page;
// - lines are trimmed; empty lines and lines beginning with ";" are ignored, and so are
//   the lines before the first section header;
// - "[name]" opens a section (the name trimmed); a header that occurs again opens a
//   second section of that name, and every read by name goes to the last of them;
// - in a section line the first "=" separates key and value, blanks around it dropped;
//   a line without "=" is kept as it stands (it has no value but is one of the
//   section's lines);
// - a key that occurs twice in a section reads as its last occurrence.
// Saving writes "[name]", the section's lines and an empty line per section, CR LF line
// ends, in the encoding the file was read in; a new file, and an ANSI file that now
// holds a character the code page cannot hold, is written as UTF-8 with a byte-order
// mark. Saves are atomic.
//
// Lookups are hashed without regard to case, so loading, reading and writing stay
// linear in the number of keys; deleting a key costs the length of its section.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/IniFile.h"
#include "core/NoCaseIndex.h"
#include "core/TextFile.h"

namespace core {

class MemIniFile final : public IniFile {
 public:
  // An empty object bound to a file; nothing is read yet.
  explicit MemIniFile(std::string fileName = {});

  // A missing file gives an empty object. After a failed read Save refuses to replace
  // the unread file.
  IoResult Load() override;
  // Replaces the contents with the text of these file bytes (no file is read).
  void LoadFromBytes(std::string_view bytes);
  // The file bytes Save writes.
  std::string ToBytes() const override;
  // Writes the contents to the file atomically.
  IoResult Save();
  // The same without waiting for the disk: what was saved survives a crash of the
  // program (the file is the old or the new one), not necessarily a power failure. For
  // the saves of a long piece of work, whose end is saved with Save.
  IoResult Checkpoint();

  std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const override;
  bool SectionExists(std::string_view section) const override;
  bool ValueExists(std::string_view section, std::string_view key) const override;
  std::vector<std::string> KeyNames(std::string_view section) const override;
  std::vector<std::string> SectionNames() const override;
  std::vector<std::string> SectionValues(std::string_view section) const override;

  // The changes below touch the contents only and always succeed.
  // Sets the key in the section read by name (its last occurrence), adding the section
  // at the end and the key at the end of the section when missing.
  IoResult WriteString(std::string_view section, std::string_view key, std::string_view value) override;
  // Removes every occurrence of the key from the section read by name.
  IoResult DeleteKey(std::string_view section, std::string_view key) override;
  // The same for many keys at once, in one pass over the section.
  void DeleteKeys(std::string_view section, const std::vector<std::string>& keys);
  // Removes every section of that name, so that none is left to read.
  IoResult EraseSection(std::string_view section) override;
  // Removes every section; the encoding stays.
  void Clear();

  // The contents line by line with the file's line numbers (from 1), for a reader that
  // reports where a section or key stands. Every section header is one entry, a repeated
  // one too; lines added since the loading have line number 0.
  struct OutlineLine {
    std::string key;  // the whole line when it has no "="
    std::string value;
    bool hasValue = false;
    std::size_t line = 0;
  };
  struct OutlineSection {
    std::string name;
    std::size_t line = 0;
    std::vector<OutlineLine> lines;
  };
  std::vector<OutlineSection> Outline() const;

 private:
  // A piece of text_.
  struct Span {
    std::size_t offset = 0;
    std::size_t length = 0;
  };
  struct Line {
    Span key;  // the whole line when it has no "="
    Span value;
    bool hasValue = false;
    bool indexed = false;  // the last line of its key, the one the index points at
  };
  // A loaded section's lines are parsed when the section is first read, so that a run
  // that reads a few sections of a large file does not pay for the rest.
  struct Section {
    std::string name;
    std::optional<std::size_t> headerOffset;  // where the header stood in the loaded text
    mutable std::vector<Line> lines;
    mutable NoCaseIndex keys;           // the last line of each key
    mutable std::size_t nextToTry = 0;  // the line after the last key found
    mutable std::optional<Span> unparsed;  // the text of its lines, until they are parsed
  };

  std::string_view View(Span span) const { return std::string_view(text_).substr(span.offset, span.length); }
  Span SpanOf(std::string_view piece) const;  // a piece of text_
  Span Store(std::string_view piece);         // appended to text_
  void Release(Span span);
  // Drops the text no span refers to when that is more than the rest.
  void CompactWhenWasteful();

  // Replaces the contents with the text of these file bytes.
  void LoadText(std::string bytes);
  void AddLine(Section& section, Line line);
  void IndexKey(const Section& section, std::size_t line) const;
  void IndexKeys(const Section& section) const;
  // The section with its lines parsed; every read of lines goes through it.
  const Section& Parsed(const Section& section) const;
  // Before a change: every section parsed, so that the text's live length is known.
  void ParseAll() const;
  std::optional<std::size_t> FindKey(const Section& section, std::string_view key) const;
  std::optional<std::size_t> IndexOf(std::string_view section) const;
  Section& FindOrAdd(std::string_view section);
  void IndexSections();
  IoResult SaveSynced(bool synced);
  // The file bytes, and the encoding they are in.
  std::string Encode(TextEncoding& encoding) const;

  TextEncoding encoding_ = TextEncoding::kAnsi;
  IoResult loadError_;
  // Every key and value lives in text_ (after loading, the file's decoded text), so a
  // hundred thousand keys cost no allocation each and stay close together in memory.
  std::string text_;
  std::size_t loadedLength_ = 0;  // text_ as loaded, while no compaction has moved it
  mutable std::size_t liveLength_ = 0;  // the bytes of text_ the parsed spans refer to
  std::vector<Section> sections_;  // file order
  mutable std::size_t unparsed_ = 0;  // sections whose lines are not parsed yet
  NoCaseIndex byName_;             // the last section of each name
};

}  // namespace core
