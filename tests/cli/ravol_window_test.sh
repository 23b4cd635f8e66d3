#!/usr/bin/env bash
# Starts the window as a user would, on a private X server: "ravol -s" must show a top-level
# window titled "Ravol" with more than one colour, and a doc folder without images must not hold
# the window back behind a 5-second splash.
#   ravol_window_test.sh <ravol executable> <window_probe executable>
set -uo pipefail

ravol="$1"
probe="$2"
work="$(mktemp -d)"
# The temporary project of every start goes to a private folder, not the user's.
export TMPDIR="$work"
xvfb=""
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=tests/support/checks.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

# Xvfb writes its display number on the descriptor once it accepts connections. It ends with this
# script however the script ends (killed at ctest's time limit, the cleanup skipped).
mkfifo "$work/display"
setpriv --pdeathsig TERM Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
read -r number <"$work/display" || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$number" GDK_BACKEND=x11
unset WAYLAND_DISPLAY

# window_after <executable> <arguments...>: starts the window once the probe listens to the server
# and prints, once the "Ravol" window is shown, "<ms> <size> <colours> <ms> <size>", the last two for
# a window mapped before it (a splash screen) or "-1 0x0"; the order is the server's. Then ends the
# process. A process that ends before its window came prints an empty line at once, its exit status
# written at the end of its log.
window_after() {
    rm -f "$work/probe"
    mkfifo "$work/probe"
    "$probe" Ravol 120 >"$work/probe" &
    local watcher=$!
    exec 4<"$work/probe"
    local line=""
    read -r line <&4
    if [ "$line" = ready ]; then
        # Marked, so that any process it leaves behind (a fork, a detached window) is found.
        RAVOL_WINDOW_MARK="$work" "$@" >"$work/log.txt" 2>&1 &
        app=$!
        local ended=""
        wait -n -p ended "$watcher" "$app"
        local status=$?
        if [ "$ended" = "$app" ]; then
            app=""
            echo "the process ended with status $status before its window came" >>"$work/log.txt"
            kill "$watcher" 2>/dev/null
        fi
        line=""
        read -r line <&4
        echo "$line"
        if [ -n "$app" ]; then
            kill "$app" 2>/dev/null
            wait "$app" 2>/dev/null
            app=""
        fi
    fi
    exec 4<&-
    wait "$watcher" 2>/dev/null
}

# The processes that carry the mark of the window's start.
marked() {
    local environ
    for environ in /proc/[0-9]*/environ; do
        grep -qzx "RAVOL_WINDOW_MARK=$work" "$environ" 2>/dev/null && echo "${environ//[^0-9]/}"
    done
}

read -r ms size colours splash_ms splash_size < <(window_after "$ravol" -s)
# Ended by the process id its shell got, the window leaves no process behind.
left=$(marked)
[ -z "$left" ] || fail "ravol -s ended by its process id left the processes $left running"
[ -n "${colours:-}" ] && [ "$colours" -gt 1 ] ||
    { fail "ravol -s showed no window titled Ravol with more than one colour (${size:-none})"; cat "$work/log.txt"; }
[ "${splash_ms:--1}" -eq -1 ] || fail "ravol -s showed a splash screen ($splash_size)"
grep -q "Ravol (" "$work/log.txt" || fail "ravol -s printed no banner"

# With its image the splash screen comes first and holds the window back 5 s; without images in
# the doc folder there is no splash, hence no pause.
read -r ms _ colours splash_ms splash_size < <(window_after "$ravol")
if [ -z "${colours:-}" ] || [ "${splash_ms:--1}" -lt 0 ]; then
    fail "ravol showed no splash screen before the window (window after ${ms:-never} ms)"
else
    [ $((ms - splash_ms)) -ge 4900 ] || fail "the window came $((ms - splash_ms)) ms after the splash screen, not 5 s"
fi
with_splash="$ms"
mkdir -p "$work/bare/bin" "$work/bare/doc"
cp "$(readlink -f "$ravol")" "$(dirname "$(readlink -f "$ravol")")/ravol_window.so" "$work/bare/bin/"
read -r ms _ colours splash_ms splash_size < <(window_after "$work/bare/bin/ravol")
[ -n "${colours:-}" ] && [ "$colours" -gt 1 ] || { fail "without images no window came"; cat "$work/log.txt"; }
[ "${splash_ms:--1}" -eq -1 ] || fail "without images a splash screen ($splash_size) came before the window"

end_checks "all window start-up checks passed (ravol -s: $size, $colours colours; the window after $with_splash ms with the splash, $ms ms without images)"
