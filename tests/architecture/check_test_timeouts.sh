#!/usr/bin/env bash
# Every ctest entry of a build has a time limit (its TIMEOUT property), so that a test that hangs
# fails there instead of holding `make test` until CI cuts it. Prints each entry without one and fails
# on any, and when ctest lists no entry at all.
# Usage: check_test_timeouts.sh <build folder>
set -uo pipefail
build=$(realpath "${1:?build folder}") || exit 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# ctest writes its log under the folder it reads: it reads a copy of the test files, so that the log
# of a ctest running this check is left alone.
(cd "$build" && find . -name CTestTestfile.cmake -exec cp --parents {} "$work" \;) || exit 2
listing=$(cd "$work" && ctest --show-only=json-v1) || { echo "ctest could not list the entries of $build"; exit 2; }
count=$(jq '.tests | length' <<<"$listing") || exit 2
if [ "$count" -eq 0 ]; then
    echo "ctest lists no entry in $build"
    exit 1
fi
unbounded=$(jq -r '.tests[] | select([(.properties // [])[] | select(.name == "TIMEOUT" and .value > 0)] | length == 0)
                   | .name' <<<"$listing")
if [ -n "$unbounded" ]; then
    while IFS= read -r name; do echo "$name: no TIMEOUT"; done <<<"$unbounded"
    exit 1
fi
echo "Each of the $count entries has a time limit"
