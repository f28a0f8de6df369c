#pragma once
// The hash index of names without regard to case lives beside the case folding it
// hashes with; the INI objects use it as their own.
#include "platform/NoCaseIndex.h"

namespace core {
using platform::NoCaseIndex;
}  // namespace core
