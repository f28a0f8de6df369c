#pragma once
// The process's environment, which the programs it starts inherit.
#include <optional>
#include <string>

namespace platform {

// Sets the variable, or removes it without a value. This process's own path view keeps
// the settings it started with; programs started afterwards see the change.
void SetEnvironmentVariable(const std::string& name, const std::optional<std::string>& value);

}  // namespace platform
