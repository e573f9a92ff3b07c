#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The web page's figures, in headless Chromium: the bytes fetched before
the first frame (as sent, and what gzip -9 and brotli would make of the
same files), the page's CPU while a menu waits, and the latency from an
input event to the first repaint it causes, a key beside the pointer
input standing for it (Page Down and a tap on the page's lower half; three
Downs and a wheel notch). Measured in the page: from the event's time
stamp to the canvas's next put.

    bench/web/web.py SITE_DIR [REPEATS]"""

import gzip
import os
import shutil
import statistics
import subprocess
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import cdp  # noqa: E402
import driver  # noqa: E402

site = sys.argv[1]
repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 8
if not driver.chromium:
    sys.exit("web.py: needs Debian's chromium")
brotli = shutil.which("brotli")

server, url = driver.serve(site)
browser = cdp.Browser(driver.chromium)
try:
    page = driver.Page(browser, url, width=1280, height=800)
    page.wait_for("waiting")
    fetched = [e for e in browser.events if e.get("method") == "Network.responseReceived"]
    sizes = {e["params"]["requestId"]: e["params"]["response"]["url"] for e in fetched}
    done = {e["params"]["requestId"]: e["params"]["encodedDataLength"] for e in browser.events
            if e.get("method") == "Network.loadingFinished"}
    first_frame = browser.evaluate("+document.body.dataset.firstFrame")
    wire = 0
    packed = {}  # path: bytes of the file, gzip -9 and brotli -q 11
    print("before the splash's key wait (first frame after %.0f ms):" % first_frame)

    def site_path(address):
        return urllib.parse.unquote(urllib.parse.urlparse(address).path).lstrip("/") or "index.html"
    for request, address in sizes.items():
        path = site_path(address)
        data = open(os.path.join(site, path), "rb").read()
        g = len(gzip.compress(data, 9))
        b = len(subprocess.run([brotli, "-c", "-q", "11"], input=data, capture_output=True).stdout) if brotli else 0
        wire += done.get(request, 0)
        packed[path] = (len(data), g, b)
        print(f"  {path:24} {len(data):8} bytes, gzip {g:7}, brotli {b:7}")

    def sums(paths):
        return [sum(packed[p][k] for p in paths) for k in range(3)]
    early, early_wire = browser.evaluate("""(() => {
        const frame = +document.body.dataset.firstFrame;
        const all = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
        const early = all.filter(e => e.responseEnd <= frame);
        return [early.map(e => e.name), early.reduce((n, e) => n + e.transferSize, 0)];
    })()""")
    early = [site_path(address) for address in early]
    raw, gz, br = sums(early)
    print(f"  before the first frame: {raw} bytes of files, {early_wire} on the wire, gzip {gz}, "
          f"brotli {br if brotli else 'n/a'} ({', '.join(early)})")
    raw, gz, br = sums(packed)
    print(f"  total: {raw} bytes of files ({wire} on the wire with headers), gzip {gz}, "
          f"brotli {br if brotli else 'n/a (Debian package brotli)'}")

    page.press("Enter", "Enter", "Down")
    browser.call("Performance.enable")

    def busy():
        return {m["name"]: m["value"] for m in browser.call("Performance.getMetrics")["metrics"]}["TaskDuration"]

    t0, b0 = time.time(), busy()
    time.sleep(3)
    print(f"main menu waiting: {(busy() - b0) / (time.time() - t0) * 100:.1f}% CPU")

    # The time from each input event to the next put on the canvas.
    browser.evaluate("""(() => {
        const counts = Module.webCounts;
        let presents = counts.presents;
        window.latencies = [];
        window.since = 0;
        window.stamp = true;
        Object.defineProperty(counts, 'presents', {get: () => presents, set: v => {
            presents = v;
            if (since) { latencies.push(performance.now() - since); since = 0; }
        }});
        for (const kind of ['keydown', 'pointerup', 'wheel'])
            addEventListener(kind, e => { since = since || (stamp ? e.timeStamp : performance.now()); }, true);
    })()""")
    page.press("Down", "Down", "Enter")  # the timeline, eleven pages long
    x, y = page.cell(40, 20)

    def measure(name, act):
        browser.evaluate("latencies = []")
        for _ in range(repeats):
            browser.evaluate("since = 0")  # an input that changed nothing is not counted
            page.settled(act)
            time.sleep(0.05)
        got = browser.evaluate("latencies")
        if got:
            print(f"{name:28} p50 {statistics.median(got):6.2f} ms, max {max(got):6.2f} ms ({len(got)} events)")
        return got
    def key(token):
        return lambda: (page.key_down(token), page.key_up(token))

    def back_to_top():
        page.press(*["PgUp"] * 12)

    for stamp, clock in (("true", "from the event's time stamp"), ("false", "from the page's handler")):
        browser.evaluate("stamp = " + stamp)
        print(clock + ":")
        measure("  Page Down key", key("PgDn"))
        back_to_top()
        measure("  tap on the lower half", lambda: page.click(x, y))
        back_to_top()
        measure("  Down key (one line)", key("Down"))
        back_to_top()
        measure("  wheel notch (three lines)", lambda: page.wheel(x, y, 1))
        back_to_top()
finally:
    browser.close()
    server.shutdown()
