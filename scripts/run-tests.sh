#!/usr/bin/env bash
# Runs every CTest test of a build. Headless tests see no DISPLAY; tests that
# need a real window find an Xvfb server through DRAVOK_TEST_DISPLAY.
set -euo pipefail

BUILD="${1:?usage: run-tests.sh BUILD_DIR [ctest args]}"
shift

display=""
for n in $(seq 90 130); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }

Xvfb "$display" -screen 0 1920x1200x24 -nolisten tcp >/tmp/dravok-xvfb.log 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
done
[ -e "/tmp/.X11-unix/X${display#:}" ] || { cat /tmp/dravok-xvfb.log; echo "Xvfb did not start" >&2; exit 1; }

export DRAVOK_TEST_DISPLAY="$display"
# Headless tests get a display that does not exist: with no DISPLAY at all JUCE tries ":0.0", which may be
# some other program's server that comes and goes.
for n in $(seq 200 260); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then export DISPLAY=":$n"; break; fi
done
cd "$BUILD"
ctest --output-on-failure --parallel "${DRAVOK_JOBS:-$(nproc)}" "$@"
