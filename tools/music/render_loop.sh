#!/usr/bin/env bash
# Renders a tune written in ABC into a music loop that joins without a click:
#   render_loop.sh TUNE.abc SOUNDFONT.sf2 OUT.wav WORKDIR
# The tune says its loop length in a comment line "% loop-seconds: N" (a whole number of
# bars). The synthesiser's release tail past that length is mixed back onto the start, so the
# last notes ring on into the repeat, and the edges get a few milliseconds of fade.
set -euo pipefail
abc=$1 font=$2 out=$3 work=$4
name=$(basename "$abc" .abc)
seconds=$(sed -nE 's/^% *loop-seconds: *([0-9.]+).*/\1/p' "$abc" | head -n 1)
[[ -n $seconds ]] || { echo "$abc: no '% loop-seconds: N' line" >&2; exit 1; }
mkdir -p "$work"
abc2midi "$abc" -o "$work/$name.mid" -silent >/dev/null
fluidsynth -ni -q -g 0.6 -r 22050 -F "$work/$name.full.wav" "$font" "$work/$name.mid" >/dev/null
sox "$work/$name.full.wav" -c 1 "$work/$name.mono.wav"
sox "$work/$name.mono.wav" "$work/$name.body.wav" trim 0 "$seconds"
sox "$work/$name.mono.wav" "$work/$name.tail.wav" trim "$seconds"
sox -m "$work/$name.body.wav" "$work/$name.tail.wav" "$out" trim 0 "$seconds" fade t 0.004 0 0.004
