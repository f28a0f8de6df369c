/*
 * Reads a file's version resource through the Windows version API and returns its raw bytes, or
 * nullopt when the file has none or reading fails.
 */
#include "tests/support/SystemVersionBlock.h"

#include <windows.h>

#include "tests/support/win32/WideText.h"

namespace testsupport {

std::optional<std::string> SystemVersionBlock(const std::string& path) {
  const std::wstring wide = WideText(path);
  const wchar_t* name = wide.c_str();
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(name, &ignored);
  if (size == 0) return std::nullopt;
  std::string block(size, '\0');
  if (!::GetFileVersionInfoW(name, 0, size, block.data())) return std::nullopt;
  // The block states its own length; the system's buffer may be larger.
  const std::size_t length = static_cast<unsigned char>(block[0]) | static_cast<unsigned char>(block[1]) << 8;
  if (length < block.size()) block.resize(length);
  return block;
}

}  // namespace testsupport
