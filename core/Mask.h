#pragma once
// File masks: "*" stands for any run of characters (also none), "?" for exactly one,
// "[...]" for one character of a set with ranges ("a-z"), negated by a leading "!";
// letters compare without regard to case; every other character matches itself.
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace core {

// A mask parsed once, for matching many names.
class FileMask {
 public:
  // Empty when the mask cannot be parsed (an unclosed set).
  static std::optional<FileMask> Parse(std::string_view mask);

  bool Matches(std::string_view name) const;

 private:
  struct Element {
    enum Kind { kLiteral, kAny, kStar, kSet };
    explicit Element(Kind elementKind, char32_t c = 0) : kind(elementKind), literal(c) {}
    Kind kind;
    char32_t literal;
    bool negated = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;
  };

  static bool MatchesOne(const Element& element, char32_t c);

  std::vector<Element> elements_;
};

// Whether the name matches; empty when the mask cannot be parsed (an unclosed set).
std::optional<bool> MatchesMask(std::string_view name, std::string_view mask);

}  // namespace core
