#!/usr/bin/env python3
"""Makes the web game's folder: the page, the game's code, its content as compressed packs,
the icons, the web app manifest and the service worker; then checks the download against its
budget.

    make_site.py --out DIR --code JS_FILE --built BUILT_CONTENT --source SOURCE_CONTENT
                 --resources RESOURCE_DIR --page WEB_FOLDER --icon SVG [--budget BYTES]

A pack ("KCPK", a little-endian uint32 index length, a JSON index of paths and sizes, then
the files' bytes) is gzipped; web/index.html fetches them and engine/web/web_pre.js unpacks
them before main. Everything is in content.pack.gz but each language's voice lines
(voice/<lang>/ of the built content), which are a pack apiece, voice-<lang>.pack.gz: a visit
downloads only its own language's. The budget counts what a first visit downloads (every file
but the voice packs, plus the largest voice pack), each file gzipped as a web host sends it;
past it the build fails. Standard library only.
"""
import argparse
import gzip
import hashlib
import io
import json
import os
import re
import shutil
import struct
import subprocess
import sys

# Source content the game never reads at run time: its art is in the atlases, its sounds and
# voices are rendered, and the scripts drive headless runs.
SOURCE_SKIP_DIRS = {"scripts"}
SOURCE_SKIP_EXT = {".svg", ".sound", ".txt", ".md", ".abc"}
# Sound for the web, re-encoded smaller (a folder of the built content: the rate to resample
# to, or None to keep it, and the Vorbis quality): effects keep their clarity at 22 kHz,
# quality 0 is still clean on a phone's speaker, and the music beds play quietly under them
# at 16 kHz. Speech loses little at 16 kHz (what lies above 8 kHz is 26 to 33 dB below the
# whole in these voices), and each language's voice pack is a fifth smaller for it.
WEB_AUDIO = {"voice": (16000, 0), "music": (16000, -1), "sounds": (22050, 0)}
# Built content: every folder but the rasterised pictures, which the atlases hold.
BUILT_SKIP_DIRS = {"art"}
BUILT_FILES = ["manifest.json"]
# A language's voice lines: a pack of their own, named after the folder ("voice/fr").
LANGUAGE_PART = re.compile(r"^/content/built/(voice/[a-z]{2,3})/")
COMMON = "content"


def files_under(root, rel_dirs=None, skip_dirs=(), skip_ext=()):
    out = []
    for base in rel_dirs or [""]:
        top = os.path.join(root, base)
        if not os.path.isdir(top):
            continue
        for dirpath, dirnames, filenames in os.walk(top):
            rel_dir = os.path.relpath(dirpath, root)
            dirnames[:] = sorted(d for d in dirnames
                                 if not (rel_dir == "." and d in skip_dirs))
            for name in sorted(filenames):
                if os.path.splitext(name)[1] in skip_ext:
                    continue
                path = os.path.join(dirpath, name)
                out.append((os.path.normpath(os.path.relpath(path, root)), path))
    return out


def fnv1a(data):
    """The content manifest's hash (engine/core/content_manifest.cpp)."""
    h = 0xcbf29ce484222325
    for b in data:
        h = ((h ^ b) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return f"{h:016x}"


def web_audio(path, rate, quality, cache):
    """The clip re-encoded for the web, made once per clip and setting (in `cache`)."""
    with open(path, "rb") as f:
        original = f.read()
    key = hashlib.sha256(original + f"{rate}:{quality}".encode()).hexdigest()[:24]
    done = os.path.join(cache, key + ".ogg")
    if not os.path.exists(done):
        os.makedirs(cache, exist_ok=True)
        wav, small = done + ".wav", done + ".small.wav"
        subprocess.run(["oggdec", "-Q", "-o", wav, path], check=True)
        if rate:
            subprocess.run(["sox", wav, "-r", str(rate), small], check=True)
            os.replace(small, wav)
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "-o", done + ".tmp", wav], check=True)
        os.remove(wav)
        os.replace(done + ".tmp", done)
    with open(done, "rb") as f:
        smaller = f.read()
    return smaller if len(smaller) < len(original) else original


def pack_entries(built, source, resources):
    """(path in the game's file system, file) of everything the game reads."""
    entries = []
    dirs = sorted(d for d in os.listdir(built)
                  if os.path.isdir(os.path.join(built, d)) and d not in BUILT_SKIP_DIRS)
    for rel, path in files_under(built, dirs):
        entries.append(("/content/built/" + rel, path))
    for rel in BUILT_FILES:
        if os.path.isfile(os.path.join(built, rel)):
            entries.append(("/content/built/" + rel, os.path.join(built, rel)))
    for rel, path in files_under(source, None, SOURCE_SKIP_DIRS, SOURCE_SKIP_EXT):
        entries.append(("/content/source/" + rel, path))
    for rel, path in files_under(resources):
        if rel.endswith(".txt"):
            entries.append(("/resources/" + rel, path))
    if not any(p.endswith("/atlases/atlases.json") for p, _ in entries):
        sys.exit(f"make_site.py: {built}: no atlases/atlases.json; build the native content "
                 "first (./scripts/build)")
    return entries


def part_of(target):
    m = LANGUAGE_PART.match(target)
    return m.group(1) if m else COMMON


def pack_bytes(files):
    """The gzipped pack of `files` ([(path, bytes)]) and its size unzipped."""
    head = json.dumps([{"path": p, "size": len(d)} for p, d in files],
                      separators=(",", ":")).encode()
    raw = b"KCPK" + struct.pack("<I", len(head)) + head + b"".join(d for _, d in files)
    buf = io.BytesIO()
    with gzip.GzipFile(fileobj=buf, mode="wb", compresslevel=9, mtime=0) as g:
        g.write(raw)
    return buf.getvalue(), len(raw)


def make_packs(built, source, resources, cache=None):
    """{part: (gzipped pack, raw size, file count)}: COMMON, and one per language's voice."""
    entries = pack_entries(built, source, resources)
    # Clips re-encoded for the web get their new size and hash in the content manifest,
    # which the engine checks them against (the manifest, in the common pack, lists every
    # language's clips).
    manifest_target = "/content/built/manifest.json"
    manifest = None
    for target, path in entries:
        if target == manifest_target:
            with open(path) as f:
                manifest = json.load(f)
    parts = {COMMON: []}
    for target, path in entries:
        rel = target[len("/content/built/"):] if target.startswith("/content/built/") else None
        top = rel.split("/")[0] if rel else None
        if cache and top in WEB_AUDIO and rel.endswith(".ogg"):
            data = web_audio(path, *WEB_AUDIO[top], cache)
            if manifest and rel in manifest.get("files", {}):
                manifest["files"][rel] = {"hash": fnv1a(data), "size": len(data)}
        else:
            with open(path, "rb") as f:
                data = f.read()
        parts.setdefault(part_of(target), []).append([target, data])
    if manifest is not None:
        for item in parts[COMMON]:
            if item[0] == manifest_target:
                item[1] = json.dumps(manifest, indent=1, sort_keys=True).encode()
    return {name: (*pack_bytes(files), len(files)) for name, files in parts.items()}


def pack_file(part):
    return "content.pack.gz" if part == COMMON else part.replace("/", "-") + ".pack.gz"


def budget_figures(sizes, parts):
    """What a first visit downloads (every file but the language packs, plus the largest of
    them) and the total of all files, from gzipped `sizes` by file name."""
    language_files = {pack_file(p) for p in parts if p != COMMON}
    common = sum(n for name, n in sizes.items() if name not in language_files)
    largest = max((sizes[f] for f in language_files), default=0)
    return common + largest, sum(sizes.values())


def gz_size(path):
    with open(path, "rb") as f:
        data = f.read()
    if path.endswith(".gz"):
        return len(data)  # sent as it is
    return len(gzip.compress(data, compresslevel=9, mtime=0))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--code", required=True, help="the game's .js (its .wasm beside it)")
    ap.add_argument("--built", required=True)
    ap.add_argument("--source", required=True)
    ap.add_argument("--resources", required=True)
    ap.add_argument("--page", required=True)
    ap.add_argument("--icon", required=True)
    ap.add_argument("--budget", type=int, default=2 * 1024 * 1024)
    ap.add_argument("--report", help="write the sizes as JSON here")
    a = ap.parse_args()

    os.makedirs(a.out, exist_ok=True)
    wasm = os.path.splitext(a.code)[0] + ".wasm"
    for src in (a.code, wasm):
        shutil.copyfile(src, os.path.join(a.out, os.path.basename(src)))

    packs = make_packs(a.built, a.source, a.resources,
                       os.path.join(os.path.dirname(a.out.rstrip("/")), "site-audio-cache"))
    for name in os.listdir(a.out):  # packs of languages an earlier build had
        if name.endswith(".pack.gz"):
            os.remove(os.path.join(a.out, name))
    for part, (data, _, _) in packs.items():
        with open(os.path.join(a.out, pack_file(part)), "wb") as f:
            f.write(data)

    for size in (192, 512):
        png = os.path.join(a.out, f"icon-{size}.png")
        subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size),
                        "--output", png, a.icon], check=True)
        # A palette picture, a third of the size (pngquant keeps the original if it cannot).
        if shutil.which("pngquant"):
            subprocess.run(["pngquant", "--force", "--skip-if-larger", "--output", png, png])
    shutil.copyfile(a.icon, os.path.join(a.out, "icon.svg"))
    shutil.copyfile(os.path.join(a.page, "manifest.webmanifest"),
                    os.path.join(a.out, "manifest.webmanifest"))
    with open(os.path.join(a.page, "index.html")) as f:
        page = f.read()
    page = page.replace("@WASM_BYTES@", str(os.path.getsize(wasm)))
    # The page fetches the common pack and its language's voice pack (their sizes as built,
    # for the progress bar).
    page = page.replace("@PACKS@", json.dumps(
        {part: {"file": pack_file(part), "bytes": len(data)}
         for part, (data, _, _) in sorted(packs.items())}, separators=(",", ":")))
    with open(os.path.join(a.out, "index.html"), "w") as f:
        f.write(page)

    # The service worker caches exactly these files, every language's pack among them (the
    # game plays offline in any language), under a name that changes with any of them, so a
    # new build replaces the old cache and an unchanged one keeps it.
    cached = ["./", "index.html", os.path.basename(a.code), os.path.basename(wasm)] + \
        [pack_file(p) for p in sorted(packs)] + \
        ["manifest.webmanifest", "icon.svg", "icon-192.png", "icon-512.png"]
    digest = hashlib.sha256()
    for name in cached[1:]:
        with open(os.path.join(a.out, name), "rb") as f:
            digest.update(f.read())
    with open(os.path.join(a.page, "sw.js")) as f:
        sw = f.read()
    sw = sw.replace("@CACHE_NAME@", "kitchen-clock-" + digest.hexdigest()[:16])
    sw = sw.replace("@FILES@", json.dumps(cached))
    with open(os.path.join(a.out, "sw.js"), "w") as f:
        f.write(sw)

    sizes = {name: gz_size(os.path.join(a.out, name))
             for name in sorted(os.listdir(a.out)) if os.path.isfile(os.path.join(a.out, name))
             and name not in ("sizes.json",)}
    code = sizes[os.path.basename(a.code)] + sizes[os.path.basename(wasm)]
    first, total = budget_figures(sizes, packs)
    report = {"files": sizes, "codeGzip": code, "contentGzip": sizes[pack_file(COMMON)],
              "contentRaw": packs[COMMON][1], "contentFiles": packs[COMMON][2],
              "voicePacks": {p: {"gzip": sizes[pack_file(p)], "raw": raw, "files": n}
                             for p, (_, raw, n) in packs.items() if p != COMMON},
              "firstVisitGzip": first, "totalGzip": total, "budget": a.budget,
              "wasmRaw": os.path.getsize(os.path.join(a.out, os.path.basename(wasm)))}
    if a.report:
        with open(a.report, "w") as f:
            json.dump(report, f, indent=1)
    kb = lambda n: f"{n / 1024:.0f} KB"
    voices = ", ".join(f"{p} {kb(v['gzip'])}" for p, v in sorted(report["voicePacks"].items()))
    print(f"web download: first visit {kb(first)} gzipped of {kb(a.budget)}; all packs "
          f"{kb(total)} (code {kb(code)}, wasm {kb(report['wasmRaw'])} raw; content "
          f"{kb(report['contentGzip'])}, {report['contentFiles']} files"
          f"{'; voice ' + voices if voices else ''})")
    if first > a.budget:
        for name, n in sorted(sizes.items(), key=lambda kv: -kv[1]):
            print(f"    {kb(n):>8}  {name}", file=sys.stderr)
        sys.exit(f"make_site.py: a first visit downloads {kb(first)} gzipped, over its budget "
                 f"of {kb(a.budget)}")

if __name__ == "__main__":
    main()
