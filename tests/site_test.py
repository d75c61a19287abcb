#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The site as a school serves it and a pupil meets it: built from the
site's pages into the build tree, served from 127.0.0.1, opened in Chromium
with a lesson's link, its QR code read back by zbarimg, then opened again
with the server stopped and the network cut.

usage: site_test.py SOURCE_DIR SITE_PAGES_DIR"""
import json
import os
import socket
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
SOURCE, PAGES = sys.argv[1], sys.argv[2]
sys.argv[1:] = [PAGES, ""]  # what web_page_test reads
import web_page_test as pages  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

SITE = os.path.abspath("site_test_site")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class SiteTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        subprocess.run(["/usr/bin/python3", os.path.join(SOURCE, "web", "site", "make_site.py"),
                        PAGES, SOURCE, SITE], check=True)

    def files(self):
        out = []
        for folder, _, names in os.walk(SITE):
            for name in names:
                path = os.path.relpath(os.path.join(folder, name), SITE)
                if not name.endswith(".gz") and path != "sw.js":
                    out.append(path)
        return sorted(out)

    def test_the_worker_keeps_every_file_and_the_manifest_names_the_program(self):
        with open(os.path.join(SITE, "sw.js"), encoding="utf-8") as worker:
            text = worker.read()
        kept = json.loads(text.split("const FILES = ", 1)[1].split(";\n", 1)[0])
        self.assertEqual(sorted(f for f in kept if f != "./"), self.files())
        with open(os.path.join(SITE, "manifest.webmanifest"), encoding="utf-8") as m:
            manifest = json.load(m)
        self.assertEqual(manifest["name"], "波の干渉")
        self.assertTrue(os.path.exists(os.path.join(SITE, manifest["start_url"])))
        for icon in manifest["icons"]:
            self.assertTrue(os.path.exists(os.path.join(SITE, icon["src"])), icon)
        self.assertTrue(any(i["sizes"] in ("256x256", "any") for i in manifest["icons"]))
        for page in (f for f in self.files() if f.endswith(".html")):
            with open(os.path.join(SITE, page), encoding="utf-8") as p:
                head = p.read().split("</head>")[0]
            self.assertIn('rel="manifest"', head, page)
            self.assertIn('rel="icon"', head, page)
        for name in ("sarvel11.wasm", "sarvel11.html"):
            self.assertTrue(os.path.exists(os.path.join(SITE, name + ".gz")))

    def test_served_then_offline(self):
        port = free_port()
        server = subprocess.Popen(
            ["/usr/bin/python3", "-m", "http.server", str(port), "--bind", "127.0.0.1",
             "--directory", SITE], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        driver = pages.driver_for(1000, 760)
        try:
            base = f"http://127.0.0.1:{port}/"
            deadline = time.time() + 10
            while True:
                try:
                    socket.create_connection(("127.0.0.1", port), 1).close()
                    break
                except OSError:
                    self.assertLess(time.time(), deadline, "the server did not start")
                    time.sleep(0.1)
            page = pages.Page.__new__(pages.Page)
            page.driver, page.program = driver, "sarvel11"
            # Its program cut off on the way: the line that said it was
            # coming goes, and the page says why instead.
            driver.execute_cdp_cmd("Network.enable", {})
            driver.execute_cdp_cmd("Network.setBlockedURLs", {"urls": ["*.wasm"]})
            driver.get(base + "sarvel6.html")
            deadline = time.time() + 20
            while page.js("return document.getElementById('failure').hidden"):
                self.assertLess(time.time(), deadline, "no failure was shown")
                time.sleep(0.1)
            self.assertIsNone(page.js("return document.getElementById('loading')"))
            driver.execute_cdp_cmd("Network.setBlockedURLs", {"urls": []})
            driver.get(base + "sarvel11.html#probe=5500,6000&graph=1&orders=1&antinodal=1&run=0")
            pages.wait_ready(driver)
            self.assertIsNone(page.js("return document.getElementById('loading')"))
            # The lesson as the link left it: P read, its graph, stopped.
            self.assertIn("λ", page.readout())
            self.assertIn("いま", page.texts(1))
            self.assertEqual(page.js("return window.sarvelTest.ticks"), 0)
            # The class's QR code: the page's own address, set-up and all.
            page.el("menuButton").click()
            page.el("qrCode").click()
            shot = os.path.abspath("site_test_qr.png")
            driver.save_screenshot(shot)
            read = subprocess.run(["zbarimg", "-q", "--raw", shot], capture_output=True,
                                  text=True).stdout.strip()
            page.hash()  # the address caught up
            self.assertEqual(read, page.js("return location.href"))
            self.assertIn("probe=5500,6000", read)
            self.assertIn("QR", page.el("picture").get_attribute("aria-label"))
            page.el("Command1").send_keys(Keys.ESCAPE)
            self.assertNotIn("QR", page.el("picture").get_attribute("aria-label"))
            deadline = time.time() + 20
            while not page.js("return !!navigator.serviceWorker.controller"):
                self.assertLess(time.time(), deadline, "no worker took the page")
                time.sleep(0.2)
            kept = driver.execute_async_script("""
                const done = arguments[0];
                caches.keys().then(async (names) => {
                  const keys = await (await caches.open(names[0])).keys();
                  done(keys.map((r) => new URL(r.url).pathname.slice(1)));
                });""")
            self.assertEqual(sorted(k for k in kept if k), self.files())
            # The network gone: every page still opens and runs.
            server.kill()
            server.wait()
            driver.execute_cdp_cmd("Network.enable", {})
            driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
                "offline": True, "latency": 0, "downloadThroughput": -1,
                "uploadThroughput": -1})
            driver.get(base + "sarvel6.html#lang=en")
            pages.wait_ready(driver)
            self.assertEqual(page.el("Command2").text, "Nodal")
            for name, words in (("index.html", "六ボタン版"), ("teacher-notes.ja.html", "腹線")):
                driver.get(base + name)
                self.assertIn(words, driver.find_element("tag name", "body").text)
        finally:
            driver.quit()
            server.kill()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
