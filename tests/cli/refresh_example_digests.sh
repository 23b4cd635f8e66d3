#!/usr/bin/env bash
# Rewrites the digests of the bundled examples' outputs (tests/data/cli/digests) that the
# ravol_command_line_<example> tests compare with, from runs of the given ravol (the asan build's by
# default). Only for a change meant to alter the outputs, whose commit says why.
#   tests/cli/refresh_example_digests.sh [ravol executable]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
ravol="$(realpath "${1:-$root/build/asan/ravol}")"
pids=()
for example in fluvial turbidite conditioned; do
    RAVOL_REFRESH_DIGESTS=1 "$root/tests/cli/ravol_cli_test.sh" "$ravol" "$root/tests/data/cli" "$root/examples" \
        "$example" &
    pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
git -C "$root" status --short tests/data/cli/digests
exit "$status"
