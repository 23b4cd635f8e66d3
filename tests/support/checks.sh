# shellcheck shell=bash
# Sourced by the shell tests: a count of failed checks, the end that reports it, the private folder
# of a run without a display, and the check that a run exiting 0 printed no ERROR line.

failures=0

# fail <what>: one failed check, said at once; the script goes on with the next.
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# end_checks <what passed>: exit 1 after any failed check, else say what passed.
end_checks() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures check(s) failed"
        exit 1
    fi
    echo "$*"
}

# headless_work: a private folder in $work, removed at exit, and no display, so that only the batch
# path can run.
headless_work() {
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
    unset DISPLAY WAYLAND_DISPLAY
}

# error_with_success <exit status> < <what the run printed>: the first ERROR or FATAL line of a run
# that exited 0, and true when there is one. An ERROR line means that the run or one of its
# instructions failed: never with exit 0.
error_with_success() {
    [ "$1" -eq 0 ] && grep -m 1 -F -e "##  ERROR  ## : " -e "### FATAL ### : "
}

# check_told <exit status> <what ran> < <what it printed>: one failed check, naming the line, for a
# run that exited 0 after an ERROR line.
check_told() {
    local line
    if line="$(error_with_success "$1")"; then fail "$2 exited with 0 after an ERROR line: $line"; fi
}
