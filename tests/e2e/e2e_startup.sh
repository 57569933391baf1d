#!/usr/bin/env bash
# Starts the installed program under Xvfb, twice:
# 1. with a style sheet and a known Default.xml: the main window appears titled "Tallyvane - ",
#    no message box comes up (checked behind a round trip through the About box), and closing
#    the window ends the program;
# 2. with an empty Styles/ folder: the error box appears, then the notice about the start
#    document's style sheet; once both are answered with Return the program ends by itself.
#
#   e2e_startup.sh BUILD_DIR PROGRAM CLOSE_WINDOW
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_begin "$@"

# The program's folders: one style sheet of our own and a known start document.
mkdir -p "$prefix/Styles" "$data" "$prefix/Signatures"
cat >"$prefix/Styles/e2e.xsl" <<'XSL'
<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/"><html><body><xsl:value-of select="Invoice/Kind"/></body></html></xsl:template>
</xsl:stylesheet>
XSL
cat >"$data/Default.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<?xml-stylesheet type="text/xsl" href="../Styles/e2e.xsl"?>
<Invoice>
  <Kind>End-to-end</Kind>
  <InvoiceDate/>
  <Signature/>
</Invoice>
XML

start_x_server

# A message box titled $1 comes up and is answered with Return.
answer_box() {
    local box
    box=$(wait_window "$1") || fail "no message box titled '$1'"
    focus "$box"
    xdotool key --clearmodifiers Return
}

echo "1. start with a style sheet and Default.xml"
start_program
window=$(wait_window '^Tallyvane - ' 30) || fail "no main window titled 'Tallyvane - '"
title=$(xdotool getwindowname "$window")
[ "$title" = "Tallyvane - " ] || fail "title is '$title'"
assert_quiet "$window" "at start"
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
