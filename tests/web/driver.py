# SPDX-License-Identifier: MIT
"""What the web page's end-to-end tests share: the browser's page driven by
real input events over DevTools (keys, mouse, touch), the page's state, a
static server, and canvas shots compared with readfile-headless's picture
of the same keys. `setup(BIN_DIR, PACKAGE_DIR)` first; failures are
gathered in `failures` and printed as they come."""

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

chromium = shutil.which("chromium")
work = bin_dir = package = None
failures = []


def setup(bin_folder, package_folder, site):
    """The folders the checks use; exits 77 (skipped) without Chromium or a built site."""
    global work, bin_dir, package
    if not chromium:
        print("SKIP: Chromium is not installed (Debian package chromium)")
        sys.exit(77)
    if not os.path.exists(os.path.join(site, "readfile.wasm")):
        print(f"SKIP: the web pages are not built in {site} (emscripten missing?)")
        sys.exit(77)
    bin_dir, package = bin_folder, package_folder
    work = tempfile.mkdtemp(prefix="readfile-web-")


def fail(what):
    print("FAIL: " + what)
    failures.append(what)


def finish():
    """Prints the verdict and exits: 1 with the files kept on failure."""
    if failures:
        print(f"{len(failures)} failures; files in {work}")
        sys.exit(1)
    shutil.rmtree(work, ignore_errors=True)
    print("all checks passed")
    sys.exit(0)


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
    "CtrlF": ("f", "KeyF", 70, ""),
    "AltEnter": ("Enter", "Enter", 13, ""),
    "Left": ("ArrowLeft", "ArrowLeft", 37, ""),
    "Right": ("ArrowRight", "ArrowRight", 39, ""),
}
MODIFIERS = {"CtrlC": 2, "CtrlF": 2, "AltEnter": 1}  # DevTools' modifier bits: Alt 1, Ctrl 2


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(directory, port=0):
    """Serves `directory` on 127.0.0.1 (a free port unless given); returns the server and its address."""
    handler = functools.partial(QuietHandler, directory=directory)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/"


class Page:
    """One page in the browser, with the keys pressed so far (for the
    harness's picture of the same keys). `touch`: a phone's screen of
    width x height CSS pixels at three device pixels each, touch only."""

    def __init__(self, browser, url, width=960, height=720, touch=False):
        self.b = browser
        self.keys = []
        browser.call("Network.enable")
        browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                     deviceScaleFactor=3 if touch else 1, mobile=touch)
        if touch:
            browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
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

    # ---- the pointer, as real mouse and touch events at CSS pixels

    def cell(self, col, row):
        """The middle of text cell (col, row), 0-based, in CSS pixels."""
        r = self.b.evaluate("(r => [r.left, r.top, r.width, r.height])"
                            "(document.getElementById('screen').getBoundingClientRect())")
        return r[0] + (col + 0.5) * r[2] / 80, r[1] + (row + 0.5) * r[3] / 25

    def settled(self, act, token=None, settle=True, seconds=20):
        """Does `act`, records `token` for the harness, and waits for the next key wait."""
        _, before = self.state()
        act()
        if token:
            self.keys.append(token)
        if settle and not self.wait_for("waiting", before, seconds):
            fail(f"the page did not come back to a key wait after {' '.join(self.keys)}")

    def click(self, x, y, button="left"):
        for kind in ("mousePressed", "mouseReleased"):
            self.b.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button=button, clickCount=1)

    def drag(self, x0, y0, x1, y1, steps=8):
        self.b.call("Input.dispatchMouseEvent", type="mousePressed", x=x0, y=y0, button="left", clickCount=1)
        for k in range(1, steps + 1):
            self.b.call("Input.dispatchMouseEvent", type="mouseMoved", x=x0 + (x1 - x0) * k / steps,
                        y=y0 + (y1 - y0) * k / steps, button="left", buttons=1)
        self.b.call("Input.dispatchMouseEvent", type="mouseReleased", x=x1, y=y1, button="left", clickCount=1)

    def wheel(self, x, y, notches):
        self.b.call("Input.dispatchMouseEvent", type="mouseWheel", x=x, y=y, deltaX=0, deltaY=100 * notches)

    def tap(self, x, y):
        self.b.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        self.b.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def swipe(self, x, y0, y1, steps=10):
        self.b.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y0}])
        for k in range(1, steps + 1):
            self.b.call("Input.dispatchTouchEvent", type="touchMove",
                        touchPoints=[{"x": x, "y": y0 + (y1 - y0) * k / steps}])
        self.b.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    # ---- what the page holds besides the canvas

    def rows(self):
        """The text layer's 25 rows."""
        return self.b.evaluate("Array.from(document.querySelectorAll('#text div'), d => d.textContent)")

    def find_cell(self, words):
        """The 0-based cell where `words` begin on the text layer."""
        for row, line in enumerate(self.rows()):
            if words in line:
                return line.index(words), row
        fail(f"{words!r} is not on the screen after {' '.join(self.keys)}")
        return 0, 0

    def hash(self):
        return self.b.evaluate("location.hash")

    def live(self):
        return self.b.evaluate("document.getElementById('live').textContent")

    def accessible(self):
        """The names and roles of the page's accessibility tree, as a screen reader gets them."""
        nodes = self.b.call("Accessibility.getFullAXTree")["nodes"]
        return [(n.get("role", {}).get("value"), n.get("name", {}).get("value", "")) for n in nodes
                if not n.get("ignored")]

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

    def check(self, name, directory=None, program="readfile-headless"):
        """The canvas shows what the harness shows for the keys pressed so far."""
        directory = directory or package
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


