#include "setup/engine/SpaceCheck.h"

#include <algorithm>

#include "core/Text.h"
#include "lexmod/SetupStrings.h"
#include "platform/FileSystem.h"
#include "setup/engine/StepTexts.h"
#include "setup/services/PathUtils.h"

namespace setup {

std::int64_t FreeBytesFor(std::string folder) {
  while (!platform::DirectoryExists(folder)) {
    const std::string parent = FileNamePart(kDirectory, ExcludeTrailingBackslash(folder));
    if (parent.empty() || parent == folder) return -1;
    folder = parent;
  }
  const auto bytes = platform::GetDiskFreeBytes(folder);
  return bytes ? static_cast<std::int64_t>(*bytes) : -1;
}

std::string SubOptionTarget(const TMainOption& option, const TSubOption& subOption) {
  return subOption.LibAlias.empty() ? JoinPath(option.Path, subOption.LibName) : subOption.LibAlias;
}

std::vector<TDriveReg> CollectDriveSizes(const TMainOptionList& options) {
  std::vector<TDriveReg> drives;
  for (std::size_t i = 0; i < options.Count(); ++i) {
    const TMainOption& option = *options.ItemAs<TMainOption>(i);
    if (option.State() <= 0) continue;
    for (std::size_t j = 0; j < option.SubOption.Count(); ++j) {
      const TSubOption& subOption = option.SubOptionAt(j);
      if (subOption.State == 0) continue;
      const std::string folder = SubOptionTarget(option, subOption);
      const std::string drive = DrivePart(folder);
      auto entry = std::find_if(drives.begin(), drives.end(),
                                [&](const TDriveReg& known) { return core::EqualsNoCase(known.Drive, drive); });
      if (entry == drives.end()) entry = drives.insert(drives.end(), TDriveReg{drive, folder, 0});
      entry->size += subOption.Size;
    }
  }
  return drives;
}

std::optional<std::string> FindSpaceShortage(const TMainOptionList& options) {
  for (const TDriveReg& drive : CollectDriveSizes(options)) {
    const std::int64_t free = FreeBytesFor(drive.Folder);
    if (free < 0 || drive.size <= free) continue;
    return StepText(setupstrings::IDS_NOT_ENOUGH_SPACE, {free / 1024, drive.Drive, drive.size / 1024});
  }
  return std::nullopt;
}

}  // namespace setup
