#!/usr/bin/env bash
# Checks that a manual page renders as UTF-8 without a single warning, and that its rendering
# holds `line` exactly (a glossary line: the Hungarian word and its English meaning).
#   check_man.sh PAGE.1 'LINE'
set -euo pipefail
page=$1
line=$2
warnings=$(groff -k -man -Tutf8 -ww -z "$page" 2>&1)
if [ -n "$warnings" ]; then
  echo "$page: groff warns:" >&2
  echo "$warnings" >&2
  exit 1
fi
if ! groff -k -man -Tutf8 -P-cbou "$page" | grep -Fxq -- "$line"; then
  echo "$page: no rendered line reads: $line" >&2
  exit 1
fi
