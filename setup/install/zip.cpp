#include "setup/install/zip.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>

#include "core/Format.h"
#include "core/Lists.h"
#include "core/Mask.h"
#include "core/Text.h"
#include "lexmod/SetupStrings.h"
#include "localisation/Language.h"
#include "platform/FileReader.h"
#include "platform/FileSystem.h"
#include "platform/TargetFolder.h"
#include "setup/install/EntryPrefetch.h"
#include "setup/services/PathUtils.h"
#include "setup/services/ProgramStart.h"
#include "setup/wizard/Msgdlg.h"

namespace setup {
namespace {

// One buffer carries every entry's data, whatever the archive's size.
constexpr std::size_t kBufferSize = std::size_t{1} << 18;
// Fewer files than this in a batch are not worth a second thread.
constexpr std::size_t kFewestToPrefetch = 8;
// What is read of the archive file at a time.
constexpr std::size_t kReadAhead = std::size_t{1} << 18;

// A Unix file type in the upper half of an entry's external attributes.
constexpr std::uint32_t kUnixTypeMask = 0170000;
constexpr std::uint32_t kUnixSymbolicLink = 0120000;
constexpr std::uint32_t kUnixExecute = 0111;

std::string Text(std::uint16_t id) { return localisation::GetLanguageString(id); }

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using EntryPtr = std::unique_ptr<zip_file_t, EntryCloser>;

// The archive file as libzip reads it: through the platform, with one read-ahead buffer,
// so that its many small reads and seeks cost no system call each.
class ArchiveSource {
 public:
  platform::FileReader file;

  static zip_int64_t Callback(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    return static_cast<ArchiveSource*>(userdata)->Command(data, length, command);
  }

 private:
  zip_int64_t Command(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
      case ZIP_SOURCE_OPEN:
        position_ = 0;
        return 0;
      case ZIP_SOURCE_READ:
        return Read(static_cast<char*>(data), static_cast<std::size_t>(length));
      case ZIP_SOURCE_CLOSE:
        return 0;
      case ZIP_SOURCE_STAT: {
        zip_stat_t* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error_);
        if (!stat) return -1;
        zip_stat_init(stat);
        stat->size = file.Size();
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_SEEK: {
        const zip_int64_t position = zip_source_seek_compute_offset(position_, file.Size(), data, length, &error_);
        if (position < 0) return -1;
        position_ = static_cast<std::uint64_t>(position);
        return 0;
      }
      case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(position_);
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&error_, data, length);
      case ZIP_SOURCE_FREE:
        zip_error_fini(&error_);
        delete this;
        return 0;
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              ZIP_SOURCE_SUPPORTS, -1);
      default:
        zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  }

  zip_int64_t Read(char* out, std::size_t length) {
    const bool buffered = position_ >= bufferStart_ && position_ < bufferStart_ + bufferLength_;
    if (!buffered && length >= buffer_.size()) return ReadDirectly(out, length);
    if (!buffered) {
      std::size_t got = 0;
      if (file.ReadAt(position_, buffer_.data(), buffer_.size(), &got) != platform::error::kSuccess) return Failed();
      bufferStart_ = position_;
      bufferLength_ = got;
    }
    const std::size_t offset = static_cast<std::size_t>(position_ - bufferStart_);
    const std::size_t count = std::min(length, bufferLength_ - offset);
    std::copy_n(buffer_.data() + offset, count, out);
    position_ += count;
    return static_cast<zip_int64_t>(count);
  }

  zip_int64_t ReadDirectly(char* out, std::size_t length) {
    std::size_t got = 0;
    if (file.ReadAt(position_, out, length, &got) != platform::error::kSuccess) return Failed();
    position_ += got;
    return static_cast<zip_int64_t>(got);
  }

  zip_int64_t Failed() {
    zip_error_set(&error_, ZIP_ER_READ, 0);
    return -1;
  }

  std::vector<char> buffer_ = std::vector<char>(kReadAhead);
  std::uint64_t bufferStart_ = 0;
  std::size_t bufferLength_ = 0;
  std::uint64_t position_ = 0;
  zip_error_t error_ = MakeError();

  static zip_error_t MakeError() {
    zip_error_t error;
    zip_error_init(&error);
    return error;
  }
};

ArchivePtr OpenFromSource(std::unique_ptr<ArchiveSource> source, zip_error_t* error) {
  zip_source_t* zipSource = zip_source_function_create(&ArchiveSource::Callback, source.get(), error);
  if (!zipSource) return nullptr;
  source.release();  // the zip source frees it
  ArchivePtr archive(zip_open_from_source(zipSource, ZIP_RDONLY, error));
  if (!archive) zip_source_free(zipSource);
  return archive;
}

// The archive's directory, or the reason it cannot be read.
ArchivePtr OpenArchive(const std::string& archiveName, std::string* errorText) {
  auto source = std::make_unique<ArchiveSource>();
  if (const platform::ErrorCode e = source->file.Open(archiveName); e != platform::error::kSuccess) {
    *errorText = platform::ErrorMessage(e);
    return nullptr;
  }
  zip_error_t error;
  zip_error_init(&error);
  // libzip reads an empty file as an empty archive; for an installer it is a broken one.
  ArchivePtr archive = source->file.Size() == 0 ? nullptr : OpenFromSource(std::move(source), &error);
  if (!archive) {
    if (zip_error_code_zip(&error) == ZIP_ER_OK) zip_error_set(&error, ZIP_ER_NOZIP, 0);
    *errorText = zip_error_strerror(&error);
  }
  zip_error_fini(&error);
  return archive;
}

std::string_view BareName(std::string_view storedName) {
  const std::size_t slash = storedName.find_last_of("/\\");
  return slash == std::string_view::npos ? storedName : storedName.substr(slash + 1);
}

struct ArchiveEntry {
  std::string name;  // stored folder and name, "\" between folders
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
  platform::FileTime time = 0;
  bool isFolder = false;
  bool isLink = false;
  bool isExecutable = false;  // stored with a Unix execute permission
};

platform::FileTime Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::optional<ArchiveEntry> ReadEntry(zip_t* archive, zip_uint64_t index) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive, index, ZIP_FL_ENC_GUESS, &stat) != 0 || (stat.valid & ZIP_STAT_NAME) == 0)
    return std::nullopt;
  ArchiveEntry entry;
  entry.name = stat.name;
  std::replace(entry.name.begin(), entry.name.end(), '/', '\\');
  entry.isFolder = !entry.name.empty() && entry.name.back() == '\\';
  if (stat.valid & ZIP_STAT_SIZE) entry.size = stat.size;
  if (stat.valid & ZIP_STAT_CRC) entry.crc = stat.crc;
  // A stamp that cannot be read counts as the time of unpacking.
  entry.time = (stat.valid & ZIP_STAT_MTIME) ? static_cast<platform::FileTime>(stat.mtime) : Now();
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX) {
    entry.isLink = ((attributes >> 16) & kUnixTypeMask) == kUnixSymbolicLink;
    entry.isExecutable = ((attributes >> 16) & kUnixExecute) != 0;
  }
  return entry;
}

// Time stamps of zip entries have a resolution of two seconds.
platform::FileTime DosResolution(platform::FileTime time) { return time - (((time % 2) + 2) % 2); }

// Whether NewerOnly and UnpackMode let the entry replace what the target holds.
bool PassesFilters(bool newerOnly, std::int32_t unpackMode, const ArchiveEntry& entry,
                   const platform::TargetStatus& status) {
  if (newerOnly && status.IsFile() && DosResolution(status.lastWrite) >= DosResolution(entry.time)) return false;
  if (unpackMode == 1) return status.IsFile();
  if (unpackMode == 2) return !status.IsFile();
  return true;
}

// The masks that can be parsed: one that cannot matches nothing.
std::vector<core::FileMask> ParsedMasks(const std::vector<std::string>& masks) {
  std::vector<core::FileMask> parsed;
  for (const std::string& mask : masks)
    if (std::optional<core::FileMask> one = core::FileMask::Parse(mask)) parsed.push_back(std::move(*one));
  return parsed;
}

bool MatchesAnyMask(std::string_view name, const std::vector<core::FileMask>& masks) {
  return std::any_of(masks.begin(), masks.end(), [&](const core::FileMask& mask) { return mask.Matches(name); });
}

// The CRC of what was written for an entry, for the report of a damaged one.
std::uint32_t CrcOfWritten(const platform::TargetFile& file) {
  uLong crc = crc32(0, nullptr, 0);
  file.ReadBack([&](std::string_view piece) {
    crc = crc32(crc, reinterpret_cast<const Bytef*>(piece.data()), static_cast<uInt>(piece.size()));
  });
  return static_cast<std::uint32_t>(crc);
}

bool IsPasswordError(int code) {
  return code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_ENCRNOTSUPP;
}

bool IsReadOnlyFile(const platform::TargetStatus& status) {
  return status.IsFile() && (status.attributes & platform::attr::kReadOnly) != 0;
}

enum class Decision { kWrite, kSkip, kAbort };

// Files noted in the clean-up record, and the record saved, before any of them is
// written: a crash at any moment leaves a record that names every file written (and
// perhaps a few not yet written, which the clean-up passes over).
constexpr std::size_t kFilesPerSave = 1000;

// Why a stored name is not unpacked; empty when it is. Control characters, "*" and "?"
// cannot be part of a file name on Windows (and a "*" in the record would be taken for
// a mask); a file's "=" or final blank cannot be held by a record key.
std::string_view Refusal(const ArchiveEntry& entry) {
  const std::string& name = entry.name;
  const bool impossible = std::any_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || c == '*' || c == '?';
  });
  if (impossible) return "is no file name on Windows";
  if (!entry.isFolder && (name.find('=') != std::string::npos || (!name.empty() && name.back() == ' ')))
    return "cannot be noted in the clean-up record";
  return {};
}

// The name as a log line can show it: control characters as their hexadecimal code in
// angle brackets, so that a crafted name cannot break a line.
std::string Printable(std::string_view name) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string shown;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      shown += c;
      continue;
    }
    shown += '<';
    shown += kDigits[byte >> 4];
    shown += kDigits[byte & 0xF];
    shown += '>';
  }
  return shown;
}

// The record key that names the file and reads back as exactly that name: a name whose
// first character would turn the key's line into a comment or a section header, or
// whose leading blank would be trimmed, is noted with ".\" in front, which names the
// same file.
std::string RecordKey(const std::string& name) {
  const char first = name.empty() ? '\0' : name.front();
  return first == ';' || first == '[' || first == ' ' ? ".\\" + name : name;
}

// One entry of a batch: what the plan found and what became of it.
struct PlannedEntry {
  zip_uint64_t index = 0;
  ArchiveEntry entry;
  std::string_view refusal;
  bool matchesMask = false;
  bool mayWrite = false;   // noted in the record before writing (or no record is kept)
  bool addedNote = false;  // the note is the batch's own: taken back when nothing is written
  bool written = false;
};

// One archive unpacked into the current folder, in batches: the files a batch may write
// are noted and the record saved, then the batch is unpacked, then the notes of files
// that were not written are taken back.
class Unpacker {
 public:
  Unpacker(zip_t* archive, const std::vector<std::string>& masks, bool newerOnly, std::int32_t unpackMode,
           std::uint16_t fileAttr, TProgressMonitor& monitor, core::MemIniFile* cleanUpIni, bool& cleanUpWriteFailed,
           const std::string& section)
      : archive_(archive),
        masks_(ParsedMasks(masks)),
        newerOnly_(newerOnly),
        unpackMode_(unpackMode),
        fileAttr_(fileAttr),
        monitor_(monitor),
        cleanUpIni_(cleanUpIni),
        cleanUpWriteFailed_(cleanUpWriteFailed),
        section_(section),
        folder_(platform::GetCurrentFolder()),
        target_(folder_),
        buffer_(kBufferSize) {}

  // Plans the entries from index first on, up to kFilesPerSave files, and saves the
  // record; the index after the batch.
  zip_uint64_t PlanBatch(zip_uint64_t first, zip_uint64_t count);
  // False when the routine ends (abort, disk full).
  bool UnpackBatch();
  // Takes back the notes of files the batch did not write.
  void EndBatch();
  void SaveRecord();

 private:
  // What one extraction attempt did.
  struct Attempt {
    int written = 0;
    bool answered = false;  // an error handler decided about a retry
    platform::ErrorCode cause = platform::error::kSuccess;
  };

  void Plan(zip_uint64_t index, const ArchiveEntry& entry);
  bool UnpackEntry(PlannedEntry& planned);
  bool IsSafe(const ArchiveEntry& entry, const std::string& fullPath, const platform::TargetStatus& status) const;
  bool ClearAttributesBefore(const ArchiveEntry& entry, const std::string& fullPath, platform::TargetStatus& status,
                             std::uint32_t* oldAttributes);
  bool RestoreAttributesAfter(const ArchiveEntry& entry, const std::string& fullPath, std::uint32_t oldAttributes);
  bool PassesFilters(const ArchiveEntry& entry, const platform::TargetStatus& status) const;
  Decision CheckReadOnly(const ArchiveEntry& entry, const std::string& fullPath, platform::TargetStatus& status);
  bool Extract(PlannedEntry& planned, const std::string& fullPath);
  Attempt ExtractOnce(zip_uint64_t index, const ArchiveEntry& entry, const std::string& fullPath);
  // Streams the entry's data into the file; false after a handler was asked.
  bool CopyData(zip_file_t* data, const ArchiveEntry& entry, const std::string& fullPath, platform::TargetFile& file,
                platform::ErrorCode* cause);
  // Writes a piece of the entry's data; false after the failure was reported.
  bool WritePiece(std::string_view piece, const std::string& fullPath, platform::TargetFile& file,
                  platform::ErrorCode* cause);
  // Lets a second thread inflate the batch's small files ahead of their writing.
  void StartPrefetch();
  void NoteInRecord(PlannedEntry& planned);
  void ReportRecordFailure(const core::IoResult& failure);
  // Logs string 122 and asks unless silent; false on Abort.
  bool ReportAttributeFailure(const std::string& fullPath);
  void LogUnsafe(const std::string& fullPath, const std::string& title, const std::string& detail) const;

  zip_t* archive_;
  std::vector<core::FileMask> masks_;
  bool newerOnly_;
  std::int32_t unpackMode_;
  std::uint16_t fileAttr_;
  TProgressMonitor& monitor_;
  core::MemIniFile* cleanUpIni_;
  bool& cleanUpWriteFailed_;
  const std::string& section_;
  std::string folder_;
  platform::TargetFolder target_;
  std::vector<char> buffer_;
  std::vector<PlannedEntry> batch_;
  bool saveFailureLogged_ = false;
  std::mutex archiveLock_;  // held by every use of the archive while a prefetch lives
  std::unique_ptr<EntryPrefetch> prefetch_;
};

zip_uint64_t Unpacker::PlanBatch(zip_uint64_t first, zip_uint64_t count) {
  batch_.clear();
  std::size_t files = 0;
  zip_uint64_t index = first;
  for (; index < count && files < kFilesPerSave; ++index) {
    const std::optional<ArchiveEntry> entry = ReadEntry(archive_, index);
    if (!entry) continue;
    Plan(index, *entry);
    if (batch_.back().mayWrite && !entry->isFolder) ++files;
  }
  SaveRecord();
  return index;
}

void Unpacker::Plan(zip_uint64_t index, const ArchiveEntry& entry) {
  PlannedEntry& planned = batch_.emplace_back();
  planned.index = index;
  planned.entry = entry;
  planned.refusal = Refusal(entry);
  planned.matchesMask = MatchesAnyMask(entry.name, masks_);
  if (!planned.refusal.empty() || entry.isLink || !planned.matchesMask) return;
  planned.mayWrite = true;
  if (entry.isFolder) return;
  // What the filters leave out now is not written later in the batch either: no entry
  // of the batch removes a file or makes one older.
  const platform::TargetStatus status = target_.Status(entry.name);
  planned.mayWrite = status.error == platform::error::kSuccess && PassesFilters(entry, status);
  if (planned.mayWrite) NoteInRecord(planned);
}

void Unpacker::NoteInRecord(PlannedEntry& planned) {
  if (!cleanUpIni_) return;
  const std::string key = RecordKey(planned.entry.name);
  if (cleanUpIni_->ValueExists(section_, key)) return;
  const core::IoResult noted = cleanUpIni_->WriteString(section_, key, "");
  planned.addedNote = noted.Ok();
  if (!noted) ReportRecordFailure(noted);
}

void Unpacker::ReportRecordFailure(const core::IoResult& failure) {
  monitor_.Log(failure.message);
  if (cleanUpWriteFailed_) return;
  cleanUpWriteFailed_ = true;
  const std::string message =
      core::Format(Text(setupstrings::IDS_CLEANUP_RECORD_WRITE_FAILED), {cleanUpIni_->FileName()});
  monitor_.Log(message);
  if (!monitor_.Silent) ShowMsgOk(Text(setupstrings::IDS_CAPTION_WARNING), message, mtWarning);
}

void Unpacker::SaveRecord() {
  if (!cleanUpIni_) return;
  const core::IoResult saved = cleanUpIni_->Checkpoint();
  // The notes stay in memory and the next save may succeed: reported once per archive.
  if (!saved && !saveFailureLogged_) {
    saveFailureLogged_ = true;
    ReportRecordFailure(saved);
  }
}

bool Unpacker::UnpackBatch() {
  StartPrefetch();
  bool goesOn = true;
  for (PlannedEntry& planned : batch_) {
    ProcessMessages();
    if (monitor_.AbortFlag || !UnpackEntry(planned)) {
      goesOn = false;
      break;
    }
  }
  prefetch_.reset();
  return goesOn;
}

void Unpacker::StartPrefetch() {
  if (std::thread::hardware_concurrency() < 2) return;
  std::vector<EntryPrefetch::Job> jobs;
  for (const PlannedEntry& planned : batch_)
    if (planned.mayWrite && !planned.entry.isFolder) jobs.push_back({planned.index, planned.entry.size});
  // A thread costs more than it saves for a few files.
  if (jobs.size() >= kFewestToPrefetch) prefetch_ = std::make_unique<EntryPrefetch>(archive_, archiveLock_, jobs);
}

void Unpacker::EndBatch() {
  if (!cleanUpIni_) return;
  std::vector<std::string> unwritten;
  std::unordered_set<std::string, core::NoCaseHash, core::NoCaseEqual> written;
  for (const PlannedEntry& planned : batch_) {
    if (planned.written) written.insert(RecordKey(planned.entry.name));
    else if (planned.addedNote) unwritten.push_back(RecordKey(planned.entry.name));
  }
  // A name written by a later entry of the same name stays noted.
  std::erase_if(unwritten, [&](const std::string& key) { return written.contains(key); });
  if (!unwritten.empty()) cleanUpIni_->DeleteKeys(section_, unwritten);
  batch_.clear();
}

bool Unpacker::UnpackEntry(PlannedEntry& planned) {
  const ArchiveEntry& entry = planned.entry;
  bool wanted = planned.matchesMask;
  // 32-bit position arithmetic, wrapping as the display's own does; each entry adds the
  // low 32 bits of its size.
  const auto targetPosition = static_cast<std::int32_t>(static_cast<std::uint32_t>(monitor_.Position()) +
                                                        (wanted ? static_cast<std::uint32_t>(entry.size) : 0u));
  const std::string fullPath = JoinPath(folder_, entry.name);
  if (wanted && !planned.refusal.empty()) {
    LogUnsafe(Printable(fullPath), "Name Error", "Stored name " + Printable(entry.name) + " " + std::string(planned.refusal));
    ++monitor_.FailedEntries;
    wanted = false;
  }
  platform::TargetStatus status;
  if (wanted) {
    status = target_.Status(entry.name);
    wanted = IsSafe(entry, fullPath, status);
  }
  const bool changesAttributes = wanted && fileAttr_ != 0;
  std::uint32_t oldAttributes = 0;
  if (changesAttributes && !ClearAttributesBefore(entry, fullPath, status, &oldAttributes)) return false;
  wanted = wanted && planned.mayWrite && PassesFilters(entry, status);
  if (wanted) {
    const Decision decision = CheckReadOnly(entry, fullPath, status);
    if (decision == Decision::kAbort) return false;
    if (decision == Decision::kWrite && !Extract(planned, fullPath)) return false;
  }
  if (changesAttributes && !RestoreAttributesAfter(entry, fullPath, oldAttributes)) return false;
  monitor_.SetPosition(targetPosition);
  return true;
}

bool Unpacker::IsSafe(const ArchiveEntry& entry, const std::string& fullPath,
                      const platform::TargetStatus& status) const {
  // A link, or a name that resolves outside the folder, would let the archive write
  // where the script names no folder.
  if (entry.isLink) {
    LogUnsafe(fullPath, "Link Error", "Stored entry " + entry.name + " is a symbolic link");
    return false;
  }
  if (status.error == platform::error::kInvalidName || status.error == platform::error::kCantAccessFile) {
    LogUnsafe(fullPath, "Path Error", "Stored name " + entry.name + " leads outside the destination folder");
    return false;
  }
  return true;
}

void Unpacker::LogUnsafe(const std::string& fullPath, const std::string& title, const std::string& detail) const {
  monitor_.LogProblem(UnpackDetailMessage(fullPath, title, detail));
}

bool Unpacker::ClearAttributesBefore(const ArchiveEntry& entry, const std::string& fullPath,
                                     platform::TargetStatus& status, std::uint32_t* oldAttributes) {
  if (!status.IsFile()) return true;
  *oldAttributes = status.attributes;
  const bool cleared =
      target_.SetAttributes(entry.name, status.attributes & ~std::uint32_t{fileAttr_}) == platform::error::kSuccess;
  status = target_.Status(entry.name);
  return cleared || ReportAttributeFailure(fullPath);
}

bool Unpacker::RestoreAttributesAfter(const ArchiveEntry& entry, const std::string& fullPath,
                                      std::uint32_t oldAttributes) {
  // Nothing was there and nothing was written: no attributes to give.
  if (!target_.Status(entry.name).IsFile()) return true;
  const std::uint32_t attributes = fileAttr_ | oldAttributes | platform::attr::kArchive;
  return target_.SetAttributes(entry.name, attributes) == platform::error::kSuccess || ReportAttributeFailure(fullPath);
}

bool Unpacker::ReportAttributeFailure(const std::string& fullPath) {
  const std::string message = core::Format(Text(setupstrings::IDS_CANNOT_SET_FILE_ATTRIBUTES), {fullPath});
  monitor_.LogProblem(message);
  if (monitor_.Silent || monitor_.AskContinueAbort(message) != 2) return true;
  monitor_.AbortFlag = true;
  monitor_.AbortedByUser = true;
  return false;
}

bool Unpacker::PassesFilters(const ArchiveEntry& entry, const platform::TargetStatus& status) const {
  return setup::PassesFilters(newerOnly_, unpackMode_, entry, status);
}

Decision Unpacker::CheckReadOnly(const ArchiveEntry& entry, const std::string& fullPath,
                                 platform::TargetStatus& status) {
  monitor_.RetryFlag = false;
  for (int asked = 0;; ++asked) {
    ProcessMessages();
    if (!IsReadOnlyFile(status)) return Decision::kWrite;
    const std::string message = UnpackDetailMessage(fullPath, "ReadOnly Error", "Target file is marked as readonly");
    if (monitor_.Silent || asked == kMaxEntryAttempts) {
      monitor_.LogProblem(message);
      return Decision::kSkip;
    }
    monitor_.Log(message);
    switch (monitor_.AskContinueRetryAbort(message)) {
      case 1:
        monitor_.LogProblem(message);
        return Decision::kSkip;
      case 3:
        monitor_.AbortFlag = true;
        monitor_.AbortedByUser = true;
        return Decision::kAbort;
      default:
        status = target_.Status(entry.name);
        break;
    }
  }
}

bool Unpacker::Extract(PlannedEntry& planned, const std::string& fullPath) {
  const ArchiveEntry& entry = planned.entry;
  monitor_.RetryFlag = true;
  Attempt result;
  for (int attempt = 0; monitor_.RetryFlag && attempt < kMaxEntryAttempts; ++attempt) {
    ProcessMessages();
    if (monitor_.AbortFlag) return false;
    result = ExtractOnce(planned.index, entry, fullPath);
    if (result.written > 0) {
      monitor_.RetryFlag = false;
      planned.written = true;
      if (monitor_.AbortFlag) return false;
    } else if (!result.answered) {
      // Nothing failed that an answer could change (a folder entry): trying again writes nothing either.
      monitor_.RetryFlag = false;
    }
  }
  monitor_.RetryFlag = false;
  if (result.written > 0 || !result.answered) return true;
  ++monitor_.FailedEntries;
  // Every further file would fail the same way.
  if (result.cause != platform::error::kDiskFull) return true;
  monitor_.DiskFull = true;
  return false;
}

Unpacker::Attempt Unpacker::ExtractOnce(zip_uint64_t index, const ArchiveEntry& entry, const std::string& fullPath) {
  monitor_.StartUnZip(fullPath, entry.size);
  const auto failed = [&](TSkipReason reason, platform::ErrorCode cause) {
    monitor_.SkippingFile(reason, fullPath, cause);
    return Attempt{0, true, cause};
  };
  if (entry.isFolder) {
    const platform::ErrorCode created = target_.CreateFolder(entry.name);
    return created == platform::error::kSuccess ? Attempt{} : failed(srCreateError, created);
  }
  platform::TargetFile file;
  platform::ErrorCode cause = platform::error::kSuccess;
  if (const std::optional<std::string> inflated = prefetch_ ? prefetch_->Take(index) : std::nullopt) {
    if (const platform::ErrorCode created = target_.CreateFile(entry.name, file); created != platform::error::kSuccess)
      return failed(srCreateError, created);
    if (!WritePiece(*inflated, fullPath, file, &cause)) return {0, true, cause};
    monitor_.FilePercentDone(100);
  } else {
    // Not inflated ahead (large, damaged, or tried again): read here, as the errors then
    // show where they belong.
    const std::lock_guard guard(archiveLock_);
    const EntryPtr data(zip_fopen_index(archive_, index, 0));
    if (!data) {
      const bool password = IsPasswordError(zip_error_code_zip(zip_get_error(archive_)));
      return failed(password ? srBadPassword : srFileOpenError, platform::error::kSuccess);
    }
    if (const platform::ErrorCode created = target_.CreateFile(entry.name, file); created != platform::error::kSuccess)
      return failed(srCreateError, created);
    if (!CopyData(data.get(), entry, fullPath, file, &cause)) return {0, true, cause};
  }
  if (entry.isExecutable) cause = file.MarkExecutable();
  if (cause == platform::error::kSuccess) cause = file.Commit(entry.time);
  return cause == platform::error::kSuccess ? Attempt{1, false} : failed(srFileOpenError, cause);
}

bool Unpacker::CopyData(zip_file_t* data, const ArchiveEntry& entry, const std::string& fullPath,
                        platform::TargetFile& file, platform::ErrorCode* cause) {
  std::uint64_t done = 0;
  std::int32_t percent = -1;
  for (;;) {
    const zip_int64_t length = zip_fread(data, buffer_.data(), buffer_.size());
    if (length < 0) {
      // A CRC that does not match, or data that cannot be inflated: the entry is damaged.
      monitor_.BadCRC(CrcOfWritten(file), entry.crc, fullPath);
      return false;
    }
    if (!WritePiece(std::string_view(buffer_.data(), static_cast<std::size_t>(length)), fullPath, file, cause))
      return false;
    done += static_cast<std::uint64_t>(length);
    const auto reached =
        static_cast<std::int32_t>(entry.size == 0 ? 100 : std::min<std::uint64_t>(done * 100 / entry.size, 100));
    if (reached != percent) {
      percent = reached;
      monitor_.FilePercentDone(percent);
    }
    if (length == 0) return true;
  }
}

bool Unpacker::WritePiece(std::string_view piece, const std::string& fullPath, platform::TargetFile& file,
                          platform::ErrorCode* cause) {
  if (!piece.empty()) *cause = file.Write(piece);
  if (*cause == platform::error::kSuccess) return true;
  monitor_.SkippingFile(srCreateError, fullPath, *cause);
  return false;
}

void ReportUnreadableArchive(const std::string& archiveName, const std::string& errorText,
                             TProgressMonitor& monitor) {
  const std::string message =
      core::Format(Text(setupstrings::IDS_ARCHIVE_UNREADABLE) + "\r(%s)", {archiveName, errorText});
  if (!monitor.Silent) ShowMsgOk(Text(setupstrings::IDS_CAPTION_SETUP_ERROR), message, mtError);
  monitor.LogProblem(message);
}

}  // namespace

bool MatchesMaskList(std::string_view name, std::string_view masks) {
  return MatchesAnyMask(name, ParsedMasks(core::SplitPlainList(masks)));
}

std::int32_t ArchiveMatchSize(const std::string& archiveName, std::string_view masks) {
  std::string unusedError;
  const ArchivePtr archive = OpenArchive(archiveName, &unusedError);
  if (!archive) return 0;
  const std::vector<core::FileMask> parsed = ParsedMasks(core::SplitPlainList(masks));
  std::uint32_t sum = 0;
  const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < entries; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &stat) != 0) continue;
    if ((stat.valid & ZIP_STAT_NAME) == 0 || (stat.valid & ZIP_STAT_SIZE) == 0) continue;
    if (MatchesAnyMask(BareName(stat.name), parsed)) sum += static_cast<std::uint32_t>(stat.size);
  }
  return static_cast<std::int32_t>(sum);
}

namespace {

// Why the unpacking never writes an entry, for the names its path checks turn away:
// links, absolute and drive names, and names that climb out with "..".
std::string PathRefusal(const ArchiveEntry& entry) {
  if (entry.isLink) return "is a symbolic link";
  const std::string& name = entry.name;
  if (!name.empty() && name.front() == '\\') return "is an absolute name";
  if (name.size() >= 2 && name[1] == ':') return "names a drive";
  const std::vector<std::string> parts = core::SplitPlainList(name, '\\');
  if (std::find(parts.begin(), parts.end(), "..") != parts.end()) return "climbs out of the target folder";
  return std::string(Refusal(entry));
}

// Reads the entry's data to its end, which is where its CRC is checked.
std::string ReadWhole(zip_t* archive, zip_uint64_t index, std::vector<char>& buffer) {
  const EntryPtr data(zip_fopen_index(archive, index, 0));
  if (!data) return zip_strerror(archive);
  zip_int64_t length = 0;
  while ((length = zip_fread(data.get(), buffer.data(), buffer.size())) > 0) {
  }
  return length < 0 ? zip_file_strerror(data.get()) : std::string();
}

// Reads the data of the file entries from first up to end (directory positions) and
// notes in Damage why one could not be read.
void ReadEntries(zip_t* archive, std::vector<TArchiveEntryReport>& entries, std::size_t first, std::size_t end) {
  std::vector<char> buffer(kBufferSize);
  for (std::size_t i = first; i < end; ++i)
    if (!entries[i].IsFolder && entries[i].Damage.empty()) entries[i].Damage = ReadWhole(archive, i, buffer);
}

}  // namespace

TArchiveReport InspectArchive(const std::string& archiveName) {
  TArchiveReport report;
  const ArchivePtr archive = OpenArchive(archiveName, &report.Error);
  if (!archive) return report;
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const std::optional<ArchiveEntry> entry = ReadEntry(archive.get(), static_cast<zip_uint64_t>(i));
    if (!entry) {
      report.Entries.push_back({"#" + std::to_string(i), 0, false, {}, "its directory record cannot be read"});
      continue;
    }
    report.Entries.push_back({Printable(entry->name), entry->size, entry->isFolder, PathRefusal(*entry), {}});
  }
  // Inflating is the work: the second half of the entries is read on a second thread,
  // through an archive object of its own, as the unpacking inflates ahead.
  const std::size_t half = std::thread::hardware_concurrency() < 2 ? report.Entries.size() : report.Entries.size() / 2;
  std::string unused;
  const ArchivePtr second = half < report.Entries.size() ? OpenArchive(archiveName, &unused) : nullptr;
  std::thread helper;
  if (second) helper = std::thread([&] { ReadEntries(second.get(), report.Entries, half, report.Entries.size()); });
  ReadEntries(archive.get(), report.Entries, 0, second ? half : report.Entries.size());
  if (helper.joinable()) helper.join();
  return report;
}

TArchivePlan PlanArchive(const std::string& ArchiveName, const std::vector<std::string>& MaskList, bool NewerOnly,
                         std::int32_t UnpackMode, const std::string& Folder) {
  TArchivePlan plan;
  const ArchivePtr archive = OpenArchive(ArchiveName, &plan.Error);
  if (!archive) return plan;
  const std::vector<core::FileMask> masks = ParsedMasks(MaskList);
  // A folder that does not exist yet holds nothing the filters could keep.
  std::optional<platform::TargetFolder> target;
  if (platform::DirectoryExists(Folder)) target.emplace(Folder);
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const std::optional<ArchiveEntry> entry = ReadEntry(archive.get(), static_cast<zip_uint64_t>(i));
    if (!entry || entry->isFolder || !PathRefusal(*entry).empty() || !MatchesAnyMask(entry->name, masks)) continue;
    const platform::TargetStatus status = target ? target->Status(entry->name) : platform::TargetStatus{};
    if (status.error == platform::error::kSuccess && PassesFilters(NewerOnly, UnpackMode, *entry, status))
      plan.Files.push_back({entry->name, entry->size});
  }
  return plan;
}

void UnpackArchive(const std::string& ArchiveName, const std::vector<std::string>& MaskList, bool NewerOnly,
                   std::int32_t UnpackMode, std::uint16_t FileAttr, TProgressMonitor& Monitor,
                   core::MemIniFile* CleanUpIni, bool& CleanUpWriteFailed, const std::string& Section) {
  Monitor.AbortFlag = false;
  std::string errorText;
  const ArchivePtr archive = OpenArchive(ArchiveName, &errorText);
  if (!archive) {
    ReportUnreadableArchive(ArchiveName, errorText, Monitor);
    return;
  }
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (count <= 0) return;
  Unpacker unpacker(archive.get(), MaskList, NewerOnly, UnpackMode, FileAttr, Monitor, CleanUpIni, CleanUpWriteFailed,
                    Section);
  const auto entries = static_cast<zip_uint64_t>(count);
  for (zip_uint64_t next = 0; next < entries;) {
    next = unpacker.PlanBatch(next, entries);
    const bool goesOn = unpacker.UnpackBatch();
    unpacker.EndBatch();
    if (!goesOn) break;
  }
  unpacker.SaveRecord();
}

}  // namespace setup
