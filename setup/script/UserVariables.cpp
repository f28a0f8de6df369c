#include "setup/script/UserVariables.h"

#include <algorithm>

#include "core/Text.h"
#include "setup/engine/RunContext.h"

namespace setup {

std::size_t TUserVariableList::IndexOf(std::string_view name) const {
  const auto entry = std::find_if(fEntries.begin(), fEntries.end(),
                                  [name](const TUserVariable& e) { return core::EqualsNoCase(e.Name, name); });
  return static_cast<std::size_t>(entry - fEntries.begin());
}

void TUserVariableList::Set(std::string_view name, std::string_view value) {
  const std::size_t index = IndexOf(name);
  if (index == fEntries.size()) {
    fEntries.push_back({std::string(name), std::string(value)});
  } else if (value.empty()) {
    fEntries.erase(fEntries.begin() + static_cast<std::ptrdiff_t>(index));
  } else {
    fEntries[index].Value = value;
  }
}

void TUserVariableList::Remove(std::string_view name) {
  const std::size_t index = IndexOf(name);
  if (index < fEntries.size()) fEntries.erase(fEntries.begin() + static_cast<std::ptrdiff_t>(index));
}

const std::string* TUserVariableList::Find(std::string_view name) const {
  const std::size_t index = IndexOf(name);
  return index < fEntries.size() ? &fEntries[index].Value : nullptr;
}

TUserVariables& UserVariables() { return CurrentRunContext().Variables; }

void SetPathVariable(std::string_view name, std::string_view value) { UserVariables().PathVariables.Set(name, value); }

void SetValueVariable(std::string_view name, std::string_view value) {
  UserVariables().ValueVariables.Set(name, value);
}

void DeleteVariable(std::string_view name) {
  UserVariables().PathVariables.Remove(name);
  UserVariables().ValueVariables.Remove(name);
}

bool VariableExists(std::string_view name) {
  return UserVariables().PathVariables.Find(name) || UserVariables().ValueVariables.Find(name);
}

std::string GetVariable(std::string_view name) {
  if (const std::string* value = UserVariables().PathVariables.Find(name)) return *value;
  if (const std::string* value = UserVariables().ValueVariables.Find(name)) return *value;
  return {};
}

}  // namespace setup
