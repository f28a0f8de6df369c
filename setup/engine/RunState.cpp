#include "setup/engine/RunState.h"

namespace setup {

TRunState& RunState() {
  static TRunState state;
  return state;
}

}  // namespace setup
