#pragma once
// The zip unit: unpacking archives into the current folder, and mask lists over their
// entries.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/MemIniFile.h"
#include "setup/install/ProgressMonitor.h"

namespace setup {

// Whether the name matches at least one mask of the ";"-separated list: each ";" ends a
// mask (";;" gives an empty mask, which matches only an empty name), the text after the
// last ";" is a mask when it is not empty; an empty list matches nothing and a mask that
// cannot be parsed matches nothing.
bool MatchesMaskList(std::string_view name, std::string_view masks);

// The sum of the uncompressed sizes of the archive's entries whose bare file name
// (without the stored folder) matches the masks, as a 32-bit signed integer to which each
// entry adds the low 32 bits of its size. An archive that cannot be read counts 0; the
// unpacking reports it.
std::int32_t ArchiveMatchSize(const std::string& archiveName, std::string_view masks);

// One entry as a check of the archive sees it: its stored name ("\" between folders),
// its size, and why the unpacking would refuse it or could not write it.
struct TArchiveEntryReport {
  std::string Name;
  std::uint64_t Size = 0;
  bool IsFolder = false;
  std::string Refusal;  // empty when the entry would be unpacked
  std::string Damage;   // empty when its data reads back whole and its CRC matches
};
struct TArchiveReport {
  std::string Error;  // empty when the archive's directory could be read
  std::vector<TArchiveEntryReport> Entries;
};
// Reads the whole archive, every entry's data with its CRC, and writes nothing.
TArchiveReport InspectArchive(const std::string& archiveName);

// One file an unpacking would write: its stored name ("\" between folders) and size.
struct TPlannedFile {
  std::string Name;
  std::uint64_t Size = 0;
};
struct TArchivePlan {
  std::string Error;  // empty when the archive's directory could be read
  std::vector<TPlannedFile> Files;
};
// The files UnpackArchive would write into Folder as it stands now: the entries that
// match the masks, that it does not refuse, and that NewerOnly and UnpackMode let
// replace what Folder holds (a folder not made yet holds nothing). Writes nothing.
TArchivePlan PlanArchive(const std::string& ArchiveName, const std::vector<std::string>& MaskList, bool NewerOnly,
                         std::int32_t UnpackMode, const std::string& Folder);

// How often one entry is tried, and its read-only target checked, before it counts as
// skipped: a question that keeps being answered with Retry (or not at all) ends.
inline constexpr int kMaxEntryAttempts = 10;

// Extracts the entries of the archive that match one of the masks (stored folder and
// name together, "\" between folders) into the current folder. The outcome is read from
// Monitor.AbortFlag. Every written file is noted as an empty-valued key in CleanUpIni's
// Section, and the record saved as the unpacking goes; a failure to note or save is
// logged with its reason, and the first while CleanUpWriteFailed is clear is reported and
// sets it.
// Nothing is written outside the current folder: entries with absolute paths or drives,
// entries that climb out with "..", symbolic-link entries and entries that lead through
// a symbolic link to a place outside are skipped and logged. An entry that fails its
// check leaves no file behind.
void UnpackArchive(const std::string& ArchiveName, const std::vector<std::string>& MaskList, bool NewerOnly,
                   std::int32_t UnpackMode, std::uint16_t FileAttr, TProgressMonitor& Monitor,
                   core::MemIniFile* CleanUpIni, bool& CleanUpWriteFailed, const std::string& Section);

}  // namespace setup
