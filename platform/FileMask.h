#pragma once
// Search masks and results of FindFiles, the same on every system.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"

namespace platform {

// A mask with * and ? matched against names as Windows matches them (without regard to
// case; "*.*" is every name; "?" before a point or at the end also matches nothing).
class MaskMatcher {
 public:
  explicit MaskMatcher(std::string_view mask);
  ~MaskMatcher();
  MaskMatcher(const MaskMatcher&) = delete;
  MaskMatcher& operator=(const MaskMatcher&) = delete;

  bool Matches(std::string_view name);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// Splits "folder\mask"; the folder keeps its final backslash so that "C:\" stays a root.
void SplitPattern(std::string pattern, std::string* folder, std::string* mask);

// Orders found entries by name without regard to case, as NTFS lists them.
void SortFound(std::vector<FindData>& found);

}  // namespace platform
