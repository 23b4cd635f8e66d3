#!/usr/bin/env bash
# Runs the ravol executable as a user would, without any display: exit codes, help, errors,
# a small batch run whose outputs must be byte-identical from one run to the next, and the examples.
# Each part is a ctest entry of its own, so that ctest spreads them over the cores.
#   ravol_cli_test.sh <ravol executable> <test data folder> <examples folder> options|twice|<example>
set -uo pipefail

ravol="$1"
data="$2"
examples="$3"
part="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# expect_run <expected exit code> <text expected in the output> <arguments...>
expect_run() {
    local code="$1" text="$2"
    shift 2
    local out status
    out="$("$ravol" "$@" 2>&1)"
    status=$?
    [ "$status" -eq "$code" ] || fail "ravol $* exited with $status, expected $code"
    grep -qF -- "$text" <<<"$out" || fail "ravol $* did not print '$text'"
    # Only a start without -h, errors or -b reaches the toolkit.
    if [ "$#" -gt 0 ] && grep -qF "Unable to initialize GTK+" <<<"$out"; then
        fail "ravol $* tried to start the window"
    fi
}

options() {
    expect_run 255 "Displays Help on the command line parameters" -h
    expect_run 255 "Launch in Verbose mode" -h
    expect_run 255 "No splash screen at startup" -h
    expect_run 255 "Launch in Batch mode" --help
    expect_run 255 "Unexpected parameter '/h'" /h
    expect_run 255 "Unknown option '-x'" -x
    expect_run 255 "Option 'b' requires a value." -b
    expect_run 255 "Unable to initialize GTK+, is DISPLAY set properly?"
    expect_run 255 "##  ERROR  ## : Error loading batch file!" -b "$work/missing.txt"
    expect_run 255 "##  ERROR  ## : Error loading batch file!" -s -b "$work/missing.txt"
    expect_run 255 "Ravol (" -v -b "$work/missing.txt"
}

# A whole batch run, twice, in two folders: the outputs must match byte for byte.
twice() {
    for run in one two; do
        mkdir -p "$work/$run/out"
        (cd "$work/$run" && "$ravol" -s -b "$data/small.txt" >log.txt 2>&1)
        status=$?
        [ "$status" -eq 0 ] || { fail "the small batch run $run exited with $status"; cat "$work/$run/log.txt"; }
    done
    for f in "$work"/one/out/*; do
        name="$(basename "$f")"
        cmp -s "$f" "$work/two/out/$name" || fail "output $name differs between two runs"
    done
    [ -s "$work/one/out/small_block.kvx" ] || fail "the small batch run wrote no block"
}

# Every bundled example runs as make run runs the fluvial one (a copy in out/, started from the
# folder above), shortened to 200 iterations to keep the test quick.
# run_example <name> <expected output files...>
run_example() {
    local name="$1"
    shift
    local dir="$work/examples/$name"
    mkdir -p "$dir/out"
    sed 's/^LAUNCH_IT = .*/LAUNCH_IT = 200/' "$examples/$name.txt" >"$dir/out/$name.txt"
    cp -r "$examples/wells" "$dir/out/"
    (cd "$dir" && "$ravol" -b "out/$name.txt" >log.txt 2>&1)
    local status=$?
    [ "$status" -eq 0 ] || { fail "example $name exited with $status"; tail -20 "$dir/log.txt"; }
    for f in "$@"; do
        [ -s "$dir/out/$f" ] || fail "example $name wrote no $f"
    done
}

case "$part" in
    options) options ;;
    twice) twice ;;
    fluvial) run_example fluvial fluvial.kvx fluvial_topo.kvx "fluvial.slice_z=1.kvx" fluvial_histo.csv w_148_82.rvw fluvial.csv ;;
    turbidite) run_example turbidite turbidite.kvx turbidite_topo.kvx turbidite.csv ;;
    conditioned) run_example conditioned conditioned.kvx conditioned_wells.csv ;;
    *) fail "unknown part $part" ;;
esac

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all command-line checks of $part passed"
