#!/usr/bin/env bash
# Runs a command while one busy loop per core keeps the machine loaded, so that a test which
# holds only on an idle machine fails here instead of now and then in CI.
#   scripts/under-load.sh [--seconds N] [--burners N] COMMAND...
# The burners end after N seconds (default 3600) or with the command, whichever comes first,
# and also when the script is interrupted. Exits with the command's status.
set -euo pipefail

seconds=3600
burners=$(nproc)
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --burners) burners=$2; shift 2 ;;
    *) break ;;
  esac
done
if [ $# -eq 0 ]; then
  echo "usage: scripts/under-load.sh [--seconds N] [--burners N] COMMAND..." >&2
  exit 2
fi

pids=()
stop_burners() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  wait "${pids[@]}" 2>/dev/null || true
}
trap stop_burners EXIT
trap 'exit 130' INT TERM

for _ in $(seq "$burners"); do
  timeout "$seconds" bash -c 'while :; do :; done' &
  pids+=($!)
done
echo "under-load: $burners busy loops for at most $seconds s" >&2

status=0
"$@" || status=$?
exit $status
