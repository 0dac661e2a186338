#!/usr/bin/env bash
# Fuzzes the TGA and JPEG readers for a bounded time each: builds the libFuzzer targets with
# clang in their own build folder and runs them over a seed corpus of the sample pictures.
#   scripts/fuzz-images.sh [seconds per codec]      (default 30; FUZZ_BUILD sets the build folder)
# Exits non-zero when a fuzzer finds a fault; the reproducer is left in the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
build=${FUZZ_BUILD:-build-fuzz}

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DORV_FUZZ=ON -DORV_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target tga_codec_fuzz jpeg_codec_fuzz make_pictures

work="$build/fuzz/images"
rm -rf "$work/seeds"
mkdir -p "$work/seeds" "$work/artifacts"
"$build/tools/make_pictures" "$work/seeds"
status=0
for codec in tga jpeg; do
  ext=$codec
  [ "$codec" = jpeg ] && ext=jpg
  mkdir -p "$work/corpus-$codec" "$work/seeds-$codec"
  cp "$work"/seeds/textures/samples/*."$ext" "$work/seeds-$codec/"
  # Every refused picture writes a log entry to standard error, so the fuzzer's own output goes
  # to a file and is shown only when something was found.
  log="$work/$codec.log"
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/${codec}_codec_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$work/artifacts/$codec-" "$work/corpus-$codec" "$work/seeds-$codec" 2>"$log"; then
    grep -v "reader: " "$log" | tail -n 80
    echo "fuzz-images: the $codec reader failed; reproducers in $work/artifacts" >&2
    status=1
  else
    tail -n 2 "$log"
  fi
done
exit $status
