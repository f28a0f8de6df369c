#pragma once
// The world the fuzz targets run in: a private state folder with drive C: inside it, the
// installer's English texts, and a run state whose folders lie on that drive.
namespace testsupport {
class TempState;
}

namespace fuzzsupport {

// Where the script loader's target writes its input.
inline constexpr const char* kScriptFile = "C:\\media\\setup.ini";
// The source folder: it holds the archive "data.zip", so that a sub-option naming it in
// PackFile is measured.
inline constexpr const char* kSourcePath = "C:\\media\\";

// Once per process: points the platform layer at a new private state folder (removed
// at exit) and loads the installer's English texts from the module beside the program.
// Aborts when either fails. The current folder stays: libFuzzer reads its corpus
// through relative paths while the target runs, and the loader writes nothing there.
void PrepareProcess();

// The process's private state folder, for targets that arrange more of the world.
testsupport::TempState& ProcessState();

// Before every input: a fresh run state, loader context and user variables and no open
// script, so that nothing one input sets is seen by the next.
void ResetRun();

}  // namespace fuzzsupport
