#pragma once
// What a clean-up leaves alone whatever its record says. A record may be damaged,
// truncated or written by someone else, and its keys may name any folder and file of
// the machine; the clean-up removes only what the record names, only empty folders, and
// deletes named files only where it may remove folders.
//
// Kept folders are never removed, never searched for subfolders to remove, and neither
// a named file nor a mask is taken from them: the root of every drive and share, the
// user's own folder, the state folder, the temporary, Windows and system folders and
// the system's special folders (desktop, programs, start menu, start-up, application
// data, documents, program files, common files), for the user and for all users, and
// every folder that holds one of them. Nothing at all is done in or below the registry
// store of the state folder. In and below the folders of links (desktop,
// programs, start menu, start-up) only the link files of the shortcut sections are
// deleted. Folders are compared as the entries they are, with links resolved and
// whichever drive maps them, so that no spelling of a path gets past.
//
// Links are never followed: nothing is done inside a folder that is a symbolic link or
// lies below one, and a recorded name does not leave its folder (no "..", drive or
// root part).
#include <string>
#include <vector>

namespace setup {

class TCleanUpGuard {
 public:
  // Collects the kept folders as they are now.
  TCleanUpGuard();

  // A folder the clean-up may remove or search for subfolders to remove: a full path
  // (drive or share; a relative one would depend on the current folder) that is no
  // symbolic link, lies below none, is no kept folder and lies not in the registry store.
  bool MayRemove(const std::string& folder) const;
  // A folder of the record whose named files may be deleted and whose masks are
  // matched: as MayRemove, and in no folder of links.
  bool MayDeleteFilesIn(const std::string& folder) const;
  // A shortcut folder whose named links may be deleted: as MayDeleteFilesIn, or a
  // folder of links or one below it.
  bool MayDeleteLinksIn(const std::string& folder) const;
  // A name (or mask) listed for a folder accepted above: it stays in that folder (no
  // "..", drive or root part), and a folder part of it leads through no link.
  static bool MayDelete(const std::string& folder, const std::string& name);
  // The first half of MayDelete, which needs no look-up.
  static bool StaysInFolder(const std::string& name);
  // The second half: whether the folder part of a name ("LIB\" of "LIB\A.DLL") leads
  // through a link from the folder.
  static bool LeadsThroughLink(const std::string& folder, const std::string& folderPart);
  // A name that MayDelete accepts and that names a link file, as shortcuts are written.
  static bool MayDeleteLink(const std::string& folder, const std::string& name);

 private:
  // The final path name, case folded, without trailing backslash; empty when the
  // folder cannot be placed on a drive, or is a link or lies below one.
  static std::string Placed(const std::string& folder);
  bool IsRemovable(const std::string& placed) const;
  bool IsInLinkFolder(const std::string& placed) const;

  std::vector<std::string> kept_;         // folded final path names, without trailing backslash
  std::vector<std::string> linkFolders_;  // the same
  std::string registryStore_;             // the same
};

}  // namespace setup
