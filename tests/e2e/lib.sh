# shellcheck shell=bash
# Shared by the end-to-end scripts, which source it: a temporary folder with the installed
# program, an X server of the script's own, the program's process and waiting for its windows.
# It sets no shell options; it works with and without set -e.
#
# e2e_begin BUILD_DIR PROGRAM CLOSE_WINDOW installs the program and sets: closer (the tool
# that closes a window), work (removed at exit), prefix (the program folder), data (its
# Data/), log (the program's output), opened (the URLs handed to the xdg-open stand-in), pid
# (the running program, empty when none).
#
# Every wait is for a state (a window, a title, a file), polled up to a deadline that only
# guards against a hang. That something does not happen is checked after a later state that
# proves the program got past the moment it would have happened (assert_quiet).

# Seconds after which a hung script ends itself with diagnostics and cleanup, well before
# CTest's timeout, which would kill it without either.
e2e_time_limit=150

# Seconds a single wait gives the program before it counts as hung.
e2e_wait=30

# The titles of the program's message boxes.
message_boxes='^(Error|Warning|Information|Confirm)$'

# shellcheck disable=SC2034 # closer is for the scripts
e2e_begin() {
    e2e_setup "$3"
    install_program "$1" "$2"
}

# e2e_begin without installing: the variables, the cleanup and the watchdog.
# shellcheck disable=SC2034 # closer is for the scripts
e2e_setup() {
    closer=$1
    work=$(mktemp -d)
    prefix="$work/program"
    data="$prefix/Data"
    log="$work/program.log"
    opened="$work/opened.txt"
    pid=""
    xvfb_pid=""
    watchdog_pid=""
    trap e2e_cleanup EXIT
    (
        sleep "$e2e_time_limit" &
        sleeper=$!
        trap 'kill $sleeper; exit 0' TERM
        wait $sleeper && kill -TERM $$
    ) &
    watchdog_pid=$!
    trap 'fail "timed out after $e2e_time_limit s"' TERM
}

# Every step may fail here: the script's own exit code must stand.
e2e_cleanup() {
    if [ -n "$watchdog_pid" ]; then
        kill "$watchdog_pid" 2>/dev/null || true
        wait "$watchdog_pid" 2>/dev/null || true
    fi
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}

visible_windows() {
    local id
    for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        printf '  %s "%s"\n' "$id" "$(xdotool getwindowname "$id" 2>/dev/null)"
    done
}

# To stderr: it may run inside $(...), whose output is captured; there it ends only that
# subshell, so the caller adds "|| exit 1".
fail() {
    {
        echo "FAIL: $*"
        if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
            echo "(the program is no longer running)"
        fi
        echo "--- display ${DISPLAY:-none}, visible windows:"
        visible_windows
        echo "--- Data/:"
        ls -l --time-style=+%T "$data" 2>/dev/null || true
        if [ -f "$opened" ]; then
            echo "--- URLs handed to xdg-open:"
            cat "$opened"
        fi
        echo "--- program output:"
        cat "$log" 2>/dev/null || true
    } >&2
    exit 1
}

# cmake --install of the build into $prefix: the whole program folder, help file included.
install_program() {
    local build=$1 program=$2
    [ -x "$program" ] || fail "$program is not built: build the tallyvane_program target"
    if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
        fail "cmake --install failed (build the tallyvane_program target):
$(tail -n 8 "$work/install.log")"
    fi
}

# xdg-open stand-in, first on PATH once the X server is up: keeps a copy of the page as
# page-N.html, then records the URL it was given as line N of $opened.
install_xdg_open_standin() {
    mkdir -p "$work/bin"
    cat >"$work/bin/xdg-open" <<EOF
#!/bin/sh
n=\$(( \$(cat "$opened" 2>/dev/null | wc -l) + 1 ))
cp "\${1#file://}" "$work/page-\$n.html" 2>/dev/null
printf '%s\n' "\$1" >>"$opened"
EOF
    chmod +x "$work/bin/xdg-open"
}

# Starts Xvfb and sets the program's environment. -displayfd picks a free display, so that
# parallel runs do not collide; -noreset keeps the server when its last client (a probe of
# xdotool) leaves, which would refuse a program connecting in that moment.
start_x_server() {
    local deadline=$((SECONDS + 20))
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    until grep -q '^[0-9]' "$work/display" 2>/dev/null; do
        if [ "$SECONDS" -ge "$deadline" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
            fail "Xvfb did not start: $(cat "$work/xvfb.log")"
        fi
        sleep 0.05
    done
    DISPLAY=":$(head -n 1 "$work/display")"
    export DISPLAY
    export QT_QPA_PLATFORM=xcb
    # Known formats: the short date is "d MMM yyyy".
    export LC_ALL=C.UTF-8
    mkdir -p "$work/home" "$work/tmp" "$work/runtime"
    chmod 700 "$work/runtime"
    export HOME="$work/home" TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/runtime"
    export PATH="$work/bin:$PATH"
}

start_program() {
    (cd "$work" && exec "$prefix/Tallyvane") >"$log" 2>&1 &
    pid=$!
}

# Waits up to $1 seconds for the program to end; its exit code goes to exit_code.
# shellcheck disable=SC2034 # exit_code is for the caller
wait_for_exit() {
    local deadline=$((SECONDS + $1))
    while kill -0 "$pid" 2>/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
    exit_code=0
    wait "$pid" || exit_code=$?
    pid=""
}

# Prints the id of the first visible window whose name matches the pattern, waiting up to
# $2 seconds ($e2e_wait if not given). Fails at once when the program has ended.
wait_window() {
    local deadline=$((SECONDS + ${2:-$e2e_wait})) id
    while [ "$SECONDS" -lt "$deadline" ]; do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}

# Waits up to $2 seconds ($e2e_wait if not given) until no visible window's name matches.
wait_no_window() {
    local deadline=$((SECONDS + ${2:-$e2e_wait}))
    while xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# Waits up to $3 seconds ($e2e_wait if not given) for window $1 to be titled $2; the last
# title seen goes to title.
wait_title() {
    local deadline=$((SECONDS + ${3:-$e2e_wait}))
    title=$(xdotool getwindowname "$1" 2>/dev/null || true)
    while [ "$title" != "$2" ]; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
        title=$(xdotool getwindowname "$1" 2>/dev/null || true)
    done
}

# Runs the command until it succeeds, polling; after $1 seconds fails with the message $2.
# Meanwhile no message box may come up: $3 says when, or is empty to allow one.
#   wait_until 60 "letter.pdf did not appear" "while the PDF was made" test -s letter.pdf
wait_until() {
    local deadline=$((SECONDS + $1)) message=$2 when=$3
    shift 3
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "$message"
        [ -z "$when" ] || assert_none "$when"
        sleep 0.05
    done
}

# Waits until the file exists and holds the fixed text.
wait_file_has() {
    local deadline=$((SECONDS + e2e_wait))
    until [ -f "$1" ] && grep -qF -- "$2" "$1"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "$(basename "$1") does not hold '$2'"
        sleep 0.05
    done
}

# Keyboard focus to a window; without a window manager nobody else gives it.
focus() {
    timeout "$e2e_wait" xdotool windowfocus --sync "$1" 2>/dev/null ||
        fail "cannot focus window $1"
}

# Succeeds when one of the program's menus is open: the only override-redirect windows it
# shows here (Qt sets the menu's window type only on the menu's first showing).
menu_open() {
    local id
    for id in $(xdotool search --onlyvisible --class '^Tallyvane$' 2>/dev/null); do
        if xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes'; then
            return 0
        fi
    done
    return 1
}

# Fails when a visible window's name matches the pattern ($message_boxes if not given); $1
# says when.
assert_none() {
    local id
    id=$(xdotool search --onlyvisible --name "${2:-$message_boxes}" 2>/dev/null | head -n 1 || true)
    [ -z "$id" ] || fail "\"$(xdotool getwindowname "$id" 2>/dev/null)\" came up $1"
}

# In window $1, opens the menu with the keys $2 (e.g. alt+f) and picks the item with the keys
# $3. While waiting for the menu, a window matching $4 (if given) fails at once, $5 saying
# when: a modal box blocks the menu, which would otherwise just time out.
menu_command() {
    local deadline=$((SECONDS + e2e_wait))
    focus "$1"
    xdotool key --clearmodifiers "$2"
    until menu_open; do
        [ -z "${4:-}" ] || assert_none "${5:-}" "$4"
        [ "$SECONDS" -lt "$deadline" ] || fail "$2 opened no menu"
        kill -0 "$pid" 2>/dev/null || fail "the program ended"
        sleep 0.05
    done
    xdotool key --clearmodifiers "$3"
    deadline=$((SECONDS + e2e_wait))
    while menu_open; do
        [ "$SECONDS" -lt "$deadline" ] || fail "the menu stayed open after $3"
        sleep 0.05
    done
}

# Fails when a message box (or a window whose name matches $3) has come up from the keys main
# window $1 was sent so far; $2 says when. A command runs while its key is handled and shows
# its boxes modally, which blocks the main window's menus. So once the About box has been
# opened from the Help menu and closed, every earlier command has ended, and a box it showed
# after its visible effect (a file written, a title changed) is still on the screen.
assert_quiet() {
    local pattern=${3:-$message_boxes} about
    menu_command "$1" alt+h a "$pattern" "$2"
    about=$(wait_window '^About$') || fail "the About box did not come up $2"
    focus "$about"
    xdotool key --clearmodifiers Return
    wait_no_window '^About$' || fail "the About box did not close $2"
    assert_none "$2" "$pattern"
}
