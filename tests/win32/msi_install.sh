#!/usr/bin/env bash
# Installs the MSI silently for the user under Wine, as a user without
# administrator rights would (msiexec /i ... /qn), finds both programs,
# their Start menu shortcuts and the entry in the installed-programs list,
# runs each installed program until its window shows and closes it (the
# check program from its shortcut, keeping its settings in the user's
# profile, not beside itself), then uninstalls (msiexec /x ... /qn) and
# finds none of its files, shortcuts or folders left.
# msi_install.sh MSI BUILD VERSION
set -euo pipefail
msi=$1
build=$2
version=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/xsession.sh"
. "$here/../e2e/checks.sh"
xsession_start 1024x768
export WINE_RUN_PREFIX=wineprefix-msi
prefix=$build/$WINE_RUN_PREFIX
end_wine() { WINEPREFIX="$prefix" timeout 30 wineserver -k 2>/dev/null || true; }
trap 'end_wine; xsession_cleanup' EXIT
wine_run() { "$here/wine-run.sh" "$build" "$@"; }

ok() { echo "ok $*"; }
windows_msi="Z:${msi//\//\\}"

wine_run msiexec /i "$windows_msi" /qn || fail "msiexec /i exited with $?"
user_dir=$(ls -d "$prefix"/drive_c/users/*/AppData/Local | grep -v /Public/ | head -n 1)
[ -n "$user_dir" ] || fail "no user profile in the prefix"
profile=${user_dir%/AppData/Local}
install_dir=$user_dir/Programs/Radixmill
program=$install_dir/Radixmill.exe
checks=$install_dir/RadixmillTests.exe
menu="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
shortcut="$menu/Radixmill.lnk"
checks_shortcut="$menu/RadixmillTests.lnk"
expect "the files installed into the user's AppData\\Local\\Programs\\Radixmill" \
    "$(cd "$install_dir" 2>/dev/null && find . -mindepth 1 | sort | tr '\n' ' ')" "./Radixmill.exe ./RadixmillTests.exe "
# Each shortcut starts its own program from the install folder: its target
# is stored as a list of the path's names, one UTF-16 string each.
for link in "$shortcut:Radixmill.exe" "$checks_shortcut:RadixmillTests.exe"; do
    file=${link%:*}
    [ -f "$file" ] || fail "no Start menu shortcut $(basename "$file")"
    names=$(x86_64-w64-mingw32-strings -e l "$file" | tr '\n' '/')
    [[ $names == */Local/Programs/Radixmill/${link##*:}/* ]] ||
        fail "$(basename "$file") does not name ${link##*:} in the install folder: $names"
done
ok "a Start menu shortcut for each program"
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
win=$(timeout 120 xdotool search --sync --onlyvisible --name '^Radixmill$' | head -n 1 || true)
[ -n "$win" ] && ok "the installed program shows its window" || fail "no window"
xdotool windowactivate --sync "$win"; sleep 0.5
xdotool key alt+F4
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the installed program did not end"

# The check program, started as a user starts it: from its shortcut. Its
# settings belong in the user's roaming profile; the install folder is the
# installer's, and goes with it. Its window is titled after its registry's
# root, the program's file name.
settings=$profile/AppData/Roaming/RadixmillTests.ini
title=RadixmillTests.exe
rm -f "$settings"
wine_run start /unix "$checks_shortcut" >/dev/null 2>&1 || fail "start RadixmillTests.lnk exited with $?"
win=$(timeout 120 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1 || true)
[ -n "$win" ] && ok "the installed check program shows its window" || fail "no $title window"
xdotool windowactivate --sync "$win"; sleep 0.5
xdotool key alt+F4
for _ in $(seq 100); do xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 || break; sleep 0.1; done
xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 && fail "the check program's window did not close"
WINEPREFIX="$prefix" timeout 30 wineserver -w || fail "the check program did not end"
expect "the install folder after closing the check program" \
    "$(cd "$install_dir" && find . -mindepth 1 | sort | tr '\n' ' ')" "./Radixmill.exe ./RadixmillTests.exe "
[ -f "$settings" ] && ok "the check program's settings in the user's %APPDATA%\\RadixmillTests.ini" ||
    fail "no settings in %APPDATA%\\RadixmillTests.ini: $(cd "$profile" && find . -iname '*RadixmillTests*')"

wine_run msiexec /x "$windows_msi" /qn || fail "msiexec /x exited with $?"
[ ! -e "$install_dir" ] || fail "left behind: $(find "$install_dir")"
# The Programs folder was made by the installer, and nothing else is in it.
[ ! -e "$user_dir/Programs" ] || fail "left behind: $(find "$user_dir/Programs")"
for file in "$shortcut" "$checks_shortcut"; do
    [ ! -e "$file" ] || fail "the shortcut $(basename "$file") is left behind"
done
wine_run reg query "$entry" >/dev/null 2>&1 && fail "the installed-programs entry is left behind"
ok "uninstalled: no file, shortcut, folder or entry left"
