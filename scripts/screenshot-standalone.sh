#!/usr/bin/env bash
# Starts the built standalone program on a private Xvfb display, waits for its
# window and writes a PNG of the screen.
#   scripts/screenshot-standalone.sh BUILD_DIR [OUTPUT.png]
set -euo pipefail

build="${1:?usage: screenshot-standalone.sh BUILD_DIR [OUTPUT.png]}"
output="${2:-$build/screenshots/standalone.png}"
program="$build/Dravok_artefacts/Release/Standalone/Dravok"
[ -x "$program" ] || { echo "no standalone program at $program" >&2; exit 1; }
mkdir -p "$(dirname "$output")"

display=""
for n in $(seq 140 180); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }

work="$(mktemp -d)"
Xvfb "$display" -screen 0 1600x1300x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
pid=""
cleanup()
{
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
done
export DISPLAY="$display"
# The program's settings file lands in a throw-away home.
export HOME="$work"

"$program" >"$work/dravok.log" 2>&1 &
pid=$!

for _ in $(seq 100); do
    if xwininfo -root -tree 2>/dev/null | grep -q '"Dravok"'; then
        # Let the window map, lay out and paint; the posted "Options" hiding runs too.
        sleep "${DRAVOK_SCREENSHOT_DELAY:-2}"
        import -window root "$output"
        echo "$output"
        exit 0
    fi
    kill -0 "$pid" 2>/dev/null || { cat "$work/dravok.log"; echo "Dravok exited before opening a window" >&2; exit 1; }
    sleep 0.2
done
cat "$work/dravok.log"
echo "no Dravok window appeared within 20 s" >&2
exit 1
