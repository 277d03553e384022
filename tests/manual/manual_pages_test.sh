#!/bin/sh
# SPDX-License-Identifier: MIT
# Checks the manual pages as a reader sees them in an 80-column terminal: no
# line wider than that, in the page or in the --help text it was made from,
# the sections a reader looks for, and nothing groff warns about.
#   manual_pages_test.sh PAGE...    each PAGE made by help-to-man.awk, with
#                                   its help text beside it as PAGE.help
set -eu
status=0
fail() {
    printf 'FAIL: %s\n' "$*" >&2
    status=1
}

for page in "$@"; do
    name=$(basename "$page" .1)
    shown=$(MANWIDTH=80 MAN_KEEP_FORMATTING= man -l "$page" 2>/dev/null) || fail "$name: man cannot show the page"
    wide=$(printf '%s\n' "$shown" | awk 'length > 80 { print length ": " $0 }')
    [ -z "$wide" ] || fail "$name: lines wider than 80 columns in the page:
$wide"
    wide=$(awk 'length > 80 { print length ": " $0 }' "$page.help")
    [ -z "$wide" ] || fail "$name: lines wider than 80 columns in --help:
$wide"
    for section in NAME SYNOPSIS DESCRIPTION 'EXIT STATUS' EXAMPLES 'SEE ALSO'; do
        printf '%s\n' "$shown" | grep -qx "$section" || fail "$name: no section $section"
    done
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || true
    [ -z "$warnings" ] || fail "$name: man --warnings says:
$warnings"
done
exit "$status"
