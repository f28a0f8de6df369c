#pragma once
// The in-place profile face of the INI engine: an INI file edited the way the system's
// private-profile functions edit it.
// - The first section of a name and the first occurrence of a key in it are read and
//   written; later duplicates are kept but not seen.
// - A section header is a line beginning with "[" and holding a "]"; the name is the
//   text up to the last "]", trimmed; lines before the first header belong to no
//   section. A key line holds "=" and does not begin with ";"; key and value are
//   trimmed, and a value enclosed in a pair of double or single quotes reads without
//   them.
// - Every line an operation does not address stays byte for byte (comments, blank
//   lines, spacing, line breaks, the keys after a renamed one); the byte-order mark and encoding are kept, except that
//   an ANSI file that has to take a character the code page cannot hold becomes UTF-8
//   with a byte-order mark. A new file is ANSI when every character fits, else UTF-8
//   with a byte-order mark.
// - Every change is saved at once, atomically; after a failed save the object holds
//   what the file holds.
//
// The object is a snapshot of the file taken by Load: make one per series of
// operations. Lookups are hashed without regard to case.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/IniFile.h"
#include "core/NoCaseIndex.h"
#include "core/TextFile.h"

namespace core {

class ProfileIniFile final : public IniFile {
 public:
  explicit ProfileIniFile(std::string fileName);

  // A missing file reads as empty (Exists() false). After a failed read every change
  // fails with the same error.
  IoResult Load() override;
  bool Exists() const { return exists_; }
  // The bytes the file holds after the last change: those read, when nothing changed.
  std::string ToBytes() const override;

  std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const override;
  bool SectionExists(std::string_view section) const override;
  bool ValueExists(std::string_view section, std::string_view key) const override;
  std::vector<std::string> KeyNames(std::string_view section) const override;
  std::vector<std::string> SectionNames() const override;
  std::vector<std::string> SectionValues(std::string_view section) const override;

  // Sets the key: its line keeps everything up to the value; a missing key is added
  // after the section's last line that is neither blank nor a comment, a missing
  // section at the end of the file (created when missing).
  IoResult WriteString(std::string_view section, std::string_view key, std::string_view value) override;
  // Removes the key's line; nothing is saved when there is no such key.
  IoResult DeleteKey(std::string_view section, std::string_view key) override;
  // Removes the section's header and every line up to the next header; nothing is
  // saved when there is no such section.
  IoResult EraseSection(std::string_view section) override;

  // Renames the key's line, which keeps its value, its place and everything around it.
  // Only when the file exists, the section has the key and no other key of the section
  // bears the new name (a later duplicate of the old name is then read in its place). A
  // name that would not read back as itself (blanks around it, a "=") is refused too.
  // *renamed tells whether the key was renamed.
  IoResult RenameKey(std::string_view section, std::string_view key, std::string_view newName, bool* renamed);

 private:
  // A piece of store_.
  struct Span {
    std::size_t offset = 0;
    std::size_t length = 0;
  };
  struct Line {
    Span content;    // the stored bytes, without the line break
    Span text;       // decoded; the same span as content when the bytes are the text
    Span lineBreak;  // as stored; empty for a last line without one
    bool indexed = false;  // the first line of its key, the one the index points at
  };
  struct Section {
    std::string name;
    std::vector<Line> lines;  // lines[0] is the header, except in the preamble
    NoCaseIndex keys;         // the first line of each key
    mutable std::size_t nextToTry = 0;  // the line after the last key found
  };

  std::string_view View(Span span) const { return std::string_view(store_).substr(span.offset, span.length); }
  std::string_view TextOf(const Line& line) const { return View(line.text); }
  Span Store(std::string_view piece);

  void IndexKey(Section& section, std::size_t line);
  void IndexKeys(Section& section);
  std::optional<std::size_t> FindKey(const Section& section, std::string_view key) const;  // its first line
  std::optional<std::size_t> IndexOf(std::string_view section) const;
  const Section* Find(std::string_view section) const;
  Line MakeLine(std::string_view text);
  void SetText(Line& line, std::string_view text);
  void ConvertToUtf8();
  // Gives a line without line break (the file's last) one.
  void EndLine(Line& line);
  void InsertLine(Section& section, std::size_t position, const Line& line);
  void SetValue(std::string_view section, std::string_view key, std::string_view value);
  void IndexSections();
  // Saves the changed contents; after a failure the object reads the file again.
  IoResult Commit();

  bool exists_ = false;
  IoResult loadError_;
  TextEncoding encoding_ = TextEncoding::kAnsi;
  std::string mark_;  // the byte-order mark as stored
  // The file's bytes as read, then the decoded texts that differ from their bytes and
  // the texts and bytes of changed lines: lines cost no allocation each.
  std::string store_;
  Span lineBreak_;                 // for new lines: the first line break of the file
  std::vector<Section> sections_;  // sections_[0] holds the lines before the first header
  NoCaseIndex byName_;             // the first section of each name
};

}  // namespace core
