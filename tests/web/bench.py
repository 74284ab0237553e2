#!/usr/bin/python3
"""Figures for the web page, nothing passes or fails: the bytes of a first
visit and of the whole site (raw, gzip, brotli), and the time from navigation
to the board's first paint in headless Chromium, against a floor page that
shows one picture of the board, in the same run, each reached from the same
other page.

    bench.py SITE [RUNS]
"""
import gzip
import os
import random
import shutil
import statistics
import sys
import tempfile
from pathlib import Path

import brotli

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

SITE = Path(sys.argv[1])
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else int(os.environ.get("BENCH_RUNS", "40"))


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


def first_paint(browser, url, before):
    # A first visit every time: nothing kept from the last, and reached from
    # the same other page. Reached from itself, the game paid for the
    # previous game page as well (8 to 20 ms more).
    browser.navigate(before, ready=False)
    browser.call("Network.clearBrowserCache")
    browser.navigate(url, ready=False)
    browser.wait_for("performance.getEntriesByName('first-contentful-paint').length > 0")
    return browser.evaluate("performance.getEntriesByName('first-contentful-paint')[0].startTime")


def quarter(values):
    return statistics.quantiles(values, n=4)[0]


def ratio_interval(game, floor, stat, rounds=2000):
    """The ratio of `stat` and its 95% bootstrap interval."""
    pick = random.Random(1)
    ratios = sorted(stat(pick.choices(game, k=len(game))) / stat(pick.choices(floor, k=len(floor)))
                    for _ in range(rounds))
    return stat(game) / stat(floor), ratios[int(rounds * 0.025)], ratios[int(rounds * 0.975) - 1]


def main():
    floor = Path(tempfile.mkdtemp(prefix="rivanelle-floor-"))
    start = Path(tempfile.mkdtemp(prefix="rivanelle-start-"))
    try:
        shutil.copyfile(SITE / "solution-0.png", floor / "board.png")
        (floor / "index.html").write_text(
            '<!DOCTYPE html><html lang="fr"><head><meta charset="utf-8"><title>Plancher</title></head>'
            '<body style="margin:0"><img src="board.png" alt="Le plateau"></body></html>')
        (start / "index.html").write_text(
            '<!DOCTYPE html><html lang="fr"><head><meta charset="utf-8"><title>Départ</title></head>'
            '<body></body></html>', encoding="utf-8")
        site, bare, elsewhere = cdp.Server(SITE), cdp.Server(floor), cdp.Server(start)
        browser = cdp.Browser()
        try:
            browser.call("Network.enable")
            # Every run a first visit: the offline copy would serve the next ones.
            browser.call("Network.setBypassServiceWorker", bypass=True)
            browser.size(800, 600)
            # What a first visit fetches, once the page is ready and the
            # board's hidden pictures, asked for at the load event, are in.
            browser.navigate(site.url)
            browser.wait_for("Array.from(document.querySelectorAll('#Form1 img'))"
                             ".every(i => i.complete && i.naturalWidth > 0)")
            fetched = sorted({e["params"]["response"]["url"][len(site.url):] or "index.html"
                              for e in browser.events if e["method"] == "Network.responseReceived"
                              and e["params"]["response"]["url"].startswith(site.url)})
            times = {"game": [], "floor": []}
            for run in range(RUNS):
                order = [("game", site.url), ("floor", bare.url)]
                for name, url in order if run % 2 == 0 else reversed(order):
                    times[name].append(first_paint(browser, url, elsewhere.url))
        finally:
            browser.close()
            site.close()
            bare.close()
            elsewhere.close()
    finally:
        shutil.rmtree(floor, ignore_errors=True)
        shutil.rmtree(start, ignore_errors=True)

    print("Web page: bytes (raw, gzip -9, brotli 11)")
    visit = sizes(SITE / f for f in fetched)
    whole = sizes(p for p in SITE.rglob("*") if p.is_file())
    print("  first visit (%d files: %s)" % (len(fetched), " ".join(fetched)))
    print("  %-28s %s %s %s" % ("first visit", *map(kb, visit)))
    print("  %-28s %s %s %s" % ("whole site", *map(kb, whole)))
    print("  (the offline copy fetches the whole site once the board is ready)")
    print("  goal: first visit at most 150 KB compressed, the site at most 500 KB")
    print("Time from navigation to first paint, headless Chromium, %d runs each, ms" % RUNS)
    for name in ("game", "floor"):
        print("  %-6s median %6.1f   quickest quarter %6.1f"
              % (name, statistics.median(times[name]), quarter(times[name])))
    # Paint times come in 4 ms steps and two copies of the same page differ
    # by up to 0.08x in one run: the ratio with the range it may really be in.
    for label, stat in (("median", statistics.median), ("quickest quarter", quarter)):
        ratio, low, high = ratio_interval(times["game"], times["floor"], stat)
        print("  game/floor, %-16s %.2fx (95%% interval %.2f to %.2f)" % (label, ratio, low, high))
    print("  goal: within 1.2x of the floor")


if __name__ == "__main__":
    main()
