/*
 * A progress bar for tests that accepts any minimum and position but turns down a maximum above 65
 * 535. On a refusal it returns false and keeps its last maximum, which starts at 100.
 */
#pragma once
// A progress display that, like a 16-bit progress control, refuses maxima above 65 535.
#include <cstdint>

#include "setup/install/ProgressMonitor.h"

namespace unpacktest {

class BoundedBar final : public setup::TProgressBar {
 public:
  bool SetMax(std::int32_t value) override {
    if (value > 65535) return false;
    max_ = value;
    return true;
  }
  std::int32_t Max() const override { return max_; }
  void SetMin(std::int32_t value) override { min_ = value; }
  std::int32_t Min() const override { return min_; }
  void SetPosition(std::int32_t value) override { position_ = value; }
  std::int32_t Position() const override { return position_; }

 private:
  std::int32_t max_ = 100;
  std::int32_t min_ = 0;
  std::int32_t position_ = 0;
};

}  // namespace unpacktest
