#include "setup/engine/CopyExternals.h"

#include <optional>
#include <string>

#include "core/Text.h"
#include "lexmod/SetupStrings.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "setup/engine/InstallFiles.h"
#include "setup/engine/RunContext.h"
#include "setup/engine/StepTexts.h"
#include "setup/engine/setupengine.h"
#include "setup/script/Loadinif.h"
#include "setup/script/Runextf.h"
#include "setup/services/PathUtils.h"
#include "setup/wizard/InstallerUi.h"
#include "setup/wizard/Msgdlg.h"

namespace setup {
namespace {

using namespace setupstrings;

constexpr const char* kDirectoriesSection = "Quil CleanUp Directories";

bool IsDiskette(const std::string& path) { return core::AsciiUpper(DrivePart(path)) == "A:"; }

// One program's media on their way into the network installation.
class TNetworkCopy {
 public:
  TNetworkCopy(TSetupEngine& engine, TExternalProg& program) : engine_(engine), program_(program) {}

  void Run() {
    FindSource();
    const auto& roots = engine_.Context().Loader.InstallRootList;
    target_ = JoinPath(JoinPath(engine_.Context().Run.InstallPath, roots.empty() ? "" : roots.front()),
                       program_.LibName);
    RecordFolder(target_);
    if (program_.NetCopy && program_.CopyProgname) {
      ShowDisk(1);
      if (WaitForDisk(1)) CopySingleFile();
      return;
    }
    bool copying = program_.NetCopy;
    for (int disk = 1; copying && !program_.GetDiskId(disk).empty(); ++disk) {
      ShowDisk(disk);
      if (!WaitForDisk(disk)) return;
      copying = CopyFolder(source_, target_);
    }
  }

 private:
  // Where disk 1 is read from; an empty FileId names the program itself.
  void FindSource() {
    const std::string& sourcePath = engine_.Context().Run.SourcePath;
    if (IsDiskette(sourcePath)) {
      source_ = sourcePath;
      if (program_.FileId.empty()) program_.FileId = FileNamePart(kFileName, program_.ProgName);
      return;
    }
    source_ = JoinPath(sourcePath, program_.LibName);
    if (program_.FileId.empty()) {
      const std::string prefix = core::AsciiUpper(IncludeTrailingBackslash(source_));
      const bool inSource = core::AsciiUpper(program_.ProgName).starts_with(prefix);
      program_.FileId = inSource ? program_.ProgName.substr(prefix.size()) : program_.ProgName;
    }
    // The disk may hold the program's folder below its root. Where the disk-1 file is
    // found nowhere above, the disk is asked for in the program's own folder.
    for (std::string folder = source_; IsDriveReady(folder);) {
      if (platform::FileExists(JoinPath(folder, program_.GetFileId(1)))) {
        source_ = folder;
        break;
      }
      const std::string parent = ExcludeTrailingBackslash(MoveUpOneFolder(IncludeTrailingBackslash(folder)));
      if (parent == folder || parent.empty()) break;
      folder = parent;
    }
  }

  void ShowDisk(int disk) {
    engine_.InfoLines() = {StepText(IDS_COPYING_DISK, {program_.GetDiskId(disk)})};
    engine_.Notify(saUpdate, smUnPackText);
  }

  // Whether disk d is in its drive; the user may insert it, a silent run cannot.
  bool WaitForDisk(int disk) {
    const std::string diskName = program_.GetDiskId(disk);
    for (;;) {
      std::string file = program_.GetFileId(disk);
      if (DrivePart(file).empty()) file = JoinPath(source_, file);
      const bool ready = IsDriveReady(file);
      if (ready && platform::FileExists(file)) return true;
      if (engine_.Silent) return GiveUp(StepText(IDS_DISK_FILE_MISSING, {FileNamePart(kFileName, file), diskName, source_}));
      if (ready) {
        bool unused = false;
        const std::uint16_t answer = ShowMsgDialog(
            StepText(IDS_CAPTION_DISK_FOR, {program_.Describe}),
            StepText(IDS_DISK_FILE_MISSING, {FileNamePart(kFileName, file), diskName, source_}), mtInformation, 3,
            StepText(IDS_BTN_OK), StepText(IDS_BTN_BROWSE), StepText(IDS_BTN_ABORT), "", false, "", unused);
        if (answer == 2) {
          BrowseForDiskFile(file);
        } else if (answer != 1 && ShowMsgYesNo(StepText(IDS_CAPTION_WARNING),
                                               StepText(IDS_RETRY_DISK_QUESTION, {program_.Describe}), mtWarning) != 1) {
          return GiveUp(StepText(IDS_DISK_FILE_MISSING, {FileNamePart(kFileName, file), diskName, source_}));
        }
      } else if (ShowMsgOkCancel(StepText(IDS_CAPTION_INSERT_DISK),
                                 StepText(IDS_INSERT_DISK_NAMED, {diskName, engine_.Context().Run.SourcePath}),
                                 mtInformation) != 1) {
        return GiveUp(StepText(IDS_INSERT_DISK_NAMED, {diskName, engine_.Context().Run.SourcePath}));
      }
    }
  }

  // The user shows where the disk's file is: the disk is read from that folder on.
  void BrowseForDiskFile(const std::string& file) {
    const std::optional<std::string> picked =
        CurrentInstallerUi().AskOpenFileName(FileNamePart(kDirectory, file), FileNamePart(kFileName, file));
    if (!picked) return;
    source_ = ExcludeTrailingBackslash(FileNamePart(kDirectory, *picked));
    program_.ProgName = FileNamePart(kFileName, *picked);
  }

  // The copy of this program ends for the reason given.
  bool GiveUp(const std::string& reason) {
    engine_.Log(reason);
    engine_.Outcome.CountProblem(program_.Describe + ": " + reason);
    return false;
  }

  void CopySingleFile() {
    const std::string& fileId = program_.FileId;
    const bool hasDrive = !DrivePart(fileId).empty();
    platform::ForceDirectories(target_);
    const std::string from = hasDrive ? fileId : JoinPath(source_, fileId);
    const std::string to = JoinPath(target_, hasDrive ? FileNamePart(kFileName, fileId) : fileId);
    if (!CopyShown(from, to)) return;
    const std::string folder = ExcludeTrailingBackslash(FileNamePart(kDirectory, to));
    RecordFolder(folder);
    RecordFile(folder, FileNamePart(kFileName, to));
  }

  // Copies a folder's plain, read-only and archive files, and its subfolders when the
  // record asks for them; false when a failed file ends the copy.
  bool CopyFolder(const std::string& from, const std::string& to) {
    platform::ForceDirectories(to);
    RecordFolder(to);
    const std::uint32_t mask = program_.CopySubFolders ? platform::attr::kDirectory : 0;
    for (const platform::FindData& entry : platform::FindFiles(JoinPath(from, "*"), mask)) {
      const std::string source = JoinPath(from, entry.name);
      const std::string target = JoinPath(to, entry.name);
      if (entry.attributes & platform::attr::kDirectory) {
        if (!CopyFolder(source, target)) return false;
        continue;
      }
      if (!CopyShown(source, target)) return false;
      RecordFile(to, entry.name);
    }
    SaveCleanUpRecord(engine_);
    return true;
  }

  // Copies one file; on failure the user decides whether the copy goes on.
  bool CopyShown(const std::string& from, const std::string& to) {
    engine_.InfoLines() = {from, to};
    engine_.Notify(saUpdate, smFromToFile);
    const platform::ErrorCode result = CopyFileWithAttributes(from, to, 0);
    if (result == platform::error::kSuccess) return true;
    const std::string text = StepText(IDS_NETWORK_COPY_FAILED, {static_cast<int>(result), to});
    if (!engine_.Silent && ShowMsgYesNo(StepText(IDS_CAPTION_SETUP_ERROR), text, mtError) == 1) {
      engine_.Log(text);
      engine_.Outcome.CountProblem(program_.Describe + ": " + text);
      return true;
    }
    return GiveUp(text);
  }

  void RecordFolder(const std::string& folder) {
    if (engine_.SaveCleanUpInfo) CleanUpWriteInteger(engine_, kDirectoriesSection, folder, 1);
  }
  void RecordFile(const std::string& folder, const std::string& name) {
    if (engine_.SaveCleanUpInfo) CleanUpWriteString(engine_, folder, name, "");
  }

  TSetupEngine& engine_;
  TExternalProg& program_;
  std::string source_;
  std::string target_;
};

}  // namespace

void CopyExternalsToNetwork(TSetupEngine& engine) {
  // Without installed files the setup copy has not been made yet.
  if (engine.Installsize == 0) CopySetupProgram(engine);
  engine.Notify(saUpdate, smNoProgressBar);
  for (TExternalProg& program : engine.ExternalProgList) TNetworkCopy(engine, program).Run();
  SaveCleanUpRecord(engine);
}

}  // namespace setup
