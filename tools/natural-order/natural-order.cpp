// Writes the order that the Windows shell's natural compare (StrCmpLogicalW) gives,
// under a chosen thread locale, as the fixture of our own natural compare.
//
//   natural-order sort LOCALE INPUT OUTPUT   sorts the UTF-8 lines of INPUT
//   natural-order characters LOCALE OUTPUT   sorts every single character but digits
//
// Every output line begins with "<" when it sorts after the line before it and "=" when
// the two compare equal, then a tab and the text (for characters: the code point in hex).
#include <windows.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::wstring Wide(const std::string& text) {
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (length <= 0 && !text.empty()) throw std::runtime_error("not UTF-8: " + text);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string Narrow(const std::wstring& wide) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr, nullptr);
  return text;
}

// The shell compares under the thread locale; both are set as the shell sets them.
void UseLocale(const std::string& name) {
  const LCID locale = LocaleNameToLCID(Wide(name).c_str(), 0);
  if (locale == 0) throw std::runtime_error("unknown locale " + name);
  SetThreadLocale(locale);
  SetThreadUILanguage(LANGIDFROMLCID(locale));
}

std::vector<std::wstring> ReadLines(const char* file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(std::string("cannot read ") + file);
  std::vector<std::wstring> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(Wide(line));
  }
  return lines;
}

template <typename Show>
void WriteOrder(std::vector<std::wstring> items, const char* file, const Show& show) {
  std::stable_sort(items.begin(), items.end(),
                   [](const std::wstring& a, const std::wstring& b) { return StrCmpLogicalW(a.c_str(), b.c_str()) < 0; });
  std::ofstream out(file, std::ios::binary);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const bool equal = i > 0 && StrCmpLogicalW(items[i - 1].c_str(), items[i].c_str()) == 0;
    out << (equal ? '=' : '<') << '\t' << show(items[i]) << '\n';
  }
  if (!out) throw std::runtime_error(std::string("cannot write ") + file);
}

std::vector<std::wstring> SingleCharacters() {
  std::vector<std::wstring> characters;
  for (wchar_t c = 1; c != 0; ++c) {
    const bool digit = c >= L'0' && c <= L'9';
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    if (!digit && !surrogate) characters.emplace_back(1, c);
  }
  return characters;
}

std::string Hex(const std::wstring& text) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%04X", static_cast<unsigned>(text[0]));
  return buffer;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "sort" && argc == 5) {
      UseLocale(argv[2]);
      WriteOrder(ReadLines(argv[3]), argv[4], Narrow);
    } else if (mode == "characters" && argc == 4) {
      UseLocale(argv[2]);
      WriteOrder(SingleCharacters(), argv[3], Hex);
    } else {
      std::cerr << "usage: natural-order sort LOCALE INPUT OUTPUT | characters LOCALE OUTPUT\n";
      return 2;
    }
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
  return 0;
}
