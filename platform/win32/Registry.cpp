// The system's registry.
#include "platform/Registry.h"

#include <algorithm>

#include "platform/win32/Native.h"

namespace platform {

namespace {

using win32::Narrow;
using win32::Wide;

HKEY RootHandle(RootKey root) {
  switch (root) {
    case RootKey::kClassesRoot:
      return HKEY_CLASSES_ROOT;
    case RootKey::kCurrentUser:
      return HKEY_CURRENT_USER;
    case RootKey::kLocalMachine:
      return HKEY_LOCAL_MACHINE;
    case RootKey::kUsers:
      return HKEY_USERS;
    case RootKey::kCurrentConfig:
      return HKEY_CURRENT_CONFIG;
  }
  // A value outside the switch falls back to HKEY_LOCAL_MACHINE.
  return HKEY_LOCAL_MACHINE;
}

// The key path without empty names, which the system would refuse ("\Software\x\").
std::wstring KeyPath(const std::string& key) {
  std::wstring path;
  std::size_t start = 0;
  // start may reach key.size() so that a last name without a trailing backslash is still taken.
  // For example, "\Software\\x\" yields Software and x, joined as Software\x.
  while (start <= key.size()) {
    std::size_t end = key.find('\\', start);
    if (end == std::string::npos) end = key.size();
    if (end > start) path += (path.empty() ? L"" : L"\\") + Wide(key.substr(start, end - start));
    start = end + 1;
  }
  return path;
}

// A key opened for the access given, closed when it goes.
class OpenKey {
 public:
  // With create set, RegCreateKeyExW opens the key or makes it along with any missing parents;
  // otherwise RegOpenKeyExW only opens an existing key. The outcome stays in result_ and decides
  // whether the destructor closes key_.
  OpenKey(RootKey root, const std::string& key, REGSAM access, bool create) {
    const std::wstring path = KeyPath(key);
    result_ = create ? ::RegCreateKeyExW(RootHandle(root), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                                         nullptr, &key_, nullptr)
                     : ::RegOpenKeyExW(RootHandle(root), path.c_str(), 0, access, &key_);
  }
  ~OpenKey() {
    if (result_ == ERROR_SUCCESS) ::RegCloseKey(key_);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;

  bool IsOpen() const { return result_ == ERROR_SUCCESS; }
  ErrorCode Result() const { return static_cast<ErrorCode>(result_); }
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
  LSTATUS result_ = ERROR_INVALID_HANDLE;
};

RegistryValue ValueOf(DWORD type, const std::string& bytes) {
  RegistryValue value;
  if (type == REG_SZ) {
    // REG_SZ bytes are read as UTF-16 units, and halving drops an odd trailing byte: 7 bytes give
    // 3 units.
    std::wstring text(bytes.size() / 2, L'\0');
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(text.size() * 2),
              reinterpret_cast<char*>(text.data()));
    // The text ends at its terminator, whatever the stored size says.
    text.resize(std::wstring_view(text.c_str()).size());
    value.text = Narrow(text);
  } else if (type == REG_DWORD && bytes.size() == 4) {
    value.kind = RegistryValue::Kind::kDword;
    // The four bytes are assembled little-endian, lowest byte first.
    value.dword = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[0])) |
                  static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[1])) << 8 |
                  static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2])) << 16 |
                  static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[3])) << 24;
  } else {
    // Every other type keeps its system type and its bytes unchanged.
    value.kind = RegistryValue::Kind::kData;
    value.type = type;
    value.data = bytes;
  }
  return value;
}

ErrorCode SetValue(RootKey root, const std::string& key, const std::string& name, DWORD type, const void* data,
                   std::size_t size) {
  // The key is made when absent, so a write to a missing key path creates it before storing the
  // value.
  const OpenKey opened(root, key, KEY_SET_VALUE, true);
  if (!opened.IsOpen()) return opened.Result();
  return static_cast<ErrorCode>(::RegSetValueExW(opened.Get(), Wide(name).c_str(), 0, type,
                                                 static_cast<const BYTE*>(data), static_cast<DWORD>(size)));
}

// The names an enumeration call gives one by one, until it has no more.
template <typename Enumerate>
std::vector<std::string> Names(Enumerate enumerate) {
  std::vector<std::string> names;
  std::wstring name(16384, L'\0');  // the longest name the registry allows, and its NUL
  for (DWORD index = 0;; ++index) {
    DWORD length = static_cast<DWORD>(name.size());
    // length goes in as the buffer size and comes back as the name's length without its NUL. Any
    // failure, including ERROR_NO_MORE_ITEMS at the end, stops the listing and returns the names
    // gathered so far.
    if (enumerate(index, name.data(), &length) != ERROR_SUCCESS) return names;
    names.push_back(Narrow(std::wstring_view(name.data(), length)));
  }
}

}  // namespace

// Existence is judged by opening for KEY_READ, so a key that exists but refuses reading counts as
// absent.
bool RegistryKeyExists(RootKey root, const std::string& key) { return OpenKey(root, key, KEY_READ, false).IsOpen(); }

ErrorCode RegistryCreateKey(RootKey root, const std::string& key) {
  // Returns the system's result of opening or making the key, which is closed again at once.
  return OpenKey(root, key, KEY_READ, true).Result();
}

ErrorCode RegistryDeleteKey(RootKey root, const std::string& key) {
  const std::wstring path = KeyPath(key);
  // KeyPath reduces "" or "\" to an empty path, and deleting the tree under an empty path would
  // empty the root key itself.
  if (path.empty()) return error::kAccessDenied;  // a root key stays
  return static_cast<ErrorCode>(::RegDeleteTreeW(RootHandle(root), path.c_str()));
}

std::optional<RegistryValue> RegistryReadValue(RootKey root, const std::string& key, const std::string& name) {
  const OpenKey opened(root, key, KEY_QUERY_VALUE, false);
  if (!opened.IsOpen()) return std::nullopt;
  const std::wstring valueName = Wide(name);
  // The first query asks only for the type and size, and the second reads the bytes into a buffer
  // of that size.
  for (;;) {
    DWORD type = 0;
    DWORD size = 0;
    if (::RegQueryValueExW(opened.Get(), valueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
      return std::nullopt;
    std::string bytes(size, '\0');
    const LSTATUS read = ::RegQueryValueExW(opened.Get(), valueName.c_str(), nullptr, &type,
                                           reinterpret_cast<BYTE*>(bytes.data()), &size);
    if (read == ERROR_MORE_DATA) continue;  // it grew in between
    if (read != ERROR_SUCCESS) return std::nullopt;
    // The second query reports the size it actually wrote.
    bytes.resize(size);
    return ValueOf(type, bytes);
  }
}

ErrorCode RegistryWriteString(RootKey root, const std::string& key, const std::string& name, const std::string& value) {
  const std::wstring text = Wide(value);
  // The size counts the terminating NUL, so "ab" is stored as 6 bytes.
  return SetValue(root, key, name, REG_SZ, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

ErrorCode RegistryWriteDword(RootKey root, const std::string& key, const std::string& name, std::uint32_t value) {
  const DWORD number = value;
  return SetValue(root, key, name, REG_DWORD, &number, sizeof number);
}

ErrorCode RegistryWriteValue(RootKey root, const std::string& key, const std::string& name, const RegistryValue& value) {
  switch (value.kind) {
    case RegistryValue::Kind::kString:
      return RegistryWriteString(root, key, name, value.text);
    case RegistryValue::Kind::kDword:
      return RegistryWriteDword(root, key, name, value.dword);
    case RegistryValue::Kind::kData:
      break;
  }
  // Raw data is stored with its own recorded type; any kind outside the switch also lands here.
  return SetValue(root, key, name, value.type, value.data.data(), value.data.size());
}

ErrorCode RegistryDeleteValue(RootKey root, const std::string& key, const std::string& name) {
  // The key is only opened, never made, so deleting from a missing key returns the open's error.
  const OpenKey opened(root, key, KEY_SET_VALUE, false);
  if (!opened.IsOpen()) return opened.Result();
  return static_cast<ErrorCode>(::RegDeleteValueW(opened.Get(), Wide(name).c_str()));
}

std::vector<std::string> RegistryEnumKeys(RootKey root, const std::string& key) {
  const OpenKey opened(root, key, KEY_ENUMERATE_SUB_KEYS, false);
  if (!opened.IsOpen()) return {};
  // Each call fills in the subkey name at index until the system reports no more.
  return Names([&](DWORD index, wchar_t* name, DWORD* length) {
    return ::RegEnumKeyExW(opened.Get(), index, name, length, nullptr, nullptr, nullptr, nullptr);
  });
}

std::vector<std::string> RegistryEnumValues(RootKey root, const std::string& key) {
  const OpenKey opened(root, key, KEY_QUERY_VALUE, false);
  if (!opened.IsOpen()) return {};
  // Only value names are asked for; the type and data pointers are null.
  return Names([&](DWORD index, wchar_t* name, DWORD* length) {
    return ::RegEnumValueW(opened.Get(), index, name, length, nullptr, nullptr, nullptr, nullptr);
  });
}

}  // namespace platform
