/*
 * Converts between the layer's UTF-8 and the system's UTF-16, and shapes paths, times, attributes
 * and handles for system calls. FullPath asks the system for the absolute form, and ApiPath adds
 * the long-path prefix once a path needs it. Both FullPath and FinalPath fill their buffer through
 * Grown. FromFileTime and ToFileTime move between the system's 100-nanosecond count from 1601 and
 * whole seconds from 1970. DriveFormOf strips the prefix that FinalPath returns.
 */
#include "platform/win32/Native.h"

#include <algorithm>
#include <vector>

#include "platform/Encoding.h"

namespace platform::win32 {

namespace {

// 100-nanosecond steps between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kUnixEpoch = 116444736000000000;
constexpr std::int64_t kStepsPerSecond = 10000000;

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";

bool StartsWith(std::wstring_view text, std::wstring_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Fills a buffer by a call that answers with the length it needs when it is too small.
template <typename Call>
std::wstring Grown(Call call) {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = call(buffer.data(), static_cast<DWORD>(buffer.size()));
    // Zero is these calls' failure, returned as an empty string.
    if (length == 0) return {};
    // A length below the buffer size counts the characters written without the NUL. Any larger
    // length is the size needed, so the buffer grows to it plus one and the call is made again.
    if (length < buffer.size()) return std::wstring(buffer.data(), length);
    buffer.resize(length + 1);
  }
}

}  // namespace

std::wstring Wide(std::string_view text) {
  const std::u16string wide = Utf8ToUtf16(text);
  return std::wstring(wide.begin(), wide.end());
}

std::string Narrow(std::wstring_view text) {
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

ErrorCode LastError() { return static_cast<ErrorCode>(::GetLastError()); }

std::wstring FullPath(const std::string& path) {
  const std::wstring wide = Wide(path);
  if (wide.empty()) return wide;
  const std::wstring full =
      Grown([&](wchar_t* buffer, DWORD size) { return ::GetFullPathNameW(wide.c_str(), size, buffer, nullptr); });
  // When the system cannot make the full path, the path as given is used.
  return full.empty() ? wide : full;
}

std::wstring ApiPath(const std::wstring& fullPath) {
  // Paths shorter than MAX_PATH - 12 (248 characters) go to the classic calls unchanged, and a
  // path that already has the prefix is left alone.
  if (fullPath.size() < MAX_PATH - 12 || StartsWith(fullPath, kLongPrefix)) return fullPath;
  // A network path \\server\share becomes \\?\UNC\server\share: the two leading backslashes are
  // replaced, not kept.
  if (StartsWith(fullPath, L"\\\\")) return std::wstring(kLongUncPrefix) + fullPath.substr(2);
  return std::wstring(kLongPrefix) + fullPath;
}

std::wstring ApiPath(const std::string& path) { return ApiPath(FullPath(path)); }

FileTime FromFileTime(const FILETIME& time) {
  const std::int64_t steps = static_cast<std::int64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
  // For example, steps = kUnixEpoch + 15 * kStepsPerSecond gives 15. Division truncates toward
  // zero, so sub-second parts are dropped.
  return (steps - kUnixEpoch) / kStepsPerSecond;
}

FILETIME ToFileTime(FileTime time) {
  const std::uint64_t steps = static_cast<std::uint64_t>(time * kStepsPerSecond + kUnixEpoch);
  return FILETIME{static_cast<DWORD>(steps), static_cast<DWORD>(steps >> 32)};
}

std::uint32_t PublicAttributes(DWORD attributes) {
  const std::uint32_t kept =
      attributes & (attr::kReadOnly | attr::kHidden | attr::kSystem | attr::kDirectory | attr::kArchive);
  // With none of the five bits set, the file is reported as kNormal.
  return kept == 0 ? attr::kNormal : kept;
}

HANDLE OpenExisting(const std::wstring& apiPath, DWORD access, DWORD flags) {
  return ::CreateFileW(apiPath.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, flags, nullptr);
}

std::wstring FinalPath(HANDLE handle) {
  return Grown([&](wchar_t* buffer, DWORD size) {
    return ::GetFinalPathNameByHandleW(handle, buffer, size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  });
}

std::string DriveFormOf(std::wstring_view path) {
  // \\?\UNC\server\share goes back to \\server\share.
  if (StartsWith(path, kLongUncPrefix)) return "\\\\" + Narrow(path.substr(kLongUncPrefix.size()));
  if (StartsWith(path, kLongPrefix)) return Narrow(path.substr(kLongPrefix.size()));
  return Narrow(path);
}

bool IsReadOnlyFile(const std::wstring& apiPath) {
  const DWORD attributes = ::GetFileAttributesW(apiPath.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
         !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

ErrorCode WriteAll(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    // WriteFile may write fewer bytes than asked, so only the written prefix is removed and the
    // loop goes on with the rest.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(handle, bytes.data(), chunk, &written, nullptr)) return LastError();
    bytes.remove_prefix(written);
  }
  return error::kSuccess;
}

}  // namespace platform::win32
