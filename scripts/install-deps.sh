#!/usr/bin/env bash
# scripts/install-deps.sh [--list | --wait] [SECTION...]
# Installs the packages of the named sections of packages.txt that this
# machine lacks (all sections when none is named), with sudo when not root.
# A section's packages are its own and those of the sections its header
# includes (includes=A,B), all installed with its header's apt-get options.
# --list only prints them, each with those options, and installs nothing.
# While another apt or dpkg holds the package lists' lock or dpkg's (a new
# machine's boot-time update holds them for minutes), it says once what it
# waits for, and waits up to 15 minutes; --wait only does that.
# RADIXMILL_APT_LOCKS (the lock files, by spaces) and
# RADIXMILL_APT_LOCK_SECONDS change what it waits for, and how long.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
list=$here/packages.txt

only_list=no
only_wait=no
case ${1:-} in
    --list) only_list=yes; shift ;;
    --wait) only_wait=yes; shift ;;
esac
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

read -r -a apt_locks <<<"${RADIXMILL_APT_LOCKS:-/var/lib/apt/lists/lock /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/cache/apt/archives/lock}"
lock_seconds=${RADIXMILL_APT_LOCK_SECONDS:-900}
# FILE's device and inode as /proc/locks writes them: major and minor in
# hex, the inode in decimal.
lock_key() {
    local dev inode
    read -r dev inode < <(stat -c '%D %i' "$1" 2>/dev/null) || return 1
    dev=$((16#$dev))
    printf '%02x:%02x:%s' $(((dev >> 8 & 0xfff) | (dev >> 32 & ~0xfff))) $(((dev & 0xff) | (dev >> 12 & ~0xff))) "$inode"
}
# Who holds a lock on FILE, fcntl's (apt's, dpkg's) or flock's; nothing
# when it is free. /proc/locks needs no right to read.
lock_holder() {
    local key pid
    key=$(lock_key "$1") || return 0
    pid=$(awk -v key="$key" '$2 != "->" && $6 == key { print $5; exit }' /proc/locks)
    [ -n "$pid" ] || return 0
    if [ "$pid" -gt 0 ] 2>/dev/null; then
        echo "process $pid ($(cat "/proc/$pid/comm" 2>/dev/null || echo ended))"
    else
        echo "an open file of a process not told"
    fi
}
# The first lock held and its holder, as "LOCK<tab>HOLDER"; nothing when all are free.
held_lock() {
    local lock holder
    for lock in "${apt_locks[@]}"; do
        holder=$(lock_holder "$lock")
        [ -z "$holder" ] || { printf '%s\t%s\n' "$lock" "$holder"; return 0; }
    done
}
wait_for_locks() {
    local held said="" deadline=$((SECONDS + lock_seconds))
    while held=$(held_lock) && [ -n "$held" ]; do
        if [ "$held" != "$said" ]; then
            echo "Waiting for ${held%%$'\t'*}, held by ${held#*$'\t'}: another apt or dpkg is at work" \
                "(up to $lock_seconds s)"
            said=$held
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "install-deps.sh: ${held%%$'\t'*} is still held by ${held#*$'\t'} after $lock_seconds s;" \
                "run it again once that is done" >&2
            exit 1
        fi
        sleep 1
    done
}
if [ $only_wait = yes ]; then
    wait_for_locks
    exit 0
fi

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
# apt-get once every lock is free; if another apt took one between the
# look and the start, it is waited for again.
apt_get() {
    local status
    while :; do
        wait_for_locks
        status=0
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${lock[@]}" "$@" || status=$?
        [ "$status" -ne 0 ] && [ -n "$(held_lock)" ] || return "$status"
    done
}
# dpkg's lock waited for by apt itself too, in case it is taken mid-way.
lock=(-o "DPkg::Lock::Timeout=$lock_seconds")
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
        apt_get update -q
        updated=yes
    fi
    apt_get install -y -q "${options[@]}" "${missing[@]}"
done
