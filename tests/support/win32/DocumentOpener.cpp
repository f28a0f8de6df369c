/*
 * Registers the extension under HKEY_CLASSES_ROOT with an open command that copies the document to
 * its name plus ".opened", and deletes both keys on destruction.
 */
#include "tests/support/DocumentOpener.h"

#include <windows.h>

#include "tests/support/win32/WideText.h"

namespace testsupport {

namespace {

constexpr const wchar_t* kDocumentClass = L"NorvaneTest.Document";

void SetDefaultValue(const std::wstring& key, const std::wstring& value) {
  ::RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, REG_SZ, value.c_str(),
                    static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

}  // namespace

// In the classes root itself: Wine does not merge the user's classes into it.
DocumentOpener::DocumentOpener(TempState&, const std::string& extension) : extension_(extension) {
  // The extension key's default value names the class; the class's shell\open\command holds the
  // command line, with %1 standing for the document.
  SetDefaultValue(WideText(extension), kDocumentClass);
  SetDefaultValue(std::wstring(kDocumentClass) + L"\\shell\\open\\command",
                  L"cmd.exe /c copy \"%1\" \"%1.opened\"");
}

DocumentOpener::~DocumentOpener() {
  ::RegDeleteTreeW(HKEY_CLASSES_ROOT, WideText(extension_).c_str());
  ::RegDeleteTreeW(HKEY_CLASSES_ROOT, kDocumentClass);
}

}  // namespace testsupport
