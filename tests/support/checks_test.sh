#!/usr/bin/env bash
# The shell tests' check of a run's exit status against what it printed holds: a run that exits 0
# after an ERROR or FATAL line fails check_told, which names the line, and a command of the users
# guide that does so fails the guide check; any other run passes.
#   checks_test.sh
set -uo pipefail
here="$(dirname "$(realpath "$0")")"
# shellcheck source=tests/support/checks.sh
. "$here/checks.sh"
headless_work

# told <exit status> <printed text>: what check_told says of the run, then its count of failed checks.
told() {
    (
        failures=0
        check_told "$1" "the run" <<<"$2"
        echo "$failures failed"
    )
}
# expect_told <exit status> <printed text> <what check_told must say>
expect_told() {
    local said
    said="$(told "$1" "$2")"
    [ "$said" = "$3" ] || fail "a run that exited with $1 after printing '$2' is told '$said', expected '$3'"
}

error="##  ERROR  ## : Cannot load the channel"
expect_told 0 "    Info      : Start"$'\n'"$error"$'\n'"    Info      : End of batch!" \
    "FAIL: the run exited with 0 after an ERROR line: $error"$'\n'"1 failed"
expect_told 0 "[3] ### FATAL ### : Out of memory" \
    "FAIL: the run exited with 0 after an ERROR line: [3] ### FATAL ### : Out of memory"$'\n'"1 failed"
expect_told 255 "$error" "0 failed"
expect_told 0 "#  WARNING  # : The state holds no upper limit" "0 failed"
expect_told 0 "    Info      : ERROR and WARNING lines are explained in the guide" "0 failed"

# The guide check, on a guide of one command whose Troubleshooting table explains the line, and a
# ravol that prints a line and exits with the status asked.
mkdir -p "$work/doc" "$work/examples"
printf '[GLOBAL]\n' >"$work/examples/none.txt"
printf '= Guide\n\n// check: run\n[source,shell]\n----\nravol -b run.txt\n----\n\n== Troubleshooting\n\n|===\n|Message |Why\n|`Cannot load the channel` |a planted line\n|===\n' \
    >"$work/doc/guide.adoc"
# guide_check_with <exit status> <printed line>: the guide check's exit status, then what it printed.
guide_check_with() {
    printf '#!/bin/sh\necho "%s"\nexit %s\n' "$2" "$1" >"$work/ravol"
    chmod +x "$work/ravol"
    local printed
    printed="$("$here/../doc/guide_check.sh" "$work/ravol" "$work/doc/guide.adoc" "$work/examples" 2>&1)"
    echo "$?"
    echo "$printed"
}
checked="$(guide_check_with 0 "    Info      : End of batch!")"
[ "$(head -1 <<<"$checked")" -eq 0 ] || fail "the guide check fails a command that exits 0 without an ERROR line: $checked"
checked="$(guide_check_with 0 "$error")"
[ "$(head -1 <<<"$checked")" -ne 0 ] || fail "the guide check passes a command that exits 0 after an ERROR line"
grep -qxF "FAIL: ravol -b run.txt exited with 0 after an ERROR line: $error" <<<"$checked" ||
    fail "the guide check does not name the ERROR line of a command that exits 0: $checked"
checked="$(guide_check_with 1 "$error")"
! grep -qF "after an ERROR line" <<<"$checked" || fail "the guide check tells a failed command as a success: $checked"

end_checks "a run that exits 0 after an ERROR line fails the shell checks"
