#!/usr/bin/env bash
# Installs the MSI silently for the user under Wine, as a user without
# administrator rights would (msiexec /i ... /qn), finds the program, its
# Start menu shortcut and its entry in the installed-programs list, runs
# the installed program until its window shows, then uninstalls it
# (msiexec /x ... /qn) and finds none of its files left.
# msi_install.sh MSI BUILD VERSION
set -euo pipefail
msi=$1
build=$2
version=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/xsession.sh"
xsession_start 1024x768
export WINE_RUN_PREFIX=wineprefix-msi
prefix=$build/$WINE_RUN_PREFIX
end_wine() { WINEPREFIX="$prefix" timeout 30 wineserver -k 2>/dev/null || true; }
trap 'end_wine; xsession_cleanup' EXIT
wine_run() { "$here/wine-run.sh" "$build" "$@"; }

fail() { echo "FAIL $*"; exit 1; }
ok() { echo "ok $*"; }
windows_msi="Z:${msi//\//\\}"

wine_run msiexec /i "$windows_msi" /qn || fail "msiexec /i exited with $?"
user_dir=$(ls -d "$prefix"/drive_c/users/*/AppData/Local | grep -v /Public/ | head -n 1)
[ -n "$user_dir" ] || fail "no user profile in the prefix"
profile=${user_dir%/AppData/Local}
program=$user_dir/Programs/Radixmill/Radixmill.exe
shortcut="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Radixmill.lnk"
[ -f "$program" ] && ok "installed into the user's AppData\\Local\\Programs\\Radixmill" || fail "no $program"
[ -f "$shortcut" ] && ok "a Start menu shortcut" || fail "no Start menu shortcut"
# Nothing went where only an administrator may write.
[ ! -e "$prefix/drive_c/Program Files/Radixmill" ] || fail "installed into Program Files"
uninstall=$(wine_run reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
    tr -d '\r' || true)
uninstall+=$(wine_run reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
    tr -d '\r' || true)
entry=$(awk '/^HKEY/ { key = $0 } /DisplayName.*Radixmill/ { print key }' <<<"$uninstall" | head -n 1)
[ -n "$entry" ] || fail "no entry in the installed-programs list"
details=$(awk -v key="$entry" '$0 == key { on = 1; next } /^HKEY/ { on = 0 } on' <<<"$uninstall")
for field in "DisplayVersion.*$version" "Publisher.*Radixmill developers"; do
    grep -q "$field" <<<"$details" || fail "the entry has no ${field%%.*}: $details"
done
# The list takes an installed product's icon from its registration.
products=$(wine_run reg query 'HKCU\Software\Microsoft\Installer\Products' /s 2>/dev/null | tr -d '\r' || true)
products+=$(wine_run reg query 'HKLM\Software\Classes\Installer\Products' /s 2>/dev/null | tr -d '\r' || true)
icon=$(awk '/^HKEY/ { key = $0 } /ProductName.*Radixmill/ { found[key] = 1 } /ProductIcon/ { icon[key] = $NF }
    END { for (k in found) if (k in icon) print icon[k] }' <<<"$products")
[ -n "$icon" ] || fail "no icon registered for the product: $products"
ok "an installed-programs entry with version, publisher and icon ($icon)"

# The installed program, run from where it was installed.
wine_run "$program" >/dev/null 2>&1 &
app=$!
pids+=($app)
win=$(timeout 120 xdotool search --sync --onlyvisible --name '^Radixmill$' | head -n 1)
[ -n "$win" ] && ok "the installed program shows its window" || fail "no window"
xdotool windowactivate --sync "$win"; sleep 0.5
xdotool key alt+F4
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the installed program did not end"

wine_run msiexec /x "$windows_msi" /qn || fail "msiexec /x exited with $?"
[ ! -e "$user_dir/Programs/Radixmill" ] || fail "left behind: $(find "$user_dir/Programs/Radixmill")"
[ ! -e "$shortcut" ] || fail "the shortcut is left behind"
wine_run reg query "$entry" >/dev/null 2>&1 && fail "the installed-programs entry is left behind"
ok "uninstalled: no file, shortcut or entry left"
