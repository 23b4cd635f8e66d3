#!/usr/bin/env bash
# The time-limit check names an entry without TIMEOUT and passes entries that have one; and a
# TIMEOUT fails an entry that hangs, in a build that does not include the CTest module.
# Usage: check_test_timeouts_test.sh
set -uo pipefail
check=$(dirname "$(realpath "$0")")/check_test_timeouts.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}

# A build folder of two entries as cmake writes them, one in a subfolder.
mkdir -p "$work/build/sub"
cat >"$work/build/CTestTestfile.cmake" <<'TESTS'
add_test(hangs "sleep" "60")
set_tests_properties(hangs PROPERTIES TIMEOUT 1)
subdirs("sub")
TESTS
printf 'add_test(quick "true")\nset_tests_properties(quick PROPERTIES TIMEOUT 5 COST 100)\n' >"$work/build/sub/CTestTestfile.cmake"

output=$("$check" "$work/build") || fail "entries that all have a time limit fail the check: $output"

printf 'add_test(unbounded "true")\nset_tests_properties(unbounded PROPERTIES COST 100)\n' \
    >>"$work/build/sub/CTestTestfile.cmake"
if output=$("$check" "$work/build"); then
    fail "an entry without TIMEOUT passes the check"
elif [ "$output" != "unbounded: no TIMEOUT" ]; then
    fail "the check does not name the entry without TIMEOUT alone: $output"
fi

: >"$work/build/CTestTestfile.cmake"
rm -r "$work/build/sub"
"$check" "$work/build" >/dev/null && fail "a folder without entries passes the check"

# The hanging entry ends at its limit, not after its 60 seconds, and fails.
cat >"$work/build/CTestTestfile.cmake" <<'TESTS'
add_test(hangs "sleep" "60")
set_tests_properties(hangs PROPERTIES TIMEOUT 1)
TESTS
start=$SECONDS
if output=$(cd "$work/build" && ctest 2>&1); then
    fail "an entry past its TIMEOUT passes"
elif ! grep -q "Timeout" <<<"$output"; then
    fail "the entry past its TIMEOUT fails for another reason: $output"
fi
[ $((SECONDS - start)) -lt 30 ] || fail "the entry past its TIMEOUT ran $((SECONDS - start)) s"

if [ "$failures" -ne 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "The time-limit check holds"
