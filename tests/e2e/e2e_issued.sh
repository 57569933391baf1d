#!/usr/bin/env bash
# An invoice issued and cancelled by real keys in the installed program: Export PDF issues
# it, a change saved afterwards is asked about (Save Anyway) and keeps the earlier version,
# which Versions (Ctrl+Shift+H) restores; Cancel Invoice (Ctrl+Shift+X) makes the
# cancellation with the next number, which is saved, and the list's CSV shows the invoice as
# cancelled by it.
#
#   e2e_issued.sh BUILD_DIR PROGRAM CLOSE_WINDOW SOURCE_DIR
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_begin "$@"
source_dir=$4
main=""

step() {
    printf '%s\n' "$*"
}

key() {
    xdotool key --delay 30 "$@"
}

type_text() {
    xdotool type --delay 30 "$1"
}

main_key() {
    focus "$main"
    key "$@"
}

expect_window() {
    local id
    id=$(wait_window "$1") || fail "no window named '$1' $2"
    focus "$id"
    echo "$id"
}

file_has() {
    grep -qF -- "$2" "$1" || fail "$(basename "$1") lacks '$2':
$(cat "$1")"
}

cp "$source_dir/tests/data/example-invoice.xml" "$data/Default.xml" ||
    fail "the template fixture was not copied"

start_x_server
step "start: main window 'Tallyvane - '"
start_program
main=$(wait_window '^Tallyvane - ' 30) || fail "no main window"

step "Export PDF (Ctrl+E): saved as 'inv', inv.pdf written, the invoice issued today"
main_key ctrl+e
expect_window '^Confirm$' "after Ctrl+E" >/dev/null || exit 1
key y
expect_window '^Save$' "after the save question" >/dev/null || exit 1
type_text "inv"
key Return
wait_no_window '^Save$' || fail "the save dialog stayed open"
expect_window '^Export PDF$' "after the save" >/dev/null || exit 1
key Return
wait_until 60 "inv.pdf did not appear" "while the PDF was made" test -s "$data/inv.pdf"
wait_no_window '^Export PDF$' || fail "the file dialog stayed open"
today=$(date +%Y-%m-%d)
wait_file_has "$data/inv.xml" "<IssuedOn>$today</IssuedOn>"

step "a buyer reference added and saved: the question, Save Anyway; the earlier version kept"
main_key alt+e
key alt+b
type_text "and more"
key ctrl+s
expect_window '^Confirm$' "after Ctrl+S on the issued invoice" >/dev/null || exit 1
key alt+a
wait_no_window '^Confirm$' || fail "the question stayed open"
wait_file_has "$data/inv.xml" "<BuyerReference>and more</BuyerReference>"
file_has "$data/inv.xml" "<IssuedOn>$today</IssuedOn>"
versions=("$data"/.versions/inv.xml/*.xml)
[ -f "${versions[0]}" ] || fail "no version of inv.xml was kept"
grep -q "and more" "${versions[0]}" && fail "the kept version holds the change"

step "Versions (Ctrl+Shift+H): Restore the newest, the file without the change again"
main_key ctrl+shift+h
expect_window '^Versions$' "after Ctrl+Shift+H" >/dev/null || exit 1
key alt+r
wait_no_window '^Versions$' || fail "the versions dialog stayed open after Restore"
wait_until "$e2e_wait" "inv.xml still holds the change" "while the version was restored" \
    sh -c "! grep -q 'and more' '$data/inv.xml'"
file_has "$data/inv.xml" "<IssuedOn>$today</IssuedOn>"

step "Cancel Invoice (Ctrl+Shift+X), saved as 'storno'"
main_key ctrl+shift+x
wait_title "$main" 'Tallyvane - ' || fail "the cancellation did not replace the invoice"
main_key ctrl+s
expect_window '^Save$' "after Ctrl+S on the cancellation" >/dev/null || exit 1
type_text "storno"
key Return
wait_no_window '^Save$' || fail "the save dialog stayed open"
wait_file_has "$data/storno.xml" "<Type>381</Type>"
file_has "$data/storno.xml" "<PrecedingInvoice>17</PrecedingInvoice>"
number=$(sed -n 's|.*<InvoiceNumber>\(.*\)</InvoiceNumber>.*|\1|p' "$data/storno.xml")
[ -n "$number" ] && [ "$number" != 17 ] || fail "the cancellation's number is '$number'"
file_has "$data/storno.xml" "Cancellation of invoice 17 of 1 February 2012"

step "the list (Ctrl+L), Export CSV: 17 cancelled by $number"
main_key ctrl+l
list=$(expect_window '^Invoices$' "after Ctrl+L") || exit 1
key ctrl+s
expect_window '^Export CSV$' "after Ctrl+S in the list" >/dev/null || exit 1
key ctrl+a
type_text "$work/list.csv"
key Return
wait_no_window '^Export CSV$' || fail "the dialog 'Export CSV' stayed open"
wait_until "$e2e_wait" "list.csv did not appear" "while the CSV was written" test -s "$work/list.csv"
file_has "$work/list.csv" "cancelled by $number"
file_has "$work/list.csv" "cancels 17"

step "closing the windows ends the program"
"$closer" "$list"
"$closer" "$main"
wait_for_exit 15 || fail "the program did not end when its window was closed"
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
step "PASS"
