// Drive letters and shares: types, readiness, sizes.
#include <sys/statvfs.h>

#include "platform/FileSystem.h"
#include "platform/posix/PathView.h"
#include "platform/posix/Settings.h"

namespace platform {

namespace {

// The root named by "C:\", "C:" or "\\server\share\"; the current folder's root when empty.
std::string RootOf(const std::string& root) {
  if (root.size() >= 2 && root[1] == ':') return root.substr(0, 2);
  return posix::ExpandPath(root.empty() ? "\\" : root).root;
}

std::optional<struct statvfs> VolumeOf(const posix::NativePath& native) {
  struct statvfs volume {};
  if (native.error != error::kSuccess || ::statvfs(native.path.c_str(), &volume) != 0) return std::nullopt;
  return volume;
}

}  // namespace

DriveType GetDriveType(const std::string& root) {
  const std::string driveRoot = RootOf(root);
  if (driveRoot.size() == 2 && driveRoot[1] == ':') {
    const auto settings = posix::CurrentSettings();
    const posix::DriveSetting* drive = posix::FindDrive(*settings, driveRoot[0]);
    return drive && drive->present ? drive->type : DriveType::kNoRootDir;
  }
  return posix::NativeRootOf(driveRoot).error == error::kSuccess ? DriveType::kRemote : DriveType::kNoRootDir;
}

std::vector<char> GetLogicalDrives() {
  const auto settings = posix::CurrentSettings();
  std::vector<char> letters;
  for (int i = 0; i < 26; ++i)
    if (settings->drives[i].present) letters.push_back(static_cast<char>('A' + i));
  return letters;
}

std::optional<std::uint64_t> GetDiskSize(const std::string& root) {
  const auto volume = VolumeOf(posix::NativeRootOf(RootOf(root)));
  if (!volume) return std::nullopt;
  return static_cast<std::uint64_t>(volume->f_blocks) * volume->f_frsize;
}

std::optional<std::uint64_t> GetDiskFreeBytes(const std::string& path) {
  const auto volume = VolumeOf(posix::ResolveNative(path));
  if (!volume) return std::nullopt;
  return static_cast<std::uint64_t>(volume->f_bavail) * volume->f_frsize;
}

}  // namespace platform
