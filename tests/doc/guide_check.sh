#!/usr/bin/env bash
# Runs what the users guide shows, so that the guide cannot go wrong unnoticed. Every [source,ini],
# [source,shell] and [source,python] block of the guide is preceded by a comment line that says what
# to do with it:
#   // check: file <name> [full]     the block is a file: written under <name> in a fresh folder
#   // check: run [<output>...]      the block is a list of commands: run there by bash (-e), with
#                                    "ravol" and "build/release/ravol" the executable under test and
#                                    "python3" one with NumPy; each output it names must then exist
#   // check: skip <why>             not run here (needs the window, root, a cluster...)
# and what the guide prints after a run is compared with what the run gives, when the runs are full:
#   // check: prints [<file>]        before a [source] block: its lines are lines of the file, or of
#                                    what the last run block printed ("run:<name>": what the last
#                                    "ravol -b <name>.txt" printed)
#   // check: table <file>           before an AsciiDoc table: its rows are lines of the file
#   // check: quotes [<file>]        before a paragraph: each of its "quoted" or `quoted` texts that
#                                    holds a digit is in the file, or in what the last run block printed
#   // check: picture <block> [--at <z>] [<well>...]   before an image: the picture is drawn by
#                                    doc/guide/gallery.py from that block (and wells; with --at, its map
#                                    a slice at z): the digest of what it was drawn from, stored
#                                    beside it as <picture>.digest, is that of the run's, and the
#                                    picture drawn again from the run has its pixels
# Every ERROR and WARNING line that the runs print, cut or full, must be one that the Troubleshooting
# table explains (tests/doc/guide_messages.py), and no run that prints an ERROR line may exit 0.
# Files and commands share one folder in the order of the guide, which also holds a copy of the
# examples. Runs are cut to at most CHECK_ITERATIONS iterations (LAUNCH_IT; default 100) to keep the
# test short, and then nothing printed is compared. GUIDE_FULL=1 runs the examples and the files
# marked "full" as the guide shows them, the others still cut, and compares what the guide prints;
# GUIDE_REFRESH=1 with it writes what the runs give instead: each printed block and table that
# differs into the guide, each picture and its digest into the guide's images.
#   guide_check.sh <ravol executable> <users guide .adoc> <examples folder>
set -uo pipefail

ravol="$(realpath "$1")"
guide="$2"
examples="$3"
limit="${CHECK_ITERATIONS:-100}"
full="${GUIDE_FULL:-0}"
refresh="${GUIDE_REFRESH:-0}"
guide_dir="$(cd "$(dirname "$guide")" && pwd)"
images="$guide_dir/guide/images"
# shellcheck source=tests/support/checks.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
headless_work

# shorten <file>: every LAUNCH_IT above the limit cut to it, in place.
shorten() {
    awk -v limit="$limit" '
        /^[ \t]*LAUNCH_IT[ \t]*=/ { split($0, kv, "="); n = kv[2] + 0; if (n > limit || n < 0) { print "LAUNCH_IT = " limit; next } }
        { print }' "$1" >"$1.short" && mv "$1.short" "$1"
}

# The blocks of the guide, each as <number>.<kind> (its marker), <number>.text (its lines) and, for a
# block written in the guide itself, <number>.lines (its first and last line there).
blocks="$work/blocks"
mkdir -p "$blocks"
awk -v out="$blocks" -v dir="$(dirname "$guide")" '
    function open_block(kind) { n++; printf "%s\n", kind > (out "/" n ".kind"); close(out "/" n ".kind"); printf "" > (out "/" n ".text"); first = 0 }
    function close_block() { close(out "/" n ".text"); if (first) print first, last > (out "/" n ".lines"); close(out "/" n ".lines"); marker = "" }
    function take() { print > (out "/" n ".text"); if (!first) first = NR; last = NR }
    /^\/\/ check: / { marker = substr($0, 11); next }
    /^\[source,(ini|shell|python)\]/ { wanted = 1; lineno = NR; next }
    /^\[source\]$/ && marker ~ /^prints/ { wanted = 1; lineno = NR; next }
    /^----$/ && wanted == 1 { wanted = 2; open_block(marker == "" ? "missing at line " lineno : marker); next }
    /^----$/ && wanted == 2 { wanted = 0; close_block(); next }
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
    wanted == 2 { take(); next }
    /^\|===$/ && marker ~ /^table/ && table == 0 { table = 1; open_block(marker); next }
    /^\|===$/ && table == 1 { table = 0; close_block(); next }
    table == 1 { take(); next }
    marker ~ /^quotes/ && paragraph == 0 && /^[^[.\/]/ { paragraph = 1; open_block(marker) }
    paragraph == 1 && /^$/ { paragraph = 0; close_block(); next }
    paragraph == 1 { take(); next }
    marker ~ /^picture/ && /^image::/ { open_block(marker " " substr($0, 8, index($0, "[") - 8)); close_block(); next }
    /^\[/ && marker !~ /^(table|quotes|picture)/ { marker = "" }' "$guide"

run="$work/run"
mkdir -p "$run/build/release" "$run/bin"
cp -r "$examples" "$run/examples"
[ "$full" = 1 ] || for f in "$run"/examples/*.txt; do shorten "$f"; done
# The executable under test, each batch file it runs cut as above but for full runs, what it prints
# kept in $printed.
printed="$work/printed"
mkdir -p "$printed"
export GUIDE_RAVOL="$ravol" GUIDE_PRINTED="$printed"
[ "$full" = 1 ] || export GUIDE_CUT="$limit"
ln -s "$(realpath "$(dirname "${BASH_SOURCE[0]}")")/guide_ravol.sh" "$work/ravol"
ln -s "$work/ravol" "$run/build/release/ravol"
ln -s "$work/ravol" "$run/bin/ravol"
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

# compare <kind> <block text> <block number> [<file>]: what the guide prints after a run against what
# the run gives (the named file, else the output of the last run block); refreshed into the guide.
compare() {
    local kind="$1" text="$2" number="$3" source="$run/${4:-output.txt}"
    [[ "${4:-}" == run:* ]] && source="$printed/${4#run:}.txt"
    [ -e "$source" ] || { fail "$kind: ${4:-the output} was not written"; return; }
    python3 "$(dirname "${BASH_SOURCE[0]}")/guide_figures.py" "$kind" "$text" "$source" "$blocks/$number.new" ||
        if [ "$refresh" = 1 ] && [ -e "$blocks/$number.new" ] && [ -e "$blocks/$number.lines" ]; then
            refreshed=$((refreshed + 1))
        else
            fail "the guide's $kind block $number (lines $(cat "$blocks/$number.lines" 2>/dev/null)) is not what the run gives"
        fi
}

# drawn_from <option>... -- <file>...: the digest of what a picture is drawn from, the files and how.
drawn_from() {
    local options=()
    while [ "$1" != -- ]; do
        options+=("$1")
        shift
    done
    shift
    (cd "$run" && sha256sum "$@")
    [ "${#options[@]}" -eq 0 ] || echo "drawn with ${options[*]}"
}

# picture <block> [--at <z>] [<well>...] <picture name>: the picture drawn from the run's block
# (refresh), or its stored digest compared with the run's and the picture drawn again from the run
# compared with the stored one, pixel by pixel (tests/doc/picture_compare.py).
picture() {
    local name="${*: -1}" from=("${@:1:$#-1}") options=()
    if [ "${from[1]:-}" = --at ]; then
        options=(--at "${from[2]:-}")
        from=("${from[0]}" "${from[@]:3}")
    fi
    local stored="$images/$name.digest" drawn="$images/$name"
    [ "$refresh" = 1 ] || drawn="$work/redrawn/$name"
    mkdir -p "$(dirname "$drawn")"
    if ! (cd "$run" && python3 "$guide_dir/guide/gallery.py" "${from[0]}" "$drawn" "${options[@]}" "${from[@]:1}"); then
        fail "$name was not drawn from ${from[*]}"
    elif [ "$refresh" = 1 ]; then
        drawn_from "${options[@]}" -- "${from[@]}" >"$stored"
    else
        drawn_from "${options[@]}" -- "${from[@]}" | cmp -s - "$stored" ||
            fail "$name no longer shows what the run gives: ${from[*]} ${options[*]} differ from what it was drawn from ($stored)"
        python3 "$(dirname "${BASH_SOURCE[0]}")/picture_compare.py" "$images/$name" "$drawn" ||
            fail "$name is not the picture that ${from[*]} ${options[*]} draws"
    fi
}

count=0
refreshed=0
for kind_file in $(ls "$blocks"/*.kind | sort -t/ -k1 -V); do
    text="${kind_file%.kind}.text"
    number="$(basename "${kind_file%.kind}")"
    read -r kind rest <"$kind_file"
    count=$((count + 1))
    case "$kind" in
        file)
            read -r name length <<<"$rest"
            mkdir -p "$(dirname "$run/$name")"
            cp "$text" "$run/$name"
            if [ "$full" != 1 ] || [ "$length" != full ]; then shorten "$run/$name"; fi
            ;;
        run)
            (cd "$run" && bash -e "$text") >"$run/output.txt" 2>&1
            status=$?
            [ "$status" -eq 0 ] || { fail "commands exited with $status:"; cat "$text"; tail -20 "$run/output.txt"; }
            for output in $rest; do
                [ -e "$run/$output" ] || fail "$output was not written by:$(printf '\n%s' "$(cat "$text")")"
            done
            ;;
        prints | table | quotes) [ "$full" = 1 ] && compare "$kind" "$text" "$number" $rest ;;
        picture) [ "$full" = 1 ] && picture $rest ;;
        skip) ;;
        *) fail "a block of the guide says neither file, run nor skip ($kind $rest)" ;;
    esac
done
[ "$count" -gt 0 ] || fail "no block found in $guide"
# Every ERROR and WARNING line the runs printed is one the Troubleshooting table explains.
touch "$printed/.all"
python3 "$(dirname "${BASH_SOURCE[0]}")/guide_messages.py" "$guide" "$printed/.all" ||
    fail "the guide's runs print messages its Troubleshooting table does not explain"

# An ERROR line means a failure: no run exits 0 after one (tests/doc/guide_ravol.sh).
if [ -e "$printed/.told_success" ]; then
    while read -r told; do fail "$told"; done <"$printed/.told_success"
fi

# The refreshed blocks written into the guide, from its end so that the line numbers hold.
if [ "$refreshed" -gt 0 ]; then
    for new in $(ls "$blocks"/*.new | sort -t/ -k1 -V -r); do
        read -r first last <"${new%.new}.lines"
        { head -n $((first - 1)) "$guide"; cat "$new"; tail -n +$((last + 1)) "$guide"; } >"$work/guide.adoc"
        cat "$work/guide.adoc" >"$guide"
    done
    echo "$refreshed printed block(s) of the guide refreshed from the runs"
fi

runs="runs cut to $limit iterations"
[ "$full" = 1 ] && runs="the examples and the files marked full run whole, the other $runs"
end_checks "all $count blocks of the guide checked, $runs"
