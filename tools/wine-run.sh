#!/usr/bin/env bash
# Runs a Windows program under Wine, its standard output's CR LF line ends
# made LF: test discovery reads the names the tests print line by line.
set -o pipefail
wine "$@" | tr -d '\r'
