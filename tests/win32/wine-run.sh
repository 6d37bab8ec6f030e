#!/bin/sh
# wine-run.sh BUILD PROGRAM [ARGUMENT...]
# Runs a Windows program under Wine in the build folder's own prefix, made
# on first use, without asking for Mono or Gecko. The display is the one
# the tests' fixture started (BUILD/wine-display) while it runs, else the
# environment's. A test with an X session of its own names a prefix of its
# own in WINE_RUN_PREFIX (a folder in BUILD) and keeps its display: Wine's
# clipboard and desktop belong to the display a prefix started on.
set -eu
build=$1
shift
export WINEPREFIX="$build/${WINE_RUN_PREFIX:-wineprefix}"
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG="${WINEDEBUG:--all}"
if [ -z "${WINE_RUN_PREFIX:-}" ] && [ -s "$build/wine-display" ]; then
    DISPLAY=$(cat "$build/wine-display")
    export DISPLAY
fi
# Made once the prefix's first start has ended. Not system.reg: wineboot
# writes that early, and a program started on the half-made prefix hangs.
ready=$WINEPREFIX/.made
if [ ! -f "$ready" ]; then
    # Tests start in parallel: one of them makes the prefix, the rest wait.
    (
        flock 9
        if [ ! -f "$ready" ]; then
            DISPLAY= wineboot -i >/dev/null 2>&1
            wineserver -w
            touch "$ready"
        fi
    ) 9>"$WINEPREFIX.lock"
fi
exec wine "$@"
