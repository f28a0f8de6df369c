#pragma once
// The desktop and programs folders of the user and of all users moved to folders of the
// test's own for the object's lifetime, so that what a test puts there or removes stays
// in its state folder. Windows reads them from the shell's folder settings in the
// registry, which this changes and puts back. On POSIX they follow $XDG_DESKTOP_DIR,
// $XDG_DATA_HOME and platform.ini, which a test sets through its TempState, and this
// changes nothing.
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Native folders.
struct ShellFolderPaths {
  std::string desktop;
  std::string programs;
  std::string commonDesktop;
  std::string commonPrograms;
};

class ShellFolders {
 public:
  explicit ShellFolders(const ShellFolderPaths& paths);
  ~ShellFolders();
  ShellFolders(const ShellFolders&) = delete;
  ShellFolders& operator=(const ShellFolders&) = delete;

 private:
  // What puts each changed setting back, in the order of the changes.
  std::vector<std::function<void()>> restore_;
};

}  // namespace testsupport
