# The includes of every library against the map of the libraries that the build writes
# (cmake/Layers.cmake). Reads three inputs in order:
#   1. the map: "file|link|across|headers <tab> <target> <tab> <path, target or prefix>";
#   2. every source and header under src/ and include/, one path a line;
#   3. their includes as grep -n prints them: "<path>:<line>:<text>".
# Prints one line per breach.
#
# A header belongs to the library whose header set holds it, else to the library of the source of the
# same name under src/, else to the library holding most sources of the same folder under src/ (or of
# the nearest folder above it); a header beside sources of no library (one this configuration does not
# build) belongs to none. A library may include its own headers, those of the libraries it links
# and of what they link in turn, those of the areas it crosses to (ACROSS) but not what they link, and
# those of a library of headers only (the kernel's interface) that links it: the libraries below
# implement them. A header that comes with a target (wx/, GL/) needs that target among the links.
# Only files of its own folder include the main window's header.
BEGIN {
    FS = "\t"
    mainHeader = "MainFrame.h"
}

FNR == 1 { input++ }

input == 1 && $1 == "file" {
    ownerOf[$3] = $2
    library[$2] = 1
    if ($3 ~ /\.cpp$/) compiles[$2] = 1
    files[++fileCount] = $3
    fileLibrary[fileCount] = $2
}
input == 1 && $1 == "link" { links[$2] = links[$2] " " $3 }
input == 1 && $1 == "across" { across[$2, $3] = 1 }
input == 1 && $1 == "headers" { prefixTarget[$3] = $2 }

input == 2 {
    tree[$0] = 1
    for (folder = parent($0); folder != "" && !(folder in folderSeen); folder = parent(folder)) folderSeen[folder] = 1
    if ($0 ~ /\.cpp$/) {
        for (folder = parent($0); folder != ""; folder = parent(folder)) {
            holdsSources[folder] = 1
            if ($0 in ownerOf) sources[folder, ownerOf[$0]]++
        }
    }
    if ($0 ~ /^include\/.*\.h$/ && $0 ~ "/" mainHeader "$") mainHeaders[++mainCount] = $0
}

input == 3 {
    path = $0
    sub(/:.*/, "", path)
    rest = substr($0, length(path) + 2)
    line = rest
    sub(/:.*/, "", line)
    if (!match(rest, /[<"][^>"]+[>"]/)) next
    includes[++includeCount] = path
    includeLine[includeCount] = line
    includeName[includeCount] = substr(rest, RSTART + 1, RLENGTH - 2)
}

END {
    if (fileCount == 0) {
        print "the map of the libraries lists no file"
        exit
    }
    for (i = 1; i <= fileCount; i++) checkExists(files[i], fileLibrary[i])
    for (name in library) reachFrom(name)
    if (mainCount != 1) print "the main window's header " mainHeader " is found " mainCount + 0 " times under include/, not once"
    else mainModule = moduleOf(mainHeaders[1])
    for (i = 1; i <= includeCount; i++) checkInclude(includes[i], includeLine[i], includeName[i])
}

function parent(path) {
    if (path !~ /\//) return ""
    sub(/\/[^\/]*$/, "", path)
    return path
}

# A path without "." and with each ".." taken back; a ".." above the start stays.
function normal(path,    parts, kept, n, k, i, out) {
    n = split(path, parts, "/")
    k = 0
    for (i = 1; i <= n; i++) {
        if (parts[i] == "" || parts[i] == ".") continue
        if (parts[i] == ".." && k > 0 && kept[k] != "..") k--
        else kept[++k] = parts[i]
    }
    out = ""
    for (i = 1; i <= k; i++) out = out (i > 1 ? "/" : "") kept[i]
    return out
}

# The path of a header from the include root: "gui/shell/MainFrame.h" for both
# include/gui/shell/MainFrame.h and src/gui/shell/MainFrame.h.
function moduleOf(path) {
    sub(/^(src|include)\//, "", path)
    return path
}

function checkExists(path, name,    folder) {
    if (path in tree) return
    folder = parent(path)
    if (folder in folderSeen) print path ": a file of " name " that does not exist"
    else if (!((folder, name) in missingFolder)) {
        missingFolder[folder, name] = 1
        print folder ": a folder of " name " that does not exist"
    }
}

# reaches[a, b]: b is a, or a links b through links that are not exceptions.
function reachFrom(start,    queue, head, tail, current, n, next_, i, target) {
    head = 1
    tail = 1
    queue[1] = start
    reaches[start, start] = 1
    while (head <= tail) {
        current = queue[head++]
        n = split(links[current], next_, " ")
        for (i = 1; i <= n; i++) {
            target = next_[i]
            if (target == "" || ((current, target) in across) || ((start, target) in reaches)) continue
            reaches[start, target] = 1
            queue[++tail] = target
        }
    }
}

# The library a header belongs to, "" for none (the standard library, the toolkit...).
function headerOwner(module,    path, folder, best, count, name) {
    if (("include/" module) in ownerOf) return ownerOf["include/" module]
    if (("src/" module) in ownerOf) return ownerOf["src/" module]
    if (!(("include/" module) in tree) && !(("src/" module) in tree)) return ""
    path = "src/" module
    sub(/\.h$/, ".cpp", path)
    if (path in ownerOf) return ownerOf[path]
    for (folder = parent(path); folder != "src"; folder = parent(folder)) {
        best = ""
        count = 0
        for (name in library) {
            if (((folder, name) in sources) && sources[folder, name] > count) {
                best = name
                count = sources[folder, name]
            }
        }
        if (best != "") return best
        # Sources of no library here: a library this configuration does not build.
        if (folder in holdsSources) return ""
    }
    return ""
}

# The header an include names, from the include root: a name beginning with "." or found beside the
# including file is taken from the including file's folder.
function includedModule(path, name,    beside) {
    beside = moduleOf(normal(parent(path) "/" name))
    if (name ~ /^\.\.?\// || ("include/" beside) in tree || ("src/" beside) in tree) return beside
    return normal(name)
}

function checkInclude(path, line, name,    from, module, to, prefix) {
    if (path in ownerOf) from = ownerOf[path]
    else if (path ~ /\.h$/) from = headerOwner(moduleOf(path))
    else from = ""
    module = includedModule(path, name)
    if (mainModule != "" && module == mainModule && parent(moduleOf(path)) != parent(mainModule))
        print path ":" line ": only the files of " parent(mainModule) " include the main window's " mainModule
    if (from == "") return
    for (prefix in prefixTarget) {
        if (index(module, prefix) == 1 && !((from, prefixTarget[prefix]) in reaches))
            print path ":" line ": " from " includes " module " without linking " prefixTarget[prefix]
    }
    to = headerOwner(module)
    if (to == "" || to == from || ((from, to) in reaches) || ((from, to) in across)) return
    if (!(to in compiles) && ((to, from) in reaches)) return
    print path ":" line ": " from " includes " module " of " to ", which it does not link"
}
