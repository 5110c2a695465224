#!/usr/bin/env bash
# Checks the Debian package of the Python module, python3-quenfar, beside the
# package quenfar it goes with: its Depends line, its file list, the module
# unpacked with quenfar's files and imported by the system's Python 3 (it
# finds those files and searches), and lintian.
#   bash tests/package/check_python_package.sh python3-quenfar_VERSION_ARCH.deb quenfar_VERSION_ARCH.deb
set -u
deb="$1"
main="$2"
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}
[ -s "$deb" ] || { echo "FAIL: no package $deb" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

version=$(dpkg-deb -f "$deb" Version)
[ "$(dpkg-deb -f "$deb" Package)" = python3-quenfar ] || fail "the package is not named python3-quenfar"
[ "$version" = "$(dpkg-deb -f "$main" Version)" ] || fail "version $version, not that of quenfar"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for dep in "quenfar (= $version)" python3-pandas python3-numpy libswe2.0 libstdc++6; do
  printf '%s\n' "$depends" | tr ',' '\n' | sed 's/^ *//' | grep -q "^$dep\( \|$\)" || fail "Depends lacks $dep"
done
printf '%s\n' "$depends" | grep -q "python3 (<< " || fail "Depends does not bound the version of python3"
printf '%s\n' "$depends" | grep -qi "qt6" && fail "Depends names Qt: the module does not use it"

module=./usr/lib/python3/dist-packages/quenfar
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$work/files"
suffix=$(/usr/bin/python3 -c 'import sysconfig; print(sysconfig.get_config_var("EXT_SUFFIX"))')
sort >"$work/expected" <<LIST
$module/__init__.py
$module/_location.py
$module/_quenfar$suffix
./usr/share/doc/python3-quenfar/changelog.gz
./usr/share/doc/python3-quenfar/copyright
LIST
diff -u "$work/expected" "$work/files" >"$work/diff" || fail "file list differs from the expected one:
$(cat "$work/diff")"

# Unpacked with quenfar into a scratch root: the system's Python imports it
# from there, it reads the data files of usr/share/quenfar and writes nothing.
root="$work/root"
dpkg-deb -x "$main" "$root" && dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
readelf -S --wide "$root/$module/_quenfar$suffix" | grep -qE '\.(debug_info|symtab) ' && fail "the module is not stripped"
mkdir -p "$work/home"
(cd "$work/home" && env -i HOME="$work/home" PATH=/usr/bin:/bin LC_ALL=C PYTHONDONTWRITEBYTECODE=1 \
  PYTHONPATH="$root/usr/lib/python3/dist-packages" /usr/bin/python3 -c '
import quenfar
ev = quenfar.search("aspectarian", start="2005-12-01", end="2005-12-31", p1=["Moon"], p2=["Venus"])
print(ev["local"].iloc[0].strftime("%m/%d/%Y"), ev["aspect"].iloc[0], quenfar.__version__)') >"$work/out" 2>"$work/err" ||
  fail "the unpacked module: $(cat "$work/err")"
[ "$(cat "$work/out")" = "12/04/2005 000 $version" ] || fail "the unpacked module found $(cat "$work/out")"
[ -z "$(ls -A "$work/home")" ] || fail "the unpacked module wrote $(ls -A "$work/home")"

if command -v lintian >/dev/null 2>&1; then
  lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2>&1 | grep -v "^running with root privileges" >"$work/lintian"; [ "${PIPESTATUS[0]}" -eq 0 ] || fail "lintian:
$(cat "$work/lintian")"
  [ -s "$work/lintian" ] && echo "lintian says:" && cat "$work/lintian"
else
  fail "lintian is not installed (Debian package lintian)"
fi

[ "$failed" -eq 0 ] && echo "check_python_package: $(basename "$deb") is sound"
exit "$failed"
