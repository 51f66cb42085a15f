#!/usr/bin/env bash
# Chooses the light theme on the settings card of the standalone program through the real pointer, checks the
# settings file it wrote, then starts the program again and checks that it opens in the light theme.
set -euo pipefail

program="${1:?usage: theme-survives-restart.sh PATH_TO_DRAVOK}"
export DISPLAY="${DRAVOK_TEST_DISPLAY:?the test runner provides DRAVOK_TEST_DISPLAY}"
# Its settings files land in a throw-away home, never the user's.
export HOME="$(mktemp -d)"
pid=""
stop() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        pid=""
    fi
}
trap 'stop; rm -rf "$HOME"' EXIT
settings="$HOME/.config/Quenmire/Dravok/settings.xml"

fail() {
    echo "$*" >&2
    [ -f "$HOME/out.log" ] && cat "$HOME/out.log" >&2
    exit 1
}

# Sets ox, oy to the screen position of the view's top-left corner. The editor opens at 100 %: 690 x 596 at the
# bottom of the window, inside an even border. False while the window has not taken its size yet.
locate() {
    local X Y WIDTH HEIGHT SCREEN WINDOW border
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH" -ge 690 ] || return 1
    border=$(((WIDTH - 690) / 2))
    ox=$((X + border))
    oy=$((Y + HEIGHT - border - 596))
}

# Starts the program and waits until its window is placed and painted.
start() {
    "$program" >"$HOME/out.log" 2>&1 &
    pid=$!
    window=""
    for _ in $(seq 100); do
        window="$(xdotool search --pid "$pid" --name '^Dravok$' 2>/dev/null | head -n 1 || true)"
        [ -n "$window" ] && break
        kill -0 "$pid" 2>/dev/null || fail "Dravok exited before opening a window"
        sleep 0.2
    done
    [ -n "$window" ] || fail "no Dravok window appeared within 20 s"
    for _ in $(seq 100); do
        locate && break
        sleep 0.1
    done
    locate || fail "the window stayed narrower than the editor"
    # Painted: the backdrop is no longer the unpainted black.
    wait_for 40 300 '> 0.03' || fail "the window was not painted"
}

# Luminance (0..1) of the screen at a point of the view.
luminance() {
    locate
    import -window root "$HOME/screen.png"
    convert "$HOME/screen.png" -crop "1x1+$((ox + $1))+$((oy + $2))" -format '%[fx:luminance]' info:
}

is_light() { awk -v l="$1" 'BEGIN { exit !(l > 0.5) }'; }

# Waits up to 30 s until the luminance at a point of the view meets the condition ("> 0.5"); false if never.
wait_for() {
    local l
    for _ in $(seq 150); do
        l="$(luminance "$1" "$2")"
        awk -v l="$l" "BEGIN { exit !(l $3) }" && return 0
        sleep 0.2
    done
    echo "luminance at $1, $2 stayed at $l" >&2
    return 1
}

click() {
    locate
    xdotool mousemove "$((ox + $1))" "$((oy + $2))" click 1
}

start
# The backdrop beside the faceplate, left of the tuner area.
before="$(luminance 40 300)"
is_light "$before" && fail "a new home should start dark (luminance $before)"
[ ! -e "$settings" ] || fail "the settings file was written before any choice"

click 468 96 # the settings button
wait_for 40 300 "< $(awk -v l="$before" 'BEGIN { print l * 0.7 }')" || fail "the settings card did not dim the window"
click 312 219 # "Light" on the card
wait_for 40 300 '> 0.4' || fail "the window did not switch to the light theme"
printf '<?xml version="1.0" encoding="UTF-8"?>\r\n\r\n<DravokSettings lightMode="1"/>\r\n' >"$HOME/expected.xml"
cmp -s "$settings" "$HOME/expected.xml" || fail "settings file: $(od -c "$settings" 2>&1 | head -n 8)"
click 481 440 # "Close"
wait_for 40 300 '> 0.68' || fail "the card did not close"
stop

start
wait_for 40 300 '> 0.68' || fail "after a restart the window is not light"
cmp -s "$settings" "$HOME/expected.xml" || fail "the restart changed the settings file"
echo "the light theme survived a restart"
