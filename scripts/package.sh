#!/usr/bin/env bash
# Makes the Debian package from a release build (cpack -G DEB) and checks the game as a user gets it: the
# menu entry and the metainfo validated, lintian when it is installed (scripts/install-deps.sh package),
# the package unpacked into a scratch root and its executable run from outside the source tree (headless
# through a level, windowed from the menu entry's command line, without its data), and `cmake --install`
# into a prefix and a DESTDIR.
# Usage: scripts/package.sh [BUILD_DIR]     (default build/release, built by `cmake --build --preset release`)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
build=$(realpath "${1:-build/release}")

fail() {
    echo "package check: $*" >&2
    exit 1
}

# Runs the command and checks its exit code and that its output holds the text.
expect() {
    local code=$1 text=$2
    shift 2
    local out rc=0
    out=$("$@" 2>&1) || rc=$?
    [[ $rc == "$code" ]] || fail "$* exited $rc, not $code:"$'\n'"$out"
    [[ $out == *"$text"* ]] || fail "$* did not say \"$text\":"$'\n'"$out"
}

rm -f "$build"/ropeshot_*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || fail "cpack -G DEB failed in $build:"$'\n'"$(cat "$build/cpack.log")"
debs=("$build"/ropeshot_*.deb)
deb=${debs[0]}
[[ -f $deb ]] || fail "cpack made no ropeshot_*.deb in $build"
rm -rf "$build/_CPack_Packages"
echo "package: $deb ($(du -k "$deb" | cut -f1) KiB)"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libbullet libsqlite3-0 fonts-dejavu-core; do
    [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

if command -v lintian >/dev/null; then
    # Errors and warnings fail; information tags are printed. Root runs are what CI does.
    lintian --allow-root --fail-on error,warning -I "$deb"
else
    echo "lintian is not installed (scripts/install-deps.sh package): not run"
fi

root=$(mktemp -d "${TMPDIR:-/tmp}/ropeshot-package-$$-XXXXXX")
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root/unpacked"
usr=$root/unpacked/usr
desktop-file-validate "$usr/share/applications/ropeshot.desktop"
appstreamcli validate --no-net --pedantic "$usr"/share/metainfo/*.metainfo.xml >/dev/null ||
    appstreamcli validate --no-net --pedantic "$usr"/share/metainfo/*.metainfo.xml
for size in 16 24 32 48 64 128 256 512; do
    [[ -f $usr/share/icons/hicolor/${size}x$size/apps/ropeshot.png ]] || fail "no ${size}x$size icon"
done
zcat "$usr/share/man/man6/ropeshot.6.gz" | grep -q '^\.SH OPTIONS' || fail "the man page has no OPTIONS"

# Every run starts in the scratch root, with its own save folder: nothing of the source tree is near.
cd "$root"
game=$usr/games/ropeshot
version=$(sed -n 's/^project(ropeshot VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
expect 0 "ropeshot $version" "$game" --version
expect 0 "assets OK (" "$game" --check-assets
expect 0 "" "$game" --headless --seed 1 --data-dir "$root/data" --level "$usr/share/ropeshot/levels/level-01.json" \
    --script "$source_dir/tests/e2e/levels/level-01.script.json" --seconds 8 --report "$root/report.json"
grep -q '"state": *"Complete"' "$root/report.json" || fail "the installed game did not win level 1: $root/report.json"

# The menu entry's command, found on the PATH, opens the game's window.
exec_line=$(sed -n 's/^Exec=//p' "$usr/share/applications/ropeshot.desktop")
if command -v xvfb-run >/dev/null; then
    expect 0 "" env PATH="$usr/games:$PATH" xvfb-run -a -s "-screen 0 540x960x24" $exec_line \
        --data-dir "$root/data-menu" --seconds 1 --screenshot "$root/menu.png"
    [[ -s $root/menu.png ]] || fail "the game started from the menu entry drew no picture"
else
    echo "xvfb-run is not installed: the menu entry's command was not started"
fi

# Without its data the game says where it looked and how to point elsewhere; ROPESHOT_ASSETS does.
mv "$usr/share/ropeshot" "$root/moved"
expect 1 "$usr/share/ropeshot" "$game" --headless --seconds 0.2 --data-dir "$root/data"
expect 1 "ROPESHOT_ASSETS=" "$game" --headless --seconds 0.2 --data-dir "$root/data"
expect 0 "assets OK (" env ROPESHOT_ASSETS="$root/moved" "$game" --check-assets
mv "$root/moved" "$usr/share/ropeshot"

# cmake --install into a prefix of one's own, and into a DESTDIR as distributions stage it.
cmake --install "$build" --prefix "$root/prefix" >/dev/null
expect 0 "assets OK (" "$root/prefix/bin/ropeshot" --check-assets
DESTDIR=$root/stage cmake --install "$build" --prefix /usr/local >/dev/null
[[ -f $root/stage/usr/local/share/ropeshot/build.json && -x $root/stage/usr/local/bin/ropeshot ]] ||
    fail "cmake --install with DESTDIR put the game elsewhere: $(find "$root/stage" -maxdepth 4)"
[[ -f $root/stage/usr/local/share/applications/ropeshot.desktop ]] || fail "no menu entry in the DESTDIR"
echo "package checks passed"
