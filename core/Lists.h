#pragma once
// List values of INI files: the delimited list, the plain list and its reverse.
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Delimited list. Leading blanks and control characters are skipped; an item that
// begins with a double quote runs to the matching quote (a doubled quote inside stands
// for one; the quotes are not part of the item; a missing closing quote runs to the
// end), any other item runs up to the next separator, blank or control character.
// After an item, blanks are skipped; a separator is skipped with the blanks after it
// and starts the next item. So blanks around a separator make no items, a blank inside
// an unquoted item splits it, two separators with only blanks between them give an
// empty item, and a separator that is the very last character gives a trailing empty
// item. The text ends at a NUL character.
std::vector<std::string> SplitList(std::string_view text, char separator = ';');

// Plain list: every separator ends an item (an empty one too); the text after the last
// separator is an item when it is not empty.
std::vector<std::string> SplitPlainList(std::string_view text, char separator = ';');

// The reverse of the plain list: the items joined with the separator.
std::string JoinList(const std::vector<std::string>& items, char separator = ';');

}  // namespace core
