/*
 * Walks file-system folders for a folder browser: ListChildFolders lists either the drives or a
 * folder's sorted sub-folders, and TFolderTree holds the current folder (with a final backslash,
 * empty for the drives) and its children. Every move goes through Show, which refreshes both
 * together. The constructor normalizes the root and the start folder, climbs until a folder
 * exists, and falls back to the root when the start lies outside it.
 */
#include "setup/wizard/FolderTree.h"

#include <algorithm>

#include "core/Text.h"
#include "platform/FileSystem.h"

namespace setup {

namespace {

std::string WithBackslash(const std::string& folder) {
  return folder.empty() || folder.back() == '\\' ? folder : folder + '\\';
}

// Whether the folder is the root or below it (both with a final backslash).
bool IsWithin(const std::string& root, const std::string& folder) {
  // An empty root sets no limit. Both strings end in a backslash, so "C:\A\" is not taken as
  // within "C:\AB\".
  return root.empty() || (folder.size() >= root.size() && core::EqualsNoCase(folder.substr(0, root.size()), root));
}

// The folder above one with a final backslash; empty above a drive's root.
std::string Parent(const std::string& folder) {
  // The search starts before the final backslash to find the separator above the last name:
  // "C:\A\B\" (size 7) searches from index 5, finds index 4 and gives "C:\A\".
  const std::size_t slash = folder.rfind('\\', folder.size() >= 2 ? folder.size() - 2 : 0);
  // A drive root such as "C:\" (size 3) has no parent folder, so it yields empty, which means the
  // drives.
  if (slash == std::string::npos || folder.size() <= 3) return {};
  return folder.substr(0, slash + 1);
}

}  // namespace

std::vector<std::string> ListChildFolders(const std::string& folder) {
  std::vector<std::string> children;
  if (folder.empty()) {
    for (const char letter : platform::GetLogicalDrives()) children.push_back(std::string(1, letter) + ":\\");
    return children;
  }
  for (const platform::FindData& entry : platform::FindFiles(WithBackslash(folder) + "*", platform::attr::kDirectory))
    if (entry.attributes & platform::attr::kDirectory) children.push_back(entry.name);
  std::sort(children.begin(), children.end(),
            [](const std::string& a, const std::string& b) { return core::CompareNoCase(a, b) < 0; });
  return children;
}

TFolderTree::TFolderTree(const std::string& root, const std::string& initialFolder)
    : fRoot(root.empty() ? std::string() : WithBackslash(platform::ExpandFileName(root))) {
  std::string folder = initialFolder.empty() ? fRoot : WithBackslash(platform::ExpandFileName(initialFolder));
  while (!folder.empty() && !platform::DirectoryExists(folder)) folder = Parent(folder);
  Show(IsWithin(fRoot, folder) ? folder : fRoot);
}

bool TFolderTree::Enter(std::size_t index) {
  if (index >= fChildren.size()) return false;
  Show(WithBackslash(ChildPath(index)));
  return true;
}

// With an empty root, going up stops only at the drives.
bool TFolderTree::CanGoUp() const { return !fCurrent.empty() && !core::EqualsNoCase(fCurrent, fRoot); }

void TFolderTree::GoUp() {
  if (CanGoUp()) Show(Parent(fCurrent));
}

std::optional<std::string> TFolderTree::Choice(std::optional<std::size_t> highlighted) const {
  if (highlighted && *highlighted < fChildren.size()) return ChildPath(*highlighted);
  if (fCurrent.empty()) return std::nullopt;
  // Drops the final backslash except on a drive root: "C:\A\" gives "C:\A", and "C:\" stays as it
  // is.
  return fCurrent.size() > 3 ? fCurrent.substr(0, fCurrent.size() - 1) : fCurrent;
}

void TFolderTree::Show(const std::string& folder) {
  fCurrent = folder;
  fChildren = ListChildFolders(folder);
}

std::string TFolderTree::ChildPath(std::size_t index) const {
  // At the drives level each child is already a full path such as "C:\".
  return fCurrent.empty() ? fChildren[index] : fCurrent + fChildren[index];
}

}  // namespace setup
