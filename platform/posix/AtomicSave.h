#pragma once
// Replacing files atomically: a new file without a name (or under a temporary one)
// beside the target, then rename. Saves write through symbolic links (the link's final
// target is replaced) and refuse read-only targets, as Windows does even for a
// privileged user.
#include <sys/stat.h>

#include <string>
#include <string_view>

#include "platform/Errors.h"

namespace platform::posix {

struct SaveTarget {
  std::string native;  // the final target, links followed
  bool exists = false;
  struct stat status {};  // valid when it exists
};

// kAccessDenied for a read-only file or a folder, kPathNotFound without a parent folder.
ErrorCode PrepareSaveTarget(const std::string& nativePath, SaveTarget* target);

// A new empty file in target's folder, open for reading and writing. Where the file
// system allows, it has no name (temporary is empty) until it is committed, so that a
// crash leaves nothing behind; else it has a temporary name.
ErrorCode CreateTemporaryBeside(const std::string& target, int* fd, std::string* temporary);
// An unnamed new file in an open folder (a handle of the folder itself); kNotSupported
// where the file system cannot hold one.
ErrorCode CreateUnnamedIn(int folder, int* fd);
// Gives an unnamed file a name in an open folder, where it must not exist yet, and
// closes it.
ErrorCode LinkUnnamedAt(int fd, int folder, const std::string& name);

// Gives the temporary file the mode, owner and extended attributes of the file it replaces.
void KeepFileIdentity(int fd, const SaveTarget& target);

ErrorCode WriteAll(int fd, std::string_view bytes);

// Closes the temporary file and renames it over target. durable: the data and the
// rename reach the disk before success is reported. The temporary file is removed on
// failure.
ErrorCode CommitTemporary(int fd, const std::string& temporary, const std::string& target, bool durable);
void DiscardTemporary(int fd, const std::string& temporary);

// Removes temporary files a crashed save left beside target. Only for callers that
// know no save of target is running (they hold its lock).
void RemoveStaleTemporaries(const std::string& target);

// The whole save of a native file: prepare, write, keep identity, commit durably.
ErrorCode SaveNativeFile(const std::string& nativePath, std::string_view bytes);

}  // namespace platform::posix
