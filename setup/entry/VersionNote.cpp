// The program's own version, where version tests and the hand-over to a newer copy read it.
#include "platform/VersionResource.h"

NORVANE_PROGRAM_VERSION(NORVANE_VERSION);
