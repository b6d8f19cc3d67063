#!/usr/bin/env bash
# Runs a Windows program under Wine, its standard output's CR LF line ends
# made LF: test discovery reads the names the tests print line by line.
# The output goes through a file, not a pipe: a Wine server started by this
# run would hold a pipe's write end open and the reader would never finish.
out=$(mktemp) || exit 1
trap 'rm -f "$out"' EXIT
wine "$@" > "$out"
rc=$?
tr -d '\r' < "$out"
exit $rc
