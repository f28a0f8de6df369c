#include "platform/RelativePath.h"

#include <algorithm>

namespace platform {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

ErrorCode SplitRelativePath(std::string_view relative, std::vector<std::string>* parts) {
  if (!relative.empty() && (relative[0] == '\\' || relative[0] == '/')) return error::kInvalidName;
  if (relative.size() >= 2 && relative[1] == ':' && IsLetter(relative[0])) return error::kInvalidName;
  if (relative.find('\0') != std::string_view::npos) return error::kInvalidName;
  std::size_t pos = 0;
  while (pos <= relative.size()) {
    const std::size_t end = std::min(relative.find_first_of("\\/", pos), relative.size());
    const std::string_view part = relative.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts->empty()) return error::kInvalidName;
      parts->pop_back();
      continue;
    }
    parts->emplace_back(part);
  }
  return error::kSuccess;
}

}  // namespace platform
