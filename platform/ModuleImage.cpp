// The version block of a module image (PE32 or PE32+): the resource directory named by
// the optional header, followed through its three levels (type, name, language) by
// addresses mapped to file offsets through the section table.
#include <algorithm>
#include <vector>

#include "platform/VersionParsers.h"

namespace platform {

namespace {

constexpr std::uint32_t kVersionResourceType = 16;  // RT_VERSION
constexpr std::uint32_t kVersionResourceName = 1;   // VS_VERSION_INFO
constexpr std::uint32_t kSubdirectoryFlag = 0x80000000;
constexpr std::size_t kResourceDirectoryIndex = 2;
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::size_t kMaxVersionBlock = 0xFFFF;  // its length is a 16-bit field

struct Section {
  std::uint64_t address = 0;  // relative virtual address
  std::uint64_t rawSize = 0;
  std::uint64_t rawOffset = 0;
};

class ModuleImage {
 public:
  explicit ModuleImage(const ByteSource& file) : file_(file) {}

  // Reads the headers; false when the file is no module image.
  bool Open() {
    std::string dosHeader;
    if (!file_.Read(0, 64, dosHeader) || dosHeader.compare(0, 2, "MZ") != 0) return false;
    const std::uint64_t peOffset = Le32(dosHeader, 0x3C);
    std::string fileHeader;
    if (!file_.Read(peOffset, 24, fileHeader) || fileHeader.compare(0, 4, std::string_view("PE\0\0", 4)) != 0)
      return false;
    const std::size_t sectionCount = Le16(fileHeader, 6);
    const std::size_t optionalSize = Le16(fileHeader, 20);
    std::string optionalHeader;
    if (optionalSize < 2 || !file_.Read(peOffset + 24, optionalSize, optionalHeader)) return false;
    std::size_t directories = 0;  // offset of the data directories
    switch (Le16(optionalHeader, 0)) {
      case 0x10B:  // PE32
        directories = 96;
        break;
      case 0x20B:  // PE32+
        directories = 112;
        break;
      default:
        return false;
    }
    const std::size_t entry = directories + 8 * kResourceDirectoryIndex;
    if (entry + 8 > optionalSize || Le32(optionalHeader, directories - 4) <= kResourceDirectoryIndex) return false;
    resourceAddress_ = Le32(optionalHeader, entry);
    std::string table;
    if (resourceAddress_ == 0 ||
        !file_.Read(peOffset + 24 + optionalSize, sectionCount * kSectionHeaderSize, table))
      return false;
    for (std::size_t i = 0; i < sectionCount; ++i) {
      const std::size_t at = i * kSectionHeaderSize;
      sections_.push_back({Le32(table, at + 12), Le32(table, at + 16), Le32(table, at + 20)});
    }
    return true;
  }

  // The version block, when the resource tree has one.
  std::optional<std::string> VersionBlock() const {
    const auto names = Subdirectory(0, kVersionResourceType);
    const auto languages = names ? Subdirectory(*names, kVersionResourceName) : std::nullopt;
    const auto dataEntry = languages ? FirstDataEntry(*languages) : std::nullopt;
    std::string entry;
    if (!dataEntry || !ReadResource(*dataEntry, 16, entry)) return std::nullopt;
    const std::size_t size = std::min<std::size_t>(Le32(entry, 4), kMaxVersionBlock);
    std::string block;
    if (!ReadAddress(Le32(entry, 0), size, block)) return std::nullopt;
    return block;
  }

 private:
  // Bytes at a relative virtual address, all within one section's raw data.
  bool ReadAddress(std::uint64_t address, std::size_t length, std::string& out) const {
    for (const Section& section : sections_) {
      if (address >= section.address && address - section.address + length <= section.rawSize)
        return file_.Read(section.rawOffset + (address - section.address), length, out);
    }
    return false;
  }

  // Bytes at an offset within the resource tree.
  bool ReadResource(std::uint64_t offset, std::size_t length, std::string& out) const {
    return ReadAddress(resourceAddress_ + offset, length, out);
  }

  // The entries of the directory at offset: (name or identifier, data) pairs.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> Entries(std::uint64_t offset) const {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;
    std::string header;
    std::string table;
    if (!ReadResource(offset, 16, header)) return entries;
    const std::size_t count = std::size_t{Le16(header, 12)} + Le16(header, 14);
    if (!ReadResource(offset + 16, count * 8, table)) return entries;
    for (std::size_t i = 0; i < count; ++i) entries.emplace_back(Le32(table, i * 8), Le32(table, i * 8 + 4));
    return entries;
  }

  // The subdirectory of the entry with a numeric identifier.
  std::optional<std::uint64_t> Subdirectory(std::uint64_t offset, std::uint32_t id) const {
    for (const auto& [name, data] : Entries(offset)) {
      if (name == id && (data & kSubdirectoryFlag)) return data & ~kSubdirectoryFlag;
    }
    return std::nullopt;
  }

  // The first entry that leads to data rather than to a directory.
  std::optional<std::uint64_t> FirstDataEntry(std::uint64_t offset) const {
    for (const auto& [name, data] : Entries(offset)) {
      if (!(data & kSubdirectoryFlag)) return data;
    }
    return std::nullopt;
  }

  const ByteSource& file_;
  std::uint64_t resourceAddress_ = 0;
  std::vector<Section> sections_;
};

}  // namespace

std::optional<std::string> FindModuleVersionBlock(const ByteSource& file) {
  ModuleImage image(file);
  if (!image.Open()) return std::nullopt;
  return image.VersionBlock();
}

}  // namespace platform
