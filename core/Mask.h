#pragma once
// File masks: "*" stands for any run of characters (also none), "?" for exactly one,
// "[...]" for one character of a set with ranges ("a-z"), negated by a leading "!";
// letters compare without regard to case; every other character matches itself.
#include <optional>
#include <string_view>

namespace core {

// Whether the name matches; empty when the mask cannot be parsed (an unclosed set).
std::optional<bool> MatchesMask(std::string_view name, std::string_view mask);

}  // namespace core
