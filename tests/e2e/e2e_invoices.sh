#!/usr/bin/env bash
# The Invoices window by real key presses on the installed program under its own Xvfb server,
# over four invoice files written here:
#   Ctrl+L from a line editor shows "Invoices"; a filter that leaves one invoice, and Export
#   CSV (Ctrl+S) writes just that row; with the filter cleared, Mark paid (Ctrl+M) on a chosen
#   row writes today into its file, and a second export shows it paid among all the rows in
#   date order; New invoice from this (Ctrl+D) puts its customer and the next number, counted
#   naturally, into the main window without the paid date; New Invoice (Ctrl+N) then counts on
#   from the invoice just saved; Esc closes the list, closing the main window ends the program.
#
#   e2e_invoices.sh BUILD_DIR PROGRAM CLOSE_WINDOW SOURCE_DIR
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_begin "$@"
source_dir=$4
main=""
list=""

step() {
    printf '%s\n' "$*"
}

key() {
    xdotool key --delay 30 "$@"
}

type_text() {
    xdotool type --delay 30 "$1"
}

expect_window() {
    local id
    id=$(wait_window "$1") || fail "no window named '$1' $2"
    focus "$id"
    echo "$id"
}

# invoice FILE NUMBER DATE CUSTOMER SUBJECT CURRENCY TOTAL [PAID_ON]: an invoice as the program
# saves one, the customer in XML (escaped), the template's issuer.
invoice() {
    local paid=""
    [ -z "${8:-}" ] || paid="
  <PaidOn>$8</PaidOn>"
    cat >"$data/$1" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<?xml-stylesheet type="text/xsl" href="../Styles/Standard.xsl"?>
<Invoice>
  <Me>
    <Name>Alder &amp; Finch Bookbinding</Name>
    <Street>Quellgasse 14</Street>
    <ZIP>8010</ZIP>
    <City>Graz</City>
  </Me>
  <Customer>
    <Salutation>Dear customer</Salutation>
    <Name>$4</Name>
    <Street>2 Harbour Street</Street>
    <ZIP>54321</ZIP>
    <City>Lakeside</City>
  </Customer>
  <Kind>Invoice</Kind>
  <InvoiceNumber>$2</InvoiceNumber>
  <InvoiceDate>$3</InvoiceDate>
  <Subject>$5</Subject>
  <Currency>$6</Currency>
  <Pos>
    <Text>$5</Text>
    <Amount>$7</Amount>
  </Pos>
  <TotalName>Total</TotalName>
  <Total>$7</Total>$paid
</Invoice>
EOF
}

# Keys to the list window; the keyboard focus goes nowhere when one of its dialogs closes.
list_key() {
    focus "$list"
    key "$@"
}

# Makes row N (from 0, in the order shown) of the table the current one: Alt+F to the filter,
# Tab past the year to the table, Ctrl+Home to the first row.
select_row() {
    local downs=() i
    for ((i = 0; i < $1; ++i)); do
        downs+=(Down)
    done
    list_key alt+f Tab Tab ctrl+Home "${downs[@]}"
}

# Export CSV (Ctrl+S in the list): the dialog, the path typed over the proposed name, Return;
# waits for the file.
export_csv() {
    local dialog
    list_key ctrl+s
    dialog=$(wait_window '^Export CSV$') || fail "Ctrl+S in the list showed no 'Export CSV'"
    focus "$dialog"
    key ctrl+a
    type_text "$1"
    key Return
    wait_no_window '^Export CSV$' || fail "the dialog 'Export CSV' stayed open after Return"
    wait_until "$e2e_wait" "$(basename "$1") did not appear" "while the CSV was written" test -s "$1"
}

# The CSV file holds exactly the expected bytes.
expect_csv() {
    cmp -s "$1" "$2" ||
        fail "$(basename "$1") differs from the expected:
$(diff <(cat -A "$2") <(cat -A "$1"))"
}

# Ctrl+S in the main window on an unnamed invoice: the save dialog takes the name.
save_as_new() {
    focus "$main"
    key ctrl+s
    expect_window '^Save$' "after Ctrl+S in the main window" >/dev/null || exit 1
    type_text "$1"
    key Return
    wait_no_window '^Save$' || fail "the save dialog stayed open"
    wait_until "$e2e_wait" "Data/$1.xml did not appear" "while $1.xml was saved" test -s "$data/$1.xml"
}

file_has() {
    grep -qF -- "$2" "$1" || fail "$(basename "$1") lacks '$2':
$(cat "$1")"
}

file_lacks() {
    ! grep -qF -- "$2" "$1" || fail "$(basename "$1") holds '$2'"
}

# Only these invoices: the sample invoice the program folder comes with goes.
rm -f "$data"/*.xml
cp "$source_dir/tests/data/e2e/Default.xml" "$data/Default.xml" || fail "no template fixture"
# Dates long past, so that the unpaid ones are overdue whatever today is. Numbers in natural
# order: 2025-10 is the highest, though "2025-9" sorts after it as text.
invoice 2024-12.xml 2024-12 30.12.2024 'Alder Press' 'Typesetting' EUR 60.00
invoice 2025-8.xml 2025-8 14.08.2025 'Kestrel &amp; Co' 'Bookbinding' EUR 480.00
invoice 2025-9.xml 2025-9 02.09.2025 'Harbour Books' 'Repairs, spine' GBP 95.50 2025-09-20
invoice 2025-10.xml 2025-10 21.10.2025 'Lindqvist AB' 'Gilding' SEK 1250.00
mkdir -p "$work/out"

start_x_server
step "start: main window 'Tallyvane - '"
start_program
main=$(wait_window '^Tallyvane - ' 30) || fail "no main window"

# The focus starts on the page control's tabs; Tab goes to the salutation.
step "Invoices (Ctrl+L) from a line editor: the window 'Invoices'"
focus "$main"
key Tab ctrl+l
list=$(expect_window '^Invoices$' "after Ctrl+L in the main window") || exit 1

step "the filter 'harbour' leaves one invoice; Export CSV (Ctrl+S) writes it"
list_key alt+f
type_text "harbour"
export_csv "$work/out/one.csv"
printf '%s\r\n' \
    'File,Number,Date,Customer,Purpose,Total,Currency,Status,Paid on' \
    '2025-9.xml,2025-9,2025-09-02,Harbour Books,"Repairs, spine",95.50,GBP,Paid,2025-09-20' \
    >"$work/one-expected.csv"
expect_csv "$work/out/one.csv" "$work/one-expected.csv"

step "filter cleared; Mark paid (Ctrl+M) on the third row, 2025-8, Return takes today"
today=$(date +%F)
list_key alt+f ctrl+a BackSpace
select_row 2
key ctrl+m
expect_window '^Mark paid$' "after Ctrl+M in the list" >/dev/null || exit 1
key Return
wait_no_window '^Mark paid$' || fail "the date question stayed open after Return"
wait_file_has "$data/2025-8.xml" "<PaidOn>$today</PaidOn>"
file_has "$data/2025-8.xml" "<Total>480.00</Total>"
for other in 2024-12.xml 2025-10.xml; do
    file_lacks "$data/$other" "<PaidOn>"
done
assert_quiet "$main" "after Mark paid"

step "Export CSV of the whole list: 2025-8 paid today, newest first"
export_csv "$work/out/all.csv"
printf '%s\r\n' \
    'File,Number,Date,Customer,Purpose,Total,Currency,Status,Paid on' \
    '2025-10.xml,2025-10,2025-10-21,Lindqvist AB,Gilding,1250.00,SEK,Overdue,' \
    '2025-9.xml,2025-9,2025-09-02,Harbour Books,"Repairs, spine",95.50,GBP,Paid,2025-09-20' \
    "2025-8.xml,2025-8,2025-08-14,Kestrel & Co,Bookbinding,480.00,EUR,Paid,$today" \
    '2024-12.xml,2024-12,2024-12-30,Alder Press,Typesetting,60.00,EUR,Overdue,' \
    >"$work/all-expected.csv"
expect_csv "$work/out/all.csv" "$work/all-expected.csv"

step "New invoice from this (Ctrl+D) on 2025-8: its customer, number 2025-11, not paid"
select_row 2
key ctrl+d
save_as_new copy
file_has "$data/copy.xml" "<Name>Kestrel &amp; Co</Name>"
file_has "$data/copy.xml" "<Subject>Bookbinding</Subject>"
file_has "$data/copy.xml" "<InvoiceNumber>2025-11</InvoiceNumber>"
file_has "$data/copy.xml" "<Name>Alder &amp; Finch Bookbinding</Name>"
file_lacks "$data/copy.xml" "<PaidOn>"

step "New Invoice (Ctrl+N) counts on from the invoice just saved: 2025-12"
focus "$main"
key ctrl+n
save_as_new fresh
file_has "$data/fresh.xml" "<InvoiceNumber>2025-12</InvoiceNumber>"
file_lacks "$data/fresh.xml" "Kestrel"
assert_quiet "$main" "after the new invoices"

step "Esc closes the list"
list_key Escape
wait_no_window '^Invoices$' || fail "the list stayed open after Esc"

step "closing the main window ends the program"
"$closer" "$main"
wait_for_exit 15 || fail "the program did not end when its window was closed"
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
step "PASS"
