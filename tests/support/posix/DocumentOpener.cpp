/*
 * Puts a shell script named xdg-open first on the test's PATH; opening a file copies it to its
 * name plus ".opened", e.g. a.txt to a.txt.opened.
 */
#include "tests/support/DocumentOpener.h"

#include <sys/stat.h>

#include <cstdlib>

namespace testsupport {

DocumentOpener::DocumentOpener(TempState& state, const std::string& extension) : extension_(extension) {
  state.WriteNative("opener/xdg-open", "#!/bin/sh\nexec cp -- \"$1\" \"$1.opened\"\n");
  ::chmod(state.Native("opener/xdg-open").c_str(), 0755);
  const char* path = std::getenv("PATH");
  state.SetVariable("PATH", state.Native("opener") + (path ? std::string(":") + path : std::string()));
}

DocumentOpener::~DocumentOpener() = default;

}  // namespace testsupport
