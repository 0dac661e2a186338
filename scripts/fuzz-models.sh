#!/usr/bin/env bash
# Fuzzes the model-file and particle-system readers for a bounded time each: builds the
# libFuzzer targets with clang in their own build folder and runs them over a seed corpus of
# the sample files.
#   scripts/fuzz-models.sh [seconds per reader]      (default 30; FUZZ_BUILD sets the build folder)
# Exits non-zero when a fuzzer finds a fault; the reproducer is left in the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
build=${FUZZ_BUILD:-build-fuzz}

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DORV_FUZZ=ON -DORV_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target model_file_fuzz particle_file_fuzz make_models

work="$build/fuzz/models"
rm -rf "$work/seeds"
mkdir -p "$work/seeds" "$work/artifacts"
"$build/tools/make_models" "$work/seeds"
# The particle target opens the offscreen display for its whole run; the window the program
# entry would close at exit is the one allocation left at the end.
suppressions="$work/lsan.supp"
echo "leak:platform::CreateAppWindow" >"$suppressions"
status=0
for kind in model particle; do
  ext=mlf
  folder=models
  [ "$kind" = particle ] && ext=psf && folder=particles
  mkdir -p "$work/corpus-$kind" "$work/seeds-$kind"
  cp "$work/seeds/$folder"/*."$ext" "$work/seeds-$kind/"
  # Every refused file writes a log entry to standard error, so the fuzzer's own output goes to
  # a file and is shown only when something was found.
  log="$work/$kind.log"
  if ! SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$suppressions" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/${kind}_file_fuzz" -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$work/artifacts/$kind-" "$work/corpus-$kind" "$work/seeds-$kind" 2>"$log"; then
    grep -v "Incorrect \|refused\|cut to" "$log" | tail -n 80
    echo "fuzz-models: the $kind reader failed; reproducers in $work/artifacts" >&2
    status=1
  else
    tail -n 2 "$log"
  fi
done
exit $status
