/*
 * Builds the confirmation list from the engine's option tree and lays out each of its rows for
 * drawing. BuildConfirmList walks the selected main options and their selected sub-options and
 * records each as an "m" or "m.s" entry. Through Register it also totals the sub-option sizes per
 * upper-cased target folder. CheckRoom then compares each total with that folder's free bytes and
 * adds a line to the error label for each shortage. Row parses an entry back into indices, so the
 * engine's option list must keep the same order between building and drawing.
 */
#include "setup/wizard/ConfirmPage.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/Text.h"
#include "lexmod/SetupStrings.h"
#include "setup/engine/SpaceCheck.h"
#include "setup/engine/StepTexts.h"
#include "setup/engine/setupengine.h"
#include "setup/services/PathUtils.h"
#include "setup/wizard/Msgdlg.h"

namespace setup {

namespace {

// An entry's main index and, after the point, its sub index (-1 for none).
std::pair<std::size_t, long> ParseEntry(const std::string& entry) {
  // For "3.1" the point is at 1, so the main index is 3 and the sub index 1. For "3" the point is
  // npos, substr(0, npos) keeps the whole text and the sub index is -1.
  const std::size_t point = entry.find('.');
  const std::size_t main = std::stoul(entry.substr(0, point));
  return {main, point == std::string::npos ? -1 : std::stol(entry.substr(point + 1))};
}

}  // namespace

void TConfirmPage::BuildConfirmList() {
  fEntries.clear();
  std::vector<std::unique_ptr<Tdrivereg>> targets;
  const TMainOptionList* options = fEngine.MainOptionList;
  // With no option list the loop adds no entry and no target, so the error label stays hidden.
  for (std::size_t m = 0; options && m < options->Count(); ++m) {
    const TMainOption& option = *options->ItemAs<TMainOption>(m);
    // A main option with a state of zero or below is left out together with all of its
    // sub-options.
    if (option.State() <= 0) continue;
    fEntries.push_back(std::to_string(m));
    for (std::size_t s = 0; s < option.SubOption.Count(); ++s) {
      const TSubOption& subOption = option.SubOptionAt(s);
      // Only a state of exactly 0 skips a sub-option; any other state is listed and its size is
      // counted.
      if (subOption.State == 0) continue;
      fEntries.push_back(std::to_string(m) + "." + std::to_string(s));
      Register(targets, option, subOption);
    }
  }
  // The header is set afresh on each build because CheckRoom only ever appends to it.
  fErrorLabel = StepText(setupstrings::IDS_SPACE_ERROR_HEADER);
  fErrorLabelVisible = false;
  // Checks run after every size has been summed, once per distinct folder, so a folder shared by
  // two sub-options is compared against their combined total.
  for (const auto& target : targets) CheckRoom(*target);
}

void TConfirmPage::Register(std::vector<std::unique_ptr<Tdrivereg>>& targets, const TMainOption& option,
                            const TSubOption& subOption) const {
  const std::string folder = core::AsciiUpper(SubOptionTarget(option, subOption));
  // Folders match by their whole text after upper-casing, so two paths that differ only in case
  // share one total, while a trailing separator makes a separate entry.
  auto known = std::find_if(targets.begin(), targets.end(), [&](const auto& target) { return target->Drive == folder; });
  if (known == targets.end()) {
    targets.push_back(std::make_unique<Tdrivereg>(Tdrivereg{folder, 0}));
    // Pointing known at the new last entry lets the one addition below serve both the new and the
    // existing case.
    known = targets.end() - 1;
  }
  (*known)->size += subOption.Size;
}

void TConfirmPage::CheckRoom(const Tdrivereg& target) {
  const std::int64_t free = GetFreeBytes(target.Drive);
  // A negative free count skips the check, as does a total that fits. For example, 5000 bytes
  // needed with 4096 free goes on to report a shortage.
  if (free < 0 || target.size <= free) return;
  const std::string drive = DrivePart(target.Drive);
  // Figures are given in Kb by truncating division: 4096 free shows as 4, and 5000 needed shows as
  // 4 as well.
  ShowMsgOk(StepText(setupstrings::IDS_CAPTION_ATTENTION),
            StepText(setupstrings::IDS_NOT_ENOUGH_SPACE, {free / 1024, drive, target.size / 1024}), mtWarning);
  // The CR after the drive part is what separates this line from the next one in the label.
  fErrorLabel += StepText(setupstrings::IDS_SPACE_ERROR_LINE, {drive + "\r", free / 1024, target.size / 1024});
  fErrorLabelVisible = true;
}

TConfirmRow TConfirmPage::Row(std::size_t index, const TConfirmMeasure& normal, const TConfirmMeasure& bold,
                              int rowWidth) const {
  const auto [m, s] = ParseEntry(fEntries.at(index));
  const TMainOption& option = *fEngine.MainOptionList->ItemAs<TMainOption>(m);
  // A main option's row is its caption alone, 2 pixels in and 3 down; boldLeft and boldText stay
  // empty.
  if (s < 0) return {true, 2, 3, option.Caption, 0, {}};
  const TSubOption& subOption = option.SubOptionAt(static_cast<std::size_t>(s));
  TConfirmRow row{false, 16, 3, StepText(setupstrings::IDS_CONFIRM_SUBOPTION, {subOption.Caption}), 0, {}};
  // The bold part starts where the normal text ends: 16 pixels in plus that text's measured width.
  row.boldLeft = row.left + normal(row.text);
  const std::int64_t kb = subOption.Size / 1024;
  // Example: in a row 600 pixels wide, with the text ending at 200 and "(12)" measuring 30,
  // remaining is 370. A joined path then gets 352 pixels and an alias gets 368.
  const int remaining = rowWidth - row.boldLeft - bold("(" + std::to_string(kb) + ")");
  // Without an alias the target shown is the option's path joined with the library name; with one,
  // the alias is shown instead.
  const std::string target = subOption.LibAlias.empty()
                                 ? ShortenPathToWidth(JoinPath(option.Path, subOption.LibName), bold, remaining - 18)
                                 : ShortenPathToWidth(subOption.LibAlias, bold, remaining - 2);
  // kb is the size truncated to whole Kb, the same figure that was measured above.
  row.boldText = core::Format("%s (%dKb)", {target, kb});
  return row;
}

}  // namespace setup
