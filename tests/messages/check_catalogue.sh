#!/usr/bin/env bash
# Every message the sources hand to MessageText() has its Hungarian translation in po/hu.po, and
# the catalogue holds no message the sources no longer use (but the language marker, which the
# catalogue code names through a constant).
#   check_catalogue.sh SOURCE_DIR
set -euo pipefail
cd "$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
find system console exprcalc exprlex exprpfx exprplot redirio workfile \
  \( -name '*.cpp' -o -name '*.h' \) | sort > "$work/files"
xgettext --keyword= --keyword=MessageText --keyword=MessageKey --from-code=UTF-8 --language=C++ --no-location \
  --files-from="$work/files" -o "$work/sources.pot"
[ -f "$work/sources.pot" ] || printf 'msgid ""\nmsgstr ""\n' > "$work/sources.pot"  # none yet
# The msgids of a catalogue, one a line, as C strings; a message of several lines is joined into
# one (its quoted pieces run together, the same way for both sides of a comparison).
joined_msgids() {
  awk '/^msgid / { if (id != "") print id; id = substr($0, 7); inid = 1; next }
       /^"/ && inid { id = id $0; next }
       { inid = 0 }
       END { if (id != "") print id }' | grep -vxF '""' | sed 's/^""//' | sort
}
msgids() { msgcat --no-wrap --no-location "$1" | joined_msgids; }
msgids "$work/sources.pot" > "$work/used"
{ msgids po/hu.po | grep -vxF '"These messages are in English."' || true; } > "$work/translated"
# Untranslated entries ("msgstr """) count as missing.
msgattrib --translated --no-wrap po/hu.po | joined_msgids > "$work/done"
status=0
if missing=$(comm -23 "$work/used" "$work/done") && [ -n "$missing" ]; then
  echo "po/hu.po lacks the translation of:" >&2
  printf '  %s\n' "$missing" >&2
  status=1
fi
if stale=$(comm -13 "$work/used" "$work/translated") && [ -n "$stale" ]; then
  echo "po/hu.po translates what no source uses:" >&2
  printf '  %s\n' "$stale" >&2
  status=1
fi
[ "$status" -eq 0 ] && echo "po/hu.po: $(wc -l < "$work/used") messages of the sources, all translated"
exit "$status"
