#!/usr/bin/env bash
# The whole File menu, the save and load dialogs and help, driven by real key presses on the
# installed program under its own Xvfb server:
#   F1 in the main window, the save dialog and the load dialog shows the help window;
#   Save without a name (Ctrl+S) goes through the save dialog, Save with a name writes at once;
#   Save as (F12) writes under a new name, asks before replacing a file and keeps the dialog
#   open on No, replaces on Return, "y" or Alt+Y;
#   Open (Ctrl+O) loads the row picked with the arrow keys;
#   Show Invoice (Ctrl+P) hands an HTML page of the invoice to xdg-open (a recording stand-in
#   first on PATH), and without a name asks, then saves through the dialog first;
#   Load Default, Save Default and Reset All through Alt+F and the item's letter, with their
#   questions answered No, closed with Esc, or Yes;
# checking the window title and the files in Data/ after every step. What must not happen (a
# box, a file written) is checked once a round trip through the About box has shown that the
# program got past the moment it would have happened.
#
#   e2e_suite.sh BUILD_DIR PROGRAM CLOSE_WINDOW
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_begin "$@"
main=""

step() {
    local ms=$((($(date +%s%N) - started) / 1000000))
    printf '%3d.%01ds %s\n' $((ms / 1000)) $((ms % 1000 / 100)) "$*"
}

key() {
    xdotool key --delay 30 "$@"
}

# Keys to the main window. When a dialog or box closes, the keyboard focus goes nowhere.
main_key() {
    focus "$main"
    key "$@"
}

type_text() {
    xdotool type --delay 30 "$1"
}

expect_title() {
    wait_title "$main" "$1" || fail "main window title is \"$title\", expected \"$1\""
}

expect_data_files() {
    local files
    files=$(cd "$data" && find . -mindepth 1 -maxdepth 1 -not -name '.*' -printf '%f\n' | LC_ALL=C sort | tr '\n' ' ')
    [ "$files" = "$* " ] || fail "Data/ holds \"$files\", expected \"$* \""
}

file_lacks() {
    ! grep -qF -- "$2" "$1" || fail "$(basename "$1") holds '$2'"
}

# The dialog or box that matches the pattern comes up and takes the keys.
expect_window() {
    local id
    id=$(wait_window "$1") || fail "no window named '$1' $2"
    focus "$id"
    echo "$id"
}

# A question comes up and is answered with the given keys; the box goes away.
answer_question() {
    expect_window '^Confirm$' "after $1" >/dev/null || exit 1
    key "${@:2}"
    wait_no_window '^Confirm$' || fail "the question stayed open after ${*:2}"
}

# F1 in the window: the help window appears; it is closed again and the window refocused.
check_help() {
    local window=$1 help
    focus "$window"
    key F1
    help=$(wait_window '^Tallyvane Help$') || fail "F1 in \"$2\" showed no help window"
    "$closer" "$help"
    wait_no_window '^Tallyvane Help$' || fail "the help window did not close"
    focus "$window"
}

# Alt+F and the item's letter in the main window.
file_menu() {
    menu_command "$main" alt+f "$1"
}

# The message boxes and the save dialog.
boxes_or_save='^(Error|Warning|Information|Confirm|Save)$'

digest() {
    md5sum <"$1"
}

# --- the program folder ---------------------------------------------------------------------
[ -f "$prefix/Styles/Standard.xsl" ] || fail "Styles/Standard.xsl was not installed"
[ -f "$data/Default.xml" ] || fail "Data/Default.xml was not installed"
[ -f "$prefix/Tallyvane.chm" ] || fail "Tallyvane.chm was not installed"
shipped_template=$(digest "$data/Default.xml")
install_xdg_open_standin
start_x_server
started=$(date +%s%N)

# --- start ----------------------------------------------------------------------------------
step "start: main window 'Tallyvane - ', no message box"
start_program
main=$(wait_window '^Tallyvane - ' 30) || fail "no main window"
expect_title "Tallyvane - "
assert_quiet "$main" "at start"
expect_data_files Default.xml Example.xml

step "F1 in the main window"
check_help "$main" "Tallyvane - "

# The focus starts on the page control's tabs; Tab enters the customer's salutation.
focus "$main"
key Tab
type_text "Dr E2E"

step "Save without a name (Ctrl+S): the save dialog, F1 there, then 'first' + Return"
main_key ctrl+s
save=$(expect_window '^Save$' "after Ctrl+S without a name") || exit 1
check_help "$save" "Save"
type_text "first"
key Return
wait_no_window '^Save$' || fail "the save dialog stayed open"
expect_title "Tallyvane - first.xml"
wait_file_has "$data/first.xml" "<Salutation>Dr E2E</Salutation>"
grep -qE '<InvoiceDate>[^<]+</InvoiceDate>' "$data/first.xml" ||
    fail "first.xml was saved without an invoice date"
expect_data_files Default.xml Example.xml first.xml

step "Save with a name (Ctrl+S): written at once, no dialog"
focus "$main"
type_text " Jr"
main_key ctrl+s
wait_file_has "$data/first.xml" "<Salutation>Dr E2E Jr</Salutation>"
assert_quiet "$main" "after Save with a name" "$boxes_or_save"
expect_title "Tallyvane - first.xml"
expect_data_files Default.xml Example.xml first.xml

step "Save as (F12) 'second' + Return"
main_key F12
save=$(expect_window '^Save$' "after F12") || exit 1
type_text "second"
key Return
wait_no_window '^Save$' || fail "the save dialog stayed open"
expect_title "Tallyvane - second.xml"
wait_file_has "$data/second.xml" "<Salutation>Dr E2E Jr</Salutation>"
expect_data_files Default.xml Example.xml first.xml second.xml

step "Save as 'first' again: the overwrite question answered n (No), then Return (Yes)"
focus "$main"
type_text " III"
main_key F12
save=$(expect_window '^Save$' "after F12") || exit 1
type_text "first"
key Return
before=$(digest "$data/first.xml")
answer_question "Return on an existing name" n
# F1 is handled after the answer: the dialog is still up once help has come and gone.
check_help "$save" "Save"
xdotool search --onlyvisible --name '^Save$' >/dev/null ||
    fail "No to the overwrite question closed the save dialog"
[ "$(digest "$data/first.xml")" = "$before" ] || fail "No to the overwrite question wrote first.xml"
expect_title "Tallyvane - second.xml"
focus "$save"
key Return
answer_question "Return on an existing name" Return
wait_no_window '^Save$' || fail "Yes to the overwrite question left the save dialog open"
wait_file_has "$data/first.xml" "<Salutation>Dr E2E Jr III</Salutation>"
expect_title "Tallyvane - first.xml"
expect_data_files Default.xml Example.xml first.xml second.xml

step "Save as 'second' again: the overwrite question answered y, then Alt+Y"
focus "$main"
type_text " IV"
main_key F12
save=$(expect_window '^Save$' "after F12") || exit 1
type_text "second"
key Return
answer_question "Return on an existing name" y
wait_no_window '^Save$' || fail "'y' to the overwrite question left the save dialog open"
wait_file_has "$data/second.xml" "<Salutation>Dr E2E Jr III IV</Salutation>"
expect_title "Tallyvane - second.xml"
focus "$main"
type_text " V"
main_key F12
save=$(expect_window '^Save$' "after F12") || exit 1
key Return
answer_question "Return on the document's own name" alt+y
wait_no_window '^Save$' || fail "Alt+Y to the overwrite question left the save dialog open"
wait_file_has "$data/second.xml" "<Salutation>Dr E2E Jr III IV V</Salutation>"
expect_title "Tallyvane - second.xml"
expect_data_files Default.xml Example.xml first.xml second.xml

step "Open (Ctrl+O): F1 there; second.xml preselected, Up to first.xml, Return"
main_key ctrl+o
load=$(expect_window '^Load$' "after Ctrl+O") || exit 1
check_help "$load" "Load"
key Up Return
wait_no_window '^Load$' || fail "the load dialog stayed open"
expect_title "Tallyvane - first.xml"
# What the editors hold now shows in the next file written.
main_key F12
save=$(expect_window '^Save$' "after F12") || exit 1
type_text "third"
key Return
wait_no_window '^Save$' || fail "the save dialog stayed open"
expect_title "Tallyvane - third.xml"
wait_file_has "$data/third.xml" "<Salutation>Dr E2E Jr III</Salutation>"
expect_data_files Default.xml Example.xml first.xml second.xml third.xml

step "Show Invoice (Ctrl+P) with a name: the rendered page goes to xdg-open"
before=$(digest "$data/third.xml")
main_key ctrl+p
wait_file_has "$opened" ".html"
assert_quiet "$main" "after Show Invoice with a name" "$boxes_or_save"
[ "$(wc -l <"$opened")" -eq 1 ] || fail "xdg-open was called $(wc -l <"$opened") times"
page=$(head -n 1 "$opened")
case "$page" in
file:///*.html) ;;
*) fail "xdg-open got '$page', not the URL of an .html file" ;;
esac
[ -f "$work/page-1.html" ] || fail "the page $page did not exist when xdg-open ran"
grep -qF '<div class="salutation">Dr E2E Jr III</div>' "$work/page-1.html" ||
    fail "the page lacks the customer's salutation"
grep -qF 'Please transfer the total within 14 days' "$work/page-1.html" ||
    fail "the page lacks the template's payment text"
[ "$(digest "$data/third.xml")" = "$before" ] || fail "Show Invoice with a name saved the file"
expect_title "Tallyvane - third.xml"
expect_data_files Default.xml Example.xml first.xml second.xml third.xml

step "Load Default (Alt+F, L): the template, no name"
file_menu l
expect_title "Tallyvane - "
assert_quiet "$main" "after Load Default"

step "Show Invoice without a name: the question (y), the save dialog 'shown' + Return"
main_key ctrl+p
answer_question "Ctrl+P without a name" y
save=$(expect_window '^Save$' "after the save question") || exit 1
type_text "shown"
key Return
wait_no_window '^Save$' || fail "the save dialog stayed open"
expect_title "Tallyvane - shown.xml"
wait_file_has "$data/shown.xml" "<Salutation/>"
wait_file_has "$data/shown.xml" "<Greetings>Kind regards</Greetings>"
wait_file_has "$opened" "shown"
assert_quiet "$main" "after Show Invoice without a name"
[ "$(wc -l <"$opened")" -eq 2 ] || fail "xdg-open was called $(wc -l <"$opened") times"
grep -qF 'Please transfer the total within 14 days' "$work/page-2.html" ||
    fail "the second page lacks the template's payment text"
file_lacks "$work/page-2.html" "Dr E2E"
expect_data_files Default.xml Example.xml first.xml second.xml shown.xml third.xml

step "Save Default (Alt+F, V): answered n, then Return"
focus "$main"
type_text "Default E2E"
file_menu v
answer_question "Alt+F, V" n
assert_quiet "$main" "after No to Save Default"
[ "$(digest "$data/Default.xml")" = "$shipped_template" ] || fail "No to Save Default wrote it"
expect_title "Tallyvane - shown.xml"
file_menu v
answer_question "Alt+F, V" Return
wait_file_has "$data/Default.xml" "<Salutation>Default E2E</Salutation>"
grep -qF '<InvoiceDate/>' "$data/Default.xml" || fail "Default.xml was saved with a date"
expect_title "Tallyvane - Default.xml"
expect_data_files Default.xml Example.xml first.xml second.xml shown.xml third.xml

step "Save (Ctrl+S) named Default.xml asks the default question; Esc writes nothing"
template=$(digest "$data/Default.xml")
focus "$main"
type_text " 2"
main_key ctrl+s
answer_question "Ctrl+S on Default.xml" Escape
assert_quiet "$main" "after Esc on the default question"
[ "$(digest "$data/Default.xml")" = "$template" ] || fail "Esc on the default question wrote it"
expect_title "Tallyvane - Default.xml"

step "Reset All (Alt+F, R): answered n, closed with Esc, then y"
file_menu r
answer_question "Alt+F, R" n
assert_quiet "$main" "after No to Reset All"
expect_title "Tallyvane - Default.xml"
file_menu r
answer_question "Alt+F, R" Escape
assert_quiet "$main" "after Esc on Reset All"
expect_title "Tallyvane - Default.xml"
file_menu r
answer_question "Alt+F, R" y
expect_title "Tallyvane - "
main_key F12
save=$(expect_window '^Save$' "after F12") || exit 1
type_text "blank"
key Return
wait_no_window '^Save$' || fail "the save dialog stayed open"
expect_title "Tallyvane - blank.xml"
wait_file_has "$data/blank.xml" "<Salutation/>"
file_lacks "$data/blank.xml" "Alder"
[ "$(digest "$data/Default.xml")" = "$template" ] || fail "Reset All changed Default.xml"
expect_data_files Default.xml Example.xml blank.xml first.xml second.xml shown.xml third.xml

step "Load Default again: the template saved above"
file_menu l
expect_title "Tallyvane - "
main_key F12
save=$(expect_window '^Save$' "after F12") || exit 1
type_text "reloaded"
key Return
wait_no_window '^Save$' || fail "the save dialog stayed open"
wait_file_has "$data/reloaded.xml" "<Salutation>Default E2E</Salutation>"
expect_title "Tallyvane - reloaded.xml"
expect_data_files Default.xml Example.xml blank.xml first.xml reloaded.xml second.xml shown.xml third.xml

step "Show Invoice of an entity bomb: Open (Home, Return), Ctrl+P: a small page, the program alive"
# One 100 KB entity referenced 100,000 times: Open skips the document type declaration, and
# so must the page, instead of expanding 10 GB of text.
{
    printf '\xEF\xBB\xBF<?xml version="1.0" encoding="UTF-8"?>\r\n'
    printf '<?xml-stylesheet type="text/xsl" href="../Styles/Standard.xsl"?>\r\n'
    printf '<!DOCTYPE Invoice [<!ENTITY e "%s">]>\r\n' "$(head -c 100000 /dev/zero | tr '\0' x)"
    printf '<Invoice>\r\n  <Kind>Bomb</Kind>\r\n  <Comment>'
    head -c 100000 /dev/zero | sed 's/\x0/\&e;/g'
    printf '</Comment>\r\n</Invoice>\r\n'
} >"$data/a-bomb.xml"
rss_before=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
main_key ctrl+o
load=$(expect_window '^Load$' "after Ctrl+O") || exit 1
key Home Return
wait_no_window '^Load$' || fail "the load dialog stayed open"
expect_title "Tallyvane - a-bomb.xml"
main_key ctrl+p
wait_file_has "$opened" "a-bomb"
assert_quiet "$main" "after Show Invoice of the bomb"
[ "$(wc -l <"$opened")" -eq 3 ] || fail "xdg-open was called $(wc -l <"$opened") times"
grep -qF '&amp;e;' "$work/page-3.html" || fail "the page lacks the references as Open shows them"
[ "$(stat -c %s "$work/page-3.html")" -lt 2000000 ] || fail "the page holds the expanded entity"
rss_after=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
[ $((rss_after - rss_before)) -lt 100000 ] ||
    fail "the program grew from $rss_before kB to $rss_after kB"

step "closing the main window ends the program"
"$closer" "$main"
wait_for_exit 15 || fail "the program did not end when its window was closed"
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
step "PASS"
