// Drives as the system has them.
#include "platform/FileSystem.h"
#include "platform/win32/Native.h"

namespace platform {

namespace {

// "C:" as "C:\"; a share's root with its closing backslash.
std::wstring RootOf(const std::string& root) {
  std::wstring wide = win32::Wide(root);
  if (wide.empty() || wide.back() != L'\\') wide.push_back(L'\\');
  return wide;
}

// The folder whose volume a path is on: the path itself when it is a folder, else the
// folder that holds it.
std::optional<std::wstring> ExistingFolderOf(const std::string& path) {
  const std::uint32_t attributes = GetFileAttributes(path);
  if (attributes == attr::kInvalid) return std::nullopt;
  std::wstring folder = win32::ApiPath(path);
  if ((attributes & attr::kDirectory) == 0) folder.erase(folder.find_last_of(L'\\') + 1);
  if (folder.back() != L'\\') folder.push_back(L'\\');
  return folder;
}

}  // namespace

DriveType GetDriveType(const std::string& root) {
  return static_cast<DriveType>(::GetDriveTypeW(RootOf(root).c_str()));
}

std::vector<char> GetLogicalDrives() {
  std::vector<char> letters;
  const DWORD mask = ::GetLogicalDrives();
  for (int i = 0; i < 26; ++i)
    if (mask & (1u << i)) letters.push_back(static_cast<char>('A' + i));
  return letters;
}

std::optional<std::uint64_t> GetDiskSize(const std::string& root) {
  ULARGE_INTEGER total{};
  if (!::GetDiskFreeSpaceExW(RootOf(root).c_str(), nullptr, &total, nullptr)) return std::nullopt;
  return total.QuadPart;
}

std::optional<std::uint64_t> GetDiskFreeBytes(const std::string& path) {
  const auto folder = ExistingFolderOf(path);
  ULARGE_INTEGER available{};
  if (!folder || !::GetDiskFreeSpaceExW(folder->c_str(), &available, nullptr, nullptr)) return std::nullopt;
  return available.QuadPart;
}

}  // namespace platform
