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
#
#   e2e_filemenu.sh BUILD_DIR PROGRAM CLOSE_WINDOW SOURCE_DIR
set -euo pipefail

if [ "${1:-}" != "--inside-xvfb" ]; then
    build=$1
    program=$2
    closer=$3
    source=$4
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    prefix="$work/program"
    if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
        # A part of the data (e.g. the help file) may not be built; what is needed is below.
        echo "note: cmake --install did not complete:"
        tail -n 4 "$work/install.log"
    fi
    if [ ! -x "$prefix/Tallyvane" ]; then
        mkdir -p "$prefix"
        install -m 755 "$program" "$prefix/Tallyvane"
    fi
    mkdir -p "$prefix/Styles" "$prefix/Signatures" "$prefix/Data"
    [ -f "$prefix/Styles/Standard.xsl" ] || cp "$source/data/styles/Standard.xsl" "$prefix/Styles/"
    [ -f "$prefix/Signatures/signature.png" ] ||
        cp "$source/data/signatures/signature.png" "$prefix/Signatures/"
    rm -f "$prefix"/Data/*
    cp "$source/tests/data/e2e/Default.xml" "$prefix/Data/Default.xml"
    # Other test runs may start X servers at the same time: look for a free display from a
    # random number on, not from 99 where they all start.
    # -noreset: Xvfb otherwise resets when its last client (a probe of xdotool) leaves, and
    # the program, connecting in that moment, is refused.
    status=0
    display=$((100 + RANDOM % 800))
    timeout 150 xvfb-run -n "$display" -a -s "-screen 0 1024x768x24 -noreset" \
        "$0" --inside-xvfb "$prefix" "$closer" \
        "$source/tests/data/e2e/smoke-expected.xml" "$work" || status=$?
    [ "$status" -ne 124 ] || echo "FAIL: timed out"
    exit "$status"
fi

prefix=$2
closer=$3
expected_template=$4
work=$5
export QT_QPA_PLATFORM=xcb
# Known formats: the short date is "d MMM yyyy".
export LC_ALL=C.UTF-8
log="$work/program.log"
opened="$work/opened.txt"
rm -f "$opened"
pid=""

# xdg-open stand-in: records its argument instead of starting a browser.
mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$1" >>"$opened"
EOF
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

stop_program() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill -9 "$pid" 2>/dev/null || true
    fi
}
trap stop_program EXIT

fail() {
    echo "FAIL: $*"
    echo "--- display $DISPLAY"
    echo "--- visible windows:"
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null || true); do
        echo "  $id '$(xdotool getwindowname "$id" 2>/dev/null || true)'"
    done
    echo "--- Data/:"
    ls -l "$prefix/Data" 2>/dev/null || true
    echo "--- program output:"
    cat "$log" 2>/dev/null || true
    stop_program
    exit 1
}

# Prints the id of the first visible window whose name matches, waiting up to $2 seconds.
wait_for_window() {
    local deadline=$((SECONDS + $2)) id
    while [ "$SECONDS" -lt "$deadline" ]; do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.2
    done
    return 1
}

# Waits up to $2 seconds until no visible window's name matches.
wait_for_window_gone() {
    local deadline=$((SECONDS + $2))
    while xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}

# Waits up to $2 seconds for the main window's title to be $1.
wait_for_title() {
    local deadline=$((SECONDS + $2))
    title=$(xdotool getwindowname "$window" 2>/dev/null || true)
    while [ "$title" != "$1" ]; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
        title=$(xdotool getwindowname "$window" 2>/dev/null || true)
    done
}

no_message_box() {
    local box
    box=$(xdotool search --onlyvisible --name '^(Error|Warning|Information|Confirm|Tallyvane)$' \
        2>/dev/null || true)
    [ -z "$box" ] || fail "a message box came up $1: '$(xdotool getwindowname "$box")'"
}

focus_main_window() {
    timeout 5 xdotool windowfocus --sync "$window" || fail "the main window did not take the focus"
}

# Waits for a modal dialog titled $1 and gives it the focus it takes itself.
dialog_up() {
    local dialog
    dialog=$(wait_for_window "$1" 20) || fail "no dialog titled '$1'"
    timeout 5 xdotool windowfocus --sync "$dialog" || true
    sleep 0.3
}

# Today in the C locale's short date format, e.g. "7 Mar 2025".
today() {
    LC_ALL=C date +'%-d %b %Y'
}

# xvfb-run may hand over before the server takes connections.
deadline=$((SECONDS + 20))
until xdotool getdisplaygeometry >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the X server did not come up"
    sleep 0.2
done

echo "1. start with the template"
day_before=$(today)
"$prefix/Tallyvane" >"$log" 2>&1 &
pid=$!
window=$(wait_for_window '^Tallyvane - ' 30) || fail "no main window titled 'Tallyvane - '"
wait_for_title "Tallyvane - " 5 || fail "title is '$title'"
sleep 0.5
no_message_box "at start"

echo "2. Ctrl+S without a name: Save as 'smoke'"
focus_main_window
xdotool key --clearmodifiers ctrl+s
dialog_up '^Save$'
xdotool type --delay 40 smoke
xdotool key --clearmodifiers Return
wait_for_window_gone '^Save$' 10 || fail "the save dialog stayed open"
deadline=$((SECONDS + 15))
until [ -f "$prefix/Data/smoke.xml" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "Data/smoke.xml was not written"
    sleep 0.2
done
wait_for_title "Tallyvane - smoke.xml" 5 || fail "title after saving is '$title'"
no_message_box "after saving"
day_after=$(today)
matched=""
for day in "$day_before" "$day_after"; do
    sed "s/@TODAY@/$day/" "$expected_template" >"$work/smoke-expected.xml"
    if cmp -s "$work/smoke-expected.xml" "$prefix/Data/smoke.xml"; then
        matched=$day
        break
    fi
done
if [ -z "$matched" ]; then
    echo "--- expected (<) and saved (>), shown with cat -A:"
    diff <(cat -A "$work/smoke-expected.xml") <(cat -A "$prefix/Data/smoke.xml") || true
    fail "Data/smoke.xml differs from the expected bytes"
fi
echo "   Data/smoke.xml equals the template with the date '$matched'"

echo "3. Ctrl+P: Show Invoice renders the saved file"
focus_main_window
xdotool key --clearmodifiers ctrl+p
deadline=$((SECONDS + 15))
until [ -s "$opened" ]; do
    no_message_box "showing the invoice"
    [ "$SECONDS" -lt "$deadline" ] || fail "nothing was handed to xdg-open"
    sleep 0.2
done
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
focus_main_window
xdotool key --clearmodifiers alt+f
sleep 0.5
xdotool key --clearmodifiers l
wait_for_title "Tallyvane - " 10 || fail "title after Load Default is '$title'"
no_message_box "after Load Default"

echo "5. Ctrl+O: open smoke.xml"
focus_main_window
xdotool key --clearmodifiers ctrl+o
dialog_up '^Load$'
# The rows are Default.xml, smoke.xml; with no document the first is preselected.
xdotool key --clearmodifiers Down
xdotool key --clearmodifiers Return
wait_for_window_gone '^Load$' 10 || fail "the load dialog stayed open"
wait_for_title "Tallyvane - smoke.xml" 10 || fail "title after opening is '$title'"
no_message_box "after opening"
echo "   title '$title'"

echo "6. close the window"
"$closer" "$window"
deadline=$((SECONDS + 15))
while kill -0 "$pid" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the program did not end when its window was closed"
    sleep 0.2
done
exit_code=0
wait "$pid" || exit_code=$?
pid=""
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code after closing"
echo "PASS"
