#!/usr/bin/env python3
"""Makes the web game's folder: the page, the game's code, its content as one compressed pack,
the icons, the web app manifest and the service worker; then checks the whole download
against its budget.

    make_site.py --out DIR --code JS_FILE --built BUILT_CONTENT --source SOURCE_CONTENT
                 --resources RESOURCE_DIR --page WEB_FOLDER --icon SVG [--budget BYTES]

The pack ("KCPK", a little-endian uint32 index length, a JSON index of paths and sizes, then
the files' bytes) is gzipped; web/index.html fetches it and engine/web/web_pre.js unpacks it
before main. The budget counts what a browser downloads, each file gzipped as a web host
sends it; past it the build fails. Standard library only.
"""
import argparse
import gzip
import hashlib
import io
import json
import os
import shutil
import struct
import subprocess
import sys

# Source content the game never reads at run time: its art is in the atlases, its sounds and
# voices are rendered, and the scripts drive headless runs.
SOURCE_SKIP_DIRS = {"scripts"}
SOURCE_SKIP_EXT = {".svg", ".sound", ".txt", ".md", ".abc"}
# Sound for the web, re-encoded smaller (a folder of the built content: the rate to resample
# to, or None to keep it, and the Vorbis quality): speech and effects keep their clarity at
# 22 kHz, quality 0 is still clean on a phone's speaker, and the music beds play quietly
# under them at 16 kHz. Together about 350 KB less of the download.
WEB_AUDIO = {"voice": (22050, 0), "music": (16000, -1), "sounds": (22050, 0)}
# Built content: every folder but the rasterised pictures, which the atlases hold.
BUILT_SKIP_DIRS = {"art"}
BUILT_FILES = ["manifest.json"]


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


def make_pack(built, source, resources, cache=None):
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
    # Clips re-encoded for the web get their new size and hash in the content manifest,
    # which the engine checks them against.
    manifest_target = "/content/built/manifest.json"
    manifest = None
    for target, path in entries:
        if target == manifest_target:
            with open(path) as f:
                manifest = json.load(f)
    blobs, index = [], []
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
        blobs.append(data)
        index.append({"path": target, "size": len(data)})
    if manifest is not None:
        i = [e["path"] for e in index].index(manifest_target)
        blobs[i] = json.dumps(manifest, indent=1, sort_keys=True).encode()
        index[i]["size"] = len(blobs[i])
    head = json.dumps(index, separators=(",", ":")).encode()
    raw = b"KCPK" + struct.pack("<I", len(head)) + head + b"".join(blobs)
    buf = io.BytesIO()
    with gzip.GzipFile(fileobj=buf, mode="wb", compresslevel=9, mtime=0) as g:
        g.write(raw)
    return buf.getvalue(), len(raw), len(index)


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

    pack, raw_size, count = make_pack(a.built, a.source, a.resources,
                                      os.path.join(os.path.dirname(a.out.rstrip("/")),
                                                   "site-audio-cache"))
    with open(os.path.join(a.out, "content.pack.gz"), "wb") as f:
        f.write(pack)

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
    page = page.replace("@PACK_BYTES@", str(len(pack)))
    with open(os.path.join(a.out, "index.html"), "w") as f:
        f.write(page)

    # The service worker caches exactly these files, under a name that changes with any of
    # them, so a new build replaces the old cache and an unchanged one keeps it.
    cached = ["./", "index.html", os.path.basename(a.code), os.path.basename(wasm),
              "content.pack.gz", "manifest.webmanifest", "icon.svg", "icon-192.png",
              "icon-512.png"]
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
    total = sum(sizes.values())
    report = {"files": sizes, "codeGzip": code, "contentGzip": sizes["content.pack.gz"],
              "contentRaw": raw_size, "contentFiles": count, "totalGzip": total,
              "budget": a.budget, "wasmRaw": os.path.getsize(os.path.join(a.out,
                                                                        os.path.basename(wasm)))}
    if a.report:
        with open(a.report, "w") as f:
            json.dump(report, f, indent=1)
    kb = lambda n: f"{n / 1024:.0f} KB"
    print(f"web download: {kb(total)} gzipped of {kb(a.budget)} (code {kb(code)}, "
          f"wasm {kb(report['wasmRaw'])} raw; content {kb(sizes['content.pack.gz'])}, "
          f"{count} files)")
    if total > a.budget:
        for name, n in sorted(sizes.items(), key=lambda kv: -kv[1]):
            print(f"    {kb(n):>8}  {name}", file=sys.stderr)
        sys.exit(f"make_site.py: the download is {kb(total)} gzipped, over its budget of "
                 f"{kb(a.budget)}")


if __name__ == "__main__":
    main()
