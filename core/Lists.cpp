/*
 * Splits and joins the ";"-separated list values of INI files. SplitList walks the text once with
 * a single position, which ReadQuoted moves past a quoted item. SplitPlainList cuts the text at
 * every separator, and JoinList puts back together what it cut.
 */
#include "core/Lists.h"

#include "core/Text.h"

namespace core {

namespace {

// Blanks and control characters, the NUL that ends the text excluded.
bool IsSkippable(char c) { return c != '\0' && IsBlank(c); }

// Reads a quoted item starting at the opening quote; pos ends after the closing quote.
std::string ReadQuoted(std::string_view text, std::size_t& pos) {
  std::string item;
  // Steps over the opening quote. A doubled quote adds one quote to the item, and text that ends
  // without a closing quote ends the item there.
  ++pos;
  while (pos < text.size()) {
    if (text[pos] == '"') {
      if (pos + 1 < text.size() && text[pos + 1] == '"') {
        item += '"';
        pos += 2;
        continue;
      }
      ++pos;
      break;
    }
    item += text[pos++];
  }
  return item;
}

}  // namespace

std::vector<std::string> SplitList(std::string_view text, char separator) {
  // Everything from the first NUL on is dropped, so the loops below never see it.
  text = text.substr(0, text.find('\0'));
  std::vector<std::string> items;
  std::size_t pos = 0;
  const auto skipBlanks = [&] {
    while (pos < text.size() && IsSkippable(text[pos])) ++pos;
  };
  skipBlanks();
  while (pos < text.size()) {
    if (text[pos] == '"') {
      items.push_back(ReadQuoted(text, pos));
    } else {
      const std::size_t start = pos;
      while (pos < text.size() && !IsBlank(text[pos]) && text[pos] != separator) ++pos;
      items.emplace_back(text.substr(start, pos - start));
    }
    skipBlanks();
    if (pos < text.size() && text[pos] == separator) {
      // Only a separator that is the very last character adds an empty item here: "a;" gives "a"
      // and "".
      if (pos + 1 == text.size()) items.emplace_back();
      ++pos;
      skipBlanks();
    }
  }
  return items;
}

std::vector<std::string> SplitPlainList(std::string_view text, char separator) {
  std::vector<std::string> items;
  std::size_t start = 0;
  for (std::size_t found; (found = text.find(separator, start)) != std::string_view::npos; start = found + 1) {
    items.emplace_back(text.substr(start, found - start));
  }
  // An empty remainder adds nothing, so "a;" gives only "a", while "a;;b" gives "a", "" and "b".
  if (start < text.size()) items.emplace_back(text.substr(start));
  return items;
}

std::string JoinList(const std::vector<std::string>& items, char separator) {
  std::string joined;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) joined += separator;
    joined += items[i];
  }
  return joined;
}

}  // namespace core
