#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one phase of the test command and adds its row to the phase table: its
# wall time, the processor time of its programs (which on a busy machine tells
# what the phase would take on an idle one), and FAILED when it failed.
#   scripts/phase.sh TABLE NAME COMMAND [ARGS...]
# It ends with the command's status.
set -uo pipefail
# A phase's programs know nothing of the make that runs the phases.
unset MAKEFLAGS MFLAGS MAKELEVEL
table=$1
name=$2
shift 2
printf '==== %s\n' "$name"
times=$(mktemp)
status=0
TIMEFORMAT='%0R %0U %0S'
# `time` reports into the file; the command keeps the phase's standard error.
{ time "$@" 2>&3 || status=$?; } 3>&2 2>"$times"
read -r wall user system <"$times"
rm -f "$times"
failed=""
[ "$status" -eq 0 ] || failed="   FAILED"
printf '%-22s %5d s wall %5d s cpu%s\n' "$name" "$wall" $((user + system)) "$failed" >>"$table"
exit "$status"
