#include "tests/setup/wizard/FltkWindowFixture.h"

// Apart from the tests: the X headers' macros clash with the test framework's names.
#include <FL/x.H>

namespace setup::windowtest {

void WaitUntilTheServerHasSeenEverything() {
  Fl::flush();
  XSync(fl_display, False);
}

}  // namespace setup::windowtest
