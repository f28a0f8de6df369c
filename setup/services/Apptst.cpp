/*
 * Reads the [AppTest] entries of a setup script and tests the desktop's top-level windows against
 * them. IsApplicationRunning clears the remembered name, builds the entries with
 * ReadAppTestEntries, and hands them with the current window list to FindRunningApp. On a match it
 * stores the entry's App text, which RunningAppName returns until the next test.
 */
#include "setup/services/Apptst.h"

#include <cstddef>

#include "core/MemIniFile.h"
#include "core/Text.h"
#include "localisation/Language.h"

namespace setup {

namespace {

constexpr const char* kSection = "AppTest";
constexpr int kNumberedPairs = 10;
constexpr std::size_t kMaxWindowText = 255;  // characters

// Shared across calls; only IsApplicationRunning writes it.
std::string runningAppName;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  // Folding maps one code point to one, so the folded prefix is the prefix of the fold.
  return core::FoldCase(text).starts_with(core::FoldCase(prefix));
}

bool Matches(const TAppObj& entry, std::string_view className, std::string_view title) {
  // CName2 is empty for entries with a script-given Class, and the guard keeps a window with an
  // empty class name from matching them.
  const bool classMatches = core::EqualsNoCase(className, entry.CName) ||
                            (!entry.CName2.empty() && core::EqualsNoCase(className, entry.CName2));
  // For example, WText "Editor" matches the title "editor - notes.txt".
  return classMatches && StartsWithNoCase(title, entry.WText);
}

}  // namespace

std::vector<TAppObj> ReadAppTestEntries(const core::IniFile& ini, std::string_view languageCode) {
  std::vector<TAppObj> entries;
  // Runs 0 through 10 inclusive, 11 pairs; number 0 reads the unsuffixed App and Class keys.
  for (int number = 0; number <= kNumberedPairs; ++number) {
    const std::string suffix = number == 0 ? "" : std::to_string(number);
    std::string app = core::ReadLocalizedString(ini, kSection, "App" + suffix, "", languageCode);
    if (app.empty()) continue;
    std::string className = core::ReadLocalizedString(ini, kSection, "Class" + suffix, "", languageCode);
    if (className.empty())
      entries.push_back({"TApplication", "TMainForm", std::move(app)});
    else
      entries.push_back({std::move(className), "", std::move(app)});
  }
  return entries;
}

const TAppObj* FindRunningApp(const std::vector<TAppObj>& entries,
                              const std::vector<platform::TopLevelWindow>& windows) {
  if (entries.empty()) return nullptr;
  for (const auto& window : windows) {
    const std::string_view className = core::FirstCodePoints(window.className, kMaxWindowText);
    const std::string_view title = core::FirstCodePoints(window.title, kMaxWindowText);
    // Windows form the outer loop, so when several entries match, the earliest window decides
    // which entry is returned.
    for (const auto& entry : entries)
      if (Matches(entry, className, title)) return &entry;
  }
  return nullptr;
}

bool IsApplicationRunning(const core::IniFile& script) {
  runningAppName.clear();
  const std::vector<TAppObj> entries = ReadAppTestEntries(script, localisation::GetLanguageCode());
  if (entries.empty()) return false;
  const TAppObj* found = FindRunningApp(entries, platform::TopLevelWindows());
  if (!found) return false;
  runningAppName = found->WText;
  return true;
}

const std::string& RunningAppName() { return runningAppName; }

}  // namespace setup
