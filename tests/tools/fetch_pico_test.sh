#!/usr/bin/env bash
# fetch_pico offline: a download that does not match its pinned hash is refused and nothing
# of it is kept, and French lines then say they are spoken by espeak-ng; a folder that has
# Pico already is left alone.
set -uo pipefail
fetch=${1:?fetch_pico_test.sh PATH/TO/fetch_pico PATH/TO/speak}
speak=${2:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A pool whose packages are damaged (right names, wrong bytes).
mkdir -p "$work/pool"
for name in libttspico0_1.0+git20130326-13_amd64.deb libttspico-data_1.0+git20130326-13_all.deb \
    libttspico-utils_1.0+git20130326-13_amd64.deb; do
    echo "not a package" >"$work/pool/$name"
done
KC_PICO_POOL=$work/pool "$fetch" "$work/tools" 2>"$work/err"
rc=$?
[[ $rc -eq 1 ]] || fail "a damaged download gave exit code $rc, expected 1"
grep -q "refused libttspico0_1.0+git20130326-13_amd64.deb: its SHA-256 is .*, expected fc9e4dbc" \
    "$work/err" || fail "no refusal naming the file and both hashes: $(cat "$work/err")"
[[ -z $(ls -A "$work/tools/pico/debs") ]] || fail "a refused download was kept: $(ls "$work/tools/pico/debs")"
[[ ! -e $work/tools/pico/run/pico2wave ]] || fail "a wrapper was made from a refused download"

# French falls back to espeak-ng and says why.
which=$(KC_VOICE_TOOLS=$work/tools KC_PICO_POOL=$work/pool "$speak" --which fr 2>/dev/null)
[[ $which == "espeak-ng fr+f3 (Pico could not be fetched: refused libttspico0"* ]] ||
    fail "speak --which fr without Pico said: $which"

# A pool without the packages.
KC_PICO_POOL=$work/empty "$fetch" "$work/tools" 2>"$work/err" && fail "a missing download succeeded"
grep -q "could not download $work/empty/libttspico0" "$work/err" ||
    fail "no message naming the missing download: $(cat "$work/err")"

# Fetched already: a second run touches nothing and needs no pool.
mkdir -p "$work/done/pico/run"
echo "1.0+git20130326-13" >"$work/done/pico/.version"
printf '#!/bin/sh\n' >"$work/done/pico/run/pico2wave" && chmod +x "$work/done/pico/run/pico2wave"
KC_PICO_POOL=$work/pool "$fetch" "$work/done" 2>"$work/err" || fail "a fetched folder was fetched again: $(cat "$work/err")"
[[ ! -s $work/err && ! -e $work/done/pico/debs ]] || fail "the second run did something: $(cat "$work/err")"
echo "fetch_pico: all checks ok"
