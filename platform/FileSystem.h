#pragma once
// Files and folders through the Windows path view.
//
// Every path here is a Windows-form text in UTF-8 ("C:\NORVANE\LIB", "\\srv\share\x",
// or relative to the current folder). The implementation maps drives and UNC shares to
// native folders, looks components up without regard to case and honours the
// read-only attribute itself, as Windows does, even for a privileged user.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Errors.h"
#include "platform/NoCaseIndex.h"

namespace platform {

// Attribute bits, numbered as on Windows.
namespace attr {
inline constexpr std::uint32_t kReadOnly = 0x1;
inline constexpr std::uint32_t kHidden = 0x2;
inline constexpr std::uint32_t kSystem = 0x4;
inline constexpr std::uint32_t kVolumeId = 0x8;
inline constexpr std::uint32_t kDirectory = 0x10;
inline constexpr std::uint32_t kArchive = 0x20;
inline constexpr std::uint32_t kNormal = 0x80;
inline constexpr std::uint32_t kInvalid = 0xFFFFFFFF;
}  // namespace attr

// Seconds since 1970-01-01 00:00:00 UTC.
using FileTime = std::int64_t;

// Attributes of a file or folder; attr::kInvalid when it does not exist.
std::uint32_t GetFileAttributes(const std::string& path);
// Sets read-only, hidden, system and archive; other bits are ignored.
ErrorCode SetFileAttributes(const std::string& path, std::uint32_t attributes);

bool FileExists(const std::string& path);       // exists and is not a folder
bool DirectoryExists(const std::string& path);  // exists and is a folder

std::optional<std::uint64_t> GetFileSize(const std::string& path);
std::optional<FileTime> GetFileTime(const std::string& path);  // last write
ErrorCode SetFileTime(const std::string& path, FileTime lastWrite);

// Copies contents, attributes and last-write time. An existing read-only target is
// refused with kAccessDenied; with failIfExists any existing target gives kFileExists.
ErrorCode CopyFile(const std::string& source, const std::string& target, bool failIfExists);
ErrorCode DeleteFile(const std::string& path);
// Renames or moves a file or folder. replaceExisting lets a file replace a file.
ErrorCode MoveFile(const std::string& source, const std::string& target, bool replaceExisting);
// Has the system move source over target when it next starts, for a target in use now.
// kNotSupported where nothing runs at the next start.
ErrorCode MoveFileAtNextStart(const std::string& source, const std::string& target);
ErrorCode CreateDirectory(const std::string& path);    // one level; kAlreadyExists if present
ErrorCode ForceDirectories(const std::string& path);   // with every missing parent
ErrorCode RemoveDirectory(const std::string& path);    // only when empty
// Creates a new folder "<parent><prefix>.<unique>" that nobody else can enter, and never
// one that exists already; its drive-form name with a trailing backslash, or empty.
std::optional<std::string> CreatePrivateFolder(const std::string& parent, const std::string& prefix);

struct FindData {
  std::string name;  // as stored on disk
  std::uint32_t attributes = 0;
  std::uint64_t size = 0;
  FileTime lastWrite = 0;
};

// Whether a text can be the name of a file (no folder part): not empty, and none of the
// characters the Windows file system refuses in names (control characters and
// < > : " / \ | ? *).
bool IsValidFileName(std::string_view name);

// Whether the path's last component is a symbolic link (on Windows a reparse point); the
// link's target is not looked at.
bool IsSymbolicLink(const std::string& path);
// An existing file or folder with every symbolic link resolved, in drive form through
// the most specific mapped drive or share; empty when it does not exist or no drive
// holds it. Two paths name the same entry exactly when these agree.
std::string GetFinalPathName(const std::string& path);

// Entries of a folder matching a pattern "folder\mask" (mask with * and ? as Windows
// matches them, without regard to case). As FindFirst does it, an entry is listed when
// its special attributes (hidden, system, folder) are all included in attributeMask.
// "." and ".." are never listed, and symbolic links to folders are listed as files
// so that no scan follows them.
std::vector<FindData> FindFiles(const std::string& pattern, std::uint32_t attributeMask);

// One folder opened for work on many of its entries: files are deleted relative to the
// open folder, and names are found as paths are looked up (the entry of exactly that
// name, else one whose name differs only in case) from one listing of the folder, read
// when first needed. Removing many files of a folder so costs one call per file instead
// of a look-up of the whole path for each. A folder that is a symbolic link is not
// opened.
class FolderEntries {
 public:
  struct Entry {
    std::string name;     // as stored on disk
    bool folder = false;  // a folder itself; a link to one is no folder
  };

  explicit FolderEntries(const std::string& folder);
  FolderEntries(const FolderEntries&) = delete;
  FolderEntries& operator=(const FolderEntries&) = delete;
  ~FolderEntries();

  // Whether the folder exists and is no link.
  bool IsOpen() const { return handle_ != -1; }
  // The entry a plain name (no folder part) finds; none when no entry does or the
  // folder cannot be listed.
  std::optional<Entry> Find(const std::string& name);
  // Deletes the file (a link itself) that a plain name finds, whatever its attributes,
  // as a delete after clearing read-only and hidden does; a name of exactly the entry's
  // spelling costs one call. kFileNotFound when the name finds no file (nothing, or a
  // folder). DeleteFile by path, in contrast, refuses a read-only file.
  ErrorCode DeleteFile(const std::string& name);

 private:
  // A listed entry; the entries whose names differ only in case are chained.
  struct Listed {
    std::string name;
    bool folder = false;
    bool removed = false;
    std::size_t nextVariant = kNoVariant;
  };
  static constexpr std::size_t kNoVariant = static_cast<std::size_t>(-1);

  bool List();
  // A first attempt to delete the entry of exactly that name, which any thread may make:
  // the system's error, 0 when it went, kNotTried when the name cannot be tried.
  static constexpr int kNotTried = -1;
  int TryDelete(const std::string& name) const;
  // Ends a deletion whose first attempt by the given name failed with the system's
  // error (0: none).
  ErrorCode FinishDelete(const std::string& name, int systemError);
  void Forget(const std::string& storedName);

  friend class FileDeleter;
  std::intptr_t handle_ = -1;  // folder descriptor or HANDLE
  std::string native_;
  bool listed_ = false;
  // One flat list with an index by name without regard to case: a folder of many
  // thousand files is listed without an allocation per name.
  std::vector<Listed> entries_;
  NoCaseIndex byName_;  // the first entry of each name
};

// Deletes batches of files, each as FolderEntries::DeleteFile does, on a helper thread
// while the caller gathers the next batch; the caller lends a hand with what is left
// when it asks for the results. Removing many files is mostly the system's work, which
// so runs beside the program's own.
class FileDeleter {
 public:
  struct Deletion {
    std::shared_ptr<FolderEntries> folder;  // the listing that finds the file, kept open
    std::string name;                       // plain name
    ErrorCode result = error::kSuccess;
  };

  FileDeleter() = default;
  FileDeleter(const FileDeleter&) = delete;
  FileDeleter& operator=(const FileDeleter&) = delete;
  ~FileDeleter() { Finish(); }

  // Starts on a batch; the batch started before must be finished.
  void Start(std::vector<Deletion> batch);
  // Completes the batch in work, if any, and tells its listings and the path view on
  // this thread; the deletions with their results, in order. The same file named twice
  // is deleted once; the other gives kFileNotFound.
  std::vector<Deletion> Finish();

 private:
  // Deletes runs of neighbouring files until none is left: the helper takes them from
  // the front, the caller from the back, so that the two mostly work in different
  // folders and do not wait for each other's folder lock.
  void Work(bool fromFront);

  std::vector<Deletion> batch_;
  std::vector<int> failures_;  // each deletion's first attempt: the system's error
  std::mutex claims_;
  std::size_t front_ = 0;  // the deletions in [front_, back_) are not yet taken
  std::size_t back_ = 0;
  std::jthread helper_;
};

// Whole-file reading and atomic replacement (temporary file, fsync, rename). A save
// writes through symbolic links and keeps the file's mode and extended attributes; a
// read-only target gives kAccessDenied. Unsynced, the save does not wait for the disk:
// a crash of the program still leaves the old or the new file, a power failure may not.
// maxBytes limits how much of the file's start is read.
std::optional<std::string> ReadFileBytes(const std::string& path, ErrorCode* error = nullptr,
                                         std::size_t maxBytes = static_cast<std::size_t>(-1));
ErrorCode WriteFileAtomic(const std::string& path, std::string_view bytes, bool synced = true);
// Appends to a file, creating it when missing (logs grow line by line; rewriting them
// whole would make a long run quadratic). A read-only file gives kAccessDenied.
ErrorCode AppendToFile(const std::string& path, std::string_view bytes);

// Writes a new file under a temporary name beside the target; Commit moves it into
// place, anything else (Discard or destruction) removes it, so no half-written file
// is ever seen under the target's name.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  AtomicFileWriter(AtomicFileWriter&& other) noexcept;
  AtomicFileWriter& operator=(AtomicFileWriter&& other) noexcept;
  ~AtomicFileWriter();

  ErrorCode Open(const std::string& target);
  ErrorCode Write(std::string_view bytes);
  ErrorCode Commit(bool synced = true);
  void Discard();
  bool IsOpen() const { return handle_ != -1; }

 private:
  std::intptr_t handle_ = -1;  // file descriptor or HANDLE
  std::string target_;     // native
  std::string temporary_;  // native
};

// The current folder in drive form (absolute, "." and ".." resolved, "\" separators,
// letter case as given); the native working directory follows it.
std::string GetCurrentFolder();
ErrorCode SetCurrentFolder(const std::string& path);
// An absolute drive-form path: relative paths are taken from the current folder,
// "." and ".." are resolved, ".." never climbs above a drive's root.
std::string ExpandFileName(const std::string& path);

// Drive types, numbered as GetDriveType answers.
enum class DriveType : std::uint32_t {
  kUnknown = 0,
  kNoRootDir = 1,
  kRemovable = 2,
  kFixed = 3,
  kRemote = 4,
  kCdRom = 5,
  kRamDisk = 6,
};
// root: "C:\", "C:" or "\\server\share\".
DriveType GetDriveType(const std::string& root);
// Drive letters that are mapped, in alphabetical order.
std::vector<char> GetLogicalDrives();
// Total size of the drive's volume; empty when the drive is not ready.
std::optional<std::uint64_t> GetDiskSize(const std::string& root);
// Bytes available to the calling user on the volume of path; empty on failure.
std::optional<std::uint64_t> GetDiskFreeBytes(const std::string& path);

// Mapping at the boundary to native libraries. ToNativePath resolves existing
// components without regard to case and keeps the given case for the rest; empty when
// the path's drive or share is not mapped. FromNativePath gives drive form through the
// most specific mapped drive or share ("/tmp/x" becomes "Z:\tmp\x" with the defaults);
// empty when no drive or share holds the path.
std::optional<std::string> ToNativePath(const std::string& path);
std::string FromNativePath(const std::string& nativePath);

}  // namespace platform
