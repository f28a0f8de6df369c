#pragma once
// Room on the target drives: what the selected sub-options unpack, added up per drive
// and compared with the drive's free space before anything is written.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "setup/script/options.h"

namespace setup {

struct TDriveReg {
  std::string Drive;   // the drive part of the targets ("C:")
  std::string Folder;  // the first target folder on it, whose volume is asked
  std::int64_t size = 0;
};

// A sub-option's target folder: its alias, else the main option's folder joined with
// its folder name.
std::string SubOptionTarget(const TMainOption& option, const TSubOption& subOption);

// The selected sub-options' sizes, one entry per target drive in order of first use.
std::vector<TDriveReg> CollectDriveSizes(const TMainOptionList& options);

// The message (language string 86) for the first drive that lacks room; none when
// every drive has room or its free space cannot be told.
std::optional<std::string> FindSpaceShortage(const TMainOptionList& options);

}  // namespace setup
