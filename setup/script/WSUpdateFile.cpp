/*
 * Names and creates the workstation-update file. A stamp of the local time gives the base name,
 * and a numeric suffix is added until the name is free. CreateWSUpdateFile stores the chosen name
 * in the run context before writing, so the name stays set even when saving fails.
 */
#include "setup/script/WSUpdateFile.h"

#include <cstdio>

#include "core/MemIniFile.h"
#include "platform/DateTime.h"
#include "platform/FileSystem.h"
#include "setup/engine/RunContext.h"
#include "setup/engine/RunState.h"
#include "setup/services/PathUtils.h"

namespace setup {
namespace {

// A folder of that name blocks the file as much as a file does.
bool NameTaken(const std::string& path) { return platform::GetFileAttributes(path) != platform::attr::kInvalid; }

}  // namespace

std::string WSUpdateStamp(const std::tm& time) {
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%02d%02d%04d%02d%02d", time.tm_mday, time.tm_mon + 1, time.tm_year + 1900,
                time.tm_hour, time.tm_min);
  return stamp;
}

std::string FreeWSUpdateFileName(const std::string& folder, const std::string& stamp) {
  const std::string base = JoinPath(folder, "ws" + stamp);
  std::string name = base + ".wsupdate";
  // Each suffix is probed in turn from 1; when ws<stamp>.wsupdate and ws<stamp>-1.wsupdate are
  // taken, the result ends in "-2.wsupdate".
  for (unsigned suffix = 1; NameTaken(name); ++suffix) name = base + "-" + std::to_string(suffix) + ".wsupdate";
  return name;
}

core::IoResult CreateWSUpdateFile() {
  const std::string stamp = WSUpdateStamp(platform::CurrentLocalTime());
  CurrentRunContext().WSUpdateFile = FreeWSUpdateFileName(CurrentRunContext().Run.SystemPath, stamp);
  core::MemIniFile file(CurrentRunContext().WSUpdateFile);
  file.WriteString("WorkStation Update", "created", stamp);
  return file.Save();
}

}  // namespace setup
