// TIniFileCmd: parsing and execution of the INI and registry commands.
#include <array>

#include "core/Format.h"
#include "core/ProfileIniFile.h"
#include "core/Text.h"
#include "lexmod/SetupStrings.h"
#include "localisation/Language.h"
#include "platform/FileSystem.h"
#include "setup/engine/LogFile.h"
#include "setup/engine/RunContext.h"
#include "setup/engine/RunState.h"
#include "setup/script/Macros.h"
#include "setup/script/UserVariables.h"
#include "setup/script/options.h"
#include "setup/script/RegistryRoots.h"
#include "setup/wizard/Msgdlg.h"

namespace setup {

using namespace setupstrings;

namespace {

// The sentinel of the "<KEYEXISTS>" and "<KEYNOTEXISTS>" tests: a key holding exactly
// this text counts as missing.
constexpr std::string_view kMissing = "$$$$$$";

struct SimpleTag {
  std::string_view text;
  std::uint32_t flag;
  std::string_view orElse;  // tested only when the tag is absent
  std::uint32_t orElseFlag;
};

// In the order they are taken out of the text.
constexpr std::array kSimpleTags = {
    SimpleTag{"<FILEEXISTS>", inicmd::kFileExists, "<FILENOTEXISTS>", inicmd::kFileNotExists},
    SimpleTag{"<KEYEXISTS>", inicmd::kKeyExists, "<KEYNOTEXISTS>", inicmd::kKeyNotExists},
    SimpleTag{"<NET>", inicmd::kNet, {}, 0},
    SimpleTag{"<NONET>", inicmd::kNoNet, {}, 0},
    SimpleTag{"<TS>", inicmd::kTs, {}, 0},
    SimpleTag{"<NOTS>", inicmd::kNoTs, {}, 0},
    SimpleTag{"<DELETESECTION>", inicmd::kDeleteSection, {}, 0},
    SimpleTag{"<DELETEKEY>", inicmd::kDeleteKey, {}, 0},
    SimpleTag{"<RENAMEKEY>", inicmd::kRenameKey, {}, 0},
    SimpleTag{"<SYSDIR>", 0, "<NOSYSDIR>", 0},
    SimpleTag{"<WSU>", 0, {}, 0},
};

struct NamedTag {
  std::string_view text;
  std::uint32_t flag;
  bool condition;  // "<IF " and "<IFNOT " may carry "=" and a comparison value
};

constexpr std::array kNamedTags = {
    NamedTag{"<IF ", inicmd::kIf, true},          NamedTag{"<IFNOT ", inicmd::kIfNot, true},
    NamedTag{"<DEFPATH ", inicmd::kDefPath, false}, NamedTag{"<DEFVAR ", inicmd::kDefVar, false},
    NamedTag{"<DEFVAL ", inicmd::kDefVal, false},   NamedTag{"<DEFEXISTSVAL ", inicmd::kDefExistsVal, false},
};

// Removes the first occurrence of the tag (any case); whether there was one.
bool TakeTag(std::string& text, std::string_view tag) {
  const std::size_t pos = core::AsciiUpper(text).find(tag);
  if (pos == std::string::npos) return false;
  text.erase(pos, tag.size());
  return true;
}


std::string Text(std::uint16_t id) { return localisation::GetLanguageString(id); }

// Where a command's log lines and errors go.
class CommandReport {
 public:
  CommandReport(bool silent, bool doLog, const std::string& logFileName)
      : silent_(silent), logs_(doLog && !logFileName.empty()), logFileName_(logFileName) {}

  void Log(const std::string& line) const {
    if (logs_) AppendLogLine(logFileName_, line);
  }
  void Error(const std::string& message) const {
    if (!silent_) ShowMsgOk(Text(IDS_CAPTION_ERROR), message, mtError);
    Log(message);
  }

 private:
  bool silent_;
  bool logs_;
  const std::string& logFileName_;
};

// A registry failure: the system's text for the code.
struct RegistryFailure {
  std::string text;
};

void Check(platform::ErrorCode code) {
  if (code != platform::error::kSuccess) throw RegistryFailure{platform::ErrorMessage(code)};
}

}  // namespace

EUnknownRegistryRootKey::EUnknownRegistryRootKey(const std::string& rootName)
    : std::runtime_error(core::Format("Unknown Registry RootKey : %s", {core::AsciiUpper(rootName)})) {}

// ---- Parsing --------------------------------------------------------------------------

std::string TIniFileCmd::SetOption(const std::string& aOption) {
  Option = 0;
  std::string text = aOption;
  for (const auto& tag : kSimpleTags) {
    if (TakeTag(text, tag.text)) {
      Option |= tag.flag;
      if (tag.text == "<SYSDIR>") EncodeSysDir = true;
    } else if (!tag.orElse.empty() && TakeTag(text, tag.orElse)) {
      Option |= tag.orElseFlag;
      if (tag.orElse == "<NOSYSDIR>") EncodeSysDir = false;
    }
  }
  for (const auto& tag : kNamedTags) {
    if (!core::AsciiUpper(text).starts_with(tag.text)) continue;
    const std::size_t end = text.find('>');
    if (end == std::string::npos) continue;
    std::string name = text.substr(tag.text.size(), end - tag.text.size());
    text.erase(0, end + 1);
    Option |= tag.flag;
    const std::size_t equals = name.find('=');
    if (tag.condition && equals != std::string::npos) {
      VarValue = name.substr(equals + 1);
      VarTest = "=";
      name.resize(equals);
    }
    varname = std::move(name);
  }
  return text;
}

void TIniFileCmd::SetOptionAndIniFileName(const std::string& aOption) {
  IniFileName = SetOption(aOption);
  CmdType = core::AsciiUpper(IniFileName).find("HKEY_") != std::string::npos ? itRegistry : itIniFile;
}

std::unique_ptr<TIniFileCmd> ParseIniFileCmd(bool encodeSysDir, const TMainOption* mainOption,
                                             const TSubOption* subOption, const std::string& line) {
  auto command = std::make_unique<TIniFileCmd>();
  command->EncodeSysDir = encodeSysDir;
  const TMacroOption option{mainOption != nullptr ? std::string_view(mainOption->Path) : std::string_view()};
  const TMacroSubOption sub{subOption != nullptr ? std::string_view(subOption->LibName) : std::string_view(),
                            subOption != nullptr ? std::string_view(subOption->LibAlias) : std::string_view()};
  const auto expand = [&](std::string text, bool upperCase) {
    ExpandMacros(mainOption != nullptr ? &option : nullptr, subOption != nullptr ? &sub : nullptr, nullptr, upperCase,
                 text);
    return text;
  };

  const std::size_t firstComma = line.find(',');
  command->SetOptionAndIniFileName(firstComma == std::string::npos ? std::string() : line.substr(0, firstComma));
  command->IniFileName = expand(command->IniFileName, true);

  const std::string rest = firstComma == std::string::npos ? line : line.substr(firstComma + 1);
  const std::size_t secondComma = rest.find(',');
  if (secondComma == std::string::npos) {
    command->Section = rest;
    return command;
  }
  command->Section = rest.substr(0, secondComma);
  command->HasKey = true;
  const std::string keyAndValue = rest.substr(secondComma + 1);
  const std::size_t equals = keyAndValue.find('=');
  if (equals == std::string::npos) {
    command->Key = keyAndValue;
  } else {
    command->Key = expand(keyAndValue.substr(0, equals), false);
    command->Value = expand(keyAndValue.substr(equals + 1), false);
  }
  return command;
}

std::optional<platform::RootKey> TIniFileCmd::RootKey() const {
  const TRegistryRootName found = FindRegistryRoot(core::AsciiUpper(IniFileName));
  if (!found.known) throw EUnknownRegistryRootKey(IniFileName);
  return found.root;
}

std::unique_ptr<TOptionItem> TIniFileCmd::Copy() const { return std::make_unique<TIniFileCmd>(*this); }

// ---- Execution ------------------------------------------------------------------------

namespace {

enum class DefinitionKind { kDefPath, kDefVar, kDefVal, kDefExistsVal };

// Carries out one command; every failure is reported and ends the command only.
class CommandRun {
 public:
  CommandRun(TIniFileCmd& command, const CommandReport& report) : cmd_(command), report_(report) {}

  void Define(DefinitionKind kind) {
    const std::string value = cmd_.CmdType == itRegistry ? ReadRegistryDefinition() : ReadIniDefinition();
    StoreDefinition(kind, value);
  }

  void Act() {
    if (cmd_.Option & inicmd::kRenameKey) {
      cmd_.CmdType == itRegistry ? RegistryAction(&CommandRun::RenameRegistryValue, IDS_MISSING_SCRIPT, true)
                                 : IniAction(&CommandRun::RenameIniKey);
    } else if (cmd_.Option & inicmd::kDeleteSection) {
      cmd_.CmdType == itRegistry ? RegistryAction(&CommandRun::DeleteRegistryKey, IDS_REGISTRY_DELETE_FAILED, false)
                                 : IniAction(&CommandRun::DeleteIniSection);
    } else if (cmd_.Option & inicmd::kDeleteKey) {
      cmd_.CmdType == itRegistry ? RegistryAction(&CommandRun::DeleteRegistryValue, IDS_REGISTRY_DELETE_FAILED, true)
                                 : IniAction(&CommandRun::DeleteIniKey);
    } else {
      cmd_.CmdType == itRegistry ? RegistryAction(&CommandRun::WriteRegistryValue, IDS_INI_COMMAND_FAILED, true)
                                 : IniAction(&CommandRun::WriteIniKey);
    }
  }

 private:
  bool Has(std::uint32_t flag) const { return (cmd_.Option & flag) != 0; }

  std::string IniPrefix() const { return "INI: " + cmd_.IniFileName + " , [" + cmd_.Section + "] "; }
  std::string IniError() const { return core::Format(Text(IDS_INI_COMMAND_FAILED), {cmd_.IniFileName}); }
  // The registry path of a message: target and section written together, with "," and
  // the value name when the action addresses a value.
  std::string RegistryPath(bool withKey) const {
    return cmd_.IniFileName + cmd_.Section + (withKey ? "," + cmd_.Key : std::string());
  }
  std::string RegistryError(std::uint16_t id, bool withKey, const std::string& errorText) const {
    return core::Format(Text(id) + "&& (%s)", {RegistryPath(withKey), errorText});
  }

  // ---- INI form

  using IniStep = core::IoResult (CommandRun::*)(core::ProfileIniFile&);

  void IniAction(IniStep step) {
    core::ProfileIniFile ini(cmd_.IniFileName);
    core::IoResult result = ini.Load();
    if (result.Ok()) result = (this->*step)(ini);
    if (!result.Ok()) report_.Error(IniError());
  }

  core::IoResult WriteIniKey(core::ProfileIniFile& ini) {
    if (!cmd_.WritesGiven(ini.Exists(), ini.Exists() && cmd_.IniKeyPresent(ini))) return {};
    const std::string text = cmd_.TextToWrite();
    if (!Has(inicmd::kKeyExists) && !Has(inicmd::kKeyNotExists) && cmd_.Key == "#") {
      int number = 0;
      while (ini.ValueExists(cmd_.Section, std::to_string(number))) ++number;
      cmd_.Key = std::to_string(number);
    }
    core::IoResult result = ini.WriteString(cmd_.Section, cmd_.Key, text);
    if (result.Ok()) report_.Log(IniPrefix() + cmd_.Key + " = " + text);
    return result;
  }

  core::IoResult DeleteIniSection(core::ProfileIniFile& ini) {
    core::IoResult result = ini.EraseSection(cmd_.Section);
    if (result.Ok()) report_.Log(IniPrefix() + "has been deleted");
    return result;
  }

  core::IoResult DeleteIniKey(core::ProfileIniFile& ini) {
    core::IoResult result = ini.DeleteKey(cmd_.Section, cmd_.Key);
    if (result.Ok()) report_.Log(IniPrefix() + cmd_.Key + " has been deleted");
    return result;
  }

  // Only the key's own line changes; a name another key already bears is refused, as
  // in the registry form.
  core::IoResult RenameIniKey(core::ProfileIniFile& ini) {
    bool renamed = false;
    core::IoResult result = ini.RenameKey(cmd_.Section, cmd_.Key, cmd_.Value, &renamed);
    if (renamed) report_.Log(IniPrefix() + cmd_.Key + " renamed to: " + cmd_.Value);
    return result;
  }

  // ---- Registry form

  using RegistryStep = void (CommandRun::*)(platform::RootKey);

  // Runs a registry step; an unknown root or a failed registry call is reported with
  // the action's message.
  void RegistryAction(RegistryStep step, std::uint16_t messageId, bool messageWithKey) {
    try {
      const auto root = cmd_.RootKey();
      if (!root) throw RegistryFailure{platform::ErrorMessage(platform::error::kNotSupported)};
      (this->*step)(*root);
    } catch (const EUnknownRegistryRootKey& error) {
      report_.Error(RegistryError(messageId, messageWithKey, error.what()));
    } catch (const RegistryFailure& failure) {
      report_.Error(RegistryError(messageId, messageWithKey, failure.text));
    }
  }

  bool ValueExists(platform::RootKey root) const {
    return platform::RegistryReadValue(root, cmd_.Section, cmd_.Key).has_value();
  }

  void WriteRegistryValue(platform::RootKey root) {
    if (!cmd_.HasKey) return;
    const std::string text = cmd_.TextToWrite();
    if (!cmd_.WritesGiven(true, platform::RegistryKeyExists(root, cmd_.Section) && ValueExists(root))) return;
    Check(platform::RegistryWriteString(root, cmd_.Section, cmd_.Key, text));
    report_.Log("REG: " + cmd_.Section + " , " + cmd_.Key + " = " + text);
  }

  void DeleteRegistryKey(platform::RootKey root) {
    if (cmd_.Section.empty() || !platform::RegistryKeyExists(root, cmd_.Section)) return;
    Check(platform::RegistryDeleteKey(root, cmd_.Section));
    report_.Log("REG: " + cmd_.Section + " has been deleted");
  }

  void DeleteRegistryValue(platform::RootKey root) {
    if (cmd_.Section.empty() || !platform::RegistryKeyExists(root, cmd_.Section) || !ValueExists(root)) return;
    Check(platform::RegistryDeleteValue(root, cmd_.Section, cmd_.Key));
    report_.Log("REG: " + cmd_.Section + " , " + cmd_.Key + " has been deleted");
  }

  // The value keeps its data and type under the new name.
  void RenameRegistryValue(platform::RootKey root) {
    if (cmd_.Section.empty() || cmd_.Value.empty() || !platform::RegistryKeyExists(root, cmd_.Section)) return;
    const auto value = platform::RegistryReadValue(root, cmd_.Section, cmd_.Key);
    if (!value || platform::RegistryReadValue(root, cmd_.Section, cmd_.Value)) return;
    Check(platform::RegistryWriteValue(root, cmd_.Section, cmd_.Value, *value));
    Check(platform::RegistryDeleteValue(root, cmd_.Section, cmd_.Key));
    report_.Log("REG: " + cmd_.Section + " , " + cmd_.Key + " renamed to: " + cmd_.Value);
  }

  // ---- Definitions

  std::string ReadIniDefinition() const {
    if (!platform::FileExists(cmd_.IniFileName)) return cmd_.Value;
    core::ProfileIniFile ini(cmd_.IniFileName);
    if (!ini.Load().Ok()) {
      report_.Error(IniError());
      return {};
    }
    return ini.ReadString(cmd_.Section, cmd_.Key, cmd_.Value);
  }

  std::string ReadRegistryDefinition() const {
    if (cmd_.Section.empty()) return {};
    try {
      const auto root = cmd_.RootKey();
      if (!root || !platform::RegistryKeyExists(*root, cmd_.Section)) return {};
      const auto value = platform::RegistryReadValue(*root, cmd_.Section, cmd_.Key);
      if (!value) return {};
      if (value->kind != platform::RegistryValue::Kind::kString) {
        throw RegistryFailure{"Invalid data type for '" + cmd_.Key + "'"};
      }
      return value->text;
    } catch (const EUnknownRegistryRootKey& error) {
      report_.Error(RegistryError(IDS_MISSING_SCRIPT, true, error.what()));
    } catch (const RegistryFailure& failure) {
      report_.Error(RegistryError(IDS_MISSING_SCRIPT, true, failure.text));
    }
    return {};
  }

  void StoreDefinition(DefinitionKind kind, const std::string& value) {
    const std::string& name = cmd_.varname;
    const bool registry = cmd_.CmdType == itRegistry;
    const auto deleteVariable = [&](const char* logText) {
      DeleteVariable(name);
      report_.Log(logText + name);
    };
    switch (kind) {
      case DefinitionKind::kDefPath:
        SetPathVariable(name, value);
        report_.Log(value.empty() && registry ? "UserPathVar cleared: " + name
                                              : "UserPathVar Added: " + name + " = " + value);
        return;
      case DefinitionKind::kDefVar:
        if (value.empty()) return deleteVariable("UserVar Deleted: ");
        SetPathVariable(name, value);
        report_.Log("UserPathVar Added: " + name + " = " + value);
        return;
      case DefinitionKind::kDefVal:
        SetValueVariable(name, value);
        report_.Log("UserVar Added: " + name + " = " + value);
        return;
      case DefinitionKind::kDefExistsVal:
        if (value.empty()) return deleteVariable(registry ? "Uservar Deleted: " : "UserVar Deleted: ");
        SetValueVariable(name, value);
        report_.Log("UserVar Added: " + name + " = " + value);
        return;
    }
  }

  TIniFileCmd& cmd_;
  const CommandReport& report_;
};

std::optional<DefinitionKind> DefinitionOf(std::uint32_t option) {
  if (option & inicmd::kDefVar) return DefinitionKind::kDefVar;
  if (option & inicmd::kDefPath) return DefinitionKind::kDefPath;
  if (option & inicmd::kDefVal) return DefinitionKind::kDefVal;
  if (option & inicmd::kDefExistsVal) return DefinitionKind::kDefExistsVal;
  return std::nullopt;
}

}  // namespace

void TIniFileCmd::Execute(bool Silent, bool doLog, const std::string& LogFileName) {
  if (!RunsHere() || Define(Silent, doLog, LogFileName) || !ConditionHolds()) return;
  const CommandReport report(Silent, doLog, LogFileName);
  CommandRun(*this, report).Act();
}

bool TIniFileCmd::RunsHere() const {
  const TRunState& run = CurrentRunContext().Run;
  if ((Option & inicmd::kNet) && !run.NetworkInstall) return false;
  if ((Option & inicmd::kNoNet) && run.NetworkInstall) return false;
  if ((Option & inicmd::kTs) && !run.TerminalServer) return false;
  if ((Option & inicmd::kNoTs) && run.TerminalServer) return false;
  return true;
}

bool TIniFileCmd::Define(bool Silent, bool doLog, const std::string& LogFileName) {
  const auto definition = DefinitionOf(Option);
  if (!definition) return false;
  const CommandReport report(Silent, doLog, LogFileName);
  CommandRun(*this, report).Define(*definition);
  return true;
}

bool TIniFileCmd::ConditionHolds() const {
  if ((Option & inicmd::kIf) != 0) {
    if (!VariableExists(varname)) return false;
    if (VarTest == "=" && !core::EqualsNoCase(GetVariable(varname), VarValue)) return false;
  }
  if ((Option & inicmd::kIfNot) != 0)
    return !(VarTest.empty() ? VariableExists(varname) : core::EqualsNoCase(GetVariable(varname), VarValue));
  return true;
}

bool TIniFileCmd::WritesGiven(bool fileExists, bool keyPresent) const {
  if (!HasKey) return false;
  // The file tests are the INI form's; the registry form has no file.
  if (CmdType == itIniFile) {
    if ((Option & (inicmd::kFileExists | inicmd::kKeyExists)) != 0 && !fileExists) return false;
    if ((Option & inicmd::kFileNotExists) != 0 && fileExists) return false;
  }
  if ((Option & inicmd::kKeyExists) != 0) return keyPresent;
  if ((Option & inicmd::kKeyNotExists) != 0) return !keyPresent;
  return true;
}

bool TIniFileCmd::IniKeyPresent(const core::IniFile& ini) const {
  return ini.ReadString(Section, Key, kMissing) != kMissing;
}

std::string TIniFileCmd::TextToWrite() const {
  std::string text = Value;
  if (EncodeSysDir) EncodeSystemFolder(text);
  return text;
}

}  // namespace setup
