// One export of a grid of ROWS rows and 7 columns, as the plug-in writes it, in one of
// the formats csv, xls or xlsx; prints the wall seconds of the write and how much the
// process's peak memory grew during it (kilobytes), with the file's path:
//   tabulex_sheet_bench ROWS FORMAT FOLDER   ->   "<seconds> <kilobytes> <file>"
// run-spreadsheet-bench.sh compares the workbooks with the CSV file plus gzip -6 of it.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "platform/FileSystem.h"
#include "tabulex/ConstTypeVariables.h"
#include "tabulex/OutputWriters.h"

namespace {

const char* const kTypes[] = {"Motor", "Contactor", "Terminal", "Breaker", "Lamp", "Relay", "Cable", "Switch"};
const char* const kMakers[] = {"Nordvolt", "Elkraft", "Voltaris", "Brandt & Søn", "Łódź Elektro"};

// A parts list: position, part number, type, quantity, description, maker, note.
tabulex::TGrid Grid(long rows) {
  std::mt19937 random(20240601);
  tabulex::TGrid grid;
  grid.reserve(static_cast<std::size_t>(rows) + 1);
  grid.push_back({"Pos", "Part", "Type", "Qty", "Description", "Maker", "Note"});
  for (long r = 1; r < rows; ++r) {
    const auto part = random() % static_cast<std::uint32_t>(rows / 3 + 1);
    grid.push_back({std::to_string(r), "K-" + std::to_string(part % 5000) + "/" + std::to_string(part / 5000),
                    std::string(kTypes[part % 8]) + " " + std::to_string(part % 97), std::to_string(1 + random() % 4),
                    "Terminal block " + std::to_string(part % 211) + " mm², grey", kMakers[part % 5],
                    part % 7 == 0 ? "0012 spare" : ""});
  }
  return grid;
}

// The process's peak resident memory in kilobytes; "reset" starts a new peak.
long PeakKilobytes(bool reset) {
  if (reset) std::ofstream("/proc/self/clear_refs") << "5";
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: tabulex_sheet_bench ROWS csv|xls|xlsx FOLDER\n");
    return 2;
  }
  const std::string format = argv[2];
  const int code = format == "csv" ? tabulex::format::kCsv : format == "xls" ? tabulex::format::kXls : tabulex::format::kXlsx;
  const tabulex::TGrid grid = Grid(std::stol(argv[1]));
  const std::string native = std::string(argv[3]) + "/sheet." + format;
  const std::string file = platform::FromNativePath(native);
  const long before = PeakKilobytes(true);
  const auto start = std::chrono::steady_clock::now();
  if (!tabulex::WriteGrid(file, grid, 0, true, code, false)) return 1;
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  std::printf("%.4f %ld %s\n", seconds.count(), PeakKilobytes(false) - before, native.c_str());
  return 0;
}
