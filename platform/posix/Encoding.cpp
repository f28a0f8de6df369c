// Windows code pages through iconv.
#include "platform/Encoding.h"

#include <iconv.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <utility>

#include "platform/Utf8.h"
#include "platform/posix/Settings.h"

namespace platform {

namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

std::string IconvName(std::uint32_t codePage) {
  switch (codePage) {
    case 65001:
      return "UTF-8";
    case 20127:
      return "ASCII";
    case 20866:
      return "KOI8-R";
    case 21866:
      return "KOI8-U";
    default:
      break;
  }
  if (codePage >= 28591 && codePage <= 28605) return "ISO-8859-" + std::to_string(codePage - 28590);
  return "CP" + std::to_string(codePage);
}

// Open conversions by code page and direction, reused; a failed open is kept as such.
class Converters {
 public:
  ~Converters() {
    for (auto& [key, cd] : open_)
      if (cd != Invalid()) iconv_close(cd);
  }

  // Runs convert with the conversion held exclusively; false when it cannot be opened.
  template <typename Convert>
  bool With(std::uint32_t codePage, bool toCodePage, Convert convert) {
    std::lock_guard lock(mutex_);
    auto [it, added] = open_.try_emplace({codePage, toCodePage}, Invalid());
    if (added) {
      const std::string name = IconvName(codePage);
      it->second = toCodePage ? iconv_open(name.c_str(), "UTF-8") : iconv_open("UTF-8", name.c_str());
    }
    if (it->second == Invalid()) return false;
    iconv(it->second, nullptr, nullptr, nullptr, nullptr);  // initial shift state
    convert(it->second);
    return true;
  }

 private:
  static iconv_t Invalid() { return reinterpret_cast<iconv_t>(-1); }

  std::mutex mutex_;
  std::map<std::pair<std::uint32_t, bool>, iconv_t> open_;
};

Converters& TheConverters() {
  static Converters converters;
  return converters;
}

// Windows' own single-byte code pages leave a few bytes of 0x80-0x9F undefined
// (0x81, 0x8D, 0x8F, 0x90 and 0x9D in 1252) and map each to the control character of the
// same number, both ways; iconv refuses them.
bool MapsUndefinedC1Bytes(std::uint32_t codePage) {
  return codePage == 874 || (codePage >= 1250 && codePage <= 1258);
}

bool IsC1(std::uint32_t c) { return c >= 0x80 && c <= 0x9F; }

// The bytes 0x80-0x9F the code page leaves undefined (bit n: byte 0x80 + n); worked
// out once per code page.
std::uint32_t UndefinedC1Bytes(std::uint32_t codePage) {
  static std::mutex mutex;
  static std::map<std::uint32_t, std::uint32_t> known;
  std::lock_guard lock(mutex);
  if (const auto found = known.find(codePage); found != known.end()) return found->second;
  std::uint32_t undefined = 0;
  TheConverters().With(codePage, false, [&](iconv_t cd) {
    for (std::uint32_t byte = 0x80; byte <= 0x9F; ++byte) {
      char in = static_cast<char>(byte);
      char* inPointer = &in;
      std::size_t inLeft = 1;
      char out[8];
      char* outPointer = out;
      std::size_t outLeft = sizeof out;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      if (iconv(cd, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1))
        undefined |= 1u << (byte - 0x80);
    }
  });
  known.emplace(codePage, undefined);
  return undefined;
}

// Converts input; onInvalid(position, output) handles a sequence iconv refuses and
// returns how many input bytes to skip (0: stop).
template <typename OnInvalid>
std::string Convert(iconv_t cd, std::string_view input, OnInvalid onInvalid) {
  std::string output;
  char buffer[4096];
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  while (inLeft > 0) {
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
    output.append(buffer, static_cast<std::size_t>(out - buffer));
    if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    const std::size_t skip = onInvalid(static_cast<std::size_t>(in - input.data()), &output);
    if (skip == 0 || skip > inLeft) break;
    in += skip;
    inLeft -= skip;
  }
  return output;
}

}  // namespace

std::uint32_t AnsiCodePage() { return posix::CurrentSettings()->ansiCodePage; }

bool IsCodePageInstalled(std::uint32_t codePage) {
  const auto nothing = [](iconv_t) {};
  return TheConverters().With(codePage, true, nothing) && TheConverters().With(codePage, false, nothing);
}

std::string Utf8ToCodePage(std::string_view text, std::uint32_t codePage, bool* lossless) {
  bool complete = true;
  std::string result;
  const std::uint32_t undefined = MapsUndefinedC1Bytes(codePage) ? UndefinedC1Bytes(codePage) : 0;
  // A character the code page cannot hold (or bytes that are not UTF-8) becomes '?'.
  const auto onInvalid = [&](std::size_t position, std::string* output) -> std::size_t {
    const Utf8Step step = DecodeUtf8(text, position);
    const std::uint32_t c = step.value;
    if (step.valid && IsC1(c) && (undefined & (1u << (c - 0x80))) != 0) {
      output->push_back(static_cast<char>(c));
    } else {
      complete = false;
      output->push_back('?');
    }
    return step.length;
  };
  const bool converted =
      TheConverters().With(codePage, true, [&](iconv_t cd) { result = Convert(cd, text, onInvalid); });
  // Without the conversion only ASCII is certain.
  if (!converted) return AsciiOnly(text, lossless);
  if (lossless) *lossless = complete;
  return result;
}

std::string CodePageToUtf8(std::string_view bytes, std::uint32_t codePage) {
  std::string result;
  const bool mapsC1 = MapsUndefinedC1Bytes(codePage);
  // A byte the code page does not define becomes U+FFFD.
  const auto onInvalid = [&](std::size_t position, std::string* output) -> std::size_t {
    const auto byte = static_cast<unsigned char>(bytes[position]);
    AppendUtf8(*output, mapsC1 && IsC1(byte) ? byte : kReplacement);
    return 1;
  };
  const bool converted =
      TheConverters().With(codePage, false, [&](iconv_t cd) { result = Convert(cd, bytes, onInvalid); });
  if (!converted) {
    result.clear();
    for (const char byte : bytes) {
      if (static_cast<unsigned char>(byte) < 0x80)
        result.push_back(byte);
      else
        AppendUtf8(result, kReplacement);
    }
  }
  return result;
}

}  // namespace platform
