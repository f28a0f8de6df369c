/*
 * Reads and deletes the current user's RunOnce finish values. FinishValueName builds the eleven
 * names that DropFinishValuesFor checks one by one.
 */
#include "setup/services/RunOnce.h"

#include <optional>

#include "core/Text.h"
#include "platform/Registry.h"

namespace setup {
namespace {

constexpr platform::RootKey kUser = platform::RootKey::kCurrentUser;

}  // namespace

std::string FinishValueName(int number) {
  // 0 gives "Finish_Norvanesetup"; 3 gives "Finish_Norvanesetup3".
  return number == 0 ? kFinishValueName : kFinishValueName + std::to_string(number);
}

std::string RunOnceValueText(const std::string& name) {
  const std::optional<platform::RegistryValue> value = platform::RegistryReadValue(kUser, kRunOnceKey, name);
  return value ? value->text : std::string();
}

bool RunOnceValueExists(const std::string& name) {
  return platform::RegistryReadValue(kUser, kRunOnceKey, name).has_value();
}

void DropFinishValuesFor(const std::string& file) {
  const std::string folded = core::FoldCase(file);
  for (int number = 0; number <= kMaxFinishNumber; ++number) {
    const std::string name = FinishValueName(number);
    // The file is matched anywhere in the folded command text. An empty file name matches every
    // existing value. The existence test keeps absent values from being deleted.
    if (RunOnceValueExists(name) && core::FoldCase(RunOnceValueText(name)).find(folded) != std::string::npos)
      platform::RegistryDeleteValue(kUser, kRunOnceKey, name);
  }
}

}  // namespace setup
