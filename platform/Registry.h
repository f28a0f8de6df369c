#pragma once
// The registry. Key paths are written with "\" between names ("Software\Firm\App");
// key and value names compare without regard to case. The empty value name is the
// key's default value.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Errors.h"

namespace platform {

enum class RootKey {
  kClassesRoot,
  kCurrentUser,
  kLocalMachine,
  kUsers,
  kCurrentConfig,
};

// "HKEY_LOCAL_MACHINE" and so on.
const char* RootKeyName(RootKey root);

// Texts and numbers are what the system reads and writes; a value of any other type
// (binary, expandable or multiple strings, ...) is kept as its type and bytes.
struct RegistryValue {
  enum class Kind { kString, kDword, kData };
  Kind kind = Kind::kString;
  std::string text;         // kString
  std::uint32_t dword = 0;  // kDword
  std::uint32_t type = 0;   // kData: the registry type (REG_BINARY is 3)
  std::string data;         // kData: the bytes as stored

  bool operator==(const RegistryValue&) const = default;
};

bool RegistryKeyExists(RootKey root, const std::string& key);
ErrorCode RegistryCreateKey(RootKey root, const std::string& key);  // with parents
// Removes the key with everything below it.
ErrorCode RegistryDeleteKey(RootKey root, const std::string& key);
std::optional<RegistryValue> RegistryReadValue(RootKey root, const std::string& key, const std::string& name);
// Writing creates the key when it is missing.
ErrorCode RegistryWriteString(RootKey root, const std::string& key, const std::string& name, const std::string& value);
ErrorCode RegistryWriteDword(RootKey root, const std::string& key, const std::string& name, std::uint32_t value);
ErrorCode RegistryWriteValue(RootKey root, const std::string& key, const std::string& name, const RegistryValue& value);
ErrorCode RegistryDeleteValue(RootKey root, const std::string& key, const std::string& name);
// Direct sub-keys and value names, as stored (sub-keys sorted without regard to case,
// values in the order written). Empty when the key does not exist.
std::vector<std::string> RegistryEnumKeys(RootKey root, const std::string& key);
std::vector<std::string> RegistryEnumValues(RootKey root, const std::string& key);

}  // namespace platform
