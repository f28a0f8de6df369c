#include "tests/lexmod/ExportTable.h"

#include <cstdint>

namespace lexmodtest {

namespace {

// Little-endian fields of a file image; a read outside the image marks it broken and
// gives 0, so that a damaged table ends the walk instead of reading past the bytes.
class Image {
 public:
  explicit Image(std::string_view bytes) : bytes_(bytes) {}

  bool Broken() const { return broken_; }
  // Marks the image broken; 0 stands for the value that is not there.
  std::uint64_t Fail() {
    broken_ = true;
    return 0;
  }

  std::uint64_t Field(std::uint64_t offset, std::size_t size) {
    if (offset > bytes_.size() || bytes_.size() - offset < size) return Fail();
    std::uint64_t value = 0;
    for (std::size_t i = size; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes_[offset + i]);
    return value;
  }
  std::uint64_t U16(std::uint64_t offset) { return Field(offset, 2); }
  std::uint64_t U32(std::uint64_t offset) { return Field(offset, 4); }
  std::uint64_t U64(std::uint64_t offset) { return Field(offset, 8); }

  // The zero-terminated text at offset.
  std::string Text(std::uint64_t offset) {
    const std::size_t end = offset < bytes_.size() ? bytes_.find('\0', offset) : std::string_view::npos;
    if (end == std::string_view::npos) {
      Fail();
      return {};
    }
    return std::string(bytes_.substr(offset, end - offset));
  }

 private:
  std::string_view bytes_;
  bool broken_ = false;
};

// PE32+: the export directory is the first data directory of the optional header; its
// name table holds the addresses of the exported names.
std::optional<std::set<std::string>> PeExports(Image& image) {
  constexpr std::uint64_t kPe32Plus = 0x20B;
  constexpr std::uint64_t kDataDirectories = 112;  // offset in the PE32+ optional header
  constexpr std::uint64_t kSectionHeaderSize = 40;
  const std::uint64_t pe = image.U32(0x3C);
  if (image.U32(pe) != 0x4550 || image.U16(pe + 24) != kPe32Plus) return std::nullopt;  // "PE\0\0"
  const std::uint64_t sectionCount = image.U16(pe + 6);
  const std::uint64_t sections = pe + 24 + image.U16(pe + 20);
  const std::uint64_t exportDirectory = image.U32(pe + 24 + kDataDirectories);
  // A relative virtual address, mapped to its file offset through the section table.
  auto fileOffset = [&](std::uint64_t address) -> std::uint64_t {
    for (std::uint64_t i = 0; i < sectionCount; ++i) {
      const std::uint64_t header = sections + i * kSectionHeaderSize;
      const std::uint64_t start = image.U32(header + 12);
      const std::uint64_t size = image.U32(header + 16);
      if (address >= start && address - start < size) return image.U32(header + 20) + (address - start);
    }
    return image.Fail();
  };
  std::set<std::string> names;
  if (exportDirectory == 0) return names;
  const std::uint64_t directory = fileOffset(exportDirectory);
  const std::uint64_t nameCount = image.U32(directory + 24);
  const std::uint64_t nameTable = fileOffset(image.U32(directory + 32));
  for (std::uint64_t i = 0; i < nameCount && !image.Broken(); ++i)
    names.insert(image.Text(fileOffset(image.U32(nameTable + 4 * i))));
  return names;
}

// ELF64: the dynamic symbol table's section names its string table; a symbol whose
// section index is not 0 (undefined) is defined by the module.
std::optional<std::set<std::string>> ElfExports(Image& image) {
  constexpr std::uint64_t kDynamicSymbols = 11;  // SHT_DYNSYM
  constexpr std::uint64_t kSymbolSize = 24;
  if (image.Field(4, 1) != 2 || image.Field(5, 1) != 1) return std::nullopt;  // 64-bit, little-endian
  const std::uint64_t sectionTable = image.U64(0x28);
  const std::uint64_t sectionSize = image.U16(0x3A);
  const std::uint64_t sectionCount = image.U16(0x3C);
  std::set<std::string> names;
  for (std::uint64_t i = 0; i < sectionCount && !image.Broken(); ++i) {
    const std::uint64_t section = sectionTable + i * sectionSize;
    if (image.U32(section + 4) != kDynamicSymbols) continue;
    const std::uint64_t symbols = image.U64(section + 24);
    const std::uint64_t count = image.U64(section + 32) / kSymbolSize;
    const std::uint64_t strings = image.U64(sectionTable + image.U32(section + 40) * sectionSize + 24);
    for (std::uint64_t s = 0; s < count && !image.Broken(); ++s) {
      const std::uint64_t symbol = symbols + s * kSymbolSize;
      const std::uint64_t nameOffset = image.U32(symbol);
      if (nameOffset != 0 && image.U16(symbol + 6) != 0) names.insert(image.Text(strings + nameOffset));
    }
  }
  return names;
}

}  // namespace

std::optional<std::set<std::string>> ExportedNames(std::string_view bytes) {
  Image image(bytes);
  std::optional<std::set<std::string>> names;
  if (bytes.starts_with("MZ")) names = PeExports(image);
  if (bytes.starts_with("\x7F" "ELF")) names = ElfExports(image);
  if (image.Broken()) return std::nullopt;
  return names;
}

}  // namespace lexmodtest
