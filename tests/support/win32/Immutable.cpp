#include "tests/support/Immutable.h"

#include <windows.h>

#include <utility>

#include "tests/support/win32/WideText.h"

namespace testsupport {

// Open without write or delete sharing, nobody else may change, rename or remove the
// file. A folder's entries are not guarded by that, so a folder is not pinned.
Immutable::Immutable(std::string nativePath) : path_(std::move(nativePath)) {
  const std::wstring wide = WideText(path_);
  const wchar_t* name = wide.c_str();
  const DWORD attributes = ::GetFileAttributesW(name);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
  const HANDLE file = ::CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  hold_.reset(file, ::CloseHandle);
  pinned_ = true;
}

Immutable::~Immutable() = default;

}  // namespace testsupport
