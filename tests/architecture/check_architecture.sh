#!/usr/bin/env bash
# Keeps the map of the code true: every file the architecture pages name exists, and every library
# includes only what the build files let it use (library_includes.awk says how), read from the map of
# the libraries that the build writes (cmake/Layers.cmake). Prints each breach and fails on any.
# Usage: check_architecture.sh <repository root> <map of the libraries>
set -uo pipefail
root=${1:?repository root}
map=$(realpath "${2:?map of the libraries}") || exit 2
here=$(dirname "$(realpath "$0")")
cd "$root" || exit 2

breaches=0
breach() {
    echo "$1"
    breaches=$((breaches + 1))
}

pages=(doc/architecture.md)
while IFS= read -r page; do pages+=("$page"); done < <(find src include tests bench cmake -name README.md | sort)

# A named file is found at its path from the root, under include/ or src/ (headers are named by their
# include path), or by its plain name anywhere in the sources.
declare -A plainNames
while IFS= read -r name; do plainNames[$name]=1; done < <(find src include tests bench fuzz cmake scripts doc examples -printf '%f\n')
exists() {
    local name=$1
    [ -e "$name" ] || [ -e "include/$name" ] || [ -e "src/$name" ] && return 0
    [[ $name != */* && -n ${plainNames[$name]:-} ]]
}

# The names in backquotes that look like a file or a folder, once per page.
while IFS=$'\t' read -r page name; do
    exists "$name" || breach "$page names $name, which does not exist"
done < <(awk '{
    while (match($0, /`[^`]*`/)) {
        name = substr($0, RSTART + 1, RLENGTH - 2)
        $0 = substr($0, RSTART + RLENGTH)
        if (name ~ /^[A-Za-z0-9_.\/-]+\.(h|cpp|md|cmake|sh|dot|svg|json|adoc|txt)$|^[A-Za-z0-9_.-]+(\/[A-Za-z0-9_.-]+)+\/?$/ &&
            name !~ /^(params|wells|dyparams|emap|erosive|tecto|flattening|upperlimit|centerline|version|graphics)\.txt$/ &&
            !((FILENAME, name) in seen)) {
            seen[FILENAME, name] = 1
            print FILENAME "\t" name
        }
    }
}' "${pages[@]}")

while IFS= read -r hit; do breach "$hit"; done < <(awk -f "$here/library_includes.awk" "$map" \
    <(find src include -type f \( -name '*.h' -o -name '*.cpp' \) | sort) \
    <(grep -rnE --include='*.h' --include='*.cpp' \
        '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' src include | sort))

if [ "$breaches" -ne 0 ]; then
    echo "$breaches breaches of the architecture"
    exit 1
fi
echo "The architecture holds: ${#pages[@]} pages and the includes of $(awk -F'\t' '$1 == "file" { print $2 }' "$map" | sort -u | wc -l) libraries checked"
