#pragma once
// Saves that replace a file whole: a temporary file beside the target, moved over it.
#include <string>

#include "platform/win32/Native.h"

namespace platform::win32 {

// The file a save of path writes, its links resolved; a folder or a read-only file is
// refused with kAccessDenied, a missing folder with kPathNotFound.
ErrorCode SaveTargetOf(const std::string& path, std::wstring* target);

// A new, empty temporary file in the target's folder.
ErrorCode CreateTemporaryBeside(const std::wstring& target, Handle* file, std::wstring* temporary);
// Closes the temporary and moves it over the target, which keeps its attributes;
// synced waits until the contents are on the disk.
ErrorCode CommitTemporary(Handle& file, const std::wstring& temporary, const std::wstring& target, bool synced);
void DiscardTemporary(Handle& file, const std::wstring& temporary);

}  // namespace platform::win32
