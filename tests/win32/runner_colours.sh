#!/usr/bin/env bash
# The parts the runner window draws itself, under a dark scheme and under
# high contrast's colours, each set in a Wine prefix of the test's own as
# the user's Control Panel keeps them: RunnerWindowTest's RunnerColours
# cases read them back pixel by pixel, at the start and after the colours
# change while the window is open. Wine always reports high contrast as
# off, and a high-contrast scheme turns visual styles off: so do these
# prefixes, while the dark one keeps Wine's theme, as a user's would.
# runner_colours.sh BUILD RUNNERWINDOWTEST
set -euo pipefail
build=$1
tests=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/xsession.sh"
. "$here/wine_session.sh"

dark="Window=0 0 0;WindowText=255 255 255;MenuText=255 255 255;ButtonFace=32 32 32;Menu=32 32 32"
high_black="Window=0 0 0;WindowText=255 255 255;ButtonFace=0 0 0;ButtonText=255 255 255;Hilight=26 235 255"
high_black+=";HilightText=0 0 0;GrayText=63 242 63;HotTrackingColor=255 255 0;Menu=0 0 0;MenuText=255 255 255"
high_black+=";MenuBar=0 0 0;ButtonShadow=255 255 255;ButtonHilight=255 255 255;WindowFrame=255 255 255"
high_white="Window=255 255 255;WindowText=0 0 0;ButtonFace=255 255 255;ButtonText=0 0 0;Hilight=55 0 110"
high_white+=";HilightText=255 255 255;GrayText=96 0 0;HotTrackingColor=0 0 159;Menu=255 255 255;MenuText=0 0 0"
high_white+=";MenuBar=255 255 255;ButtonShadow=0 0 0;ButtonHilight=0 0 0;WindowFrame=0 0 0"
# NAME|COLOURS|THEME (1 on, 0 off)|NEXT NAME|NEXT COLOURS
schemes=(
    "dark|$dark|1|high contrast white|$high_white"
    "high contrast black|$high_black|0|dark|$dark"
    "high contrast white|$high_white|0|high contrast black|$high_black"
)

# A scheme as a registry file for regedit.
scheme_file() {
    printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Colors]\r\n'
    tr ';' '\n' <<<"$1" | while IFS='=' read -r name value; do printf '"%s"="%s"\r\n' "$name" "$value"; done
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager]\r\n'
    printf '"ThemeActive"="%s"\r\n' "$2"
    [ "$2" = 1 ] || printf '"DllName"=""\r\n'
}
# The cases' failures, one line.
failures() {
    tr -d '\r' <"$1" | grep -A3 'Failure$' | grep -v -e 'Failure$' -e '^--$' -e '^\[' | head -n 12 | tr '\n' ' '
}

xsession_start 1024x768
for row in "${schemes[@]}"; do
    IFS='|' read -r name colours theme next_name next_colours <<<"$row"
    wine_prefix "wineprefix-colours-${name// /-}"
    scheme_file "$colours" "$theme" >"$work/scheme.reg"
    wine_do "$name: setting its colours in $WINE_RUN_PREFIX" regedit /S "Z:${work//\//\\}\\scheme.reg"
    # Read when Wine's server and its programs start again.
    WINEPREFIX=$prefix timeout "$(wine_seconds 60)" wineserver -w ||
        die "$name: Wine's server for $WINE_RUN_PREFIX to end after regedit"
    out=$work/colours.log
    status=0
    RUNNER_SCHEME=$colours RUNNER_SCHEME_NAME=$name RUNNER_NEXT_SCHEME=$next_colours \
        RUNNER_NEXT_SCHEME_NAME=$next_name timeout "$(wine_seconds 120)" \
        "$here/wine-run.sh" "$build" "$tests" --gtest_filter='RunnerColours.*' >"$out" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        fail "$name: the runner's own parts read (status $status): $(failures "$out")"
    elif ! tr -d '\r' <"$out" | grep -q '^\[  PASSED  \] 2 tests'; then
        fail "$name: both cases ran and passed: $(tr -d '\r' <"$out" | grep '^\[  [A-Z]* *\]' | tr '\n' ' ')"
    else
        ok "$name, then changed to $next_name: the runner's own parts read"
    fi
    wine_end
done
