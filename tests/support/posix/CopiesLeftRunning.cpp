#include "tests/support/Programs.h"

namespace testsupport {

// The first process waits for its copy.
void WaitForCopiesLeftRunning(const std::string&) {}

}  // namespace testsupport
