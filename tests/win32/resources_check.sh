#!/usr/bin/env bash
# What Explorer, the taskbar and Windows' loader read from each program:
# the icon's four sizes, a version resource naming the program itself with
# the project's version and copyright, and a manifest that runs it as the user, with
# visual-style controls and Per-Monitor V2 for a window program.
# resources_check.sh VERSION PROGRAM:KIND...   KIND: gui or console
# The toolchain's own binutils read the files: they come with the compiler.
set -euo pipefail
version=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/checks.sh"
# The copyright of the whole tree, as debian/copyright states it.
copyright="Copyright $(awk '/^Files: \*$/ { files = 1; next } files && sub(/^Copyright: /, "") { print; exit }' \
    "$here/../../debian/copyright")"
[ "$copyright" != "Copyright " ] || die "debian/copyright: no Copyright line in its 'Files: *' stanza"

# The value of a version resource's string: the UTF-16 string after its key.
version_value() { x86_64-w64-mingw32-strings -e l "$1" | awk -v key="$2" 'found { print; exit } $0 == key { found = 1 }'; }
# in_manifest WHAT PATTERN: of the manifest of the program named name.
in_manifest() { grep -q "$2" <<<"$manifest" && ok "$name: $1" || fail "$name: $1: not in its manifest: $manifest"; }

for row in "$@"; do
    exe=${row%:*}
    kind=${row##*:}
    name=$(basename "$exe" .exe)
    if ! wrestool -x -t 14 "$exe" >"$work/$name.ico" 2>"$work/wrestool.err" || [ ! -s "$work/$name.ico" ]; then
        fail "$name: no icon group read from $exe: $(tail -n 3 "$work/wrestool.err" | tr '\n' ' ')"
    fi
    expect "$name: icon sizes" "$(icotool -l "$work/$name.ico" | sed -E 's/.*--width=([0-9]+).*/\1/' | tr '\n' ' ')" \
        "16 32 48 256 "
    for field in "OriginalFilename:$name.exe" "InternalName:$name" "ProductName:Radixmill" \
        "FileVersion:$version" "ProductVersion:$version" "CompanyName:Radixmill developers"; do
        expect "$name: $field" "${field%%:*}:$(version_value "$exe" "${field%%:*}")" "$field"
    done
    # Windows shows FileDescription as the program's name; the sentence is a comment.
    for field in "FileDescription:$name" "LegalCopyright:$copyright"; do
        expect "$name: $field" "${field%%:*}:$(version_value "$exe" "${field%%:*}")" "$field"
    done
    comments=$(version_value "$exe" Comments)
    [[ $comments == "$name: "?* ]] && ok "$name: Comments '$comments'" ||
        fail "$name: Comments '$comments' does not start with '$name: '"
    manifest=$(wrestool -x --raw -t 24 "$exe" 2>"$work/wrestool.err") ||
        fail "$name: no manifest read from $exe: $(tail -n 3 "$work/wrestool.err" | tr '\n' ' ')"
    expect "$name: manifest identity" \
        "$(grep -o '<assemblyIdentity type="win32" name="[^"]*" version="[^"]*"' <<<"$manifest" | head -n 1)" \
        "<assemblyIdentity type=\"win32\" name=\"$name\" version=\"$version.0\""
    in_manifest "runs as its user (asInvoker)" 'requestedExecutionLevel level="asInvoker"'
    if [ "$kind" = gui ]; then
        in_manifest "Per-Monitor V2" '<dpiAwareness[^>]*>PerMonitorV2<'
        in_manifest "common controls 6" 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"'
        expected_subsystem="Windows GUI"
    else
        expected_subsystem="Windows CUI"
    fi
    expect "$name: subsystem" "$(x86_64-w64-mingw32-objdump -p "$exe" | sed -nE 's/^Subsystem.*\((.*)\)/\1/p')" \
        "$expected_subsystem"
done
