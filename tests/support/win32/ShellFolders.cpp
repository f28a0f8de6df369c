/*
 * Points four shell folder settings, two per-user and two machine-wide, at the test's folders
 * while the object lives. Move records each earlier value and returns a closure that writes it
 * back or deletes the value, then closes the key the closure holds; the destructor runs the
 * closures in reverse order of setting.
 */
#include "tests/support/ShellFolders.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/win32/WideText.h"

namespace testsupport {

namespace {

constexpr wchar_t kSettings[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// Sets one folder setting; what puts its earlier value back (or removes it).
std::function<void()> Move(HKEY root, const wchar_t* name, const std::string& folder) {
  HKEY key = nullptr;
  if (::RegCreateKeyExW(root, kSettings, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    ADD_FAILURE() << "cannot open the shell folder settings";
    // Nothing was changed, so there is nothing to restore.
    return [] {};
  }
  DWORD type = 0;
  DWORD size = 0;
  std::vector<BYTE> earlier;
  // A query without a buffer only learns the size and type; existed later decides between
  // rewriting and deleting the value.
  const bool existed = ::RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
  if (existed) {
    earlier.resize(size);
    ::RegQueryValueExW(key, name, nullptr, &type, earlier.data(), &size);
  }
  const std::wstring path = WideText(folder);
  // Stored as REG_EXPAND_SZ, with the size counting the terminating null.
  EXPECT_EQ(::RegSetValueExW(key, name, 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                             static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
  return [key, name, existed, type, earlier] {
    if (existed)
      ::RegSetValueExW(key, name, 0, type, earlier.data(), static_cast<DWORD>(earlier.size()));
    else
      ::RegDeleteValueW(key, name);
    ::RegCloseKey(key);
  };
}

}  // namespace

ShellFolders::ShellFolders(const ShellFolderPaths& paths) {
  restore_.push_back(Move(HKEY_CURRENT_USER, L"Desktop", paths.desktop));
  restore_.push_back(Move(HKEY_CURRENT_USER, L"Programs", paths.programs));
  restore_.push_back(Move(HKEY_LOCAL_MACHINE, L"Common Desktop", paths.commonDesktop));
  restore_.push_back(Move(HKEY_LOCAL_MACHINE, L"Common Programs", paths.commonPrograms));
}

ShellFolders::~ShellFolders() {
  for (auto undo = restore_.rbegin(); undo != restore_.rend(); ++undo) (*undo)();
}

}  // namespace testsupport
