#pragma once
// Files with and without version information, placed in a private state folder.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "tests/support/TempState.h"

namespace versiontest {

// The bytes of a committed fixture (fixtures/<name>).
std::string FixtureBytes(const std::string& name);

// The setup program as built, in drive form; it carries the product's version note.
std::string SetupProgram();
// The first bytes of the setup program.
std::string SetupProgramStart(std::size_t length);

class VersionFiles : public ::testing::Test {
 protected:
  // Writes bytes to files\<name> on the test's drive C: and returns that path.
  std::string Place(const std::string& name, const std::string& bytes);
  // Copies a fixture to files\<name> on the test's drive C: and returns that path.
  std::string PlaceFixture(const std::string& name) { return Place(name, FixtureBytes(name)); }

  testsupport::TempState state_;
};

}  // namespace versiontest
