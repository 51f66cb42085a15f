#!/usr/bin/env bash
# Runs the screen-size window tests, or the tests of another program that the filter names, on an Xvfb screen of
# their own of the given size. The display number comes from a range of its own: never :0, where the framework looks
# when DISPLAY is unset, so that the headless tests running at the same time never reach this server.
set -euo pipefail

usage="usage: screen-size.sh PATH_TO_TESTS WIDTHxHEIGHT [GTEST_FILTER]"
tests="${1:?$usage}"
size="${2:?$usage}"
filter="${3:-SmallScreen.*:WindowOnScreen.*}"
xvfb=""
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true' EXIT
# Several of these run at once: one at a time picks a number and waits for its server, which must not inherit the lock.
exec 9>"${TMPDIR:-/tmp}/dravok-screen-size.lock"
flock 9
for n in $(seq 140 199); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 9>&- &
    xvfb=$!
    for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$xvfb" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
        exec 9>&-
        DRAVOK_TEST_DISPLAY=":$n" DRAVOK_SCREEN_SIZE="$size" "$tests" --gtest_filter="$filter"
        exit $?
    fi
    xvfb=""
done
echo "no free X display number for the $size screen" >&2
exit 1
