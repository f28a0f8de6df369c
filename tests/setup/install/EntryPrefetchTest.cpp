// Entries inflated ahead on a second thread, on real archives made here.
#include <gtest/gtest.h>
#include <zip.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "setup/install/EntryPrefetch.h"
#include "tests/support/TempState.h"
#include "tests/support/ZipArchives.h"

namespace setup {
namespace {

class EntryPrefetchTest : public ::testing::Test {
 protected:
  // Opens an archive of the given contents, one entry each, in order.
  void Open(const std::vector<std::string>& contents) {
    std::vector<testsupport::Item> items;
    for (std::size_t i = 0; i < contents.size(); ++i) items.push_back({"e" + std::to_string(i), contents[i]});
    testsupport::MakeArchive(state_.Native("a.zip"), items);
    int error = 0;
    archive_ = zip_open(state_.Native("a.zip").c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(archive_, nullptr);
  }
  void TearDown() override {
    if (archive_) zip_discard(archive_);
  }
  std::vector<EntryPrefetch::Job> Jobs(const std::vector<zip_uint64_t>& indices) const {
    std::vector<EntryPrefetch::Job> jobs;
    for (const zip_uint64_t index : indices) {
      zip_stat_t stat;
      zip_stat_index(archive_, index, 0, &stat);
      jobs.push_back({index, stat.size});
    }
    return jobs;
  }

  testsupport::TempState state_;
  zip_t* archive_ = nullptr;
  std::mutex lock_;
};

TEST_F(EntryPrefetchTest, GivesEachJobOnceInOrderAndNothingElse) {
  const std::string large(EntryPrefetch::kLargestEntry + 1, 'L');
  Open({"zero", "", "two", large, "four", "five", "six"});
  EntryPrefetch prefetch(archive_, lock_, Jobs({1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(prefetch.Take(0), std::nullopt) << "not a job";
  EXPECT_EQ(prefetch.Take(1), std::string());
  EXPECT_EQ(prefetch.Take(1), std::nullopt) << "taken before";
  EXPECT_EQ(prefetch.Take(3), std::nullopt) << "too large to hold: the caller streams it";
  // Five is skipped: the next one asked for is six.
  EXPECT_EQ(prefetch.Take(6), "six");
  EXPECT_EQ(prefetch.Take(4), std::nullopt) << "dropped when a later one was asked for";
}

TEST_F(EntryPrefetchTest, MoreThanMayBeHeldAheadComesBackWhole) {
  // Thirty entries of the largest size: twice what may wait ahead of the caller.
  std::vector<std::string> contents;
  for (int i = 0; i < 30; ++i) contents.push_back(std::string(EntryPrefetch::kLargestEntry, static_cast<char>('a' + i % 26)));
  Open(contents);
  std::vector<zip_uint64_t> indices;
  for (zip_uint64_t i = 0; i < contents.size(); ++i) indices.push_back(i);
  EntryPrefetch prefetch(archive_, lock_, Jobs(indices));
  for (zip_uint64_t i = 0; i < contents.size(); i += 2) EXPECT_EQ(prefetch.Take(i), contents[i]) << i;
}

TEST_F(EntryPrefetchTest, EndsWhileJobsAreLeft) {
  Open(std::vector<std::string>(40, std::string(1000, 'x')));
  std::vector<zip_uint64_t> indices;
  for (zip_uint64_t i = 0; i < 40; ++i) indices.push_back(i);
  {
    EntryPrefetch prefetch(archive_, lock_, Jobs(indices));
    EXPECT_EQ(prefetch.Take(0), std::string(1000, 'x'));
  }
  // The archive is the caller's again.
  const std::lock_guard guard(lock_);
  zip_file_t* last = zip_fopen_index(archive_, 39, 0);
  ASSERT_NE(last, nullptr);
  zip_fclose(last);
}

}  // namespace
}  // namespace setup
