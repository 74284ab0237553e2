#!/usr/bin/python3
"""The web page played in a browser as a player would: clicks and keys,
what shows read back from the page, its pixels compared with the desktop
board's, its accessibility tree. In Chromium (the default), Firefox or
WebKit (engines.py says which cases each can run).

    test_page.py [--engine chromium|firefox|webkit] SITE LAYOUT.json [DESKTOP-SHOT-TOOL]
"""
import io
import json
import os
import subprocess
import sys
import tempfile
import unittest

from PIL import Image, ImageChops, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import engines  # noqa: E402
from board import BLACK, BLUE, LIME, START, STATE, control, subset  # noqa: E402

ENGINE = engines.engine_argument(sys.argv)
SITE, TABLES = sys.argv[1], json.load(open(sys.argv[2]))
SHOT_TOOL = sys.argv[3] if len(sys.argv) > 3 else None
BOARD, RULES, SOLUTION = TABLES["forms"]
WIDTH, HEIGHT = 800, 600
# How far a line of text may differ from the desktop's, softened (the mean
# grey step). The same glyphs at the same places: Chromium and Firefox shade
# their edges within 6.2 of the desktop, WebKitGTK draws the stems darker
# (the bold message line 8.2 off); that line one pixel over costs 21 in each.
TEXT_TOLERANCE = {"chromium": 8, "firefox": 8, "webkit": 10}


class Session(unittest.TestCase):
    """One server and one browser for the class, preferring LANGUAGES."""

    LANGUAGES = "fr-FR,fr"

    @classmethod
    def setUpClass(cls):
        cls.server = cdp.Server(SITE)
        cls.browser = engines.launch(ENGINE, languages=cls.LANGUAGES)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()


class Page(Session):

    def setUp(self):
        self.browser.size(WIDTH, HEIGHT)
        self.browser.navigate(self.server.url)

    def state(self):
        return self.browser.evaluate(STATE)

    def origin(self, form_name):
        return self.browser.evaluate(
            "(() => {const r = document.getElementById('%s').getBoundingClientRect(); return [r.x, r.y]})()"
            % form_name)

    def click_control(self, form, name):
        """A click at the middle of the place the layout gives the control."""
        x, y = self.origin(form["name"])
        c = control(form, name)
        self.browser.click(x + c["left"] + c["width"] / 2, y + c["top"] + c["height"] / 2)

    def keys(self, letters):
        for letter in letters:
            self.browser.key(letter.lower(), "Key" + letter)

    def assertBoard(self, **expected):
        self.assertEqual(subset(self.state(), expected), expected)

    def test_seven_trips_win_by_clicks(self):
        for trips, name in enumerate(TABLES["solutionClicks"], 1):
            self.click_control(BOARD, name)
            self.assertEqual(self.state()["trips"], str(trips), "after clicking " + name)
        won = {"banks": "RRRR", "trips": "7", "word": "voyages", "message": "", "colour": LIME, "banner": True,
               "arrow": False, "enabled": False}
        self.assertBoard(**won)
        # Over: the figures answer neither clicks nor keys.
        self.click_control(BOARD, "Vincent3")
        self.keys("V")
        self.assertBoard(**won)
        self.click_control(BOARD, "Button1")
        self.assertBoard(**START)

    def test_seven_trips_win_by_keys(self):
        self.keys("CVLCHVC")
        self.assertBoard(banks="RRRR", trips="7", word="voyages", colour=LIME, banner=True)

    def test_each_loss(self):
        cases = [
            ("V", "RLLL", "La chèvre a mangé le chou ! Le loup a mangé la chèvre !"),
            ("L", "RRLL", "La chèvre a mangé le chou !"),
            ("H", "RLLR", "Le loup a mangé la chèvre !"),
            ("CVLV", "LRRL", "Le loup a mangé la chèvre !"),
        ]
        for keys, banks, message in cases:
            with self.subTest(keys=keys):
                self.browser.key("r", "KeyR")
                self.keys(keys)
                self.assertBoard(banks=banks, trips=str(len(keys)), message=message, colour=BLACK, banner=False,
                                 arrow=False, enabled=False)
                self.keys("C")
                self.assertBoard(banks=banks, trips=str(len(keys)))

    def test_refused_crossing_and_counter_word(self):
        self.click_control(BOARD, "chevre1")
        self.assertBoard(banks="RLRL", trips="1", word="voyage", colour=BLUE)
        # Vincent is across: the wolf stays, nothing is counted.
        self.click_control(BOARD, "loup1")
        self.assertBoard(banks="RLRL", trips="1")
        # A click on the arrow, a bank or the river does nothing.
        for name in ("fleche", "Shape3", "Shape1"):
            self.click_control(BOARD, name)
        self.assertBoard(banks="RLRL", trips="1")
        self.click_control(BOARD, "Vincent3")
        self.assertBoard(banks="LLRL", trips="2", word="voyages")

    def test_replay_keys_and_modifiers(self):
        for key, code, modifiers in (("r", "KeyR", 0), ("R", "KeyR", 8), ("Enter", "Enter", 0),
                                     (" ", "Space", 0), ("r", "KeyR", 1)):
            with self.subTest(key=key, modifiers=modifiers):
                self.keys("C")
                self.browser.key(key, code, modifiers)
                self.assertBoard(**START)
        # Ctrl with a letter, or Alt with a figure's, does nothing.
        self.browser.key("c", "KeyC", 2)
        self.browser.key("c", "KeyC", 1)
        self.assertBoard(**START)

    @engines.needs(ENGINE, "key repeat")
    def test_held_key_crosses_once(self):
        # A held key crosses once.
        self.browser.hold("c", "KeyC", 2)
        self.assertBoard(banks="RLRL", trips="1")

    def test_rules_and_solution_panels(self):
        self.keys("C")
        self.browser.key("F1")
        self.assertTrue(self.state()["rules"])
        # Over the middle of the board, halves rounded down.
        bx, by = self.origin("Form1")
        rx, ry = self.origin("Form2")
        self.assertEqual((rx - bx, ry - by), ((BOARD["width"] - RULES["width"]) // 2,
                                              (BOARD["height"] - RULES["height"]) // 2))
        # Keys go to the rules now: C is not the goat there.
        self.keys("C")
        self.assertBoard(banks="RLRL", trips="1")
        self.browser.key("Escape")
        self.assertFalse(self.state()["rules"])
        self.click_control(BOARD, "Image1")
        self.assertTrue(self.state()["rules"])
        self.click_control(RULES, "Image1")
        self.assertFalse(self.state()["rules"])
        # By the button, then the solution's exit icon and Escape.
        self.click_control(BOARD, "Image1")
        self.click_control(RULES, "Button1")
        self.assertTrue(self.state()["solution"])
        self.click_control(SOLUTION, "Image3")
        state = self.state()
        self.assertFalse(state["solution"])
        self.assertTrue(state["rules"])
        self.browser.key("s", "KeyS")
        self.assertTrue(self.state()["solution"])
        self.browser.key("Escape")
        self.browser.key("Escape")
        self.assertEqual(subset(self.state(), ["rules", "solution"]), {"rules": False, "solution": False})
        # Keys are the board's again, its state untouched.
        self.assertBoard(banks="RLRL", trips="1")
        self.keys("V")
        self.assertBoard(banks="LLRL", trips="2")

    def now(self):
        return self.browser.evaluate("performance.now()")

    def advance_to(self, moment):
        """Moves the paused virtual clock on to `moment` (performance.now())."""
        budget = moment - self.now()
        if budget > 0:
            self.browser.call("Emulation.setVirtualTimePolicy", policy="advance", budget=budget)
            self.browser.wait_event("Emulation.virtualTimeBudgetExpired")

    def frame_around(self, moment, margin=40):
        """The frames shown just before and just after `moment`."""
        self.advance_to(moment - margin)
        before = self.state()["frame"]
        self.advance_to(moment + margin)
        return before, self.state()["frame"]

    @engines.needs(ENGINE, "virtual clock")
    def test_animation_timing(self):
        # The page's clock is the browser's virtual one, moved by hand; while
        # paused it stands still between two moves. A browser of its own: once
        # virtual, its time stays so.
        self.browser = engines.launch(ENGINE)
        self.addCleanup(self.browser.close)
        self.browser.size(WIDTH, HEIGHT)
        self.browser.navigate(self.server.url)
        self.browser.call("Emulation.setVirtualTimePolicy", policy="pause")
        self.browser.key("F1")
        self.browser.key("s", "KeyS")
        start = self.now()
        self.assertEqual(self.state()["frame"], 0)
        delays = [10 * d for d in TABLES["solutionDelays"]]
        # Each frame for its delay, then the next, looping; no drift over a loop.
        moment = start
        for index in list(range(len(delays))) + [0]:
            moment += delays[index]
            self.assertEqual(self.frame_around(moment), (index, (index + 1) % len(delays)))
        # The exit icon stops at the win picture; shown again, it holds it for
        # its whole delay, then loops from the first.
        last = TABLES["solutionLastFrame"]
        self.browser.key("Escape")
        self.advance_to(self.now() + 5000)
        self.assertEqual(self.state()["frame"], last)
        self.browser.key("s", "KeyS")
        self.assertEqual(self.frame_around(self.now() + delays[last]), (last, 0))
        # Going to the board and back neither stops nor restarts it.
        moment = self.now() - 40 + delays[0]
        self.click_control(BOARD, "Shape2")
        self.click_control(SOLUTION, "Label1")
        self.assertEqual(self.frame_around(moment), (0, 1))

    @unittest.skipIf("virtual clock" in engines.FEATURES[ENGINE], "timed exactly on the virtual clock")
    def test_animation_on_the_real_clock(self):
        # No virtual clock: the page's own timers, for one loop. Every frame
        # in turn and the first again, none before its time (the schedule
        # may catch up after a late one, so times count from the start: the
        # key that opens the solution, which comes no later than the clock's
        # start, however busy the machine).
        self.browser.key("F1")
        self.browser.evaluate(
            "(() => {const s = document.getElementById('Form3'); window.shown = [];"
            " new MutationObserver(() => shown.push([Number(s.dataset.frameIndex), performance.now()]))"
            ".observe(s, {attributes: true, attributeFilter: ['data-frame-index']});"
            " document.addEventListener('keydown', () => { window.asked = performance.now(); },"
            " {capture: true, once: true}); return 1})()")
        self.browser.key("s", "KeyS")
        delays = [10 * d for d in TABLES["solutionDelays"]]
        self.browser.wait_for("shown.length && shown[shown.length - 1][0] === 0 && shown.some(f => f[0] > 0)",
                              timeout=3 * sum(delays) / 1000)
        frames = []
        for frame, moment in self.browser.evaluate("shown"):
            if not frames or frames[-1][0] != frame:
                frames.append((frame, moment))
        self.assertEqual([f for f, _ in frames], list(range(len(delays))) + [0])
        start = self.browser.evaluate("asked")
        for index, (_, moment) in enumerate(frames[1:], 1):
            self.assertGreaterEqual(moment - start, sum(delays[:index]) - 2, "frame %d early" % index)

    def test_keyboard_alone(self):
        # From the replay button, Tab reaches the figures; Enter presses the
        # one with the focus.
        names = []
        for _ in range(8):
            self.browser.key("Tab")
            names.append(self.browser.evaluate("document.activeElement.getAttribute('aria-label') || ''"))
            if names[-1] == "La chèvre":
                break
        self.assertIn("La chèvre", names)
        self.browser.key("Enter")
        self.assertBoard(banks="RLRL", trips="1")
        # Space too, once: the goat is on the other bank now, so Vincent.
        for _ in range(len(names) + 2):
            self.browser.key("Tab")
            if self.browser.evaluate("document.activeElement.getAttribute('aria-label')") == "Vincent":
                break
        self.browser.key(" ", "Space")
        self.assertBoard(banks="LLRL", trips="2")

    def test_buttons_named_for_a_screen_reader(self):
        # In every engine; the whole tree below, where the engine gives it.
        for name, accessible in (("chou1", "Le chou"), ("chevre1", "La chèvre"), ("loup1", "Le loup"),
                                 ("Vincent1", "Vincent"), ("Button1", "Rejouer"), ("Image1", "Aide")):
            with self.subTest(name):
                self.assertTrue(self.browser.has_accessible("#Form1-" + name, "button", accessible))
        self.assertFalse(self.browser.has_accessible("#Form1-chevre1", "button", "Le loup"))

    @engines.needs(ENGINE, "accessibility tree")
    def test_accessibility_tree(self):
        self.keys("C")
        nodes = self.browser.call("Accessibility.getFullAXTree")["nodes"]

        def value(node, key):
            return (node.get(key) or {}).get("value", "")

        def prop(node, name):
            return next((p["value"].get("value") for p in node.get("properties", []) if p["name"] == name), None)

        live = [n for n in nodes if not n.get("ignored")]
        buttons = {(value(n, "name"), value(n, "description")): n for n in live if value(n, "role") == "button"}
        for expected in (("Le chou", "sur la rive gauche"), ("La chèvre", "sur la rive droite"),
                         ("Le loup", "sur la rive gauche"), ("Vincent", "sur la rive droite"),
                         ("Rejouer", ""), ("Aide", "Ouvre les règles du jeu")):
            self.assertIn(expected, buttons)
        self.assertEqual(prop(buttons[("Le chou", "sur la rive gauche")], "keyshortcuts"), "H")
        self.assertIn("Flèche vers la rive droite", [value(n, "name") for n in live if value(n, "role") == "image"])
        # The counter and the message line are announced when they change.
        by_id = {n["nodeId"]: n for n in nodes}

        def text_of(node):
            if value(node, "role") == "StaticText":
                return value(node, "name")
            return "".join(text_of(by_id[c]) for c in node.get("childIds", []) if c in by_id)

        announced = {value(n, "description"): text_of(n) for n in live if prop(n, "live") == "polite"}
        self.assertEqual(announced.get("nombre de voyages"), "1")
        self.assertEqual(announced.get("message"), "")
        self.keys("VLV")
        nodes = self.browser.call("Accessibility.getFullAXTree")["nodes"]
        by_id = {n["nodeId"]: n for n in nodes}
        announced = {value(n, "description"): text_of(n) for n in nodes
                     if not n.get("ignored") and prop(n, "live") == "polite"}
        self.assertEqual(announced.get("message"), "Le loup a mangé la chèvre !")
        self.assertEqual(announced.get("nombre de voyages"), "4")
        disabled = [n for n in nodes if value(n, "name") == "Le loup" and not n.get("ignored")]
        self.assertTrue(disabled and all(prop(n, "disabled") for n in disabled))
        # The rules read as text once open.
        self.browser.key("F1")
        nodes = self.browser.call("Accessibility.getFullAXTree")["nodes"]
        names = [value(n, "name") for n in nodes if not n.get("ignored")]
        for line in (c["text"] for c in RULES["controls"] if c["kind"] == 2):
            self.assertIn(line, names)
        self.assertIn("Voir la solution", names)

    @engines.needs(ENGINE, "background tab")
    def test_starts_in_a_tab_out_of_sight(self):
        # Such a page draws no frame: the game must not wait for one.
        tab = self.browser.background_tab(self.server.url)
        try:
            tab.wait_for("document.readyState === 'complete'")
            self.assertEqual(tab.evaluate("document.visibilityState"), "hidden")
            tab.wait_for("document.documentElement.dataset.ready === '1'")
        finally:
            tab.close()

    def test_first_frame_waits_for_no_fetch(self):
        # Once the game is ready the page's first paint is long out. The
        # hidden pictures aside: on a busy machine the browser's look-ahead
        # parser may take them before it, lazy or not: the board's in
        # Chromium, the panels' too in WebKit, the board's in Firefox on a
        # quiet one too (naming no initiator). A dense screen's first frame
        # too: drawn from the pictures in the page, the sharper ones come
        # after.
        for ratio in (max(engines.RATIOS[ENGINE]), 1):
            with self.subTest(ratio=ratio):
                self.browser.size(WIDTH, HEIGHT, ratio)
                self.browser.navigate(self.server.url)
                early = self.browser.evaluate(
                    "(() => {const paint = performance.getEntriesByName('first-contentful-paint')[0].startTime;"
                    " const hidden = Array.from(document.querySelectorAll('#stage img')).flatMap(i =>"
                    " [i.getAttribute('src'), ...(i.getAttribute('srcset') || '').split(',').map(c => c.trim().split(' ')[0])])"
                    ".filter(Boolean).map(a => new URL(a, location.href).href);"
                    " return performance.getEntriesByType('resource')"
                    ".filter(e => e.startTime < paint && !hidden.includes(e.name)).map(e => e.name)})()")
                self.assertEqual(early, [])
        # What came after it: the icons, the manifest, and the text in the
        # game's own font, not in the fallback of the first frame.
        links = self.browser.evaluate("Array.from(document.querySelectorAll('head link'))"
                                      ".map(l => l.rel + ' ' + l.getAttribute('href'))")
        # The favicon was there from the start, or browsers ask for a /favicon.ico.
        self.assertTrue(any(l.startswith("icon data:image/png;base64,") for l in links), links)
        self.assertIn("icon icon-192.png", links)
        self.assertIn("manifest manifest.webmanifest", links)

    @engines.needs(ENGINE, "platform fonts")
    def test_text_in_the_game_font(self):
        # Once the first frame is out, not its fallback.
        self.browser.call("DOM.enable")
        self.browser.call("CSS.enable")
        root = self.browser.call("DOM.getDocument")["root"]["nodeId"]
        for selector in ("#Form1-Label4", "#Form1-Button1"):
            node = self.browser.call("DOM.querySelector", nodeId=root, selector=selector)["nodeId"]
            fonts = self.browser.call("CSS.getPlatformFontsForNode", nodeId=node)["fonts"]
            self.assertTrue(fonts and all(f["isCustomFont"] for f in fonts), (selector, fonts))

    def test_pictures_follow_the_screen(self):
        for ratio in engines.RATIOS[ENGINE]:
            with self.subTest(ratio=ratio):
                self.browser.size(WIDTH, HEIGHT, ratio)
                # Chromium takes a sharper copy it has kept over the one the
                # screen needs.
                if ENGINE == "chromium":
                    self.browser.call("Network.clearBrowserCache")
                self.browser.navigate(self.server.url)
                # The board's hidden pictures too: they come once the page
                # has loaded, before anyone crosses.
                self.browser.wait_for("Array.from(document.images)"
                                      ".filter(i => !i.closest('[hidden]') || i.closest('#Form1'))"
                                      ".every(i => i.complete && i.naturalWidth > 0)")
                sources = self.browser.evaluate(
                    "Array.from(document.querySelectorAll('#Form1 img')).map(i => i.currentSrc)")
                dense = [s.endswith("@2x.jpg") or s.endswith("@2x.png") for s in sources]
                self.assertTrue(all(dense) if ratio > 1 else not any(dense), sources)
                shot = Image.open(io.BytesIO(self.browser.screenshot()))
                self.assertEqual(shot.size, (round(WIDTH * ratio), round(HEIGHT * ratio)))

    @engines.needs(ENGINE, "network control")
    def test_press_while_the_sharper_picture_comes(self):
        # Pressed on the goat's first picture, released on its sharper one.
        self.browser.call("Network.enable")
        self.browser.call("Network.setBypassServiceWorker", bypass=True)
        self.browser.call("Network.clearBrowserCache")
        self.browser.call("Fetch.enable", patterns=[{"urlPattern": "*/chevre1@2x.jpg"}])
        self.addCleanup(self.browser.call, "Network.disable")
        self.addCleanup(self.browser.call, "Network.setBypassServiceWorker", bypass=False)
        self.addCleanup(self.browser.call, "Fetch.disable")
        self.browser.size(WIDTH, HEIGHT, 3)
        self.browser.navigate(self.server.url)
        request = self.browser.wait_event("Fetch.requestPaused")["params"]["requestId"]
        x, y = self.origin("Form1")
        goat = control(BOARD, "chevre1")
        at = dict(x=x + goat["left"] + goat["width"] / 2, y=y + goat["top"] + goat["height"] / 2, button="left",
                  clickCount=1)
        self.browser.call("Input.dispatchMouseEvent", type="mousePressed", **at)
        self.browser.call("Fetch.continueRequest", requestId=request)
        self.browser.wait_for("document.querySelector('#Form1-chevre1 img').currentSrc.endsWith('chevre1@2x.jpg')")
        self.browser.call("Input.dispatchMouseEvent", type="mouseReleased", **at)
        self.assertBoard(banks="RLRL", trips="1")

    @unittest.skipUnless(SHOT_TOOL, "no desktop board to compare with")
    def test_board_matches_the_desktop(self):
        cases = [[], ["chevre1"], ["Vincent1"], TABLES["solutionClicks"]]
        texts = [c for c in BOARD["controls"] if c["kind"] == 2] + [control(BOARD, "Button1")]
        for clicks in cases:
            with self.subTest(clicks=clicks):
                self.browser.navigate(self.server.url)
                for name in clicks:
                    self.click_control(BOARD, name)
                self.browser.wait_for("document.fonts.status === 'loaded' && Array.from(document.images)"
                                      ".filter(i => !i.closest('[hidden]')).every(i => i.complete)")
                x, y = self.origin("Form1")
                web = Image.open(io.BytesIO(self.browser.screenshot((x, y, BOARD["width"], BOARD["height"]))))
                with tempfile.NamedTemporaryFile(suffix=".png") as out:
                    subprocess.run([SHOT_TOOL, out.name, *clicks], check=True, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
                    desk = Image.open(out.name).convert("RGB")
                web = web.convert("RGB")
                self.assertEqual(web.size, desk.size)
                # Text lines are compared apart, within anti-aliasing; their
                # boxes from the desktop's own drawing of them.
                mask = Image.new("L", web.size, 255)
                boxes = []
                for c in texts:
                    left, top, width, height = self.browser.evaluate(
                        "(() => {const r = document.getElementById('Form1-%s').getBoundingClientRect();"
                        "return [r.x - %f, r.y - %f, r.width, r.height]})()" % (c["name"], x, y))
                    if width and not c["width"]:
                        self.assertEqual((left, top), (c["left"], c["top"]), c["name"])
                    boxes.append((int(left) - 2, int(top) - 2, int(left + width) + 3, int(top + height) + 3))
                for box in boxes:
                    mask.paste(0, box)
                diff = ImageChops.difference(web, desk).convert("L")
                outside = ImageChops.multiply(diff, mask)
                web.save(os.path.join(tempfile.gettempdir(), "rivanelle-web-board.png"))
                desk.save(os.path.join(tempfile.gettempdir(), "rivanelle-desktop-board.png"))
                self.assertIsNone(outside.getbbox(), "pictures, shapes or colours differ (see /tmp/rivanelle-*-board.png)")
                # Glyphs placed a fraction of a pixel apart shade their edges
                # differently: compared softened, a shifted or missing letter
                # still shows.
                for box in boxes:
                    a, b = (image.crop(box).convert("L").filter(ImageFilter.BoxBlur(1)) for image in (web, desk))
                    mean = sum(ImageChops.difference(a, b).getdata()) / (a.width * a.height)
                    self.assertLess(mean, TEXT_TOLERANCE[ENGINE], "text at %s differs beyond anti-aliasing" % (box,))


@engines.needs(ENGINE, "network control")
class EarlyInput(unittest.TestCase):
    """Pressed as soon as the board shows, on a slow network: the game's
    script and module are still on their way, and act on it when they come."""

    @classmethod
    def setUpClass(cls):
        cls.server = cdp.Server(SITE)
        cls.browser = cdp.Browser()
        cls.browser.call("Network.enable")
        cls.browser.call("Network.setBypassServiceWorker", bypass=True)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()

    def first_frame(self, ratio=1):
        """A first visit on a slow network, up to the board's first paint."""
        self.browser.size(WIDTH, HEIGHT, ratio)
        self.browser.call("Network.clearBrowserCache")
        self.browser.call("Network.emulateNetworkConditions", offline=False, latency=300,
                          downloadThroughput=1.6e6 / 8, uploadThroughput=0.75e6 / 8)
        self.addCleanup(self.browser.call, "Network.emulateNetworkConditions", offline=False, latency=0,
                        downloadThroughput=-1, uploadThroughput=-1)
        # The game's script held back until `release`: what is pressed till
        # then is pressed before the game is there.
        self.browser.call("Fetch.enable", patterns=[{"urlPattern": "*/rivanelle.js"}])
        self.addCleanup(self.browser.call, "Fetch.disable")
        self.browser.events.clear()
        self.browser.call("Page.navigate", url=self.server.url)
        self.browser.wait_for("performance.getEntriesByName('first-contentful-paint').length > 0")

    def release(self):
        request = self.browser.wait_event("Fetch.requestPaused")["params"]["requestId"]
        self.browser.call("Fetch.continueRequest", requestId=request)

    def click(self, name):
        x, y = self.browser.evaluate(
            "(() => {const r = document.getElementById('Form1').getBoundingClientRect(); return [r.x, r.y]})()")
        c = control(BOARD, name)
        self.browser.click(x + c["left"] + c["width"] / 2, y + c["top"] + c["height"] / 2)

    def settled(self):
        self.browser.wait_for("document.documentElement.dataset.ready === '1'", timeout=60)
        return self.browser.evaluate(STATE)

    def test_clicks_and_keys_before_the_game_is_ready(self):
        # At 3x the pictures clicked are replaced by sharper ones meanwhile.
        for ratio in (1, 3):
            with self.subTest(ratio=ratio):
                self.first_frame(ratio)
                # The goat over; the wolf refused, Vincent being across;
                # Vincent back by his key: each once and in this order, or
                # the board differs.
                self.click("chevre1")
                self.click("loup1")
                self.browser.key("v", "KeyV")
                self.browser.wait_for("Array.from(document.querySelectorAll('#Form1 img'))"
                                      ".filter(i => !i.closest('[hidden]')).every(i => i.complete"
                                      " && i.currentSrc.includes('@2x') === %s)" % ("true" if ratio > 1 else "false"))
                self.release()
                self.assertEqual(subset(self.settled(), ["banks", "trips", "message"]),
                                 {"banks": "LLRL", "trips": "2", "message": ""})
                # From now on, as ever: one click, one crossing.
                self.click("loup1")
                self.assertEqual(subset(self.state(), ["banks", "trips"]), {"banks": "RRRL", "trips": "3"})

    def test_enter_on_the_figure_the_player_focused(self):
        # Tabbed to the goat before the game came: the game keeps that focus,
        # and Enter presses the goat, not « Rejouer ».
        self.first_frame()
        self.browser.evaluate("document.getElementById('Form1-chevre1').focus()")
        self.browser.key("Enter")
        self.release()
        self.assertEqual(subset(self.settled(), ["banks", "trips"]), {"banks": "RLRL", "trips": "1"})

    def state(self):
        return self.browser.evaluate(STATE)


class InEnglish(Session):
    """English preferred: the English page, played by its own keys; the
    choice of language kept across visits and in the address."""

    LANGUAGES = "en-GB,en"

    def setUp(self):
        self.browser.size(WIDTH, HEIGHT)
        # Forgotten: the language chosen before.
        self.browser.navigate(self.server.url + "icon-192.png", ready=False)
        self.browser.evaluate("localStorage.clear()")

    def page(self):
        return self.browser.evaluate("[document.documentElement.lang, location.pathname + location.search]")

    def open(self, path):
        self.browser.navigate(self.server.url + path)

    def test_plays_in_english(self):
        self.open("")
        self.assertEqual(self.page(), ["en", "/en.html"])
        texts = "(() => ['Label3', 'Label4', 'Button1'].map(n => document.getElementById('Form1-' + n).textContent))()"
        self.assertEqual(self.browser.evaluate(texts), ["0", "trips", "Replay"])
        self.assertEqual(self.browser.evaluate("document.getElementById('Form1-chevre1').title"), "The goat (G key)")
        # The French letters name nobody here.
        for letter in "GHL":
            self.browser.key(letter.lower(), "Key" + letter)
        self.assertEqual(subset(self.browser.evaluate(STATE), {"banks": "RLRL", "trips": "1", "word": "trip"}),
                         {"banks": "RLRL", "trips": "1", "word": "trip"})
        for letter in "VWGCVG":
            self.browser.key(letter.lower(), "Key" + letter)
        state = self.browser.evaluate(STATE)
        self.assertEqual(subset(state, {"banks": "RRRR", "trips": "7", "word": "trips", "banner": True}),
                         {"banks": "RRRR", "trips": "7", "word": "trips", "banner": True})
        self.assertEqual(self.browser.evaluate("document.getElementById('Form1-Label2').textContent"), "YOU WIN!!!")
        self.browser.key("r", "KeyR")
        self.browser.key("w", "KeyW")
        self.assertEqual(self.browser.evaluate("document.getElementById('Form1-Label1').textContent"),
                         "The goat ate the cabbage!")

    def test_choice_kept_and_shared(self):
        self.open("")
        self.browser.evaluate("document.querySelector('#languages a[hreflang=fr]').click()")
        self.browser.wait_for("document.documentElement.lang === 'fr' && document.documentElement.dataset.ready === '1'")
        self.assertEqual(self.page(), ["fr", "/?lang=fr"])
        # Kept: the game's first page stays French for this browser.
        self.open("")
        self.assertEqual(self.page(), ["fr", "/"])
        # An address that names a language shows it, and is kept in turn.
        self.open("?lang=en")
        self.assertEqual(self.page(), ["en", "/en.html?lang=en"])
        self.open("")
        self.assertEqual(self.page(), ["en", "/en.html"])
        # Each page's manifest in its language, for the same installed app.
        manifests = self.browser.evaluate(
            "Promise.all(['manifest.webmanifest', 'manifest.en.webmanifest'].map(f => fetch(f).then(r => r.json())))")
        self.assertEqual([m["lang"] for m in manifests], ["fr", "en"])
        self.assertEqual(manifests[0]["id"], manifests[1]["id"])
        self.assertEqual(manifests[1]["start_url"], "en.html")


@engines.needs(ENGINE, "early scripts")
class Policy(unittest.TestCase):
    """The page's Content-Security-Policy: all the game needs passes it,
    nothing else does."""

    # Kept across the pages of the visit, in the tab's own storage.
    WATCH = """addEventListener('securitypolicyviolation', e => {
      const seen = JSON.parse(sessionStorage.getItem('violations') || '[]');
      seen.push([location.pathname, e.effectiveDirective, e.blockedURI]);
      sessionStorage.setItem('violations', JSON.stringify(seen));
    });"""

    def test_the_game_passes_and_injections_do_not(self):
        server = cdp.Server(SITE)
        browser = cdp.Browser()
        self.addCleanup(server.close)
        self.addCleanup(browser.close)
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=self.WATCH)
        browser.size(WIDTH, HEIGHT)
        violations = "JSON.parse(sessionStorage.getItem('violations') || '[]')"
        browser.navigate(server.url)
        # Played, every panel and picture shown, kept offline, the other
        # language chosen: nothing refused.
        browser.key("c", "KeyC")
        browser.key("F1")
        browser.key("s", "KeyS")
        browser.wait_for("navigator.serviceWorker.controller !== null")
        browser.wait_for("Array.from(document.images).filter(i => !i.closest('[hidden]'))"
                         ".every(i => i.complete && i.naturalWidth > 0)")
        self.assertEqual(browser.call("Page.getAppManifest").get("errors"), [])
        browser.evaluate("document.querySelector('#languages a[hreflang=en]').click()")
        browser.wait_for("document.documentElement.lang === 'en' && document.documentElement.dataset.ready === '1'")
        browser.key("g", "KeyG")
        self.assertEqual(browser.evaluate(STATE)["trips"], "1")
        self.assertEqual(browser.evaluate(violations), [])
        # What an injection into the page would try.
        elsewhere = "http://localhost:%d/chou.jpg" % server.httpd.server_address[1]
        cases = [
            ("an inline script", "script-src-elem",
             "(() => {const s = document.createElement('script'); s.textContent = 'window.injected = 1';"
             " document.body.append(s); return window.injected === 1})()"),
            ("an inline handler", "script-src-attr",
             "(() => {const b = document.getElementById('Form1-Button1'); b.setAttribute('onclick', 'window.injected = 2');"
             " b.click(); return window.injected === 2})()"),
            ("a picture from elsewhere", "img-src",
             "new Promise(r => {const i = new Image(); i.onload = () => r(true); i.onerror = () => r(false);"
             " i.src = %s})" % json.dumps(elsewhere)),
            ("a style attribute", "style-src-attr",
             "(() => {const b = document.getElementById('Form1'); b.setAttribute('style', 'outline: 5px solid red');"
             " return getComputedStyle(b).outlineWidth === '5px'})()"),
        ]
        for name, directive, attempt in cases:
            with self.subTest(name):
                browser.evaluate("sessionStorage.removeItem('violations')")
                self.assertFalse(browser.evaluate(attempt), name + " was let through")
                # The event comes a task later.
                browser.wait_for("%s.length > 0" % violations)
                self.assertEqual([v[1] for v in browser.evaluate(violations)], [directive])


class CannotPlay(unittest.TestCase):
    """Without WebAssembly, or with scripts off, the message in the page's
    language stands where the board would be; no board is drawn."""

    MESSAGE = "(() => {const e = document.getElementById('%s'); const r = e && e.getBoundingClientRect();"\
        " return e && r.height ? [e.textContent, r.top >= 0 && r.bottom <= innerHeight] : null})()"

    def cases(self):
        # (browser languages, page, what stops the game, message, its words)
        for languages, page, words in (("fr-FR,fr", "", ("navigateur", "activez")),
                                       ("en-GB,en", "en.html", ("browser", "turn it on"))):
            yield languages, page, "no WebAssembly", "unsupported", ("WebAssembly", words[0])
            yield languages, page, "no scripts", "noscript", ("JavaScript", words[1])

    def test_message_instead_of_the_board(self):
        server = cdp.Server(SITE)
        self.addCleanup(server.close)
        for languages, page, stop, message, words in self.cases():
            with self.subTest(page=page or "index.html", stop=stop):
                if stop == "no scripts" and "scripts off" not in engines.FEATURES[ENGINE]:
                    self.skipTest(engines.REASONS["scripts off"] % engines.NAMES[ENGINE])
                browser = engines.launch(ENGINE, languages=languages, webassembly=stop != "no WebAssembly",
                                         scripts=stop != "no scripts")
                try:
                    browser.size(WIDTH, HEIGHT)
                    browser.navigate(server.url + page, ready=False)
                    browser.wait_for("document.fonts.status === 'loaded'")
                    shown = browser.evaluate(self.MESSAGE % message)
                    self.assertIsNotNone(shown, "no message")
                    text, whole = shown
                    for word in words:
                        self.assertIn(word, text)
                    self.assertTrue(whole, "the message is not whole on the page")
                    self.assertEqual(browser.evaluate("document.documentElement.lang"), page[:2] or "fr")
                    # Nothing of the board on the page, nor the other message.
                    self.assertEqual(browser.evaluate("getComputedStyle(document.getElementById('stage')).display"),
                                     "none")
                    other = "noscript" if message == "unsupported" else "unsupported"
                    self.assertIsNone(browser.evaluate(self.MESSAGE % other))
                finally:
                    browser.close()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
