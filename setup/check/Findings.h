#pragma once
// What the script checker found: one finding per fault, where it stands in the script,
// and the two ways of writing it (compiler style and one JSON object per line).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace setup::check {

enum class TLevel { kWarning, kError };

struct TFinding {
  std::string file;
  std::size_t line = 0;  // 0: the file as a whole
  TLevel level = TLevel::kWarning;
  std::string text;
};

// "file:line: error: text"
std::string FormatFinding(const TFinding& finding);
// {"file":"...","line":n,"level":"error","text":"..."}
std::string FormatFindingJson(const TFinding& finding);
// The text as a JSON string, quotes included.
std::string JsonString(std::string_view text);

// 0 when nothing was found, 1 for warnings only, 2 when any error was found.
int ExitCodeFor(const std::vector<TFinding>& findings);

}  // namespace setup::check
