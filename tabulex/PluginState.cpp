/*
 * One function-local state, built on first use; reset assigns a fresh one.
 */
#include "tabulex/PluginState.h"

namespace tabulex {

PluginState& Plugin() {
  static PluginState state;
  return state;
}

void ResetPlugin() { Plugin() = PluginState(); }

}  // namespace tabulex
