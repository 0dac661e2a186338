#!/usr/bin/env bash
# Kept for existing callers: the same run as `scripts/fuzz.sh --seconds N images`.
#   scripts/fuzz-images.sh [seconds per codec]
exec "$(dirname "$0")/fuzz.sh" --seconds "${1:-30}" images
