#!/usr/bin/env python3
"""The same frames of the same script, the game compiled to wasm under node against the native
game, in one run: both play the script headless with a fixed frame time, their traces must be
byte for byte the same, and the time per frame of each (the run's time less that of a run of
one frame, which is the start-up) gives the ratio. A second figure isolates steady
frames: the same script with 300 s more of waiting at its end, less the script alone, over
those 18000 frames (no scene loads or clip decoding among them).

    bench/web/wasm_vs_native.py [--script content/scripts/slice.json] [--runs 5]

Needs build/app/kitchen-clock (./scripts/build) and build-web/app/kitchen-clock-node.js
(cmake --build build-web --target kitchen-clock-node). Prints one line per side and the ratio.
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def timed(cmd):
    t0 = time.perf_counter()
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    t = time.perf_counter() - t0
    if r.returncode != 0:
        sys.exit(f"wasm_vs_native: {' '.join(cmd)} failed ({r.returncode}):\n{r.stdout[-2000:]}")
    return t


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--script", default=os.path.join(ROOT, "content/scripts/slice.json"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--native", default=os.path.join(ROOT, "build/app/kitchen-clock"))
    ap.add_argument("--wasm", default=os.path.join(ROOT, "build-web/app/kitchen-clock-node.js"))
    a = ap.parse_args()
    for f in (a.native, a.wasm):
        if not os.path.exists(f):
            sys.exit(f"wasm_vs_native: {f} is missing (see --help)")
    sides = {"native": [a.native], "wasm": ["node", a.wasm]}
    tmp = tempfile.mkdtemp(prefix="kc-wasm-vs-native-")
    with open(a.script) as f:
        script = json.loads(re.sub(r"(?m)^\s*//.*$", "", f.read()))
    script["steps"].append({"wait": 300})
    longer = os.path.join(tmp, "longer.json")
    with open(longer, "w") as f:
        json.dump(script, f)
    steady = {}
    traces, frames, per_frame = {}, 0, {}
    for name, cmd in sides.items():
        common = ["--headless", "--prefs", os.path.join(tmp, name + ".prefs.json")]
        trace = os.path.join(tmp, name + ".jsonl")
        full, one, more = [], [], []
        for _ in range(a.runs):
            os.path.exists(common[2]) and os.remove(common[2])
            full.append(timed(cmd + common + ["--script", a.script, "--trace", trace]))
            os.path.exists(common[2]) and os.remove(common[2])
            one.append(timed(cmd + common + ["--seconds", "0.0167"]))
            os.path.exists(common[2]) and os.remove(common[2])
            more.append(timed(cmd + common + ["--script", longer]))
        steady[name] = (statistics.median(more) - statistics.median(full)) / 18000
        with open(trace) as f:
            traces[name] = f.read()
        last = traces[name].strip().splitlines()[-1]
        frames = int(last.split('"frame":')[1].split(",")[0])
        run, start = statistics.median(full), statistics.median(one)
        per_frame[name] = (run - start) / frames
        print(f"{name:>6}: {frames} frames, run {run * 1000:.0f} ms, start-up {start * 1000:.0f} ms, "
              f"{per_frame[name] * 1e6:.1f} us/frame, steady {steady[name] * 1e6:.1f} us/frame "
              f"(median of {a.runs})")
    same = traces["native"] == traces["wasm"]
    print(f"traces {'identical' if same else 'DIFFER'} ({len(traces['native'])} bytes); "
          f"wasm/native per frame: {per_frame['wasm'] / per_frame['native']:.2f}, "
          f"steady frames: {steady['wasm'] / steady['native']:.2f}")
    if not same:
        sys.exit(1)


if __name__ == "__main__":
    main()
