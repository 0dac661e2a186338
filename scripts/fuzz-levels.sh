#!/usr/bin/env bash
# Kept for existing callers: the same run as `scripts/fuzz.sh --seconds N levels`.
#   scripts/fuzz-levels.sh [seconds]
exec "$(dirname "$0")/fuzz.sh" --seconds "${1:-30}" levels
