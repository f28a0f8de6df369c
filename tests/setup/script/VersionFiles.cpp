/*
 * Gives the version tests their input files. Fixture bytes and the start of the built setup
 * program are read from the host, and Place writes bytes into the test's TempState drive. The path
 * it returns is in drive form, the form the readers under test open.
 */
#include "tests/setup/script/VersionFiles.h"

#include <fstream>
#include <stdexcept>

#include "platform/FileSystem.h"

namespace versiontest {

namespace {

// Reads at most length bytes. It throws if the file cannot be opened, and a shorter file yields
// only the bytes it has.
std::string NativeBytes(const std::string& path, std::size_t length) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::string bytes(length, '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(length));
  // gcount trims the buffer to the bytes actually read.
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  return bytes;
}

}  // namespace

std::string FixtureBytes(const std::string& name) {
  // Fixtures are read up to 1 << 20 bytes (1 MiB).
  return NativeBytes(std::string(NORVANE_VERSION_FIXTURES) + "/" + name, 1 << 20);
}

std::string SetupProgram() { return platform::FromNativePath(NORVANE_SETUP_PROGRAM); }

std::string SetupProgramStart(std::size_t length) { return NativeBytes(NORVANE_SETUP_PROGRAM, length); }

// The native path drive_c/files/name is returned as Drive() followed by files\name, the path code
// under test uses.
std::string VersionFiles::Place(const std::string& name, const std::string& bytes) {
  state_.WriteNative("drive_c/files/" + name, bytes);
  return state_.Drive() + "files\\" + name;
}

}  // namespace versiontest
