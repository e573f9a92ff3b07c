#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The web page against a server that misbehaves and packages from outside:
a fetch that never completes fails the open after 10 s as a missing file
does, with a notice naming the file, and Escape still works; a 500 and a
truncated answer do the same at once; each is fetched again at the next
open. A name holding a semicolon is fetched as it is. A manifest the
program refuses shows its errors and exit status on the page.

    fetch_e2e.py SITE_DIR BIN_DIR PACKAGE_DIR

Exit 77 (skipped) when Chromium is not installed or the site is not built."""

import functools
import http.server
import os
import shutil
import sys
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import driver  # noqa: E402
from driver import Page, chromium, fail, serve  # noqa: E402

site, bin_dir, package = sys.argv[1:4]
driver.setup(bin_dir, package, site)
work = driver.work

# What the server does with a file's name: "stall" (holds the request until
# the test ends), "500", "truncate" (says twice the length it sends).
faults = {}
stop = threading.Event()


class FaultyHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        name = urllib.parse.unquote(self.path.rsplit("/", 1)[-1])
        fault = faults.get(name)
        if fault == "stall":
            stop.wait(60)
            return
        if fault == "500":
            self.send_error(500, "Internal Server Error")
            return
        if fault == "truncate":
            path = self.translate_path(self.path)
            data = open(path, "rb").read()
            self.send_response(200)
            self.send_header("Content-Length", str(2 * len(data)))
            self.end_headers()
            self.wfile.write(data)
            self.wfile.flush()
            self.connection.shutdown(1)
            return
        super().do_GET()


def serve_faulty(directory):
    handler = functools.partial(FaultyHandler, directory=directory)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/"


def site_with(name, edit=None, files=()):
    """A copy of the site whose package's manifest goes through `edit`, with `files` added."""
    copy = os.path.join(work, name)
    shutil.copytree(site, copy)
    folder = os.path.join(copy, "package")
    if edit:
        path = os.path.join(folder, "package.ini")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(edit(text))
    for file_name, data in files:
        with open(os.path.join(folder, file_name), "wb") as f:
            f.write(data)
    return copy


def notice(browser):
    return browser.evaluate("(n => n.hidden ? '' : n.textContent)(document.getElementById('notice'))")


def open_label(page, words):
    col, row = page.find_cell(words)
    x, y = page.cell(col + 2, row)
    page.settled(lambda: page.click(x, y), f"tap:{col + 3},{row + 1}", seconds=30)


def faulty_fetches(url):
    """Each fault in turn on one document of the main menu, then healed."""
    browser = cdp.Browser(chromium)
    try:
        page = Page(browser, url)
        page.wait_for("waiting")
        page.press("Enter", "Enter")
        for file_name, label, fault, why in [("timeline.txt", "Timeline, 1", "stall", "no answer in 10 s"),
                                             ("people.txt", "Who Was Who", "500", "500"),
                                             ("coastlin.txt", "Coast of Britain", "truncate", "")]:
            faults[file_name] = fault
            t0 = time.time()
            open_label(page, label)
            took = time.time() - t0
            said = notice(browser)
            empty = not any(row.strip() for row in page.rows()[1:25])
            if empty and file_name in said and why in said and (fault != "stall" or 9.5 < took < 20):
                print(f"ok: a {fault} fetch of {file_name} opens an empty document after {took:.1f} s, "
                      f"saying {said!r}")
            else:
                fail(f"a {fault} fetch of {file_name}: {took:.1f} s, notice {said!r}, rows {page.rows()[1:3]}")
            page.press("Esc")
            if "Picture Gallery" not in " ".join(page.rows()):
                fail(f"Escape after the {fault} fetch did not go back to the menu")
            del faults[file_name]
            open_label(page, label)
            if any(row.strip() for row in page.rows()[1:25]):
                print(f"ok: {file_name} is fetched again at the next open")
            else:
                fail(f"{file_name} stays empty at the next open")
            page.press("Esc")
    finally:
        browser.close()


def odd_name(url, directory):
    """A document named with a semicolon opens from the manifest's name."""
    browser = cdp.Browser(chromium)
    try:
        page = Page(browser, url)
        page.wait_for("waiting")
        page.press("Enter", "Enter", "Down", "Enter")
        page.check("semicolon-name", directory)
    finally:
        browser.close()


def link_to_missing(url):
    """A link to a document whose file the server lacks opens the main menu."""
    browser = cdp.Browser(chromium)
    try:
        page = Page(browser, url + "#doc=timeline.txt")
        deadline = time.time() + 20
        while time.time() < deadline and not ("Picture Gallery" in " ".join(page.rows()) and page.hash() == ""
                                              and page.state()[0] == "waiting"):
            time.sleep(0.1)
        if "Picture Gallery" in " ".join(page.rows()) and page.hash() == "":
            print("ok: a link to a missing file opens the main menu")
        else:
            fail(f"a link to a missing file: {page.hash()!r}, {page.rows()[1]!r}")
    finally:
        browser.close()


def refused(url):
    """A manifest that cannot make its menus: its errors and status on the page."""
    browser = cdp.Browser(chromium)
    try:
        page = Page(browser, url)
        page.wait_for("ended")
        shown = browser.evaluate("document.getElementById('ended').innerText")
        if "exit status 65" in shown and "package.ini:" in shown and "error:" in shown:
            print("ok: a refused manifest: the page says " + next(line for line in shown.splitlines() if "error:" in line))
        else:
            fail(f"a refused manifest: the page says {shown!r}")
    finally:
        browser.close()


servers = []
try:
    server, url = serve_faulty(site)
    servers.append(server)
    faulty_fetches(url)
    odd = site_with("odd", lambda text: text.replace("| intro.txt", "| a;b.txt", 1),
                    [("a;b.txt", b"A document whose name holds a semicolon.\r\n")])
    server, url = serve(odd)
    servers.append(server)
    odd_name(url, os.path.join(odd, "package"))
    missing = site_with("missing")
    os.remove(os.path.join(missing, "package", "timeline.txt"))
    server, url = serve(missing)
    servers.append(server)
    link_to_missing(url)
    broken = site_with("broken", lambda text: text.replace("[menu tales]", "[menu tales]\nthis is not a pair", 1))
    server, url = serve(broken)
    servers.append(server)
    refused(url)
finally:
    stop.set()
    for server in servers:
        server.shutdown()
driver.finish()
