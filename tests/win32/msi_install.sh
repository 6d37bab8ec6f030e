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
. "$here/wine_session.sh"
xsession_start 1024x768
wine_prefix wineprefix-msi
log=$work/programs.log
# What reg prints of a key and what is below it, or nothing for a key that is not there.
reg_query() {
    timeout "$(wine_seconds 60)" "$here/wine-run.sh" "$build" reg query "$1" /s 2>/dev/null | tr -d '\r' || true
}
reg_has() { timeout "$(wine_seconds 60)" "$here/wine-run.sh" "$build" reg query "$1" >/dev/null 2>&1; }

windows_msi="Z:${msi//\//\\}"

wine_do "installing for the user" msiexec /i "$windows_msi" /qn
users=$prefix/drive_c/users
user_dir=$(find "$users" -mindepth 3 -maxdepth 3 -path '*/AppData/Local' ! -path '*/Public/*' | head -n 1)
[ -n "$user_dir" ] || die "no user profile in the prefix: $(cd "$users" && find . -maxdepth 2 | tr '\n' ' ')"
profile=${user_dir%/AppData/Local}
install_dir=$user_dir/Programs/Radixmill
program=$install_dir/Radixmill.exe
menu="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
shortcut="$menu/Radixmill.lnk"
checks_shortcut="$menu/RadixmillTests.lnk"
installed() { cd "$install_dir" 2>/dev/null && find . -mindepth 1 | sort | tr '\n' ' '; }
expect "the files installed into the user's AppData\\Local\\Programs\\Radixmill" "$(installed)" \
    "./Radixmill.exe ./RadixmillTests.exe "
# Each shortcut starts its own program from the install folder: its target
# is stored as a list of the path's names, one UTF-16 string each.
for link in "$shortcut:Radixmill.exe" "$checks_shortcut:RadixmillTests.exe"; do
    file=${link%:*}
    target=${link##*:}
    if [ ! -f "$file" ]; then
        fail "a Start menu shortcut $(basename "$file"): none in $(cd "$menu" 2>/dev/null && ls | tr '\n' ' ')"
        continue
    fi
    names=$(x86_64-w64-mingw32-strings -e l "$file" | tr '\n' '/')
    if [[ $names == */Local/Programs/Radixmill/$target/* ]]; then
        ok "the Start menu shortcut $(basename "$file") starts $target in the install folder"
    else
        fail "the Start menu shortcut $(basename "$file") names no $target in the install folder: $names"
    fi
done
# Nothing went where only an administrator may write.
[ ! -e "$prefix/drive_c/Program Files/Radixmill" ] && ok "nothing installed into Program Files" ||
    fail "installed into Program Files: $(find "$prefix/drive_c/Program Files/Radixmill" | tr '\n' ' ')"
uninstall=$(reg_query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall')
uninstall+=$(reg_query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall')
entry=$(awk '/^HKEY/ { key = $0 } /DisplayName.*Radixmill/ { print key }' <<<"$uninstall" | head -n 1)
if [ -z "$entry" ]; then
    fail "an entry in the installed-programs list: none among $(grep -c '^HKEY' <<<"$uninstall" || true) keys"
else
    details=$(awk -v key="$entry" '$0 == key { on = 1; next } /^HKEY/ { on = 0 } on' <<<"$uninstall")
    for field in "DisplayVersion.*$version" "Publisher.*Radixmill developers"; do
        grep -q "$field" <<<"$details" && ok "the installed-programs entry has its ${field%%.*}" ||
            fail "the installed-programs entry has no ${field%%.*} matching '$field': $details"
    done
fi
# The list takes an installed product's icon from its registration.
products=$(reg_query 'HKCU\Software\Microsoft\Installer\Products')
products+=$(reg_query 'HKLM\Software\Classes\Installer\Products')
icon=$(awk '/^HKEY/ { key = $0 } /ProductName.*Radixmill/ { found[key] = 1 } /ProductIcon/ { icon[key] = $NF }
    END { for (k in found) if (k in icon) print icon[k] }' <<<"$products")
[ -n "$icon" ] && ok "an icon registered for the product ($icon)" ||
    fail "an icon registered for the product: none in $products"

# The installed program, run from where it was installed.
wine_start "$log" "$program"
app=$wine_pid
win=$(wine_window Radixmill "$log" "$app") || exit 1
ok "the installed program shows its window"
activate "$win"
xdotool key alt+F4
wine_ended "$app" "Alt+F4 ends the installed program"

# The check program, started as a user starts it: from its shortcut. Its
# settings belong in the user's roaming profile; the install folder is the
# installer's, and goes with it. Its window is titled after the program's
# file name without its extension.
settings=$profile/AppData/Roaming/RadixmillTests.ini
title=RadixmillTests
rm -f "$settings"
wine_do "starting RadixmillTests.lnk" start /unix "$checks_shortcut"
win=$(wine_window "$title" "$log") || exit 1
ok "the installed check program shows its window"
activate "$win"
xdotool key alt+F4
wait_for 30 "the check program's window to close on Alt+F4" windows_titled_are "$title" 0 >/dev/null &&
    ok "Alt+F4 closes the check program's window"
# Not this test's child: ended once the prefix's last program has.
if WINEPREFIX=$prefix timeout "$(wine_seconds 60)" wineserver -w; then
    ok "the check program ends"
else
    fail "the check program ends: Wine's server for its prefix still up ('wineserver -w' status $?)"
fi
expect "the install folder after closing the check program" "$(installed)" "./Radixmill.exe ./RadixmillTests.exe "
[ -f "$settings" ] && ok "the check program's settings in the user's %APPDATA%\\RadixmillTests.ini" ||
    fail "no settings in %APPDATA%\\RadixmillTests.ini:" \
        "$(cd "$profile" && find . -iname '*RadixmillTests*' | tr '\n' ' ')"

wine_do "uninstalling" msiexec /x "$windows_msi" /qn
left=()
[ ! -e "$install_dir" ] || left+=("$(find "$install_dir")")
# The Programs folder was made by the installer, and nothing else is in it.
[ ! -e "$user_dir/Programs" ] || left+=("$(find "$user_dir/Programs")")
for file in "$shortcut" "$checks_shortcut"; do
    [ ! -e "$file" ] || left+=("the shortcut $(basename "$file")")
done
[ -z "$entry" ] || ! reg_has "$entry" || left+=("the installed-programs entry $entry")
expect "uninstalled: no file, shortcut, folder or entry left" "${left[*]}" ""
