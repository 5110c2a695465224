#!/bin/bash
# The bash completion of quenfar-cli (packaging/quenfar-cli.bash-completion),
# loaded into bash with the bash-completion library as an interactive shell
# does, asked as Tab asks it: the commands, the options, body captions for
# --p1/--p2 (also after a comma, and those with a blank), aspect slots for
# --aspects and --orb, and file names for the file options.
# Usage: completion_test.sh QUENFAR_CLI COMPLETION_SCRIPT
set -u
CLI="$1"
SCRIPT="$2"
TEST_NAME=completion_test
. "$(dirname "$0")/shell_test_support.sh"

LIBRARY=/usr/share/bash-completion/bash_completion
if [ ! -r "$LIBRARY" ]; then
  echo "SKIPPED: the bash-completion library is not installed (Debian package bash-completion)"
  exit 0
fi
. "$LIBRARY"
. "$SCRIPT"
complete -p quenfar-cli >/dev/null 2>&1 || fail "no completion is registered for quenfar-cli"

# complete_line LINE: the completions of the last word of "quenfar-cli LINE",
# one a line, in $WORK/reply.
complete_line() {
  COMP_LINE="$CLI $1"
  COMP_POINT=${#COMP_LINE}
  read -r -a COMP_WORDS <<<"$COMP_LINE"
  [ "${COMP_LINE: -1}" = " " ] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _quenfar_cli
  printf '%s\n' "${COMPREPLY[@]}" >"$WORK/reply"
}

# expect LINE WORD...: each WORD is among the completions of LINE.
expect() {
  local line="$1" w
  shift
  complete_line "$line"
  for w in "$@"; do
    grep -qxF -- "$w" "$WORK/reply" || fail "\"$line\" does not offer \"$w\" (offers: $(tr '\n' ' ' <"$WORK/reply"))"
  done
}

# expect_only LINE WORD...: exactly these completions, in any order.
expect_only() {
  local line="$1"
  shift
  complete_line "$line"
  printf '%s\n' "$@" | sort >"$WORK/want"
  sort "$WORK/reply" >"$WORK/got"
  cmp -s "$WORK/want" "$WORK/got" || fail "\"$line\" offers $(tr '\n' ' ' <"$WORK/got")instead of $*"
}

expect "" aspectarian natal-longitude
expect_only "aspectar" aspectarian
expect_only "aspectarian --p" --p1 --p2 --pairs --paths --plot
expect "aspectarian --" --start --end --tz --settings --json --ics --out --threads --velmira --help --version
expect_only "aspectarian --p1 Mo" Moon
expect_only "aspectarian --p1 mo" Moon
expect_only "aspectarian --p2 Sun,Ve" Sun,Venus Sun,Vesta
expect_only "aspectarian --p1 Mean" 'Mean\ Lilith'
expect_only "aspectarian --aspects 09" 090
expect_only "aspectarian --aspects 000,12" 000,120
expect_only "aspectarian --aspects p" par
expect_only "aspectarian --orb 18" 180=
expect_only "aspectarian --date-format " 0 1 2
expect "aspectarian --tz Europe/Be" Europe/Belgrade Europe/Berlin
expect_only "natal-longitude --natal-zone America/New_" America/New_York
expect "aspectarian --natal-" --natal-local --natal-zone --natal-date --natal-time
expect "--" --list-zones
expect_only "aspectarian --modulo 4" 45
expect_only "aspectarian --change l" log
# A command is given once: after it, a word is not completed as a command.
expect_only "aspectarian aspect"
# File names: a settings file, any file for --json, folders for --out.
mkdir -p "$WORK/files/sub"
: >"$WORK/files/run.opt"
: >"$WORK/files/notes.txt"
expect_only "aspectarian --settings $WORK/files/" "$WORK/files/run.opt" "$WORK/files/sub"
expect "aspectarian --json $WORK/files/" "$WORK/files/notes.txt" "$WORK/files/run.opt"
expect "aspectarian --series $WORK/files/" "$WORK/files/notes.txt"
expect_only "aspectarian --out $WORK/files/" "$WORK/files/sub"

exit $FAILED
