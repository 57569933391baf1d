#!/usr/bin/env bash
# The Debian package: built with CPack from the build folder, listed, its desktop entry and
# metainfo validated, unpacked with dpkg-deb -x into a temporary root (never installed) and
# its program run from there under Xvfb with a temporary HOME. The installed folder is read-
# only to the user, so the workspace is the user's own: it appears under that HOME with
# Default.xml, a save lands there, Show Invoice renders through the bundled style sheet, and
# nothing is written into the installed folder.
#
# Usage: package.sh BUILD_DIR VERSION CLOSE_WINDOW
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

build=$1
version=$2
e2e_setup "$3"
root="$work/root"
lib="$root/usr/lib/tallyvane"
app_id=com.velmora.Tallyvane

echo "1. build the package"
[ -x "$build/src/app/Tallyvane" ] || fail "the program is not built: build the tallyvane_program target"
cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -n 8 "$work/cpack.log")"
deb="$work/package/tallyvane_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work/package")"

echo "2. its contents and control fields"
dpkg-deb -c "$deb" | awk '{ print $6 $7 $8 }' >"$work/contents.txt"
for path in \
    ./usr/bin/tallyvane-\>../lib/tallyvane/Tallyvane \
    ./usr/lib/tallyvane/Tallyvane \
    ./usr/lib/tallyvane/tallyvane-render \
    ./usr/lib/tallyvane/tallyvane-pdf.py \
    ./usr/lib/tallyvane/tallyvane-print.so \
    ./usr/lib/tallyvane/Tallyvane.chm \
    ./usr/lib/tallyvane/Styles/Standard.xsl \
    ./usr/lib/tallyvane/Styles/Standard-Deutsch.xsl \
    ./usr/lib/tallyvane/ViewStyles/cii.xsl \
    ./usr/lib/tallyvane/ViewStyles/ubl.xsl \
    ./usr/lib/tallyvane/ViewStyles/common.xsl \
    ./usr/lib/tallyvane/Signatures/example-signature.png \
    ./usr/lib/tallyvane/Data/Default.xml \
    ./usr/lib/tallyvane/Data/Example.xml \
    ./usr/lib/tallyvane/installed-by-package \
    "./usr/share/applications/$app_id.desktop" \
    "./usr/share/metainfo/$app_id.metainfo.xml" \
    "./usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
    "./usr/share/icons/hicolor/48x48/apps/$app_id.png" \
    "./usr/share/icons/hicolor/128x128/apps/$app_id.png" \
    "./usr/share/icons/hicolor/256x256/apps/$app_id.png"; do
    grep -qxF -- "$path" "$work/contents.txt" || fail "the package lacks $path"
done
dpkg-deb -I "$deb" >"$work/info.txt"
depends=$(dpkg-deb -f "$deb" Depends)
for package in weasyprint python3-pikepdf fonts-dejavu-core libqt6widgets6 libxslt1.1 libcups2 \
    libqpdf29; do
    case ", $depends," in
    *", $package,"* | *", $package ("*) ;;
    *) fail "Depends lacks $package: $depends" ;;
    esac
done
[ "$(dpkg-deb -f "$deb" Package)" = tallyvane ] || fail "the package is not named tallyvane"
[ "$(dpkg-deb -f "$deb" Architecture)" = amd64 ] || fail "the package is not for amd64"

echo "3. unpacked: the desktop entry and the metainfo validate"
dpkg-deb -x "$deb" "$root"
desktop="$root/usr/share/applications/$app_id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate refused $app_id.desktop"
grep -qxF 'Categories=Office;Finance;' "$desktop" || fail "the desktop entry's categories"
grep -qxF 'Exec=tallyvane' "$desktop" || fail "the desktop entry does not run tallyvane"
metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refused the metainfo"
grep -qF '<component type="desktop-application">' "$metainfo" || fail "the metainfo's type"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo's launchable"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release"

echo "4. the unpacked program under Xvfb with a temporary HOME"
# Installed files are not the user's to write. Root may write anything, so the program runs
# as an unprivileged user then.
chmod -R a-w "$lib"
run_as=()
if [ "$(id -u)" -eq 0 ]; then
    run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
    chmod 755 "$work" "$root"
fi
find "$lib" -printf '%p %s %m %T@\n' | sort >"$work/installed-before.txt"
install_xdg_open_standin
start_x_server
unset XDG_DATA_HOME
: >"$opened"
if [ "$(id -u)" -eq 0 ]; then
    # The stand-in runs as the program's user and writes beside $opened.
    chmod 777 "$work"
    chown 65534:65534 "$opened" "$work/home" "$work/tmp" "$work/runtime"
fi
(cd "$work" && exec "${run_as[@]}" "$root/usr/bin/tallyvane") >"$log" 2>&1 &
pid=$!
window=$(wait_window '^Tallyvane - ' 30) || fail "no main window titled 'Tallyvane - '"
workspace="$HOME/.local/share/Tallyvane"
data="$workspace/Data"
wait_file_has "$data/Default.xml" "<Invoice"
for folder in Data Styles Signatures E-Invoices; do
    [ -d "$workspace/$folder" ] || fail "the workspace lacks $folder/"
done
cmp -s "$lib/Data/Default.xml" "$data/Default.xml" || fail "Data/Default.xml is not the bundled one"
cmp -s "$lib/Data/Example.xml" "$data/Example.xml" || fail "Data/Example.xml is not the bundled one"
assert_quiet "$window" "at start"

echo "5. Save as 'mine' lands in the workspace"
focus "$window"
xdotool key --clearmodifiers F12
dialog=$(wait_window '^Save$') || fail "no save dialog"
focus "$dialog"
xdotool type --delay 40 mine
xdotool key --clearmodifiers Return
wait_no_window '^Save$' || fail "the save dialog stayed open"
wait_file_has "$data/mine.xml" '<?xml-stylesheet type="text/xsl" href="../Styles/Standard.xsl"?>'
wait_title "$window" "Tallyvane - mine.xml" || fail "title after saving is '$title'"
assert_quiet "$window" "after saving"

echo "6. Show Invoice renders through the bundled style sheet"
[ -z "$(ls -A "$workspace/Styles")" ] || fail "the workspace's Styles/ is not empty"
focus "$window"
xdotool key --clearmodifiers ctrl+p
wait_file_has "$opened" ".html"
assert_quiet "$window" "after Show Invoice"
[ -f "$work/page-1.html" ] || fail "the page did not exist when xdg-open ran"
grep -qF 'Please transfer the total within 14 days' "$work/page-1.html" ||
    fail "the page lacks the template's payment text"
grep -qF '.qr img { display: block; width: 28mm; height: 28mm; }' "$work/page-1.html" ||
    fail "the page was not laid out by Standard.xsl"

echo "7. nothing was written into the installed folder"
"$closer" "$window" || fail "could not close the main window"
wait_for_exit 30 || fail "the program did not end after its window was closed"
find "$lib" -printf '%p %s %m %T@\n' | sort >"$work/installed-after.txt"
diff "$work/installed-before.txt" "$work/installed-after.txt" ||
    fail "the installed folder changed"
echo "OK"
