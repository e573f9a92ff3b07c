#!/usr/bin/env python3
"""The web page in headless Chromium, driven by real key events through the
DevTools protocol, screen by screen against readfile-headless's pictures of
the same keys; the exit and its status; an idle page that does nothing; the
bell; a package file that is missing; Ctrl+C; vgldemo's page; the tour,
a program of one's own. Prints the
page's figures: bytes before the splash, the .wasm's size, the time to the
first frame, a picture's fade and the page's CPU while a menu waits.

    web_e2e.py SITE_DIR BIN_DIR PACKAGE_DIR

Exit 77 (skipped) when Chromium is not installed or the site is not built."""

import base64
import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

site, bin_dir, package = sys.argv[1:4]
chromium = shutil.which("chromium")
if not chromium:
    print("SKIP: Chromium is not installed (Debian package chromium)")
    sys.exit(77)
if not os.path.exists(os.path.join(site, "readfile.wasm")):
    print(f"SKIP: the web pages are not built in {site} (emscripten missing?)")
    sys.exit(77)

work = tempfile.mkdtemp(prefix="readfile-web-")
failures = []


def fail(what):
    print("FAIL: " + what)
    failures.append(what)


# KeyboardEvent key, code, Windows virtual key and text of each key token the
# harness knows and the test presses.
KEYS = {
    "Enter": ("Enter", "Enter", 13, "\r"),
    "Esc": ("Escape", "Escape", 27, ""),
    "Space": (" ", "Space", 32, " "),
    "Up": ("ArrowUp", "ArrowUp", 38, ""),
    "Down": ("ArrowDown", "ArrowDown", 40, ""),
    "PgDn": ("PageDown", "PageDown", 34, ""),
    "PgUp": ("PageUp", "PageUp", 33, ""),
    "CtrlC": ("c", "KeyC", 67, ""),
    "AltEnter": ("Enter", "Enter", 13, ""),
    "Left": ("ArrowLeft", "ArrowLeft", 37, ""),
    "Right": ("ArrowRight", "ArrowRight", 39, ""),
}
MODIFIERS = {"CtrlC": 2, "AltEnter": 1}  # DevTools' modifier bits: Alt 1, Ctrl 2


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(directory):
    handler = functools.partial(QuietHandler, directory=directory)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/"


class Page:
    def __init__(self, browser, url):
        self.b = browser
        self.keys = []
        browser.call("Network.enable")
        browser.call("Emulation.setDeviceMetricsOverride", width=960, height=720, deviceScaleFactor=1, mobile=False)
        browser.call("Page.navigate", url=url)

    def state(self):
        try:
            return self.b.evaluate("document.body ? [document.body.dataset.state, +(document.body.dataset.waits "
                                   "|| 0)] : ['loading', 0]")
        except RuntimeError:  # asked between two documents while the page loads
            return ["loading", 0]

    def wait_for(self, want, after=-1, seconds=20):
        """Waits until the page is in state `want` (for "waiting": a wait begun after count `after`)."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            state, waits = self.state()
            if state == want and (want != "waiting" or waits > after):
                return True
            time.sleep(0.05)
        return False

    def press(self, *tokens, last_ends=False, settle=True):
        """Presses keys one by one, each once the program waits for a key
        again (`settle`: for programs that animate while they poll, not)."""
        for n, token in enumerate(tokens):
            _, before = self.state()
            self.key_down(token)
            self.key_up(token)
            self.keys.append(token)
            if (last_ends and n == len(tokens) - 1) or not settle:
                continue
            if not self.wait_for("waiting", before):
                fail(f"the page did not come back to a key wait after {' '.join(self.keys)}")

    def key_down(self, token):
        key, code, vk, text = KEYS[token]
        down = dict(type="keyDown" if text else "rawKeyDown", key=key, code=code, windowsVirtualKeyCode=vk,
                    modifiers=MODIFIERS.get(token, 0))
        if text:
            down["text"] = text
        self.b.call("Input.dispatchKeyEvent", **down)

    def key_up(self, token):
        key, code, vk, _ = KEYS[token]
        self.b.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code, windowsVirtualKeyCode=vk,
                    modifiers=MODIFIERS.get(token, 0))

    def counts(self):
        return self.b.evaluate("[Module.webCounts.sleeps, Module.webCounts.presents]")

    def expect_end(self, want):
        """The program ends with status `want`, and the page says so."""
        if not self.wait_for("ended"):
            fail(f"the program did not end after {' '.join(self.keys)}")
            return
        status = self.b.evaluate("document.body.dataset.status")
        shown = self.b.evaluate("document.getElementById('ended').innerText")
        if status == str(want) and f"exit status {want}" in shown and "Start again" in shown:
            print(f"ok: the end after {self.keys[-1]}, status {status}, offered to start again")
        else:
            fail(f"the end: status {status!r}, not {want}; the page says {shown!r}")

    def screenshot(self, path):
        url = self.b.evaluate("document.getElementById('screen').toDataURL('image/png')")
        with open(path, "wb") as f:
            f.write(base64.b64decode(url.split(",", 1)[1]))

    def check(self, name, directory=package, program="readfile-headless"):
        """The canvas shows what the harness shows for the keys pressed so far."""
        ref = os.path.join(work, name)
        status = subprocess.call([os.path.join(bin_dir, program), "--dir", directory,
                                  "--keys", " ".join(self.keys), "--png", ref + ".ref.png",
                                  "--attrs", ref + ".attrs", "--dac", ref + ".dac"])
        if status != 100:
            fail(f"{name}: the harness ended with {status} instead of waiting for a key")
        for _ in range(20):
            self.screenshot(ref + ".page.png")
            compare = subprocess.run([os.path.join(bin_dir, "window_shotcompare"), ref + ".page.png",
                                      ref + ".ref.png", ref + ".attrs", ref + ".dac"],
                                     capture_output=True, text=True)
            if compare.returncode == 0:
                print(f"ok: {name} ({compare.stdout.splitlines()[0] if compare.stdout else 'same'})")
                return
            time.sleep(0.2)
        fail(f"{name}: the page differs from the harness")
        print(compare.stdout + compare.stderr)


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
index = os.path.join(changed_site, "index.html")
with open(index) as f:
    html = f.read()
with open(index, "w") as f:
    f.write(html.replace("'intro.txt'", "'INTRO.TXT'"))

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

if failures:
    print(f"{len(failures)} failures; files in {work}")
    sys.exit(1)
shutil.rmtree(work, ignore_errors=True)
print("all web checks passed")
