#!/usr/bin/env bash
# Keeps the map of the code true: every file the architecture pages name exists, and the rules they
# state between the layers hold in the sources. Prints each breach and fails on any.
# Usage: check_architecture.sh <repository root>
set -uo pipefail
cd "${1:?repository root}" || exit 2

breaches=0
breach() {
    echo "$1"
    breaches=$((breaches + 1))
}

pages=(doc/architecture.md)
while IFS= read -r page; do pages+=("$page"); done < <(find src include tests bench cmake -name README.md | sort)

# A named file is found at its path from the root, under include/ or src/ (headers are named by their
# include path), or by its plain name anywhere in the sources.
exists() {
    local name=$1
    [ -e "$name" ] || [ -e "include/$name" ] || [ -e "src/$name" ] && return 0
    [[ $name == */* ]] && return 1
    [ -n "$(find src include tests bench fuzz cmake scripts doc examples -name "$name" -print -quit)" ]
}

for page in "${pages[@]}"; do
    while IFS= read -r name; do
        exists "$name" || breach "$page names $name, which does not exist"
    done < <(grep -o '`[^`]*`' "$page" | tr -d '`' | grep -E '^[A-Za-z0-9_./-]+\.(h|cpp|md|cmake|sh|dot|svg|json|adoc|txt)$|^[A-Za-z0-9_.-]+(/[A-Za-z0-9_.-]+)+/?$' |
        grep -v -E '^(params|wells|dyparams|emap|erosive|tecto|flattening|centerline|version|graphics)\.txt$' | sort -u)
done

# Sources of a folder that include a header matching a pattern they must not include.
forbid() {
    local what=$1 pattern=$2
    shift 2
    local hit
    while IFS= read -r hit; do breach "$hit: $what"; done < <(grep -rnE "#include [<\"]($pattern)" "$@" 2>/dev/null)
}

forbid "the kernel includes no toolkit, OpenGL or window header" 'wx/|GL/|gui/' src/kernel include/kernel include/interface
forbid "the foundation includes no other area of the kernel" 'kernel/(wells|deposition|channel|inference|engine|batch)/' \
    src/kernel/foundation include/kernel/foundation
forbid "only the batch layer includes the batch layer" 'kernel/batch/' src/kernel/foundation src/kernel/wells \
    src/kernel/deposition src/kernel/channel src/kernel/inference src/kernel/engine include/kernel/engine
forbid "the project, the run loop, the commands, the scene and the console need no toolkit" 'wx/' src/gui/project \
    include/gui/project src/gui/run include/gui/run src/gui/commands include/gui/commands src/gui/scene \
    include/gui/scene src/gui/shell/BatchStart.cpp src/gui/shell/CommandLine.cpp src/gui/shell/KernelAccess.cpp \
    src/gui/shell/MessageSink.cpp src/gui/shell/RecentProjects.cpp src/gui/shell/AllocatorSettings.cpp src/gui/shell/WindowModule.cpp
forbid "the project, the run loop, the commands and the scene know no window" \
    'gui/(panels|views|analysis)/|gui/shell/MainFrame' src/gui/project include/gui/project src/gui/run \
    include/gui/run src/gui/commands include/gui/commands src/gui/scene include/gui/scene

while IFS= read -r hit; do
    breach "$hit: only the shell's window files include the main window"
done < <(grep -rln '#include "gui/shell/MainFrame.h"' src include | grep -v -E '^(src|include)/gui/shell/')

if [ "$breaches" -ne 0 ]; then
    echo "$breaches breaches of the architecture pages"
    exit 1
fi
echo "The architecture pages hold: ${#pages[@]} pages checked"
