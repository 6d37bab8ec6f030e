#!/usr/bin/env bash
# startup.sh BUILD RUNS: StartupBench.exe of the build for Windows under
# Wine, on an Xvfb display under openbox that ends with it, in a prefix of
# its own.
set -euo pipefail
build=$(cd "$1" && pwd)
runs=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../tests/e2e/xsession.sh"
xsession_start
export WINE_RUN_PREFIX=wineprefix-bench
trap 'WINEPREFIX="$build/$WINE_RUN_PREFIX" timeout 30 wineserver -k 2>/dev/null || true; xsession_cleanup' EXIT
windows() { local path=$1; echo "Z:${path//\//\\}"; }
# One start first, unmeasured: Wine makes its prefix and its desktop once.
"$here/../../tests/win32/wine-run.sh" "$build" "$build/bench/win32/StartupBench.exe" 1 \
    "$(windows "$build/Radixmill.exe")" "$(windows "$build/bench/win32/MinimalWindow.exe")" >/dev/null
"$here/../../tests/win32/wine-run.sh" "$build" "$build/bench/win32/StartupBench.exe" "$runs" \
    "$(windows "$build/Radixmill.exe")" "$(windows "$build/bench/win32/MinimalWindow.exe")"
