#!/usr/bin/python3
"""The web page on phones: played by touch upright, on the board made for
it, and turned, on the desktop's; fitted to the page, every text legible and
every control a finger's target, no zoom, scroll or menu from the fingers,
installable, and playing offline after one visit. In Chromium (the default),
Firefox or WebKit: only Chromium emulates a touch screen; Firefox taps with
touch pointers, WebKit clicks (engines.py).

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
from board import START, STATE  # noqa: E402

ENGINE = engines.engine_argument(sys.argv)
SITE, TABLES = sys.argv[1], json.load(open(sys.argv[2]))
BOARD, RULES, SOLUTION = TABLES["forms"]
PORTRAIT, LANDSCAPE = (360, 740), (740, 360)
# Phones held upright, each at a device pixel ratio of its own.
UPRIGHT = [((360, 740), 2), ((390, 844), 3), ((412, 915), 2.625)]
UPRIGHT_SIZES = {u["name"]: (u["width"], u["height"]) for u in TABLES["upright"]}
FINGER, LEGIBLE = TABLES["fingerPixels"], 12

PLACE = "(() => {const r = document.getElementById('%s').getBoundingClientRect(); return [r.x, r.y, r.width, r.height]})()"
LAYOUT_SIZE = "(() => {const f = document.getElementById('%s'); return [f.offsetWidth, f.offsetHeight]})()"
# What a player on a phone meets in the front form and the language link: every
# text's size on screen (its font's, times the scale its form is drawn at),
# a finger's target around the middle of every control that all answers to
# it, no two controls over each other, and all of it inside its form and the
# page. The problems, one a line.
AUDIT = """((formId, finger, legible) => {
  const problems = [], form = document.getElementById(formId);
  const shown = (e) => e.getClientRects().length > 0;
  const scaleOf = (e) => { const f = e.closest('.form'); return f ? f.getBoundingClientRect().width / f.offsetWidth : 1; };
  const name = (e) => e.id || e.textContent;
  const inside = (r, box, what) => {
    if (r.left < box.left - 0.5 || r.top < box.top - 0.5 || r.right > box.right + 0.5 || r.bottom > box.bottom + 0.5)
      problems.push(what);
  };
  const page = {left: 0, top: 0, right: innerWidth, bottom: innerHeight};
  const frame = form.getBoundingClientRect();
  inside(frame, page, formId + ' leaves the page');
  const controls = Array.from(form.querySelectorAll('[data-i]')).filter((e) => shown(e) && !e.classList.contains('shape'));
  const links = Array.from(document.querySelectorAll('#languages a'));
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node; (node = walker.nextNode());) {
    const e = node.parentElement;
    if (!node.textContent.trim() || !shown(e) || !(form.contains(e) || e.closest('#languages'))) continue;
    const px = parseFloat(getComputedStyle(e).fontSize) * scaleOf(e);
    if (px < legible - 1e-9) problems.push(JSON.stringify(node.textContent) + ' is ' + px.toFixed(2) + ' px high');
    const range = document.createRange();
    range.selectNodeContents(node);
    for (const r of range.getClientRects()) {
      inside(r, page, JSON.stringify(node.textContent) + ' leaves the page');
      if (form.contains(e)) inside(r, frame, JSON.stringify(node.textContent) + ' leaves ' + formId);
    }
  }
  const reach = finger / 2 - 0.01;
  for (const e of [...controls.filter((c) => c.tagName === 'BUTTON'), ...links]) {
    const r = e.getBoundingClientRect(), x = r.left + r.width / 2, y = r.top + r.height / 2;
    for (const dx of [-reach, 0, reach]) for (const dy of [-reach, 0, reach]) {
      const hit = document.elementFromPoint(x + dx, y + dy);
      if (!hit || hit.closest('button, a') !== e) {
        problems.push(name(e) + ' misses a tap at ' + dx.toFixed(1) + ', ' + dy.toFixed(1) + ': ' + (hit && hit.id));
        break;
      }
    }
  }
  const all = [...controls, ...links];
  for (const e of controls) inside(e.getBoundingClientRect(), frame, name(e) + ' leaves ' + formId);
  for (const e of all) inside(e.getBoundingClientRect(), page, name(e) + ' leaves the page');
  for (let i = 0; i < all.length; ++i) for (let j = i + 1; j < all.length; ++j) {
    const a = all[i].getBoundingClientRect(), b = all[j].getBoundingClientRect();
    if (Math.min(a.right, b.right) - Math.max(a.left, b.left) > 0.5 && Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 0.5)
      problems.push(name(all[i]) + ' and ' + name(all[j]) + ' overlap');
  }
  return problems.join('\\n');
})('%s', %d, %d)"""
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

    def open_page(self, size, ratio=3, page=""):
        # WebKitGTK's ratios are whole numbers (GDK_SCALE): the nearest.
        if ENGINE == "webkit":
            ratio = round(ratio)
        self.browser.size(*size, ratio, mobile=True)
        self.browser.navigate(self.server.url + page)

    def state(self):
        return self.browser.evaluate(STATE)

    def point(self, form, name, offset=None):
        """Where the control is drawn: its middle, or `offset` (x, y in the
        form's own pixels) from its top-left corner."""
        x, y, width, height = self.browser.evaluate(PLACE % (form["name"] + "-" + name))
        if offset is None:
            return x + width / 2, y + height / 2
        fx, _, fw, _ = self.browser.evaluate(PLACE % form["name"])
        scale = fw / self.browser.evaluate(LAYOUT_SIZE % form["name"])[0]
        return x + offset[0] * scale, y + offset[1] * scale

    def tap_control(self, form, name):
        """A tap at the middle of the control, wherever the form is drawn and
        at whatever scale."""
        self.press(*self.point(form, name))

    def assertWhole(self, form, size):
        """The form inside the page, in its layout for the page (upright on a
        phone held upright, else the desktop's), as large as the page allows:
        the desktop's never larger than on the desktop."""
        upright = size[1] > size[0] and size[0] < BOARD["width"]
        own = UPRIGHT_SIZES[form["name"]] if upright else (form["width"], form["height"])
        layout = self.browser.evaluate(LAYOUT_SIZE % form["name"])
        self.assertEqual(layout[0], own[0])
        if own[1]:
            self.assertEqual(layout[1], own[1])
        x, y, width, height = self.browser.evaluate(PLACE % form["name"])
        self.assertGreaterEqual(x, 0)
        self.assertGreaterEqual(y, 0)
        self.assertLessEqual(x + width, size[0] + 0.01)
        self.assertLessEqual(y + height, size[1] + 0.01)
        self.assertAlmostEqual(width / height, layout[0] / layout[1], places=2)
        scale = min(size[0] / layout[0], size[1] / layout[1])
        self.assertAlmostEqual(width, layout[0] * (scale if upright else min(1, scale)), delta=0.5)

    def assertFingerFriendly(self, form):
        # A control answers a finger's whole target under a coarse pointer,
        # which only an emulated touch screen gives: elsewhere its middle.
        finger = FINGER if "touch screen" in self.browser.features else 0
        self.assertEqual(self.browser.evaluate(AUDIT % (form["name"], finger, LEGIBLE)), "")

    def test_win_by_taps(self):
        for size, ratio in [*UPRIGHT, (LANDSCAPE, 3)]:
            with self.subTest(size=size, ratio=ratio):
                upright = (size, ratio) in UPRIGHT
                self.open_page(size, ratio)
                self.assertWhole(BOARD, size)
                if upright:
                    self.assertFingerFriendly(BOARD)
                for trips, name in enumerate(TABLES["solutionClicks"], 1):
                    self.tap_control(BOARD, name)
                    self.assertEqual(self.state()["trips"], str(trips), name)
                self.assertEqual(self.state()["banks"], "RRRR")
                self.assertTrue(self.state()["banner"])
                if upright:
                    self.assertFingerFriendly(BOARD)
                self.tap_control(BOARD, "Button1")
                self.assertEqual({k: self.state()[k] for k in START}, START)
                self.assertEqual(self.browser.evaluate(VIEWPORT), [1, 0, 0, 0, 0])

    def test_panels_by_taps(self):
        for size, ratio in [*UPRIGHT, (LANDSCAPE, 3)]:
            with self.subTest(size=size, ratio=ratio):
                upright = (size, ratio) in UPRIGHT
                self.open_page(size, ratio)
                self.tap_control(BOARD, "Image1")
                self.assertTrue(self.state()["rules"])
                self.assertWhole(RULES, size)
                if upright:
                    self.assertFingerFriendly(RULES)
                self.tap_control(RULES, "Button1")
                self.assertTrue(self.state()["solution"])
                self.assertWhole(SOLUTION, size)
                if upright:
                    self.assertFingerFriendly(SOLUTION)
                    # The animation as wide as the page.
                    width = self.browser.evaluate(PLACE % "Form3-RxGIFAnimator1")[2]
                    self.assertAlmostEqual(width, size[0], delta=1)
                self.tap_control(SOLUTION, "Image3")
                self.assertFalse(self.state()["solution"])
                self.tap_control(RULES, "Image1")
                self.assertFalse(self.state()["rules"])

    @engines.needs(ENGINE, "touch screen")
    def test_fingers_neither_zoom_scroll_nor_select(self):
        # Gestures as the browser itself recognises them from a touch screen.
        self.open_page(PORTRAIT)
        self.browser.evaluate("document.addEventListener('contextmenu', e => window.menuLeft = !e.defaultPrevented)")
        gx, gy = self.point(BOARD, "chevre1")
        # Between Vincent's two places, where nothing answers a tap.
        rx, ry = self.point(BOARD, "Shape3")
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
                px, py = self.point(form, name, (4, 4))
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

    def test_upright_in_each_language(self):
        # The narrowest phone, where the longest texts wrap the most: the
        # longest message, the rules and the solution.
        size, ratio = UPRIGHT[0]
        for page in ("", "en.html"):
            with self.subTest(page=page or "index.html"):
                self.open_page(size, ratio, page)
                self.assertFingerFriendly(BOARD)
                self.tap_control(BOARD, "Vincent1")
                self.assertTrue(self.state()["message"])
                self.assertFingerFriendly(BOARD)
                self.tap_control(BOARD, "Image1")
                self.assertFingerFriendly(RULES)
                self.tap_control(RULES, "Button1")
                self.assertFingerFriendly(SOLUTION)

    def test_turned_phones_keep_the_desktop_board(self):
        # Every control where a desktop-sized page has it, from the board's
        # corner, at the board's own size; the right bank shown too.
        where = ("(() => {const b = document.getElementById('Form1').getBoundingClientRect();"
                 " return Array.from(document.querySelectorAll('#Form1 [data-i]:not([hidden])'), (e) => {"
                 " const r = e.getBoundingClientRect(), s = getComputedStyle(e);"
                 " return [e.id, r.x - b.x, r.y - b.y, r.width, r.height, s.fontSize, s.whiteSpace, s.transform]})})()")

        def board(size, mobile):
            self.browser.size(*size, 3, mobile=mobile)
            self.browser.navigate(self.server.url)
            for name in TABLES["solutionClicks"][:3]:
                self.tap_control(BOARD, name)
            self.assertEqual(self.browser.evaluate(PLACE % "Form1")[2:], [BOARD["width"], BOARD["height"]])
            return self.browser.evaluate(where)
        desktop = board((1280, 800), False)
        for size in (LANDSCAPE, (844, 390), (915, 412)):
            with self.subTest(size=size):
                self.assertEqual(board(size, True), desktop)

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
        # already draw the board where the script then keeps it. (With
        # scripts off there is no board: the page is served without the
        # game's script instead.)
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
                # The game never started: the input kept for it is still waiting.
                self.assertEqual(self.browser.evaluate("typeof rivanelleEarlyInput"), "function")
                first = self.browser.evaluate(PLACE % BOARD["name"])
                self.browser.navigate(self.server.url)
                self.assertWhole(BOARD, size)
                self.assertEqual(first, self.browser.evaluate(PLACE % BOARD["name"]))

    @engines.needs(ENGINE, "network control")
    def test_tap_before_the_game_is_ready(self):
        # Tapped as soon as the board shows, the game's script held back
        # meanwhile: the goat crosses once it comes, once.
        self.browser.call("Network.enable")
        self.browser.call("Network.setBypassServiceWorker", bypass=True)
        self.browser.call("Network.clearBrowserCache")
        self.browser.call("Fetch.enable", patterns=[{"urlPattern": "*/rivanelle.js"}])
        self.addCleanup(self.browser.call, "Network.setBypassServiceWorker", bypass=False)
        self.addCleanup(self.browser.call, "Fetch.disable")
        self.browser.size(*PORTRAIT, 3, mobile=True)
        self.browser.events.clear()
        self.browser.call("Page.navigate", url=self.server.url)
        self.browser.wait_for("performance.getEntriesByName('first-contentful-paint').length > 0")
        self.tap_control(BOARD, "chevre1")
        request = self.browser.wait_event("Fetch.requestPaused")["params"]["requestId"]
        self.browser.call("Fetch.continueRequest", requestId=request)
        self.browser.wait_for("document.documentElement.dataset.ready === '1'")
        self.assertEqual((self.state()["banks"], self.state()["trips"]), ("RLRL", "1"))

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
            # The other language's page, kept as well.
            browser.navigate(server.url + "?lang=en")
            browser.key("g", "KeyG")
            self.assertEqual([browser.evaluate("document.documentElement.lang"), browser.evaluate(STATE)["trips"]],
                             ["en", "1"])
            browser.navigate(server.url + "?lang=fr")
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
