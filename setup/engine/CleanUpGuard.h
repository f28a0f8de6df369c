#pragma once
// What a clean-up leaves alone whatever its record says. A record may be damaged,
// truncated or written by someone else, and its folder keys may name any folder of the
// machine; the clean-up removes only what the record names, and only empty folders.
//
// Kept folders are never removed, never searched for subfolders to remove, and no file
// mask is matched in them: the root of every drive and share, the user's own folder, the
// state folder, the temporary, Windows and system folders and the system's special
// folders (desktop, programs, start menu, start-up, application data, documents, program
// files, common files), for the user and for all users, and every folder that holds one
// of them. Folders are compared as the entries they are, with links resolved and
// whichever drive maps them, so that no spelling of a path gets past.
//
// Links are never followed: nothing is done inside a folder that is a symbolic link or
// lies below one.
#include <string>
#include <vector>

namespace setup {

class TCleanUpGuard {
 public:
  // Collects the kept folders as they are now.
  TCleanUpGuard();

  // A folder the clean-up may delete named files in: a full path (drive or share; a
  // relative one would depend on the current folder) that is no symbolic link and lies
  // below none.
  static bool MayDeleteIn(const std::string& folder);
  // A name listed for a folder that MayDeleteIn accepted: a name with a folder part
  // must not lead through a link either.
  static bool MayDelete(const std::string& folder, const std::string& name);
  // A folder the clean-up may remove, search for subfolders or match masks in: as
  // MayDeleteIn, and not a kept folder.
  bool MayRemove(const std::string& folder) const;

 private:
  bool IsKept(const std::string& folder) const;

  std::vector<std::string> kept_;  // final path names, case folded, without trailing backslash
};

}  // namespace setup
