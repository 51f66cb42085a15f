#!/usr/bin/env bash
# Runs the small-screen window test on an Xvfb screen of its own, 1280 x 800.
set -euo pipefail

tests="${1:?usage: small-screen.sh PATH_TO_DRAVOKWINDOWTESTS}"
fifo="$(mktemp -u)"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$fifo"' EXIT
read -r -t 10 number <"$fifo" || { echo "Xvfb did not start" >&2; exit 1; }

DRAVOK_TEST_DISPLAY=":$number" DRAVOK_SMALL_SCREEN=1280x800 "$tests" --gtest_filter='SmallScreen.*'
