// The current folder in drive form, as Windows keeps it; the native working directory
// follows it.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/posix/Native.h"
#include "platform/posix/PathView.h"

namespace platform::posix {

namespace {

std::mutex folderMutex;
std::optional<DriveForm> currentFolder;

// The native working directory in drive form; the system drive's root when no drive
// holds it.
DriveForm InitialFolder() {
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr && errno == ERANGE) buffer.resize(buffer.size() * 2);
  std::string text = FromNativePath(buffer.data());
  if (text.empty()) text = "C:\\";
  const DriveForm none;
  return ExpandPath(text, &none);
}

}  // namespace

DriveForm CurrentFolderForm() {
  std::lock_guard lock(folderMutex);
  if (!currentFolder) currentFolder = InitialFolder();
  return *currentFolder;
}

void ResetCurrentFolder() {
  std::lock_guard lock(folderMutex);
  currentFolder.reset();
}

}  // namespace platform::posix

namespace platform {

std::string GetCurrentFolder() { return posix::CurrentFolderForm().Text(); }

ErrorCode SetCurrentFolder(const std::string& path) {
  posix::DriveForm form = posix::ExpandPath(path);
  form.trailingSeparator = false;
  const posix::NativePath native = posix::ResolveForm(form);
  if (native.error != error::kSuccess) return native.error;
  struct stat st {};
  if (::stat(native.path.c_str(), &st) != 0) return posix::MissingFileError(native.path);
  if (!S_ISDIR(st.st_mode)) return error::kDirectory;
  if (::chdir(native.path.c_str()) != 0) return posix::ErrorFromErrno(errno);
  std::lock_guard lock(posix::folderMutex);
  posix::currentFolder = std::move(form);
  return error::kSuccess;
}

}  // namespace platform
