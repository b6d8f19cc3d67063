#!/usr/bin/env bash
# Makes the seed corpora in fuzz/corpus/ with the program of BUILD (a build
# that has torvik and its cartridge) and the cartridge's own sources.
#   fuzz/make_corpus.sh BUILD
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
out=fuzz/corpus
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
rm -rf "$out"
mkdir -p "$out"/{archive,asm,json,run_options,script,state}_fuzz

# A short session of the demo: a coin, a start, moves and a kick. Its input,
# its recording, its state at the end and the settings and statistics it leaves.
printf '0 down Digit5\n3 up Digit5\n10 down Digit1\n12 up Digit1\n30 down ArrowRight\n' >"$tmp/in.txt"
printf '50 up ArrowRight\n55 down KeyZ\n57 up KeyZ\n60 axis Pad.LeftX -0.5\n61 down Pad.South\n' >>"$tmp/in.txt"
printf '62 mouse 400 300\n63 down Mouse\n64 up Mouse\n65 touch 20.5 190\n' >>"$tmp/in.txt"
XDG_CONFIG_HOME="$tmp/config" "$build/torvik" --demo --headless --frames 90 --input "$tmp/in.txt" \
    --record "$out/script_fuzz/recording" --save-state "$tmp/state"
cp "$tmp/in.txt" "$out/script_fuzz/input"
cp "$tmp/state" "$out/state_fuzz/raw"
# The wrapped form: an odd first byte, then the payload between header and checksum.
size=$(stat -c %s "$tmp/state")
{ printf '\001'; tail -c +25 "$tmp/state" | head -c $((size - 28)); } >"$out/state_fuzz/payload"
for f in "$tmp"/config/torvik/*.json; do cp "$f" "$out/json_fuzz/$(basename "$f")"; done

cp "$build/cart/torvik-cartridge.zip" "$out/archive_fuzz/cartridge.zip"

# Sources of the cartridge; one includes another, as the target names them.
cp cart/hw.asm "$out/asm_fuzz/hw"
cp cart/vars.asm "$out/asm_fuzz/vars"
{ printf ' include "a.asm"\n include "inc/b.asm"\n'; printf '\0'; cat cart/hw.asm; printf '\0'; cat cart/vars.asm; } \
    >"$out/asm_fuzz/includes"

# Command lines, their arguments apart at NUL bytes.
i=0
while IFS= read -r line; do
    printf '%s' "$line" | tr ' ' '\0' >"$out/run_options_fuzz/line$i"
    i=$((i + 1))
done <<'LINES'
--headless --demo --frames 600 --png shot.png --wav sound.wav --ram ram.bin
--demo -classic -plus --record play.txt
--headless --frames 60 --replay play.txt set.zip extra.zip
--check-roms set.zip
--headless --frames 10 --load-state a.state --save-state b.state --input in.txt
LINES
