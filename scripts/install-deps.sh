#!/usr/bin/env bash
# scripts/install-deps.sh [SECTION...]
# Installs the packages of the named sections of packages.txt that this
# machine lacks (all sections when none is named), with sudo when not root.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
list=$here/packages.txt

sections=("$@")
if [ ${#sections[@]} -eq 0 ]; then
    mapfile -t sections < <(sed -n 's/^\[\([^]]*\)\].*/\1/p' "$list")
fi

# The packages of one section, one a line, then its apt-get options on a
# line of their own starting with "options:".
section_packages() {
    awk -v want="$1" '
        /^\[/ { name = $0; sub(/^\[/, "", name); sub(/\].*/, "", name); inside = (name == want)
                if (inside) { found = 1; opts = $0; sub(/^[^]]*\]/, "", opts); print "options:" opts }
                next }
        inside { sub(/#.*/, ""); gsub(/[[:space:]]/, ""); if ($0 != "") print }
        END { if (!found) exit 1 }' "$list"
}

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
# Another install on the machine holds dpkg's lock for a while: wait for it.
lock=(-o DPkg::Lock::Timeout=900)
updated=no
for section in "${sections[@]}"; do
    lines=$(section_packages "$section") || { echo "packages.txt has no section [$section]" >&2; exit 1; }
    read -r -a options <<<"$(sed -n 's/^options://p' <<<"$lines")"
    missing=()
    while read -r pkg; do
        status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
        [ "$status" = "install ok installed" ] || missing+=("$pkg")
    done < <(grep -v '^options:' <<<"$lines")
    [ ${#missing[@]} -eq 0 ] && continue
    echo "Installing ($section): ${missing[*]}"
    if [ $updated = no ]; then
        "${sudo[@]}" apt-get "${lock[@]}" update -q
        updated=yes
    fi
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${lock[@]}" install -y -q "${options[@]}" "${missing[@]}"
done
