#!/usr/bin/env bash
# Fuzzes binary readers for a bounded time each: builds the libFuzzer targets with clang in
# their own build folder and runs each over seeds made by the project's own writers.
#   scripts/fuzz.sh [--seconds N] TARGET...      (default 30 s per target; FUZZ_BUILD sets the build folder)
# TARGET is a reader (level_reader, profile_file, profile_list, top_score_file, tga_codec,
# jpeg_codec, model_file, particle_file, font_file, text_file, scene_file, form_file, config_file,
# pack_index) or a group of them (levels, player-files, images, models, gui, engine-files, all).
# Exits non-zero when a fuzzer finds a fault; the reproducer is left in the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=30
if [ "${1:-}" = "--seconds" ]; then
  seconds=$2
  shift 2
fi
build=${FUZZ_BUILD:-build-fuzz}

usage() {
  echo "usage: scripts/fuzz.sh [--seconds N] TARGET...   (level_reader profile_file profile_list" \
    "top_score_file tga_codec jpeg_codec model_file particle_file font_file text_file scene_file" \
    "form_file config_file pack_index, or the groups levels player-files images models gui" \
    "engine-files all)" >&2
  exit 2
}

readers=()
for name in "$@"; do
  case $name in
    levels) readers+=(level_reader) ;;
    player-files) readers+=(profile_file profile_list top_score_file) ;;
    images) readers+=(tga_codec jpeg_codec) ;;
    models) readers+=(model_file particle_file) ;;
    gui) readers+=(font_file text_file scene_file form_file) ;;
    engine-files) readers+=(config_file pack_index) ;;
    all) readers+=(level_reader profile_file profile_list top_score_file tga_codec jpeg_codec model_file particle_file
      font_file text_file scene_file form_file config_file pack_index) ;;
    level_reader | profile_file | profile_list | top_score_file | tga_codec | jpeg_codec | model_file | particle_file | \
      font_file | text_file | scene_file | form_file | config_file | pack_index)
      readers+=("$name")
      ;;
    *) usage ;;
  esac
done
[ ${#readers[@]} -gt 0 ] || usage

# Per reader: the tool its seeds come from and its largest input.
# The text, scene and form targets write their own seeds, as the player-file targets do.
tool_of() {
  case $1 in
    level_reader) echo make_levels ;;
    tga_codec | jpeg_codec) echo make_pictures ;;
    model_file | particle_file) echo make_models ;;
    font_file) echo make_fonts ;;
  esac
}
max_len_of() {
  case $1 in
    level_reader | model_file | particle_file) echo 16384 ;;
    tga_codec | jpeg_codec | pack_index) echo 65536 ;;
    *) echo 8192 ;;
  esac
}

# Fills the seed folder $2 for reader $1. The player-file, configuration and pack targets write
# their own seeds (the files the program writes) into ORV_FUZZ_SEEDS when they start, so they
# need nothing here.
make_seeds() {
  local reader=$1 seeds=$2 made=$3
  case $reader in
    level_reader)
      "$build/tools/make_levels" "$made/new" content/levels/*.level
      "$build/tools/make_levels" --version 10 "$made/old" content/levels/*.level
      cp "$made"/new/levels/*.blf "$seeds/"
      for f in "$made"/old/levels/*.blf; do cp "$f" "$seeds/v10_$(basename "$f")"; done
      ;;
    tga_codec | jpeg_codec)
      local ext=tga
      if [ "$reader" = jpeg_codec ]; then ext=jpg; fi
      "$build/tools/make_pictures" "$made"
      cp "$made"/textures/samples/*."$ext" "$seeds/"
      ;;
    model_file)
      "$build/tools/make_models" "$made"
      cp "$made"/models/*.mlf "$seeds/"
      ;;
    particle_file)
      "$build/tools/make_models" "$made"
      cp "$made"/particles/*.psf "$seeds/"
      ;;
    font_file)
      "$build/tools/make_fonts" "$made" /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
        /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
      cp "$made"/fonts/*.fnt "$seeds/"
      ;;
  esac
}

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DORV_FUZZ=ON -DORV_BENCH=OFF >/dev/null
fi
build_targets=()
for reader in "${readers[@]}"; do
  build_targets+=("${reader}_fuzz")
  tool=$(tool_of "$reader")
  if [ -n "$tool" ]; then build_targets+=("$tool"); fi
done
cmake --build "$build" --target "${build_targets[@]}"

# A target that opens the offscreen display (the particle files) keeps it for its whole run; its
# window, which the program entry would close at exit, is the one allocation left at the end.
suppressions="$build/fuzz/lsan.supp"
echo "leak:platform::CreateAppWindow" >"$suppressions"

status=0
for reader in "${readers[@]}"; do
  work="$build/fuzz/runs/$reader"
  rm -rf "$work/seeds" "$work/made"
  mkdir -p "$work/corpus" "$work/seeds" "$work/made" "$work/artifacts"
  make_seeds "$reader" "$work/seeds" "$work/made"
  # The fuzzer's own output goes to a file and is shown only when something was found.
  log="$work/fuzz.log"
  if ! ORV_FUZZ_SEEDS="$work/seeds" SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=1 \
    LSAN_OPTIONS=suppressions="$suppressions" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/${reader}_fuzz" -max_total_time="$seconds" -max_len="$(max_len_of "$reader")" -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="$work/artifacts/" "$work/corpus" "$work/seeds" 2>"$log"; then
    tail -n 80 "$log"
    echo "fuzz: the $reader reader failed; reproducers in $work/artifacts" >&2
    status=1
    continue
  fi
  echo "$reader: $(grep -E '^#[0-9]+.*DONE' "$log" | tail -n 1)"
done
exit $status
