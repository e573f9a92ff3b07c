#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The web page in headless Chromium, driven by real key events through the
DevTools protocol, screen by screen against readfile-headless's pictures of
the same keys; the exit and its status; an idle page that does nothing; the
bell; a package file that is missing; Ctrl+C; vgldemo's page; the tour,
a program of one's own. Prints the
page's figures: bytes before the splash, the .wasm's size, the time to the
first frame, a picture's fade and the page's CPU while a menu waits.

    web_e2e.py SITE_DIR BIN_DIR PACKAGE_DIR

Exit 77 (skipped) when Chromium is not installed or the site is not built."""

import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import driver  # noqa: E402
from driver import Page, chromium, fail, serve  # noqa: E402

site, bin_dir, package = sys.argv[1:4]
driver.setup(bin_dir, package, site)
work = driver.work


def bytes_received(browser):
    return sum(e["params"].get("encodedDataLength", 0) for e in browser.events
               if e.get("method") == "Network.loadingFinished")


def idle_cpu(browser, seconds=3.0):
    """The share of time the page's main thread was busy while nothing happened."""
    browser.call("Performance.enable")

    def task_time():
        metrics = {m["name"]: m["value"] for m in browser.call("Performance.getMetrics")["metrics"]}
        return metrics["TaskDuration"]

    t0, busy0 = time.time(), task_time()
    time.sleep(seconds)
    return (task_time() - busy0) / (time.time() - t0)


def visit(url):
    """A whole visit: the splash, the intro page, the main menu, a document
    after Page Down, a gallery picture, and out with Escape."""
    browser = cdp.Browser(chromium)
    try:
        page = Page(browser, url)
        if not page.wait_for("waiting"):
            fail("the splash did not come up")
        figures = {"splash_bytes": bytes_received(browser)}
        page.check("splash")
        figures["first_frame"] = browser.evaluate("+document.body.dataset.firstFrame")
        # What the first frame waited for, as files (not as sent: a server
        # may compress them).
        early = browser.evaluate("""[...performance.getEntriesByType('navigation'),
            ...performance.getEntriesByType('resource')].filter(e => e.responseEnd <= +document.body.dataset.firstFrame)
            .reduce((n, e) => n + e.decodedBodySize, 0)""")
        if early > 150000:
            fail(f"{early} bytes of files before the first frame, more than 150,000")
        print(f"ok: {early} bytes of files before the first frame")
        page.press("Enter")
        page.check("intro")
        # Nothing blinks on the intro page: once the program has only polled
        # for half a second, the page sleeps through frames, waking at most
        # once a second, and draws nothing.
        time.sleep(0.8)
        before = page.counts()
        time.sleep(2)
        after = page.counts()
        if after[0] - before[0] <= 3 and after[1] == before[1]:
            print(f"ok: idle at the intro page: {after[0] - before[0]} wake-ups and no repaint in 2 s")
        else:
            fail(f"idle at the intro page: {after[0] - before[0]} wake-ups, {after[1] - before[1]} repaints in 2 s")
        page.press("Enter", "Down", "Down")
        page.check("menu")
        before = page.counts()
        figures["cpu"] = idle_cpu(browser)
        figures["menu_presents"] = page.counts()[1] - before[1]
        # Any window size: the canvas is the largest 4:3 rectangle, centred,
        # drawn afresh at its new size.
        browser.call("Emulation.setDeviceMetricsOverride", width=1100, height=620, deviceScaleFactor=1, mobile=False)
        time.sleep(0.3)
        box = browser.evaluate("(r => [r.left, r.top, r.width, r.height])"
                               "(document.getElementById('screen').getBoundingClientRect())")
        if [round(v) for v in box] == [137, 0, 826, 620]:
            print("ok: the canvas fits a 1100x620 window at 4:3, centred")
        else:
            fail(f"in a 1100x620 window the canvas is at {box}")
        page.check("menu-resized")
        page.press("Down", "Enter", "PgDn")
        page.check("pager")
        page.press("Esc", "Down", "Enter", "Down")
        t0 = time.time()
        page.press("Enter")
        figures["fade"] = time.time() - t0
        page.check("picture")
        page.press("Space", "Esc")
        page.key_down("AltEnter")
        page.key_up("AltEnter")
        time.sleep(0.3)
        if browser.evaluate("!!document.fullscreenElement"):
            print("ok: Alt+Enter: full screen")
        else:
            fail("Alt+Enter did not make the page full screen")
        page.press("Esc", last_ends=True)
        page.expect_end(0)
        figures["cpu_ended"] = idle_cpu(browser)
        return figures
    finally:
        browser.close()


def bell_missing_file_and_ctrl_c(url):
    """A document with a BEL in it, its name in capitals on the server, rings
    the bell through Web Audio; a document missing from the server shows as
    on the desktop; Ctrl+C ends the program with status 130."""
    browser = cdp.Browser(chromium)
    try:
        browser.call("WebAudio.enable")
        page = Page(browser, url)
        page.wait_for("waiting")
        page.press("Enter", "Enter", "Down", "Enter")
        oscillators = [e for e in browser.events if e.get("method") == "WebAudio.audioNodeCreated"
                       and "Oscillator" in e["params"]["node"]["nodeType"]]
        if oscillators:
            print("ok: the bell sounds through Web Audio")
        else:
            fail("the bell made no sound")
        page.press("Esc", "Down", "Down", "Enter")
        page.check("missing", changed_package)
        page.press("CtrlC", last_ends=True)
        page.expect_end(130)
    finally:
        browser.close()


def without_wasm(url):
    """A site missing its .wasm says so on the page."""
    browser = cdp.Browser(chromium)
    try:
        page = Page(browser, url)
        if page.wait_for("failed", seconds=10):
            print("ok: without its .wasm the page says: "
                  + browser.evaluate("document.getElementById('failed').innerText"))
        else:
            fail("without its .wasm the page does not say that it failed")
    finally:
        browser.close()


def vgldemo(url):
    """vgldemo's page: its picture as the headless vgldemo shows it, colour
    cycling that animates, the ship answering a held key through the
    keyboard trap, and Escape ends it."""
    browser = cdp.Browser(chromium)
    try:
        page = Page(browser, url + "vgldemo.html")
        page.wait_for("waiting")
        page.check("vgldemo-picture", program="vgldemo-headless", directory=os.path.join(site, "demo"))
        page.press("Space", settle=False)
        time.sleep(1)
        first = page.counts()[1]
        time.sleep(1)
        if page.counts()[1] > first + 5:
            print("ok: vgldemo's colours cycle")
        else:
            fail("vgldemo's colours do not cycle")
        page.press("Space", settle=False)
        time.sleep(1)
        # The rows the ship flies in, before and after Left is held.
        band = """(() => {
            const c = document.getElementById('screen');
            const y0 = Math.round(c.height * 86 / 200), y1 = Math.round(c.height * 106 / 200);
            return Array.from(c.getContext('2d').getImageData(0, y0, c.width, y1 - y0).data).join();
        })()"""
        before = browser.evaluate(band)
        time.sleep(0.3)
        if browser.evaluate(band) != before:
            fail("vgldemo's ship scene changes with no key held")
        page.key_down("Left")
        time.sleep(0.4)
        page.key_up("Left")
        time.sleep(0.2)
        if browser.evaluate(band) != before:
            print("ok: vgldemo's ship flies while Left is held")
        else:
            fail("vgldemo's ship did not move with Left held")
        page.press("Esc", last_ends=True)
        page.expect_end(0)
    finally:
        browser.close()


def tour(url):
    """The tour of vgl/example, a program of one's own built with
    readfile_add_web_page: its picture, font and marker as the headless tour
    shows them after the same arrow keys, and Escape ends it."""
    browser = cdp.Browser(chromium)
    try:
        page = Page(browser, url + "tour.html")
        if not page.wait_for("waiting"):
            fail("the tour's page did not come to a key wait")
            return
        page.press("Right", "Right", "Down")
        page.check("tour", program="vgl_tour_headless", directory=os.path.join(site, "tour"))
        page.press("Esc", last_ends=True)
        page.expect_end(0)
    finally:
        browser.close()


# A copy of the site whose package lacks the document of main menu entry 4
# and has a bell in entry 2's, named in capitals (DOS names match in any
# case), and the same package for the harness.
changed_site = os.path.join(work, "site")
shutil.copytree(site, changed_site)
changed_package = os.path.join(changed_site, "package")
os.remove(os.path.join(changed_package, "timeline.txt"))
os.remove(os.path.join(changed_package, "intro.txt"))
with open(os.path.join(changed_package, "INTRO.TXT"), "wb") as f:
    f.write(b"A line with a bell: \a\r\n")

broken_site = os.path.join(work, "broken")
shutil.copytree(site, broken_site)
os.remove(os.path.join(broken_site, "readfile.wasm"))

servers = []
try:
    server, url = serve(site)
    servers.append(server)
    figures = visit(url)
    server, changed_url = serve(changed_site)
    servers.append(server)
    bell_missing_file_and_ctrl_c(changed_url)
    vgldemo(url)
    tour(url)
    server, broken_url = serve(broken_site)
    servers.append(server)
    without_wasm(broken_url)
finally:
    for server in servers:
        server.shutdown()

wasm = os.path.getsize(os.path.join(site, "readfile.wasm"))
print(f"figures: {figures['splash_bytes']} bytes transferred before the splash; readfile.wasm {wasm} bytes; "
      f"first frame {figures['first_frame']:.0f} ms after navigation; a picture's fetch, decode and fade-in "
      f"{figures['fade'] * 1000:.0f} ms; with the main menu waiting {figures['cpu'] * 100:.1f}% CPU and "
      f"{figures['menu_presents']} repaints of the blinking cursor in 3 s "
      f"({figures['cpu_ended'] * 100:.1f}% once the program has ended)")
if figures["splash_bytes"] > 300 * 1024:
    fail(f"{figures['splash_bytes']} bytes before the splash, more than 300 KB")
if figures["cpu"] > 0.25:
    fail(f"the page keeps its thread {figures['cpu'] * 100:.0f}% busy while the menu waits")

driver.finish()
