// FindFiles over a native folder listing.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "platform/FileMask.h"
#include "platform/FileSystem.h"
#include "platform/posix/Attributes.h"
#include "platform/posix/Native.h"
#include "platform/posix/PathView.h"

namespace platform {

namespace {

// The entry as a scan sees it: links to files are followed, links to folders are not.
std::optional<FindData> Describe(const std::string& native, const std::string& name) {
  struct stat st {};
  FindData data;
  data.name = name;
  if (::lstat(native.c_str(), &st) != 0) return std::nullopt;  // gone meanwhile
  // A link to a file takes the file's status, so size and time are the target's; a link to a
  // folder, or a broken link, keeps its own lstat status.
  if (S_ISLNK(st.st_mode)) {
    struct stat target {};
    if (::stat(native.c_str(), &target) == 0 && !S_ISDIR(target.st_mode)) st = target;
  }
  data.attributes = posix::AttributesOf(native, st);
  // Only regular files report a size; folders, unfollowed links and other entries report 0.
  data.size = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
  data.lastWrite = static_cast<FileTime>(st.st_mtim.tv_sec);
  return data;
}

}  // namespace

std::vector<FindData> FindFiles(const std::string& pattern, std::uint32_t attributeMask) {
  std::string folder;
  std::string mask;
  SplitPattern(pattern, &folder, &mask);
  std::vector<FindData> found;
  // With no mask nothing is listed, not even the folder itself.
  if (mask.empty()) return found;
  const posix::NativePath native =
      folder.empty() ? posix::ResolveForm(posix::CurrentFolderForm()) : posix::ResolveNative(folder);
  if (native.error != error::kSuccess) return found;
  // A folder that cannot be opened gives an empty list, the same as no match.
  DIR* dir = ::opendir(native.path.c_str());
  if (!dir) return found;
  MaskMatcher matcher(mask);
  constexpr std::uint32_t kSpecial = attr::kHidden | attr::kSystem | attr::kDirectory;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || !matcher.Matches(name)) continue;
    std::optional<FindData> data = Describe(posix::JoinNative(native.path, name), name);
    // Hidden, system and folder entries pass only when their bit is in attributeMask; other bits
    // never exclude. Example: attributeMask = attr::kDirectory keeps folders but still drops a
    // hidden file.
    if (!data || (data->attributes & kSpecial & ~attributeMask) != 0) continue;
    found.push_back(std::move(*data));
  }
  ::closedir(dir);
  // readdir order depends on the file system, so results are sorted before they are returned.
  SortFound(found);
  return found;
}

}  // namespace platform
