#!/usr/bin/env bash
# Starts the window as a user would, on a private X server: "ravol -s" must show a top-level
# window titled "Ravol" with more than one colour, and a doc folder without images must not hold
# the window back behind a 5-second splash.
#   ravol_window_test.sh <ravol executable> <window_probe executable>
set -uo pipefail

ravol="$1"
probe="$2"
work="$(mktemp -d)"
xvfb=""
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Xvfb writes its display number on the descriptor once it accepts connections.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
read -r number <"$work/display" || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$number" GDK_BACKEND=x11
unset WAYLAND_DISPLAY

# window_after <executable> <arguments...>: starts the window, prints "<ms> <size> <colours>" once the
# "Ravol" window is shown (nothing when it never is), then ends the process.
window_after() {
    "$@" >"$work/log.txt" 2>&1 &
    app=$!
    "$probe" Ravol 60
    kill "$app" 2>/dev/null
    wait "$app" 2>/dev/null
    app=""
}

read -r ms size colours < <(window_after "$ravol" -s)
[ -n "${colours:-}" ] && [ "$colours" -gt 1 ] ||
    { fail "ravol -s showed no window titled Ravol with more than one colour (${size:-none})"; cat "$work/log.txt"; }
grep -q "Ravol (" "$work/log.txt" || fail "ravol -s printed no banner"

# The splash holds the window back 5 s; without images in the doc folder nothing holds it.
mkdir -p "$work/bare/bin" "$work/bare/doc"
cp "$(readlink -f "$ravol")" "$work/bare/bin/ravol"
read -r bare _ _ < <(window_after "$work/bare/bin/ravol")
read -r splash _ _ < <(window_after "$ravol")
if [ -z "${bare:-}" ] || [ -z "${splash:-}" ]; then
    fail "the window did not come (without images: ${bare:-never}, with the splash: ${splash:-never})"
else
    [ "$splash" -ge 5000 ] || fail "with the splash the window came after $splash ms, before the 5-second pause"
    [ "$bare" -le $((splash - 2500)) ] || fail "without images the window came after $bare ms, as late as with the splash ($splash ms)"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all window start-up checks passed (ravol -s: $size, $colours colours, ${ms} ms; without images: $bare ms; with the splash: $splash ms)"
