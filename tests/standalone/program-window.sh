# Shared by the standalone program's tests: starts the program given as $program on the test display and looks
# at and clicks into its view through the real pointer. Sourced; sets HOME to a throw-away folder.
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
