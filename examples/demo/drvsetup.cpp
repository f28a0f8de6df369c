// Stands for a hardware vendor's driver installer on the demo's driver disk: it
// "installs" the driver by writing the driver's settings file that its argument names,
// with the version the setup script checks for.
#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: drvsetup SETTINGS-FILE\n");
    return 2;
  }
  const std::filesystem::path settings(argv[1]);
  std::error_code ignored;  // a folder that cannot be made shows as the file not written
  if (settings.has_parent_path()) std::filesystem::create_directories(settings.parent_path(), ignored);
  std::ofstream file(settings, std::ios::binary);
  file << "[Driver]\r\nName=Norvane Demo Driver\r\nVersion=2.0\r\n";
  file.close();
  if (!file) {
    std::fprintf(stderr, "drvsetup: %s cannot be written\n", argv[1]);
    return 1;
  }
  return 0;
}
