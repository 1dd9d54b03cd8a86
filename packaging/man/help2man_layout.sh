#!/bin/sh
# Runs $MAN_PROGRAM (found on PATH) for help2man: its --version as it is, and its --help in the
# layout that help2man reads, GNU's: the usage's other forms as "or:" lines, and prisoner's
# options, which its parser lists as "-P, --popSize:<tab>text" over "Optional. By default: 50",
# as "  -P, --popSize   text (default: 50)" under their section's name.
if [ "$1" = --version ]; then
  exec "$MAN_PROGRAM" --version
fi
"$MAN_PROGRAM" --help | awk -v program="$MAN_PROGRAM" '
function flush() { if (usage != "") print usage; usage = "" }
# The usage: lines that start with a blank continue it; those naming the program again are its
# other forms.
usage != "" && /^[ \t]/ {
  line = $0; sub(/^[ \t]+/, "", line)
  if ($1 == program) { print usage; usage = "  or:  " line } else usage = usage " " line
  next
}
{ flush() }
/^Usage:/ { usage = $0; next }
# prisoner: its name over an empty description, and "Where:", say nothing here.
$0 == program ": " || $0 == "Where:" { next }
/^Options of the form/ { print ""; print "Options:"; print $0; next }
/^######/ { sub(/^#+ */, ""); sub(/ *#+$/, ""); print ""; print $0 ":"; next }
/^-.*:\t/ { split($0, part, ":\t"); option = part[1]; text = substr($0, length(option) + 3); next }
/^ +(Optional|Required)\. By default:/ {
  value = $0; sub(/.* By default: */, "", value)
  note = ($1 == "Required." ? "required" : "") (value == "" ? "" : ($1 == "Required." ? "; " : "") "default: " value)
  printf "  %-24s  %s%s\n", (option ~ /^--/ ? "    " option : option), text, note == "" ? "" : " (" note ")"
  next
}
/^@/ { name = $1; text = $0; sub(/^@[^ \t]*[ \t]+/, "", text); printf "\n  %-24s  %s\n", name, text; next }
{ print }
END { flush() }'
