#!/usr/bin/env bash
# Runs the ravol executable as a user would, without any display: exit codes, help, errors, the
# libraries it loads, a small batch run whose outputs must be byte-identical from one run to the
# next, and the examples.
# Each part is a ctest entry of its own, so that ctest spreads them over the cores.
#   ravol_cli_test.sh <ravol executable> <test data folder> <examples folder> \
#       options|libraries|window_module|twice|full_disk|<example>
set -uo pipefail

ravol="$1"
data="$2"
examples="$3"
part="$4"
# shellcheck source=tests/support/checks.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
headless_work

# expect_run <expected exit code> <text expected in the output> <arguments...>
expect_run() {
    local code="$1" text="$2"
    shift 2
    local out status
    out="$("$ravol" "$@" 2>&1)"
    status=$?
    [ "$status" -eq "$code" ] || fail "ravol $* exited with $status, expected $code"
    check_told "$status" "ravol $*" <<<"$out"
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
    expect_run 255 "##  ERROR  ## : Error loading batch file!" -b "$work/missing.txt"
    expect_run 255 "##  ERROR  ## : Error loading batch file!" -s -b "$work/missing.txt"
    expect_run 255 "Ravol (" -v -b "$work/missing.txt"
    unopened
    refusals
}

# as_reader <command...>: runs the command as a user whom file modes bind (root reads any file).
as_reader() {
    if [ "$(id -u)" -eq 0 ]; then
        setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
    else
        "$@"
    fi
}
# A batch file that does not open is refused with the system's reason, or with what stands at its name.
unopened() {
    expect_run 255 "Error opening batch file: $work/missing.txt: No such file or directory" -b "$work/missing.txt"
    mkdir -p "$work/folder.txt"
    expect_run 255 "Error opening batch file: $work/folder.txt is a folder, not a regular file" \
        -b "$work/folder.txt"
    mkdir -p "$work/private"
    chmod 755 "$work" "$work/private"
    printf '[GLOBAL]\n' >"$work/private/run.txt"
    chmod 000 "$work/private/run.txt"
    local out status
    out="$(as_reader "$ravol" -b "$work/private/run.txt" 2>&1)"
    status=$?
    [ "$status" -eq 255 ] || fail "an unreadable batch file exited with $status, expected 255: $out"
    check_told "$status" "an unreadable batch file" <<<"$out"
    grep -qF "Error opening batch file: $work/private/run.txt: Permission denied" <<<"$out" ||
        fail "an unreadable batch file did not say why: $out"
}

# A failed batch always ends with its failure line, whatever TRACE_LEVEL says; a whole number is the
# whole value, and TRACE_LEVEL lies between 1 and 6.
# batch_file <name> <global lines> <sequence lines>: writes a small batch file and prints its path.
batch_file() {
    printf '[GLOBAL]\nTOPO_FILE = %s\n%b[NEW_SEQ]\nDOMAIN_NX = 20\nDOMAIN_NY = 20\nLAUNCH_IT = 2\n%b' \
        "$work/refusals/topo.kvx" "$2" "$3" >"$work/refusals/$1.txt"
    echo "$work/refusals/$1.txt"
}
refusals() {
    mkdir -p "$work/refusals"
    # A centerline file the run cannot read: the batch fails once it runs, with the reader's reason.
    printf 'N_DIMENSIONS=4D\nN_POINTS=1\n~Ascii\n1 2\n' >"$work/refusals/line.txt"
    expect_run 255 "Invalid value for N_DIMENSIONS: should be 2D or 3D" -b "$(batch_file bad_line "" \
        "NEW_CL_FILE = $work/refusals/line.txt\n")"
    local level
    for level in 1 2 3 4 5 6; do
        expect_run 255 "##  ERROR  ## : Error launching batch!" -b "$(batch_file "level$level" \
            "TRACE_LEVEL = $level\n" "NEW_CL_FILE = $work/refusals/line.txt\n")"
    done
    # -v keeps the debug lines of the whole run, whatever level the file asks for.
    expect_run 0 "    Info      : End of batch!" -v -b "$(batch_file quiet "TRACE_LEVEL = 3\n" "")"
    expect_run 0 "  Reading line: LAUNCH_IT = 2" -v -b "$(batch_file quiet "TRACE_LEVEL = 3\n" "")"
    for level in 0 -1; do
        expect_run 255 "Wrong TRACE_LEVEL value" -b "$(batch_file level "TRACE_LEVEL = $level\n" "")"
        expect_run 255 "##  ERROR  ## : Error loading batch file!" -b "$(batch_file level "TRACE_LEVEL = $level\n" "")"
    done
    local value
    for value in 5.5 "5 6" nan "" 1e3 0x10 5.0; do
        expect_run 255 "SIM_SEED takes a whole number, not '$value'" -b \
            "$(batch_file seed "TRACE_LEVEL = 1\n" "SIM_SEED = $value\n")"
    done
    expect_run 0 "End of batch!" -b "$(batch_file seed "" "SIM_SEED = 5   # five\n")"
    # A keyword that cannot act where it stands stops the batch before anything runs or is written.
    local seq="a [NEW_SEQ] section" global="the [GLOBAL] section"
    refused_keyword "" "NEW_CL_FLIE = cl.txt\n" "line 'NEW_CL_FLIE = cl.txt': NEW_CL_FLIE is not a keyword of $seq"
    refused_keyword "" "snap_load_dir = snap\n" \
        "snap_load_dir is not a keyword of $seq (keywords are in capitals: SNAP_LOAD_DIR)"
    refused_keyword "" "FOO_BAR = 3\n" "line 'FOO_BAR = 3': FOO_BAR is not a keyword of $seq"
    refused_keyword "" "STATS_IT = 10\n" "STATS_IT belongs to $global, not to $seq"
    refused_keyword "SNAP_LOAD_DIRR = snap\n" "" "SNAP_LOAD_DIRR is not a keyword of $global"
    refused_keyword "LAUNCH_IT = 10\n" "" "LAUNCH_IT belongs to $seq, not to $global"
    # So does any line that is no comment, blank, header or keyword line, wherever it stands.
    local line="Line refused in batch file $work/refusals/keyword.txt"
    refused_keyword "" "SNAP_SAVE_DIR snap\n" "$line, line 'SNAP_SAVE_DIR snap': a line is KEYWORD = value"
    refused_keyword "" "=\n" "$line, line '=': no keyword stands before '='"
    refused_keyword "" "SNAP_LOAD_DIR =\n" "line 'SNAP_LOAD_DIR =': SNAP_LOAD_DIR is given no value"
    refused_keyword "" "[new_seq]\nLAUNCH_IT = 2\n" \
        "line '[new_seq]': write the section header [NEW_SEQ], in capitals and without blanks"
    refused_keyword "" "[NEW_SEQ]\nLAUNCH_IT = 2\n[GLOBAL]\n" \
        "line '[GLOBAL]': a batch file holds one [GLOBAL] section, at its top"
    # So does a whole number beyond what its keyword holds, never read as another value.
    local value_line="Value refused in batch file $work/refusals/keyword.txt"
    local beyond="is out of [-2147483648, 2147483646], the whole numbers"
    refused_keyword "TRACE_LEVEL = 4294967296\n" "" \
        "$value_line, line 'TRACE_LEVEL = 4294967296': TRACE_LEVEL = 4294967296 $beyond TRACE_LEVEL holds"
    refused_keyword "" "LAUNCH_IT = 10000000000\nZUL_TOPO = 50\n" \
        "$value_line, line 'LAUNCH_IT = 10000000000': LAUNCH_IT = 10000000000 $beyond LAUNCH_IT holds"
    # Lines as editors on Windows write them: a byte-order mark and carriage returns.
    printf '\xEF\xBB\xBF[GLOBAL] # outputs\r\nTOPO_FILE = %s\r\n[NEW_SEQ] # first\r\nDOMAIN_NX = 20\r\n' \
        "$work/refusals/topo=1.kvx" >"$work/refusals/windows.txt"
    printf 'DOMAIN_NY = 20\r\nCHNL_WIDTH = 45 # default = 30\r\nLAUNCH_IT = 2\r\nZUL_TYPE = 0\r\n' \
        >>"$work/refusals/windows.txt"
    expect_run 0 "End of batch!" -b "$work/refusals/windows.txt"
    [ -s "$work/refusals/topo=1.kvx" ] || fail "a batch file written on Windows wrote no topography"
}
# refused_keyword <global lines> <sequence lines> <text expected>
refused_keyword() {
    rm -f "$work/refusals/topo.kvx"
    expect_run 255 "$3" -b "$(batch_file keyword "$1" "$2")"
    [ ! -e "$work/refusals/topo.kvx" ] || fail "a batch refused for a keyword wrote its output"
}

# Help and batches load no library of the toolkit, GTK, X or OpenGL: the executable needs none of
# them, and the loader, told to report every file it maps (LD_DEBUG), maps none in a real run.
toolkit='lib(wx_|gtk|gdk|glib|gobject|gio|cairo|pango|X11|xcb|GL|OpenGL|EGL|glut)'
# loaded <arguments...>: the names of the shared libraries that "ravol <arguments>" maps, one a line;
# what it printed and its exit status kept in $work/ld.
loaded() {
    rm -rf "$work/ld" && mkdir -p "$work/ld/out"
    (cd "$work/ld" && LD_DEBUG=files LD_DEBUG_OUTPUT="$work/ld/trace" "$ravol" "$@" >"$work/ld/printed" 2>&1)
    echo $? >"$work/ld/status"
    sed -n 's/.*file=\([^ ]*\) .*generating link map.*/\1/p' "$work"/ld/trace.* | sort -u
}
# loads_no_toolkit <arguments...>
loads_no_toolkit() {
    local libraries
    libraries="$(loaded "$@")"
    check_told "$(cat "$work/ld/status")" "ravol $*" <"$work/ld/printed"
    grep -q "libstdc++" <<<"$libraries" || fail "no library seen loaded by ravol $*"
    grep -E "$toolkit" <<<"$libraries" && fail "ravol $* loaded the libraries above"
}
libraries() {
    readelf -d "$ravol" | grep -E "NEEDED.*$toolkit" && fail "the ravol executable needs the libraries above"
    loads_no_toolkit -h
    loads_no_toolkit -b "$data/small.txt"
}

# expect_window <text> <what lies beside the executable>: a window start fails and prints the text.
expect_window() {
    local text="$1" out status
    out="$(cd "$work/bare/run" && LD_LIBRARY_PATH="$work/bare/run" "$bare" -s 2>&1)"
    status=$?
    [ "$status" -eq 255 ] || fail "a window start beside $2 exited with $status, expected 255"
    grep -qF -- "$text" <<<"$out" || fail "a window start beside $2 did not print '$text': $out"
}
# The window start, in a build with the window: without a display it fails in the toolkit, which
# it loads from the module beside the executable.
window_module() {
    expect_run 255 "Unable to initialize GTK+, is DISPLAY set properly?"
    grep -q "libwx_" <<<"$(loaded -s)" || fail "ravol -s did not load the toolkit"

    # Without its window module beside it, the executable still runs batches; a window start says
    # what is wrong and fails, whatever the working folder or LD_LIBRARY_PATH offer.
    bare="$work/bare/bin/ravol"
    mkdir -p "$work/bare/bin" "$work/bare/run/out"
    cp "$(readlink -f "$ravol")" "$bare"
    cp "$data/small.txt" "$work/bare/run/"
    cp "$(dirname "$(readlink -f "$ravol")")/ravol_window.so" "$work/bare/run/"
    (cd "$work/bare/run" && "$bare" -b small.txt >log.txt 2>&1)
    local status=$?
    [ "$status" -eq 0 ] || fail "ravol without its window module did not run a batch: $(tail -3 "$work/bare/run/log.txt")"
    check_told "$status" "ravol without its window module" <"$work/bare/run/log.txt"
    [ -s "$work/bare/run/out/small_block.kvx" ] || fail "ravol without its window module wrote no block"
    expect_window "The window cannot open: its module $work/bare/bin/ravol_window.so is missing." "no module"
    printf 'not a module\n' >"$work/bare/bin/ravol_window.so"
    expect_window "The window cannot open: its module $work/bare/bin/ravol_window.so cannot be loaded: " \
        "a broken module"
}

# A whole batch run, twice, in two folders: the outputs must match byte for byte.
twice() {
    for run in one two; do
        mkdir -p "$work/$run/out"
        (cd "$work/$run" && "$ravol" -s -b "$data/small.txt" >log.txt 2>&1)
        status=$?
        [ "$status" -eq 0 ] || { fail "the small batch run $run exited with $status"; cat "$work/$run/log.txt"; }
        check_told "$status" "the small batch run $run" <"$work/$run/log.txt"
    done
    for f in "$work"/one/out/*; do
        name="$(basename "$f")"
        cmp -s "$f" "$work/two/out/$name" || fail "output $name differs between two runs"
    done
    [ -s "$work/one/out/small_block.kvx" ] || fail "the small batch run wrote no block"
}

# As on a full disk: the child's writes are limited to one block (ulimit -f, the signal ignored as a
# full disk gives none), whatever the machine's disk holds. The batch fails with an error line, every
# output that stood before keeps what it held, and no temporary is left.
full_disk() {
    local dir="$work/full"
    mkdir -p "$dir/out"
    printf 'older statistics\n' >"$dir/out/small_stats.csv"
    printf 'older histogram\n' >"$dir/out/small_histo.csv"
    (cd "$dir" && bash -c 'ulimit -f 1; trap "" XFSZ; exec "$0" -b "$1"' "$ravol" "$data/small.txt" >log.txt 2>&1)
    local status=$?
    [ "$status" -ne 0 ] || fail "a batch whose writes fail exited with 0"
    grep -qF "##  ERROR  ## : " "$dir/log.txt" || fail "a batch whose writes fail printed no error: $(tail -5 "$dir/log.txt")"
    [ "$(cat "$dir/out/small_stats.csv")" = "older statistics" ] || fail "the older statistics were lost"
    [ "$(cat "$dir/out/small_histo.csv")" = "older histogram" ] || fail "the older histogram was lost"
    [ -z "$(find "$dir" -name '*.part')" ] || fail "a failed write left its temporary: $(find "$dir" -name '*.part')"
    [ -z "$(find "$dir/out" -empty)" ] || fail "a failed write left empty files: $(find "$dir/out" -empty)"
}

# Every bundled example runs from any folder: a copy in batch/, started from the folder elsewhere/
# beside it, shortened to <iterations>, still long enough to pass its regional and local avulsions,
# its splays and its cut-offs, and prints no warning. The outputs without a name land beside the copy, the named ones in the
# working folder; every output must match, byte for byte, the digest stored in
# tests/data/cli/digests/<name>.sha256. With RAVOL_REFRESH_DIGESTS=1 the digests are written there
# instead (tests/cli/refresh_example_digests.sh).
# run_example <name> <iterations> <expected output files, "<folder>/<file>"...>
run_example() {
    local name="$1" iterations="$2"
    shift 2
    local dir="$work/examples/$name"
    mkdir -p "$dir/batch" "$dir/elsewhere"
    sed "s/^LAUNCH_IT = .*/LAUNCH_IT = $iterations/" "$examples/$name.txt" >"$dir/batch/$name.txt"
    cp -r "$examples/wells" "$dir/batch/"
    (cd "$dir/elsewhere" && "$ravol" -b "../batch/$name.txt" >../log.txt 2>&1)
    local status=$?
    [ "$status" -eq 0 ] || { fail "example $name exited with $status"; tail -20 "$dir/log.txt"; }
    check_told "$status" "example $name" <"$dir/log.txt"
    # A warning asks the user to act: an example has nothing to act on.
    ! grep -F "WARNING" "$dir/log.txt" || fail "example $name printed warnings (above)"
    for f in "$@"; do
        [ -s "$dir/$f" ] || fail "example $name wrote no $f"
    done
    local stored="$data/digests/$name.sha256" digests
    digests="$(cd "$dir" && find batch elsewhere -path batch/wells -prune -o -type f ! -name "$name.txt" -print |
        LC_ALL=C sort -t/ -k2 | xargs -d '\n' sha256sum | sed 's|  [a-z]*/|  |')"
    if [ "${RAVOL_REFRESH_DIGESTS:-0}" = 1 ]; then
        # Only a run that passed every check sets the digests.
        [ "$failures" -eq 0 ] && mkdir -p "$data/digests" && printf '%s\n' "$digests" >"$stored"
    elif ! diff -u "$stored" - <<<"$digests"; then
        fail "example $name: outputs differ from the digests stored in $stored (diff above)"
    fi
}

case "$part" in
    options) options ;;
    libraries) libraries ;;
    window_module) window_module ;;
    twice) twice ;;
    full_disk) full_disk ;;
    fluvial)
        run_example fluvial 3200 batch/fluvial.kvx elsewhere/fluvial_topo.kvx "batch/fluvial.slice_z=1.kvx" \
            batch/fluvial_histo.csv batch/w_148_82.rvw batch/fluvial_outw_histo.csv batch/fluvial.csv
        ;;
    turbidite) run_example turbidite 500 batch/turbidite.kvx elsewhere/turbidite_topo.kvx batch/turbidite.csv ;;
    conditioned) run_example conditioned 2000 batch/conditioned.kvx elsewhere/conditioned_wells.csv ;;
    *) fail "unknown part $part" ;;
esac

end_checks "all command-line checks of $part passed"
