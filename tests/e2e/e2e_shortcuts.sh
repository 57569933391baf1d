#!/usr/bin/env bash
# Every File menu shortcut by real key presses under the xcb platform, where the X11 key
# bindings apply (a line editor takes Ctrl+E as "end of line"), from each kind of editor of
# the window: a line, a lines memo, the text memo, an amount, a drop-down list and a button.
# Each shortcut must reach its command: Ctrl+S writes the file, F12, Ctrl+O and Ctrl+Shift+O
# show their dialogs, Ctrl+P hands the page to the opener, Ctrl+E shows "Export PDF",
# Ctrl+Shift+P the print dialog. A key typed afterwards and saved shows that the focus stayed in that editor.
#
#   e2e_shortcuts.sh BUILD_DIR PROGRAM CLOSE_WINDOW
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_begin "$@"
main=""
file="$data/keys.xml"

step() {
    printf '%s\n' "$*"
}

key() {
    xdotool key --delay 30 "$@"
}

main_key() {
    focus "$main"
    key "$@"
}

# The dialog named by the pattern comes up after the keys and goes away with Esc.
dialog_after() {
    local pattern=$1 keys=$2 where=$3 id
    main_key "$keys"
    id=$(wait_window "$pattern") || fail "$keys in the $where showed no window '$pattern'"
    focus "$id"
    key Escape
    wait_no_window "$pattern" || fail "'$pattern' stayed open after Esc"
}

opened_count() {
    cat "$opened" 2>/dev/null | wc -l
}

opened_more_than() {
    [ "$(opened_count)" -gt "$1" ]
}

# The seven menu shortcuts with the keyboard focus in the editor named $1. A dialog closing
# leaves the keyboard focus nowhere; focusing the main window again gives it back to the
# editor that had it.
every_shortcut() {
    local where=$1 pages deadline
    rm -f "$file"
    main_key ctrl+s
    wait_file_has "$file" "</Invoice>"

    dialog_after '^Save$' F12 "$where"
    dialog_after '^Load$' ctrl+o "$where"
    dialog_after '^View E-Invoice$' ctrl+shift+o "$where"

    pages=$(opened_count)
    main_key ctrl+p
    wait_until "$e2e_wait" "Ctrl+P in the $where handed no page to the opener" \
        "after Ctrl+P in the $where" opened_more_than "$pages"

    dialog_after '^Export PDF$' ctrl+e "$where"
    dialog_after '^Print$' ctrl+shift+p "$where"
    focus "$main"
}

# Waits until the saved file holds a line that matches the pattern.
wait_file_matches() {
    wait_until "$e2e_wait" "keys.xml has no line matching '$1' after $2" "" \
        grep -qsE -- "$1" "$file"
}

# Types the keys into the focused editor and saves: the file shows they landed there.
mark_and_save() {
    local pattern=$1 where=$2
    shift 2
    key "$@"
    key ctrl+s
    wait_file_matches "$pattern" "typing in the $where"
}

install_xdg_open_standin
start_x_server
step "start; Save as (F12) 'keys'"
start_program
main=$(wait_window '^Tallyvane - ' 30) || fail "no main window"
main_key F12
save=$(wait_window '^Save$') || fail "F12 showed no save dialog"
focus "$save"
xdotool type --delay 30 "keys"
key Return
wait_title "$main" "Tallyvane - keys.xml" || fail "the title is \"$title\""
wait_file_has "$file" "</Invoice>"

# The focus starts on the page control's tabs.
step "line editor (Customer: salutation)"
main_key Tab
every_shortcut "line editor"
mark_and_save '<Salutation>.*Qline</Salutation>' "line editor" End Q l i n e

step "lines memo (Customer: name)"
key Tab
every_shortcut "lines memo"
mark_and_save '<Name>.*Qmemo</Name>' "lines memo" ctrl+End Q m e m o

step "date then today button (Invoice page)"
# Back to the tabs, two pages on, to the date: a date of its own, saved.
key shift+Tab shift+Tab Right Right Tab Tab Tab
key Home shift+End
xdotool type --delay 30 "1 Jan 2000"
key ctrl+s
wait_file_matches '<InvoiceDate>1 Jan 2000</InvoiceDate>' "typing the date"
key Tab
every_shortcut "button"
mark_and_save "<InvoiceDate>$(date '+%-d %b %Y')</InvoiceDate>" "button" space

step "paid date beside it (Invoice page)"
key Tab
mark_and_save '<PaidOn>2000-01-02</PaidOn>' "paid date" 2 0 0 0 minus 0 1 minus 0 2

step "text memo (Invoice: subject)"
key Tab
every_shortcut "text memo"
mark_and_save '<Subject>.*Qtext</Subject>' "text memo" ctrl+End Q t e x t

step "amount (Invoice: first line's amount)"
key Tab Tab Tab
every_shortcut "amount"
mark_and_save '<Amount>.*17</Amount>' "amount" End 1 7

step "drop-down list (Invoice: style sheet)"
key Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab
every_shortcut "drop-down list"
# Typing picks the entry by its first letters, whatever the order of the list.
mark_and_save 'href="\.\./Styles/Standard-Deutsch\.xsl"' "drop-down list" S t a n d a r d minus

step "closing the main window ends the program"
"$closer" "$main"
wait_for_exit 15 || fail "the program did not end when its window was closed"
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
step "PASS"
