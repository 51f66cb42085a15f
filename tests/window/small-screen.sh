#!/usr/bin/env bash
# Runs the small-screen window test on an Xvfb screen of its own, 1280 x 800.
set -euo pipefail

tests="${1:?usage: small-screen.sh PATH_TO_DRAVOKWINDOWTESTS}"

# Never display 0 (the lowest free number that -displayfd would take): headless tests without DISPLAY fall back
# to ":0.0" and would connect to this short-lived server, then die with it.
xvfb=""
trap '[ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true' EXIT
for number in $(seq 300 399); do
    [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] && continue
    Xvfb ":$number" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
        [ -e "/tmp/.X11-unix/X$number" ] && break
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.1
    done
    # Alive with its socket: ours (a server that lost the race for the number has exited).
    kill -0 "$xvfb" 2>/dev/null && [ -e "/tmp/.X11-unix/X$number" ] && break
    xvfb=""
done
[ -n "$xvfb" ] || { echo "Xvfb did not start" >&2; exit 1; }

DRAVOK_TEST_DISPLAY=":$number" DRAVOK_SMALL_SCREEN=1280x800 "$tests" --gtest_filter='SmallScreen.*'
