#!/usr/bin/env bash
# Export PDF by real key presses on the installed program under its own Xvfb server: Ctrl+E
# on the unnamed template asks to save, the save dialog takes a name, Return in "Export PDF"
# keeps the proposed name, and the PDF appears beside the invoice with the customer's address
# inside the envelope window and the letter's opening below it.
#
#   e2e_pdf.sh BUILD_DIR PROGRAM CLOSE_WINDOW SOURCE_DIR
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

for tool in pdftotext /usr/bin/python3; do
    command -v "$tool" >/dev/null || fail "$tool is missing: scripts/install-deps.sh installs it"
done
/usr/bin/python3 -c 'import weasyprint' 2>/dev/null ||
    fail "WeasyPrint is missing: scripts/install-deps.sh installs weasyprint"
[ -x "$prefix/tallyvane-pdf.py" ] || fail "tallyvane-pdf.py was not installed beside the program"

# The template the program starts with: a customer and an opening that ends in a comma.
sed -e 's|<Salutation>Dear customer</Salutation>|<Salutation>Dear Ms Quillfeather,</Salutation>|' \
    "$source_dir/tests/data/example-invoice.xml" >"$data/Default.xml"
grep -q 'Quillfeather,' "$data/Default.xml" || fail "the template fixture was not made"

start_x_server
step "start: main window 'Tallyvane - '"
start_program
main=$(wait_window '^Tallyvane - ' 30) || fail "no main window"

step "Export PDF (Ctrl+E) without a name: the question (y), the save dialog 'letter' + Return"
main_key ctrl+e
expect_window '^Confirm$' "after Ctrl+E" >/dev/null || exit 1
key y
wait_no_window '^Confirm$' || fail "the question stayed open"
expect_window '^Save$' "after the save question" >/dev/null || exit 1
xdotool type --delay 30 "letter"
key Return
wait_no_window '^Save$' || fail "the save dialog stayed open"
wait_file_has "$data/letter.xml" "<Salutation>Dear Ms Quillfeather,</Salutation>"

step "Return in 'Export PDF' keeps letter.pdf"
expect_window '^Export PDF$' "after the save" >/dev/null || exit 1
key Return
wait_until 60 "letter.pdf did not appear" "while the PDF was made" test -s "$data/letter.pdf"
wait_no_window '^Export PDF$' || fail "the file dialog stayed open"
# The command has ended: the PDF is complete, and no warning followed it.
assert_quiet "$main" "after Export PDF"

step "the PDF: the address inside the window (20..105 mm x 45..90 mm), the opening below"
pdftotext -bbox -f 1 -l 1 "$data/letter.pdf" "$work/words.html" || fail "pdftotext failed"
awk -v mm=2.834645669 '
    match($0, /xMin="[0-9.]+" yMin="[0-9.]+" xMax="[0-9.]+" yMax="[0-9.]+">[^<]*</) {
        s = substr($0, RSTART, RLENGTH)
        gsub(/[a-zA-Z]+="/, "", s); gsub(/"/, "", s); sub(/>/, " ", s); sub(/<$/, "", s)
        split(s, f, " ")
        word = f[5]; for (i = 6; i in f; i++) word = word " " f[i]
        if (word == "Purchasing" || word == "Lakeside" || word == "54321" || word == "High") {
            seen++
            if (f[1] < 20 * mm || f[3] > 105 * mm || f[2] < 45 * mm || f[4] > 90 * mm) {
                printf "%s outside the window: %s %s %s %s\n", word, f[1], f[2], f[3], f[4]
                bad = 1
            }
            if (f[4] > bottom) bottom = f[4]
        }
        if (word == "Quillfeather,") opening = f[2]
    }
    END {
        if (seen != 4) { print "address words found: " seen; exit 1 }
        if (opening == "" || opening <= bottom || opening <= 90 * mm) {
            print "opening at " opening ", address bottom " bottom; exit 1
        }
        exit bad
    }' "$work/words.html" || fail "the page is not laid out for the envelope window"

step "closing the main window ends the program"
"$closer" "$main"
wait_for_exit 15 || fail "the program did not end when its window was closed"
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
step "PASS"
