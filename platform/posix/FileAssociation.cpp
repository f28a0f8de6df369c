// The default application of a document on a freedesktop desktop: the type from the
// name patterns of the shared MIME database (mime/globs2), the application from the
// desktop's association lists, the program from that application's desktop entry.
#include "platform/FileAssociation.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/posix/Native.h"

namespace platform {

namespace {

// The user's folder first, then the system's, as the base-directory rules give them.
std::vector<std::string> SearchFolders(const char* homeVariable, const char* belowHome, const char* listVariable,
                                       const char* defaultList) {
  std::vector<std::string> folders;
  std::string home = posix::Environment(homeVariable);
  if (home.empty() || home[0] != '/') home = posix::HomeFolder() + "/" + belowHome;
  folders.push_back(home);
  std::string list = posix::Environment(listVariable);
  if (list.empty()) list = defaultList;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t colon = std::min(list.find(':', start), list.size());
    std::string folder = list.substr(start, colon - start);
    if (!folder.empty() && folder[0] == '/') folders.push_back(std::move(folder));
    start = colon + 1;
  }
  return folders;
}

std::vector<std::string> DataFolders() {
  return SearchFolders("XDG_DATA_HOME", ".local/share", "XDG_DATA_DIRS", "/usr/local/share:/usr/share");
}

std::vector<std::string> ConfigFolders() {
  return SearchFolders("XDG_CONFIG_HOME", ".config", "XDG_CONFIG_DIRS", "/etc/xdg");
}

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string AsciiLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool IsRegularFile(const std::string& native) {
  struct stat st {};
  return ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// One line of mime/globs2: "weight:type:pattern[:flags]".
struct GlobRule {
  int weight = 0;
  std::string type;
  std::string pattern;
  bool caseSensitive = false;
};

std::optional<GlobRule> ParseGlobRule(std::string_view line) {
  if (line.empty() || line[0] == '#') return std::nullopt;
  const auto first = line.find(':');
  const auto second = first == std::string_view::npos ? first : line.find(':', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  GlobRule rule;
  if (std::from_chars(line.data(), line.data() + first, rule.weight).ec != std::errc{}) return std::nullopt;
  rule.type = line.substr(first + 1, second - first - 1);
  const auto third = line.find(':', second + 1);
  rule.pattern = line.substr(second + 1, third == std::string_view::npos ? third : third - second - 1);
  rule.caseSensitive = third != std::string_view::npos && line.find("cs", third) != std::string_view::npos;
  return rule;
}

// The type whose pattern matches the name with the highest weight; of equal weights
// the longest pattern wins, as the database's rules say.
std::string MimeTypeOf(const std::string& name) {
  const std::string lowerName = AsciiLower(name);
  std::optional<GlobRule> best;
  for (const auto& folder : DataFolders()) {
    std::ifstream globs(folder + "/mime/globs2");
    for (std::string line; std::getline(globs, line);) {
      std::optional<GlobRule> rule = ParseGlobRule(Trimmed(line));
      if (!rule) continue;
      const bool matches = rule->caseSensitive
                               ? ::fnmatch(rule->pattern.c_str(), name.c_str(), 0) == 0
                               : ::fnmatch(AsciiLower(rule->pattern).c_str(), lowerName.c_str(), 0) == 0;
      if (matches && (!best || rule->weight > best->weight ||
                      (rule->weight == best->weight && rule->pattern.size() > best->pattern.size())))
        best = std::move(rule);
    }
  }
  return best ? best->type : std::string();
}

// A key of a desktop key file (association lists, desktop entries); key names compare
// exactly, the first occurrence counts.
std::optional<std::string> KeyFileValue(const std::string& native, std::string_view section, std::string_view key) {
  std::ifstream file(native);
  bool inSection = false;
  for (std::string text; std::getline(file, text);) {
    const std::string_view line = Trimmed(text);
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[') {
      inSection = line.size() == section.size() + 2 && line.substr(1, section.size()) == section && line.back() == ']';
      continue;
    }
    const auto equals = line.find('=');
    if (inSection && equals != std::string_view::npos && Trimmed(line.substr(0, equals)) == key)
      return std::string(Trimmed(line.substr(equals + 1)));
  }
  return std::nullopt;
}

// The escapes of key-file values: \s \n \t \r \\.
std::string Unescaped(std::string_view value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      text.push_back(value[i]);
      continue;
    }
    switch (value[++i]) {
      case 's':
        text.push_back(' ');
        break;
      case 'n':
        text.push_back('\n');
        break;
      case 't':
        text.push_back('\t');
        break;
      case 'r':
        text.push_back('\r');
        break;
      default:
        text.append({'\\', value[i]});
        break;  // left for the command-line quoting
    }
  }
  return text;
}

// The program of an Exec line: its first argument, which may be enclosed in double
// quotes with backslash escapes inside.
std::string ProgramOfExec(std::string_view exec) {
  const std::string line = Unescaped(Trimmed(exec));
  std::string program;
  if (line.empty() || line[0] != '"') return line.substr(0, line.find_first_of(" \t"));
  for (std::size_t i = 1; i < line.size() && line[i] != '"'; ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) ++i;
    program.push_back(line[i]);
  }
  return program;
}

std::optional<std::string> DesktopEntryPath(std::string_view id) {
  for (const auto& folder : DataFolders()) {
    std::string path = folder + "/applications/" + std::string(id);
    if (IsRegularFile(path)) return path;
  }
  return std::nullopt;
}

// The first application listed for the type whose desktop entry is installed and has a
// program: the chosen defaults of the user and the system first, then the cache of
// every installed application that can open the type.
std::optional<std::string> DefaultProgramFor(const std::string& type) {
  std::vector<std::pair<std::string, std::string_view>> lists;
  for (const auto& folder : ConfigFolders()) lists.emplace_back(folder + "/mimeapps.list", "Default Applications");
  for (const auto& folder : DataFolders()) {
    lists.emplace_back(folder + "/applications/mimeapps.list", "Default Applications");
    lists.emplace_back(folder + "/applications/defaults.list", "Default Applications");
  }
  for (const auto& folder : DataFolders()) lists.emplace_back(folder + "/applications/mimeinfo.cache", "MIME Cache");
  for (const auto& [list, section] : lists) {
    const std::optional<std::string> ids = KeyFileValue(list, section, type);
    if (!ids) continue;
    std::size_t start = 0;
    while (start < ids->size()) {
      const std::size_t end = std::min(ids->find(';', start), ids->size());
      const std::string_view id = Trimmed(std::string_view(*ids).substr(start, end - start));
      start = end + 1;
      if (id.empty()) continue;
      const std::optional<std::string> entry = DesktopEntryPath(id);
      const std::optional<std::string> exec = entry ? KeyFileValue(*entry, "Desktop Entry", "Exec") : std::nullopt;
      std::string program = exec ? ProgramOfExec(*exec) : std::string();
      if (!program.empty()) return program;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> FindAssociatedProgram(const std::string& file) {
  const auto slash = file.find_last_of("\\/:");
  const std::string type = MimeTypeOf(slash == std::string::npos ? file : file.substr(slash + 1));
  if (type.empty()) return std::nullopt;
  std::optional<std::string> program = DefaultProgramFor(type);
  if (!program || (*program)[0] != '/') return program;
  std::string driveForm = FromNativePath(*program);
  if (driveForm.empty()) return std::nullopt;
  return driveForm;
}

// The desktop's own opener chooses the program, as the desktop's file manager would, and
// gets the document as the system names it. The command line has no escapes, so a name
// with a double quote could not be handed over whole.
bool OpenDocument(const std::string& file) {
  if (file.find('"') != std::string::npos) return false;
  return StartProcess("xdg-open \"" + file + '"', "", false, {}, ArgumentPaths::kSystemForm).error ==
         error::kSuccess;
}

}  // namespace platform
