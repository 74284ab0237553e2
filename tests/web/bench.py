#!/usr/bin/python3
"""Figures for the web page, nothing passes or fails: the bytes of a first
visit and of the whole site (raw, gzip, brotli); at device pixel ratios 1, 2
and 3, the time from navigation to the board's first paint and to its answer
to a click made at that paint, in headless Chromium, against a floor page
that shows one picture of the board (and answers a click at once), in the
same run, each reached from the same other page; the board drawn on a slow
network, on a desktop at 1x and a phone at 2x and 3x; then Lighthouse's
scores with its mobile and desktop presets. The site is served as a static
host serves it (tests/web/host.py): compressed, with validators and a short
freshness.

    bench.py SITE LAYOUT.json [RUNS]

RUNS (or BENCH_RUNS, 40 by default) first visits of each page at each ratio;
BENCH_SLOW_RUNS (5) on the slow network; LIGHTHOUSE, the lighthouse command
(none: no Lighthouse), run LIGHTHOUSE_RUNS (3) times a preset.
"""
import gzip
import json
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

import brotli

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import host  # noqa: E402

SITE = Path(sys.argv[1])
TABLES = json.load(open(sys.argv[2]))
RUNS = int(sys.argv[3]) if len(sys.argv) > 3 and sys.argv[3] else int(os.environ.get("BENCH_RUNS", "40"))
SLOW_RUNS = int(os.environ.get("BENCH_SLOW_RUNS", "5"))
LIGHTHOUSE = os.environ.get("LIGHTHOUSE")
LIGHTHOUSE_RUNS = int(os.environ.get("LIGHTHOUSE_RUNS", "3"))
RATIOS = (1, 2, 3)
# Lighthouse's own slow mobile network: 150 ms round trips, 1.6 Mbit/s down.
SLOW = dict(offline=False, latency=150, downloadThroughput=1.6e6 / 8, uploadThroughput=0.75e6 / 8)
FAST = dict(offline=False, latency=0, downloadThroughput=-1, uploadThroughput=-1)

# In every page from its start: when the trip counter first reads 1 (the
# answer to the click), and the first frame in which every picture the
# board shows has something drawn (a sharper copy still on its way or not).
WATCH = """
new MutationObserver(() => {
  const counter = document.getElementById('Form1-Label3');
  if (counter && counter.textContent === '1' && !window.benchAnswered) window.benchAnswered = performance.now();
}).observe(document, {subtree: true, childList: true, characterData: true});
(function frame() {
  requestAnimationFrame(() => {
    const shown = Array.from(document.querySelectorAll('#Form1 img')).filter(i => !i.closest('[hidden]'));
    if (document.getElementById('Form2') && shown.length && shown.every(i => i.naturalWidth > 0))
      window.benchDrawn = performance.now();
    else
      frame();
  });
})();
"""
FCP = "performance.getEntriesByName('first-contentful-paint')"


def sizes(paths):
    raw = gz = br = 0
    for path in paths:
        data = path.read_bytes()
        raw += len(data)
        gz += len(gzip.compress(data, 9))
        br += len(brotli.compress(data, quality=11))
    return raw, gz, br


def kb(n):
    return "%7.1f KB" % (n / 1000)


def visit(browser, url, before, click=None):
    """A first visit: nothing kept from the last, and reached from the same
    other page (reached from itself, the game paid for the previous game page
    as well, 8 to 20 ms more). Its first paint; with `click`, a click there
    at once, and when the board answered it."""
    browser.navigate(before, ready=False)
    browser.call("Network.clearBrowserCache")
    browser.events.clear()
    browser.call("Page.navigate", url=url)
    browser.wait_for(FCP + ".length > 0", timeout=60)
    if click is None:
        return browser.evaluate(FCP + "[0].startTime")
    x, y = click(browser)
    browser.click(x, y)
    browser.wait_for("window.benchAnswered !== undefined", timeout=60)
    return browser.evaluate(FCP + "[0].startTime"), browser.evaluate("window.benchAnswered")


def goat(browser):
    """The middle of the goat, wherever the board is drawn and at whatever
    scale; on the floor, the middle of its picture."""
    place = browser.evaluate("(() => {const r = (document.getElementById('Form1') || document.images[0])"
                             ".getBoundingClientRect(); return [r.x, r.y, r.width]})()")
    board = TABLES["forms"][0]
    c = next(c for c in board["controls"] if c["name"] == "chevre1")
    scale = place[2] / board["width"]
    return place[0] + (c["left"] + c["width"] / 2) * scale, place[1] + (c["top"] + c["height"] / 2) * scale


def quarter(values):
    return statistics.quantiles(values, n=4)[0]


def ratio_interval(game, floor, stat, rounds=2000):
    """The ratio of `stat` and its 95% bootstrap interval."""
    pick = random.Random(1)
    ratios = sorted(stat(pick.choices(game, k=len(game))) / stat(pick.choices(floor, k=len(floor)))
                    for _ in range(rounds))
    return stat(game) / stat(floor), ratios[int(rounds * 0.025)], ratios[int(rounds * 0.975) - 1]


def compare(title, game, floor):
    print("  " + title)
    for name, times in (("game", game), ("floor", floor)):
        print("    %-6s median %7.1f   quickest quarter %7.1f" % (name, statistics.median(times), quarter(times)))
    # Paint times come in 4 ms steps and two copies of the same page differ
    # by up to 0.08x in one run: the ratio with the range it may really be in.
    for label, stat in (("median", statistics.median), ("quickest quarter", quarter)):
        ratio, low, high = ratio_interval(game, floor, stat)
        print("    game/floor, %-16s %.2fx (95%% interval %.2f to %.2f)" % (label, ratio, low, high))


def lighthouse(url):
    """Each preset's scores over LIGHTHOUSE_RUNS runs, and what kept any
    below 100."""
    categories = ("performance", "accessibility", "best-practices")
    print("Lighthouse %s, Chromium %s, %d runs a preset" % (
        subprocess.run([LIGHTHOUSE, "--version"], capture_output=True, text=True).stdout.strip(),
        subprocess.run([os.environ.get("CHROME_PATH", "chromium"), "--version"], capture_output=True,
                       text=True).stdout.strip(), LIGHTHOUSE_RUNS))
    folder = Path(tempfile.mkdtemp(prefix="rivanelle-lighthouse-"))
    try:
        for preset in ("mobile", "desktop"):
            scores = {c: [] for c in categories}
            metrics = {}
            short = {}
            for run in range(LIGHTHOUSE_RUNS):
                out = folder / ("%s-%d.json" % (preset, run))
                command = [LIGHTHOUSE, url, "--quiet", "--output=json", "--output-path=" + str(out),
                           "--only-categories=" + ",".join(categories),
                           "--chrome-flags=--headless=new --no-sandbox --disable-gpu"]
                if preset == "desktop":
                    command.append("--preset=desktop")
                subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                report = json.loads(out.read_text())
                for c in categories:
                    scores[c].append(round(100 * report["categories"][c]["score"]))
                    for ref in report["categories"][c]["auditRefs"]:
                        audit = report["audits"][ref["id"]]
                        if ref["weight"] > 0 and audit["score"] is not None and audit["score"] < 1:
                            short.setdefault((c, ref["id"]), []).append(
                                audit.get("displayValue") or audit["title"])
                for m in ("first-contentful-paint", "largest-contentful-paint", "total-blocking-time",
                          "cumulative-layout-shift", "speed-index"):
                    metrics.setdefault(m, []).append(report["audits"][m]["displayValue"])
            print("  %-8s %s" % (preset, "   ".join(
                "%s %s" % (c, "/".join(map(str, scores[c]))) for c in categories)))
            print("           " + "   ".join("%s %s" % (m, "/".join(v)) for m, v in metrics.items()))
            for (c, audit), values in sorted(short.items()):
                print("           below 100 in %s: %s (%s)" % (c, audit, "; ".join(values)))
        print("  goal: performance, accessibility and best practices each at 100 in both presets")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    floor = Path(tempfile.mkdtemp(prefix="rivanelle-floor-"))
    start = Path(tempfile.mkdtemp(prefix="rivanelle-start-"))
    try:
        shutil.copyfile(SITE / "solution-0.png", floor / "board.png")
        # The board's picture, and a line that answers a click at once.
        (floor / "index.html").write_text(
            '<!DOCTYPE html><html lang="fr"><head><meta charset="utf-8"><title>Plancher</title>'
            '<meta name="viewport" content="width=device-width, initial-scale=1"></head>'
            '<body style="margin:0"><div id="Form1"><img src="board.png" alt="Le plateau"></div>'
            '<span id="Form1-Label3">0</span><div id="Form2"></div>'
            '<script>document.addEventListener("click", () => '
            'document.getElementById("Form1-Label3").textContent = "1")</script></body></html>', encoding="utf-8")
        (start / "index.html").write_text(
            '<!DOCTYPE html><html lang="fr"><head><meta charset="utf-8"><title>Départ</title></head>'
            '<body></body></html>', encoding="utf-8")
        site, bare, elsewhere = host.Host(SITE), host.Host(floor), host.Host(start)
        browser = cdp.Browser()
        try:
            browser.call("Network.enable")
            # Every run a first visit: the offline copy would serve the next ones.
            browser.call("Network.setBypassServiceWorker", bypass=True)
            browser.call("Page.addScriptToEvaluateOnNewDocument", source=WATCH)
            browser.size(800, 600)
            # What a first visit fetches, once the page is ready and the
            # board's hidden pictures, asked for at the load event, are in.
            browser.navigate(site.url)
            browser.wait_for("Array.from(document.querySelectorAll('#Form1 img'))"
                             ".every(i => i.complete && i.naturalWidth > 0)")
            fetched = sorted({e["params"]["response"]["url"][len(site.url):] or "index.html"
                              for e in browser.events if e["method"] == "Network.responseReceived"
                              and e["params"]["response"]["url"].startswith(site.url)})
            paints = {(r, n): [] for r in RATIOS for n in ("game", "floor")}
            answers = {(r, n): [] for r in RATIOS for n in ("game", "floor")}
            for run in range(RUNS):
                for ratio in RATIOS:
                    browser.size(800, 600, ratio)
                    order = [("game", site.url), ("floor", bare.url)]
                    for name, url in order if run % 2 == 0 else reversed(order):
                        paints[ratio, name].append(visit(browser, url, elsewhere.url))
                        answers[ratio, name].append(visit(browser, url, elsewhere.url, goat)[1])
            # The same first visit on a slow network: when the board is drawn.
            screens = [("desktop 800x600 at 1x", (800, 600, 1, False)),
                       ("phone 412x915 at 2x", (412, 915, 2, True)),
                       ("phone 412x915 at 3x", (412, 915, 3, True))]
            slow = {name: {"paint": [], "drawn": []} for name, _ in screens}
            browser.call("Network.emulateNetworkConditions", **SLOW)
            for run in range(SLOW_RUNS):
                for name, (width, height, ratio, mobile) in screens:
                    browser.size(width, height, ratio, mobile)
                    slow[name]["paint"].append(visit(browser, site.url, elsewhere.url))
                    browser.wait_for("window.benchDrawn !== undefined", timeout=60)
                    slow[name]["drawn"].append(browser.evaluate("window.benchDrawn"))
            browser.call("Network.emulateNetworkConditions", **FAST)
        finally:
            browser.close()
            bare.close()
            elsewhere.close()

        print("Web page: bytes (raw, gzip -9, brotli 11)")
        visit_bytes = sizes(SITE / f for f in fetched)
        whole = sizes(p for p in SITE.rglob("*") if p.is_file())
        print("  first visit (%d files: %s)" % (len(fetched), " ".join(fetched)))
        print("  %-28s %s %s %s" % ("first visit", *map(kb, visit_bytes)))
        print("  %-28s %s %s %s" % ("whole site", *map(kb, whole)))
        print("  (the offline copy fetches the whole site once the board is ready)")
        print("  goal: first visit at most 150 KB compressed, the site at most 500 KB")
        print("From navigation, headless Chromium, served compressed, 800x600, %d runs each, ms" % RUNS)
        for ratio in RATIOS:
            compare("first paint at %dx" % ratio, paints[ratio, "game"], paints[ratio, "floor"])
            compare("the board's answer to a click at its first paint, at %dx" % ratio,
                    answers[ratio, "game"], answers[ratio, "floor"])
        print("  goal: each within 1.2x of the floor")
        print("On a slow network (150 ms round trips, 1.6 Mbit/s), %d runs each, median ms" % SLOW_RUNS)
        base = statistics.median(slow[screens[0][0]]["drawn"])
        for name, _ in screens:
            drawn = statistics.median(slow[name]["drawn"])
            print("  %-22s first paint %7.1f   board drawn %7.1f   %.2fx the desktop's"
                  % (name, statistics.median(slow[name]["paint"]), drawn, drawn / base))
        print("  goal: the phone at 3x within 1.2x of the desktop at 1x")
        if LIGHTHOUSE:
            lighthouse(site.url)
        site.close()
    finally:
        shutil.rmtree(floor, ignore_errors=True)
        shutil.rmtree(start, ignore_errors=True)


if __name__ == "__main__":
    main()
