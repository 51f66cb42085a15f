#!/usr/bin/env bash
# Renders the editor headless at 70 %, 100 % and 200 % into PNG files, in both themes, with every knob at its
# minimum, centre and maximum and with the tuner on, and a crop of the faceplate at render scale 4; prints the time
# from editor construction to first paint and of one full repaint, and the bytes of one view's cached images.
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
    env -u DISPLAY "$tool" "$output" $theme --tuner
done
env -u DISPLAY "$tool" --faceplate "$output"
for percent in 100 200; do
    env -u DISPLAY "$tool" --cold "$percent"
    env -u DISPLAY "$tool" --repaint "$percent"
    env -u DISPLAY "$tool" --memory "$percent"
done
