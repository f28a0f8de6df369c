#include "setup/install/EntryPrefetch.h"

#include <memory>
#include <utility>

namespace setup {
namespace {

struct EntryCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

EntryPrefetch::EntryPrefetch(zip_t* archive, std::mutex& archiveLock, const std::vector<Job>& jobs)
    : archive_(archive), archiveLock_(archiveLock) {
  slots_.reserve(jobs.size());
  for (const Job& job : jobs)
    if (job.size <= kLargestEntry) slots_.push_back(Slot{job, SlotState::kPending, {}});
  // Stopped and joined first when the prefetch ends: the member is the last one.
  worker_ = std::jthread([this](const std::stop_token& stop) { Work(stop); });
}

std::optional<std::string> EntryPrefetch::Take(zip_uint64_t index) {
  std::unique_lock lock(lock_);
  while (taken_ < slots_.size() && slots_[taken_].job.index < index) Release(slots_[taken_++]);
  changed_.notify_all();
  if (taken_ == slots_.size() || slots_[taken_].job.index != index) return std::nullopt;
  Slot& slot = slots_[taken_];
  changed_.wait(lock, [&] { return slot.state != SlotState::kPending; });
  ++taken_;
  std::optional<std::string> data;
  if (slot.state == SlotState::kReady) {
    ahead_ -= slot.data.size();
    data = std::move(slot.data);
  }
  changed_.notify_all();
  return data;
}

void EntryPrefetch::Release(Slot& slot) {
  ahead_ -= slot.data.size();
  slot.data = std::string();
}

void EntryPrefetch::Work(const std::stop_token& stop) {
  for (std::size_t k = 0; k < slots_.size(); ++k) {
    {
      std::unique_lock lock(lock_);
      // With nothing ahead the caller may be waiting for this very entry.
      const bool goOn = changed_.wait(
          lock, stop, [&] { return k < taken_ || ahead_ == 0 || ahead_ + slots_[k].job.size <= kMostAhead; });
      if (!goOn) return;
      if (k < taken_) continue;
    }
    std::optional<std::string> data = Inflate(slots_[k].job);
    std::lock_guard lock(lock_);
    if (k >= taken_) {
      if (data) {
        ahead_ += data->size();
        slots_[k].data = std::move(*data);
      }
      slots_[k].state = data ? SlotState::kReady : SlotState::kFailed;
    }
    changed_.notify_all();
  }
}

std::optional<std::string> EntryPrefetch::Inflate(const Job& job) {
  std::lock_guard guard(archiveLock_);
  const std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive_, job.index, 0));
  if (!entry) return std::nullopt;
  // One byte more than stated: an entry that holds more is left to the caller, which
  // streams it. Reading on to the end lets the library check the entry's CRC.
  std::string data(job.size + 1, '\0');
  std::size_t got = 0;
  for (;;) {
    if (got == data.size()) return std::nullopt;
    const zip_int64_t length = zip_fread(entry.get(), data.data() + got, data.size() - got);
    if (length < 0) return std::nullopt;
    if (length == 0) break;
    got += static_cast<std::size_t>(length);
  }
  data.resize(got);
  return data;
}

}  // namespace setup
