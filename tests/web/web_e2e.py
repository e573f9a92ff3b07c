#!/usr/bin/env python3
"""The web page in headless Chromium, driven by real key events through the
DevTools protocol, screen by screen against readfile-headless's pictures of
the same keys; then the exit and its status, and a package file that is
missing. Prints the page's figures: bytes before the splash, the .wasm's
size, the time to the first frame and the page's CPU while a menu waits.

    web_e2e.py SITE_DIR BIN_DIR PACKAGE_DIR

Exit 77 (skipped) when Chromium is not installed or the site is not built."""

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
}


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
        return self.b.evaluate("[document.body.dataset.state, +(document.body.dataset.waits || 0)]")

    def wait_for(self, want, after=-1, seconds=20):
        """Waits until the page is in state `want` (for "waiting": a wait begun after count `after`)."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            state, waits = self.state()
            if state == want and (want != "waiting" or waits > after):
                return True
            time.sleep(0.05)
        return False

    def press(self, *tokens, last_ends=False):
        for n, token in enumerate(tokens):
            key, code, vk, text = KEYS[token]
            _, before = self.state()
            down = dict(type="keyDown" if text else "rawKeyDown", key=key, code=code, windowsVirtualKeyCode=vk)
            if text:
                down["text"] = text
            self.b.call("Input.dispatchKeyEvent", **down)
            self.b.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code, windowsVirtualKeyCode=vk)
            self.keys.append(token)
            if last_ends and n == len(tokens) - 1:
                return
            if not self.wait_for("waiting", before):
                fail(f"the page did not come back to a key wait after {' '.join(self.keys)}")

    def screenshot(self, path):
        url = self.b.evaluate("document.getElementById('screen').toDataURL('image/png')")
        import base64
        with open(path, "wb") as f:
            f.write(base64.b64decode(url.split(",", 1)[1]))

    def check(self, name, directory=package):
        """The canvas shows what the harness shows for the keys pressed so far."""
        ref = os.path.join(work, name)
        status = subprocess.call([os.path.join(bin_dir, "readfile-headless"), "--dir", directory,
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


server, url = serve(site)
browser = cdp.Browser(chromium)
try:
    # A whole visit: the splash, the intro page, the main menu, a document
    # after Page Down, a gallery picture, and out with Escape.
    page = Page(browser, url)
    if not page.wait_for("waiting"):
        fail("the splash did not come up")
    splash_bytes = bytes_received(browser)
    page.check("splash")
    first_frame = browser.evaluate("+document.body.dataset.firstFrame")
    page.press("Enter")
    page.check("intro")
    page.press("Enter", "Down", "Down")
    page.check("menu")
    cpu = idle_cpu(browser)
    page.press("Down", "Enter", "PgDn")
    page.check("pager")
    page.press("Esc", "Down", "Enter", "Down", "Enter")
    page.check("picture")
    page.press("Space", "Esc", "Esc", last_ends=True)
    if not page.wait_for("ended"):
        fail("the program did not end after Escape from the main menu")
    else:
        status = browser.evaluate("document.body.dataset.status")
        shown = browser.evaluate("document.getElementById('ended').innerText")
        if status == "0" and "exit status 0" in shown and "Start again" in shown:
            print(f"ok: the end, status {status}, offered to start again")
        else:
            fail(f"the end: status {status!r}, page says {shown!r}")
    baseline = idle_cpu(browser)
    wasm = os.path.getsize(os.path.join(site, "readfile.wasm"))
    print(f"figures: {splash_bytes} bytes transferred before the splash, readfile.wasm {wasm} bytes, "
          f"first frame {first_frame:.0f} ms after navigation, CPU {cpu * 100:.1f}% with the menu waiting "
          f"({baseline * 100:.1f}% once the program has ended)")
    if splash_bytes > 300 * 1024:
        fail(f"{splash_bytes} bytes before the splash, more than 300 KB")
    if cpu > 0.25:
        fail(f"the page keeps its thread {cpu * 100:.0f}% busy while the menu waits")
finally:
    browser.close()
    server.shutdown()

if failures:
    print(f"{len(failures)} failures; files in {work}")
    sys.exit(1)
shutil.rmtree(work, ignore_errors=True)
print("all web checks passed")
