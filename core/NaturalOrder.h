#pragma once
// The system's natural (logical) order of texts, as file lists show names: runs of
// digits compare by their numeric value, everything else character by character
// without regard to case. So "X9" < "X10", and "abc" and "ABC" are equal.
#include <string_view>

namespace core {

// Negative, zero or positive as a sorts before, with or after b.
int NaturalCompare(std::string_view a, std::string_view b);

}  // namespace core
