#include "setup/engine/SetupEngineTypes.h"

#include <array>
#include <string_view>

namespace setup {
namespace {

constexpr std::array<std::string_view, stWait + 1> kStepNames = {
    "Start",
    "Application Run Test",
    "Show Welcome Picture",
    "Install or Update",
    "Start Info",
    "SmallFont test",
    "User Accept Licenses",
    "Default or Custom",
    "Options",
    "Where To Install",
    "Read Externals",
    "Install files",
    "Confirm",
    "Read Options",
    "Update shortcuts",
    "Do Update shortcuts",
    "do Force shortcuts",
    "Update Uninstall info",
    "Copy Externals",
    "Execute externals",
    "Check Installpath",
    "Verify SystemInfo Users rights",
    "Verify user rigths",
    "Start clean up",
    "Clean up dir info",
    "Clean up execute",
    "Clean up show errors",
    "Finish generate workstation",
    "Finish CleanUp",
    "Final info",
    "Finish",
    "Terminate",
    "Wait",
};

constexpr std::array<std::string_view, rs_extAppIsRunning + 1> kRunStateNames = {
    "Getprog", "Ask user", "Scan drive", "Run Prog", "Force Run Prog", "Get Next Prog", "Prog is Running",
};

template <std::size_t N>
std::string NameOf(const std::array<std::string_view, N>& names, int value) {
  if (value >= 0 && static_cast<std::size_t>(value) < N) return std::string(names[static_cast<std::size_t>(value)]);
  return "Unknown step: " + std::to_string(value);
}

}  // namespace

std::string GetStepName(int step) { return NameOf(kStepNames, step); }
std::string GetRunStateName(int state) { return NameOf(kRunStateNames, state); }

}  // namespace setup
