#pragma once
// A desktop program for documents of one type that opens a document by copying it beside
// itself as "<name>.opened", so that a test sees which file it was handed. POSIX: the
// desktop's opener (xdg-open) on the search path of the test; Windows: the type's open
// command in the registry, removed again afterwards.
#include <string>

#include "tests/support/TempState.h"

namespace testsupport {

class DocumentOpener {
 public:
  // extension: with its dot, e.g. ".nvparts".
  DocumentOpener(TempState& state, const std::string& extension);
  ~DocumentOpener();
  DocumentOpener(const DocumentOpener&) = delete;
  DocumentOpener& operator=(const DocumentOpener&) = delete;

 private:
  std::string extension_;
};

}  // namespace testsupport
