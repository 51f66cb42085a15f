#!/usr/bin/env bash
# Chooses the light theme on the settings card of the standalone program through the real pointer, checks the
# settings file it wrote, then starts the program again and checks that it opens in the light theme.
set -euo pipefail

program="${1:?usage: theme-survives-restart.sh PATH_TO_DRAVOK}"
. "$(dirname "$0")/program-window.sh"
settings="$HOME/.config/Quenmire/Dravok/settings.xml"

is_light() { awk -v l="$1" 'BEGIN { exit !(l > 0.5) }'; }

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
