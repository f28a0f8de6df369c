// The registry store: <state>/registry/<ROOT>.reg, one file per root key. Every change
// is a read-modify-write under an exclusive lock and an atomic save, so concurrent
// installers lose nothing and a crash leaves the old or the new file.
#include "platform/Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "platform/System.h"
#include "platform/posix/AtomicSave.h"
#include "platform/posix/Native.h"
#include "platform/posix/RegistryFormat.h"

namespace platform {

namespace {

using posix::RegistryFile;
using posix::RegistryNode;

std::string StoreFolder() { return StateFolder() + "/registry"; }

std::string StoreFile(RootKey root) { return StoreFolder() + "/" + RootKeyName(root) + ".reg"; }

class StoreLock {
 public:
  StoreLock(const std::string& folder, bool exclusive)
      : fd_(::open((folder + "/.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
    if (fd_ < 0) {
      error_ = posix::ErrorFromErrno(errno);
      return;
    }
    while (::flock(fd_, exclusive ? LOCK_EX : LOCK_SH) != 0) {
      if (errno != EINTR) {
        error_ = posix::ErrorFromErrno(errno);
        return;
      }
    }
  }
  ~StoreLock() {
    if (fd_ >= 0) ::close(fd_);  // releases the lock
  }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  ErrorCode Error() const { return error_; }

 private:
  int fd_;
  ErrorCode error_ = error::kSuccess;
};

RegistryFile LoadRoot(RootKey root) {
  std::ifstream file(StoreFile(root), std::ios::binary);
  std::ostringstream bytes;
  if (file) bytes << file.rdbuf();
  return posix::ParseRegistryFile(bytes.str(), RootKeyName(root));
}

// Key paths: names between backslashes, empty names (leading, doubled) skipped.
std::vector<std::string> SplitKey(const std::string& key) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= key.size()) {
    const auto separator = key.find('\\', start);
    const auto end = separator == std::string::npos ? key.size() : separator;
    if (end > start) names.push_back(key.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

// A line break in a key name would end its section line.
bool IsValidKey(const std::vector<std::string>& names) {
  for (const auto& name : names)
    if (name.find_first_of("\r\n") != std::string::npos) return false;
  return true;
}

RegistryNode* FindKey(RegistryNode* root, const std::vector<std::string>& names) {
  RegistryNode* key = root;
  for (const auto& name : names) {
    key = key->Child(name);
    if (!key) return nullptr;
  }
  return key;
}

RegistryNode* CreateKey(RegistryNode* root, const std::vector<std::string>& names, bool* created) {
  RegistryNode* key = root;
  for (const auto& name : names) {
    RegistryNode* child = key->Child(name);
    if (!child) {
      child = key->AddChild(name);
      *created = true;
    }
    key = child;
  }
  return key;
}

// Runs read on the root's tree under a shared lock (without one when the lock file
// cannot be made: saves are atomic, so a reader sees a whole file either way).
template <typename Read>
auto Inspect(RootKey root, Read read) {
  const StoreLock lock(StoreFolder(), false);
  RegistryFile file = LoadRoot(root);
  return read(file.root);
}

// Runs change on the root's tree under the exclusive lock and saves the tree when
// change reports success and *modified.
template <typename Change>
ErrorCode Modify(RootKey root, Change change) {
  if (const ErrorCode e = posix::MakeNativeFolders(StoreFolder()); e != error::kSuccess) return e;
  const StoreLock lock(StoreFolder(), true);
  if (lock.Error() != error::kSuccess) return lock.Error();
  // Saves happen only under this lock: a temporary file seen now is a crashed writer's.
  posix::RemoveStaleTemporaries(StoreFile(root));
  RegistryFile file = LoadRoot(root);
  bool modified = false;
  if (const ErrorCode e = change(&file.root, &modified); e != error::kSuccess || !modified) return e;
  return posix::SaveNativeFile(StoreFile(root), posix::FormatRegistryFile(file));
}

}  // namespace

bool RegistryKeyExists(RootKey root, const std::string& key) {
  const auto names = SplitKey(key);
  return Inspect(root, [&](RegistryNode& tree) { return FindKey(&tree, names) != nullptr; });
}

ErrorCode RegistryCreateKey(RootKey root, const std::string& key) {
  const auto names = SplitKey(key);
  if (!IsValidKey(names)) return error::kInvalidName;
  return Modify(root, [&](RegistryNode* tree, bool* modified) {
    CreateKey(tree, names, modified);
    return error::kSuccess;
  });
}

ErrorCode RegistryDeleteKey(RootKey root, const std::string& key) {
  auto names = SplitKey(key);
  if (names.empty()) return error::kAccessDenied;  // a root key stays
  const std::string last = names.back();
  names.pop_back();
  return Modify(root, [&](RegistryNode* tree, bool* modified) {
    RegistryNode* parent = FindKey(tree, names);
    if (!parent || !parent->RemoveChild(last)) return error::kFileNotFound;
    *modified = true;
    return error::kSuccess;
  });
}

std::optional<RegistryValue> RegistryReadValue(RootKey root, const std::string& key, const std::string& name) {
  const auto names = SplitKey(key);
  return Inspect(root, [&](RegistryNode& tree) -> std::optional<RegistryValue> {
    RegistryNode* node = FindKey(&tree, names);
    if (!node) return std::nullopt;
    const RegistryValue* value = node->Value(name);
    if (!value) return std::nullopt;
    return *value;
  });
}

ErrorCode RegistryWriteValue(RootKey root, const std::string& key, const std::string& name, const RegistryValue& value) {
  const auto names = SplitKey(key);
  if (!IsValidKey(names)) return error::kInvalidName;
  return Modify(root, [&](RegistryNode* tree, bool* modified) {
    bool created = false;
    RegistryNode* node = CreateKey(tree, names, &created);
    node->SetValue(name, value);
    *modified = true;
    return error::kSuccess;
  });
}

ErrorCode RegistryWriteString(RootKey root, const std::string& key, const std::string& name, const std::string& value) {
  RegistryValue data;
  data.kind = RegistryValue::Kind::kString;
  data.text = value;
  return RegistryWriteValue(root, key, name, data);
}

ErrorCode RegistryWriteDword(RootKey root, const std::string& key, const std::string& name, std::uint32_t value) {
  RegistryValue data;
  data.kind = RegistryValue::Kind::kDword;
  data.dword = value;
  return RegistryWriteValue(root, key, name, data);
}

ErrorCode RegistryDeleteValue(RootKey root, const std::string& key, const std::string& name) {
  const auto names = SplitKey(key);
  return Modify(root, [&](RegistryNode* tree, bool* modified) {
    RegistryNode* node = FindKey(tree, names);
    if (!node || !node->DeleteValue(name)) return error::kFileNotFound;
    *modified = true;
    return error::kSuccess;
  });
}

std::vector<std::string> RegistryEnumKeys(RootKey root, const std::string& key) {
  const auto names = SplitKey(key);
  return Inspect(root, [&](RegistryNode& tree) {
    std::vector<std::string> keys;
    if (RegistryNode* node = FindKey(&tree, names))
      for (const auto& [folded, child] : node->AllChildren()) keys.push_back(child->Name());
    return keys;
  });
}

std::vector<std::string> RegistryEnumValues(RootKey root, const std::string& key) {
  const auto names = SplitKey(key);
  return Inspect(root, [&](RegistryNode& tree) {
    std::vector<std::string> values;
    if (RegistryNode* node = FindKey(&tree, names))
      for (const auto& entry : node->AllEntries())
        if (entry.kept.empty()) values.push_back(entry.name);
    return values;
  });
}

}  // namespace platform
