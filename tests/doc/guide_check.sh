#!/usr/bin/env bash
# Runs what the users guide shows, so that the guide cannot go wrong unnoticed. Every [source,ini],
# [source,shell] and [source,python] block of the guide is preceded by a comment line that says what
# to do with it:
#   // check: file <name>            the block is a file: written under <name> in a fresh folder
#   // check: run [<output>...]      the block is a list of commands: run there by bash (-e), with
#                                    "ravol" and "build/release/ravol" the executable under test and
#                                    "python3" one with NumPy; each output it names must then exist
#   // check: skip <why>             not run here (needs the window, root, a cluster...)
# Files and commands share one folder in the order of the guide, which also holds a copy of the
# examples. Runs are cut to at most CHECK_ITERATIONS iterations (LAUNCH_IT) to keep the test short.
#   guide_check.sh <ravol executable> <users guide .adoc> <examples folder>
set -uo pipefail

ravol="$(realpath "$1")"
guide="$2"
examples="$3"
limit="${CHECK_ITERATIONS:-100}"
# shellcheck source=tests/support/checks.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
headless_work

# shorten <file>: every LAUNCH_IT above the limit cut to it, in place.
shorten() {
    awk -v limit="$limit" '
        /^[ \t]*LAUNCH_IT[ \t]*=/ { split($0, kv, "="); n = kv[2] + 0; if (n > limit || n < 0) { print "LAUNCH_IT = " limit; next } }
        { print }' "$1" >"$1.short" && mv "$1.short" "$1"
}

# The blocks of the guide, each as <number>.<kind> (its marker) and <number>.text (its lines).
blocks="$work/blocks"
mkdir -p "$blocks"
awk -v out="$blocks" -v dir="$(dirname "$guide")" '
    /^\/\/ check: / { marker = substr($0, 11); next }
    /^\[source,(ini|shell|python)\]/ { wanted = 1; lineno = NR; next }
    /^----$/ && wanted == 1 { wanted = 2; n++; printf "%s\n", (marker == "" ? "missing at line " lineno : marker) > (out "/" n ".kind"); printf "" > (out "/" n ".text"); next }
    /^----$/ && wanted == 2 { wanted = 0; marker = ""; close(out "/" n ".text"); close(out "/" n ".kind"); next }
    wanted == 2 && /^include::.*\[\]$/ {
        path = dir "/" substr($0, 10, length($0) - 11)
        if ((getline line < path) < 0) {
            close(out "/" n ".kind")
            print "unreadable include " path > (out "/" n ".kind")
            next
        }
        do print line > (out "/" n ".text"); while ((getline line < path) > 0)
        close(path)
        next
    }
    wanted == 2 { print > (out "/" n ".text"); next }
    /^\[/ { marker = "" }' "$guide"

run="$work/run"
mkdir -p "$run/build/release" "$run/bin"
cp -r "$examples" "$run/examples"
for f in "$run"/examples/*.txt; do shorten "$f"; done
ln -s "$ravol" "$run/build/release/ravol"
ln -s "$ravol" "$run/bin/ravol"
# The recipes' "python3" is the first one on the PATH that has NumPy (a Python of one's own may come
# first without it; Debian's python3-numpy gives the system's).
for python in $(type -ap python3) /usr/bin/python3; do
    if "$python" -c "import numpy" 2>/dev/null; then
        ln -s "$python" "$run/bin/python3"
        break
    fi
done
[ -e "$run/bin/python3" ] || fail "no python3 with NumPy for the guide's recipes (install python3-numpy)"
export PATH="$run/bin:$PATH"

count=0
for kind_file in $(ls "$blocks"/*.kind | sort -t/ -k1 -V); do
    text="${kind_file%.kind}.text"
    read -r kind rest <"$kind_file"
    count=$((count + 1))
    case "$kind" in
        file)
            mkdir -p "$(dirname "$run/$rest")"
            cp "$text" "$run/$rest"
            shorten "$run/$rest"
            ;;
        run)
            (cd "$run" && bash -e "$text") >"$run/log.txt" 2>&1
            status=$?
            [ "$status" -eq 0 ] || { fail "commands exited with $status:"; cat "$text"; tail -20 "$run/log.txt"; }
            for output in $rest; do
                [ -e "$run/$output" ] || fail "$output was not written by:$(printf '\n%s' "$(cat "$text")")"
            done
            ;;
        skip) ;;
        *) fail "a block of the guide says neither file, run nor skip ($kind $rest)" ;;
    esac
done
[ "$count" -gt 0 ] || fail "no block found in $guide"

end_checks "all $count blocks of the guide checked"
