/*
 * Writes checker findings as compiler-style lines or as one JSON object each, and turns a set of
 * findings into the process exit code. JsonString does the escaping for both the findings and the
 * plan output.
 */
#include "setup/check/Findings.h"

#include <algorithm>
#include <cstdio>

namespace setup::check {
namespace {

std::string_view LevelName(TLevel level) { return level == TLevel::kError ? "error" : "warning"; }

}  // namespace

std::string JsonString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + '"';
}

std::string FormatFinding(const TFinding& finding) {
  return finding.file + ':' + std::to_string(finding.line) + ": " + std::string(LevelName(finding.level)) + ": " +
         finding.text;
}

std::string FormatFindingJson(const TFinding& finding) {
  return "{\"file\":" + JsonString(finding.file) + ",\"line\":" + std::to_string(finding.line) +
         ",\"level\":" + JsonString(LevelName(finding.level)) + ",\"text\":" + JsonString(finding.text) + '}';
}

int ExitCodeFor(const std::vector<TFinding>& findings) {
  if (findings.empty()) return 0;
  const bool anyError =
      std::any_of(findings.begin(), findings.end(), [](const TFinding& f) { return f.level == TLevel::kError; });
  // One error among any number of warnings still gives 2.
  return anyError ? 2 : 1;
}

}  // namespace setup::check
