#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""readfile-site as an author uses it, and the site offline: the build is
installed into a prefix of its own, readfile-site makes a site there for a
package (the bundled one, with two odd names beside it), and headless
Chromium reads it against readfile-headless. Then the server stops: the
service worker serves the page and the document read before, and a
document never opened fails as a missing file does. A site made again
with a changed document is read at once once the server is back, and its
worker keeps a cache of the new version.

    site_e2e.py BUILD_DIR PACKAGE_DIR

Exit 77 (skipped) when Chromium is not installed or the web page not built."""

import json
import os
import shutil
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import driver  # noqa: E402
from driver import Page, chromium, fail, serve  # noqa: E402

build, source_package = sys.argv[1:3]
driver.setup(os.path.join(build, "bin"), source_package, os.path.join(build, "web", "site"))
work = driver.work


def ok(what):
    print("ok: " + what)


prefix = os.path.join(work, "prefix")
subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True, stdout=subprocess.DEVNULL)
site_tool = os.path.join(prefix, "bin", "readfile-site")

# The package: the bundled one from the installed tree, with names a build
# list or a page's script would trip on.
package = os.path.join(work, "package")
shutil.copytree(os.path.join(prefix, "share", "readfile", "package"), package)
for odd in ("a;b.txt", "line\nbreak.txt"):
    with open(os.path.join(package, odd), "wb") as f:
        f.write(b"odd\r\n")
out = os.path.join(work, "site")
made = subprocess.run([site_tool, package, out], capture_output=True, text=True)
if made.returncode == 0 and os.path.exists(os.path.join(out, "package", "line\nbreak.txt")):
    ok("readfile-site made the site from the installed tree: " + made.stdout.splitlines()[0])
else:
    fail(f"readfile-site: status {made.returncode}, {made.stderr}")

for args, status in [([], 64), (["--bogus", package, out], 64), ([os.path.join(work, "none"), out], 66),
                     ([package, package], 73)]:
    got = subprocess.run([site_tool, *args], capture_output=True, text=True)
    if got.returncode != status or "readfile-site" not in got.stderr:
        fail(f"readfile-site {args}: status {got.returncode}, not {status}: {got.stderr!r}")
ok("readfile-site refuses a bad command line, a missing package and a folder of other files")

manifest = json.load(open(os.path.join(out, "app.webmanifest")))
with open(os.path.join(out, "icon-192.png"), "rb") as f:
    head = f.read(24)
size = struct.unpack(">II", head[16:24]) if head[:8] == b"\x89PNG\r\n\x1a\n" else None
if manifest["display"] == "standalone" and manifest["name"] and size == (192, 192):
    ok("the web app manifest: standalone, named, with a 192x192 icon from the splash")
else:
    fail(f"the web app manifest {manifest}, icon {size}")


def cached(browser):
    """How many files the service worker's cache holds."""
    return settled(browser, "caches.keys().then(names => Promise.all(names.map(n => caches.open(n)"
                            ".then(c => c.keys())))).then(all => all.flat().length)")


def settled(browser, expression):
    """The value a promise settles to."""
    return browser.call("Runtime.evaluate", expression=expression, awaitPromise=True,
                        returnByValue=True)["result"].get("value")


def await_cached(browser, path):
    """Waits until the service worker's cache holds the site's file `path`."""
    deadline = time.time() + 20
    while time.time() < deadline:
        if settled(browser, f"caches.match('{path}').then(r => !!r)"):
            return True
        time.sleep(0.2)
    return False


def reload(page, browser):
    browser.evaluate("window.before = true")
    browser.call("Page.reload")
    deadline = time.time() + 20
    while time.time() < deadline:
        try:
            if not browser.evaluate("window.before") and page.state()[0] == "waiting":
                return True
        except RuntimeError:
            pass
        time.sleep(0.1)
    return False


server, url = serve(out)
port = server.server_address[1]
browser = cdp.Browser(chromium)
try:
    page = Page(browser, url)
    page.wait_for("waiting")
    page.check("site-splash", package)
    page.press("Enter", "Enter", "Down", "Enter")
    page.check("site-document", package)
    settled(browser, "navigator.serviceWorker.ready.then(() => navigator.serviceWorker.controller ? 1 :"
                     " new Promise(done => navigator.serviceWorker.oncontrollerchange = done))")
    if await_cached(browser, "package/intro.txt"):
        ok(f"the service worker keeps the site's files ({cached(browser)} cached)")
    else:
        fail(f"the service worker keeps {cached(browser)} files")

    # Offline: the page comes back at the document read before, from the cache.
    server.shutdown()
    server.server_close()
    if reload(page, browser) and page.wait_for("waiting", seconds=5) and page.hash() == "#doc=intro.txt":
        time.sleep(0.5)
        page.check("offline-document", package)
    else:
        fail(f"with the server stopped the page does not come back to the document ({page.hash()!r}, "
             f"{browser.evaluate('location.href + document.body.dataset.state + document.body.innerText.slice(0, 200)')!r})")
    page.press("Esc", "Down", "Down", "Enter")
    never = browser.evaluate("(n => n.hidden ? '' : n.textContent)(document.getElementById('notice'))")
    if "timeline.txt" in never and not any(row.strip() for row in page.rows()[1:25]):
        ok(f"offline, a document never read opens empty: {never!r}")
    else:
        fail(f"offline, a document never read: notice {never!r}")
    page.press("Esc")

    # The site made again with a changed document, on the same address.
    with open(os.path.join(package, "intro.txt"), "wb") as f:
        f.write(b"The second edition of this page.\r\n")
    subprocess.run([site_tool, package, out], check=True, stdout=subprocess.DEVNULL)
    server, _ = serve(out, port)
    reload(page, browser)
    page.press("Enter", "Enter", "Down", "Enter")
    if "second edition" in page.rows()[1]:
        ok("an updated site is read at once")
    else:
        fail(f"after the update the document shows {page.rows()[1]!r}")
    # The new version's worker comes with a cache of its own.
    version = open(os.path.join(out, "sw.js")).read().split("VERSION = '")[1].split("'")[0]
    deadline = time.time() + 20
    while time.time() < deadline and not settled(browser, f"caches.has('readfile-{version}')"):
        time.sleep(0.3)
    if settled(browser, f"caches.has('readfile-{version}')"):
        ok("the updated site's worker keeps its files in a cache of the new version")
    else:
        fail(f"after the update no cache of version {version}")
finally:
    browser.close()
    server.shutdown()
driver.finish()
