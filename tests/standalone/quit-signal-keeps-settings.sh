#!/usr/bin/env bash
# Turns DRIVE and unmutes the input on the audio panel of the standalone program through the real pointer, then
# ends it with the signal given, as a desktop's logout (TERM), a terminal's Ctrl+C (INT) or a closed terminal (HUP)
# would: it must exit with status 0 having saved both, as closing its window does. Then starts it again and ends it
# the same way: the restarted program saves the same settings, so it came back with them.
set -euo pipefail

program="${1:?usage: quit-signal-keeps-settings.sh PATH_TO_DRAVOK TERM|INT|HUP}"
signal="${2:?usage: quit-signal-keeps-settings.sh PATH_TO_DRAVOK TERM|INT|HUP}"
. "$(dirname "$0")/program-window.sh"
settings="$HOME/.config/Dravok.settings"

# The processor state in the wrapper's settings, as XML text. "filterState" is the framework's own base-64 form,
# "<size>.<characters>" in its own alphabet, six bits each from the lowest bit up; of the state block only the
# printable bytes are kept, which leaves the XML whole.
saved_state() {
    sed -n 's/.*name="filterState" val="\([^"]*\)".*/\1/p' "$settings" | awk '
        BEGIN {
            alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
            for (i = 1; i <= 64; ++i) digit[substr(alphabet, i, 1)] = i - 1
        }
        {
            text = substr($0, index($0, ".") + 1)
            bits = 0; pending = 0
            for (i = 1; i <= length(text); ++i) {
                pending += digit[substr(text, i, 1)] * 2 ^ bits
                for (bits += 6; bits >= 8; bits -= 8) {
                    byte = pending % 256; pending = int(pending / 256)
                    if (byte >= 32 && byte < 127) printf "%c", byte
                }
            }
            print ""
        }'
}

# Drags the knob at a point of the view straight up by the given pixels.
drag_up() {
    locate
    xdotool mousemove "$((ox + $1))" "$((oy + $2))" mousedown 1 \
        mousemove_relative --sync 0 "-$(($3 / 2))" mousemove_relative --sync 0 "-$(($3 - $3 / 2))" mouseup 1
}

# Sends the signal and waits up to 15 s for the program to end; sets status to its exit status. The shell reaps
# its children as they end and keeps their status for wait.
end_with() {
    local state=""
    kill -s "$1" "$pid"
    for _ in $(seq 150); do
        read -r _ _ state _ 2>/dev/null <"/proc/$pid/stat" || state=ended
        [ "$state" = Z ] || [ "$state" = ended ] && break
        sleep 0.1
    done
    [ "$state" = Z ] || [ "$state" = ended ] || fail "Dravok still ran 15 s after SIG$1"
    status=0
    wait "$pid" || status=$?
    pid=""
}

expect_saved() {
    [ "$status" -eq 0 ] || fail "$1: SIG$signal ended Dravok with status $status"
    [ -f "$settings" ] || fail "$1: SIG$signal left no settings file"
    grep -q '<VALUE name="shouldMuteInput" val="0"/>' "$settings" ||
        fail "$1: the input mute was not saved: $(cat "$settings")"
    saved_state | grep -q '<PARAM id="ampDrive" value="7.5"/>' ||
        fail "$1: DRIVE was not saved at 7.5; the saved state: $(saved_state)"
}

start
click 468 96 # the settings button
wait_for 40 300 '< 0.04' || fail "the settings card did not dim the window"
click 244 440 # "Audio settings..."
wait_for 476 518 '> 0.4' || fail "the audio panel did not show the input muted"
click 476 518 # the mute switch; the window loses the wrapper's "muted" bar
wait_for 476 518 '< 0.3' || fail "the input mute did not switch off"
click 546 518 # "Close"
wait_for 40 300 '> 0.05' || fail "the audio panel did not close"
# DRIVE opens at 5.0; 60 pixels up is a quarter of its 240-pixel travel over 0 .. 10.
drag_up 232 292 60
wait_for 232 262 '< 0.5' || fail "DRIVE's pointer did not leave its upright position"
end_with "$signal"
expect_saved "first run"

start
end_with "$signal"
expect_saved "after a restart"
echo "SIG$signal ended Dravok with its settings saved, and a restart brought them back"
