"""The three browser engines the page's suites play it in, behind one
interface: Chromium over its DevTools protocol (cdp.py), Firefox over the
WebDriver BiDi it speaks itself, WebKit over classic WebDriver on an Xvfb of
its own. Each suite takes `--engine NAME` (Chromium by default).

What an engine cannot do is named in FEATURES; a case that needs it is
skipped there with the reason in REASONS.
"""
import base64
import io
import json
import os
import re
import shutil
import subprocess
import tempfile
import time
import urllib.error
import urllib.request

import websocket

import cdp

ENGINES = ("chromium", "firefox", "webkit")
NAMES = {"chromium": "Chromium", "firefox": "Firefox", "webkit": "WebKit"}
FIREFOX = os.environ.get("FIREFOX", "firefox-esr")
WEBKIT_DRIVER = os.environ.get("WEBKIT_DRIVER", "WebKitWebDriver")
WINDOW = os.path.join(os.path.dirname(os.path.abspath(__file__)), "webkit-window.py")
Error = cdp.Error

REASONS = {
    "touch screen": "%s emulates no touch screen (coarse pointer, the browser's own gestures): Chromium only",
    "virtual clock": "%s has no virtual clock to move the animation on by hand",
    "accessibility tree": "%s gives its whole accessibility tree to no test client",
    "background tab": "%s opens no tab out of sight for a test client",
    "platform fonts": "%s does not say which font drew a node",
    "installability": "%s does not report whether the page installs",
    "key repeat": "%s sends no repeats of a held key",
    "network control": "%s lets no test client slow the network or hold a file back",
    "early scripts": "%s runs no test client's script before the page's own",
    "scripts off": "%s lets no test client read a page whose scripts are off",
}
FEATURES = {
    # "tap": a finger's tap; the phone suite clicks where there is none.
    "chromium": set(REASONS) | {"tap"},
    # Pointer actions of type touch arrive as touch events, no more.
    "firefox": {"tap", "background tab", "key repeat"},
    "webkit": set(),
}
# The device pixel ratios each can give the page: WebKitGTK takes GDK_SCALE,
# a whole number.
RATIOS = {"chromium": (1, 1.25, 1.5, 2, 3), "firefox": (1, 1.25, 1.5, 2, 3), "webkit": (1, 2, 3)}


def engine_argument(argv):
    """Takes `--engine NAME` out of argv; the engine's name."""
    if "--engine" not in argv:
        return "chromium"
    at = argv.index("--engine")
    name = argv[at + 1]
    del argv[at:at + 2]
    if name not in ENGINES:
        raise SystemExit("--engine: one of " + ", ".join(ENGINES))
    return name


def needs(engine, feature):
    """A decorator skipping the case where `engine` lacks `feature`."""
    import unittest
    return unittest.skipUnless(feature in FEATURES[engine], REASONS[feature] % NAMES[engine])


def launch(engine, languages="fr-FR,fr", webassembly=True, scripts=True, touch=False):
    """One browser with one page. `touch`: a touch screen, where emulated."""
    if engine == "chromium":
        browser = cdp.Browser(languages=languages)
        if not webassembly:
            # The flag does not reach the page's process; a browser without
            # WebAssembly is one without the global.
            browser.call("Page.addScriptToEvaluateOnNewDocument", source="delete globalThis.WebAssembly")
        if not scripts:
            browser.call("Emulation.setScriptExecutionDisabled", value=True)
        if touch:
            browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        browser.engine, browser.features = engine, FEATURES[engine]
        return browser
    if engine == "firefox":
        return Firefox(languages, webassembly, scripts)
    return WebKit(languages, webassembly, scripts)


# WebDriver's names of the keys the suites press, and of the modifiers in
# the DevTools protocol's mask (1 Alt, 2 Ctrl, 4 Meta, 8 Shift).
KEYS = {"Enter": "\ue007", "Escape": "\ue00c", "F1": "\ue031", "Tab": "\ue004"}
MODIFIERS = ((1, "\ue00a"), (2, "\ue009"), (4, "\ue03d"), (8, "\ue008"))


def key_actions(key, modifiers):
    held = [name for bit, name in MODIFIERS if modifiers & bit]
    value = KEYS.get(key, key)
    steps = [{"type": "keyDown", "value": m} for m in held]
    steps += [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]
    steps += [{"type": "keyUp", "value": m} for m in reversed(held)]
    return [{"type": "key", "id": "keyboard", "actions": steps}]


def pointer_actions(x, y, kind="mouse", button=0):
    return [{"type": "pointer", "id": kind, "parameters": {"pointerType": kind},
             "actions": [{"type": "pointerMove", "x": round(x), "y": round(y)},
                         {"type": "pointerDown", "button": button}, {"type": "pointerUp", "button": button}]}]


class Driven:
    """What the WebDriver back ends share; each gives _evaluate, _go,
    _actions, _set_size and _shot (PNG of the viewport)."""

    ratio = 1

    def evaluate(self, expression):
        # The value as JSON, which both protocols give back whole; a promise
        # is waited for.
        text = self._evaluate("(async () => JSON.stringify(await (%s)))()" % expression)
        return None if text is None else json.loads(text)

    def navigate(self, url, ready=True):
        self._go(url)
        if ready:
            self.wait_for("document.documentElement.dataset.ready === '1'")

    def wait_for(self, expression, timeout=30):
        cdp.poll(self.evaluate, expression, timeout)

    def size(self, width, height, ratio=1, mobile=False):
        """`mobile` (a phone's viewport rules) exists in Chromium only."""
        self._set_size(width, height, ratio)
        self.ratio = ratio
        # Taken in by the page and its media queries before going on: both
        # engines do it after their reply, and a page loaded meanwhile may
        # match the size before.
        self.wait_for("innerWidth === %d && innerHeight === %d && matchMedia('(width: %dpx) and (height: %dpx)"
                      " and (resolution: %gdppx)').matches" % (width, height, width, height, ratio))

    def screenshot(self, clip=None):
        # What the page shows now: once a frame has been drawn since.
        self.evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")
        shot = self._shot()
        if not clip:
            return shot
        from PIL import Image
        image = Image.open(io.BytesIO(shot))
        x, y, w, h = (round(v * self.ratio) for v in clip)
        out = io.BytesIO()
        image.crop((x, y, x + w, y + h)).save(out, "PNG")
        return out.getvalue()

    def click(self, x, y, button=0):
        self._actions(pointer_actions(x, y, "mouse", button))

    def key(self, key, code=None, modifiers=0):
        self._actions(key_actions(key, modifiers))

    def hold(self, key, code, repeats):
        # A key pressed again before it is released is a repeat.
        steps = [{"type": "keyDown", "value": key}] * (repeats + 1) + [{"type": "keyUp", "value": key}]
        self._actions([{"type": "key", "id": "keyboard", "actions": steps}])

    def clear_storage(self):
        self.evaluate("localStorage.clear()")


class Firefox(Driven):
    """Headless firefox-esr over its own WebDriver BiDi."""

    engine = "firefox"
    features = FEATURES["firefox"]

    def __init__(self, languages, webassembly, scripts):
        self.profile = tempfile.mkdtemp(prefix="rivanelle-firefox-")
        prefs = {"intl.accept_languages": languages, "javascript.options.wasm": webassembly,
                 "javascript.enabled": scripts,
                 # Quiet: no first-run pages, updates or telemetry.
                 "browser.shell.checkDefaultBrowser": False, "browser.startup.homepage_override.mstone": "ignore",
                 "datareporting.policy.dataSubmissionEnabled": False, "app.update.disabledForTesting": True,
                 "browser.aboutwelcome.enabled": False, "toolkit.telemetry.reportingpolicy.firstRun": False}
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            for name, value in prefs.items():
                f.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
        self.process = subprocess.Popen([FIREFOX, "--headless", "--no-remote", "--profile", self.profile,
                                         "--remote-debugging-port=0", "about:blank"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        address = None
        for line in self.process.stderr:
            found = re.search(r"WebDriver BiDi listening on (ws://\S+)", line)
            if found:
                address = found.group(1)
                break
        if not address:
            self.close()
            raise Error("Firefox did not start")
        # Its later chatter, read so that it never blocks on a full pipe.
        self.process.stderr = _drain(self.process.stderr)
        self.ws = websocket.create_connection(address + "/session", timeout=60, suppress_origin=True)
        self.next_id = 0
        self.call("session.new", capabilities={})
        # A tab of its own: the one Firefox starts with never has the focus,
        # so :focus would never show.
        first = self.call("browsingContext.getTree")["contexts"][0]["context"]
        self.context = self.call("browsingContext.create", type="tab")["context"]
        self.call("browsingContext.close", context=first)

    def close(self):
        if getattr(self, "ws", None):
            try:
                self.call("browser.close")
            except Exception:
                pass
            self.ws.close()
        _stop(self.process)
        shutil.rmtree(self.profile, ignore_errors=True)

    def call(self, method, **params):
        self.next_id += 1
        ident = self.next_id
        self.ws.send(json.dumps({"id": ident, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == ident:
                if message.get("type") == "error":
                    raise Error("%s: %s %s" % (method, message.get("error"), message.get("message")))
                return message.get("result", {})

    def _evaluate(self, expression):
        result = self.call("script.evaluate", expression=expression, target={"context": self.context},
                           awaitPromise=True, resultOwnership="none")
        if result["type"] == "exception":
            raise Error("%s: %s" % (expression, result["exceptionDetails"].get("text")))
        return result["result"].get("value")

    def _go(self, url):
        try:
            self.call("browsingContext.navigate", context=self.context, url=url, wait="complete")
        except Error as e:
            # The page sent the tab on (to its language's) before it loaded:
            # the load that counts is the next one.
            if "NS_BINDING_ABORTED" not in str(e):
                raise
            deadline = time.monotonic() + 30
            while True:
                try:
                    if self._evaluate("document.readyState") == "complete":
                        break
                except Error:
                    pass
                if time.monotonic() > deadline:
                    raise Error("no page after " + url)
                time.sleep(0.02)

    def _actions(self, actions):
        self.call("input.performActions", context=self.context, actions=actions)
        self.call("input.releaseActions", context=self.context)

    def _set_size(self, width, height, ratio):
        self.call("browsingContext.setViewport", context=self.context, viewport={"width": width, "height": height},
                  devicePixelRatio=ratio)

    def _shot(self):
        return base64.b64decode(self.call("browsingContext.captureScreenshot", context=self.context)["data"])

    def tap(self, x, y):
        self._actions(pointer_actions(x, y, "touch"))

    def background_tab(self, url):
        return _FirefoxTab(self, url)

    def has_accessible(self, selector, role, name):
        # Firefox names no node's role: it finds the nodes of a role and name.
        def found(locator):
            nodes = self.call("browsingContext.locateNodes", context=self.context, locator=locator)["nodes"]
            return {n["sharedId"] for n in nodes}
        element = found({"type": "css", "value": selector})
        return bool(element) and element <= found({"type": "accessibility", "value": {"role": role, "name": name}})


class _FirefoxTab(Driven):
    """A second tab of a Firefox, opened out of sight."""

    _evaluate = Firefox._evaluate

    def __init__(self, browser, url):
        self.call = browser.call
        self.context = self.call("browsingContext.create", type="tab", background=True)["context"]
        self.call("browsingContext.navigate", context=self.context, url=url, wait="complete")

    def close(self):
        self.call("browsingContext.close", context=self.context)


class WebKit(Driven):
    """WebKitGTK under WebKitWebDriver, in a bare window of ours
    (webkit-window.py) on an Xvfb started here: the window's size is the
    page's. The device pixel ratio is GDK_SCALE, read at start: a new ratio
    starts the browser again."""

    engine = "webkit"
    features = FEATURES["webkit"]

    def __init__(self, languages, webassembly, scripts):
        self.options = (["--languages=" + languages] + ([] if scripts else ["--no-scripts"])
                        + ([] if webassembly else ["--no-webassembly"]))
        self.driver = self.session = None
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1200x24",
                                      "-nolisten", "tcp"], pass_fds=[write],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            self.close()
            raise Error("Xvfb did not start")
        self.display = ":" + number
        self._start(1)

    def _start(self, ratio):
        self._stop_browser()
        env = dict(os.environ, DISPLAY=self.display, GDK_SCALE=str(ratio), GDK_BACKEND="x11")
        env.pop("WAYLAND_DISPLAY", None)
        import socket
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            port = s.getsockname()[1]
        self.url = "http://127.0.0.1:%d" % port
        self.driver = subprocess.Popen([WEBKIT_DRIVER, "--port=%d" % port], env=env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 30
        while True:
            try:
                urllib.request.urlopen(self.url + "/status", timeout=5)
                break
            except (urllib.error.URLError, ConnectionError):
                if time.monotonic() > deadline or self.driver.poll() is not None:
                    raise Error("WebKitWebDriver did not start")
                time.sleep(0.05)
        options = {"binary": WINDOW, "args": self.options}
        self.session = self._request("POST", "/session", {"capabilities": {"alwaysMatch": {
            "webkitgtk:browserOptions": options}}})["sessionId"]
        self.gdk_scale = ratio

    def _stop_browser(self):
        if self.session:
            try:
                self._request("DELETE", "/session/" + self.session, timeout=10)
            except Exception:
                pass
            self.session = None
        if self.driver:
            _stop(self.driver)
            self.driver = None

    def close(self):
        self._stop_browser()
        _stop(self.xvfb)

    def _request(self, method, path, body=None, timeout=120):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.url + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as response:
                return json.load(response)["value"]
        except urllib.error.HTTPError as e:
            raise Error("%s %s: %s" % (method, path, e.read().decode(errors="replace")))

    def _call(self, method, path, body=None):
        return self._request(method, "/session/%s/%s" % (self.session, path), body)

    def _evaluate(self, expression):
        return self._call("POST", "execute/sync", {"script": "return " + expression, "args": []})

    def _go(self, url):
        self._call("POST", "url", {"url": url})

    def _actions(self, actions):
        self._call("POST", "actions", {"actions": actions})
        self._call("DELETE", "actions")

    def _set_size(self, width, height, ratio):
        if ratio != int(ratio):
            raise Error("WebKitGTK takes whole device pixel ratios only")
        if ratio != self.gdk_scale:
            self._start(int(ratio))
        self._call("POST", "window/rect", {"width": width, "height": height})

    def _shot(self):
        return base64.b64decode(self._call("GET", "screenshot"))

    def has_accessible(self, selector, role, name):
        element = next(iter(self._call("POST", "element", {"using": "css selector", "value": selector}).values()))
        return (self._call("GET", "element/%s/computedrole" % element),
                self._call("GET", "element/%s/computedlabel" % element)) == (role, name)


def _stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def _drain(stream):
    import threading

    def read():
        with stream:
            for _ in stream:
                pass
    threading.Thread(target=read, daemon=True).start()
    return None
