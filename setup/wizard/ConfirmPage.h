#pragma once
// The wizard's confirmation page: everything chosen, with its target folder and size,
// and a check target by target that there is room. A shortage is reported but does not
// stop the installation.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "setup/script/options.h"

namespace setup {

class TSetupEngine;

// The bytes needed in one target folder.
class Tdrivereg {
 public:
  std::string Drive;  // the target folder in upper case
  std::int64_t size = 0;
};

// The drawing of one confirmation row, from the row's corner. A main option is only
// its caption in bold; a sub-option is a text in the list's font followed by its
// target and size in bold.
struct TConfirmRow {
  bool mainOption = false;
  int left = 0;
  int top = 3;
  std::string text;      // the list's font (a main option's caption: bold)
  int boldLeft = 0;      // sub-options: where the bold part starts
  std::string boldText;  // sub-options: "target (nKb)"
};

// Width of a text in pixels in a font of the list.
using TConfirmMeasure = std::function<int(std::string_view text)>;

class TConfirmPage {
 public:
  explicit TConfirmPage(TSetupEngine& engine) : fEngine(engine) {}

  // Lists the selected options (step stIconfirm) and checks every target's room; a
  // target short of room is reported in a warning and in ErrorLabel.
  void BuildConfirmList();

  // The entries: "m" for main option m, "m.s" for its sub-option s (from 0).
  const std::vector<std::string>& Entries() const { return fEntries; }
  const std::string& ErrorLabel() const { return fErrorLabel; }  // lines separated by CR
  bool ErrorLabelVisible() const { return fErrorLabelVisible; }

  // Row index of Entries(), laid out in a row rowWidth pixels wide.
  TConfirmRow Row(std::size_t index, const TConfirmMeasure& normal, const TConfirmMeasure& bold, int rowWidth) const;

 private:
  // Adds the sub-option's size to the target folder's entry.
  void Register(std::vector<std::unique_ptr<Tdrivereg>>& targets, const TMainOption& option,
                const TSubOption& subOption) const;
  void CheckRoom(const Tdrivereg& target);

  TSetupEngine& fEngine;
  std::vector<std::string> fEntries;
  std::string fErrorLabel;
  bool fErrorLabelVisible = false;
};

}  // namespace setup
