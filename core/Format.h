#pragma once
// Formatting of language texts in their own dialect:
//   %[index:][-][width][.precision]type   with type d, u, x or s (either case), and %%.
// The index counts from 0; a placeholder without index takes the argument after the
// previous one. %x gives upper-case hexadecimal digits; %u and %x show a negative
// 32-bit value as its unsigned 32-bit pattern. Width and precision count characters:
// width pads with blanks (on the right with "-"), precision gives integers a minimum
// number of digits and cuts strings.
//
// Texts come from translators and may hold anything, so a placeholder that cannot be
// filled (no such argument, an argument of the other kind, an unknown type or an
// unfinished placeholder) is copied to the result as written, and never reads an
// argument that was not given.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace core {

class FormatArg {
 public:
  FormatArg(std::string_view text) : isText_(true), text_(text) {}  // NOLINT: implicit by design
  FormatArg(const std::string& text) : isText_(true), text_(text) {}  // NOLINT
  FormatArg(const char* text) : isText_(true), text_(text) {}         // NOLINT
  template <class T, class = std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                              !std::is_same_v<T, char>>>
  FormatArg(T number) : isText_(false), number_(static_cast<std::int64_t>(number)) {}  // NOLINT

  bool IsText() const { return isText_; }
  const std::string& Text() const { return text_; }
  std::int64_t Number() const { return number_; }

 private:
  bool isText_;
  std::string text_;
  std::int64_t number_ = 0;
};

// allFilled (when given) tells whether every placeholder was filled.
std::string Format(std::string_view pattern, const std::vector<FormatArg>& args, bool* allFilled = nullptr);

}  // namespace core
