// The clean-up of a large installation. Two modes, so that the script can time the
// clean-up and `rm -rf` of the same tree the same way:
//   cleanup_bench --make STATE FILES  makes, in the state folder STATE, an installation
//                                     C:\INST of FILES files of 4 KB in folders of 100,
//                                     two levels deep, with its clean-up record and the
//                                     temporary copy of the record in C:\temp;
//   cleanup_bench --clean             removes it in this process as the temporary copy
//                                     of a silent "/CleanUp" run does, with logging; the
//                                     caller points NORVANE_ROOT at the state folder and
//                                     TMPDIR at its C:\temp.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "localisation/Language.h"
#include "setup/engine/RunState.h"
#include "setup/engine/setupengine.h"
#include "setup/script/Loadinif.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFilesPerFolder = 100;
constexpr int kFoldersPerTop = 10;

std::string Number(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%03d", n);
  return text;
}

void Make(const fs::path& state, int files) {
  const fs::path installation = state / "drive_c" / "INST";
  const std::string content(4096, 'x');
  std::string directories = "[Quil CleanUp Directories]\r\nC:\\INST\\=1\r\n";
  std::string sections;
  for (int made = 0, folder = 0; made < files; ++folder) {
    const std::string top = "T" + Number(folder / kFoldersPerTop);
    const std::string sub = "S" + Number(folder % kFoldersPerTop);
    const fs::path path = installation / top / sub;
    fs::create_directories(path);
    const std::string key = "%SYSDIR%" + top + "\\" + sub;
    directories += key + "=1\r\n";
    sections += "[" + key + "]\r\n";
    for (int i = 0; i < kFilesPerFolder && made < files; ++i, ++made) {
      const std::string name = "FILE" + Number(i) + ".DAT";
      std::ofstream(path / name, std::ios::binary) << content;
      sections += name + "=\r\n";
    }
  }
  const std::string record = "[Quil CleanUp]\r\nSystem=Bench\r\n" + directories + sections;
  std::ofstream(installation / "CLEANUP.INI", std::ios::binary) << record;
  fs::create_directories(state / "drive_c" / "temp");
  std::ofstream(state / "drive_c" / "temp" / "NorvaneSetup.ini", std::ios::binary) << record;
}

int Clean() {
  localisation::InitLanguage(std::vector<std::string>{});
  localisation::SetLanguage("uk");
  setup::TRunState& run = setup::RunState();
  run.RunMode = setup::rmCleanUp;
  run.ScriptFile = "C:\\temp\\NorvaneSetup.ini";
  run.SourcePath = "C:\\INST\\";
  run.CommandLine = "C:\\temp\\NorvaneSetup /Q /s:C:\\INST\\ /RUNCLEANUP C:\\INST\\CLEANUP.INI";
  setup::OpenScript();
  setup::TSetupEngine engine;
  engine.Silent = true;
  engine.doLog = true;
  engine.ExecuteStep();
  setup::CloseScript();
  return engine.CleanupErrors ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 3 && arguments[0] == "--make") {
    Make(arguments[1], std::stoi(arguments[2]));
    return 0;
  }
  if (arguments.size() == 1 && arguments[0] == "--clean") return Clean();
  std::fprintf(stderr, "usage: cleanup_bench --make STATE FILES | --clean\n");
  return 2;
}
