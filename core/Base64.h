#pragma once
// Base64 (RFC 4648 alphabet, "=" padding).
#include <string>
#include <string_view>

namespace core {

// Characters outside the alphabet (line breaks, blanks) are skipped; decoding stops at
// the first "=".
std::string Base64Decode(std::string_view text);
std::string Base64Encode(std::string_view bytes);

}  // namespace core
