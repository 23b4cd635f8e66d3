# shellcheck shell=bash
# Sourced by the shell tests: a count of failed checks, the end that reports it, and the private
# folder of a run without a display.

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
