#!/usr/bin/env bash
# The guide's markup check names each `quoted` text planted in a small guide that does not read as
# typed, in a paragraph and in a table cell, and passes the same guide without them. A text followed
# by an apostrophe is one: Asciidoctor reads its closing backtick and the apostrophe as a curved
# apostrophe, which leaves the opening backtick printed and no code font.
#   guide_markup_test.sh <ruby> <guide_markup.rb> <users guide .adoc> <keyword_table executable> <keywords.txt>
set -uo pipefail
ruby="$1"
check="$2"
guide="$3"
table="$4"
keywords="$5"
# shellcheck source=tests/support/checks.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../support/checks.sh"
headless_work

# A guide of its own beside the real guide's theme.
mkdir -p "$work/doc"
cp -r "$(dirname "$guide")/guide" "$work/doc/"
# markup <text>: what the check says of a guide of this text, after its exit status.
markup() {
    printf '= Guide\n:pdf-theme: guide/ravol-theme.yml\n:pdf-themesdir: {docdir}\n\n%b\n' "$1" >"$work/doc/small.adoc"
    "$ruby" "$check" "$work/doc/small.adoc" "$table" "$keywords" 2>&1
    echo "exit $?"
}

plain='A state holds `params.txt`.\n\n|===\n|File |What\n|`simu.dat` |the block\n|==='
said="$(markup "$plain")"
grep -qx "exit 0" <<<"$said" || fail "the check refuses a guide whose quoted texts read as typed: $said"

# what is planted <tab> the text <tab> what the check must print
while IFS=$'\t' read -r what planted expected; do
    said="$(markup "$plain\n\n$planted")"
    grep -qx "exit 0" <<<"$said" && fail "the check passes $what"
    grep -qF -- "$expected" <<<"$said" || fail "the check does not name $what ('$expected'): $said"
done <<'ROWS'
a text followed by an apostrophe in a paragraph	The grid of `params.txt`'s sequence.	line 12: `params.txt` is not read as typed
a text followed by an apostrophe in a table cell	|===\n|File |What\n|`dyparams.txt`'s keys |their ranges\n|===	line 12: `dyparams.txt` is not read as typed
ROWS

end_checks "the markup check names each quoted text planted that does not read as typed"
