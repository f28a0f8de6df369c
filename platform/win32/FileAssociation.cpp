/*
 * Finds the program that opens a file's type by its extension, and opens a document with whatever
 * the shell has for it.
 */
#include "platform/FileAssociation.h"

#include "platform/win32/Native.h"

namespace platform {

std::optional<std::string> FindAssociatedProgram(const std::string& file) {
  // The last dot, slash, backslash or colon is found, and the name has an extension only if that
  // is a dot: "a.b\c" has none, "c.txt" gives ".txt".
  const std::size_t dot = file.find_last_of(".\\/:");
  if (dot == std::string::npos || file[dot] != '.') return std::nullopt;
  const std::wstring extension = win32::Wide(file.substr(dot));
  wchar_t program[MAX_PATH];
  DWORD size = MAX_PATH;
  // ASSOCF_NOTRUNCATE makes a longer path fail rather than come back cut to MAX_PATH.
  if (::AssocQueryStringW(ASSOCF_NOTRUNCATE, ASSOCSTR_EXECUTABLE, extension.c_str(), L"open", program, &size) != S_OK)
    return std::nullopt;
  return win32::Narrow(program);
}

bool OpenDocument(const std::string& file) {
  const std::wstring path = win32::FullPath(file);
  // Above 32 is success; below, one of the shell's error numbers.
  const HINSTANCE result = ::ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace platform
