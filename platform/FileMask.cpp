// The wildcard rules of the Windows file-name search, as the system translates a mask
// (FsRtlIsNameInExpression with the DOS wildcards): the same on every system, whatever
// the native search would match.
#include "platform/FileMask.h"

#include <algorithm>

#include "platform/CaseFold.h"
#include "platform/Utf8.h"

namespace platform {

namespace {

// Wildcards after translation, outside the Unicode range so that no name holds them.
constexpr char32_t kStar = 0x110001;     // any run of characters
constexpr char32_t kDosStar = 0x110002;  // any run up to the name's final point
constexpr char32_t kDosQm = 0x110003;    // one character, or none at a point or the end
constexpr char32_t kDosDot = 0x110004;   // a point, or nothing at the end

// Folded code points; bytes that are not UTF-8 keep their own distinct values.
std::u32string Decode(std::string_view text) {
  std::u32string decoded;
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Step step = DecodeUtf8(text, pos);
    if (step.valid)
      decoded.push_back(FoldCodePoint(step.value));
    else
      decoded.push_back(static_cast<char32_t>(0xDC00 + static_cast<unsigned char>(text[pos])));
    pos += step.length;
  }
  return decoded;
}

// As the system translates a search mask: "*.*" is "*"; "?" is kDosQm; "*" before a
// point is kDosStar; a point before "?", "*" or at the end is kDosDot.
std::u32string TranslateMask(std::string_view mask) {
  if (mask == "*.*") mask = "*";
  const std::u32string raw = Decode(mask);
  std::u32string translated;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char32_t next = i + 1 < raw.size() ? raw[i + 1] : 0;
    switch (raw[i]) {
      case U'?':
        translated.push_back(kDosQm);
        break;
      case U'*':
        translated.push_back(next == U'.' ? kDosStar : kStar);
        break;
      case U'.':
        translated.push_back(next == U'?' || next == U'*' || next == 0 ? kDosDot : U'.');
        break;
      default:
        translated.push_back(raw[i]);
    }
  }
  return translated;
}

}  // namespace

class MaskMatcher::Impl {
 public:
  explicit Impl(std::string_view mask) : expression_(TranslateMask(mask)) {}

  bool Matches(std::string_view name) {
    name_ = Decode(name);
    const auto dot = name_.rfind(U'.');
    lastDot_ = dot == std::u32string::npos ? name_.size() : dot;
    memo_.assign((expression_.size() + 1) * (name_.size() + 1), kUnknown);
    return Match(0, 0);
  }

 private:
  enum : unsigned char { kUnknown, kNo, kYes };

  bool Match(std::size_t i, std::size_t j) {
    unsigned char& known = memo_[i * (name_.size() + 1) + j];
    if (known == kUnknown) known = Compute(i, j) ? kYes : kNo;
    return known == kYes;
  }

  bool Compute(std::size_t i, std::size_t j) {
    if (i == expression_.size()) return j == name_.size();
    const char32_t e = expression_[i];
    const bool atEnd = j == name_.size();
    switch (e) {
      case kStar:
        for (std::size_t k = j; k <= name_.size(); ++k)
          if (Match(i + 1, k)) return true;
        return false;
      case kDosStar: {
        const std::size_t limit = lastDot_ >= j ? lastDot_ : name_.size();
        for (std::size_t k = j; k <= limit; ++k)
          if (Match(i + 1, k)) return true;
        return false;
      }
      case kDosQm: {
        if (!atEnd && name_[j] != U'.') return Match(i + 1, j + 1);
        std::size_t next = i;
        while (next < expression_.size() && expression_[next] == kDosQm) ++next;
        return Match(next, j);
      }
      case kDosDot:
        if (atEnd) return Match(i + 1, j);
        return name_[j] == U'.' && Match(i + 1, j + 1);
      default:
        return !atEnd && name_[j] == e && Match(i + 1, j + 1);
    }
  }

  std::u32string expression_;
  std::u32string name_;
  std::size_t lastDot_ = 0;
  std::vector<unsigned char> memo_;
};

// Splits "folder\mask"; the folder keeps its final backslash so that "C:\" stays a root.
void SplitPattern(std::string pattern, std::string* folder, std::string* mask) {
  std::replace(pattern.begin(), pattern.end(), '/', '\\');
  const auto separator = pattern.find_last_of('\\');
  if (separator != std::string::npos) {
    *folder = pattern.substr(0, separator + 1);
    *mask = pattern.substr(separator + 1);
  } else if (pattern.size() >= 2 && pattern[1] == ':') {
    *folder = pattern.substr(0, 2);
    *mask = pattern.substr(2);
  } else {
    folder->clear();
    *mask = pattern;
  }
}

MaskMatcher::MaskMatcher(std::string_view mask) : impl_(std::make_unique<Impl>(mask)) {}
MaskMatcher::~MaskMatcher() = default;
bool MaskMatcher::Matches(std::string_view name) { return impl_->Matches(name); }

void SortFound(std::vector<FindData>& found) {
  std::sort(found.begin(), found.end(), [](const FindData& a, const FindData& b) {
    const std::string foldedA = FoldCase(a.name);
    const std::string foldedB = FoldCase(b.name);
    return foldedA != foldedB ? foldedA < foldedB : a.name < b.name;
  });
}

}  // namespace platform
