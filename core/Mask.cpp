/*
 * Matches file names against masks built from "*", "?", "[...]" sets and literal characters,
 * comparing case-folded code points. Parse folds the mask once into elements and collapses runs of
 * stars. Matches walks the name one folded character at a time against those elements, and
 * MatchesOne decides a single element that is not a star. MatchesMask parses the mask on every
 * call, so a caller matching many names keeps a FileMask instead.
 */
#include "core/Mask.h"

#include "core/Text.h"

namespace core {
namespace {

// One character of a name or mask, folded, and the bytes it takes; a byte that is not
// valid UTF-8 stands for itself.
struct FoldedPoint {
  char32_t value;
  std::size_t length;
};

FoldedPoint FoldedPointAt(std::string_view text, std::size_t pos) {
  const auto byte = static_cast<unsigned char>(text[pos]);
  // ASCII bytes skip UTF-8 decoding. A sequence that does not decode is folded as its first byte,
  // over the length the decoder reports.
  if (byte < 0x80) return {FoldCodePoint(byte), 1};
  const Utf8Step step = DecodeUtf8(text, pos);
  return {FoldCodePoint(step.valid ? step.value : byte), step.length};
}

std::vector<char32_t> FoldedCodePoints(std::string_view text) {
  std::vector<char32_t> points;
  for (std::size_t pos = 0; pos < text.size();) {
    const FoldedPoint point = FoldedPointAt(text, pos);
    points.push_back(point.value);
    pos += point.length;
  }
  return points;
}

}  // namespace

std::optional<FileMask> FileMask::Parse(std::string_view text) {
  const std::vector<char32_t> mask = FoldedCodePoints(text);
  FileMask parsed;
  std::vector<Element>& elements = parsed.elements_;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (mask[i] == U'*') {
      // Consecutive stars become one element, since "**" matches what "*" does, and fewer stars
      // mean less backtracking.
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
      // A "]" right after "[" or "[!" ends the set at once, so "[]" matches no character. A "-"
      // just before "]" is a member on its own, as in "[a-]".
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
  return parsed;
}

bool FileMask::MatchesOne(const Element& element, char32_t c) {
  switch (element.kind) {
    case Element::kLiteral:
      return c == element.literal;
    case Element::kAny:
      return true;
    case Element::kSet: {
      bool inSet = false;
      for (const auto& [low, high] : element.ranges) inSet = inSet || (c >= low && c <= high);
      // Negation flips membership: with "[!a-c]", "b" lies in a range and so does not match.
      return inSet != element.negated;
    }
    case Element::kStar:
      break;
  }
  return false;
}

// Iterative matching with backtracking to the last star over the name's bytes, folded a
// character at a time: linear space, no recursion, nothing allocated.
bool FileMask::Matches(std::string_view name) const {
  std::size_t n = 0;
  std::size_t e = 0;
  std::size_t starElement = std::string_view::npos;
  std::size_t starName = 0;
  while (n < name.size()) {
    // A star records its element and the name position, and at first matches nothing.
    if (e < elements_.size() && elements_[e].kind == Element::kStar) {
      starElement = e++;
      starName = n;
      continue;
    }
    const FoldedPoint point = FoldedPointAt(name, n);
    if (e < elements_.size() && MatchesOne(elements_[e], point.value)) {
      ++e;
      n += point.length;
    } else if (starElement != std::string_view::npos) {
      e = starElement + 1;
      starName += FoldedPointAt(name, starName).length;
      n = starName;
    } else {
      return false;
    }
  }
  while (e < elements_.size() && elements_[e].kind == Element::kStar) ++e;
  return e == elements_.size();
}

std::optional<bool> MatchesMask(std::string_view name, std::string_view mask) {
  const std::optional<FileMask> parsed = FileMask::Parse(mask);
  if (!parsed) return std::nullopt;
  return parsed->Matches(name);
}

}  // namespace core
