"""The web site maker: one pack of the common content and one per language's voice lines,
and the budget counted on what a first visit downloads."""
import gzip
import json
import os
import struct
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "web"))
import make_site  # noqa: E402


def unpack(gz):
    raw = gzip.decompress(gz)
    assert raw[:4] == b"KCPK"
    (n,) = struct.unpack("<I", raw[4:8])
    index = json.loads(raw[8:8 + n])
    at, files = 8 + n, {}
    for e in index:
        files[e["path"]] = raw[at:at + e["size"]]
        at += e["size"]
    return files


def write(path, data=b"x"):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def clip(path, seconds):
    """A real Ogg Vorbis clip of noise: the site maker re-encodes clips for the web."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    wav = path + ".wav"
    subprocess.run(["sox", "-n", "-r", "32000", "-c", "1", "-b", "16", wav, "synth", str(seconds),
                    "pinknoise"], check=True)
    subprocess.run(["oggenc", "-Q", "-o", path, wav], check=True)
    os.remove(wav)


class Fixture(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        t = self.tmp.name
        self.built, self.source, self.res = (os.path.join(t, d) for d in ("built", "src", "res"))
        write(os.path.join(self.built, "atlases/atlases.json"), b"{}")
        clip(os.path.join(self.built, "sounds/ding.ogg"), 0.2)
        write(os.path.join(self.built, "art/skipped.png"))
        for lang, seconds in (("en", 0.5), ("fr", 1.5)):
            clip(os.path.join(self.built, f"voice/{lang}/hello.ogg"), seconds)
            write(os.path.join(self.built, f"voice/{lang}/voice_lines.json"), b"{}")
        write(os.path.join(self.built, "manifest.json"), json.dumps({"files": {}}).encode())
        write(os.path.join(self.source, "scenes/title.json"), b"{}")
        write(os.path.join(self.source, "scripts/win.json"), b"{}")
        write(os.path.join(self.res, "commit.txt"), b"abc")

    def tearDown(self):
        self.tmp.cleanup()


class Packs(Fixture):
    def test_each_language_has_its_own_pack_and_the_rest_is_common(self):
        packs = make_site.make_packs(self.built, self.source, self.res)
        self.assertEqual(set(packs), {"content", "voice/en", "voice/fr"})
        common = unpack(packs["content"][0])
        self.assertEqual(sorted(common), [
            "/content/built/atlases/atlases.json", "/content/built/manifest.json",
            "/content/built/sounds/ding.ogg", "/content/source/scenes/title.json",
            "/resources/commit.txt"])
        fr = unpack(packs["voice/fr"][0])
        self.assertEqual(sorted(fr), ["/content/built/voice/fr/hello.ogg",
                                      "/content/built/voice/fr/voice_lines.json"])
        with open(os.path.join(self.built, "voice/fr/hello.ogg"), "rb") as f:
            self.assertEqual(fr["/content/built/voice/fr/hello.ogg"], f.read())
        self.assertEqual(packs["voice/fr"][2], 2)
        self.assertEqual(make_site.pack_file("voice/fr"), "voice-fr.pack.gz")

    def test_voice_lines_outside_a_language_folder_stay_in_the_common_pack(self):
        write(os.path.join(self.built, "voice/old.ogg"), b"old")
        packs = make_site.make_packs(self.built, self.source, self.res)
        self.assertIn("/content/built/voice/old.ogg", unpack(packs["content"][0]))

    def test_first_visit_is_everything_but_the_language_packs_plus_the_largest(self):
        sizes = {"code.js": 100, "content.pack.gz": 500, "voice-en.pack.gz": 300,
                 "voice-fr.pack.gz": 350, "icon.svg": 50}
        first, total = make_site.budget_figures(sizes, ["content", "voice/en", "voice/fr"])
        self.assertEqual((first, total), (100 + 500 + 50 + 350, 1300))
        self.assertEqual(make_site.budget_figures({"content.pack.gz": 7}, ["content"]), (7, 7))


class Site(Fixture):
    """The whole maker, run as the build runs it."""

    def run_maker(self, budget):
        out = os.path.join(self.tmp.name, "site")
        code = os.path.join(self.tmp.name, "kitchen-clock.js")
        write(code, b"/* code */")
        write(code[:-3] + ".wasm", b"\0asm")
        icon = os.path.join(ROOT, "content/art/icon.svg")
        r = subprocess.run(
            [sys.executable, os.path.join(ROOT, "web/make_site.py"), "--out", out, "--code", code,
             "--built", self.built, "--source", self.source, "--resources", self.res,
             "--page", os.path.join(ROOT, "web"), "--icon", icon, "--budget", str(budget),
             "--report", os.path.join(self.tmp.name, "sizes.json")],
            capture_output=True, text=True)
        return r, out

    @unittest.skipUnless(subprocess.run(["which", "rsvg-convert"], capture_output=True)
                         .returncode == 0, "rsvg-convert is missing")
    def test_budget_counts_the_first_visit_not_every_pack(self):
        r, out = self.run_maker(10 ** 7)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(os.path.join(self.tmp.name, "sizes.json")) as f:
            report = json.load(f)
        sizes = report["files"]
        fr, en = sizes["voice-fr.pack.gz"], sizes["voice-en.pack.gz"]
        self.assertGreater(fr, en)
        self.assertEqual(report["firstVisitGzip"], report["totalGzip"] - en)
        self.assertIn("first visit", r.stdout)
        # The page knows every pack; the service worker caches every one.
        with open(os.path.join(out, "index.html")) as f:
            page = f.read()
        self.assertIn('"voice/fr":{"file":"voice-fr.pack.gz"', page)
        self.assertNotIn("@PACKS@", page)
        with open(os.path.join(out, "sw.js")) as f:
            sw = f.read()
        for name in ("content.pack.gz", "voice-en.pack.gz", "voice-fr.pack.gz"):
            self.assertIn(f'"{name}"', sw)

        # A budget between the first visit and the total passes; one below the first fails.
        r, _ = self.run_maker(report["firstVisitGzip"])
        self.assertEqual(r.returncode, 0, r.stderr)
        r, _ = self.run_maker(report["firstVisitGzip"] - 1)
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("a first visit downloads", r.stderr)


if __name__ == "__main__":
    unittest.main()
