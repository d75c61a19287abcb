#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The pages opened from disk in headless Chromium, used as a learner would:
clicks, typing (ASCII and full-width), Tab, the speed bar, a shared link;
the picture compared with the same events drawn natively by web_frame (in
the desktop's byte order, so that a swap of red and blue shows), and what a
screen reader gets from Chromium's accessibility tree.

usage: web_page_test.py PAGES_DIR WEB_FRAME"""
import base64
import os
import re
import subprocess
import sys
import time
import unittest
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

PAGES, WEB_FRAME = sys.argv[1], sys.argv[2]
HOOKS = open(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                          "tools", "page_hooks.js"), encoding="utf-8").read()
# Full edition: Command1..7, Text1..3, HScroll1, Label1..3, 5..8.
FULL_TAB_ORDER = ["Command1", "Command2", "Command3", "Text1", "Text2",
                  "Command4", "Command5", "Command6", "HScroll1", "Command7",
                  "Text3", "menuButton"]
SIX_TAB_ORDER = FULL_TAB_ORDER[:-3] + ["Text3", "menuButton"]


def driver_for(width, height, ratio=1, language="ja"):
    """A browser as a Japanese classroom's is set, unless told otherwise."""
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu",
                 "--disable-dev-shm-usage", f"--window-size={width},{height}",
                 f"--force-device-scale-factor={ratio}",
                 "--allow-file-access-from-files", f"--lang={language}",
                 f"--accept-lang={language}"):
        options.add_argument(flag)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"),
                              options=options)
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": HOOKS})
    return driver


def wait_ready(driver):
    deadline = time.time() + 20
    while not driver.execute_script("return window.sarvelTest.ready"):
        if time.time() > deadline:
            raise RuntimeError("the page did not start")
        time.sleep(0.05)


class Page:
    """One page, loaded and ready; it logs the events it hands its model, so
    that web_frame can replay them."""

    def __init__(self, driver, program, fragment=""):
        self.driver, self.program = driver, program
        path = os.path.join(PAGES, program + ".html")
        if not os.path.exists(path):
            raise RuntimeError(path + " is missing: run make web")
        driver.get("file://" + os.path.abspath(path) + fragment)
        wait_ready(driver)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def el(self, name):
        return self.driver.find_element(By.ID, name)

    def stop(self):
        """Stops the clock; returns how many ticks came before."""
        self.el("Command6").click()
        return self.js("return window.sarvelTest.ticks")

    def pixels(self):
        data = self.js("""
            const c = document.getElementById('picture');
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height);
            let s = ''; const b = d.data;
            for (let i = 0; i < b.length; i += 32768)
              s += String.fromCharCode.apply(null, b.subarray(i, i + 32768));
            return [c.width, c.height, btoa(s),
                    parseFloat(c.style.width), parseFloat(c.style.height),
                    window.devicePixelRatio];""")
        return data[0], data[1], base64.b64decode(data[2]), data[3:]

    def hash(self):
        """The address's fragment, once the page has caught up with it."""
        time.sleep(0.4)
        return self.js("return location.hash")

    def texts(self, layer):
        """The texts painted over the picture: 0 under the controls, 1 over."""
        return self.js("return window.sarvelTest.texts(arguments[0])", layer)

    def readout(self):
        return "\n".join(t for t in self.texts(1) if t not in ("A", "B", "A + B", "いま"))

    def replay(self, *flags):
        """web_frame run on the events the page has handed its program."""
        events = "\n".join(self.js("return window.sarvelTest.events")) + "\n"
        return subprocess.run([WEB_FRAME, self.program, *flags], input=events.encode(),
                              check=True, capture_output=True)

    def native(self):
        head, body = self.replay().stdout.split(b"\n", 1)
        width, height = map(int, head.split())
        return width, height, body

    def numbers_as_native(self, keys):
        """The texts of the numbers under `keys` in each answer, the page's
        and the native replay's."""
        native = self.replay("--answers").stderr.decode().splitlines()
        pattern = re.compile(r'"(%s)":(\[[^]]*\]|[^,}]*)' % "|".join(keys))
        return [pattern.findall(a) for a in self.js("return window.sarvelTest.answers")], \
            [pattern.findall(a) for a in native]


def png_rgba(data):
    """Width, height and RGBA bytes of an 8-bit RGB or RGBA PNG, as a
    browser writes one."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, idat, width, height, depth = 8, b"", 0, 0, 4
    while at < len(data):
        length = int.from_bytes(data[at:at + 4], "big")
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[:4], "big"), int.from_bytes(body[4:8], "big")
            assert body[8:13] in (b"\x08\x06\x00\x00\x00", b"\x08\x02\x00\x00\x00"), \
                "8-bit RGB or RGBA, not interlaced"
            depth = 4 if body[9] == 6 else 3
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw, stride, out = zlib.decompress(idat), width * depth, bytearray()
    previous = bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - depth] if i >= depth else 0
            b, c = previous[i], previous[i - depth] if i >= depth else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out += line if depth == 4 else b"".join(
            bytes(line[i:i + 3]) + b"\xff" for i in range(0, stride, 3))
        previous = line
    return width, height, bytes(out)


def differences(a, b):
    """Pixels that differ at all, and the largest difference of a level."""
    count, largest = 0, 0
    for i in range(0, len(a), 4):
        if a[i:i + 3] != b[i:i + 3]:
            count += 1
            largest = max(largest, *(abs(a[i + k] - b[i + k]) for k in range(3)))
    return count, largest


# name, program, window size, device ratio, what the learner does after
# stopping the clock: ("click", name), ("type", box, text).
STATES = [
    ("first-step", "sarvel11", (900, 700), 1, [("click", "Command3")]),
    ("lines-and-steps", "sarvel11", (900, 700), 1,
     [("click", "Command1"), ("click", "Command2")] +
     [("click", "Command3")] * 12),
    ("antiphase-typed", "sarvel11", (1000, 700), 1,
     [("type", "Text1", "1.3"), ("type", "Text2", "4"), ("click", "Command7"),
      ("click", "Command1")] + [("click", "Command3")] * 20),
    ("full-width-digits", "sarvel11", (900, 700), 1,
     [("type", "Text1", "１．５"), ("type", "Text3", "２００")] +
     [("click", "Command3")] * 15),
    ("reset-then-steps", "sarvel11", (900, 700), 1,
     [("click", "Command3")] * 5 + [("click", "Command5"),
                                    ("click", "Command3")]),
    ("six-dots-and-nodal", "sarvel6", (900, 700), 1,
     [("click", "Command2"), ("type", "Text1", "0.5")] +
     [("click", "Command3")] * 30),
    ("hidpi", "sarvel11", (900, 700), 2,
     [("click", "Command1")] + [("click", "Command3")] * 10),
    # The water in the page's lanes against the desktop's.
    ("surface-and-lines", "sarvel11", (900, 700), 1,
     [("choose", "waterSurface"), ("click", "Command1"), ("click", "Command2")] +
     [("click", "Command3")] * 25),
    ("amplitude-antiphase", "sarvel11", (900, 700), 1,
     [("choose", "waterAmplitude"), ("click", "Command7")] +
     [("click", "Command3")] * 40),
    # The textbook's dashes and open marks, zoomed (the page's lanes).
    ("textbook-hidpi", "sarvel11", (900, 700), 2,
     [("choose", "figureTextbook"), ("click", "Command1"),
      ("click", "Command2")] + [("click", "Command3")] * 25),
]


class PageTest(unittest.TestCase):
    def test_pictures_equal_the_native_frames(self):
        for name, program, (w, h), ratio, steps in STATES:
            with self.subTest(name):
                driver = driver_for(w, h, ratio)
                try:
                    page = Page(driver, program)
                    page.stop()
                    for step in steps:
                        if step[0] == "click":
                            page.el(step[1]).click()
                        elif step[0] == "choose":  # an item of the menu
                            page.js("document.getElementById(arguments[0]).click()",
                                    step[1])
                        else:
                            box = page.el(step[1])
                            box.send_keys(Keys.CONTROL, "a")
                            box.send_keys(Keys.BACKSPACE)
                            box.send_keys(step[2])
                    width, height, shown, _ = page.pixels()
                    nw, nh, native = page.native()
                    self.assertEqual((width, height), (nw, nh))
                    count, largest = differences(shown, native)
                    self.assertLessEqual(largest, 2)
                    self.assertLess(count, width * height / 10000)
                    # Something was drawn: not the background alone.
                    background = bytes([240, 240, 240, 255])
                    self.assertLess(shown.count(background), 0.99 * width * height)
                finally:
                    driver.quit()

    def test_the_classroom_screen(self):
        """Fitted on a 1920 x 1080 screen: the whole form about 2.27 times,
        the lines to the picture's edge, the same pixels as the program's,
        no focus ring until a key; full screen from the menu; a hostile zoom
        is passed over."""
        driver = driver_for(1920, 1080)
        try:
            page = Page(driver, "sarvel11", "#zoom=fit&antinodal=1")
            # Fitted to the page's free area (the window less the browser's).
            free = page.js("return [document.documentElement.clientWidth,"
                           " document.documentElement.clientHeight]")
            zoom = min(free[0] / 682, free[1] / 476)
            self.assertGreater(zoom, 1.9)
            button = page.el("Command1").rect
            self.assertAlmostEqual(button["height"], 615 / 15 * zoom, delta=1)
            self.assertAlmostEqual(button["x"], 960 / 15 * zoom, delta=1)
            caption = page.js("return parseFloat(getComputedStyle("
                              "document.getElementById('Command1')).fontSize)")
            self.assertGreater(caption, 18)
            self.assertEqual(page.js("return getComputedStyle(document.activeElement)"
                                     ".outlineStyle"), "none")
            page.stop()
            page.el("Command3").click()
            width, height, shown, css = page.pixels()
            # Covering the free area, at most a pixel of the form's more.
            self.assertEqual(css[0], width)
            self.assertTrue(free[0] <= width <= free[0] + zoom + 1, (width, free))
            self.assertEqual(page.js("return [document.documentElement.scrollWidth,"
                                     " document.documentElement.scrollHeight]"), free)
            nw, nh, native = page.native()
            self.assertEqual((width, height), (nw, nh))
            # The numbers the page's program words, as the desktop's words them.
            mine, theirs = page.numbers_as_native(["zoom", "size", "area"])
            self.assertEqual(mine, theirs)
            self.assertTrue(any(len(v) > 8 for a in mine for _, v in a), mine)
            count, largest = differences(shown, native)
            self.assertLessEqual(largest, 2)
            # The member of path difference 3λ lies on the sources' line:
            # olive to the right edge, past the form's 9 units.
            row = round(4000 / 15 * zoom)
            at = (row * width + free[0] - 4) * 4
            self.assertEqual(tuple(shown[at:at + 3]), (180, 180, 0))
            # A key shows the ring.
            page.driver.switch_to.active_element.send_keys(Keys.TAB)
            self.assertEqual(page.js("return getComputedStyle(document.activeElement)"
                                     ".outlineStyle"), "solid")
            # Full screen from the menu, and back.
            page.el("menuButton").click()
            page.el("fullScreen").click()
            self.assertTrue(page.js("return document.fullscreenElement !== null"))
            self.assertEqual(page.el("fullScreen").get_attribute("aria-checked"), "true")
            page.js("return document.exitFullscreen()")
            time.sleep(0.3)
            self.assertEqual(page.el("fullScreen").get_attribute("aria-checked"), "false")
            for hostile in ("%3Cscript%3E", "1e308", "0", "-2", "NaN"):
                driver.get("about:blank")  # a new fragment alone loads nothing
                page = Page(driver, "sarvel11", "#zoom=" + hostile)
                self.assertAlmostEqual(page.el("Command1").rect["height"], 41, delta=1)
                self.assertNotIn("zoom", page.hash())
        finally:
            driver.quit()

    def test_controls_tab_order_and_keys(self):
        driver = driver_for(900, 700)
        try:
            page = Page(driver, "sarvel11")
            self.assertEqual(page.js("return document.documentElement.lang"), "ja")
            count = page.js("return document.querySelectorAll('.control').length")
            self.assertEqual(count, 19)  # the menu's button and 18 of the table
            self.assertEqual(page.js("return document.activeElement.id"), "Command1")
            seen = ["Command1"]
            for _ in range(len(FULL_TAB_ORDER) - 1):
                page.driver.switch_to.active_element.send_keys(Keys.TAB)
                seen.append(page.js("return document.activeElement.id"))
            self.assertEqual(seen, FULL_TAB_ORDER)
            # Space clicks a focused button: 腹線 on.
            page.stop()
            page.el("Command1").send_keys(Keys.SPACE)
            self.assertEqual(page.el("Command1").get_attribute("aria-pressed"), "true")
            # The speed bar: right is faster, arrow keys step 10, page keys 100.
            bar = page.el("HScroll1")
            bar.send_keys(Keys.ARROW_RIGHT)
            self.assertEqual(bar.get_attribute("aria-valuetext"), "790 ミリ秒")
            bar.send_keys(Keys.PAGE_DOWN)
            self.assertEqual(bar.get_attribute("aria-valuetext"), "890 ミリ秒")
            self.assertIn("speed=890", page.hash())
            # Label B follows source B, 100 twips to its left: at distance
            # 8, B is at 4000 + 500 × 8 twips.
            box = page.el("Text2")
            box.send_keys(Keys.CONTROL, "a")
            box.send_keys("8")
            page.el("Command3").click()
            self.assertEqual(page.el("Label5").location["x"], round(7900 / 15))
            # The phase label.
            page.el("Command7").click()
            self.assertEqual(page.el("Label7").text, "逆位相")
            # The extras' menu from the picture's context menu, by keys: the
            # amplitude is shown, checked, told and kept in the link.
            ActionChains(page.driver).context_click(page.el("picture")).perform()
            self.assertEqual(page.js("return document.activeElement.id"), "waterNone")
            page.driver.switch_to.active_element.send_keys(Keys.ARROW_DOWN, Keys.ARROW_DOWN,
                                                           Keys.ENTER)
            self.assertEqual(page.el("waterAmplitude").get_attribute("aria-checked"), "true")
            self.assertEqual(page.el("waterNone").get_attribute("aria-checked"), "false")
            self.assertIn("surface=2", page.hash())
            self.assertIn("振幅を濃淡で表示中",
                          page.js("return document.getElementById('announce').textContent"))
            self.assertTrue(page.js("return document.getElementById('extrasMenu').hidden"))
            # The last switch, above the sizes, the picture's two items, the
            # worksheet's ten, the QR code and the two languages: the view
            # stays.
            ActionChains(page.driver).context_click(page.el("picture")).perform()
            page.driver.switch_to.active_element.send_keys(
                Keys.END, *[Keys.ARROW_UP] * 18, Keys.ENTER)
            self.assertEqual(page.el("lineOrders").get_attribute("aria-checked"), "true")
            self.assertEqual(page.el("waterAmplitude").get_attribute("aria-checked"), "true")
            # Typing never scrolled the page.
            self.assertEqual(page.js("return [window.scrollX, window.scrollY]"), [0, 0])
        finally:
            driver.quit()

    def test_six_has_its_own_controls(self):
        driver = driver_for(900, 700)
        try:
            page = Page(driver, "sarvel6")
            self.assertEqual(page.js("return document.querySelectorAll('.control').length"), 17)
            self.assertEqual(page.js("return document.getElementById('Command7')"), None)
            seen = [page.js("return document.activeElement.id")]
            for _ in range(len(SIX_TAB_ORDER) - 1):
                page.driver.switch_to.active_element.send_keys(Keys.TAB)
                seen.append(page.js("return document.activeElement.id"))
            self.assertEqual(seen, SIX_TAB_ORDER)
        finally:
            driver.quit()

    def test_english_by_the_browser_the_link_and_the_menu(self):
        driver = driver_for(900, 700, language="en-US")
        try:
            page = Page(driver, "sarvel11")
            self.assertEqual(page.js("return document.documentElement.lang"), "en")
            self.assertEqual(page.js("return document.title"), "Wave interference")
            self.assertEqual(page.el("Command1").text, "Antinodal")
            self.assertEqual(page.el("Text1").get_attribute("aria-label"), "Wavelength")
            self.assertEqual(page.el("menuButton").text, "Menu")
            page.stop()
            page.el("Command3").click()
            self.assertTrue(page.el("picture").get_attribute("aria-label").startswith(
                "Wavelength 2, distance between the sources 6 (3 wavelengths), in phase."))
            # The buttons' captions fit as the Japanese do; the labels whole.
            for name in ("Command1", "Command6", "Label6", "Label7", "Label8"):
                self.assertLessEqual(page.js(
                    "const e = arguments[0]; return e.scrollWidth - e.clientWidth",
                    page.el(name)), 0, name)
            # The menu back to Japanese: word for word, and kept in the link.
            page.el("menuButton").click()
            page.el("language-ja").click()
            self.assertEqual(page.js("return document.documentElement.lang"), "ja")
            self.assertEqual(page.el("Command1").text, "腹線")
            self.assertEqual(page.el("menuButton").text, "メニュー")
            self.assertTrue(page.el("picture").get_attribute("aria-label").startswith(
                "波長 2、波源の距離 6（波長の 3 倍）、同位相。"))
            self.assertIn("lang=ja", page.hash())
            # The events replay natively, the browser's languages with them.
            width, height, shown, _ = page.pixels()
            nw, nh, native = page.native()
            self.assertEqual((width, height), (nw, nh))
            self.assertLessEqual(differences(shown, native)[1], 2)
        finally:
            driver.quit()
        driver = driver_for(900, 700)
        try:
            page = Page(driver, "sarvel6", "#lang=en")
            self.assertEqual(page.el("Command1").text, "Antinodal")
            self.assertEqual(page.js("return document.title"),
                             "Wave interference (six-button edition)")
        finally:
            driver.quit()

    def test_a_shared_link_sets_up_the_picture(self):
        driver = driver_for(900, 700)
        try:
            page = Page(driver, "sarvel11",
                        "#wavelength=1&distance=4&antinodal=1&antiphase=1&dots=abc")
            self.assertEqual(page.el("Text1").get_attribute("value"), "1")
            self.assertEqual(page.el("Text2").get_attribute("value"), "4")
            self.assertEqual(page.el("Text3").get_attribute("value"), "abc")
            self.assertEqual(page.el("Command1").get_attribute("aria-pressed"), "true")
            self.assertEqual(page.el("Label7").text, "逆位相")
            page.stop()
            page.el("Command3").click()
            description = page.el("picture").get_attribute("aria-label")
            self.assertIn("波長 1、波源の距離 4", description)
            self.assertIn("逆位相", description)
            box = page.el("Text1")
            box.send_keys(Keys.CONTROL, "a")
            box.send_keys("2")
            self.assertIn("wavelength=2", page.hash())
            # Nonsense in the link is read as a box reads it, never an error.
            driver.get(driver.current_url.split("#")[0] + "#wavelength=%ZZ&nodal=x&speed=nan")
            driver.refresh()
            wait_ready(driver)
            self.assertTrue(page.el("failure").get_attribute("hidden"))
        finally:
            driver.quit()

    def test_the_point_p(self):
        driver = driver_for(900, 700)
        try:
            page = Page(driver, "sarvel11", "#antinodal=1")
            page.stop()
            page.el("Command3").click()
            canvas = page.el("picture")
            size = canvas.size
            # On the centre line, 2 units above the sources' axis.
            ActionChains(driver).move_to_element_with_offset(
                canvas, 466 - size["width"] // 2 - 100, 200 - size["height"] // 2
            ).click().perform()
            # One frame in: told that neither wave is there yet.
            self.assertRegex(page.readout(), r"\|AP − BP\| = 0\.0\dλ → 両方届くと強め合う（腹線 m = 0）"
                             r"\nA と B の波はまだ P に届いていない$")
            said = page.js("return document.getElementById('announce').textContent")
            self.assertIn("点 P: AP = ", said)
            self.assertIn("点 P: AP = ", page.el("picture").get_attribute("aria-label"))
            # A key on a focused button moves it; 位相 swaps the verdict.
            page.el("Command7").click()
            self.assertIn("弱め合う（節線 m = 0）", page.readout())
            before = page.readout()
            page.el("Command3").send_keys(Keys.SHIFT, Keys.ARROW_RIGHT)
            self.assertNotEqual(page.readout(), before)
            # Typed in a box, P and the arrows are the box's.
            box = page.el("Text3")
            box.send_keys(Keys.END, "p", Keys.ARROW_LEFT)
            self.assertEqual(box.get_attribute("value"), "100p")
            page.el("Command3").send_keys(Keys.ESCAPE)
            self.assertEqual(page.js("return window.sarvelTest.shapes(1)"), [])
            self.assertNotIn("点 P", page.el("picture").get_attribute("aria-label"))
            # A finger held on the picture opens the menu and leaves P as it
            # was: none where there was none, the old one where there was.
            box = page.js("return document.getElementById('picture').getBoundingClientRect()")

            def hold(x, y):
                point = [{"x": box["left"] + x, "y": box["top"] + y}]
                driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                       {"type": "touchStart", "touchPoints": point})
                time.sleep(1.0)
                driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                       {"type": "touchEnd", "touchPoints": []})

            def ring():
                return page.js("return window.sarvelTest.shapes(1)"
                               ".filter((s) => s.kind === 'circle').map((s) => s.at)")
            for before in ([], [[300, 400]]):
                if before:
                    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
                        "type": "touchStart",
                        "touchPoints": [{"x": box["left"] + 300, "y": box["top"] + 400}]})
                    driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                           {"type": "touchEnd", "touchPoints": []})
                self.assertEqual(ring()[:1], before)
                hold(500, 300)
                self.assertFalse(page.el("extrasMenu").get_attribute("hidden"), before)
                self.assertEqual(ring()[:1], before)
                driver.switch_to.active_element.send_keys(Keys.ESCAPE)
        finally:
            driver.quit()

    def check_the_picture_saved(self, driver, page, over_it=True):
        """画像として保存: a PNG of the picture as shown, P's readout and its
        graph over the frame (when over_it), each pixel elsewhere the
        frame's; the clock stopped for it and started again."""
        folder = os.path.abspath("web_page_test_downloads")
        os.makedirs(folder, exist_ok=True)
        saved = os.path.join(folder, "sarvel.png")
        if os.path.exists(saved):
            os.remove(saved)
        driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                               {"behavior": "allow", "downloadPath": folder})
        page.stop()
        page.el("menuButton").click()
        self.assertEqual(page.el("saveImage").get_attribute("role"), "menuitem")
        self.assertIsNone(page.el("saveImage").get_attribute("aria-checked"))
        page.el("saveImage").click()
        deadline = time.time() + 10
        while not os.path.exists(saved):
            self.assertLess(time.time(), deadline, "no download")
            time.sleep(0.1)
        time.sleep(0.3)  # written whole
        with open(saved, "rb") as png:
            width, height, rgba = png_rgba(png.read())
        frame_w, frame_h, frame, _ = page.pixels()
        self.assertEqual((width, height), (frame_w, frame_h))
        over = page.js("""
            const out = [];
            for (const id of ['below', 'above']) {
              const c = document.getElementById(id);
              if (c.width === 0) continue;  // nothing on it
              const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
              const painted = [];
              for (let i = 3; i < d.length; i += 4) if (d[i]) painted.push((i - 3) / 4 + c.width * 0);
              out.push([c.width, painted]);
            }
            return out;""")
        covered = set()
        for layer_width, painted in over:
            for i in painted:
                covered.add((i % layer_width, i // layer_width))
        if over_it:
            self.assertGreater(len(covered), 500, "the readout and the graph")
        differ = 0
        for y in range(height):
            for x in range(width):
                i = (y * width + x) * 4
                if rgba[i:i + 3] != frame[i:i + 3]:
                    differ += 1
                    self.assertIn((x, y), covered, f"a pixel of the frame changed at {x},{y}")
        if not over_it:
            self.assertEqual(differ, 0)
            page.el("Command6").click()
            return
        self.assertGreater(differ, 500)
        # 画像をコピー: the same picture on the clipboard.
        driver.execute_cdp_cmd("Browser.grantPermissions", {"permissions": [
            "clipboardReadWrite", "clipboardSanitizedWrite"]})
        page.el("menuButton").click()
        page.el("copyImage").click()
        copied = driver.execute_async_script("""
            const done = arguments[0];
            setTimeout(() => navigator.clipboard.read().then(async (items) => {
              const b = new Uint8Array(await (await items[0].getType('image/png')).arrayBuffer());
              let s = '';
              for (let i = 0; i < b.length; i += 32768)
                s += String.fromCharCode.apply(null, b.subarray(i, i + 32768));
              done(btoa(s));
            }).catch((e) => done(String(e))), 500);""")
        self.assertEqual(png_rgba(base64.b64decode(copied)), (width, height, rgba))
        page.el("Command6").click()  # the clock again

    def test_the_worksheet_printed(self):
        """印刷…: the sheet alone on the paper chosen, at true scale, by the
        menu (the browser's print stubbed) and by the browser's own print
        (its beforeprint, which headless printing does not send)."""
        driver = driver_for(900, 700)
        try:
            page = Page(driver, "sarvel11", "#distance=5.5")
            page.js("window.print = () => { window.printed = (window.printed || 0) + 1; };")
            rows = [  # how it is printed, paper in mm, the sources' row, cm a unit
                ("menu", (297, 210), 116, 1),
                ("browser", (364, 257), 139.5, 2),
            ]
            for how, (width, height), row_mm, cm in rows:
                if how == "menu":
                    page.el("menuButton").click()
                    page.el("print").click()
                    self.assertEqual(page.js("return window.printed"), 1)
                else:
                    for item in ("paperB4", "scaleTwo"):
                        page.el("menuButton").click()
                        page.el(item).click()
                    page.js("window.dispatchEvent(new Event('afterprint'));"
                            "window.dispatchEvent(new Event('beforeprint'));")
                    self.assertEqual(page.js("return window.printed"), 1, "printed once only")
                pdf = driver.execute_cdp_cmd("Page.printToPDF", {"preferCSSPageSize": True})
                name = os.path.abspath("web_page_test_sheet_" + how)
                with open(name + ".pdf", "wb") as out:
                    out.write(base64.b64decode(pdf["data"]))
                info = subprocess.run(["pdfinfo", name + ".pdf"], capture_output=True,
                                      text=True, check=True).stdout
                self.assertIn("Pages:           1", info)
                size = [float(v) for v in
                        info.split("Page size:")[1].split("pts")[0].split(" x ")]
                self.assertAlmostEqual(size[0] * 25.4 / 72, width, delta=1)
                self.assertAlmostEqual(size[1] * 25.4 / 72, height, delta=1)
                words = subprocess.run(["pdftotext", name + ".pdf", "-"], capture_output=True,
                                       text=True, check=True).stdout
                self.assertEqual(words.strip(), "", "nothing of the page but the sheet")
                subprocess.run(["pdftoppm", "-r", "100", "-gray", "-singlefile",
                                name + ".pdf", name], check=True)
                with open(name + ".pgm", "rb") as grey:
                    data = grey.read()
                magic, w, h, _, pixels = data.split(maxsplit=4)
                w, h = int(w), int(h)
                per_mm = 100 / 25.4
                y = int(row_mm * per_mm)
                line = pixels[y * w:(y + 1) * w]
                marks, start = [], None
                for x in range(w + 1):
                    dark = x < w and line[x] < 128
                    if dark and start is None:
                        start = x
                    if not dark and start is not None:
                        if 2 * per_mm <= x - start < 5 * per_mm:
                            marks.append((start + x - 1) / 2)
                        start = None
                self.assertEqual(len(marks), 2, how)
                self.assertAlmostEqual((marks[1] - marks[0]) / per_mm, 55 * cm, delta=0.55 * cm)
                self.assertAlmostEqual((marks[0] + marks[1]) / 2 / per_mm, width / 2, delta=1)
                heading = pixels[int(12 * per_mm) * w:int(30 * per_mm) * w]
                self.assertGreater(sum(1 for v in heading if v < 128), 500, "the heading")
            page.js("window.dispatchEvent(new Event('afterprint'))")
            self.assertEqual(page.js("return document.getElementById('sheet').width"), 0)
        finally:
            driver.quit()

    def test_the_waves_at_p_seen_and_heard(self):
        """The menu's switches by mouse and the tone's key: the graph beside
        the readout, the orders on the picture, and the tone loud on an
        antinodal line and all but silent on a nodal one."""
        driver = driver_for(900, 700)
        try:
            page = Page(driver, "sarvel11", "#antinodal=1&nodal=1&speed=50")
            self.check_the_picture_saved(driver, page, over_it=False)
            for item in ("lineOrders", "probeGraph"):
                page.el("menuButton").click()
                page.el(item).click()
                self.assertEqual(page.el(item).get_attribute("aria-checked"), "true")
            self.assertEqual(page.el("probeTone").get_attribute("role"), "menuitemcheckbox")
            self.assertIn("m = 0", page.texts(0))
            canvas = page.el("picture")
            size = canvas.size

            def put_p(x, y):
                ActionChains(driver).move_to_element_with_offset(
                    canvas, x - size["width"] // 2, y - size["height"] // 2).click().perform()

            put_p(366, 330)  # on the central line
            deadline = time.time() + 20
            while "まだ" in page.readout():  # the fronts pass P
                self.assertLess(time.time(), deadline)
                time.sleep(0.1)
            self.check_the_picture_saved(driver, page)
            page.el("Command1").send_keys("s")  # the tone, by its key
            self.assertEqual(page.el("probeTone").get_attribute("aria-checked"), "true")
            # The sum, twice as tall as each wave: from near the plot's top
            # to near its bottom, once a whole period has come since both
            # waves arrived; painted in black where the program put it.
            script = """
                const shapes = window.sarvelTest.shapes(1);
                const plot = shapes.find((s) => s.kind === 'rect' && s.box[2] === 200).box;
                const sum = shapes.find((s) => s.kind === 'polyline' && s.pen === 2.5);
                const ys = sum.points.map((p) => (p[1] - plot[1]) / plot[3]);
                const [x, y] = sum.points[60];
                const c = document.getElementById('above');
                const r = window.devicePixelRatio;
                const ink = c.getContext('2d').getImageData(Math.round(x * r), Math.round(y * r), 1, 1).data;
                return [Math.min(...ys), Math.max(...ys), ink[0] + ink[1] + ink[2], ink[3]];"""
            deadline = time.time() + 20
            rows = page.js(script)
            while rows[1] <= 0.85 and time.time() < deadline:
                time.sleep(0.1)
                rows = page.js(script)
            self.assertLess(rows[0], 0.35)
            self.assertGreater(rows[1], 0.85)
            self.assertLess(rows[2], 150)
            self.assertGreater(rows[3], 200)
            self.assertIn("同じ向きにそろって届き、振れ幅は 2 倍",
                          canvas.get_attribute("aria-label"))

            def rms():
                return page.js("""
                    const a = window.sarvelTest.audio.analyser;
                    const b = new Float32Array(a.fftSize);
                    a.getFloatTimeDomainData(b);
                    let s = 0;
                    for (const v of b) s += v * v;
                    return Math.sqrt(s / b.length);""")

            def heard(wanted):
                """The RMS once `wanted` holds of it, or the last within 5 s:
                a loaded machine starts the audio late."""
                deadline = time.time() + 5
                while True:
                    value = rms()
                    if wanted(value) or time.time() > deadline:
                        return value
                    time.sleep(0.1)
            loud = heard(lambda v: v > 0.15)
            self.assertGreater(loud, 0.15)
            put_p(366, 330)  # removes it: silence
            put_p(387, 330)  # on the first nodal line, 0.51λ
            self.assertLess(heard(lambda v: v < 0.1 * loud), 0.1 * loud)
        finally:
            driver.quit()

    def test_screen_reader_tree(self):
        driver = driver_for(900, 700)
        try:
            page = Page(driver, "sarvel11")
            page.stop()
            tree = driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]

            def node(name, role=None):
                for n in tree:
                    if n.get("name", {}).get("value") == name and (
                            role is None or n.get("role", {}).get("value") == role):
                        return n
                return None

            def prop(n, key):
                for p in n.get("properties", []):
                    if p["name"] == key:
                        return p["value"].get("value")
                return None

            for name in ("駒送り", "腹線", "節線", "山と谷", "リセット", "自動/手動", "位相"):
                self.assertIsNotNone(node(name, "button"), name)
            self.assertEqual(prop(node("腹線", "button"), "pressed"), "false")
            for name in ("波長", "距離", "点の大きさ"):
                box = node(name, "textbox")
                self.assertIsNotNone(box, name)
            speed = node("速さ", "slider")
            self.assertIsNotNone(speed)
            self.assertEqual(speed.get("value", {}).get("value"), 800)
            image = [n for n in tree
                     if n.get("role", {}).get("value") in ("img", "image")]
            self.assertEqual(len(image), 1)
            self.assertEqual(image[0]["name"]["value"],
                             "まだ何も描かれていません。駒送りを押すか、"
                             "波が動き出すのを待ってください。")
            # A switch announces the picture; a tick does not.
            page.js("document.getElementById('announce').textContent = ''")
            page.el("Command3").click()  # the first frame reads the boxes
            page.js("document.getElementById('announce').textContent = ''")
            page.el("Command3").click()
            self.assertEqual(page.js(
                "return document.getElementById('announce').textContent"), "")
            page.el("Command1").click()
            said = page.js("return document.getElementById('announce').textContent")
            self.assertIn("腹線", said)
            page.js("document.getElementById('announce').textContent = ''")
            page.el("Command6").click()  # running again
            time.sleep(2.0)
            self.assertGreater(page.js("return window.sarvelTest.ticks"), 0)
            self.assertEqual(page.js("return document.getElementById('announce').textContent"), "")
            # Each box's label is tied to it.
            for box, caption in (("Text1", "波長"), ("Text2", "距離"),
                                 ("Text3", "点の大きさ"), ("HScroll1", "速さ")):
                self.assertEqual(page.js(
                    f"return document.querySelector('label[for={box}]').textContent"),
                    caption)
        finally:
            driver.quit()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
