#!/usr/bin/env bash
# The "ravol" of the users guide's commands, for tests/doc/guide_check.sh: the executable under test
# (GUIDE_RAVOL), the batch file it runs first cut to GUIDE_CUT iterations when that is set, and what
# it prints also kept as GUIDE_PRINTED/<batch file name>.txt and added to GUIDE_PRINTED/.all, what
# every run printed. A run that exits 0 after an ERROR line is written to GUIDE_PRINTED/.told_success,
# which fails the guide check.
# shellcheck source=tests/support/checks.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../support/checks.sh"
batch=ravol
for ((k = 1; k < $#; ++k)); do
    if [ "${!k}" = -b ]; then
        next=$((k + 1))
        file="${!next}"
        batch="$(basename "$file" .txt)"
    fi
done
if [ -n "${GUIDE_CUT:-}" ] && [ -f "${file:-}" ]; then
    awk -v limit="$GUIDE_CUT" '
        /^[ \t]*LAUNCH_IT[ \t]*=/ { split($0, kv, "="); n = kv[2] + 0; if (n > limit || n < 0) { print "LAUNCH_IT = " limit; next } }
        { print }' "$file" >"$file.cut" && mv "$file.cut" "$file"
fi
"$GUIDE_RAVOL" "$@" 2>&1 | tee "$GUIDE_PRINTED/$batch.txt"
status="${PIPESTATUS[0]}"
cat "$GUIDE_PRINTED/$batch.txt" >>"$GUIDE_PRINTED/.all"
if line="$(error_with_success "$status" <"$GUIDE_PRINTED/$batch.txt")"; then
    echo "ravol $* exited with 0 after an ERROR line: $line" >>"$GUIDE_PRINTED/.told_success"
fi
exit "$status"
