// The INI engine with one section of N keys, N = 10 000 and 100 000: a whole cycle
// (load, read every key, write, save) for the in-memory object and the in-place editor,
// and the in-memory object's phases one by one. The work must grow linearly:
// bench/run-ini-bench.sh prints the ratios.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/MemIniFile.h"
#include "core/ProfileIniFile.h"
#include "platform/FileSystem.h"
#include "platform/System.h"

namespace {

struct KeyFile {
  std::string bytes;
  std::vector<std::string> keys;
};

// The text of a file with one section of n keys, made once per n.
const KeyFile& FileWithKeys(benchmark::State& state) {
  static std::map<std::int64_t, KeyFile> files;
  const std::int64_t n = state.range(0);
  KeyFile& file = files[n];
  if (!file.keys.empty()) return file;
  file.bytes = "; one section of " + std::to_string(n) + " keys\r\n[Keys]\r\n";
  for (std::int64_t i = 0; i < n; ++i) {
    file.keys.push_back("Key" + std::to_string(i) + "Name");
    file.bytes += file.keys.back() + " = Value of key number " + std::to_string(i) + "\r\n";
  }
  return file;
}

// Writes the file under a name of its own for one benchmark; drive form.
std::string PutFile(const std::string& name, const KeyFile& file) {
  const std::string path = platform::GetTempFolder() + "ini_bench_" + name + ".ini";
  if (platform::WriteFileAtomic(path, file.bytes) != platform::error::kSuccess) std::abort();
  return path;
}

void MemLoad(benchmark::State& state) {
  const std::string path = PutFile("load", FileWithKeys(state));
  for (auto _ : state) {
    core::MemIniFile ini(path);
    if (!ini.Load()) std::abort();
    benchmark::DoNotOptimize(ini);
  }
  platform::DeleteFile(path);
}

void MemReadEveryKey(benchmark::State& state) {
  const KeyFile& file = FileWithKeys(state);
  core::MemIniFile ini;
  ini.LoadFromBytes(file.bytes);
  for (auto _ : state) {
    for (const std::string& key : file.keys) benchmark::DoNotOptimize(ini.ReadString("KEYS", key, ""));
  }
}

void MemWriteEveryKeyAndSave(benchmark::State& state) {
  const KeyFile& file = FileWithKeys(state);
  const std::string path = PutFile("save", file);
  core::MemIniFile ini(path);
  if (!ini.Load()) std::abort();
  int round = 0;
  for (auto _ : state) {
    const std::string value = "written in round " + std::to_string(++round);
    for (const std::string& key : file.keys) ini.WriteString("keys", key, value);
    if (!ini.Save()) std::abort();
  }
  platform::DeleteFile(path);
}

// The measurement the target is about: load, read every key, write every key, save.
void MemCycle(benchmark::State& state) {
  const KeyFile& file = FileWithKeys(state);
  const std::string path = PutFile("cycle", file);
  int round = 0;
  for (auto _ : state) {
    core::MemIniFile ini(path);
    if (!ini.Load()) std::abort();
    for (const std::string& key : file.keys) benchmark::DoNotOptimize(ini.ReadString("KEYS", key, ""));
    const std::string value = "written in round " + std::to_string(++round);
    for (const std::string& key : file.keys) ini.WriteString("keys", key, value);
    if (!ini.Save()) std::abort();
  }
  platform::DeleteFile(path);
}

// The same for the in-place editor, whose every write is a save: load, read every key,
// write one key.
void ProfileCycle(benchmark::State& state) {
  const KeyFile& file = FileWithKeys(state);
  const std::string path = PutFile("profile", file);
  int round = 0;
  for (auto _ : state) {
    core::ProfileIniFile ini(path);
    if (!ini.Load()) std::abort();
    for (const std::string& key : file.keys) benchmark::DoNotOptimize(ini.ReadString("KEYS", key, ""));
    if (!ini.WriteString("Keys", file.keys[file.keys.size() / 2], std::to_string(++round))) std::abort();
  }
  platform::DeleteFile(path);
}

}  // namespace

BENCHMARK(MemCycle)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ProfileCycle)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(MemLoad)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(MemReadEveryKey)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(MemWriteEveryKeyAndSave)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
