"""Headless Chromium driven through its DevTools protocol, and the site
served on 127.0.0.1, for the page's tests and bench."""
import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket

CHROMIUM = os.environ.get("CHROMIUM", "chromium")


class Serving:
    """A server on a port of 127.0.0.1 (a free one by default), in a thread."""

    def __init__(self, handler, port=0):
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
        self.httpd.daemon_threads = True
        self.port = self.httpd.server_address[1]
        self.url = "http://127.0.0.1:%d/" % self.port
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Server(Serving):
    """The site folder over HTTP."""

    def __init__(self, folder, port=0, withheld=()):
        """`port`: that of a server closed before, to come back on;
        `withheld`: files answered with a 404, as if not there."""
        served = type("Handler", (_QuietHandler,), {"withheld": {"/" + name for name in withheld}})
        super().__init__(functools.partial(served, directory=str(folder)), port)


class Quiet:
    """For a test's or a bench's server: it logs nothing, and a browser that
    drops a connection it no longer needs is no error."""

    def log_message(self, *args):
        pass

    def handle(self):
        try:
            super().handle()
        except (BrokenPipeError, ConnectionResetError):
            pass


def poll(evaluate, expression, timeout):
    """Waits until `evaluate(expression)` is true. Across a navigation the
    page may be between two documents, none to read yet: not true yet."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            if evaluate(expression):
                return
            failure = "never true: " + expression
        except Error as e:
            failure = str(e)
        if time.monotonic() > deadline:
            raise Error(failure)
        time.sleep(0.02)


class _QuietHandler(Quiet, http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".woff2": "font/woff2",
                      ".webmanifest": "application/manifest+json", ".js": "text/javascript"}

    withheld = set()

    def send_head(self):
        if self.path.split("?")[0] in self.withheld:
            self.send_error(404)
            return None
        return super().send_head()

    def end_headers(self):
        # As a static host does: the browser may keep a file for the page's
        # life, no longer.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

class Error(Exception):
    pass


class Browser:
    """One headless Chromium with one page; `call` sends a protocol command."""

    def __init__(self, extra_flags=(), languages="fr-FR,fr"):
        self.profile = tempfile.mkdtemp(prefix="rivanelle-chromium-")
        flags = ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--disable-extensions", "--mute-audio", "--hide-scrollbars",
                 "--user-data-dir=" + self.profile, "--remote-debugging-port=0",
                 # The browser's preferred languages, which pick the page's.
                 "--accept-lang=" + languages, *extra_flags, "about:blank"]
        self.process = subprocess.Popen([CHROMIUM, *flags], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 60
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.monotonic() > deadline or self.process.poll() is not None:
                self.close()
                raise Error("Chromium did not start")
            time.sleep(0.05)
        with open(port_file) as f:
            port = f.read().split()[0]
        targets = json.load(urllib.request.urlopen("http://127.0.0.1:%s/json" % port))
        page = next(t for t in targets if t["type"] == "page")
        self.ws = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.call("Page.enable")
        self.call("Runtime.enable")
        # As the window a player looks at: focused, so :focus shows.
        self.call("Emulation.setFocusEmulationEnabled", enabled=True)

    def close(self):
        if getattr(self, "ws", None):
            self.ws.close()
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def _receive(self):
        message = json.loads(self.ws.recv())
        if "id" not in message:
            self.events.append(message)
        return message

    def call(self, method, _session=None, **params):
        """`_session`: a target attached with Target.attachToTarget(flatten=True)."""
        self.next_id += 1
        ident = self.next_id
        message = {"id": ident, "method": method, "params": params}
        if _session:
            message["sessionId"] = _session
        self.ws.send(json.dumps(message))
        while True:
            message = self._receive()
            if message.get("id") == ident:
                if "error" in message:
                    raise Error("%s: %s" % (method, message["error"]))
                return message.get("result", {})

    def wait_event(self, method, timeout=30):
        """The first event `method` not yet taken."""
        deadline = time.monotonic() + timeout
        while True:
            for i, event in enumerate(self.events):
                if event["method"] == method:
                    return self.events.pop(i)
            if time.monotonic() > deadline:
                raise Error("no %s" % method)
            self._receive()

    def evaluate(self, expression, session=None):
        result = self.call("Runtime.evaluate", session, expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise Error("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def navigate(self, url, ready=True):
        self.events.clear()
        self.call("Page.navigate", url=url)
        self.wait_event("Page.loadEventFired")
        if ready:
            self.wait_for("document.documentElement.dataset.ready === '1'")

    def wait_for(self, expression, timeout=30, session=None):
        poll(lambda e: self.evaluate(e, session), expression, timeout)

    def has_accessible(self, selector, role, name):
        """Whether the element at `selector` is, to a screen reader, a
        `role` named `name`."""
        self.call("DOM.enable")
        root = self.call("DOM.getDocument")["root"]["nodeId"]
        node = self.call("DOM.querySelector", nodeId=root, selector=selector)["nodeId"]
        ax = self.call("Accessibility.getPartialAXTree", nodeId=node, fetchRelatives=False)["nodes"][0]
        return ((ax.get("role") or {}).get("value"), (ax.get("name") or {}).get("value")) == (role, name)

    def background_tab(self, url):
        """A second tab on `url`, out of sight: evaluate and wait_for there."""
        return _Tab(self, url)

    def size(self, width, height, ratio=1, mobile=False):
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio,
                  mobile=mobile)

    def screenshot(self, clip=None):
        """PNG bytes of the page, or of `clip` (x, y, width, height in CSS pixels)."""
        params = {"format": "png"}
        if clip:
            x, y, w, h = clip
            params["clip"] = {"x": x, "y": y, "width": w, "height": h, "scale": 1}
        return base64.b64decode(self.call("Page.captureScreenshot", **params)["data"])

    def click(self, x, y, button=0):
        """`button`: 0 the left, 2 the right."""
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button=("left", "", "right")[button],
                      clickCount=1)

    def touch(self, kind, points):
        """One touch event; `points` are (x, y) in CSS pixels, one a finger."""
        self.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4} for i, (x, y) in enumerate(points)])

    def tap(self, x, y):
        self.touch("touchStart", [(x, y)])
        self.touch("touchEnd", [])

    def hold(self, key, code, repeats):
        """Holds one key down through `repeats` of the keyboard's repeats."""
        virtual = _VIRTUAL.get(key, ord(key.upper()) if len(key) == 1 else 0)
        for i in range(repeats + 1):
            self.call("Input.dispatchKeyEvent", type="keyDown", key=key, code=code, windowsVirtualKeyCode=virtual,
                      autoRepeat=i > 0, text=key)
        self.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code, windowsVirtualKeyCode=virtual)

    def key(self, key, code=None, modifiers=0, repeat=False, text=None):
        """Presses and releases one key, as a keyboard does."""
        code = code or key
        virtual = _VIRTUAL.get(key, ord(key.upper()) if len(key) == 1 else 0)
        down = {"type": "keyDown", "key": key, "code": code, "modifiers": modifiers,
                "windowsVirtualKeyCode": virtual, "autoRepeat": repeat}
        if text is None and len(key) == 1 and not modifiers & 6:
            text = key
        if text:
            down["text"] = text
        self.call("Input.dispatchKeyEvent", **down)
        if not repeat:
            self.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code, modifiers=modifiers,
                      windowsVirtualKeyCode=virtual)


class _Tab:
    def __init__(self, browser, url):
        self.browser = browser
        self.target = browser.call("Target.createTarget", url=url, background=True)["targetId"]
        self.session = browser.call("Target.attachToTarget", targetId=self.target, flatten=True)["sessionId"]

    def evaluate(self, expression):
        return self.browser.evaluate(expression, self.session)

    def wait_for(self, expression, timeout=30):
        self.browser.wait_for(expression, timeout, self.session)

    def close(self):
        self.browser.call("Target.closeTarget", targetId=self.target)


_VIRTUAL = {"Enter": 13, " ": 32, "Escape": 27, "F1": 112, "Tab": 9}
