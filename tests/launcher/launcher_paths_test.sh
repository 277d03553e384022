#!/bin/sh
# SPDX-License-Identifier: MIT
# The `lorvane` command finds the program it starts in its own folder and
# nowhere else, whatever PATH, CDPATH and the current folder hold, and says
# in one line what is missing from a broken installation.
#   launcher_paths_test.sh LAUNCHER DATA
# LAUNCHER is the configured command; DATA its picture folder relative to its
# own (as installed, e.g. ../share/lorvane). The programs it starts here are
# stand-ins that say which one ran.
set -eu
launcher=$1
data=$2
work=$(mktemp -d /tmp/lorvane-launcher-paths.XXXXXX)
trap 'rm -rf "$work"' EXIT
status=0
fail() {
    printf 'FAIL: %s\n' "$*" >&2
    status=1
}

# tree DIR WORDS: an installation under DIR whose Lorvane says WORDS and the
# folder it runs in.
tree() {
    mkdir -p "$1/bin" "$1/bin/$data"
    cp "$launcher" "$1/bin/lorvane"
    printf '#!/bin/sh\nprintf "%%s in %%s\\n" "%s" "$(pwd -P)"\n' "$2" >"$1/bin/Lorvane"
    chmod +x "$1/bin/lorvane" "$1/bin/Lorvane"
    : >"$1/bin/$data/kucica.bmp"
}
tree "$work/real" real
tree "$work/decoy" decoy
real_data=$(cd -P "$work/real/bin/$data" && pwd -P)
empty_path=$work/no-commands
mkdir "$empty_path"
mkdir -p "$work/link-folder"
ln -s "$work/real/bin/lorvane" "$work/link-folder/lorvane"
ln -s real/bin/lorvane "$work/relative-link"

# expect NAME STATUS OUT ERR FOLDER COMMAND...: COMMAND run in FOLDER.
expect() {
    name=$1 want_status=$2 want_out=$3 want_err=$4 folder=$5
    shift 5
    got_status=0
    (cd "$folder" && "$@") >"$work/out" 2>"$work/err" || got_status=$?
    [ "$got_status" = "$want_status" ] || fail "$name: status $got_status, not $want_status"
    [ "$(cat "$work/out")" = "$want_out" ] || fail "$name: standard output says '$(cat "$work/out")', not '$want_out'"
    [ "$(cat "$work/err")" = "$want_err" ] || fail "$name: standard error says '$(cat "$work/err")', not '$want_err'"
}

ran="real in $real_data"
decoy=$work/decoy/bin
# A PATH without dirname (nor anything else) from a folder whose ./Lorvane
# and ../share/lorvane would do for the command's own.
expect "a PATH without commands, in a folder with a decoy" 0 "$ran" "" "$decoy" \
    env PATH="$empty_path" "$work/real/bin/lorvane"
expect "CDPATH leading to the decoy" 0 "$ran" "" "$work/real" env CDPATH="$work/decoy" sh bin/lorvane
expect "sh lorvane in its own folder, not on PATH" 0 "$ran" "" "$work/real/bin" env PATH="$empty_path:/usr/bin:/bin" sh lorvane
expect "found on PATH, from the decoy's folder" 0 "$ran" "" "$decoy" env PATH="$work/real/bin:/usr/bin:/bin" lorvane
expect "through a symbolic link" 0 "$ran" "" "$decoy" env PATH="$empty_path" "$work/link-folder/lorvane"
expect "through a relative symbolic link" 0 "$ran" "" "$work" env PATH="$empty_path" ./relative-link

# A broken installation: one line naming what is missing, and status 3.
rm "$work/decoy/bin/Lorvane"
expect "no program beside the command" 3 "" \
    "lorvane: the installation is broken: the program $(cd -P "$decoy" && pwd -P)/Lorvane is missing" \
    "$work/real/bin" env PATH="$empty_path" "$decoy/lorvane"
tree "$work/decoy" decoy
rm "$decoy/$data/kucica.bmp"
decoy_data=$(cd -P "$decoy/$data" && pwd -P)
expect "no picture" 3 "" "lorvane: the installation is broken: the board picture $decoy_data/kucica.bmp is missing" \
    "$work" env PATH="$empty_path" "$decoy/lorvane"
rm -r "$work/decoy/bin/$data"
expect "no picture folder" 3 "" \
    "lorvane: the installation is broken: the folder $(cd -P "$decoy" && pwd -P)/$data is missing" \
    "$work" env PATH="$empty_path" "$decoy/lorvane"
exit "$status"
