#!/usr/bin/env bash
# Every translation in po/*.po names the same values as its message: the same set of "{N}" marks
# (FillMessage, system/messages.h), in whatever order the language wants them; and no message
# names a value by "%s", which FillMessage leaves as it is.
#   check_placeholders.sh SOURCE_DIR
set -euo pipefail
cd "$1"
status=0
for po in po/*.po; do
  msgcat --no-wrap --no-location "$po" | awk -v file="$po" '
    # The marks a text holds, as the set of their digits in order ("12" for "{2} ... {1}").
    function marks(text,   found, digit, set) {
      for (digit = 1; digit <= 9; ++digit) found[digit] = 0
      while (match(text, /\{[1-9]\}/)) {
        found[substr(text, RSTART + 1, 1)] = 1
        text = substr(text, RSTART + RLENGTH)
      }
      set = ""
      for (digit = 1; digit <= 9; ++digit) if (found[digit]) set = set digit
      return set
    }
    function check() {
      if (index(id, "%s") || index(text, "%s")) {
        printf "%s: \"%s\" names a value by %%s, not by {N}\n", file, substr(id, 1, 60)
        bad = 1
      }
      if (id != "" && text != "" && marks(id) != marks(text)) {
        printf "%s: the translation of \"%s\" names {%s}, the message {%s}\n", file, substr(id, 1, 60), marks(text), marks(id)
        bad = 1
      }
    }
    /^msgid "/  { check(); id = substr($0, 8, length($0) - 8); part = "id"; text = ""; next }
    /^msgstr "/ { text = substr($0, 9, length($0) - 9); part = "str"; next }
    /^"/        { if (part == "id") id = id substr($0, 2, length($0) - 2); else text = text substr($0, 2, length($0) - 2); next }
    END         { check(); exit bad }
  ' || status=1
done
[ "$status" -eq 0 ] && echo "every translation names the values of its message"
exit "$status"
