/*
 * Loads libraries and looks up their symbols through the system loader, and words load failures
 * with the system's message text. A DynamicLibrary holds the module handle from Load and frees it
 * when destroyed.
 */
#include "platform/DynamicLibrary.h"

#include "platform/win32/Native.h"

namespace platform {

namespace {

// The system's text for an error, without its line end.
std::string SystemText(DWORD code) {
  wchar_t* text = nullptr;
  // FormatMessageW allocates the buffer itself, freed with LocalFree below; on failure text stays
  // null and length is 0, so the empty message falls back to ErrorMessage.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message(text ? text : L"", length);
  ::LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
    message.pop_back();
  return message.empty() ? ErrorMessage(code) : win32::Narrow(message);
}

}  // namespace

std::unique_ptr<DynamicLibrary> DynamicLibrary::Load(const std::string& path, std::string* error) {
  // The library's own folder is searched for the libraries it needs in turn.
  const HMODULE module = ::LoadLibraryExW(win32::ApiPath(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) {
    if (error) *error = path + ": " + SystemText(::GetLastError());
    return nullptr;
  }
  return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(module));
}

DynamicLibrary::~DynamicLibrary() { ::FreeLibrary(static_cast<HMODULE>(handle_)); }

// Null when the module exports no such name.
void* DynamicLibrary::Symbol(const char* name) const {
  return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(handle_), name));
}

// GetModuleHandleW(nullptr) is the program's own executable, so this finds names it exports.
void* MainProgramSymbol(const char* name) {
  return reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(nullptr), name));
}

}  // namespace platform
