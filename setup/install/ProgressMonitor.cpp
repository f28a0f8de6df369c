#include "setup/install/ProgressMonitor.h"

namespace setup {

std::int32_t TProgressMonitor::Max() const { return -1; }
void TProgressMonitor::SetMax(std::int32_t) {}
std::int32_t TProgressMonitor::Min() const { return -1; }
void TProgressMonitor::SetMin(std::int32_t) {}
std::int32_t TProgressMonitor::Position() const { return -1; }
void TProgressMonitor::SetPosition(std::int32_t) {}
void TProgressMonitor::Log(const std::string& aMessage) const {
  if (OnLogMessage) OnLogMessage(aMessage);
}
void TProgressMonitor::StartUnZip(const std::string&, std::uint64_t) {}
void TProgressMonitor::FilePercentDone(std::int32_t) {}
void TProgressMonitor::BadCRC(std::uint32_t, std::uint32_t, const std::string&) {}
bool TProgressMonitor::SkippingFile(int, const std::string&) { return false; }

}  // namespace setup
