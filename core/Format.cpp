#include "core/Format.h"

#include <cstddef>
#include <limits>
#include <optional>

#include "core/Text.h"

namespace core {

namespace {

// Widths and precisions above this are treated as a broken placeholder rather than
// an instruction to produce a huge text.
constexpr std::size_t kMaxWidth = 1024;

struct Placeholder {
  std::optional<std::size_t> index;
  bool leftAlign = false;
  std::size_t width = 0;
  std::optional<std::size_t> precision;
  char type = 0;          // lower case: d, u, x or s
  std::size_t end = 0;    // position after the type letter
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads digits at pos; empty when there are none or the number is too large.
std::optional<std::size_t> ReadNumber(std::string_view text, std::size_t& pos) {
  if (pos >= text.size() || !IsDigit(text[pos])) return std::nullopt;
  std::size_t value = 0;
  while (pos < text.size() && IsDigit(text[pos])) {
    value = value * 10 + static_cast<std::size_t>(text[pos] - '0');
    if (value > kMaxWidth) return std::nullopt;
    ++pos;
  }
  return value;
}

// Parses the placeholder whose "%" is at start; empty when it is not well-formed.
std::optional<Placeholder> ParsePlaceholder(std::string_view text, std::size_t start) {
  Placeholder p;
  std::size_t pos = start + 1;
  std::size_t probe = pos;
  const std::optional<std::size_t> number = ReadNumber(text, probe);
  if (probe < text.size() && text[probe] == ':') {  // digits then ":" are an index
    if (!number) return std::nullopt;
    p.index = number;
    pos = probe + 1;
  }
  if (pos < text.size() && text[pos] == '-') {
    p.leftAlign = true;
    ++pos;
  }
  if (pos < text.size() && IsDigit(text[pos])) {
    const std::optional<std::size_t> width = ReadNumber(text, pos);
    if (!width) return std::nullopt;
    p.width = *width;
  }
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    p.precision = ReadNumber(text, pos);
    if (!p.precision) return std::nullopt;
  }
  if (pos >= text.size()) return std::nullopt;
  const char type = static_cast<char>(text[pos] | 0x20);
  if (type != 'd' && type != 'u' && type != 'x' && type != 's') return std::nullopt;
  p.type = type;
  p.end = pos + 1;
  return p;
}

// The unsigned value %u and %x show: a negative value that fits 32 bits shows as its
// 32-bit pattern, as the language texts' original integers were 32 bits wide.
std::uint64_t UnsignedValue(std::int64_t value) {
  if (value < 0 && value >= std::numeric_limits<std::int32_t>::min()) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
  }
  return static_cast<std::uint64_t>(value);
}

std::string Digits(std::uint64_t value, unsigned base) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  do {
    out.insert(out.begin(), kDigits[value % base]);
    value /= base;
  } while (value != 0);
  return out;
}

std::string FormatNumber(const Placeholder& p, std::int64_t value) {
  bool negative = false;
  std::string digits;
  if (p.type == 'd') {
    negative = value < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    digits = Digits(magnitude, 10);
  } else {
    digits = Digits(UnsignedValue(value), p.type == 'x' ? 16 : 10);
  }
  if (p.precision && digits.size() < *p.precision) digits.insert(0, *p.precision - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

void AppendPadded(std::string& out, const Placeholder& p, std::string_view value) {
  const std::size_t length = CodePointCount(value);
  const std::size_t padding = p.width > length ? p.width - length : 0;
  if (!p.leftAlign) out.append(padding, ' ');
  out.append(value);
  if (p.leftAlign) out.append(padding, ' ');
}

}  // namespace

std::string Format(std::string_view pattern, const std::vector<FormatArg>& args, bool* allFilled) {
  std::string out;
  out.reserve(pattern.size());
  bool filled = true;
  std::size_t nextArg = 0;
  std::size_t pos = 0;
  while (pos < pattern.size()) {
    const std::size_t percent = pattern.find('%', pos);
    if (percent == std::string_view::npos) {
      out.append(pattern.substr(pos));
      break;
    }
    out.append(pattern.substr(pos, percent - pos));
    if (percent + 1 < pattern.size() && pattern[percent + 1] == '%') {
      out += '%';
      pos = percent + 2;
      continue;
    }
    const std::optional<Placeholder> p = ParsePlaceholder(pattern, percent);
    if (!p) {
      // Not a placeholder: keep the "%" and go on with the text after it.
      filled = false;
      out += '%';
      pos = percent + 1;
      continue;
    }
    const std::size_t argIndex = p->index.value_or(nextArg);
    nextArg = argIndex + 1;
    pos = p->end;
    const bool wantsText = p->type == 's';
    if (argIndex >= args.size() || args[argIndex].IsText() != wantsText) {
      filled = false;
      out.append(pattern.substr(percent, p->end - percent));
      continue;
    }
    const FormatArg& arg = args[argIndex];
    if (wantsText) {
      AppendPadded(out, *p, p->precision ? FirstCodePoints(arg.Text(), *p->precision) : std::string_view(arg.Text()));
    } else {
      AppendPadded(out, *p, FormatNumber(*p, arg.Number()));
    }
  }
  if (allFilled) *allFilled = filled;
  return out;
}

}  // namespace core
