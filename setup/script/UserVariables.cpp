/*
 * Keeps the user variables as two name/value lists in the current run's context; the free
 * functions send each call to the path list, the value list or both, and every lookup tries the
 * path list first.
 */
#include "setup/script/UserVariables.h"

#include <algorithm>

#include "core/Text.h"
#include "setup/engine/RunContext.h"

namespace setup {

std::size_t TUserVariableList::IndexOf(std::string_view name) const {
  // The search runs from the front; since Set never adds a second entry for a name, the first
  // match is the only one.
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
    // The entry keeps its place and the spelling of its name as first defined.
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

void SetPathVariable(std::string_view name, std::string_view value) {
  CurrentRunContext().Variables.PathVariables.Set(name, value);
}

void SetValueVariable(std::string_view name, std::string_view value) {
  CurrentRunContext().Variables.ValueVariables.Set(name, value);
}

void DeleteVariable(std::string_view name) {
  CurrentRunContext().Variables.PathVariables.Remove(name);
  CurrentRunContext().Variables.ValueVariables.Remove(name);
}

bool VariableExists(std::string_view name) {
  const TUserVariables& variables = CurrentRunContext().Variables;
  return variables.PathVariables.Find(name) || variables.ValueVariables.Find(name);
}

std::string GetVariable(std::string_view name) {
  if (const std::string* value = CurrentRunContext().Variables.PathVariables.Find(name)) return *value;
  if (const std::string* value = CurrentRunContext().Variables.ValueVariables.Find(name)) return *value;
  return {};
}

}  // namespace setup
