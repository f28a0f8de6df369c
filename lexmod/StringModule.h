#pragma once
// The entry contract of a string module: a loadable library that holds one language's
// numbered texts. Both sides include this header: the modules define the entries, the
// `Language` unit looks them up by name after loading a module.
//
// Buffer rule (both entries): the caller owns the buffer. An entry writes at most
// `capacity` units, and when `capacity` is above 0 the written text always ends with a
// terminating zero: it writes min(length, capacity - 1) units followed by a zero. The
// result is the text's full length without the zero, so the text arrived whole exactly
// when the result is below `capacity`; otherwise the caller asks again with result + 1.
// With `capacity` 0 nothing is written and `out` may be null (a length query).
// A number that the module's table does not hold gives the empty text (result 0).
// The modules keep no state between calls; the entries never throw.
#include <cstddef>
#include <cstdint>

// Set by the module build to the compiler's export marking; callers see plain declarations.
#ifndef LEXMOD_EXPORT
#define LEXMOD_EXPORT
#endif

extern "C" {

// Text `id` as UTF-16.
LEXMOD_EXPORT std::size_t lswide(std::uint16_t id, char16_t* out, std::size_t capacity) noexcept;

// Text `id` in the system's ANSI code page, cut to 255 bytes (a short string; in a
// single-byte code page that is 255 characters). The result is the length of the cut text.
// Only the plug-in's modules have this entry.
LEXMOD_EXPORT std::size_t lsansi(std::uint16_t id, char* out, std::size_t capacity) noexcept;

}  // extern "C"

namespace lexmod {

// Pointer types of the two entries, for the symbols a caller looks up.
using LsWideFunction = std::size_t (*)(std::uint16_t id, char16_t* out, std::size_t capacity);
using LsAnsiFunction = std::size_t (*)(std::uint16_t id, char* out, std::size_t capacity);

// The entries' names in the module's export table.
inline constexpr const char* kLsWideName = "lswide";
inline constexpr const char* kLsAnsiName = "lsansi";

// Longest text `lsansi` hands out, in bytes.
inline constexpr std::size_t kShortStringMax = 255;

}  // namespace lexmod
