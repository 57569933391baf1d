#!/usr/bin/env bash
# View E-Invoice by real key presses on the installed program under its own Xvfb server:
# Ctrl+Shift+O from a line editor shows "View E-Invoice", the typed path of a received CII
# XML and Return hand its page to the opener; the same for a Factur-X PDF made here. The
# window's invoice stays as it was: its title unchanged, no question, no box.
#
#   e2e_view.sh BUILD_DIR PROGRAM CLOSE_WINDOW SOURCE_DIR
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_begin "$@"
source_dir=$4
main=""
# An official example invoice, copied into the repository.
example="$source_dir/tests/data/einvoice/examples/cii-CII_example1.xml"

step() {
    printf '%s\n' "$*"
}

key() {
    xdotool key --delay 30 "$@"
}

opened_count() {
    cat "$opened" 2>/dev/null | wc -l
}

opened_more_than() {
    [ "$(opened_count)" -gt "$1" ]
}

# Ctrl+Shift+O, the path typed into the dialog, Return: page N reaches the opener and holds
# the example's invoice number.
view() {
    local path=$1 n=$2 dialog
    focus "$main"
    key ctrl+shift+o
    dialog=$(wait_window '^View E-Invoice$') || fail "Ctrl+Shift+O showed no 'View E-Invoice'"
    focus "$dialog"
    xdotool type --delay 20 "$path"
    key Return
    wait_no_window '^View E-Invoice$' || fail "the dialog stayed open after Return"
    wait_until "$e2e_wait" "no page reached the opener for $(basename "$path")" \
        "while $(basename "$path") was viewed" opened_more_than "$((n - 1))"
    [ -f "$work/page-$n.html" ] || fail "the page of $(basename "$path") did not exist when xdg-open ran"
    grep -qF '12115118' "$work/page-$n.html" ||
        fail "the page of $(basename "$path") lacks the invoice number: $(head -c 2000 "$work/page-$n.html")"
}

[ -f "$example" ] || fail "$example is missing"
/usr/bin/python3 -c 'import pikepdf' 2>/dev/null ||
    fail "pikepdf is missing: scripts/install-deps.sh installs it"
# The view sheets the program installs; their stand-ins until it has its own.
if [ ! -f "$prefix/ViewStyles/cii.xsl" ]; then
    mkdir -p "$prefix/ViewStyles"
    cp "$source_dir"/tests/data/render/viewstyles/*.xsl "$prefix/ViewStyles/"
fi
mkdir -p "$work/received"
cp "$example" "$work/received/received.xml"
/usr/bin/python3 "$source_dir/tests/render/make-view-pdfs.py" "$work/received" "$example" ||
    fail "the PDFs were not made"

install_xdg_open_standin
start_x_server
step "start: main window 'Tallyvane - '"
start_program
main=$(wait_window '^Tallyvane - ' 30) || fail "no main window"
title=$(xdotool getwindowname "$main")

# The focus starts on the page control's tabs; Tab goes to the salutation.
step "View E-Invoice (Ctrl+Shift+O) from a line editor: a CII XML"
focus "$main"
key Tab
view "$work/received/received.xml" 1
case "$(sed -n 1p "$opened")" in
file://*/received.html) ;;
*) fail "the opener got $(sed -n 1p "$opened")" ;;
esac

step "View E-Invoice: a Factur-X PDF"
view "$work/received/facturx.pdf" 2
grep -qF 'factur-x.xml' "$work/page-2.html" || fail "the page does not name factur-x.xml"

step "the window's invoice is untouched"
assert_quiet "$main" "after View E-Invoice"
[ "$(xdotool getwindowname "$main")" = "$title" ] ||
    fail "the title changed to \"$(xdotool getwindowname "$main")\""
[ "$(opened_count)" -eq 2 ] || fail "xdg-open was called $(opened_count) times"

step "closing the main window ends the program"
"$closer" "$main"
wait_for_exit 15 || fail "the program did not end when its window was closed"
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
step "PASS"
