#!/usr/bin/env bash
# Checks a built Debian package of Quenfar: its control fields and the
# Depends line, its file list, the files unpacked into a scratch root
# (stripped programs, metainfo, desktop entry, manual pages, completion), the
# unpacked quenfar-cli run by a user with a home of its own, and lintian.
#   bash tests/package/check_package.sh quenfar_VERSION_ARCH.deb
set -u
deb="$1"
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}
[ -s "$deb" ] || { echo "FAIL: no package $deb" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)
[ "$(dpkg-deb -f "$deb" Package)" = quenfar ] || fail "the package is not named quenfar"
[ "$(basename "$deb")" = "quenfar_${version}_${arch}.deb" ] || fail "file name $(basename "$deb") for version $version"
[ "$arch" = "$(dpkg --print-architecture)" ] || fail "architecture $arch"

# The libraries the programs link, found by dpkg-shlibdeps, the ephemeris files,
# the time zones and the font the window is drawn in.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for dep in libc6 libstdc++6 libswe2.0 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 swe-standard-data tzdata libdate-tz3 fonts-liberation; do
  printf '%s\n' "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$dep" || fail "Depends lacks $dep"
done
printf '%s\n' "$depends" | grep -q -- '-dev' && fail "Depends names a development package"

# The file list: exactly these files (folders aside).
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$work/files"
sort >"$work/expected" <<LIST
./usr/bin/quenfar
./usr/bin/quenfar-cli
./usr/lib/quenfar/plugins/quenfar-plot.so
./usr/share/applications/quenfar.desktop
./usr/share/bash-completion/completions/quenfar-cli
./usr/share/doc/quenfar/LICENSE
./usr/share/doc/quenfar/README.md
./usr/share/doc/quenfar/changelog.gz
./usr/share/doc/quenfar/copyright
./usr/share/icons/hicolor/128x128/apps/quenfar.png
./usr/share/icons/hicolor/16x16/apps/quenfar.png
./usr/share/icons/hicolor/22x22/apps/quenfar.png
./usr/share/icons/hicolor/24x24/apps/quenfar.png
./usr/share/icons/hicolor/256x256/apps/quenfar.png
./usr/share/icons/hicolor/32x32/apps/quenfar.png
./usr/share/icons/hicolor/48x48/apps/quenfar.png
./usr/share/icons/hicolor/64x64/apps/quenfar.png
./usr/share/icons/hicolor/scalable/apps/quenfar.svg
./usr/share/man/man1/quenfar-cli.1.gz
./usr/share/man/man1/quenfar.1.gz
./usr/share/metainfo/io.github.quenfar.quenfar.metainfo.xml
./usr/share/quenfar/aspect_definitions.txt
./usr/share/quenfar/asteroid_specification.txt
./usr/share/quenfar/help.txt
./usr/share/quenfar/set_geographic_lng_lat.txt
./usr/share/quenfar/sunspots_monthly.csv
./usr/share/quenfar/sunspots_monthly.source.txt
LIST
diff -u "$work/expected" "$work/files" >"$work/diff" || fail "file list differs from the expected one:
$(cat "$work/diff")"
dpkg-deb -c "$deb" | awk '$2 != "root/root" { print }' | grep . && fail "files not owned by root"

# Unpacked into a scratch root.
root="$work/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
for p in quenfar quenfar-cli; do
  sections=$(readelf -S --wide "$root/usr/bin/$p" 2>&1)
  printf '%s\n' "$sections" | grep -qE '\.(debug_info|symtab) ' && fail "$p is not stripped"
done
grep -q "^quenfar-cli (Quenfar) $version\$" <("$root/usr/bin/quenfar-cli" --version) || fail "quenfar-cli --version"
grep -q "^quenfar (Quenfar) $version\$" <(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/quenfar" --version) ||
  fail "quenfar --version"
metainfo="$root/usr/share/metainfo/io.github.quenfar.quenfar.metainfo.xml"
appstreamcli validate --no-net --pedantic "$metainfo" >"$work/as" 2>&1 || fail "appstreamcli validate: $(cat "$work/as")"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
desktop-file-validate "$root/usr/share/applications/quenfar.desktop" >"$work/dv" 2>&1 || fail "desktop entry: $(cat "$work/dv")"
for page in quenfar quenfar-cli; do
  man="$root/usr/share/man/man1/$page.1.gz"
  zcat "$man" | grep -qF ".TH $(printf '%s' "$page" | tr a-z A-Z) \"1\"" || fail "$page.1 has no title line"
  zcat "$man" | grep -qF "\"Quenfar $version\"" || fail "$page.1 names no version $version in its title line"
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man" >"$work/page" 2>"$work/man-warnings" || fail "man -l $page.1"
  [ -s "$work/man-warnings" ] && fail "$page.1 gives warnings: $(head -n 5 "$work/man-warnings")"
  grep -q "$version" "$work/page" || fail "$page.1 does not name version $version"
done
zcat "$root/usr/share/man/man1/quenfar-cli.1.gz" | grep -q 'aspectarian' || fail "quenfar-cli.1 lists no commands"
zcat "$root/usr/share/man/man1/quenfar.1.gz" | grep -q 'THE DATE RANGE AND THE TIME ZONE' || fail "quenfar.1 lacks the help text"
bash -n "$root/usr/share/bash-completion/completions/quenfar-cli" || fail "the bash completion does not parse"
grep -q "^License: AGPL-3.0-or-later" "$root/usr/share/doc/quenfar/copyright" || fail "copyright names no licence"
grep -q "^ *GNU AFFERO GENERAL PUBLIC LICENSE" "$root/usr/share/doc/quenfar/copyright" || fail "copyright lacks the licence text"

# The unpacked quenfar-cli, run as a user would: its data files from
# usr/share/quenfar, its own files in the user's folder, nothing beside it.
home="$work/home"
mkdir -p "$home"
(cd "$home" && env -i HOME="$home" PATH=/usr/bin:/bin LC_ALL=C "$root/usr/bin/quenfar-cli" natal-longitude) \
  >"$work/out" 2>"$work/err" || fail "quenfar-cli natal-longitude: $(cat "$work/err")"
grep -q "^Ascendant " "$work/out" || fail "no Ascendant line from the unpacked quenfar-cli"
(cd "$home" && env -i HOME="$home" PATH=/usr/bin:/bin LC_ALL=C "$root/usr/bin/quenfar-cli" aspectarian \
  --start 12/01/2005 --end 12/31/2005 --p1 Moon --p2 Venus) >"$work/out" 2>"$work/err" ||
  fail "quenfar-cli aspectarian: $(cat "$work/err")"
grep -q "^Moon      000 Venus     12/04/2005" "$work/out" || fail "no Moon-Venus conjunction from the unpacked quenfar-cli"
[ -s "$home/.local/share/Quenfar/data_output/longitude_aspects_20051201_20051231.txt" ] ||
  fail "no data file in the user's folder"
[ -e "$root/usr/bin/data_output" ] && fail "the unpacked program wrote beside itself"
# The graph module found from the program in ../lib/quenfar/plugins.
(cd "$home" && env -i HOME="$home" PATH=/usr/bin:/bin LC_ALL=C "$root/usr/bin/quenfar-cli" lunations \
  --start 2005-12-01 --end 2005-12-31 --plot "$home/lunations.png") >"$work/out" 2>"$work/err" ||
  fail "quenfar-cli lunations --plot: $(cat "$work/err")"
[ "$(head -c 4 "$home/lunations.png" | od -An -c | tr -d ' ')" = "211PNG" ] || fail "no PNG from the unpacked quenfar-cli"

# lintian: no errors and no warnings.
if command -v lintian >/dev/null 2>&1; then
  lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2>&1 | grep -v "^running with root privileges" >"$work/lintian"; [ "${PIPESTATUS[0]}" -eq 0 ] || fail "lintian:
$(cat "$work/lintian")"
  [ -s "$work/lintian" ] && echo "lintian says:" && cat "$work/lintian"
else
  fail "lintian is not installed (Debian package lintian)"
fi

[ "$failed" -eq 0 ] && echo "check_package: $(basename "$deb") is sound"
exit "$failed"
