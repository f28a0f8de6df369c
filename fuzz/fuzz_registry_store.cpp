// Fuzz target: the input is a file of the registry store (one root key). It is read,
// saved and read again: nothing may be lost. The second reading must equal the first
// (values, kept lines, key names) and the saved text must save again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/posix/RegistryFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using platform::posix::FormatRegistryFile;
  using platform::posix::ParseRegistryFile;
  const std::string root = "HKEY_LOCAL_MACHINE";
  const auto first = ParseRegistryFile(std::string_view(reinterpret_cast<const char*>(data), size), root);
  const std::string saved = FormatRegistryFile(first);
  const auto second = ParseRegistryFile(saved, root);
  if (!(second == first)) std::abort();
  if (FormatRegistryFile(second) != saved) std::abort();
  return 0;
}
