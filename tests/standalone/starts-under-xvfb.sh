#!/usr/bin/env bash
# Starts the standalone program on the test display, waits for its main window,
# checks that it keeps running, then closes it.
set -euo pipefail

program="${1:?usage: starts-under-xvfb.sh PATH_TO_DRAVOK}"
export DISPLAY="${DRAVOK_TEST_DISPLAY:?the test runner provides DRAVOK_TEST_DISPLAY}"
# Its settings file lands in a throw-away home, never the user's.
export HOME="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$HOME"' EXIT

"$program" >"$HOME/out.log" 2>&1 &
pid=$!

for _ in $(seq 100); do
    if xwininfo -root -tree 2>/dev/null | grep -q '"Dravok"'; then
        sleep 1
        kill -0 "$pid" || { cat "$HOME/out.log"; echo "Dravok exited after opening its window" >&2; exit 1; }
        echo "Dravok opened its window"
        exit 0
    fi
    kill -0 "$pid" 2>/dev/null || { cat "$HOME/out.log"; echo "Dravok exited before opening a window" >&2; exit 1; }
    sleep 0.2
done
cat "$HOME/out.log"
echo "no Dravok window appeared within 20 s" >&2
exit 1
