#!/usr/bin/env bash
# scripts/install-deps.sh [--list] [SECTION...]
# Installs the packages of the named sections of packages.txt that this
# machine lacks (all sections when none is named), with sudo when not root.
# A section's packages are its own and those of the sections its header
# includes (includes=A,B), all installed with its header's apt-get options.
# --list only prints them, each with those options, and installs nothing.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
list=$here/packages.txt

only_list=no
if [ "${1:-}" = --list ]; then
    only_list=yes
    shift
fi
sections=("$@")
if [ ${#sections[@]} -eq 0 ]; then
    mapfile -t sections < <(sed -n 's/^\[\([^]]*\)\].*/\1/p' "$list")
fi

# One section's header and lines: "options:" then its apt-get options,
# "includes:" then the sections it includes, then its packages, one a line.
section_lines() {
    awk -v want="$1" '
        /^\[/ { name = $0; sub(/^\[/, "", name); sub(/\].*/, "", name); inside = (name == want)
                if (inside) {
                    found = 1; rest = $0; sub(/^[^]]*\]/, "", rest)
                    opts = ""; incs = ""
                    n = split(rest, words, /[[:space:]]+/)
                    for (i = 1; i <= n; i++) {
                        if (words[i] ~ /^includes=/) { incs = substr(words[i], 10); gsub(/,/, " ", incs) }
                        else if (words[i] != "") opts = opts " " words[i]
                    }
                    print "options:" opts; print "includes:" incs
                }
                next }
        inside { sub(/#.*/, ""); gsub(/[[:space:]]/, ""); if ($0 != "") print }
        END { if (!found) exit 1 }' "$list"
}

# The packages of a section and of the sections it includes, each once;
# the chain of sections it was reached by guards against a loop.
section_packages() {
    local section=$1 chain=${2:-} lines include
    case " $chain " in *" $section "*)
        echo "packages.txt: [$section] includes itself (through$chain)" >&2; return 1 ;;
    esac
    lines=$(section_lines "$section") || { echo "packages.txt has no section [$section]" >&2; return 1; }
    for include in $(sed -n 's/^includes://p' <<<"$lines"); do
        section_packages "$include" "$chain $section" || return 1
    done
    grep -v '^options:\|^includes:' <<<"$lines" || true
}

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
# Another install on the machine holds dpkg's lock for a while: wait for it.
lock=(-o DPkg::Lock::Timeout=900)
updated=no
for section in "${sections[@]}"; do
    lines=$(section_lines "$section") || { echo "packages.txt has no section [$section]" >&2; exit 1; }
    read -r -a options <<<"$(sed -n 's/^options://p' <<<"$lines")"
    packages=$(section_packages "$section" | awk '!seen[$0]++') || exit 1
    if [ $only_list = yes ]; then
        while read -r pkg; do
            [ -z "$pkg" ] || echo "$pkg${options[*]:+ ${options[*]}}"
        done <<<"$packages"
        continue
    fi
    missing=()
    while read -r pkg; do
        [ -n "$pkg" ] || continue
        status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
        [ "$status" = "install ok installed" ] || missing+=("$pkg")
    done <<<"$packages"
    [ ${#missing[@]} -eq 0 ] && continue
    echo "Installing ($section): ${missing[*]}"
    if [ $updated = no ]; then
        "${sudo[@]}" apt-get "${lock[@]}" update -q
        updated=yes
    fi
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${lock[@]}" install -y -q "${options[@]}" "${missing[@]}"
done
