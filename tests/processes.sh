# Sourced by the test scripts: processes told by their environment, which
# every process a run starts inherits, never by their name.
#   processes_with ENTRY    the ids of the running processes whose
#                           environment holds ENTRY (NAME=VALUE) exactly
processes_with() {
    local environ pid
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qxF "$1" && echo "$pid"
    done
    return 0
}
