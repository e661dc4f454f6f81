#!/usr/bin/env bash
# Checks a manual page: its source is plain ASCII (every other letter written as \[uXXXX], with a
# fallback for the devices that lack it); groff renders it as UTF-8, ASCII and PostScript without
# a single warning; mandoc's lint finds nothing; and its UTF-8 rendering holds `line` exactly (a
# glossary line: the Hungarian word and its English meaning).
#   check_man.sh PAGE.1 'LINE'
set -euo pipefail
page=$1
line=$2
if LC_ALL=C grep -n '[^[:print:][:space:]]' "$page" >&2; then
  echo "$page: the lines above hold characters outside ASCII" >&2
  exit 1
fi
for device in utf8 ascii ps; do
  warnings=$(groff -k -man -T"$device" -ww -z "$page" 2>&1)
  if [ -n "$warnings" ]; then
    echo "$page: groff -T$device warns:" >&2
    echo "$warnings" >&2
    exit 1
  fi
done
if ! lint=$(mandoc -Tlint "$page" 2>&1) || [ -n "$lint" ]; then
  echo "$page: mandoc -Tlint reports:" >&2
  echo "$lint" >&2
  exit 1
fi
if ! groff -k -man -Tutf8 -P-cbou "$page" | grep -Fxq -- "$line"; then
  echo "$page: no rendered line reads: $line" >&2
  exit 1
fi
# Without UTF-8 a letter falls back to its plain form rather than vanishing.
plain=$(printf '%s' "$line" | iconv -f UTF-8 -t ASCII//TRANSLIT | tr -d "'\"^~")
if ! groff -k -man -Tascii -P-cbou "$page" | grep -Fxq -- "$plain"; then
  echo "$page: no line of the ASCII rendering reads: $plain" >&2
  exit 1
fi
