// Deleting batches of files on two threads: the same on every system; each deletion is
// the folder listing's own.
#include <algorithm>
#include <utility>

#include "platform/FileSystem.h"

namespace platform {

namespace {

// Below this many files a helper thread costs more than it saves.
constexpr std::size_t kHelperThreshold = 256;
// The deletions a thread takes at a time: neighbours, which mostly share their folder.
constexpr std::size_t kChunk = 32;

}  // namespace

void FileDeleter::Start(std::vector<Deletion> batch) {
  batch_ = std::move(batch);
  failures_.assign(batch_.size(), FolderEntries::kNotTried);
  front_ = 0;
  back_ = batch_.size();
  if (batch_.size() >= kHelperThreshold && std::thread::hardware_concurrency() > 1)
    helper_ = std::jthread([this] { Work(true); });
}

void FileDeleter::Work(bool fromFront) {
  for (;;) {
    std::size_t begin = 0;
    std::size_t end = 0;
    {
      const std::lock_guard<std::mutex> claim(claims_);
      const std::size_t run = std::min(kChunk, back_ - front_);
      if (run == 0) return;
      begin = fromFront ? front_ : back_ - run;
      end = begin + run;
      (fromFront ? front_ : back_) = fromFront ? end : begin;
    }
    for (std::size_t i = begin; i < end; ++i) failures_[i] = batch_[i].folder->TryDelete(batch_[i].name);
  }
}

std::vector<FileDeleter::Deletion> FileDeleter::Finish() {
  Work(false);
  if (helper_.joinable()) helper_.join();
  for (std::size_t i = 0; i < batch_.size(); ++i) {
    Deletion& deletion = batch_[i];
    deletion.result = failures_[i] == FolderEntries::kNotTried
                          ? deletion.folder->DeleteFile(deletion.name)
                          : deletion.folder->FinishDelete(deletion.name, failures_[i]);
  }
  failures_.clear();
  return std::exchange(batch_, {});
}

}  // namespace platform
