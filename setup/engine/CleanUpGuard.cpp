#include "setup/engine/CleanUpGuard.h"

#include <algorithm>
#include <string_view>

#include "core/Text.h"
#include "platform/FileSystem.h"
#include "platform/System.h"
#include "setup/services/PathUtils.h"

namespace setup {
namespace {

using platform::SpecialFolder;

constexpr SpecialFolder kSpecialFolders[] = {
    SpecialFolder::kPrograms,      SpecialFolder::kCommonPrograms, SpecialFolder::kDesktop,
    SpecialFolder::kCommonDesktop, SpecialFolder::kStartMenu,      SpecialFolder::kCommonStartMenu,
    SpecialFolder::kStartup,       SpecialFolder::kCommonStartup,  SpecialFolder::kAppData,
    SpecialFolder::kPersonal,      SpecialFolder::kProgramFiles,   SpecialFolder::kCommonFiles,
    SpecialFolder::kProfile,
};

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "X:\..." or "\\server\share...": a path that does not depend on the current folder.
bool IsFullPath(std::string_view path) {
  if (path.size() >= 3 && IsLetter(path[0]) && path[1] == ':' && IsSeparator(path[2])) return true;
  return path.size() > 2 && IsSeparator(path[0]) && IsSeparator(path[1]) && !IsSeparator(path[2]);
}

// The length of the root of an expanded path: "C:\" or "\\server\share\".
std::size_t RootLength(const std::string& path) {
  if (!path.starts_with("\\\\")) return std::min<std::size_t>(3, path.size());
  const std::size_t server = path.find('\\', 2);
  const std::size_t share = server == std::string::npos ? std::string::npos : path.find('\\', server + 1);
  return share == std::string::npos ? path.size() : share + 1;
}

// Whether the path, or a folder it lies in below its root, is a symbolic link.
bool PassesThroughLink(const std::string& path) {
  const std::string expanded = platform::ExpandFileName(path);
  for (std::size_t start = RootLength(expanded); start < expanded.size();) {
    std::size_t end = expanded.find('\\', start);
    if (end == std::string::npos) end = expanded.size();
    if (end > start && platform::IsSymbolicLink(expanded.substr(0, end))) return true;
    start = end + 1;
  }
  return false;
}

// A final path name without its trailing backslash, case folded.
std::string Folded(const std::string& finalPath) { return core::FoldCase(ExcludeTrailingBackslash(finalPath)); }

// "c:" or "\\server\share" (folded, without trailing backslash).
bool IsRoot(const std::string& folded) {
  if (folded.size() == 2 && folded[1] == ':') return true;
  return folded.starts_with("\\\\") && std::count(folded.begin() + 2, folded.end(), '\\') <= 1;
}

// Whether kept is folder itself or lies below it.
bool IsAtOrBelow(const std::string& kept, const std::string& folder) {
  return kept.starts_with(folder) && (kept.size() == folder.size() || kept[folder.size()] == '\\');
}

}  // namespace

TCleanUpGuard::TCleanUpGuard() {
  std::vector<std::string> folders = {platform::GetTempFolder(), platform::GetWindowsFolder(),
                                      platform::GetSystemFolder(), platform::FromNativePath(platform::StateFolder())};
  for (const SpecialFolder folder : kSpecialFolders) folders.push_back(platform::GetSpecialFolder(folder));
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    // A kept folder that does not exist holds nothing, and neither does its parent for it.
    const std::string finalPath = platform::GetFinalPathName(folder);
    if (!finalPath.empty()) kept_.push_back(Folded(finalPath));
  }
}

bool TCleanUpGuard::MayDeleteIn(const std::string& folder) { return IsFullPath(folder) && !PassesThroughLink(folder); }

bool TCleanUpGuard::MayDelete(const std::string& folder, const std::string& name) {
  const bool plainName = name != ".." && std::none_of(name.begin(), name.end(), IsSeparator);
  return plainName || MayDeleteIn(FileNamePart(kDirectory, platform::ExpandFileName(JoinPath(folder, name))));
}

bool TCleanUpGuard::MayRemove(const std::string& folder) const { return MayDeleteIn(folder) && !IsKept(folder); }

bool TCleanUpGuard::IsKept(const std::string& folder) const {
  const std::string finalPath = platform::GetFinalPathName(folder);
  // What cannot be placed on a drive is not touched.
  if (finalPath.empty()) return true;
  const std::string folded = Folded(finalPath);
  return IsRoot(folded) ||
         std::any_of(kept_.begin(), kept_.end(), [&](const std::string& kept) { return IsAtOrBelow(kept, folded); });
}

}  // namespace setup
