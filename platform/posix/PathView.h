#pragma once
// The Windows path view: drive-form texts mapped to native paths and back.
#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/Errors.h"

namespace platform::posix {

// An absolute drive-form path taken apart.
struct DriveForm {
  std::string root;  // "C:" or "\\server\share", as written
  std::vector<std::string> components;
  bool trailingSeparator = false;

  // root + "\" + components joined by "\" (a root alone keeps its backslash).
  std::string Text() const;
};

// Makes a path absolute: "/" read as "\", relative paths taken from base (the current
// folder when base is null), "." and ".." resolved without climbing above the root.
DriveForm ExpandPath(std::string_view path, const DriveForm* base = nullptr);

struct NativePath {
  ErrorCode error = error::kSuccess;  // the drive or share cannot be used
  std::string path;
};

// Maps a path to the native file system. Existing components are found without
// regard to case; the rest keep the case given.
NativePath ResolveNative(std::string_view path);
NativePath ResolveForm(const DriveForm& form);
// The native folder of a root ("C:" or "\\server\share").
NativePath NativeRootOf(const std::string& root);

// One name in a native folder, looked up as paths are: the entry of exactly that name,
// else one whose name differs only in case, else the name as given (not existing).
struct NativeChild {
  std::string path;
  bool exists = false;
  struct stat status {};  // of the entry itself (links not followed), when it exists
};
NativeChild LookUpChild(const std::string& nativeFolder, const std::string& name);

// Keeps the lookup caches right after the platform's own changes.
void NoteEntryAdded(const std::string& nativePath);
void NoteEntryRemoved(const std::string& nativePath);
// The same for an entry given by its folder (as NativeParent gives it) and name.
void NoteEntryRemoved(const std::string& nativeFolder, const std::string& entryName);
void ForgetFolders();  // a folder was removed or renamed
// The settings changed: drops every cache and the current folder.
void ResetPathView();

// The current folder, kept by CurrentFolder.cpp.
DriveForm CurrentFolderForm();
void ResetCurrentFolder();

}  // namespace platform::posix
