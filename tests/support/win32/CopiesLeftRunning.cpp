/*
 * Waits until no running process has its image file inside a folder, using a Toolhelp snapshot of
 * all processes. WaitedForOne makes one pass over the snapshot, waiting up to two minutes on each
 * match and failing the test if one still runs; WaitForCopiesLeftRunning repeats passes until one
 * finds nothing, so a copy started during a pass is caught by the next.
 */
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cwchar>

#include "tests/support/Programs.h"
#include "tests/support/win32/WideText.h"

namespace testsupport {

namespace {

constexpr DWORD kPatience = 120000;

// Waits for each running program whose file lies below the folder; whether there was one.
bool WaitedForOne(const std::wstring& folder) {
  const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  bool waited = false;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Process32FirstW(snapshot, &entry); more; more = ::Process32NextW(snapshot, &entry)) {
    const HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
    if (!process) continue;
    wchar_t image[4 * MAX_PATH];
    DWORD size = static_cast<DWORD>(std::size(image));
    if (::QueryFullProcessImageNameW(process, 0, image, &size) && size > folder.size() &&
        ::_wcsnicmp(image, folder.c_str(), folder.size()) == 0) {
      EXPECT_EQ(::WaitForSingleObject(process, kPatience), WAIT_OBJECT_0) << "a copy still runs";
      waited = true;
    }
    ::CloseHandle(process);
  }
  ::CloseHandle(snapshot);
  return waited;
}

}  // namespace

void WaitForCopiesLeftRunning(const std::string& nativeFolder) {
  std::wstring folder = WideText(nativeFolder);
  if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
  while (WaitedForOne(folder)) {
  }
}

}  // namespace testsupport
