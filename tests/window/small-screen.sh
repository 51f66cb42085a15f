#!/usr/bin/env bash
# Runs the small-screen window test on an Xvfb screen of its own, 1280 x 800.
set -euo pipefail

tests="${1:?usage: small-screen.sh PATH_TO_DRAVOKWINDOWTESTS}"
# Not -displayfd: that takes the first free number, often :0, where the framework in headless tests (no DISPLAY)
# connects by default, and kills them when this server goes.
number=""
for n in $(seq 171 230); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then number=$n; break; fi
done
[ -n "$number" ] || { echo "no free X display number" >&2; exit 1; }
Xvfb ":$number" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$number" ] && break
    sleep 0.1
done
[ -e "/tmp/.X11-unix/X$number" ] || { echo "Xvfb did not start" >&2; exit 1; }

DRAVOK_TEST_DISPLAY=":$number" DRAVOK_SMALL_SCREEN=1280x800 "$tests" --gtest_filter='SmallScreen.*'
