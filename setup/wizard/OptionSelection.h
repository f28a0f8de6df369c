#pragma once
// What the option page and the sub-option dialog share: the check-area flag of their
// lists, the state a mask gives, and sizes as the pages show them.
#include <cstdint>
#include <string>

namespace setup {

// Where a list row's check image lies, from the row's left edge.
inline constexpr int kCheckImageLeft = 4;
inline constexpr int kCheckImageRight = 17;
inline constexpr int kCheckImageSize = 13;
inline constexpr int kOptionRowHeight = 20;

// Whether the last press on a list hit the check image: only then does a click change
// a selection, other clicks only move the highlight. One flag serves both lists.
class TCheckArea {
 public:
  // A mouse press at x pixels from the list's left edge.
  void MouseDown(int x) { fSet = x >= kCheckImageLeft && x <= kCheckImageRight; }
  // Any key clears the flag; Enter sets it, and the list then runs its click action.
  void KeyDown(bool enter) { fSet = enter; }
  bool IsSet() const { return fSet; }

 private:
  bool fSet = false;
};

// The state a selected sub-option gets from its masks: 1 (all files) when they hold
// "*.*", else 2 (a subset).
std::int32_t StateByMask(const std::string& files);

// Bytes as kilobytes with one decimal ("0.0"), no thousands separator.
std::string KbText(std::int64_t bytes);

}  // namespace setup
