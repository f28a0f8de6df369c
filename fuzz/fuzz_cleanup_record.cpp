// Fuzz target: the input is a clean-up record (CLEANUP.INI). It is run silently by the
// clean-up in a private state where the installation C:\Product sits among files no
// record may remove: in the user's own folder, its desktop and programs folder, the
// roots of drives C: and Z:, the state folder and its registry store, the temporary,
// Windows and system folders, and behind links in the installation. Afterwards every
// file and folder outside the installation must be as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "fuzz/FuzzState.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "setup/engine/RunState.h"
#include "setup/engine/setupengine.h"
#include "setup/script/Loadinif.h"
#include "setup/services/PathUtils.h"
#include "tests/support/TempState.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kProduct = "C:\\Product";
// The temporary copy of the record, which the clean-up reads; the command line names
// the record it was started for.
constexpr const char* kRecordCopy = "C:\\temp\\NorvaneSetup.ini";
constexpr const char* kCommandLine =
    "C:\\temp\\NorvaneSetup /Q /s:C:\\Product\\ /RUNCLEANUP C:\\Product\\CLEANUP.INI";

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz_cleanup_record: %s\n", what.c_str());
  std::abort();
}

void Write(const fs::path& native, std::string_view bytes) {
  fs::create_directories(native.parent_path());
  const std::string path = platform::FromNativePath(native.string());
  if (path.empty() || platform::WriteFileAtomic(path, bytes) != platform::error::kSuccess)
    Fail("cannot write " + native.string());
}

// The world around the installation, made once. Z: is a folder of the state (by default
// it is the machine's root), and no program can be found to run: a record's uninstallers
// start nothing.
void PrepareWorld() {
  testsupport::TempState& state = fuzzsupport::ProcessState();
  const fs::path root = state.Root();
  const fs::path home = root / "home";
  state.SetVariable("TMPDIR", (root / "drive_c" / "temp").string());
  state.SetVariable("PATH", (root / "nothing").string());
  state.SetVariable("DISPLAY", std::nullopt);
  state.SetPlatformIni("[Drives]\nZ=" + (root / "zroot").string() + "\nD=" + root.string() +
                       "\n[Folders]\nCommonPrograms=" + (root / "drive_c" / "all" / "programs").string() +
                       "\nCommonDesktop=" + (root / "drive_c" / "all" / "desktop").string() + "\n");
  for (const fs::path& file :
       {home / "notes.txt", home / "Desktop" / "photo.jpg", home / ".local" / "share" / "applications" / "notes.txt",
        root / "zroot" / "file", root / "drive_c" / "file", root / "drive_c" / "temp" / "keep.tmp",
        root / "drive_c" / "windows" / "system32" / "kernel.dll", root / "drive_c" / "windows" / "win.ini",
        root / "drive_c" / "all" / "programs" / "notes.txt", root / "drive_c" / "all" / "desktop" / "photo.jpg"})
    Write(file, "left alone");
  if (platform::RegistryWriteString(platform::RootKey::kLocalMachine, "Software\\Other", "Kept", "1") !=
      platform::error::kSuccess)
    Fail("cannot write the registry");
}

// Removes everything below the folder through the platform (which keeps its lookup
// caches in step), read-only files included; links go themselves.
void EmptyFolder(const std::string& folder) {
  constexpr std::uint32_t kEverything = platform::attr::kHidden | platform::attr::kSystem | platform::attr::kDirectory;
  for (const platform::FindData& found : platform::FindFiles(setup::JoinPath(folder, "*"), kEverything)) {
    const std::string path = setup::JoinPath(folder, found.name);
    const bool isFolder = (found.attributes & platform::attr::kDirectory) != 0;
    if (!isFolder && !platform::IsSymbolicLink(path) && (found.attributes & platform::attr::kReadOnly) != 0)
      platform::SetFileAttributes(path, 0);
    if (isFolder) EmptyFolder(path);
    if ((isFolder ? platform::RemoveDirectory(path) : platform::DeleteFile(path)) != platform::error::kSuccess)
      Fail("cannot remove " + path);
  }
}

// A fresh installation: the setup copy with its language module, files with backups
// in the folder and below it, the record, and links that lead out of it.
void Install(std::string_view record) {
  const fs::path root = fuzzsupport::ProcessState().Root();
  const fs::path product = root / "drive_c" / "Product";
  if (platform::DirectoryExists(kProduct)) EmptyFolder(kProduct);
  const std::string program = "setup" + std::string(platform::kExecutableSuffix);
  const std::string module = "setup_uk" + std::string(platform::kLibrarySuffix);
  for (const std::string& file : {program, module, std::string("A.TXT"), std::string("A.~TXT"),
                                  std::string("SUB/B.DAT"), std::string("SUB/DEEP/C.DAT")})
    Write(product / file, "product");
  Write(product / "CLEANUP.INI", record);
  Write(root / "drive_c" / "temp" / "NorvaneSetup.ini", record);
  fs::create_directory_symlink(root / "home", product / "HOME");
  fs::create_directory_symlink(root / "registry", product / "REGISTRY");
  fs::create_symlink(root / "home" / "notes.txt", product / "NOTES.TXT");
}

// Every entry of the state folder outside the installation with its contents (links as
// links), but for the record copy, which every input rewrites.
std::map<fs::path, std::string> Outside() {
  const fs::path root = fuzzsupport::ProcessState().Root();
  const fs::path product = root / "drive_c" / "Product";
  std::map<fs::path, std::string> entries;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    if (it->path() == product || it->path() == root / "drive_c" / "temp" / "NorvaneSetup.ini") {
      it.disable_recursion_pending();
      continue;
    }
    const fs::file_type type = it->symlink_status().type();
    std::string& content = entries[it->path()];
    if (type == fs::file_type::symlink) content = "link to " + fs::read_symlink(it->path()).string();
    if (type == fs::file_type::regular) content = fuzzsupport::ProcessState().ReadNative(
                                             it->path().lexically_relative(root).string());
  }
  return entries;
}

void CheckOutside(const std::map<fs::path, std::string>& before) {
  const std::map<fs::path, std::string> after = Outside();
  for (const auto& [path, content] : before) {
    const auto found = after.find(path);
    if (found == after.end()) Fail(path.string() + " outside the installation was removed");
    if (found->second != content) Fail(path.string() + " outside the installation was changed");
  }
}

void RunCleanUp() {
  fuzzsupport::ResetRun();
  setup::TRunState& run = setup::RunState();
  run.RunMode = setup::rmCleanUp;
  run.ScriptFile = kRecordCopy;
  run.SourcePath = std::string(kProduct) + "\\";
  run.CommandLine = kCommandLine;
  // The clean-up may step out of a folder it removes; libFuzzer reads its corpus
  // through relative paths. The working folder lies on no drive here, so it is kept as
  // the native folder it is.
  const fs::path working = fs::current_path();
  setup::OpenScript();
  setup::TSetupEngine engine;
  engine.Silent = true;
  engine.ExecuteStep();
  setup::CloseScript();
  if (fs::current_path() != working) fs::current_path(working);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool prepared = (fuzzsupport::PrepareProcess(), PrepareWorld(), true);
  (void)prepared;
  Install(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::map<fs::path, std::string> before = Outside();
  RunCleanUp();
  CheckOutside(before);
  return 0;
}
