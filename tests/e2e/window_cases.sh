# Sourced by the converter window's end-to-end tests, on Linux and under
# Wine: run_window_cases answers every case of window_cases.txt through
# the test's own base, number, text, to_string, to_number, type_into,
# read_back, expect and fail.

# Types TEXT into the focused field. A character outside the keyboard's
# map is pasted instead: xdotool maps one on the fly, which a loaded X
# server may deliver late and Wine (which reads the map once) never.
type_text() {
    if [ -z "$1" ]; then
        return
    elif LC_ALL=C grep -q '^[ -~]*$' <<<"$1"; then
        xdotool type --delay 20 -- "$1"
    else
        printf '%s' "$1" | xclip -selection clipboard >/dev/null 2>&1
        sleep 0.2
        xdotool key ctrl+v
    fi
}
run_window_cases() {
    local line base_in number_in text_in button field expected box
    while IFS= read -r line; do
        case $line in '#'* | '') continue ;; esac
        IFS='|' read -r base_in number_in text_in button field expected <<<"$line"
        type_into base "$base_in"
        type_into number "$number_in"
        type_into text "$text_in"
        "$button"
        if [ "$field" != box ]; then
            expect "$line" "$(read_back "$field")" "$expected"
            continue
        fi
        # The box is a second window of the program's title; on a loaded
        # machine it takes a while.
        local _
        for _ in $(seq 100); do
            [ "$(xdotool search --onlyvisible --name '^Radixmill$' 2>/dev/null | wc -l)" -ge 2 ] && break
            sleep 0.1
        done
        sleep 0.3
        # Emptied first, so that no box leaves no text.
        xclip -selection clipboard </dev/null >/dev/null 2>&1
        box=
        for _ in 1 2 3; do
            xdotool key ctrl+c
            sleep 0.3
            box=$(xclip -o -selection clipboard 2>/dev/null || true)
            [ -z "$box" ] || break
        done
        case $box in
            *Radixmill*"$expected"*) echo "ok $line" ;;
            *) fail "$line: expected a box with '$expected', received '$box'" ;;
        esac
        xdotool key Return
        sleep 0.3
        expect "$line: Base unchanged" "$(read_back base)" "$base_in"
        expect "$line: Number unchanged" "$(read_back number)" "$number_in"
        expect "$line: Text unchanged" "$(read_back text)" "$text_in"
    done <"$(dirname "${BASH_SOURCE[0]}")/window_cases.txt"
}
