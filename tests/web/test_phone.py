#!/usr/bin/python3
"""The web page on phones: played by touch in portrait and landscape, fitted
to the page, no zoom, scroll or menu from the fingers, installable, and
playing offline after one visit. In Chromium (the default), Firefox or
WebKit: only Chromium emulates a touch screen; Firefox taps with touch
pointers, WebKit clicks (engines.py).

    test_phone.py [--engine chromium|firefox|webkit] SITE LAYOUT.json
"""
import json
import os
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import engines  # noqa: E402
from board import START, STATE, control  # noqa: E402

ENGINE = engines.engine_argument(sys.argv)
SITE, TABLES = sys.argv[1], json.load(open(sys.argv[2]))
BOARD, RULES, SOLUTION = TABLES["forms"]
PORTRAIT, LANDSCAPE = (360, 740), (740, 360)

PLACE = "(() => {const r = document.getElementById('%s').getBoundingClientRect(); return [r.x, r.y, r.width, r.height]})()"
VIEWPORT = "[visualViewport.scale, visualViewport.pageLeft, visualViewport.pageTop, scrollX, scrollY]"


class Phone(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = cdp.Server(SITE)
        cls.browser = engines.launch(ENGINE, touch=True)
        # A finger where the engine has one, else the mouse.
        cls.press = cls.browser.tap if "tap" in cls.browser.features else cls.browser.click

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()

    def open_page(self, size, ratio=3):
        self.browser.size(*size, ratio, mobile=True)
        self.browser.navigate(self.server.url)

    def state(self):
        return self.browser.evaluate(STATE)

    def tap_control(self, form, name):
        """A tap at the middle of the control, wherever the form is drawn and
        at whatever scale."""
        x, y, width, _ = self.browser.evaluate(PLACE % form["name"])
        scale = width / form["width"]
        c = control(form, name)
        self.press(x + (c["left"] + c["width"] / 2) * scale, y + (c["top"] + c["height"] / 2) * scale)

    def assertWhole(self, form, size):
        x, y, width, height = self.browser.evaluate(PLACE % form["name"])
        self.assertGreaterEqual(x, 0)
        self.assertGreaterEqual(y, 0)
        self.assertLessEqual(x + width, size[0] + 0.01)
        self.assertLessEqual(y + height, size[1] + 0.01)
        self.assertAlmostEqual(width / height, form["width"] / form["height"], places=2)
        # As large as the page allows, never larger than on the desktop.
        scale = min(1, size[0] / form["width"], size[1] / form["height"])
        self.assertAlmostEqual(width, form["width"] * scale, delta=0.5)

    def test_win_by_taps(self):
        for size in (PORTRAIT, LANDSCAPE):
            with self.subTest(size=size):
                self.open_page(size)
                self.assertWhole(BOARD, size)
                for trips, name in enumerate(TABLES["solutionClicks"], 1):
                    self.tap_control(BOARD, name)
                    self.assertEqual(self.state()["trips"], str(trips), name)
                self.assertEqual(self.state()["banks"], "RRRR")
                self.assertTrue(self.state()["banner"])
                self.tap_control(BOARD, "Button1")
                self.assertEqual({k: self.state()[k] for k in START}, START)
                self.assertEqual(self.browser.evaluate(VIEWPORT), [1, 0, 0, 0, 0])

    def test_panels_by_taps(self):
        for size in (PORTRAIT, LANDSCAPE):
            with self.subTest(size=size):
                self.open_page(size)
                self.tap_control(BOARD, "Image1")
                self.assertTrue(self.state()["rules"])
                self.assertWhole(RULES, size)
                self.tap_control(RULES, "Button1")
                self.assertTrue(self.state()["solution"])
                self.assertWhole(SOLUTION, size)
                self.tap_control(SOLUTION, "Image3")
                self.assertFalse(self.state()["solution"])
                self.tap_control(RULES, "Image1")
                self.assertFalse(self.state()["rules"])

    @engines.needs(ENGINE, "touch screen")
    def test_fingers_neither_zoom_scroll_nor_select(self):
        # Gestures as the browser itself recognises them from a touch screen.
        self.open_page(PORTRAIT)
        self.browser.evaluate("document.addEventListener('contextmenu', e => window.menuLeft = !e.defaultPrevented)")
        x, y, width, height = self.browser.evaluate(PLACE % "Form1")
        scale = width / BOARD["width"]
        goat = control(BOARD, "chevre1")
        gx, gy = x + (goat["left"] + goat["width"] / 2) * scale, y + (goat["top"] + goat["height"] / 2) * scale
        river = control(BOARD, "Shape3")
        rx, ry = x + (river["left"] + river["width"] / 2) * scale, y + (river["top"] + river["height"] / 2) * scale
        touch = {"gestureSourceType": "touch"}
        cases = [
            ("double tap", "Input.synthesizeTapGesture", dict(x=rx, y=ry, tapCount=2)),
            ("swipe", "Input.synthesizeScrollGesture", dict(x=rx, y=ry, xDistance=-120, yDistance=-200)),
            ("pinch over the goat", "Input.synthesizePinchGesture", dict(x=gx, y=gy, scaleFactor=2.5)),
            # The browser's own long press lasts a second: held a little longer.
            ("long press on the goat", "Input.synthesizeTapGesture", dict(x=gx, y=gy, duration=1200)),
        ]
        for name, method, params in cases:
            with self.subTest(name):
                self.browser.call(method, **params, **touch)
                self.assertEqual(self.browser.evaluate(VIEWPORT), [1, 0, 0, 0, 0])
                self.assertEqual(self.browser.evaluate("String(getSelection())"), "")
                self.assertFalse(self.browser.evaluate("window.menuLeft === true"), "a menu opened")
                if name.startswith("pinch"):
                    self.assertEqual(self.state()["banks"], "LLLL")

    def test_nothing_for_the_browser_under_a_finger(self):
        # What a phone's browser decides from, which a headless one does not
        # act on: under every finger, no pan, zoom or double-tap by the
        # browser, no selection, and the menu of a long press refused.
        self.open_page(PORTRAIT)
        self.browser.evaluate("document.addEventListener('contextmenu', e => window.menuLeft = !e.defaultPrevented)")
        opens = {"Form2": (BOARD, "Image1"), "Form3": (RULES, "Button1")}
        for form, name in ((BOARD, "Shape3"), (BOARD, "chevre1"), (BOARD, "Button1"), (BOARD, "Label3"),
                           (RULES, "Label5"), (SOLUTION, "RxGIFAnimator1")):
            if form["name"] in opens:
                self.tap_control(*opens.pop(form["name"]))
            with self.subTest(form=form["name"], control=name):
                fx, fy, fw, _ = self.browser.evaluate(PLACE % form["name"])
                c = control(form, name)
                scale = fw / form["width"]
                px, py = fx + (c["left"] + 4) * scale, fy + (c["top"] + 4) * scale
                chain = self.browser.evaluate(
                    "(() => {const out = []; for (let e = document.elementFromPoint(%f, %f); e; e = e.parentElement)"
                    " {const s = getComputedStyle(e); out.push([s.touchAction, s.userSelect || s.webkitUserSelect]);}"
                    " return out})()"
                    % (px, py))
                self.assertIn("none", [t for t, _ in chain], "the browser may pan or zoom here")
                # Firefox does not inherit user-select: "auto" takes the
                # parent's, as the standard has it.
                used = next((u for _, u in chain if u != "auto"), "auto")
                self.assertEqual(used, "none", "text can be selected here")
                self.browser.click(px, py, button=2)
                self.assertIs(self.browser.evaluate("window.menuLeft"), False, "a long press's menu would open")
                self.browser.evaluate("window.menuLeft = undefined")

    def test_resize_keeps_the_game(self):
        self.open_page(PORTRAIT)
        self.tap_control(BOARD, "chevre1")
        self.tap_control(BOARD, "Image1")
        for size in (LANDSCAPE, (1280, 800), PORTRAIT):
            with self.subTest(size=size):
                self.browser.size(*size, 3, mobile=True)
                self.browser.wait_for("innerWidth === %d" % size[0])
                # The page hears of a resize before its next frame.
                self.browser.evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")
                self.assertWhole(BOARD, size)
                self.assertWhole(RULES, size)
                state = self.state()
                self.assertEqual((state["banks"], state["trips"], state["rules"]), ("RLRL", "1", True))
        self.tap_control(RULES, "Image1")
        self.tap_control(BOARD, "Vincent3")
        self.assertEqual(self.state()["trips"], "2")

    def test_fitted_before_the_script_runs(self):
        # The script comes after the first frame: the stylesheet alone must
        # already draw the board where the script then keeps it.
        # The page as it stands before its script: served without it.
        scriptless = cdp.Server(SITE, withheld=["rivanelle.js"])
        self.addCleanup(scriptless.close)
        # Where the engine takes the ratio of two lengths known only at
        # layout; Firefox 140 cannot (153 can): its board waits for the script.
        divides = ("CSS.supports('left', 'calc(1px * tan(atan2(1cqw, 1px)))')"
                   " || CSS.supports('left', 'calc(1px * (1cqw / 1px))')")
        if ENGINE != "chromium" and not self.browser.evaluate(divides):
            self.skipTest("this %s divides no lengths known at layout: the board waits for the script"
                          % engines.NAMES[ENGINE])
        board = (BOARD["width"], BOARD["height"])
        for size in (PORTRAIT, LANDSCAPE, (320, 480), (361, 741), board, (board[0] - 1, 600), (1280, 800)):
            with self.subTest(size=size):
                self.browser.size(*size, 3, mobile=True)
                self.browser.navigate(scriptless.url, ready=False)
                first = self.browser.evaluate(PLACE % BOARD["name"])
                self.browser.navigate(self.server.url)
                self.assertWhole(BOARD, size)
                self.assertEqual(first, self.browser.evaluate(PLACE % BOARD["name"]))

    @engines.needs(ENGINE, "installability")
    def test_installable(self):
        self.open_page(PORTRAIT)
        self.browser.wait_for("navigator.serviceWorker.controller !== null")
        self.assertEqual(self.browser.call("Page.getInstallabilityErrors")["installabilityErrors"], [])
        manifest = self.browser.call("Page.getAppManifest")
        self.assertEqual(manifest.get("errors"), [])


class Offline(unittest.TestCase):
    def test_second_visit_without_network_and_a_new_build(self):
        folder = tempfile.mkdtemp(prefix="rivanelle-site-")
        shutil.copytree(SITE, folder, dirs_exist_ok=True)
        browser = engines.launch(ENGINE)
        server = cdp.Server(folder)
        try:
            browser.size(*PORTRAIT, 3, mobile=True)
            browser.navigate(server.url)
            browser.wait_for("navigator.serviceWorker.controller !== null")
            # The host gone: the game starts and plays from the copy.
            server.close()
            browser.navigate(server.url)
            browser.key("c", "KeyC")
            self.assertEqual(browser.evaluate(STATE)["trips"], "1")
            browser.key("F1")
            browser.key("s", "KeyS")
            browser.wait_for("Array.from(document.querySelectorAll('#Form3 img')).every(i => i.complete && i.naturalWidth)")
            server = cdp.Server(folder, server.port)
            # A new build on the server: the next visit shows it, every file of it.
            old = browser.evaluate("caches.keys()")
            index = os.path.join(folder, "index.html")
            with open(index, encoding="utf-8") as f:
                page = f.read()
            with open(index, "w", encoding="utf-8") as f:
                f.write(page.replace("<title>", '<meta name="build" content="new"><title>'))
            script = os.path.join(folder, "rivanelle.js")
            with open(script, "a", encoding="utf-8") as f:
                f.write("\nwindow.build = 'new';\n")
            sw = os.path.join(folder, "sw.js")
            with open(sw, encoding="utf-8") as f:
                worker = f.read()
            with open(sw, "w", encoding="utf-8") as f:
                f.write(worker.replace('const BUILD = "', 'const BUILD = "new-'))
            browser.navigate(server.url)
            browser.wait_for("document.querySelector('meta[name=build]') !== null", timeout=60)
            browser.wait_for("document.documentElement.dataset.ready === '1'")
            self.assertEqual(browser.evaluate("window.build"), "new")
            keys = browser.evaluate("caches.keys()")
            self.assertEqual(len(keys), 1)
            self.assertNotEqual(keys, old)
            self.assertTrue(keys[0].startswith("rivanelle-new-"))
        finally:
            browser.close()
            server.close()
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
