#include "tests/support/TempState.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "platform/Environment.h"
#include "platform/FileSystem.h"
#include "platform/System.h"

namespace testsupport {

namespace {

namespace fs = std::filesystem;

// Variables that would let the developer's own settings leak into a test.
constexpr const char* kLeakingVariables[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DESKTOP_DIR",
                                             "XDG_DOCUMENTS_DIR"};

std::optional<std::string> Variable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value ? std::optional<std::string>(value) : std::nullopt;
}

void Assign(const std::string& name, const std::optional<std::string>& value) {
  platform::SetEnvironmentVariable(name, value);
}

// A path from UTF-8 text, whatever the system's own narrow encoding.
fs::path PathOf(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

// A new folder of its own in the system's temporary folder, never one that exists.
std::string MakeTemporaryFolder() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path folder = fs::temp_directory_path() / ("norvane-test-" + std::to_string(random()));
    if (fs::create_directory(folder)) {
      fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
      return folder.string();
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

}  // namespace

TempState::TempState(const std::string& platformIni)
    : root_(MakeTemporaryFolder()), savedWorkingFolder_(fs::current_path().string()) {
  Save("NORVANE_ROOT");
  Assign("NORVANE_ROOT", root_);
  for (const char* name : kLeakingVariables) {
    Save(name);
    Assign(name, std::nullopt);
  }
  // Shortcuts and desktop folders of a test land in its own home.
  Save("HOME");
  Assign("HOME", root_ + "/home");
  SetPlatformIni(platformIni);
}

TempState::~TempState() {
  std::error_code ignored;
  fs::current_path(savedWorkingFolder_, ignored);
  for (auto it = savedVariables_.rbegin(); it != savedVariables_.rend(); ++it) Assign(it->first, it->second);
  platform::ReloadConfiguration();
  // Read-only folders would stop the removal.
  for (auto entry = fs::recursive_directory_iterator(root_, ignored); entry != fs::recursive_directory_iterator();
       entry.increment(ignored)) {
    if (!entry->is_symlink(ignored))
      fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(root_, ignored);
}

std::string TempState::Native(const std::string& relative) const {
  std::string path = root_ + "/" + relative;
  std::replace(path.begin(), path.end(), '/', static_cast<char>(fs::path::preferred_separator));
  return path;
}

std::string TempState::Drive() const {
  fs::create_directories(Native("drive_c"));
  std::string folder = platform::FromNativePath(Native("drive_c"));
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

namespace {

// Each "<letter>:\\" in the text names the drive folder instead; a path on it already stays.
void NameDrive(std::string& text, char letter, const std::string& drive) {
  const std::string root = {letter, ':', '\\'};
  for (std::size_t at = 0; (at = text.find(root, at)) != std::string::npos; at += drive.size())
    if (text.compare(at, drive.size(), drive) != 0) text.replace(at, root.size(), drive);
}

}  // namespace

std::string TempState::OnDrive(std::string text) const {
  std::string drive = Drive();
  NameDrive(text, 'C', drive);
  // A lower-case drive letter stays one.
  drive[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(drive[0])));
  NameDrive(text, 'c', drive);
  return text;
}

std::set<std::string> TempState::Entries() const {
  std::set<std::string> entries;
  for (auto it = fs::recursive_directory_iterator(root_); it != fs::recursive_directory_iterator(); ++it) {
    const bool folder = it->is_directory() && !it->is_symlink();
    entries.insert(it->path().lexically_relative(root_).generic_string() + (folder ? "/" : ""));
  }
  return entries;
}

void TempState::SetPlatformIni(const std::string& platformIni) {
  WriteNative("platform.ini", "[Drives]\nC=" + root_ + "/drive_c\n" + platformIni + "\n");
  platform::ReloadConfiguration();
}

void TempState::SetVariable(const std::string& name, const std::optional<std::string>& value) {
  Save(name);
  Assign(name, value);
  platform::ReloadConfiguration();
}

void TempState::SetTemporaryFolder(const std::string& relative) {
  const std::string folder = Native(relative);
  fs::create_directories(PathOf(folder));
  for (const char* name : {"TMPDIR", "TMP", "TEMP"}) SetVariable(name, folder);
}

void TempState::WriteNative(const std::string& relative, const std::string& bytes) const {
  const fs::path path = PathOf(Native(relative));
  fs::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

std::string TempState::ReadNative(const std::string& relative) const {
  std::ifstream file(PathOf(Native(relative)), std::ios::binary);
  std::ostringstream text;
  if (file) text << file.rdbuf();
  return text.str();
}

void TempState::Save(const std::string& name) {
  const bool saved = std::any_of(savedVariables_.begin(), savedVariables_.end(),
                                 [&](const auto& entry) { return entry.first == name; });
  if (!saved) savedVariables_.emplace_back(name, Variable(name));
}

}  // namespace testsupport
