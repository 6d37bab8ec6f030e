#!/usr/bin/env bash
# startup.sh BUILD RUNS: StartupBench.exe of the build for Windows under
# Wine, on an Xvfb display under openbox that ends with it, in a prefix of
# its own. It measures Radixmill.exe against the minimal window, and
# RadixmillTests.exe against the minimal runner window where the build has
# it. It reports each pair's goal met or missed, and fails only when a
# program cannot be measured.
set -euo pipefail
build=$(cd "$1" && pwd)
runs=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../tests/e2e/xsession.sh"
xsession_start
export WINE_RUN_PREFIX=wineprefix-bench
trap 'WINEPREFIX="$build/$WINE_RUN_PREFIX" timeout 30 wineserver -k 2>/dev/null || true; xsession_cleanup' EXIT
windows() { local path=$1; echo "Z:${path//\//\\}"; }
# Each pair: the program, its floor, the goals for the ratios of time and of memory.
pairs=("$(windows "$build/Radixmill.exe")" "$(windows "$build/bench/win32/MinimalWindow.exe")" 1.1 1.1)
if [ -f "$build/Test/RadixmillTests.exe" ]; then
    pairs+=("$(windows "$build/Test/RadixmillTests.exe")" "$(windows "$build/bench/win32/MinimalRunnerWindow.exe")" 1.2 1.1)
else
    echo "startup.sh: no Test/RadixmillTests.exe in $1: the runner window is not measured" >&2
fi
# One start first, unmeasured: Wine makes its prefix and its desktop once.
"$here/../../tests/win32/wine-run.sh" "$build" "$build/bench/win32/StartupBench.exe" 1 "${pairs[@]}" >/dev/null
"$here/../../tests/win32/wine-run.sh" "$build" "$build/bench/win32/StartupBench.exe" "$runs" "${pairs[@]}"
