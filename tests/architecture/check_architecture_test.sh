#!/usr/bin/env bash
# The architecture check catches each break of the layers planted in a copy of the sources, with
# the breach that names it, and passes the untouched copy.
# Usage: check_architecture_test.sh <repository root> <map of the libraries>
set -uo pipefail
root=$(realpath "${1:?repository root}") || exit 2
map=$(realpath "${2:?map of the libraries}") || exit 2
check=$(dirname "$(realpath "$0")")/check_architecture.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The sources as the check reads them, without the builds.
mkdir "$work/clean"
for entry in "$root"/* "$root"/.[!.]*; do
    case ${entry##*/} in build | out | .git) continue ;; esac
    cp -r "$entry" "$work/clean/"
done

failures=0
fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}

if ! output=$("$check" "$work/clean" "$map"); then
    fail "the untouched copy breaks the check:"
    echo "$output"
fi

# Appends a line to a file of the copy that must already be there. A row's copy shares its files with
# the clean copy (hard links): a row writes a new file in place of the old, never into it.
add_line() {
    [ -f "$1" ] || { echo "$1 is not in the sources: the row needs another file"; return 1; }
    { cat "$1" && printf '%b\n' "$2"; } >"$1.planted" && mv "$1.planted" "$1"
}

# what breaks | the breach the check must print (an extended regular expression) | how it is planted
while IFS='|' read -r what expected plant; do
    [ -z "$what" ] && continue
    # A breach that names a library this configuration does not build (no window) cannot be printed.
    unbuilt=""
    for target in $(grep -oE 'ravol_[a-z_]+|OpenGL::GL' <<<"$expected"); do
        awk -F'\t' -v t="$target" '$2 == t || ($1 == "link" && $3 == t) { found = 1 } END { exit !found }' \
            "$map" || unbuilt=$target
    done
    if [ -n "$unbuilt" ]; then
        echo "not built here ($unbuilt): $what"
        continue
    fi
    copy="$work/row"
    rm -rf "$copy"
    cp -al "$work/clean" "$copy"
    if ! (cd "$copy" && eval "$plant"); then
        fail "$what: could not be planted"
        continue
    fi
    if output=$("$check" "$copy" "$map"); then
        fail "$what: the check passed"
    elif ! grep -qE "$expected" <<<"$output"; then
        fail "$what: the check failed without the breach /$expected/:"
        echo "$output"
    else
        echo "caught: $what"
    fi
done <<'ROWS'
a kernel file includes a window header|^src/kernel/channel/Network.cpp:[0-9]+: ravol_channel includes gui/views/GraphicWindow.h of ravol_gui,|add_line src/kernel/channel/Network.cpp '#include "gui/views/GraphicWindow.h"'
a kernel file includes a toolkit header|^src/kernel/foundation/base/Tracer.cpp:[0-9]+: ravol_foundation includes wx/string.h without linking ravol_toolkit|add_line src/kernel/foundation/base/Tracer.cpp '#include <wx/string.h>'
a kernel header includes OpenGL, spaced|^include/kernel/deposition/Domain.h:[0-9]+: ravol_deposition includes GL/gl.h without linking OpenGL::GL|add_line include/kernel/deposition/Domain.h '  #  include <GL/gl.h>'
a kernel file includes the main window by a relative path|^src/kernel/engine/Simulator.cpp:[0-9]+: ravol_engine includes gui/shell/MainFrame.h of ravol_gui,|add_line src/kernel/engine/Simulator.cpp '#include "../../gui/shell/MainFrame.h"'
an interface header includes a toolkit header|^include/interface/iSimulator.h:[0-9]+: ravol_kernel includes wx/string.h without linking ravol_toolkit|add_line include/interface/iSimulator.h '#include <wx/string.h>'
the foundation includes a channel header|^include/kernel/foundation/grids/GridReal.h:[0-9]+: ravol_foundation includes kernel/channel/Channel.h of ravol_channel,|add_line include/kernel/foundation/grids/GridReal.h '#include "kernel/channel/Channel.h"'
the wells include the inference, beyond their exceptions|^src/kernel/wells/Core.cpp:[0-9]+: ravol_wells includes kernel/inference/NexusInference.h of ravol_inference,|add_line src/kernel/wells/Core.cpp '#include "kernel/inference/NexusInference.h"'
the deposition includes the engine|^src/kernel/deposition/Splay.cpp:[0-9]+: ravol_deposition includes kernel/engine/Simulator.h of ravol_engine,|add_line src/kernel/deposition/Splay.cpp '#include "kernel/engine/Simulator.h"'
the engine includes the batch layer|^src/kernel/engine/Simulator.cpp:[0-9]+: ravol_engine includes kernel/batch/BatchRunner.h of ravol_batch,|add_line src/kernel/engine/Simulator.cpp '#include "kernel/batch/BatchRunner.h"'
a new kernel header, not yet built, includes a window header|^include/kernel/channel/Planted.h:[0-9]+: ravol_channel includes gui/panels/BasePanel.h of ravol_gui,|printf '#pragma once\n#include "gui/panels/BasePanel.h"\n' >include/kernel/channel/Planted.h
a console file includes a window header|^src/gui/console/BatchStart.cpp:[0-9]+: ravol_console includes gui/panels/BasePanel.h of ravol_gui,|add_line src/gui/console/BatchStart.cpp '#include "gui/panels/BasePanel.h"'
a console file includes a toolkit header, with a tab|^src/gui/console/MessageSink.cpp:[0-9]+: ravol_console includes wx/log.h without linking ravol_toolkit|add_line src/gui/console/MessageSink.cpp '#\tinclude <wx/log.h>'
the reader of the graphic windows state includes a toolkit header|^src/gui/console/GraphicStateReader.cpp:[0-9]+: ravol_console includes wx/string.h without linking ravol_toolkit|add_line src/gui/console/GraphicStateReader.cpp '#include <wx/string.h>'
a console header includes the main window|^include/gui/console/KernelAccess.h:[0-9]+: ravol_console includes gui/shell/MainFrame.h of ravol_gui,|add_line include/gui/console/KernelAccess.h '#include "gui/shell/MainFrame.h"'
a page includes the main window by a relative path|^src/gui/panels/BasePanel.cpp:[0-9]+: only the files of gui/shell include the main window's gui/shell/MainFrame.h|add_line src/gui/panels/BasePanel.cpp '#include "../shell/MainFrame.h"'
a page header includes the main window by a relative path|^include/gui/panels/ParameterPage.h:[0-9]+: only the files of gui/shell include|add_line include/gui/panels/ParameterPage.h '#include "../shell/MainFrame.h"'
a graphic window includes the main window|^src/gui/views/GraphicWindow.cpp:[0-9]+: only the files of gui/shell include|add_line src/gui/views/GraphicWindow.cpp '#include "gui/shell/MainFrame.h"'
the project includes a toolkit header|^src/gui/project/Project.cpp:[0-9]+: ravol_project includes wx/string.h without linking ravol_toolkit|add_line src/gui/project/Project.cpp '#include <wx/string.h>'
the run loop includes a page|^src/gui/run/RunController.cpp:[0-9]+: ravol_run includes gui/panels/ParameterPage.h of ravol_gui,|add_line src/gui/run/RunController.cpp '#include "gui/panels/ParameterPage.h"'
the commands include the project they do not link|^src/gui/commands/ExportCommands.cpp:[0-9]+: ravol_commands includes gui/project/Project.h of ravol_project,|add_line src/gui/commands/ExportCommands.cpp '#include "gui/project/Project.h"'
the scene includes a toolkit header|^src/gui/scene/MapBuilder.cpp:[0-9]+: ravol_scene includes wx/string.h without linking ravol_toolkit|add_line src/gui/scene/MapBuilder.cpp '#include <wx/string.h>'
a folder of the window's run loop is renamed|^src/gui/run: a folder of ravol_run that does not exist|mv src/gui/run src/gui/loop
a kernel area's folder is renamed|^src/kernel/inference: a folder of ravol_inference that does not exist|mv src/kernel/inference src/kernel/inferences
a kernel area's header folder is renamed|^include/kernel/wells: a folder of ravol_wells that does not exist|mv include/kernel/wells include/kernel/well
a source of a library is removed|^src/gui/console/RecentProjects.cpp: a file of ravol_console that does not exist|rm src/gui/console/RecentProjects.cpp
the main window's header is renamed|the main window's header MainFrame.h is found 0 times|mv include/gui/shell/MainFrame.h include/gui/shell/MainWindow.h
ROWS

if [ "$failures" -ne 0 ]; then
    echo "$failures rows not caught"
    exit 1
fi
echo "Every planted break caught"
