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

// The free space of the volume that will hold the folder: a mount inside a drive is a
// volume of its own, so the nearest existing folder is asked, not the drive's root. -1
// when it cannot be told.
std::int64_t FreeBytesFor(std::string folder);

// The selected sub-options' sizes, one entry per target drive in order of first use.
std::vector<TDriveReg> CollectDriveSizes(const TMainOptionList& options);

// The message (language string 86) for the first drive that lacks room; none when
// every drive has room or its free space cannot be told.
std::optional<std::string> FindSpaceShortage(const TMainOptionList& options);

}  // namespace setup
