#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The web page without a keyboard and for every reader, in headless
Chromium with real touch and mouse events: a phone (390x844, touch only)
taps its way in, swipes a document and uses the on-screen keys and the
reading view; a desktop (1280x800, a mouse) clicks labels, turns the wheel,
right-clicks, selects and finds text; the accessibility tree and the live
region at a menu, in a document and at a picture; the address, a link, a
reload, Back and Forward. The canvas is compared with readfile-headless's
picture of the keys and pointer tokens each screen stands for.

    reader_e2e.py SITE_DIR BIN_DIR PACKAGE_DIR

Exit 77 (skipped) when Chromium is not installed or the site is not built."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import driver  # noqa: E402
from driver import Page, chromium, fail, serve  # noqa: E402

site, bin_dir, package = sys.argv[1:4]
driver.setup(bin_dir, package, site)


def ok(what):
    print("ok: " + what)


def expect(condition, what, detail=""):
    if condition:
        ok(what)
    else:
        fail(f"{what}: {detail}")


def tap_cell(page, col, row, touch):
    """A tap or a click on a 0-based cell, and the harness's token for it."""
    x, y = page.cell(col, row)
    page.settled(lambda: page.tap(x, y) if touch else page.click(x, y), f"tap:{col + 1},{row + 1}")


def open_label(page, words, touch):
    col, row = page.find_cell(words)
    tap_cell(page, col + 2, row, touch)


def phone(url):
    """Touch only: taps past the splash and the intro page, a tap on a
    label, a swipe, the on-screen keys, the reading view."""
    browser = cdp.Browser(chromium)
    try:
        page = Page(browser, url, width=390, height=844, touch=True)
        page.wait_for("waiting")
        box = browser.evaluate("(r => [r.left, r.top, r.width, r.height])"
                               "(document.getElementById('screen').getBoundingClientRect())")
        keys = browser.evaluate("(r => [r.top, r.bottom])(document.getElementById('keys').getBoundingClientRect())")
        expect([round(v) for v in box[2:]] == [390, 292] and keys[0] >= box[1] + box[3],
               "portrait: the screen fills the width at 4:3, the keys below it", f"screen {box}, keys {keys}")
        expect(browser.evaluate("devicePixelRatio * 390") == browser.evaluate("document.getElementById('screen').width"),
               "the canvas has a backing pixel for each device pixel (sharp)")
        buttons = [name for role, name in page.accessible() if role == "button"]
        wanted = ["Escape", "Up", "Down", "Page Up", "Page Down", "Enter", "Find", "Find next", "Reading view"]
        expect(buttons == wanted, "the on-screen keys are buttons with names", f"{buttons}")
        styles = browser.evaluate("[getComputedStyle(document.getElementById('stage')).touchAction,"
                                  " getComputedStyle(document.querySelector('#keys button')).touchAction]")
        expect(styles == ["none", "manipulation"], "no double-tap zoom or page panning on the screen and the keys",
               f"{styles}")

        tap_cell(page, 40, 12, touch=True)
        page.check("phone-intro")
        tap_cell(page, 40, 12, touch=True)
        page.check("phone-menu")
        open_label(page, "Timeline", touch=True)
        page.check("phone-document")

        # Swiping up by six rows: six lines down, the page itself still.
        x, y = page.cell(40, 18)
        _, y1 = page.cell(40, 12)
        page.settled(lambda: page.swipe(x, y, y1), "scroll:6")
        page.check("phone-swiped")
        expect(browser.evaluate("scrollY") == 0, "a swipe does not scroll the page")

        def button(name):
            return f"Array.from(document.querySelectorAll('#keys button')).find(b => b.textContent == '{name}' " \
                   f"|| b.getAttribute('aria-label') == '{name}')"

        def tap_button(name, token):
            r = browser.evaluate(f"(r => [r.left + r.width / 2, r.top + r.height / 2])"
                                 f"({button(name)}.getBoundingClientRect())")
            page.settled(lambda: page.tap(*r), token)

        tap_button("Page Down", "PgDn")
        page.check("phone-page-down")
        tap_button("Up", "Up")
        page.check("phone-up")

        browser.evaluate(f"{button('Reading view')}.click()")
        time.sleep(0.3)
        shown = browser.evaluate("document.getElementById('reading').innerText")
        size = browser.evaluate("parseFloat(getComputedStyle(document.getElementById('reading')).fontSize)")
        lines = page.rows()[1:25]
        expect(size >= 12 and shown.split("\n")[:3] == lines[:3],
               "the reading view shows the document's lines at a legible size", f"{size}px, {shown[:120]!r}")
        tap_button("Page Down", "PgDn")
        shown = browser.evaluate("document.getElementById('reading').innerText")
        expect(shown.split("\n")[0] == page.rows()[1], "the reading view follows the pager",
               f"{shown[:80]!r} against {page.rows()[1]!r}")
        tap_button("Escape", "Esc")
        page.check("phone-escape")

        # Landscape: the screen fills the height, the keys beside it.
        browser.call("Emulation.setDeviceMetricsOverride", width=844, height=390, deviceScaleFactor=3, mobile=True)
        browser.evaluate(f"{button('Reading view')}.click()")
        time.sleep(0.5)
        box = browser.evaluate("(r => [r.left, r.top, r.width, r.height])"
                               "(document.getElementById('screen').getBoundingClientRect())")
        keys = browser.evaluate("document.getElementById('keys').getBoundingClientRect().left")
        expect(round(box[3]) == 390 and box[0] + box[2] <= keys, "landscape: the screen fills the height, the keys "
               "beside it", f"screen {box}, keys from x={keys}")
    finally:
        browser.close()


def desktop(url):
    """A mouse: clicks, a right click that does nothing, the wheel, a click
    on the lower half; the accessibility tree, the live region, selection
    and find-in-page; the canvas's name at a picture."""
    browser = cdp.Browser(chromium)
    try:
        page = Page(browser, url, width=1280, height=800)
        page.wait_for("waiting")
        expect(not browser.evaluate("document.body.classList.contains('touch')")
               and browser.evaluate("getComputedStyle(document.getElementById('keys')).display") == "none",
               "with a mouse, no on-screen keys")
        tap_cell(page, 10, 3, touch=False)
        tap_cell(page, 10, 3, touch=False)
        page.check("desktop-menu")

        # The accessibility tree reads the menu; the live region says the label moved to.
        names = " ".join(name for _, name in page.accessible())
        expect("Tales from the History of Fractals" in names and "Picture Gallery" in names,
               "the menu's labels are in the accessibility tree", names[:200])
        page.press("Down", "Down")
        expect(page.live() == "II)   Tales from the History of Fractals", "the live region says the highlighted label",
               repr(page.live()))

        # A waiting menu: the text layer and the live region are not touched.
        browser.evaluate("window.touched = 0; const seen = new MutationObserver(m => touched += m.length);"
                         " for (const id of ['text', 'live', 'reading', 'screen']) seen.observe("
                         "document.getElementById(id), {subtree: true, childList: true, characterData: true,"
                         " attributes: true})")
        time.sleep(2)
        expect(browser.evaluate("touched") == 0, "a waiting menu changes nothing in the text layer, the live region or the canvas's name",
               f"{browser.evaluate('touched')} changes in 2 s")
        # Ctrl+F is the browser's find: the program's prompt does not open.
        page.key_down("CtrlF")
        page.key_up("CtrlF")
        time.sleep(0.5)
        expect(browser.evaluate("touched") == 0, "Ctrl+F stays the browser's: the program does not take it",
               f"{browser.evaluate('touched')} changes")

        col, row = page.find_cell("Who Was Who")
        x, y = page.cell(col + 2, row)
        page.click(x, y, button="right")
        time.sleep(0.5)
        expect(page.hash() == "" and page.state()[0] == "waiting", "a right click does nothing")
        page.check("desktop-right-click")

        open_label(page, "Who Was Who", touch=False)
        page.check("desktop-document")
        expect(page.hash() == "#doc=people.txt", "the address names the document", page.hash())
        first_lines = page.live()
        expect(page.rows()[1] in first_lines, "the live region reads the page when a document opens",
               repr(first_lines[:80]))

        page.settled(lambda: page.wheel(*page.cell(40, 12), 1), "scroll:3")
        page.check("desktop-wheel")
        expect(page.hash() == "#doc=people.txt&line=4", "the wheel scrolls three lines a notch", page.hash())
        expect(page.live() == "\n".join(line for line in page.rows()[22:25] if line.strip()),
               "after a move the live region reads the new lines", repr(page.live()))
        tap_cell(page, 40, 20, touch=False)
        page.check("desktop-lower-half")

        # Selecting a line with the mouse copies its words and opens nothing.
        line = next(row for row in range(2, 25) if len(page.rows()[row].split()) > 3)
        words = page.rows()[line].strip()
        x0, y0 = page.cell(0, line)
        x1, _ = page.cell(79, line)
        page.drag(x0 - 2, y0, x1, y0)
        time.sleep(0.5)
        selected = browser.evaluate("getSelection().toString()")
        expect(words and words in selected and page.hash() == "#doc=people.txt&line=28",
               "a drag selects a line's words, and moves nothing", f"{selected!r} against {words!r}, {page.hash()}")
        word = max(words.split(), key=len)
        expect(browser.evaluate(f"getSelection().removeAllRanges(), window.find({word!r})"),
               "find-in-page finds a word on the screen")
        names = " ".join(name for _, name in page.accessible())
        expect(words in names, "the document's lines are in the accessibility tree")

        # A picture: the canvas is named by its gallery label.
        page.press("Esc", "Up", "Up", "Up", "Enter", "Down", "Enter")
        caption = browser.evaluate("document.getElementById('screen').getAttribute('aria-label')")
        expect(caption and caption == page.live(),
               "at a picture the canvas and the live region say its label", f"{caption!r}, {page.live()!r}")
        expect(page.hash().startswith("#picture="), "the address names the picture", page.hash())
    finally:
        browser.close()


def links(url):
    """A link into a sub-menu's document at a line, a reload, Back, Forward,
    Escape and Forward again; a link to no entry."""
    browser = cdp.Browser(chromium)
    try:
        page = Page(browser, url + "#menu=tales", width=1280, height=800)
        deadline = time.time() + 20
        while time.time() < deadline and "Monster of 1872" not in " ".join(page.rows()):
            time.sleep(0.1)
        expect(page.hash() == "#menu=tales", "a link to a sub-menu opens it past the splash and the intro page")
        open_label(page, "Snowflake", touch=False)
        page.settled(lambda: page.wheel(*page.cell(40, 12), 1))
        expect(page.hash() == "#doc=koch.txt&line=4", "the address follows the document", page.hash())
        title = page.rows()[1]
        page.keys = "Enter Enter Down Down Enter Down Down Down Down Enter Down Down Down".split()

        def there(want_hash, want_words):
            try:
                return (not browser.evaluate("window.before") and page.hash() == want_hash
                        and want_words in " ".join(page.rows()) and page.state()[0] == "waiting")
            except RuntimeError:  # between two documents
                return False

        def then(action, what, want_hash, want_words):
            browser.evaluate("window.before = " + ("true" if "reload" in action else "false"))
            browser.evaluate(action)
            deadline = time.time() + 20
            while time.time() < deadline and not there(want_hash, want_words):
                time.sleep(0.1)
            expect(page.hash() == want_hash and want_words in " ".join(page.rows()), what,
                   f"{page.hash()!r}, {page.rows()[1]!r}")

        then("setTimeout(() => location.reload(), 10)", "a reload keeps the place", "#doc=koch.txt&line=4", title)
        page.check("link-reloaded")
        then("setTimeout(() => history.back(), 10)", "Back does what Escape does", "#menu=tales", "Monster of 1872")
        then("setTimeout(() => history.forward(), 10)", "Forward goes in again", "#doc=koch.txt&line=4", title)
        page.press("Esc")
        expect(page.hash() == "#menu=tales", "Escape goes back in the history too", page.hash())
        then("setTimeout(() => history.forward(), 10)", "and Forward goes in again after it", "#doc=koch.txt&line=4",
             title)
        then("setTimeout(() => history.back(), 10)", "back to the sub-menu", "#menu=tales", "Monster of 1872")
        then("location.hash = '#doc=not-in-the-package.txt'", "a fragment naming no entry opens the main menu", "",
             "Picture Gallery")
    finally:
        browser.close()


servers = []
try:
    server, url = serve(site)
    servers.append(server)
    phone(url)
    desktop(url)
    links(url)
finally:
    for server in servers:
        server.shutdown()
driver.finish()
