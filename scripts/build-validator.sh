#!/usr/bin/env bash
# Builds Steinberg's VST3 validator from Debian's vst3sdk source package into the cache.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export DRAVOK_CACHE="${DRAVOK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/dravok}"
SDK="$("$ROOT/scripts/fetch-sources.sh" vst3sdk | tail -n 1)"
OUT="$DRAVOK_CACHE/vst3sdk-build"

if [ ! -x "$OUT/validator" ]; then
    cmake -S "$SDK" -B "$OUT/tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DSMTG_ENABLE_VSTGUI_SUPPORT=OFF -DSMTG_ENABLE_VST3_PLUGIN_EXAMPLES=OFF \
        -DSMTG_ENABLE_VST3_HOSTING_EXAMPLES=ON -DSMTG_RUN_VST_VALIDATOR=OFF > "$OUT.log" 2>&1 ||
        { cat "$OUT.log"; exit 1; }
    cmake --build "$OUT/tree" --target validator --parallel "${DRAVOK_JOBS:-$(nproc)}"
    found="$(find "$OUT/tree" -type f -name validator -perm -u+x | head -n 1)"
    [ -n "$found" ] || { echo "validator was not built" >&2; exit 1; }
    cp "$found" "$OUT/validator"
fi
echo "validator: $OUT/validator"
