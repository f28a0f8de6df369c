// The version note of our own ELF programs, found through the program headers' PT_NOTE
// segments (which stripping keeps). Both ELF classes and byte orders are read.
#include <cstring>

#include "platform/VersionParsers.h"

namespace platform {

namespace {

constexpr std::uint32_t kNoteSegment = 4;  // PT_NOTE
constexpr std::uint64_t kMaxTable = 1 << 20;  // more is no program header table

class ElfFile {
 public:
  explicit ElfFile(const ByteSource& file) : file_(file) {}

  // Reads the header; false when the file is no ELF file.
  bool Open() {
    if (!file_.Read(0, 52, header_) || header_.compare(0, 4, "\x7F" "ELF") != 0) return false;
    wide_ = header_[4] == 2;
    bigEndian_ = header_[5] == 2;
    return (header_[4] == 1 || header_[4] == 2) && (header_[5] == 1 || header_[5] == 2) &&
           (!wide_ || file_.Read(0, 64, header_));
  }

  std::optional<FixedFileInfo> VersionNote() const {
    const std::uint64_t tableOffset = wide_ ? Field(header_, 32, 8) : Field(header_, 28, 4);
    const std::uint64_t entrySize = Field(header_, wide_ ? 54 : 42, 2);
    const std::uint64_t count = Field(header_, wide_ ? 56 : 44, 2);
    std::string table;
    if (entrySize < (wide_ ? 56u : 32u) || entrySize * count > kMaxTable ||
        !file_.Read(tableOffset, static_cast<std::size_t>(entrySize * count), table))
      return std::nullopt;
    for (std::uint64_t i = 0; i < count; ++i) {
      const std::string_view entry = std::string_view(table).substr(i * entrySize, entrySize);
      if (Field(entry, 0, 4) != kNoteSegment) continue;
      const std::uint64_t offset = wide_ ? Field(entry, 8, 8) : Field(entry, 4, 4);
      const std::uint64_t size = wide_ ? Field(entry, 32, 8) : Field(entry, 16, 4);
      const std::uint64_t alignment = wide_ ? Field(entry, 48, 8) : Field(entry, 28, 4);
      std::string notes;
      if (size > kMaxTable || !file_.Read(offset, static_cast<std::size_t>(size), notes)) continue;
      if (auto fixed = FindInNotes(notes, alignment == 8 ? 8 : 4)) return fixed;
    }
    return std::nullopt;
  }

 private:
  // An unsigned field of 2, 4 or 8 bytes in the file's byte order.
  std::uint64_t Field(std::string_view bytes, std::size_t offset, std::size_t size) const {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
      const std::size_t at = bigEndian_ ? offset + i : offset + size - 1 - i;
      value = value << 8 | static_cast<unsigned char>(bytes[at]);
    }
    return value;
  }

  // Walks the notes of one segment: size of name, size of description, type, then the
  // name and the description, each padded to the alignment.
  std::optional<FixedFileInfo> FindInNotes(std::string_view notes, std::uint64_t alignment) const {
    const auto padded = [alignment](std::uint64_t size) { return (size + alignment - 1) / alignment * alignment; };
    std::uint64_t pos = 0;
    while (pos + 12 <= notes.size()) {
      const std::uint64_t nameSize = Field(notes, pos, 4);
      const std::uint64_t descriptionSize = Field(notes, pos + 4, 4);
      const std::uint64_t type = Field(notes, pos + 8, 4);
      const std::uint64_t name = pos + 12;
      const std::uint64_t description = name + padded(nameSize);
      if (description + descriptionSize > notes.size()) return std::nullopt;
      if (type == kVersionNoteType && nameSize == sizeof kVersionNoteOwner && descriptionSize >= 16 &&
          std::memcmp(notes.data() + name, kVersionNoteOwner, sizeof kVersionNoteOwner) == 0) {
        FixedFileInfo fixed;
        fixed.signature = kFixedFileInfoSignature;
        fixed.structVersion = 0x10000;
        fixed.fileVersionMS = static_cast<std::uint32_t>(Field(notes, description, 4));
        fixed.fileVersionLS = static_cast<std::uint32_t>(Field(notes, description + 4, 4));
        fixed.productVersionMS = static_cast<std::uint32_t>(Field(notes, description + 8, 4));
        fixed.productVersionLS = static_cast<std::uint32_t>(Field(notes, description + 12, 4));
        return fixed;
      }
      pos = description + padded(descriptionSize);
    }
    return std::nullopt;
  }

  const ByteSource& file_;
  std::string header_;
  bool wide_ = false;       // ELFCLASS64
  bool bigEndian_ = false;  // ELFDATA2MSB
};

}  // namespace

std::optional<FixedFileInfo> FindElfVersionNote(const ByteSource& file) {
  ElfFile elf(file);
  if (!elf.Open()) return std::nullopt;
  return elf.VersionNote();
}

}  // namespace platform
