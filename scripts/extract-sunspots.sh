#!/usr/bin/env bash
# Writes data/sunspots_monthly.csv: the monthly mean sunspot numbers, January
# 1749 to September 2013, as R's datasets package carries them
# (sunspot.month). Needs Rscript (Debian package r-base-core); nothing else
# of Quenfar needs it, and the file is kept in the repository, so the build
# and the tests never run this.
#
# The file: a heading "Date,Sunspots", then one bar a month dated on its
# first day (yyyy-mm-01), "." decimals, CR LF line ends.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$here/data/sunspots_monthly.csv"
if ! command -v Rscript >/dev/null; then
  echo "Rscript is missing: install the Debian package r-base-core" >&2
  exit 1
fi
tmp="$(mktemp "$out.XXXXXX")"
trap 'rm -f "$tmp"' EXIT
Rscript --vanilla -e '
x <- datasets::sunspot.month
t0 <- tsp(x)[1]
months <- round(t0 * 12) + seq_along(x) - 1
dates <- sprintf("%04d-%02d-01", months %/% 12, months %% 12 + 1)
values <- formatC(as.numeric(x), format = "f", digits = 1)
con <- file(commandArgs(TRUE)[1], "wb")
writeLines(c("Date,Sunspots", paste(dates, values, sep = ",")), con, sep = "\r\n")
close(con)
' "$tmp"
chmod 644 "$tmp"
mv "$tmp" "$out"
trap - EXIT
echo "Wrote $out ($(($(wc -l <"$out") - 1)) months)"
