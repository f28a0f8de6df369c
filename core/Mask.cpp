#include "core/Mask.h"

#include <vector>

#include "core/Text.h"

namespace core {
namespace {

// The mask as a list of elements over folded code points.
struct Element {
  enum Kind { kLiteral, kAny, kStar, kSet };
  explicit Element(Kind elementKind, char32_t c = 0) : kind(elementKind), literal(c) {}
  Kind kind;
  char32_t literal;
  bool negated = false;
  std::vector<std::pair<char32_t, char32_t>> ranges;
};

std::vector<char32_t> FoldedCodePoints(std::string_view text) {
  std::vector<char32_t> points;
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Step step = DecodeUtf8(text, pos);
    points.push_back(FoldCodePoint(step.valid ? step.value : static_cast<unsigned char>(text[pos])));
    pos += step.length;
  }
  return points;
}

std::optional<std::vector<Element>> Parse(const std::vector<char32_t>& mask) {
  std::vector<Element> elements;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (mask[i] == U'*') {
      if (elements.empty() || elements.back().kind != Element::kStar) elements.emplace_back(Element::kStar);
    } else if (mask[i] == U'?') {
      elements.emplace_back(Element::kAny);
    } else if (mask[i] == U'[') {
      Element set(Element::kSet);
      ++i;
      if (i < mask.size() && mask[i] == U'!') {
        set.negated = true;
        ++i;
      }
      for (; i < mask.size() && mask[i] != U']'; ++i) {
        if (i + 2 < mask.size() && mask[i + 1] == U'-' && mask[i + 2] != U']') {
          set.ranges.emplace_back(mask[i], mask[i + 2]);
          i += 2;
        } else {
          set.ranges.emplace_back(mask[i], mask[i]);
        }
      }
      if (i >= mask.size()) return std::nullopt;  // the set is not closed
      elements.push_back(std::move(set));
    } else {
      elements.emplace_back(Element::kLiteral, mask[i]);
    }
  }
  return elements;
}

bool MatchesOne(const Element& element, char32_t c) {
  switch (element.kind) {
    case Element::kLiteral:
      return c == element.literal;
    case Element::kAny:
      return true;
    case Element::kSet: {
      bool inSet = false;
      for (const auto& [low, high] : element.ranges) inSet = inSet || (c >= low && c <= high);
      return inSet != element.negated;
    }
    case Element::kStar:
      break;
  }
  return false;
}

// Iterative matching with backtracking to the last star: linear space, no recursion.
bool Matches(const std::vector<char32_t>& name, const std::vector<Element>& elements) {
  std::size_t n = 0;
  std::size_t e = 0;
  std::size_t starElement = std::string_view::npos;
  std::size_t starName = 0;
  while (n < name.size()) {
    if (e < elements.size() && elements[e].kind == Element::kStar) {
      starElement = e++;
      starName = n;
    } else if (e < elements.size() && MatchesOne(elements[e], name[n])) {
      ++e;
      ++n;
    } else if (starElement != std::string_view::npos) {
      e = starElement + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (e < elements.size() && elements[e].kind == Element::kStar) ++e;
  return e == elements.size();
}

}  // namespace

std::optional<bool> MatchesMask(std::string_view name, std::string_view mask) {
  const std::optional<std::vector<Element>> elements = Parse(FoldedCodePoints(mask));
  if (!elements) return std::nullopt;
  return Matches(FoldedCodePoints(name), *elements);
}

}  // namespace core
