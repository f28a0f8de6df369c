#!/usr/bin/env bash
# Installs what is needed, builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each of them in turn.
#
#   bash scripts/fuzz.sh [SECONDS [TARGET...]]
#
# SECONDS per target (default 600); TARGET: fuzz_script_loader, fuzz_command_line,
# fuzz_unpack_archive, fuzz_registry_store, fuzz_cleanup_record (default all). Each target starts from its seeds in
# fuzz/corpus/<name> and keeps what it finds in <build>/corpus/<name>; crashes, leaks and
# time-outs land in <build>/artifacts/<name>.
# Exits 1 when a target found a fault.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(fuzz_script_loader fuzz_command_line fuzz_unpack_archive fuzz_registry_store fuzz_cleanup_record)

bash scripts/install-deps.sh clang-14 libclang-rt-14-dev

build=${BUILD_DIR:-build/fuzz}
# Every library gets libFuzzer's coverage instrumentation; only the targets link its
# main. -O1 keeps the runs fast and the asserts on.
cmake -S . -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
  -DNORVANE_SANITIZE=ON -DNORVANE_TESTS=ON -DNORVANE_FUZZ=ON
cmake --build "$build" --target "${targets[@]}" -j"$(nproc)"

# The greatest input of each target: a script, one command line, an archive, a registry
# store file, a record.
declare -A max_len=([fuzz_script_loader]=65536 [fuzz_command_line]=4096 [fuzz_unpack_archive]=65536
  [fuzz_registry_store]=65536 [fuzz_cleanup_record]=16384)
# The targets keep their private state folder below TMPDIR, and the script loader's and
# the unpacker's targets save their input there on every run: on a RAM disk that save
# costs no disk sync.
state_parent=/dev/shm
[[ -d $state_parent && -w $state_parent ]] || state_parent=${TMPDIR:-/tmp}
TMPDIR=$(mktemp -d "$state_parent/norvane-fuzz.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
export ASAN_OPTIONS=detect_leaks=1
# The clean-up record's target empties PATH, so that a record's uninstallers start
# nothing; the sanitizers then need their symbolizer by its full path.
if symbolizer=$(command -v llvm-symbolizer-14 || command -v llvm-symbolizer); then
  export ASAN_SYMBOLIZER_PATH=$symbolizer
fi
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for target in "${targets[@]}"; do
  name=${target#fuzz_}
  # Absolute: the unpacker's target makes its target folder current while it unpacks,
  # and a crash there must still land in the build folder.
  corpus=$(realpath -m "$build/corpus/$name")
  artifacts=$(realpath -m "$build/artifacts/$name")
  mkdir -p "$corpus" "$artifacts"
  echo
  echo "== $target for $seconds s"
  "$build/bin/$target" -max_total_time="$seconds" -max_len="${max_len[$target]}" -timeout=10 \
    -dict="fuzz/$name.dict" -artifact_prefix="$artifacts/" -print_final_stats=1 \
    "$corpus" "fuzz/corpus/$name" || status=1
done
exit $status
