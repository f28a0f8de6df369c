#pragma once
// Writing many files below one folder, as an unpacker does.
//
// The folder is resolved once. Paths below it are relative, "\" (or "/") between
// components; a path that is absolute, starts with a drive or climbs out with ".." is
// refused with kInvalidName, and one that leads through a symbolic link to a place
// outside the folder with kCantAccessFile, so nothing is read or written outside it.
// Folders are created once and remembered; a folder created here holds only what was
// put there, so new names in it are known without asking the file system. Elsewhere
// names are looked up without regard to case, as every path is.
//
// New files are written without a name (or under a temporary one) and get their name
// only when committed, so no half-written file is ever seen under it. Commits are not
// synced to the disk: an unpacking interrupted by a crash is simply repeated.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Errors.h"
#include "platform/FileSystem.h"

namespace platform {

struct TargetStatus {
  ErrorCode error = error::kSuccess;
  std::uint32_t attributes = attr::kInvalid;  // kInvalid: nothing of that name
  FileTime lastWrite = 0;

  bool IsFile() const { return attributes != attr::kInvalid && (attributes & attr::kDirectory) == 0; }
};

class TargetFile;

class TargetFolder {
 public:
  // folder: drive form. An unusable folder makes every call fail with its error.
  explicit TargetFolder(const std::string& folder);
  ~TargetFolder();
  TargetFolder(const TargetFolder&) = delete;
  TargetFolder& operator=(const TargetFolder&) = delete;

  // What exists under the relative path (links followed inside the folder).
  TargetStatus Status(const std::string& relative);
  ErrorCode SetAttributes(const std::string& relative, std::uint32_t attributes);
  // Creates the folder with every missing parent.
  ErrorCode CreateFolder(const std::string& relative);
  // Starts a file that replaces (on Commit) whatever file the path names; its folders
  // are created. An existing read-only file or a folder gives kAccessDenied.
  ErrorCode CreateFile(const std::string& relative, TargetFile& file);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// A file being written for a TargetFolder. Destroying it uncommitted discards it.
class TargetFile {
 public:
  TargetFile() = default;
  ~TargetFile();
  TargetFile(const TargetFile&) = delete;
  TargetFile& operator=(const TargetFile&) = delete;

  bool IsOpen() const { return handle_ != -1; }
  ErrorCode Write(std::string_view bytes);
  // Hands what was written so far, from the start, piece by piece to take (to check it).
  ErrorCode ReadBack(const std::function<void(std::string_view piece)>& take) const;
  // Lets everyone who may read the file run it (a program stored with its execute
  // permission); nothing to do where running depends on the name alone.
  ErrorCode MarkExecutable();
  // Gives the file its last-write time and its name, replacing the file there.
  ErrorCode Commit(FileTime lastWrite);
  void Discard();

 private:
  friend class TargetFolder;

  std::intptr_t handle_ = -1;  // file descriptor or HANDLE
  std::string target_;         // native
  std::string temporary_;      // native; empty while the file has no name
  bool replaces_ = false;      // a file of the target's name is there
  std::shared_ptr<const int> folder_;  // the open folder an unnamed new file is named in
};

}  // namespace platform
