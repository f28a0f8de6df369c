/*
 * Builds an in-memory compound file holding a single stream. After the header come the stream's
 * sectors, one directory sector with four entries, the allocation-table sectors, and extension
 * sectors that list table sectors beyond the 109 the header holds. Sector ids count from the first
 * sector after the header, so the stream starts at sector 0 and the directory directly follows it.
 * Because the table's size depends on the total sector count, which includes the table itself, the
 * sizes are fixed by iteration before any byte is written.
 */
#include "tabulex/CompoundFile.h"

#include <cstdint>
#include <vector>

namespace tabulex {

namespace {

constexpr std::size_t kSectorSize = 512;
constexpr std::size_t kMiniStreamCutoff = 4096;
// A 512-byte sector holds 128 sector ids of four bytes each.
constexpr std::size_t kIdsPerSector = kSectorSize / 4;
constexpr std::size_t kHeaderDifatEntries = 109;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

// Values are written low byte first.
void Put16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

void Put32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// Pads to the next sector boundary with the given byte.
void PadSector(std::string& out, char fill) { out.append((kSectorSize - out.size() % kSectorSize) % kSectorSize, fill); }

// One 128-byte directory entry.
void PutEntry(std::string& out, std::u16string_view name, std::uint8_t type, std::uint32_t child,
              std::uint32_t start, std::uint32_t size) {
  const std::size_t begin = out.size();
  for (const char16_t c : name) Put16(out, static_cast<std::uint16_t>(c));
  // Pads the name to its 64-byte field.
  out.append(64 - name.size() * 2, '\0');
  // The length is in bytes and includes a terminating zero: a 10-unit name gives 22, and an empty
  // name gives 0.
  Put16(out, static_cast<std::uint16_t>(name.empty() ? 0 : (name.size() + 1) * 2));
  out += static_cast<char>(type);
  out += static_cast<char>(type == 0 ? 0 : 1);  // black in the red-black tree
  Put32(out, kNoStream);  // left sibling
  Put32(out, kNoStream);  // right sibling
  Put32(out, child);
  out.append(16 + 4 + 8 + 8, '\0');  // class id, state bits, creation and modification times
  Put32(out, start);
  Put32(out, size);
  Put32(out, 0);  // high part of the size
  // The fields add up to 128 bytes, so this only holds each entry to that fixed length.
  out.resize(begin + 128, '\0');
}

}  // namespace

std::string CompoundFileWithStream(std::u16string_view name, std::string stream) {
  // Padding to the cutoff keeps the stream out of a mini stream, so no mini table is needed.
  if (stream.size() < kMiniStreamCutoff) stream.resize(kMiniStreamCutoff, '\0');
  const std::size_t streamSize = stream.size();
  const std::size_t streamSectors = (streamSize + kSectorSize - 1) / kSectorSize;
  // The sectors: the stream, one directory sector, the allocation table, and the
  // sectors that list the table's sectors beyond the 109 the header holds.
  std::size_t fatSectors = 0;
  std::size_t difatSectors = 0;
  // Repeats until the counts stop changing. For a 4096-byte stream, there are 8 stream sectors
  // plus the directory, which needs one table sector; the total of 10 still needs one, so the loop
  // ends. Each extension sector lists 127 table sectors plus a link to the next one.
  for (;;) {
    const std::size_t total = streamSectors + 1 + fatSectors + difatSectors;
    const std::size_t neededFat = (total + kIdsPerSector - 1) / kIdsPerSector;
    const std::size_t neededDifat =
        neededFat > kHeaderDifatEntries ? (neededFat - kHeaderDifatEntries + kIdsPerSector - 2) / (kIdsPerSector - 1) : 0;
    if (neededFat == fatSectors && neededDifat == difatSectors) break;
    fatSectors = neededFat;
    difatSectors = neededDifat;
  }
  const auto directorySector = static_cast<std::uint32_t>(streamSectors);
  const std::uint32_t firstFat = directorySector + 1;
  const auto firstDifat = static_cast<std::uint32_t>(firstFat + fatSectors);

  std::string file;
  file.reserve(kSectorSize * (1 + streamSectors + 1 + fatSectors + difatSectors));
  file += "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
  file.append(16, '\0');  // class id
  Put16(file, 0x003E);    // minor version
  Put16(file, 0x0003);    // major version: sectors of 512 bytes
  Put16(file, 0xFFFE);    // little-endian
  Put16(file, 9);         // sector size 2^9
  Put16(file, 6);         // mini sector size 2^6
  file.append(6, '\0');
  Put32(file, 0);  // directory sectors (none counted in version 3)
  Put32(file, static_cast<std::uint32_t>(fatSectors));
  Put32(file, directorySector);
  Put32(file, 0);  // transaction signature
  Put32(file, kMiniStreamCutoff);
  Put32(file, kEndOfChain);  // no mini allocation table
  Put32(file, 0);
  Put32(file, difatSectors > 0 ? firstDifat : kEndOfChain);
  Put32(file, static_cast<std::uint32_t>(difatSectors));
  // The header lists the first 109 table sectors; unused slots are free.
  for (std::size_t i = 0; i < kHeaderDifatEntries; ++i)
    Put32(file, i < fatSectors ? firstFat + static_cast<std::uint32_t>(i) : kFreeSector);

  file += stream;
  // Padding makes the directory start on a sector boundary, at sector directorySector.
  PadSector(file, '\0');

  // The root has child 1, the stream's entry, and no mini-stream start; the two unused entries
  // fill the directory's 512-byte sector.
  PutEntry(file, u"Root Entry", 5, 1, kEndOfChain, 0);
  PutEntry(file, name, 2, kNoStream, 0, static_cast<std::uint32_t>(streamSize));
  PutEntry(file, u"", 0, kNoStream, 0, 0);
  PutEntry(file, u"", 0, kNoStream, 0, 0);

  std::vector<std::uint32_t> fat(fatSectors * kIdsPerSector, kFreeSector);
  for (std::size_t i = 0; i + 1 < streamSectors; ++i) fat[i] = static_cast<std::uint32_t>(i + 1);
  // The padding guarantees at least eight stream sectors, so this index is in range.
  fat[streamSectors - 1] = kEndOfChain;
  fat[directorySector] = kEndOfChain;
  for (std::size_t i = 0; i < fatSectors; ++i) fat[firstFat + i] = kFatSector;
  for (std::size_t i = 0; i < difatSectors; ++i) fat[firstDifat + i] = kDifatSector;
  // The whole table is written, free ids included, so it fills its sectors exactly.
  for (const std::uint32_t id : fat) Put32(file, id);

  for (std::size_t d = 0; d < difatSectors; ++d) {
    for (std::size_t i = 0; i < kIdsPerSector - 1; ++i) {
      const std::size_t fatIndex = kHeaderDifatEntries + d * (kIdsPerSector - 1) + i;
      Put32(file, fatIndex < fatSectors ? firstFat + static_cast<std::uint32_t>(fatIndex) : kFreeSector);
    }
    // The last extension sector ends the chain; each earlier one links to the next.
    Put32(file, d + 1 < difatSectors ? firstDifat + static_cast<std::uint32_t>(d + 1) : kEndOfChain);
  }
  return file;
}

}  // namespace tabulex
