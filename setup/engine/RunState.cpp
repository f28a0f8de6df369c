#include "setup/engine/RunState.h"

#include "setup/engine/RunContext.h"

namespace setup {

TRunState& RunState() { return CurrentRunContext().Run; }

}  // namespace setup
