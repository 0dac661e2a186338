#!/usr/bin/env bash
# The layering rules: app -> game -> engine -> platform, one way. Prints each breach and fails
# when there is one.
#   - Only platform/ includes SDL or GL headers or calls SDL_* / gl* functions (tests/ and
#     bench/ may, for their harness).
#   - engine/ never includes game/.
#   - platform/ never includes engine/.
# Checks the files git knows (tracked or added), so a build folder is never read.
set -uo pipefail
cd "$(dirname "$0")/.."

status=0

# Lists the C++ sources under the given folders.
sources() {
    git ls-files --cached --others --exclude-standard -- "$@" | grep -E '\.(cpp|cc|h|hpp|inl)$' || true
}

# report RULE PATTERN FOLDERS...: every line of the folders' sources that matches PATTERN.
report() {
    local rule=$1 pattern=$2
    shift 2
    local files hits
    files=$(sources "$@")
    [ -z "$files" ] && return
    hits=$(echo "$files" | xargs grep -nE "$pattern" -- 2>/dev/null || true)
    if [ -n "$hits" ]; then
        echo "check-layers: $rule:"
        echo "$hits" | sed 's/^/  /'
        status=1
    fi
}

outside_platform=(engine game app tools)
report "SDL or GL header outside platform/" '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL|GL/|GLES|EGL/|KHR/)' "${outside_platform[@]}"
report "SDL or GL call outside platform/" '\bSDL_[A-Za-z]|\bgl[A-Z][A-Za-z0-9]*[[:space:]]*\(' "${outside_platform[@]}"
report "engine/ includes game/" '^[[:space:]]*#[[:space:]]*include[[:space:]]*"game/' engine
report "platform/ includes engine/" '^[[:space:]]*#[[:space:]]*include[[:space:]]*"engine/' platform

if [ $status -eq 0 ]; then
    echo "check-layers: the layering rules hold"
fi
exit $status
