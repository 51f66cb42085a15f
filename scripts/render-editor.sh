#!/usr/bin/env bash
# Renders the editor headless at 70 %, 100 % and 200 % into PNG files and prints
# the time from editor construction to first paint.
#   scripts/render-editor.sh BUILD_DIR [OUTPUT_DIR] [--light]
set -euo pipefail

build="${1:?usage: render-editor.sh BUILD_DIR [OUTPUT_DIR] [--light]}"
output="${2:-$build/screenshots}"
tool="$build/tests/DravokRenderEditor"
[ -x "$tool" ] || cmake --build "$build" --target DravokRenderEditor
# Headless: no display is needed or used.
env -u DISPLAY "$tool" "$output" "${@:3}"
for percent in 100 200; do
    env -u DISPLAY "$tool" --cold "$percent"
done
