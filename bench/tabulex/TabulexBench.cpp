// The tool mode's grid for N components, N = 10 000 and 100 000: mapped columns read
// from the host, a two-key sort in natural order, merging of rows of one part and the
// CSV file. The work must grow as n log n, not quadratically: run-tabulex-bench.sh
// prints the ratio and, for comparison, the time `sort -V` takes for the same rows.
//
// tabulex_bench --write-rows FOLDER writes those rows (part number, type) as
// rows-N.csv for the comparison and ends.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "host/HostApplication.h"
#include "platform/FileSystem.h"
#include "platform/System.h"
#include "tabulex/ListBuilding.h"
#include "tabulex/OutputWriters.h"
#include "tabulex/PluginState.h"
#include "tabulex/SavedExport.h"

namespace {

constexpr const char* kMapping =
    "Pos:SCFNoContinue:0:1:0###Part:Normal:63:0:0###Type:Normal:62:0:0###Qty:SCFCount:69:0:0###";
constexpr const char* kSortBy = "2,3";

const char* const kTypes[] = {"Motor", "Contactor", "Terminal", "Breaker", "Lamp", "Relay", "Cable", "Switch"};

// N components over about N / 3 part numbers such as "K-1207/3", in random order.
tabulexhost::HostProject Components(std::int64_t n) {
  std::mt19937 random(20240601);
  tabulexhost::HostProject project;
  project.fileName = "C:\\Projects\\Bench.npr";
  for (std::int64_t i = 0; i < n; ++i) {
    const auto part = random() % static_cast<std::uint32_t>(n / 3 + 1);
    tabulexhost::Component& component = project.components.emplace_back();
    component.fields[{63, 0}] = "K-" + std::to_string(part % 5000) + "/" + std::to_string(part / 5000);
    component.fields[{62, 0}] = std::string(kTypes[part % 8]) + " " + std::to_string(part % 97);
    component.fields[{69, 0}] = std::to_string(1 + random() % 4);
  }
  return project;
}

void ToolModeGrid(benchmark::State& state) {
  tabulex::PluginState& plugin = tabulex::Plugin();
  tabulex::ComPtr<tabulex::INorvaneApplication> application = tabulexhost::CreateHostApplication(Components(state.range(0)));
  plugin.automation = tabulex::RequireInterface<tabulex::INorvaneAutomation>(application.Get());
  plugin.application = application;
  tabulex::BuildComponentList();
  plugin.columns = tabulex::ParseMapping(kMapping).columns;
  const std::string file = platform::GetTempFolder() + "tabulex_bench.csv";
  for (auto _ : state) {
    const tabulex::TGrid grid = tabulex::BuildMappedGrid(true, kSortBy);
    if (!tabulex::WriteGrid(file, grid, 0, false, tabulex::format::kCsv, false)) std::abort();
    state.counters["rows"] = static_cast<double>(grid.size());
  }
  platform::DeleteFile(file);
  tabulex::ResetPlugin();
}
BENCHMARK(ToolModeGrid)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The rows the grid is built from, as "part number,type" lines.
int WriteRows(const std::string& folder) {
  for (const std::int64_t n : {10000, 100000}) {
    std::ofstream out(folder + "/rows-" + std::to_string(n) + ".csv", std::ios::binary);
    for (const tabulexhost::Component& component : Components(n).components) {
      out << component.fields.at({63, 0}) << ',' << component.fields.at({62, 0}) << '\n';
    }
    if (!out) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--write-rows") return WriteRows(argv[2]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
