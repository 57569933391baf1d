#!/usr/bin/env bash
# Export E-Invoice by real key presses on the installed program under its own Xvfb server:
# Ctrl+Shift+E on an unnamed valid e-invoice asks to save, the save dialog takes a name,
# Return in "Export E-Invoice" keeps the proposed name, and the Factur-X PDF appears in
# E-Invoices/ beside Data/, with factur-x.xml inside.
#
#   e2e_einvoice.sh BUILD_DIR PROGRAM CLOSE_WINDOW SOURCE_DIR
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

expect_window() {
    local id
    id=$(wait_window "$1") || fail "no window named '$1' $2"
    focus "$id"
    echo "$id"
}

for tool in pdfdetach /usr/bin/python3; do
    command -v "$tool" >/dev/null || fail "$tool is missing: scripts/install-deps.sh installs it"
done
/usr/bin/python3 -c 'import weasyprint, pikepdf' 2>/dev/null ||
    fail "WeasyPrint or pikepdf is missing: scripts/install-deps.sh installs them"

# The template the program starts with: the e-invoice fixture with what the check asks of the
# issuer (country, VAT ID, IBAN); the customer's empty country is the issuer's.
sed -e '0,/<Country\/>/s//<Country>Germany<\/Country>/' \
    -e '0,/<ATU\/>/s//<ATU>DE123456789<\/ATU>/' \
    -e 's|<IBAN/>|<IBAN>DE02120300000000202051</IBAN>|' \
    "$source_dir/tests/data/einvoice-invoice.xml" >"$data/Default.xml"
grep -q '<ATU>DE123456789</ATU>' "$data/Default.xml" || fail "the template fixture was not made"
[ ! -e "$prefix/E-Invoices" ] || fail "E-Invoices/ exists before the first export"

start_x_server
step "start: main window 'Tallyvane - '"
start_program
main=$(wait_window '^Tallyvane - ' 30) || fail "no main window"

step "Export E-Invoice (Ctrl+Shift+E) without a name: the question (y), the save dialog 'letter'"
focus "$main"
key ctrl+shift+e
expect_window '^Confirm$' "after Ctrl+Shift+E" >/dev/null || exit 1
key y
wait_no_window '^Confirm$' || fail "the question stayed open"
expect_window '^Save$' "after the save question" >/dev/null || exit 1
xdotool type --delay 30 "letter"
key Return
wait_no_window '^Save$' || fail "the save dialog stayed open"
wait_file_has "$data/letter.xml" "<VatFor>19</VatFor>"

step "Return in 'Export E-Invoice' keeps E-Invoices/letter.pdf"
expect_window '^Export E-Invoice$' "after the save" >/dev/null || exit 1
key Return
wait_until 60 "E-Invoices/letter.pdf did not appear" "while the e-invoice was made" test -s "$prefix/E-Invoices/letter.pdf"
wait_no_window '^Export E-Invoice$' || fail "the file dialog stayed open"
assert_quiet "$main" "after Export E-Invoice"
[ ! -e "$data/letter.pdf" ] || fail "a PDF was written into Data/"

step "the PDF carries factur-x.xml"
pdfdetach -list "$prefix/E-Invoices/letter.pdf" >"$work/attached.txt" || fail "pdfdetach failed"
grep -qx '1: factur-x.xml' "$work/attached.txt" ||
    fail "no factur-x.xml in the PDF: $(cat "$work/attached.txt")"

step "closing the main window ends the program"
"$closer" "$main"
wait_for_exit 15 || fail "the program did not end when its window was closed"
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
step "PASS"
