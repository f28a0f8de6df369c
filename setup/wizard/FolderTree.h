#pragma once
// The folder browser's walk through the file-system folders, in drive form: the drives
// at the top, the folders of a folder below them. A root limits the walk to the
// folders below it. The browser window shows a TFolderTree and forwards to it.
#include <optional>
#include <string>
#include <vector>

namespace setup {

// The sub-folders of a folder ("C:\" for a drive's root), sorted without regard to
// case; hidden folders and links to folders are not offered. Empty: the drives, as
// "C:\".
std::vector<std::string> ListChildFolders(const std::string& folder);

class TFolderTree {
 public:
  // root: the top of the walk (empty: the drives). initialFolder: where the walk
  // starts; the nearest existing folder above it when it is missing, the root when it
  // lies outside the root.
  TFolderTree(const std::string& root, const std::string& initialFolder);

  // The folder shown; empty for the drives.
  const std::string& Current() const { return fCurrent; }
  // The current folder's sub-folders: names, or "C:\" for the drives.
  const std::vector<std::string>& Children() const { return fChildren; }
  // Goes into the child of that index; false when there is none.
  bool Enter(std::size_t index);
  bool CanGoUp() const;
  void GoUp();
  // The folder chosen when the user accepts: the child highlighted (by index), else
  // the current folder; none for the drives.
  std::optional<std::string> Choice(std::optional<std::size_t> highlighted) const;

 private:
  void Show(const std::string& folder);
  std::string ChildPath(std::size_t index) const;

  std::string fRoot;
  std::string fCurrent;
  std::vector<std::string> fChildren;
};

}  // namespace setup
