#!/usr/bin/env bash
# Fuzzes the level reader for a bounded time: builds the libFuzzer target with clang in its own
# build folder and runs it over a seed corpus of the generated levels in both layouts.
#   scripts/fuzz-levels.sh [seconds]      (default 30; FUZZ_BUILD sets the build folder)
# Exits non-zero when the fuzzer finds a fault; the reproducer is left in the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
build=${FUZZ_BUILD:-build-fuzz}

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DORV_FUZZ=ON -DORV_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target level_reader_fuzz make_levels

work="$build/fuzz/levels"
rm -rf "$work/seeds" "$work/old"
mkdir -p "$work/corpus" "$work/seeds" "$work/artifacts"
"$build/tools/make_levels" "$work/seeds" content/levels/*.level
"$build/tools/make_levels" --version 10 "$work/old" content/levels/*.level
for f in "$work"/old/levels/*.blf; do cp "$f" "$work/seeds/levels/v10_$(basename "$f")"; done

# Every refused input writes a log entry to standard error, so the fuzzer's own output goes to
# a file and is shown only when something was found.
log="$work/fuzz.log"
if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/fuzz/level_reader_fuzz" -max_total_time="$seconds" -max_len=16384 -timeout=10 \
  -artifact_prefix="$work/artifacts/" "$work/corpus" "$work/seeds/levels" 2>"$log"; then
  grep -v "Incorrect \|Level \"" "$log" | tail -n 80
  echo "fuzz-levels: the level reader failed; reproducers in $work/artifacts" >&2
  exit 1
fi
tail -n 2 "$log"
