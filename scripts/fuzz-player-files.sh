#!/usr/bin/env bash
# Fuzzes the readers of the player's files (profile file, profile list, top-score file) for a
# bounded time each: builds the libFuzzer targets with clang in their own build folder and runs
# each over seeds that the game's own writers make.
#   scripts/fuzz-player-files.sh [seconds per target]   (default 30; FUZZ_BUILD sets the build folder)
# Exits non-zero when a fuzzer finds a fault; the reproducer is left in the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
build=${FUZZ_BUILD:-build-fuzz}
targets="profile_file_fuzz profile_list_fuzz top_score_file_fuzz"

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DORV_FUZZ=ON -DORV_BENCH=OFF >/dev/null
fi
# shellcheck disable=SC2086
cmake --build "$build" --target $targets

status=0
for target in $targets; do
  work="$build/fuzz/runs/$target"
  rm -rf "$work/seeds"
  mkdir -p "$work/corpus" "$work/seeds" "$work/artifacts"
  # Every refused input writes a log entry to standard error, so the fuzzer's own output goes
  # to a file and is shown only when something was found.
  log="$work/fuzz.log"
  if ! ORV_FUZZ_SEEDS="$work/seeds" ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/$target" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
    -artifact_prefix="$work/artifacts/" "$work/corpus" "$work/seeds" 2>"$log"; then
    grep -v "is damaged\|Could not save file\|Profile name refused" "$log" | tail -n 80
    echo "fuzz-player-files: $target failed; reproducers in $work/artifacts" >&2
    status=1
    continue
  fi
  echo "$target: $(grep -E '^#[0-9]+.*DONE' "$log" | tail -n 1)"
done
exit $status
