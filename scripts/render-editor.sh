#!/usr/bin/env bash
# Renders the editor headless at 70 %, 100 % and 200 % into PNG files, in both themes and with every knob at its
# minimum, centre and maximum; prints the time from editor construction to first paint and of one full repaint.
#   scripts/render-editor.sh BUILD_DIR [OUTPUT_DIR]
set -euo pipefail

build="${1:?usage: render-editor.sh BUILD_DIR [OUTPUT_DIR]}"
output="${2:-$build/screenshots}"
tool="$build/tests/DravokRenderEditor"
[ -x "$tool" ] || cmake --build "$build" --target DravokRenderEditor
# Headless: no display is needed or used.
for theme in "" --light; do
    for knobs in min centre max; do
        env -u DISPLAY "$tool" "$output" $theme --knobs "$knobs"
    done
done
for percent in 100 200; do
    env -u DISPLAY "$tool" --cold "$percent"
    env -u DISPLAY "$tool" --repaint "$percent"
done
