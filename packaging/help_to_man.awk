# Turns the window's help text (help.txt: CR LF lines, headings underlined
# with "-", the title underlined with "=") into a section of a help2man
# include file: the headings become subsections, the text keeps its layout.
#   awk -v section="USING THE WINDOW" -f help_to_man.awk help.txt
function roff(line) {
  gsub(/\\/, "\\e", line)
  gsub(/-/, "\\-", line)
  if (line ~ /^[.']/) line = "\\&" line
  return line
}
{ sub(/\r$/, ""); lines[NR] = $0 }
END {
  print "[" section "]"
  print ".nf"
  for (i = 1; i <= NR; i++) {
    next_line = (i < NR) ? lines[i + 1] : ""
    if (next_line ~ /^=+$/) { i++; continue }  # the title: the manual page has its own
    if (next_line ~ /^-+$/ && lines[i] != "") {
      print ".SS \"" roff(lines[i]) "\""
      print ".nf"
      i++
      continue
    }
    print roff(lines[i])
  }
  print ".fi"
}
