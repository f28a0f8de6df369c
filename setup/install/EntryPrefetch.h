#pragma once
// Inflates small archive entries ahead, on a thread of its own, while the unpacking
// thread writes the files before them: inflating and creating files then take turns on
// two processors instead of one.
#include <zip.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace setup {

class EntryPrefetch {
 public:
  struct Job {
    zip_uint64_t index = 0;
    std::uint64_t size = 0;  // as the archive states it; more data fails the job
  };

  // Starts inflating the jobs' entries in this order; entries larger than kLargestEntry
  // are left out. Every use of the archive, on any thread, holds archiveLock while the
  // prefetch lives.
  EntryPrefetch(zip_t* archive, std::mutex& archiveLock, const std::vector<Job>& jobs);
  EntryPrefetch(const EntryPrefetch&) = delete;
  EntryPrefetch& operator=(const EntryPrefetch&) = delete;

  // The whole, checked data of the entry at index; none when it is not a job, was taken
  // before, or could not be inflated (the caller then reads the entry itself and meets the
  // error as it is). Indices must be asked for in rising order: jobs before it are dropped.
  std::optional<std::string> Take(zip_uint64_t index);

  // What one entry may hold to be inflated ahead, and what all of them may hold together.
  static constexpr std::uint64_t kLargestEntry = std::uint64_t{1} << 20;
  static constexpr std::uint64_t kMostAhead = std::uint64_t{16} << 20;

 private:
  enum class SlotState { kPending, kReady, kFailed };
  struct Slot {
    Job job;
    SlotState state = SlotState::kPending;
    std::string data;
  };

  void Work(const std::stop_token& stop);
  std::optional<std::string> Inflate(const Job& job);
  void Release(Slot& slot);

  zip_t* archive_;
  std::mutex& archiveLock_;
  std::vector<Slot> slots_;
  std::mutex lock_;
  std::condition_variable_any changed_;
  std::size_t taken_ = 0;     // slots before this one belong to the caller's past
  std::uint64_t ahead_ = 0;   // bytes inflated and not yet taken
  std::jthread worker_;
};

}  // namespace setup
