#!/usr/bin/env bash
# Eight line items typed into the installed program by real keys: Tab goes on from the fifth
# row into the lines that scroll in, Ctrl+Insert puts a line above the current one, Alt+Up
# moves it, Ctrl+Delete removes one; the total follows; the saved invoice and its PDF hold the
# eight lines in that order.
#
#   e2e_lines.sh BUILD_DIR PROGRAM CLOSE_WINDOW SOURCE_DIR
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

expect_window() {
    local id
    id=$(wait_window "$1") || fail "no window named '$1' $2"
    focus "$id"
    echo "$id"
}

for tool in pdftotext /usr/bin/python3; do
    command -v "$tool" >/dev/null || fail "$tool is missing: scripts/install-deps.sh installs it"
done

# The template without line items and without a total.
sed -e '/<Pos>/,/<\/Pos>/d' -e 's|<Total>100.00</Total>|<Total></Total>|' \
    "$source_dir/tests/data/example-invoice.xml" >"$data/Default.xml"
if grep -q '<Pos>' "$data/Default.xml" || ! grep -q '<Total></Total>' "$data/Default.xml"; then
    fail "the template fixture was not made"
fi

start_x_server
step "start: main window 'Tallyvane - '"
start_program
main=$(wait_window '^Tallyvane - ' 30) || fail "no main window"
focus "$main"

step "Invoice Details (Alt+D), Tab to the first line's text"
key alt+d
# Type, number, date, today, paid on, subject, currency, then the first line.
for _ in 1 2 3 4 5 6 7 8; do key Tab; done

step "eight lines typed, Tab from each field to the next"
words=(one two three four five six seven eight)
for i in 0 1 2 3 4 5 6 7; do
    type_text "Line ${words[$i]}"
    key Tab
    type_text "$(((i + 1) * 10))"
    [ "$i" -lt 7 ] && key Tab
done

step "Up twice to line 6, Ctrl+Insert, 'Inserted' 5, Alt+Up, Up, Ctrl+Delete (line four)"
key Up Up ctrl+Insert
type_text "Inserted"
key Tab
type_text "5"
key alt+Up Up ctrl+Delete
[ -n "${E2E_LINES_SHOT:-}" ] && xwd -root -silent >"$E2E_LINES_SHOT"

step "Export PDF (Ctrl+E): save as 'lines', keep lines.pdf"
key ctrl+e
expect_window '^Confirm$' "after Ctrl+E" >/dev/null || exit 1
key y
wait_no_window '^Confirm$' || fail "the question stayed open"
expect_window '^Save$' "after the save question" >/dev/null || exit 1
type_text "lines"
key Return
wait_no_window '^Save$' || fail "the save dialog stayed open"
wait_file_has "$data/lines.xml" "<Total>"
expect_window '^Export PDF$' "after the save" >/dev/null || exit 1
key Return
wait_until 60 "lines.pdf did not appear" "while the PDF was made" test -s "$data/lines.pdf"
wait_no_window '^Export PDF$' || fail "the file dialog stayed open"
assert_quiet "$main" "after Export PDF"

expected="Line one=10 Line two=20 Line three=30 Inserted=5 Line five=50 Line six=60 Line seven=70 Line eight=80"
step "the file: $expected, total 325.00"
saved=$(/usr/bin/python3 - "$data/lines.xml" <<'PY'
import sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
lines = ['%s=%s' % (p.findtext('Text', ''), p.findtext('Amount', '')) for p in root.iter('Pos')]
print(' '.join(l for l in lines if l != '='))
print(root.findtext('.//Total'))
PY
) || fail "the saved invoice cannot be read"
[ "$(sed -n 1p <<<"$saved")" = "$expected" ] || fail "saved lines: $(sed -n 1p <<<"$saved")"
[ "$(sed -n 2p <<<"$saved")" = "325.00" ] || fail "saved total: $(sed -n 2p <<<"$saved")"

step "the PDF: the eight texts in that order"
pdftotext "$data/lines.pdf" "$work/lines.txt" || fail "pdftotext failed"
printed=$(grep -oE '^(Line [a-z]+|Inserted)$' "$work/lines.txt" | tr '\n' ',' | sed 's/,$//')
[ "$printed" = "Line one,Line two,Line three,Inserted,Line five,Line six,Line seven,Line eight" ] ||
    fail "printed lines: $printed"

step "closing the main window ends the program"
"$closer" "$main"
wait_for_exit 15 || fail "the program did not end when its window was closed"
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
step "PASS"
