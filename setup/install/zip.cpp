#include "setup/install/zip.h"

#include <zip.h>

#include <optional>

#include "core/Lists.h"
#include "core/Mask.h"
#include "platform/FileSystem.h"

namespace setup {
namespace {

std::string_view BareName(std::string_view storedName) {
  const std::size_t slash = storedName.find_last_of("/\\");
  return slash == std::string_view::npos ? storedName : storedName.substr(slash + 1);
}

}  // namespace

bool MatchesMaskList(std::string_view name, std::string_view masks) {
  for (const std::string& mask : core::SplitPlainList(masks))
    if (core::MatchesMask(name, mask).value_or(false)) return true;
  return false;
}

std::int32_t ArchiveMatchSize(const std::string& archiveName, std::string_view masks) {
  const std::optional<std::string> native = platform::ToNativePath(archiveName);
  if (!native) return 0;
  int error = 0;
  zip_t* archive = zip_open(native->c_str(), ZIP_RDONLY, &error);
  if (archive == nullptr) return 0;
  std::uint32_t sum = 0;
  const zip_int64_t entries = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < entries; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0) continue;
    if ((stat.valid & ZIP_STAT_NAME) == 0 || (stat.valid & ZIP_STAT_SIZE) == 0) continue;
    if (MatchesMaskList(BareName(stat.name), masks)) sum += static_cast<std::uint32_t>(stat.size);
  }
  zip_discard(archive);
  return static_cast<std::int32_t>(sum);
}

}  // namespace setup

namespace setup {

void UnpackArchive(const std::string&, const std::vector<std::string>&, bool, std::int32_t, std::uint16_t,
                   TProgressMonitor& Monitor, core::MemIniFile*, bool&, const std::string&) {
  Monitor.AbortFlag = true;  // placeholder until the unpacker lands
}

}  // namespace setup
