#pragma once
// Language texts of the installing steps, filled in the texts' own format dialect.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Format.h"
#include "localisation/Language.h"

namespace setup {

inline std::string StepText(std::uint16_t id) { return localisation::GetLanguageString(id); }

inline std::string StepText(std::uint16_t id, const std::vector<core::FormatArg>& args) {
  return core::Format(localisation::GetLanguageString(id), args);
}

}  // namespace setup
