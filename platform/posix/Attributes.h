#pragma once
// Windows attributes of native files: read-only is the owner's missing write permission,
// hidden, system and archive live in the user.DOSATTRIB extended attribute as hex text
// ("0x22"), where the file system allows.
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "platform/Errors.h"

namespace platform::posix {

inline bool IsReadOnlyMode(const struct stat& st) { return (st.st_mode & S_IWUSR) == 0; }

// Attributes of a native entry whose status (of the entry itself when it is a link
// that is not followed) is st.
std::uint32_t AttributesOf(const std::string& nativePath, const struct stat& st);

// Sets read-only, hidden, system and archive of an existing native entry (links followed).
ErrorCode SetNativeAttributes(const std::string& nativePath, std::uint32_t attributes);

// Copies every extended attribute of a native file onto an open file; attributes the
// target's file system refuses are left out.
void CopyExtendedAttributes(const std::string& fromNativePath, int toFd);

}  // namespace platform::posix
