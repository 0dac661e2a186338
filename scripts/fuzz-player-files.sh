#!/usr/bin/env bash
# Kept for existing callers: the same run as `scripts/fuzz.sh --seconds N player-files`.
#   scripts/fuzz-player-files.sh [seconds per target]
exec "$(dirname "$0")/fuzz.sh" --seconds "${1:-30}" player-files
