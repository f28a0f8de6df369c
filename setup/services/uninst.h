#pragma once
// The uninstall entry of an installation: what the system's list of installed programs
// shows and runs to remove it, and its INI form in the setup script, the clean-up
// record and the workstation file.
//
// INI form: four keys with a common suffix, empty for the unnumbered entry or the
// number 1 to 10: "Key", "DisplayString" (DisplayName), "Publisher" and
// "UnInstallString" (UninstallString). A section holds at most eleven entries.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/IniFile.h"
#include "core/MemIniFile.h"
#include "platform/Errors.h"

namespace setup {

// Expands path macros and user variables in a value read from an INI file.
using MacroExpander = std::function<std::string(const std::string&)>;

struct TUnInstallInfo {
  std::string Key;  // name of the registry key under the Uninstall key; empty: no entry
  std::string DisplayName;
  std::string UninstallString;
  std::string Publisher;

  // Index -1: the unnumbered keys; otherwise the keys carry the decimal Index. "Key",
  // "DisplayString" and "Publisher" are read with the language override,
  // "UninstallString" without; all but "Key" are passed through expand. False, with
  // the other fields untouched, when there is no INI object or "Key" is empty.
  bool LoadFromIniFile(const core::IniFile* inifile, std::string_view Section, int Index,
                       const MacroExpander& expand);
  // Writes the four keys; false when there is no INI object.
  bool SaveToIniFile(core::MemIniFile* inifile, std::string_view Section, int Index) const;
  // Writes the four keys only where the stored "Key" (language override) equals Key
  // without regard to case; false when it does not, or Key is empty.
  bool UpdateIniFile(core::MemIniFile* inifile, std::string_view Section, int Index) const;
  // Writes the entry into the first free place (unnumbered, then 1 to 10); false when
  // Key is empty or all eleven places are taken.
  bool AddToIniFile(core::MemIniFile* inifile, std::string_view Section) const;

  // Registers the entry with the list of installed programs: values "DisplayName",
  // "Publisher" and "Uninstallstring" of HKEY_LOCAL_MACHINE\<UninstallKeyPath(Key)>,
  // UninstallString expanded again first. A key that cannot be created writes nothing
  // and is no error. Between making the key and writing its values, when a clean-up
  // record is given, the entry goes into its section "Uninstall" (unnumbered) and the
  // record is saved, whatever the registry then does. Returns the error of a failed
  // value write.
  platform::ErrorCode RegisterUninstall(core::MemIniFile* CleanUpIni, const MacroExpander& expand);
  // The values RegisterUninstall writes, by name, in its order.
  std::vector<std::pair<std::string, std::string>> RegisteredValues(const MacroExpander& expand) const;
};

// Where the system's list of installed programs keeps an entry: the path below
// HKEY_LOCAL_MACHINE.
std::string UninstallKeyPath(std::string_view key);

// The command with its program spelt as it lies on disk and quoted when it holds a blank,
// so that it starts as written from anywhere; the program is the first blank-ended part
// of an unquoted command that names an existing file. A command whose program cannot be
// found is returned as it is.
std::string RunnableCommand(const std::string& command);

// Merges the records into section "UninstallExternals": a record whose Key is stored
// already replaces that entry, a new one takes the first free place.
void MergeUninstallExternals(core::MemIniFile* inifile, const std::vector<TUnInstallInfo>& list);

// The entries of a section: the unnumbered one, then 1 to 10, gaps allowed.
std::vector<TUnInstallInfo> LoadUninstallInfoList(const core::IniFile* inifile, std::string_view Section,
                                                  const MacroExpander& expand);

}  // namespace setup
