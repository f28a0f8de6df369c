// Folder listings through FindFirstFileExW.
#include "platform/FileMask.h"
#include "platform/FileSystem.h"
#include "platform/win32/Native.h"

namespace platform {

namespace {

constexpr std::uint32_t kSpecial = attr::kHidden | attr::kSystem | attr::kDirectory;

// A link to a folder is listed as a file, so that no scan follows it.
DWORD ListedAttributes(const WIN32_FIND_DATAW& found) {
  DWORD attributes = found.dwFileAttributes;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
      (found.dwReserved0 == IO_REPARSE_TAG_SYMLINK || found.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT))
    attributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY);
  return attributes;
}

}  // namespace

std::vector<FindData> FindFiles(const std::string& pattern, std::uint32_t attributeMask) {
  std::string folder;
  std::string mask;
  SplitPattern(pattern, &folder, &mask);
  std::vector<FindData> found;
  if (mask.empty()) return found;
  // The system lists the folder; the mask is matched by the Windows rules themselves,
  // which not every implementation of the search follows.
  MaskMatcher matcher(mask);
  WIN32_FIND_DATAW entry{};
  const std::wstring listing = folder.empty() ? L"*" : win32::ApiPath(folder + "*");
  const HANDLE search =
      ::FindFirstFileExW(listing.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return found;
  do {
    const std::string name = win32::Narrow(entry.cFileName);
    if (name == "." || name == ".." || !matcher.Matches(name)) continue;
    const std::uint32_t attributes = win32::PublicAttributes(ListedAttributes(entry));
    if ((attributes & kSpecial & ~attributeMask) != 0) continue;
    found.push_back({name, attributes, static_cast<std::uint64_t>(entry.nFileSizeHigh) << 32 | entry.nFileSizeLow,
                     win32::FromFileTime(entry.ftLastWriteTime)});
  } while (::FindNextFileW(search, &entry));
  ::FindClose(search);
  SortFound(found);
  return found;
}

}  // namespace platform
