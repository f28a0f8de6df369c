#pragma once
// The running-application test: applications named in the [AppTest] section of a
// setup script must not run while the installer works.
#include <string>
#include <string_view>
#include <vector>

#include "core/IniFile.h"
#include "platform/Desktop.h"

namespace setup {

// One application to look for.
struct TAppObj {
  std::string CName;   // window class name to match
  std::string CName2;  // second accepted class name (only for the default classes)
  std::string WText;   // the beginning of the window title to match

  bool operator==(const TAppObj&) const = default;
};

// The entries of [AppTest]: the pair App/Class, then App1/Class1 to App10/Class10, each
// value read with the language override. A pair without App value is skipped (later
// numbers are still read); without Class the window classes "TApplication" and
// "TMainForm" are accepted.
std::vector<TAppObj> ReadAppTestEntries(const core::IniFile& ini, std::string_view languageCode);

// The entry matched by the first window that matches any (windows in their order,
// each compared with the entries in theirs); nullptr when none does. Class names
// compare without regard to case; the title must begin with WText, also without regard
// to case. Class and title count with at most 255 characters, as the window system
// hands them out.
const TAppObj* FindRunningApp(const std::vector<TAppObj>& entries,
                              const std::vector<platform::TopLevelWindow>& windows);

// Reads the entries from the script (language of the running installer) and looks for
// them among the desktop's top-level windows. Sets RunningAppName. A missing section:
// false. The engine hands over the script it has open, which in a clean-up run is the
// whole record: reading it once more would cost as much as the clean-up of many files.
bool IsApplicationRunning(const core::IniFile& script);

// The App text of the entry that matched in the last test; empty when none matched.
const std::string& RunningAppName();

}  // namespace setup
