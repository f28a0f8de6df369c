#pragma once
// Comparison of names without regard to case, as the path view and the registry
// store need it. The platform depends on nothing of ours, so it folds on its own.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::posix {

// Unicode simple case folding over Latin-1, Latin Extended-A, basic Greek and
// basic Cyrillic; other code points fold to themselves.
std::uint32_t FoldCodePoint(std::uint32_t codePoint);

// Folds every character of a UTF-8 text; bytes that are not valid UTF-8 stay as they are.
std::string FoldCase(std::string_view text);

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// Reads one UTF-8 character at text[*pos] and advances *pos. Returns false, and
// advances by one byte, when the bytes there are not a valid UTF-8 sequence.
bool DecodeUtf8(std::string_view text, std::size_t* pos, std::uint32_t* codePoint);
void AppendUtf8(std::string* out, std::uint32_t codePoint);

}  // namespace platform::posix
