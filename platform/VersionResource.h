#pragma once
// Version resources of program files: what the system reports for a file's version
// block (the fixed file information, the translation table and the string tables).
// Module images are read by our own parser (the VS_VERSIONINFO resource); our own ELF
// programs carry their fixed version in an ELF note (VersionNote below), which the same
// call reads.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The fixed file information record (VS_FIXEDFILEINFO), field by field.
struct FixedFileInfo {
  std::uint32_t signature = 0;  // kFixedFileInfoSignature
  std::uint32_t structVersion = 0;
  std::uint32_t fileVersionMS = 0;  // major << 16 | minor
  std::uint32_t fileVersionLS = 0;  // release << 16 | build
  std::uint32_t productVersionMS = 0;
  std::uint32_t productVersionLS = 0;
  std::uint32_t fileFlagsMask = 0;
  std::uint32_t fileFlags = 0;
  std::uint32_t fileOS = 0;
  std::uint32_t fileType = 0;
  std::uint32_t fileSubtype = 0;
  std::uint32_t fileDateMS = 0;
  std::uint32_t fileDateLS = 0;

  bool operator==(const FixedFileInfo&) const = default;
};
inline constexpr std::uint32_t kFixedFileInfoSignature = 0xFEEF04BD;

// One entry of "\VarFileInfo\Translation".
struct VersionTranslation {
  std::uint16_t language = 0;
  std::uint16_t codePage = 0;

  bool operator==(const VersionTranslation&) const = default;
};

struct VersionString {
  std::string name;
  std::string value;  // UTF-8

  bool operator==(const VersionString&) const = default;
};

// One table of "\StringFileInfo", named by language and code page in hexadecimal
// ("040904E4"), in the letter case the file has.
struct VersionStringTable {
  std::string name;
  std::vector<VersionString> strings;  // in file order

  bool operator==(const VersionStringTable&) const = default;
};

struct VersionResource {
  std::optional<FixedFileInfo> fixed;  // absent when the block has no valid record
  std::vector<VersionTranslation> translations;
  std::vector<VersionStringTable> stringTables;

  bool operator==(const VersionResource&) const = default;
};

// The version resource of a program file; empty when the file cannot be read or has
// none. Damaged files give an empty result, never a partial one from outside the file.
std::optional<VersionResource> ReadVersionResource(const std::string& path);

// The ELF note that carries the fixed version of our own programs: owner name
// "Norvane", type kVersionNoteType, and the four 32-bit words of the fixed file and
// product version in the file's byte order. The note lives in an allocated section of
// its own, so it lands in a PT_NOTE segment and survives stripping.
#define NORVANE_VERSION_NOTE_SECTION ".note.norvane.version"
inline constexpr std::uint32_t kVersionNoteType = 1;
inline constexpr char kVersionNoteOwner[8] = "Norvane";

struct VersionNote {
  std::uint32_t nameSize = sizeof kVersionNoteOwner;
  std::uint32_t descriptionSize = 4 * sizeof(std::uint32_t);
  std::uint32_t type = kVersionNoteType;
  char owner[sizeof kVersionNoteOwner] = "Norvane";
  std::uint32_t fileVersionMS = 0;
  std::uint32_t fileVersionLS = 0;
  std::uint32_t productVersionMS = 0;
  std::uint32_t productVersionLS = 0;
};
static_assert(sizeof(VersionNote) == 36, "the note is laid out without padding");

// The note for a version written "major.minor.release.build" (each part 0-65535), as
// file and product version. Anything else does not compile.
consteval VersionNote MakeVersionNote(std::string_view version) {
  std::uint32_t parts[4] = {};
  std::size_t count = 0;
  bool digitSeen = false;
  for (const char c : version) {
    if (c == '.') {
      if (!digitSeen || ++count == 4) throw "a version has four parts";
      digitSeen = false;
    } else if (c >= '0' && c <= '9') {
      parts[count] = parts[count] * 10 + static_cast<std::uint32_t>(c - '0');
      if (parts[count] > 0xFFFF) throw "a version part is at most 65535";
      digitSeen = true;
    } else {
      throw "a version holds digits and points only";
    }
  }
  if (!digitSeen || count != 3) throw "a version has four parts";
  VersionNote note;
  note.fileVersionMS = note.productVersionMS = parts[0] << 16 | parts[1];
  note.fileVersionLS = note.productVersionLS = parts[2] << 16 | parts[3];
  return note;
}

// Gives the program that is linked with this line the fixed version "a.b.c.d" where
// ReadVersionResource finds it. Written once, at namespace scope, in the program's sources.
// (Aligned explicitly: the compiler may align large objects more than a note allows.)
#define NORVANE_PROGRAM_VERSION(version)                                                       \
  [[gnu::used, gnu::section(NORVANE_VERSION_NOTE_SECTION)]] alignas(4) constexpr ::platform::VersionNote \
      norvaneProgramVersionNote = ::platform::MakeVersionNote(version)

}  // namespace platform
