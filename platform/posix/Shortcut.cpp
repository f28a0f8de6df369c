// Shortcuts as desktop entries: "[Desktop Entry]" with Type, Name, Exec, Path and Icon.
// Exec holds the target's native path and the arguments, each quoted as the
// desktop-entry rules require; the shown Name is the file name without ".desktop".
#include "platform/Shortcut.h"

#include <cstddef>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Process.h"

namespace platform {

namespace {

constexpr std::string_view kGroupHeader = "[Desktop Entry]";

// Characters that make an Exec argument need quotes.
constexpr std::string_view kReservedInExec = " \t\n\"'\\><~|&;$*?#()`";
// Characters escaped with a backslash inside a quoted Exec argument.
constexpr std::string_view kEscapedInQuotes = "\"`$\\";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimmedLeft(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view Trimmed(std::string_view text) {
  text = TrimmedLeft(text);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The name a shortcut file shows: its file name without the suffix.
std::string ShownName(std::string_view linkFile) {
  std::string_view name = linkFile.substr(linkFile.find_last_of("\\/:") + 1);
  if (name.ends_with(kShortcutSuffix)) name.remove_suffix(kShortcutSuffix.size());
  return std::string(name);
}

// A value of the string type: backslashes and control characters escaped, and a
// leading blank kept as "\s" (readers drop blanks after "=").
std::string EscapedValue(std::string_view value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    switch (c) {
      case '\\': text += "\\\\"; break;
      case '\n': text += "\\n"; break;
      case '\t': text += "\\t"; break;
      case '\r': text += "\\r"; break;
      case ' ': text += i == 0 ? "\\s" : " "; break;
      default: text += c;
    }
  }
  return text;
}

std::string UnescapedValue(std::string_view value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      text += value[i];
      continue;
    }
    switch (value[++i]) {
      case 's': text += ' '; break;
      case 'n': text += '\n'; break;
      case 't': text += '\t'; break;
      case 'r': text += '\r'; break;
      default: text += value[i];
    }
  }
  return text;
}

// One argument of Exec, before the string escaping: in quotes when it holds a reserved
// character or is empty; "%" doubled, since it starts a field code.
std::string ExecArgument(std::string_view argument) {
  const bool quoted = argument.empty() || argument.find_first_of(kReservedInExec) != std::string_view::npos;
  std::string text;
  if (quoted) text += '"';
  for (const char c : argument) {
    if (quoted && kEscapedInQuotes.find(c) != std::string_view::npos) text += '\\';
    if (c == '%') text += '%';
    text += c;
  }
  if (quoted) text += '"';
  return text;
}

// The program of an Exec value (after the string escaping is undone).
std::string ExecProgram(std::string_view exec) {
  exec = TrimmedLeft(exec);
  std::string quotedOrPlain;
  std::size_t i = 0;
  if (!exec.empty() && exec.front() == '"') {
    for (i = 1; i < exec.size() && exec[i] != '"'; ++i) {
      if (exec[i] == '\\' && i + 1 < exec.size()) ++i;
      quotedOrPlain += exec[i];
    }
  } else {
    for (; i < exec.size() && !IsBlank(exec[i]); ++i) quotedOrPlain += exec[i];
  }
  std::string program;
  for (std::size_t j = 0; j < quotedOrPlain.size(); ++j) {
    program += quotedOrPlain[j];
    if (quotedOrPlain[j] == '%' && j + 1 < quotedOrPlain.size() && quotedOrPlain[j + 1] == '%') ++j;
  }
  return program;
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The line of the key in the [Desktop Entry] group; none when the group lacks it.
std::optional<std::size_t> KeyLine(const std::vector<std::string>& lines, std::string_view key) {
  bool inGroup = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = Trimmed(lines[i]);
    if (!line.empty() && line.front() == '[') {
      inGroup = line == kGroupHeader;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (inGroup && equals != std::string_view::npos && Trimmed(line.substr(0, equals)) == key) return i;
  }
  return std::nullopt;
}

std::string ValueOf(std::string_view line) { return UnescapedValue(TrimmedLeft(line.substr(line.find('=') + 1))); }

std::string Line(std::string_view key, std::string_view value) {
  return std::string(key) + "=" + EscapedValue(value);
}

}  // namespace

ErrorCode SaveShortcut(const std::string& linkFile, const ShortcutLink& link) {
  const std::optional<std::string> target = ToNativePath(link.target);
  if (!target) return error::kPathNotFound;
  std::string exec = ExecArgument(*target);
  for (const std::string& argument : SplitCommandLine(link.arguments)) exec += " " + ExecArgument(argument);
  std::vector<std::string> lines = {std::string(kGroupHeader), Line("Type", "Application"),
                                    Line("Name", ShownName(linkFile)), Line("Exec", exec)};
  // A folder on a drive that is not mapped has no native form; the entry goes without it.
  if (const auto folder = link.workingFolder.empty() ? std::nullopt : ToNativePath(link.workingFolder))
    lines.push_back(Line("Path", *folder));
  if (const auto icon = link.iconFile.empty() ? std::nullopt : ToNativePath(link.iconFile))
    lines.push_back(Line("Icon", *icon));
  return WriteFileAtomic(linkFile, Joined(lines));
}

std::optional<std::string> ShortcutTarget(const std::string& linkFile) {
  const std::optional<std::string> bytes = ReadFileBytes(linkFile);
  if (!bytes) return std::nullopt;
  const std::vector<std::string> lines = Lines(*bytes);
  const std::optional<std::size_t> exec = KeyLine(lines, "Exec");
  if (!exec) return std::nullopt;
  const std::string program = ExecProgram(ValueOf(lines[*exec]));
  if (program.empty()) return std::nullopt;
  if (program.front() != '/') return program;
  const std::string driveForm = FromNativePath(program);
  return driveForm.empty() ? program : driveForm;
}

ErrorCode RenameShortcut(const std::string& linkFile, const std::string& newLinkFile) {
  if (GetFileAttributes(newLinkFile) != attr::kInvalid) return error::kAlreadyExists;
  ErrorCode readError = error::kSuccess;
  const std::optional<std::string> bytes = ReadFileBytes(linkFile, &readError);
  if (!bytes) return readError;
  std::vector<std::string> lines = Lines(*bytes);
  if (const std::optional<std::size_t> name = KeyLine(lines, "Name"))
    lines[*name] = Line("Name", ShownName(newLinkFile));
  if (const ErrorCode e = WriteFileAtomic(newLinkFile, Joined(lines)); e != error::kSuccess) return e;
  if (const ErrorCode e = DeleteFile(linkFile); e != error::kSuccess) {
    DeleteFile(newLinkFile);
    return e;
  }
  return error::kSuccess;
}

}  // namespace platform
