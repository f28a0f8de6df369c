// Files and folders through the path view.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/CaseFold.h"
#include "platform/FileSystem.h"
#include "platform/posix/AtomicSave.h"
#include "platform/posix/Attributes.h"
#include "platform/posix/Native.h"
#include "platform/posix/PathView.h"

namespace platform {

namespace {

using posix::NativePath;

// Status of an existing entry, following links.
bool StatOf(const std::string& path, std::string* native, struct stat* st) {
  // A path that fails to resolve and an entry that stat cannot find both give false, so callers
  // cannot tell them apart; native is written only on success.
  NativePath resolved = posix::ResolveNative(path);
  if (resolved.error != error::kSuccess || ::stat(resolved.path.c_str(), st) != 0) return false;
  if (native) *native = std::move(resolved.path);
  return true;
}

// Reads errno, so it must run straight after the failing call, before anything else can change
// errno.
ErrorCode OpenError(const std::string& native) {
  return errno == ENOENT ? posix::MissingFileError(native) : posix::ErrorFromErrno(errno);
}

// Copies from the current offsets of both descriptors until read returns 0. An interrupted read is
// retried, any other read failure becomes kReadFault, and a write failure keeps WriteAll's code.
ErrorCode ReadWriteContents(int from, int to) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t length = ::read(from, buffer, sizeof buffer);
    if (length == 0) return error::kSuccess;
    if (length < 0) {
      if (errno == EINTR) continue;
      return error::kReadFault;
    }
    if (const ErrorCode e = posix::WriteAll(to, std::string_view(buffer, static_cast<std::size_t>(length)));
        e != error::kSuccess)
      return e;
  }
}

// The system copies a regular file's bytes without passing them through the program
// (and shares the blocks where the file system can); whatever it cannot copy, as
// between some file systems, is read and written from where it stopped.
ErrorCode CopyContents(int from, const struct stat& source, int to) {
  off_t copied = 0;
  // copy_file_range with null offsets advances both descriptors, so the read-write copy that
  // follows continues after what was already copied. For a non-regular source the loop is skipped
  // entirely.
  while (S_ISREG(source.st_mode) && copied < source.st_size) {
    const ssize_t length =
        ::copy_file_range(from, nullptr, to, nullptr, static_cast<std::size_t>(source.st_size - copied), 0);
    if (length > 0) {
      copied += length;
      continue;
    }
    if (length < 0 && errno == EINTR) continue;
    break;  // the read and write below meet the same failure and tell which side it was
  }
  return ReadWriteContents(from, to);
}

// Copies into an open temporary file: contents, then the source's extended
// attributes, last-write time and (last, since it may forbid writing) mode.
ErrorCode CopyInto(int source, const std::string& sourceNative, const struct stat& sourceStatus, int temporary) {
  if (const ErrorCode e = CopyContents(source, sourceStatus, temporary); e != error::kSuccess) return e;
  posix::CopyExtendedAttributes(sourceNative, temporary);
  const timespec times[2] = {sourceStatus.st_atim, sourceStatus.st_mtim};
  // futimens must follow the writes, which would otherwise set the modification time again.
  // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
  // file-type bits.
  if (::futimens(temporary, times) != 0 || ::fchmod(temporary, sourceStatus.st_mode & 07777) != 0)
    return posix::ErrorFromErrno(errno);
  return error::kSuccess;
}

// The copy goes into a temporary file beside the target, which is committed over the target only
// after everything succeeded; a failed copy leaves an existing target untouched. Each step runs
// only if the one before passed, and the source descriptor is closed on every path.
ErrorCode CopyNative(const std::string& sourceNative, const std::string& targetNative, bool failIfExists) {
  const int source = ::open(sourceNative.c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) return OpenError(sourceNative);
  struct stat sourceStatus {};
  ErrorCode result = error::kSuccess;
  posix::SaveTarget target;
  struct stat existing {};
  if (::fstat(source, &sourceStatus) != 0) {
    result = posix::ErrorFromErrno(errno);
  } else if (S_ISDIR(sourceStatus.st_mode)) {
    result = error::kAccessDenied;
  } else if (failIfExists && ::stat(targetNative.c_str(), &existing) == 0) {
    // stat follows links, so a dangling link at the target does not count as existing here.
    result = error::kFileExists;
  } else {
    result = posix::PrepareSaveTarget(targetNative, &target);
  }
  int temporary = -1;
  std::string temporaryName;
  if (result == error::kSuccess) result = posix::CreateTemporaryBeside(target.native, &temporary, &temporaryName);
  if (result == error::kSuccess) {
    result = CopyInto(source, sourceNative, sourceStatus, temporary);
    if (result == error::kSuccess)
      result = posix::CommitTemporary(temporary, temporaryName, target.native, false);
    else
      posix::DiscardTemporary(temporary, temporaryName);
  }
  ::close(source);
  return result;
}

// Only regular files are checked; for any other type the mode is not consulted and the result is
// false.
bool IsReadOnlyFile(const struct stat& st) { return S_ISREG(st.st_mode) && posix::IsReadOnlyMode(st); }

// Renames source to the target name whose case differs only (one entry, two spellings).
bool IsCaseVariant(const std::string& sourceNative, const std::string& targetNative) {
  // Parents must match exactly and only the last names are compared without case, so "d/x" to
  // "d/X" qualifies but "d/x" to "D/X" does not.
  return posix::NativeParent(sourceNative) == posix::NativeParent(targetNative) &&
         EqualsNoCase(posix::NativeName(sourceNative), posix::NativeName(targetNative));
}

ErrorCode MoveNative(const std::string& sourceNative, const struct stat& source, const std::string& targetNative) {
  if (::rename(sourceNative.c_str(), targetNative.c_str()) == 0) return error::kSuccess;
  if (errno == ENOENT) return posix::MissingFileError(targetNative);
  if (errno != EXDEV) return posix::ErrorFromErrno(errno);
  // Another volume: a file is copied and the original removed, a folder cannot move.
  if (!S_ISREG(source.st_mode)) return error::kNotSameDevice;
  // The copy runs with failIfExists false, so a target that MoveFile already accepted is replaced.
  // The source is unlinked only after the copy is committed, so on failure the original stays in
  // place.
  if (const ErrorCode e = CopyNative(sourceNative, targetNative, false); e != error::kSuccess) return e;
  return ::unlink(sourceNative.c_str()) == 0 ? error::kSuccess : posix::ErrorFromErrno(errno);
}

}  // namespace

bool FileExists(const std::string& path) {
  struct stat st {};
  // Anything that is not a folder counts, devices and sockets included. Because StatOf follows
  // links, a link counts only if its target exists.
  return StatOf(path, nullptr, &st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return StatOf(path, nullptr, &st) && S_ISDIR(st.st_mode);
}

std::optional<std::uint64_t> GetFileSize(const std::string& path) {
  struct stat st {};
  if (!StatOf(path, nullptr, &st) || S_ISDIR(st.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

std::optional<FileTime> GetFileTime(const std::string& path) {
  struct stat st {};
  if (!StatOf(path, nullptr, &st)) return std::nullopt;
  // Only whole seconds are returned; the nanoseconds of st_mtim are dropped.
  return static_cast<FileTime>(st.st_mtim.tv_sec);
}

ErrorCode SetFileTime(const std::string& path, FileTime lastWrite) {
  const NativePath native = posix::ResolveNative(path);
  if (native.error != error::kSuccess) return native.error;
  // UTIME_OMIT leaves the access time unchanged; the new last-write time has zero nanoseconds.
  const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(lastWrite), 0}};
  if (::utimensat(AT_FDCWD, native.path.c_str(), times, 0) != 0) return OpenError(native.path);
  return error::kSuccess;
}

ErrorCode CopyFile(const std::string& source, const std::string& target, bool failIfExists) {
  const NativePath from = posix::ResolveNative(source);
  if (from.error != error::kSuccess) return from.error;
  const NativePath to = posix::ResolveNative(target);
  if (to.error != error::kSuccess) return to.error;
  return CopyNative(from.path, to.path, failIfExists);
}

ErrorCode DeleteFile(const std::string& path) {
  const NativePath native = posix::ResolveNative(path);
  if (native.error != error::kSuccess) return native.error;
  struct stat st {};
  // lstat judges a link itself rather than its target, so a link to a folder is unlinked like a
  // file and its target is never touched.
  if (::lstat(native.path.c_str(), &st) != 0) return OpenError(native.path);
  // A read-only file is refused, although unlink itself would only need write access to the
  // folder.
  if (S_ISDIR(st.st_mode) || IsReadOnlyFile(st)) return error::kAccessDenied;
  if (::unlink(native.path.c_str()) != 0) return posix::ErrorFromErrno(errno);
  posix::NoteEntryRemoved(native.path);
  return error::kSuccess;
}

bool IsSymbolicLink(const std::string& path) {
  const NativePath native = posix::ResolveNative(path);
  struct stat st {};
  return native.error == error::kSuccess && ::lstat(native.path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The result is empty when the path does not resolve, when its real path cannot be found, or when
// FromNativePath cannot express that path.
std::string GetFinalPathName(const std::string& path) {
  const NativePath native = posix::ResolveNative(path);
  if (native.error != error::kSuccess) return {};
  const std::optional<std::string> real = posix::RealNativePath(native.path);
  return real ? FromNativePath(*real) : std::string();
}

ErrorCode MoveFile(const std::string& source, const std::string& target, bool replaceExisting) {
  const NativePath from = posix::ResolveNative(source);
  if (from.error != error::kSuccess) return from.error;
  struct stat sourceStatus {};
  // lstat means a link is moved as a link, not as the entry it points to.
  if (::lstat(from.path.c_str(), &sourceStatus) != 0) return OpenError(from.path);
  // The target is expanded separately so that its last component keeps the caller's spelling,
  // which the case-only rename below relies on.
  const posix::DriveForm targetForm = posix::ExpandPath(target);
  const NativePath to = posix::ResolveForm(targetForm);
  if (to.error != error::kSuccess) return to.error;
  std::string targetNative = to.path;
  struct stat targetStatus {};
  if (::lstat(targetNative.c_str(), &targetStatus) == 0) {
    if (IsCaseVariant(from.path, targetNative) && !targetForm.components.empty()) {
      // The same entry under another spelling: a rename that changes only the case.
      targetNative = posix::JoinNative(posix::NativeParent(targetNative), targetForm.components.back());
      // When the joined name matches the source exactly there is nothing to rename, so the move
      // succeeds as it is.
      if (targetNative == from.path) return error::kSuccess;
    } else if (!replaceExisting) {
      return error::kAlreadyExists;
    } else if (S_ISDIR(targetStatus.st_mode) || S_ISDIR(sourceStatus.st_mode) || IsReadOnlyFile(targetStatus)) {
      return error::kAccessDenied;
    }
  }
  if (const ErrorCode e = MoveNative(from.path, sourceStatus, targetNative); e != error::kSuccess) return e;
  // The entry records are updated only after the move succeeded. Moving a folder also calls
  // ForgetFolders, since every path below it has changed.
  posix::NoteEntryRemoved(from.path);
  posix::NoteEntryAdded(targetNative);
  if (S_ISDIR(sourceStatus.st_mode)) posix::ForgetFolders();
  return error::kSuccess;
}

// Nothing here runs at the next system start: the registry store is a file that no start-up
// reads.
ErrorCode MoveFileAtNextStart(const std::string&, const std::string&) { return error::kNotSupported; }

ErrorCode CreateDirectory(const std::string& path) {
  const NativePath native = posix::ResolveNative(path);
  if (native.error != error::kSuccess) return native.error;
  // mkdir does not create parents; a missing parent gives kPathNotFound.
  if (::mkdir(native.path.c_str(), 0777) != 0)
    return errno == ENOENT ? error::kPathNotFound : posix::ErrorFromErrno(errno);
  posix::NoteEntryAdded(native.path);
  return error::kSuccess;
}

std::optional<std::string> CreatePrivateFolder(const std::string& parent, const std::string& prefix) {
  const NativePath native = posix::ResolveNative(parent);
  if (native.error != error::kSuccess) return std::nullopt;
  std::string pattern = native.path;
  if (pattern.empty() || pattern.back() != '/') pattern += '/';
  // For the prefix "tmp" the pattern becomes "<parent>/tmp.XXXXXX", and mkdtemp overwrites the six
  // X's in the string's buffer, so afterwards pattern holds the name that was created.
  pattern += prefix + ".XXXXXX";
  // mkdtemp creates the folder exclusively, readable by its owner only.
  if (::mkdtemp(pattern.data()) == nullptr) return std::nullopt;
  posix::NoteEntryAdded(pattern);
  std::string folder = FromNativePath(pattern);
  if (folder.empty()) return std::nullopt;
  // The trailing backslash marks the result as a folder in drive form.
  return folder + '\\';
}

ErrorCode ForceDirectories(const std::string& path) {
  const posix::DriveForm form = posix::ExpandPath(path);
  const NativePath root = posix::NativeRootOf(form.root);
  if (root.error != error::kSuccess) return root.error;
  const NativePath native = posix::ResolveForm(form);
  if (native.error != error::kSuccess) return native.error;
  struct stat st {};
  // A folder that already exists is an immediate success. A missing drive root, or one that is not
  // a folder, gives kPathNotFound.
  if (::stat(native.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return error::kSuccess;
  if (::stat(root.path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return error::kPathNotFound;
  // Every native prefix below the drive's root, from the top down.
  std::size_t slash = root.path == "/" ? 0 : root.path.size();
  while (slash < native.path.size()) {
    // Once no slash is left, find returns npos; substr then takes the whole path as the last
    // prefix, and the loop ends.
    slash = native.path.find('/', slash + 1);
    const std::string prefix = native.path.substr(0, slash);
    if (::stat(prefix.c_str(), &st) == 0) {
      // A non-folder in the way cannot serve as a parent, so the walk stops with kAlreadyExists.
      if (!S_ISDIR(st.st_mode)) return error::kAlreadyExists;
      continue;
    }
    // EEXIST is tolerated because the folder may appear between the stat and the mkdir.
    if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) return posix::ErrorFromErrno(errno);
    posix::NoteEntryAdded(prefix);
  }
  return error::kSuccess;
}

ErrorCode RemoveDirectory(const std::string& path) {
  const NativePath native = posix::ResolveNative(path);
  if (native.error != error::kSuccess) return native.error;
  struct stat st {};
  if (::lstat(native.path.c_str(), &st) != 0) return OpenError(native.path);
  // Because of lstat, a link to a folder gives kDirectory and is not followed.
  if (!S_ISDIR(st.st_mode)) return error::kDirectory;
  if (posix::IsReadOnlyMode(st)) return error::kAccessDenied;
  if (::rmdir(native.path.c_str()) != 0)
    return (errno == ENOTEMPTY || errno == EEXIST) ? error::kDirNotEmpty : posix::ErrorFromErrno(errno);
  posix::NoteEntryRemoved(native.path);
  posix::ForgetFolders();
  return error::kSuccess;
}

// Reads at most maxBytes, and a longer file is cut off without an error. errorCode is written on
// success as well as on failure.
std::optional<std::string> ReadFileBytes(const std::string& path, ErrorCode* errorCode, std::size_t maxBytes) {
  const auto fail = [&](ErrorCode e) -> std::optional<std::string> {
    if (errorCode) *errorCode = e;
    return std::nullopt;
  };
  const NativePath native = posix::ResolveNative(path);
  if (native.error != error::kSuccess) return fail(native.error);
  const int fd = ::open(native.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(OpenError(native.path));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return fail(error::kAccessDenied);
  }
  std::string bytes;
  // st_size serves only as a capacity hint, capped at maxBytes; the loop still reads until end of
  // file, so a file whose size has changed is read as it now is.
  bytes.reserve(std::min(static_cast<std::size_t>(st.st_size), maxBytes));
  char buffer[1 << 16];
  while (bytes.size() < maxBytes) {
    // Each read asks for no more than what remains under maxBytes, so bytes never grows past it.
    const ssize_t length = ::read(fd, buffer, std::min(sizeof buffer, maxBytes - bytes.size()));
    if (length == 0) break;
    if (length < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return fail(error::kReadFault);
    }
    bytes.append(buffer, static_cast<std::size_t>(length));
  }
  ::close(fd);
  if (errorCode) *errorCode = error::kSuccess;
  return bytes;
}

ErrorCode WriteFileAtomic(const std::string& path, std::string_view bytes, bool synced) {
  AtomicFileWriter writer;
  // Each step runs only after the previous one succeeded; synced is passed on to Commit.
  if (const ErrorCode e = writer.Open(path); e != error::kSuccess) return e;
  if (const ErrorCode e = writer.Write(bytes); e != error::kSuccess) return e;
  return writer.Commit(synced);
}

// A folder or an existing read-only file is refused before opening. A missing file is created, and
// O_APPEND puts every write at the current end of the file.
ErrorCode AppendToFile(const std::string& path, std::string_view bytes) {
  const NativePath native = posix::ResolveNative(path);
  if (native.error != error::kSuccess) return native.error;
  struct stat st {};
  const bool existed = ::stat(native.path.c_str(), &st) == 0;
  if (existed && (S_ISDIR(st.st_mode) || IsReadOnlyFile(st))) return error::kAccessDenied;
  const int fd = ::open(native.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return OpenError(native.path);
  if (!existed) posix::NoteEntryAdded(native.path);
  const ErrorCode written = posix::WriteAll(fd, bytes);
  // close is checked too, since a deferred write error can surface there; a write error takes
  // precedence over a close error.
  const bool closed = ::close(fd) == 0;
  if (written != error::kSuccess) return written;
  return closed ? error::kSuccess : posix::ErrorFromErrno(errno);
}

ErrorCode AtomicFileWriter::Open(const std::string& target) {
  // Any temporary left from an earlier Open is discarded first, so one writer can be reused for
  // several targets.
  Discard();
  const NativePath native = posix::ResolveNative(target);
  if (native.error != error::kSuccess) return native.error;
  posix::SaveTarget saveTarget;
  if (const ErrorCode e = posix::PrepareSaveTarget(native.path, &saveTarget); e != error::kSuccess) return e;
  int fd = -1;
  if (const ErrorCode e = posix::CreateTemporaryBeside(saveTarget.native, &fd, &temporary_); e != error::kSuccess)
    return e;
  // The temporary receives the target details gathered by PrepareSaveTarget before the writer
  // records it as open.
  posix::KeepFileIdentity(fd, saveTarget);
  handle_ = fd;
  target_ = saveTarget.native;
  return error::kSuccess;
}

ErrorCode AtomicFileWriter::Write(std::string_view bytes) {
  // Write and Commit need a successful Open first; otherwise they return kInvalidParameter.
  if (!IsOpen()) return error::kInvalidParameter;
  return posix::WriteAll(static_cast<int>(handle_), bytes);
}

ErrorCode AtomicFileWriter::Commit(bool synced) {
  if (!IsOpen()) return error::kInvalidParameter;
  // handle_ is reset to -1 before the commit, so the writer counts as closed even if the commit
  // fails, and a later Discard leaves the descriptor alone.
  const int fd = static_cast<int>(std::exchange(handle_, -1));
  return posix::CommitTemporary(fd, temporary_, target_, synced);
}

void AtomicFileWriter::Discard() {
  if (!IsOpen()) return;
  // handle_ is cleared before the temporary is discarded, so a second Discard does nothing.
  posix::DiscardTemporary(static_cast<int>(std::exchange(handle_, -1)), temporary_);
}

}  // namespace platform
