#pragma once
// The system's natural (logical) order of texts, as the shell sorts file names: runs of
// digits compare by their numeric value and sort before any other character; the other
// characters compare one at a time in the order of the locale, without regard to case,
// accented letters beside their base letter. So "X9" < "X10", "PT2,5" < "PT 2,5", "abc"
// equals "ABC", and "Ø" sorts before "Z" in English and after it in Danish.
#include <cstdint>
#include <string_view>

namespace core {

// Negative, zero or positive as a sorts before, with or after b under the locale, a
// numeric language identifier (1030 Danish, 1033 English). Danish and Swedish have
// orders of their own; every other language sorts as English.
int NaturalCompare(std::string_view a, std::string_view b, std::uint16_t locale);

}  // namespace core
