// Fuzz target: the input is a zip archive. It is measured, then unpacked silently into an
// empty target folder with a clean-up record, the filters and attributes chosen by the
// input's size. Afterwards nothing outside the target folder may have changed, nothing
// below it may be a link, every key of the record must name a file below it and every
// file below it must be named by a key (a file the record misses outlives the clean-up).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/MemIniFile.h"
#include "fuzz/FuzzState.h"
#include "platform/FileSystem.h"
#include "setup/install/ProgressMonitor.h"
#include "setup/install/zip.h"
#include "setup/services/PathUtils.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kArchiveFile = "C:\\media\\input.zip";
constexpr const char* kTargetFolder = "C:\\target";
// Beside the target folder, where an entry that climbs out lands first.
constexpr const char* kSentinelFile = "C:\\outside\\sentinel.txt";
constexpr std::string_view kSentinelText = "left alone";
// Every entry is wanted; the masks are not under test.
constexpr const char* kMask = "*";

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz_unpack_archive: %s\n", what.c_str());
  std::abort();
}

fs::path NativeOf(const std::string& path) {
  const std::optional<std::string> native = platform::ToNativePath(path);
  if (!native) Fail("no native path for " + path);
  return fs::path(*native).lexically_normal();
}

// NewerOnly, UnpackMode and FileAttr cycle with the input's size, so that the archive's
// bytes need not carry them. Names that occur twice in an archive meet the first
// entry's file and so reach the filters and the read-only check.
struct UnpackSettings {
  bool newerOnly = false;
  std::int32_t unpackMode = 0;
  std::uint16_t fileAttr = 0;
};

UnpackSettings SettingsFor(std::size_t size) {
  // Mode 1 replaces only files that exist, which an empty folder has few of: one turn in four.
  constexpr std::int32_t kUnpackModes[] = {0, 1, 0, 2};
  constexpr std::uint16_t kAttributes[] = {0, platform::attr::kReadOnly,
                                           platform::attr::kHidden | platform::attr::kSystem,
                                           platform::attr::kReadOnly | platform::attr::kArchive};
  return {size % 2 != 0, kUnpackModes[size / 2 % 4], kAttributes[size / 8 % 4]};
}

// Removes everything below the folder through the platform (which keeps its lookup
// caches in step), read-only files included.
void EmptyFolder(const std::string& folder) {
  constexpr std::uint32_t kEverything = platform::attr::kHidden | platform::attr::kSystem | platform::attr::kDirectory;
  for (const platform::FindData& found : platform::FindFiles(setup::JoinPath(folder, "*"), kEverything)) {
    const std::string path = setup::JoinPath(folder, found.name);
    if ((found.attributes & platform::attr::kReadOnly) != 0) platform::SetFileAttributes(path, 0);
    const bool isFolder = (found.attributes & platform::attr::kDirectory) != 0;
    if (isFolder) EmptyFolder(path);
    if ((isFolder ? platform::RemoveDirectory(path) : platform::DeleteFile(path)) != platform::error::kSuccess)
      Fail("cannot remove " + path);
  }
}

// Every entry of the state folder outside the target folder, by native path, with the
// size and time of files (links as links, not followed).
struct EntryState {
  fs::file_type type = fs::file_type::none;
  std::uintmax_t size = 0;
  fs::file_time_type lastWrite{};

  bool operator==(const EntryState&) const = default;
};
using Snapshot = std::map<fs::path, EntryState>;

Snapshot Outside(const fs::path& stateRoot, const fs::path& target) {
  Snapshot entries;
  for (auto it = fs::recursive_directory_iterator(stateRoot); it != fs::recursive_directory_iterator(); ++it) {
    if (it->path() == target) {
      it.disable_recursion_pending();
      continue;
    }
    EntryState& entry = entries[it->path()];
    entry.type = it->symlink_status().type();
    if (entry.type != fs::file_type::regular) continue;
    entry.size = it->file_size();
    entry.lastWrite = it->last_write_time();
  }
  return entries;
}

void CheckOutside(const Snapshot& before, const Snapshot& after) {
  for (const auto& [path, state] : after) {
    const auto found = before.find(path);
    if (found == before.end()) Fail(path.string() + " was created outside the target folder");
    if (!(found->second == state)) Fail(path.string() + " outside the target folder was changed");
  }
  if (after.size() != before.size()) Fail("something outside the target folder was removed");
}

bool IsBelow(const fs::path& path, const fs::path& folder) {
  const auto [inFolder, inPath] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return inFolder == folder.end() && inPath != path.end();
}

// The files the record's keys name, as the clean-up would find them; each must be a
// file below the target folder.
std::set<fs::path> RecordedFiles(const core::MemIniFile& record, const fs::path& target) {
  std::set<fs::path> files;
  for (const std::string& key : record.KeyNames(kTargetFolder)) {
    const fs::path native = NativeOf(setup::JoinPath(kTargetFolder, key));
    std::error_code error;
    const fs::path file = fs::canonical(native, error);
    if (error || fs::symlink_status(native).type() != fs::file_type::regular)
      Fail("the record names \"" + key + "\", which is no file");
    if (!IsBelow(file, target)) Fail("the record names \"" + key + "\", which lies outside the target folder");
    files.insert(file);
  }
  return files;
}

void CheckTarget(const fs::path& target, const std::set<fs::path>& recorded) {
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(target)) {
    const fs::file_type type = entry.symlink_status().type();
    if (type == fs::file_type::directory) continue;
    if (type != fs::file_type::regular) Fail(entry.path().string() + " is neither a file nor a folder");
    if (recorded.count(entry.path()) == 0) Fail(entry.path().string() + " is not noted in the record");
  }
}

void CheckSentinel() {
  if (platform::ReadFileBytes(kSentinelFile) != kSentinelText) Fail(std::string(kSentinelFile) + " was changed");
}

void PrepareProcess() {
  fuzzsupport::PrepareProcess();
  if (platform::ForceDirectories("C:\\outside") != platform::error::kSuccess ||
      platform::WriteFileAtomic(kSentinelFile, kSentinelText) != platform::error::kSuccess)
    Fail("cannot create " + std::string(kSentinelFile));
  if (platform::ForceDirectories(kTargetFolder) != platform::error::kSuccess)
    Fail("cannot create " + std::string(kTargetFolder));
}

// Unpacking writes into the current folder. libFuzzer reads and writes its corpus
// through relative paths between runs, so the target folder is current for the call only.
void UnpackIntoTarget(const UnpackSettings& settings, core::MemIniFile& record) {
  const std::string previous = platform::GetCurrentFolder();
  if (platform::SetCurrentFolder(kTargetFolder) != platform::error::kSuccess) Fail("cannot enter the target folder");
  setup::TProgressMonitor monitor;
  monitor.Silent = true;
  bool recordWriteFailed = false;
  setup::UnpackArchive(kArchiveFile, {kMask}, settings.newerOnly, settings.unpackMode, settings.fileAttr, monitor,
                       &record, recordWriteFailed, kTargetFolder);
  if (platform::SetCurrentFolder(previous) != platform::error::kSuccess) Fail("cannot leave the target folder");
  if (monitor.AbortFlag) Fail("a silent unpacking stopped the installation");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool prepared = (PrepareProcess(), true);
  (void)prepared;
  static const fs::path target = fs::canonical(NativeOf(kTargetFolder));
  static const fs::path stateRoot = target.parent_path().parent_path();
  EmptyFolder(kTargetFolder);
  const std::string_view archive(reinterpret_cast<const char*>(data), size);
  if (platform::WriteFileAtomic(kArchiveFile, archive) != platform::error::kSuccess) Fail("cannot write the archive");
  const Snapshot before = Outside(stateRoot, target);
  setup::ArchiveMatchSize(kArchiveFile, kMask);
  core::MemIniFile record;
  UnpackIntoTarget(SettingsFor(size), record);
  CheckOutside(before, Outside(stateRoot, target));
  CheckSentinel();
  CheckTarget(target, RecordedFiles(record, target));
  return 0;
}
