/*
 * Runs the real setup program twice inside a throwaway state folder under the temporary folder: a
 * silent install from a copy of the media, then the silent clean-up through the setup copy that
 * install left. It compares a snapshot taken before the install with one taken after the clean-up.
 * A snapshot walks the whole state folder into one sorted map keyed by group and relative name,
 * reading the registry's .reg files as values instead of listing them. ReportDifferences appends
 * the differences and raises the exit code after any failures TRun::Fail recorded, and
 * FormatRoundTrip and FormatDifferenceJson only render that result.
 */
#include "setup/check/RoundTrip.h"

#include <algorithm>
#include <map>

#include "core/Lists.h"
#include "core/Text.h"
#include "platform/Environment.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/System.h"
#include "setup/check/Findings.h"
#include "setup/services/PathUtils.h"

namespace setup::check {
namespace {

// The kinds of what an installation leaves, in the order they are reported.
enum class TGroup { kFiles, kFolders, kRegistry, kShortcuts, kCommonFiles };
// Indexed by the TGroup value, so the order here must match the enum's.
constexpr std::string_view kGroupNames[] = {"files", "folders", "registry values", "shortcuts", "common files"};

// Everything below the state folder, each entry with its value (a registry value's data,
// empty for files and folders), by group and name.
using TSnapshot = std::map<std::pair<TGroup, std::string>, std::string>;

// Compared against lower-cased relative names, so it stays lower-case; the trailing backslash
// makes starts_with match only entries inside the folder.
const std::string kCommonFiles = "drive_c\\program files\\common files\\";

// Every entry of a folder is listed, hidden ones and folders too.
constexpr std::uint32_t kEveryEntry = platform::attr::kDirectory | platform::attr::kHidden | platform::attr::kSystem;

// The temporary folder holds the runs' logs and hand-over copies, which stay by design.
bool IsBookkeeping(const std::string& folded) {
  // Takes the lower-cased path relative to the state folder; the temp folder and everything in it,
  // platform.ini, and the registry folder and its lock are kept out of every snapshot, so they
  // never show as differences.
  return folded.starts_with("drive_c\\temp\\") || folded == "drive_c\\temp" || folded == "platform.ini" ||
         folded == "registry\\.lock" || folded == "registry";
}

// A "[key]" line sets the current key, and each value line under it becomes an entry named
// key\name with the text after the '=' as its data; lines before any key, and lines with neither a
// leading '@' nor a '"=' pair, are skipped.
void AddRegistryValues(const std::string& file, TSnapshot& snapshot) {
  const std::optional<std::string> bytes = platform::ReadFileBytes(file);
  if (!bytes) return;
  std::string key;
  for (std::string line : core::SplitPlainList(*bytes, '\n')) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with('[') && line.ends_with(']')) {
      key = line.substr(1, line.size() - 2);
      continue;
    }
    // For a quoted name this is the closing quote, e.g. "Path"="x" gives equals 5 and nameEnd 6,
    // so the name keeps both quotes and the data is "x" with its quotes; '@' gives the name "@"
    // and data from index 2.
    const std::size_t equals = line.starts_with('@') ? 1 : line.find("\"=");
    if (key.empty() || equals == std::string::npos) continue;
    const std::size_t nameEnd = line.starts_with('@') ? 1 : equals + 1;
    snapshot[{TGroup::kRegistry, key + "\\" + line.substr(0, nameEnd)}] = line.substr(nameEnd + 1);
  }
}

// relative is the path below root, empty for root itself; map keys keep the case as found, while
// every test uses the lower-cased form.
void AddEntries(const std::string& root, const std::string& relative, TSnapshot& snapshot) {
  const std::string folder = relative.empty() ? root : JoinPath(root, relative);
  for (const platform::FindData& found : platform::FindFiles(JoinPath(folder, "*"), kEveryEntry)) {
    const std::string name = relative.empty() ? found.name : JoinPath(relative, found.name);
    const std::string folded = core::AsciiLower(name);
    // Registry files become values, not file entries.
    if (folded.starts_with("registry\\") && folded.ends_with(".reg")) {
      AddRegistryValues(JoinPath(root, name), snapshot);
      continue;
    }
    const bool folder = (found.attributes & platform::attr::kDirectory) != 0;
    // The registry folder is walked for its .reg files, even though IsBookkeeping then keeps the
    // folder itself out of the folder group.
    if (folder && folded == "registry") AddEntries(root, name, snapshot);
    if (IsBookkeeping(folded)) continue;
    if (folder) {
      // The common files folder itself is not recorded, only what lies in it, which goes to the
      // common files group.
      if (folded + "\\" != kCommonFiles) snapshot[{TGroup::kFolders, name}] = "";
      AddEntries(root, name, snapshot);
    } else if (folded.ends_with(".desktop")) {
      snapshot[{TGroup::kShortcuts, name}] = "";
    } else {
      snapshot[{folded.starts_with(kCommonFiles) ? TGroup::kCommonFiles : TGroup::kFiles, name}] = "";
    }
  }
}

// Called before the install, and again after the install and after the clean-up.
TSnapshot Snapshot(const std::string& root) {
  TSnapshot snapshot;
  AddEntries(root, "", snapshot);
  return snapshot;
}

// Creates the target first; the first failing folder creation or copy ends the walk and its error
// is returned, leaving what was already copied.
platform::ErrorCode CopyTree(const std::string& from, const std::string& to) {
  if (const platform::ErrorCode e = platform::ForceDirectories(to); e != platform::error::kSuccess) return e;
  for (const platform::FindData& found : platform::FindFiles(JoinPath(from, "*"), kEveryEntry)) {
    const platform::ErrorCode e = (found.attributes & platform::attr::kDirectory)
                                      ? CopyTree(JoinPath(from, found.name), JoinPath(to, found.name))
                                      : platform::CopyFile(JoinPath(from, found.name), JoinPath(to, found.name), true);
    if (e != platform::error::kSuccess) return e;
  }
  return platform::error::kSuccess;
}

// Deletes depth first and ignores every error; a symbolic link to a folder is deleted as an entry,
// not walked, and attributes are set to normal before each delete.
void RemoveTree(const std::string& folder) {
  for (const platform::FindData& found : platform::FindFiles(JoinPath(folder, "*"), kEveryEntry)) {
    const std::string path = JoinPath(folder, found.name);
    if ((found.attributes & platform::attr::kDirectory) && !platform::IsSymbolicLink(path)) {
      RemoveTree(path);
    } else {
      platform::SetFileAttributes(path, platform::attr::kNormal);
      platform::DeleteFile(path);
    }
  }
  platform::RemoveDirectory(folder);
}

// The programs started from here see the state folder as theirs, with no desktop.
void UseStateFolder(const std::string& nativeRoot) {
  // Set in this process and not restored, so they stay in force after RunRoundTrip returns.
  platform::SetEnvironmentVariable("NORVANE_ROOT", nativeRoot);
  platform::SetEnvironmentVariable("HOME", nativeRoot + "/home");
  platform::SetEnvironmentVariable("TMPDIR", nativeRoot + "/drive_c/temp");
  for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DESKTOP_DIR", "DISPLAY"})
    platform::SetEnvironmentVariable(name, std::nullopt);
}

// Keeps a path with spaces as one argument of the command line.
std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// The copy of the setup program the installation left beside its clean-up record.
std::optional<std::string> InstalledProgram(const TSnapshot& before, const TSnapshot& after) {
  // Only files new since the first snapshot and named setup plus the executable suffix (any case)
  // qualify; the first whose folder also holds a CLEANUP.INI in the after snapshot, in any group,
  // is returned.
  const std::string program = "setup" + std::string(platform::kExecutableSuffix);
  for (const auto& [entry, unused] : after) {
    if (entry.first != TGroup::kFiles || before.contains(entry)) continue;
    if (!core::EqualsNoCase(FileNamePart(kFileName, entry.second), program)) continue;
    const std::string record = JoinPath(FileNamePart(kDirectory, entry.second), "CLEANUP.INI");
    if (std::any_of(after.begin(), after.end(),
                    [&](const auto& other) { return core::EqualsNoCase(other.first.second, record); }))
      return entry.second;
  }
  return std::nullopt;
}

struct TRun {
  std::string root;  // drive form, without the final backslash
  TRoundTrip result;

  // program and folder are relative to the state folder; returns the exit code, or -1 after
  // recording the failure when the program cannot start, so a negative code is already reported.
  int Start(const std::string& program, const std::string& arguments, const std::string& folder) {
    const platform::StartResult started =
        platform::StartProcess(Quoted(JoinPath(root, program)) + " " + arguments, JoinPath(root, folder), true);
    if (started.error != platform::error::kSuccess) {
      Fail(program + " cannot be started: " + platform::ErrorMessage(started.error));
      return -1;
    }
    return static_cast<int>(started.exitCode);
  }
  void Fail(const std::string& line) {
    result.differences.push_back({"run", "failed", line, "", ""});
    // Any failed run makes the whole round trip exit 2.
    result.exitCode = 2;
  }
};

// Entries only in after "stay", entries in both with different data are "changed" (only registry
// values carry data), and entries only in before are "gone"; they follow any failed runs already
// in result, in TGroup order because groups is a map ordered by that enum.
void ReportDifferences(const TSnapshot& before, const TSnapshot& after, TRoundTrip& result) {
  std::map<TGroup, std::vector<TDifference>> groups;
  const auto add = [&](TGroup group, std::string change, const std::string& name, std::string value, std::string was) {
    groups[group].push_back(
        {std::string(kGroupNames[static_cast<int>(group)]), std::move(change), name, std::move(value), std::move(was)});
  };
  for (const auto& [entry, value] : after) {
    const auto was = before.find(entry);
    if (was == before.end())
      add(entry.first, "stays", entry.second, value, "");
    else if (was->second != value)
      add(entry.first, "changed", entry.second, value, was->second);
  }
  for (const auto& [entry, value] : before)
    if (!after.contains(entry)) add(entry.first, "gone", entry.second, "", "");
  for (const auto& [group, differences] : groups) {
    result.differences.insert(result.differences.end(), differences.begin(), differences.end());
    // Common files are shared with other products and stay by design.
    const bool aFile = group == TGroup::kFiles || group == TGroup::kShortcuts;
    // Files and shortcuts raise the code to 2; folders, registry values and common files raise it
    // to 1; max keeps a 2 already set by a failed run.
    result.exitCode = std::max(result.exitCode, aFile ? 2 : 1);
  }
}

std::string DifferenceLine(const TDifference& difference) {
  if (difference.change == "changed")
    return "  changed: " + difference.name + "=" + difference.value + " (was " + difference.was + ")";
  // "stays" and "gone" lines add "=data" only when there is data.
  return "  " + difference.change + ": " + difference.name + (difference.value.empty() ? "" : "=" + difference.value);
}

}  // namespace

// A failed run prints its message alone; a group heading is printed whenever the group differs
// from the previous difference's, giving one heading per group because differences arrive grouped.
std::vector<std::string> FormatRoundTrip(const TRoundTrip& result) {
  std::vector<std::string> lines;
  std::string group;
  for (const TDifference& difference : result.differences) {
    if (difference.group == "run") {
      lines.push_back(difference.name);
      continue;
    }
    if (difference.group != group) lines.push_back(difference.group + ":");
    group = difference.group;
    lines.push_back(DifferenceLine(difference));
  }
  return lines;
}

std::string FormatDifferenceJson(const TDifference& difference) {
  std::string json = "{\"group\":" + JsonString(difference.group) + ",\"change\":" + JsonString(difference.change) +
                     ",\"name\":" + JsonString(difference.name);
  // Empty value and was are left out, so a registry value with empty data prints without a value
  // field.
  if (!difference.value.empty()) json += ",\"value\":" + JsonString(difference.value);
  if (!difference.was.empty()) json += ",\"was\":" + JsonString(difference.was);
  return json + "}";
}

// Lays out the state first: the media under drive_c\media with every setup_* language module and
// the setup program from programFolder, temp and home folders, and a platform.ini placing the
// common program and desktop folders inside the native root.
TRoundTrip RunRoundTrip(const std::string& media, const std::string& programFolder) {
  TRun run;
  const std::optional<std::string> root = platform::CreatePrivateFolder(platform::GetTempFolder(), "setup-check");
  // The native form is what the environment variables and platform.ini receive; file calls here
  // use the drive form.
  const std::optional<std::string> nativeRoot = root ? platform::ToNativePath(*root) : std::nullopt;
  if (!nativeRoot) {
    run.Fail("no private state folder can be made in " + platform::GetTempFolder());
    return run.result;
  }
  // Without the final backslash, so JoinPath and Start build paths below it.
  run.root = ExcludeTrailingBackslash(*root);
  // For a script file the media is the folder it lies in.
  const std::string mediaFolder = platform::DirectoryExists(media) ? media : FileNamePart(kDirectory, media);
  const std::string program = "setup" + std::string(platform::kExecutableSuffix);
  platform::ErrorCode copied = CopyTree(mediaFolder, JoinPath(run.root, "drive_c\\media"));
  // Each copy runs only while every earlier one succeeded, so copied holds the first error.
  for (const platform::FindData& module :
       platform::FindFiles(JoinPath(programFolder, "setup_*" + std::string(platform::kLibrarySuffix)), 0))
    if (copied == platform::error::kSuccess)
      copied = platform::CopyFile(JoinPath(programFolder, module.name), JoinPath(run.root, "drive_c\\media\\" + module.name), true);
  if (copied == platform::error::kSuccess)
    copied = platform::CopyFile(JoinPath(programFolder, program), JoinPath(run.root, "drive_c\\media\\" + program), true);
  // Made before the first snapshot, so they never count as left by the install.
  platform::ForceDirectories(JoinPath(run.root, "drive_c\\temp"));
  platform::ForceDirectories(JoinPath(run.root, "home"));
  platform::WriteFileAtomic(JoinPath(run.root, "platform.ini"),
                            "[Folders]\nCommonPrograms=" + *nativeRoot + "/common/programs\nCommonDesktop=" +
                                *nativeRoot + "/common/desktop\n");
  // The failure message is the only entry, and the state folder is removed before returning.
  if (copied != platform::error::kSuccess) {
    run.Fail("the media cannot be copied: " + platform::ErrorMessage(copied));
    RemoveTree(run.root);
    return run.result;
  }
  // Set only once the state is ready and before any program runs.
  UseStateFolder(*nativeRoot);

  // Taken after the media is copied, so the media shows up only if a run removes or changes it.
  const TSnapshot before = Snapshot(run.root);
  // A negative code was already reported by Start; a positive one is recorded here, the clean-up
  // is skipped, and the differences are still reported.
  if (const int code = run.Start("drive_c\\media\\" + program, "/Q", "drive_c\\media"); code != 0) {
    if (code > 0) run.Fail("setup /Q ended with exit code " + std::to_string(code));
  } else {
    const TSnapshot installed = Snapshot(run.root);
    if (const std::optional<std::string> copy = InstalledProgram(before, installed)) {
      // The clean-up runs from the installed copy's own folder.
      const int cleanUp = run.Start(*copy, "/CleanUp /Q", FileNamePart(kDirectory, *copy));
      if (cleanUp > 0) run.Fail(*copy + " /CleanUp /Q ended with exit code " + std::to_string(cleanUp));
    } else {
      run.Fail("the installation left no copy of setup beside a clean-up record");
    }
  }
  // The after snapshot follows both runs, or only the first when it failed.
  ReportDifferences(before, Snapshot(run.root), run.result);
  RemoveTree(run.root);
  return run.result;
}

}  // namespace setup::check
