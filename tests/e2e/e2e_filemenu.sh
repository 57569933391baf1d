#!/usr/bin/env bash
# The File menu of the installed program under Xvfb, driven by real key presses:
# 1. start with a known Data/Default.xml: the template is loaded, the window is titled
#    "Tallyvane - ";
# 2. Ctrl+S without a name runs Save as: type "smoke", Return; Data/smoke.xml must equal
#    tests/data/e2e/smoke-expected.xml, the template with today's date filled in, and the
#    title becomes "Tallyvane - smoke.xml";
# 3. Show Invoice (Ctrl+P) renders the saved file through Styles/Standard.xsl and hands the
#    page to xdg-open, which a stand-in on PATH records;
# 4. File > Load Default (Alt+F, L) loads the template again and the document has no name;
# 5. Ctrl+O, Down to the second row (smoke.xml), Return: the title names smoke.xml again;
# 6. closing the window ends the program.
# After each of steps 1 to 5 no message box has come up: checked once the About box has been
# opened and closed behind the step's effect (assert_quiet).
#
#   e2e_filemenu.sh BUILD_DIR PROGRAM CLOSE_WINDOW SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

source=$4
expected_template="$source/tests/data/e2e/smoke-expected.xml"

e2e_begin "$@"
[ -f "$prefix/Styles/Standard.xsl" ] || fail "Styles/Standard.xsl was not installed"
[ -f "$prefix/Signatures/example-signature.png" ] ||
    fail "Signatures/example-signature.png was not installed"
rm -f "$data"/*
cp "$source/tests/data/e2e/Default.xml" "$data/Default.xml"
install_xdg_open_standin
start_x_server

# Waits for a modal dialog titled $1 and gives it the keyboard focus.
dialog_up() {
    local dialog
    dialog=$(wait_window "$1") || fail "no dialog titled '$1'"
    focus "$dialog"
}

# Today in the C locale's short date format, e.g. "7 Mar 2025".
today() {
    LC_ALL=C date +'%-d %b %Y'
}

echo "1. start with the template"
day_before=$(today)
start_program
window=$(wait_window '^Tallyvane - ' 30) || fail "no main window titled 'Tallyvane - '"
wait_title "$window" "Tallyvane - " || fail "title is '$title'"
assert_quiet "$window" "at start"

echo "2. Ctrl+S without a name: Save as 'smoke'"
focus "$window"
xdotool key --clearmodifiers ctrl+s
dialog_up '^Save$'
xdotool type --delay 40 smoke
xdotool key --clearmodifiers Return
wait_no_window '^Save$' || fail "the save dialog stayed open"
deadline=$((SECONDS + e2e_wait))
until [ -f "$data/smoke.xml" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "Data/smoke.xml was not written"
    sleep 0.05
done
wait_title "$window" "Tallyvane - smoke.xml" || fail "title after saving is '$title'"
assert_quiet "$window" "after saving"
day_after=$(today)
matched=""
for day in "$day_before" "$day_after"; do
    sed "s/@TODAY@/$day/" "$expected_template" >"$work/smoke-expected.xml"
    if cmp -s "$work/smoke-expected.xml" "$data/smoke.xml"; then
        matched=$day
        break
    fi
done
if [ -z "$matched" ]; then
    echo "--- expected (<) and saved (>), shown with cat -A:"
    diff <(cat -A "$work/smoke-expected.xml") <(cat -A "$data/smoke.xml") || true
    fail "Data/smoke.xml differs from the expected bytes"
fi
echo "   Data/smoke.xml equals the template with the date '$matched'"

echo "3. Ctrl+P: Show Invoice renders the saved file"
focus "$window"
xdotool key --clearmodifiers ctrl+p
deadline=$((SECONDS + e2e_wait))
until [ -s "$opened" ]; do
    assert_none "showing the invoice"
    [ "$SECONDS" -lt "$deadline" ] || fail "nothing was handed to xdg-open"
    sleep 0.05
done
assert_quiet "$window" "after showing the invoice"
[ "$(wc -l <"$opened")" -eq 1 ] || fail "xdg-open was called $(wc -l <"$opened") times"
url=$(head -n 1 "$opened")
case "$url" in
file://*/smoke.html) ;;
*) fail "xdg-open got '$url'" ;;
esac
page=${url#file://}
[ -f "$page" ] || fail "the rendered page $page does not exist"
grep -q 'Alder &amp; Finch Bookbinding' "$page" || fail "the page lacks the issuer's name"
grep -q "<base href=\"file://$prefix/Data/\">" "$page" || fail "the page lacks the data folder's base"
echo "   xdg-open got $url"

echo "4. File > Load Default: no name"
menu_command "$window" alt+f l
wait_title "$window" "Tallyvane - " || fail "title after Load Default is '$title'"
assert_quiet "$window" "after Load Default"

echo "5. Ctrl+O: open smoke.xml"
focus "$window"
xdotool key --clearmodifiers ctrl+o
dialog_up '^Load$'
# The rows are Default.xml, smoke.xml; with no document the first is preselected.
xdotool key --clearmodifiers Down
xdotool key --clearmodifiers Return
wait_no_window '^Load$' || fail "the load dialog stayed open"
wait_title "$window" "Tallyvane - smoke.xml" || fail "title after opening is '$title'"
assert_quiet "$window" "after opening"
echo "   title '$title'"

echo "6. close the window"
"$closer" "$window"
wait_for_exit 15 || fail "the program did not end when its window was closed"
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code after closing"
echo "PASS"
