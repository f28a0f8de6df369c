#include "setup/engine/CleanUpGuard.h"

#include <algorithm>
#include <string_view>

#include "core/Text.h"
#include "platform/FileSystem.h"
#include "platform/Shortcut.h"
#include "platform/System.h"
#include "setup/services/PathUtils.h"

namespace setup {
namespace {

using platform::SpecialFolder;

constexpr SpecialFolder kLinkFolders[] = {
    SpecialFolder::kPrograms,  SpecialFolder::kCommonPrograms,  SpecialFolder::kDesktop,
    SpecialFolder::kCommonDesktop, SpecialFolder::kStartMenu, SpecialFolder::kCommonStartMenu,
    SpecialFolder::kStartup,   SpecialFolder::kCommonStartup,
};

constexpr SpecialFolder kOtherSpecialFolders[] = {
    SpecialFolder::kAppData, SpecialFolder::kPersonal, SpecialFolder::kProgramFiles,
    SpecialFolder::kCommonFiles, SpecialFolder::kProfile,
};

// The registry's files in the state folder.
constexpr const char* kRegistryStore = "registry";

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

// Whether path is folder itself or lies below it (both folded final paths).
bool IsAtOrBelow(const std::string& path, const std::string& folder) {
  return !folder.empty() && path.starts_with(folder) &&
         (path.size() == folder.size() || path[folder.size()] == '\\' || folder.back() == '\\');
}

// The kept folder's folded final path; empty when it does not exist (then it holds
// nothing, and neither does its parent for it).
std::string FinalFolder(const std::string& folder) {
  if (folder.empty()) return {};
  const std::string finalPath = platform::GetFinalPathName(folder);
  return finalPath.empty() ? std::string() : Folded(finalPath);
}

}  // namespace

// Not empty, no drive or stream part (":"), no root and no "..". The installer writes
// names with backslashes; a "/" would hide a folder part from the link test.
bool TCleanUpGuard::StaysInFolder(const std::string& text) {
  std::string_view name = text;
  if (name.empty() || name.front() == '\\' ||
      std::any_of(name.begin(), name.end(), [](char c) { return c == ':' || c == '/'; }))
    return false;
  while (!name.empty()) {
    const std::size_t end = name.find('\\');
    if (name.substr(0, end) == "..") return false;
    name = end == std::string_view::npos ? std::string_view() : name.substr(end + 1);
  }
  return true;
}

bool TCleanUpGuard::LeadsThroughLink(const std::string& folder, const std::string& folderPart) {
  return !folderPart.empty() && PassesThroughLink(JoinPath(folder, folderPart));
}

TCleanUpGuard::TCleanUpGuard() {
  const std::string stateFolder = platform::FromNativePath(platform::StateFolder());
  if (std::string kept = FinalFolder(stateFolder); !kept.empty()) kept_.push_back(std::move(kept));
  registryStore_ = FinalFolder(JoinPath(stateFolder, kRegistryStore));
  for (const std::string& folder : {platform::GetTempFolder(), platform::GetWindowsFolder(), platform::GetSystemFolder()})
    if (std::string kept = FinalFolder(folder); !kept.empty()) kept_.push_back(std::move(kept));
  for (const SpecialFolder folder : kOtherSpecialFolders)
    if (std::string kept = FinalFolder(platform::GetSpecialFolder(folder)); !kept.empty())
      kept_.push_back(std::move(kept));
  for (const SpecialFolder folder : kLinkFolders)
    if (std::string kept = FinalFolder(platform::GetSpecialFolder(folder)); !kept.empty())
      linkFolders_.push_back(std::move(kept));
  kept_.insert(kept_.end(), linkFolders_.begin(), linkFolders_.end());
}

std::string TCleanUpGuard::Placed(const std::string& folder) {
  if (!IsFullPath(folder) || PassesThroughLink(folder)) return {};
  return FinalFolder(folder);
}

bool TCleanUpGuard::IsRemovable(const std::string& placed) const {
  return !placed.empty() && !IsRoot(placed) && !IsAtOrBelow(placed, registryStore_) &&
         std::none_of(kept_.begin(), kept_.end(), [&](const std::string& kept) { return IsAtOrBelow(kept, placed); });
}

bool TCleanUpGuard::IsInLinkFolder(const std::string& placed) const {
  return std::any_of(linkFolders_.begin(), linkFolders_.end(),
                     [&](const std::string& links) { return IsAtOrBelow(placed, links); });
}

bool TCleanUpGuard::MayRemove(const std::string& folder) const { return IsRemovable(Placed(folder)); }

bool TCleanUpGuard::MayDeleteFilesIn(const std::string& folder) const {
  const std::string placed = Placed(folder);
  return IsRemovable(placed) && !IsInLinkFolder(placed);
}

bool TCleanUpGuard::MayDeleteLinksIn(const std::string& folder) const {
  const std::string placed = Placed(folder);
  if (placed.empty() || IsAtOrBelow(placed, registryStore_)) return false;
  return IsInLinkFolder(placed) || IsRemovable(placed);
}

bool TCleanUpGuard::MayDelete(const std::string& folder, const std::string& name) {
  return StaysInFolder(name) && !LeadsThroughLink(folder, FileNamePart(kDirectory, name));
}

bool TCleanUpGuard::MayDeleteLink(const std::string& folder, const std::string& name) {
  const std::string_view suffix = platform::kShortcutSuffix;
  return name.size() > suffix.size() &&
         core::EqualsNoCase(std::string_view(name).substr(name.size() - suffix.size()), suffix) &&
         MayDelete(folder, name);
}

}  // namespace setup
