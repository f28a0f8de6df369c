#pragma once
// Reading the resource scripts that hold the string modules' texts at build time.
//
// A script is read by the same state table as the `Language` unit's LoadStringTable,
// so every file accepted here loads there too; on top of it the build is strict about
// what that reader would take silently: every entry is IDENTIFIER, "text" with doubled
// quotation marks inside, every identifier has a number in the ids header named by the
// "#include" line (lines "IDENT = number,"), every id line of that header has a text,
// numbers are 1 to 65535 and unique, and the file is UTF-8.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lexmod {

// Which program reads the script as a text file: the installer decodes the escape
// sequences "\n", "\042", "\251", "\256" and "\260" in texts, the plug-in keeps them
// as written. A module holds its texts exactly as its program would read them.
enum class ScriptRoute { kInstaller, kPlugin };

struct ScriptText {
  std::uint16_t id = 0;
  std::string identifier;
  std::string text;  // UTF-8
};

struct ScriptError {
  std::string file;
  int line = 0;  // 1-based; 0 when the error concerns the whole file
  std::string message;

  // "file:line: message", the form compilers use, so build logs link to the place.
  std::string Describe() const;
};

struct ScriptReadResult {
  std::vector<ScriptText> texts;  // sorted by id
  std::optional<ScriptError> error;
};

ScriptReadResult ReadResourceScript(const std::filesystem::path& file, ScriptRoute route);

struct ScriptCopyResult {
  std::string bytes;
  std::optional<ScriptError> error;
};

// The whole script file converted to a Windows code page, for translators. A character
// the code page cannot hold is an error on its line: the copy must read to the same texts.
ScriptCopyResult ScriptInCodePage(const std::filesystem::path& file, std::uint32_t codePage);

}  // namespace lexmod
