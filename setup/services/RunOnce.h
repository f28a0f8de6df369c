#pragma once
// The RunOnce values through which a setup copy has its own files removed at the next
// log-on: "Finish_Norvanesetup", then the same name with 1 to 10.
#include <string>

namespace setup {

inline constexpr const char* kRunOnceKey = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
inline constexpr const char* kFinishValueName = "Finish_Norvanesetup";
inline constexpr int kMaxFinishNumber = 10;

// kFinishValueName for 0, else the name followed by the number.
std::string FinishValueName(int number);
// The text of the user's RunOnce value of that name; empty when there is none.
std::string RunOnceValueText(const std::string& name);
bool RunOnceValueExists(const std::string& name);
// Deletes the user's finish values whose command names the file (without regard to
// case): a setup copy just put back must not be deleted at the next log-on.
void DropFinishValuesFor(const std::string& file);

}  // namespace setup
