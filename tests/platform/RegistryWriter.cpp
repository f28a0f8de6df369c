// Writes registry values from a separate process, for the registry store's tests.
//   platform_registry_writer write <prefix> <count>       writes <prefix>0 ... and exits 0
//   platform_registry_writer crash <prefix> <microseconds> writes until it kills itself
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/Registry.h"

namespace {

std::string ValueFor(const std::string& name, std::size_t padding) {
  return name + ":" + std::string(padding, 'x') + "\\\"end\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const std::string mode = argv[1];
  const std::string prefix = argv[2];
  const long number = std::strtol(argv[3], nullptr, 10);
  if (mode == "write") {
    for (long i = 0; i < number; ++i) {
      const std::string name = prefix + std::to_string(i);
      if (platform::RegistryWriteString(platform::RootKey::kLocalMachine, "Software\\Concurrent", name,
                                        ValueFor(name, 10)) != platform::error::kSuccess)
        return 1;
    }
    return 0;
  }
  if (mode == "crash") {
    std::thread killer([number] {
      std::this_thread::sleep_for(std::chrono::microseconds(number));
      std::raise(SIGKILL);
    });
    for (long i = 0;; ++i) {
      const std::string name = prefix + std::to_string(i);
      // Long values make each save take a while, so that the kill lands inside one.
      platform::RegistryWriteString(platform::RootKey::kCurrentUser, "Software\\Crash", name, ValueFor(name, 200));
    }
  }
  return 2;
}
