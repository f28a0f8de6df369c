#pragma once
// A private state folder for one test: $NORVANE_ROOT points at a fresh temporary
// folder with drive C: at <root>/drive_c, $HOME points at <root>/home (the XDG
// variables are unset), and the platform layer is reloaded. The
// previous environment and working folder are restored and the folder removed afterwards.
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class TempState {
 public:
  // platformIni: extra text appended to platform.ini (sections and keys).
  explicit TempState(const std::string& platformIni = "");
  ~TempState();
  TempState(const TempState&) = delete;
  TempState& operator=(const TempState&) = delete;

  // The state folder, native, without a trailing slash.
  const std::string& Root() const { return root_; }
  // A native path below the state folder; relative is written with "/", which becomes
  // the system's separator.
  std::string Native(const std::string& relative) const;
  // The folder that stands for the test's drive C: ("drive_c" below the state folder),
  // in drive form with a closing backslash: "C:\" where the path view maps the drive,
  // the folder's own path where drives are the system's. It is made when asked for.
  std::string Drive() const;
  // The text with each "C:\" (or "c:\") naming the test's own drive C: (Drive()) instead;
  // a path on that drive already stays as it is.
  std::string OnDrive(std::string text) const;
  // Replaces the extra platform.ini text and reloads the platform layer.
  void SetPlatformIni(const std::string& platformIni);
  // Sets (or, without a value, removes) an environment variable for the test's
  // lifetime and reloads the platform layer.
  void SetVariable(const std::string& name, const std::optional<std::string>& value);
  // Makes a folder below the state folder (created) the system's temporary folder for the
  // test's lifetime: $TMPDIR for POSIX, %TMP% and %TEMP% for Windows.
  void SetTemporaryFolder(const std::string& relative);
  // Writes a native file (creating its folders) with the given bytes.
  void WriteNative(const std::string& relative, const std::string& bytes) const;
  // Reads a native file; empty when it is missing.
  std::string ReadNative(const std::string& relative) const;
  // Every file and folder below the state folder, relative to it, "/" after folders;
  // links are listed, not followed.
  std::set<std::string> Entries() const;

 private:
  // Remembers a variable's value before the first change.
  void Save(const std::string& name);

  std::string root_;
  std::string savedWorkingFolder_;
  std::vector<std::pair<std::string, std::optional<std::string>>> savedVariables_;
};

}  // namespace testsupport
