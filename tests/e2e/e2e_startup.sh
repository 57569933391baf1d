#!/usr/bin/env bash
# Starts the installed program under Xvfb, twice:
# 1. with a style sheet and a known Default.xml: the main window appears titled "Tallyvane - ",
#    no message box comes up, and closing the window ends the program;
# 2. with an empty Styles/ folder: the error box appears, then the notice about the start
#    document's style sheet; once both are answered with Return the program ends by itself.
#
#   e2e_startup.sh BUILD_DIR PROGRAM CLOSE_WINDOW
set -euo pipefail

if [ "${1:-}" != "--inside-xvfb" ]; then
    build=$1
    program=$2
    closer=$3
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    prefix="$work/program"
    if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
        # A part of the data (e.g. the help file) may not be built; the program is what counts.
        echo "note: cmake --install did not complete:"
        tail -n 4 "$work/install.log"
    fi
    if [ ! -x "$prefix/Tallyvane" ]; then
        mkdir -p "$prefix"
        install -m 755 "$program" "$prefix/Tallyvane"
    fi
    status=0
    # Other test runs may start X servers at the same time: look for a free display from a
    # random number on, not from 99 where they all start.
    # -noreset: Xvfb otherwise resets when its last client (a probe of xdotool) leaves, and
    # the program, connecting in that moment, is refused.
    display=$((100 + RANDOM % 800))
    timeout 150 xvfb-run -n "$display" -a -s "-screen 0 1024x768x24 -noreset" \
        "$0" --inside-xvfb "$prefix" "$closer" ||
        status=$?
    exit "$status"
fi

prefix=$2
closer=$3
export QT_QPA_PLATFORM=xcb
export LC_ALL=C.UTF-8
log="$prefix/program.log"
pid=""

stop_program() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill -9 "$pid" 2>/dev/null || true
    fi
}
trap stop_program EXIT

fail() {
    echo "FAIL: $*"
    echo "--- program output:"
    cat "$log" 2>/dev/null || true
    stop_program
    exit 1
}

start_program() {
    "$prefix/Tallyvane" >"$log" 2>&1 &
    pid=$!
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

# Waits up to $1 seconds for the program to end; its exit code goes to exit_code.
wait_for_exit() {
    local deadline=$((SECONDS + $1))
    while kill -0 "$pid" 2>/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
    exit_code=0
    wait "$pid" || exit_code=$?
    pid=""
}

answer_box() {
    local box
    box=$(wait_for_window "$1" 20) || fail "no message box titled '$1'"
    timeout 5 xdotool windowfocus --sync "$box" || true
    xdotool key --clearmodifiers Return
}

# xvfb-run may hand over before the server takes connections.
deadline=$((SECONDS + 20))
until xdotool getdisplaygeometry >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the X server did not come up"
    sleep 0.2
done

# The program's folders: one style sheet of our own and a known start document.
mkdir -p "$prefix/Styles" "$prefix/Data" "$prefix/Signatures"
cat >"$prefix/Styles/e2e.xsl" <<'XSL'
<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/"><html><body><xsl:value-of select="Invoice/Kind"/></body></html></xsl:template>
</xsl:stylesheet>
XSL
cat >"$prefix/Data/Default.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<?xml-stylesheet type="text/xsl" href="../Styles/e2e.xsl"?>
<Invoice>
  <Kind>End-to-end</Kind>
  <InvoiceDate/>
  <Signature/>
</Invoice>
XML

echo "1. start with a style sheet and Default.xml"
start_program
window=$(wait_for_window '^Tallyvane - ' 30) || fail "no main window titled 'Tallyvane - '"
title=$(xdotool getwindowname "$window")
[ "$title" = "Tallyvane - " ] || fail "title is '$title'"
sleep 1
box=$(xdotool search --onlyvisible --name '^(Error|Warning|Information|Confirm)$' 2>/dev/null || true)
[ -z "$box" ] || fail "a message box came up at start"
kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"
"$closer" "$window"
wait_for_exit 15 || fail "the program did not end when its window was closed"
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code after closing"
echo "   window '$title' appeared; closing it ended the program"

echo "2. start without a style sheet"
rm -f "$prefix"/Styles/*
start_program
answer_box '^Error$'
# Default.xml names e2e.xsl, which is gone: the loader says so before the program ends.
answer_box '^Information$'
wait_for_exit 15 || fail "the program did not end after the boxes were answered"
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code at the stop at start"
echo "   the error box was answered and the program ended by itself"
echo "PASS"
