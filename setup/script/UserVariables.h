#pragma once
// The user variables a setup script defines at run time (definition tags of the INI
// commands; the loader defines SysVer and SysFileVer). Two lists, kept in the run's
// context, of name=value entries in the order of definition, names compared without
// regard to case: a path variable joins its value with the text after it when expanded,
// a value variable is inserted unchanged. Nothing clears them during a run, so variables
// defined while loading stay visible to every later expansion.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

struct TUserVariable {
  std::string Name;
  std::string Value;
};

// One list: order of definition, at most one entry per name.
class TUserVariableList {
 public:
  // A new name is appended, also with an empty value; an existing entry takes a
  // non-empty value and is removed by an empty one.
  void Set(std::string_view name, std::string_view value);
  void Remove(std::string_view name);
  // nullptr when the name is not defined.
  const std::string* Find(std::string_view name) const;
  const std::vector<TUserVariable>& Entries() const { return fEntries; }

 private:
  // The entry's index; the list's size when the name is not defined.
  std::size_t IndexOf(std::string_view name) const;

  std::vector<TUserVariable> fEntries;
};

struct TUserVariables {
  TUserVariableList PathVariables;   // <DEFPATH , <DEFVAR
  TUserVariableList ValueVariables;  // <DEFVAL , <DEFEXISTSVAL , SysVer, SysFileVer
};

// The operations below act on the variables of the current run's context.
void SetPathVariable(std::string_view name, std::string_view value);
void SetValueVariable(std::string_view name, std::string_view value);
// Removes the name from both lists.
void DeleteVariable(std::string_view name);
// Whether either list defines the name.
bool VariableExists(std::string_view name);
// The path variable's value when defined, else the value variable's, else empty.
std::string GetVariable(std::string_view name);

}  // namespace setup
