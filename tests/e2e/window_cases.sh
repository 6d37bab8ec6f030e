# Sourced by the converter window's end-to-end tests, on Linux and under
# Wine, after xsession.sh: driving the window's fields with the keyboard
# and reading them back; run_window_cases, which answers every case of
# window_cases.txt, and run_cut_cases, a field's length limit. The test
# sources the build's MainLayout.sh and sets win to the window's id; client
# reads where its client area is, and base, number, text, to_string and
# to_number each click that control there.

# The client area's place and size in X, Y, WIDTH and HEIGHT. xwininfo,
# because xdotool adds the frame to a reparented window's place; Wine's
# X window is its client area.
client() {
    eval "$(xwininfo -id "$win" | sed -n -e 's/^ *Absolute upper-left X: *\([0-9-]*\)/X=\1/p' \
        -e 's/^ *Absolute upper-left Y: *\([0-9-]*\)/Y=\1/p' -e 's/^ *Width: *\([0-9]*\)/WIDTH=\1/p' \
        -e 's/^ *Height: *\([0-9]*\)/HEIGHT=\1/p')"
}
client_size() { client; echo "${WIDTH}x${HEIGHT}"; }
# Clicks the middle of a control given by its design place and size.
click() { click_at $((X + $1 + $3 / 2)) $((Y + $2 + $4 / 2)); }
# Each control's "X Y WIDTH HEIGHT", unquoted, are click's four arguments.
base() { click $MainLayout_leBase; }
number() { click $MainLayout_leNumber; }
text() { click $MainLayout_leText; }
to_string() { click $MainLayout_BtnToString; }
to_number() { click $MainLayout_btnToNumber; }

# Types TEXT into the focused field. A character outside the keyboard's
# map is pasted instead: xdotool maps one on the fly, which a loaded X
# server may deliver late and Wine (which reads the map once) never.
type_text() {
    if [ -z "$1" ]; then
        return
    elif LC_ALL=C grep -q '^[ -~]*$' <<<"$1"; then
        xdotool type --delay 8 -- "$1"
    else
        clipboard_set "$1"
        xdotool key ctrl+v
    fi
}
# One xdotool for the keys where it can: each takes a while to start.
# A text outside the keyboard's map replaces the whole field in one paste.
type_into() {
    if [ -z "$2" ]; then
        "$1"
        xdotool key --delay 0 ctrl+a BackSpace
    elif LC_ALL=C grep -q '^[ -~]*$' <<<"$2"; then
        "$1"
        xdotool key --delay 0 ctrl+a BackSpace type --delay 8 -- "$2"
    else
        clipboard_set "$2"
        "$1"
        xdotool key --delay 0 ctrl+a ctrl+v
    fi
}

# The focused field's text, through the clipboard. A letter typed at its
# end before the copy, and taken back after it, makes every copy copy
# something, even of an empty field: once it arrives, the window has
# handled every key and click sent before it.
# Under Wine a copy that finds the clipboard held by Wine's own keeper of
# it is lost: the copy is asked again, the field still selected whole.
copy_focused() {
    clipboard_clear
    xdotool key --delay 0 End q ctrl+a ctrl+c
    local copied
    copy_asked=$SECONDS
    copied=$(wait_for 30 "a copy of the focused field" copied_with_q) || { xdotool key --delay 0 End BackSpace; return 1; }
    xdotool key --delay 0 End BackSpace
    printf '%s' "${copied%q}"
}
copied_with_q() {
    local c
    c=$(clipboard)
    [ "${c%q}" != "$c" ] && printf '%s' "$c" && return 0
    if [ $((SECONDS - copy_asked)) -ge 5 ]; then
        xdotool key --delay 0 ctrl+c
        copy_asked=$SECONDS
    fi
    return 1
}
read_back() { "$1"; copy_focused; }

# The window's error box: a second window of its title, active. A loaded
# window manager may map it without handing it the focus: it is asked to.
box_id() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Radixmill$' 2>/dev/null); do
        [ "$id" != "$win" ] || continue
        is_active "$id" && { echo "$id"; return 0; }
        xdotool windowactivate "$id" 2>/dev/null || true
        echo "box $id shown, not active"
    done
    return 1
}
# The open box's text through Ctrl+C, asked again until it comes.
box_text() {
    xdotool key ctrl+c
    local c
    c=$(clipboard)
    [ -n "$c" ] && printf '%s' "$c"
}
# box_expect WHAT EXPECTED: a box shows whose text holds the caption and
# EXPECTED; Enter closes it, and the window is active again.
box_expect() {
    local what=$1 expected=$2 text
    if ! wait_for 30 "$what: the error box to show" box_id >/dev/null; then
        return 1
    fi
    clipboard_clear
    text=$(wait_for 30 "$what: the box's text to copy" box_text) || text=
    case $text in
        *Radixmill*"$expected"*) ok "$what" ;;
        *) fail "$what: expected a box with '$expected', received '$text'" ;;
    esac
    xdotool key Return
    wait_for 30 "$what: the box to close" windows_titled_are Radixmill 1 >/dev/null || return 1
    activate "$win"
}

run_window_cases() {
    local line base_in number_in text_in button field expected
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
        box_expect "$line" "$expected" || continue
        expect "$line: Base unchanged" "$(read_back base)" "$base_in"
        expect "$line: Number unchanged" "$(read_back number)" "$number_in"
        expect "$line: Text unchanged" "$(read_back text)" "$text_in"
    done <"$(dirname "${BASH_SOURCE[0]}")/window_cases.txt"
}

# A field holds at most 32767 characters. A key typed into a full field
# only beeps: no box opens, and the keys after it are taken. A paste that
# is cut is told in a box, whose text Ctrl+C copies as an error box's.
clipboard_length_is() { [ "$(clipboard | wc -c)" -eq "$1" ]; }
run_cut_cases() {
    type_into base 10
    number
    xdotool key --delay 0 ctrl+a BackSpace
    head -c 32767 /dev/zero | tr '\0' 1 | xclip -selection clipboard >/dev/null 2>&1
    wait_for 30 "the clipboard to hold 32767 characters" clipboard_length_is 32767 >/dev/null || return 1
    xdotool key ctrl+v
    xdotool type --delay 8 -- 78
    expect "keys into a full field: the keys after them are taken" "$(read_back base)" 10
    expect "keys into a full field show no box" "$(windows_titled Radixmill)" 1
    number
    clipboard_set 12
    xdotool key End ctrl+v
    box_expect "a paste cut at the limit is told, Ctrl+C copies the notice" \
        "The Number field holds at most 32767 characters: the text beyond them was left out." || return 1
    number
    clipboard_clear
    xdotool key ctrl+a ctrl+c
    expect_soon "the full field keeps 32767 characters" 32767 eval 'clipboard | wc -c'
    xdotool key --delay 0 ctrl+a BackSpace
}

# Grown past its design, the window keeps each control at its design place
# and size: a click there still reaches that field. Then its design size
# again.
run_grown_cases() {
    local design
    design=$(client_size)
    xdotool windowsize "$win" 600 300
    expect_soon "grown to 600x300" 600x300 client_size
    client
    type_into base 16; type_into number 255; type_into text ""; to_string
    expect "grown: Text is where it was" "$(read_back text)" FF
    type_into text 11; to_number
    expect "grown: Number is where it was" "$(read_back number)" 17
    xdotool windowsize "$win" "${design%x*}" "${design#*x}"
    expect_soon "given back its design size" "$design" client_size
    client
}
