#include "setup/engine/RunContext.h"

#include <cstdio>
#include <cstdlib>

namespace setup {
namespace {

TRunContext* current = nullptr;

}  // namespace

TRunContext& CurrentRunContext() {
  if (current == nullptr) {
    std::fputs("setup: no run context is current\n", stderr);
    std::abort();
  }
  return *current;
}

TRunScope::TRunScope() : fPrevious(current) { current = &fContext; }

TRunScope::~TRunScope() { current = fPrevious; }

}  // namespace setup
