#include "tests/support/ShellFolders.h"

namespace testsupport {

// The folders follow the environment and platform.ini, which the test's state sets.
ShellFolders::ShellFolders(const ShellFolderPaths&) {}

ShellFolders::~ShellFolders() = default;

}  // namespace testsupport
