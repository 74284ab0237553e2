// Draws the game and routes input. What the game is (rules, texts, places,
// keys, timing) comes from the module and from the markup generated from the
// same C++; this script keeps only which panel is where and the animation's
// clock.
"use strict";

(function () {
  const forms = Array.from(document.querySelectorAll(".form"));
  const [board, rules, solution] = forms;
  const stage = document.getElementById("stage");

  // What a press leads to; the module's values.
  const Action = { None: 0, BoardChanged: 1, OpenRules: 2, CloseRules: 3, OpenSolution: 4, CloseSolution: 5 };

  let module = null;
  let active = board; // the form that has the keyboard
  let topmost = 10;

  function unsupported() {
    document.getElementById("unsupported").hidden = false;
    for (const button of document.querySelectorAll("button")) button.setAttribute("aria-disabled", "true");
  }

  function readText(pointer) {
    if (!pointer) return null;
    const bytes = new Uint8Array(module.memory.buffer, pointer);
    return new TextDecoder().decode(bytes.subarray(0, bytes.indexOf(0)));
  }

  function controls(form) {
    return Array.from(form.querySelectorAll("[data-i]"));
  }

  // The board as the model has it now.
  function draw() {
    for (const element of controls(board)) {
      const i = Number(element.dataset.i);
      element.hidden = !module.shown(i);
      // Disabled for the reader and the script, yet still there for the
      // pointer, so that a click on it changes no focus.
      if (element.tagName === "BUTTON") element.setAttribute("aria-disabled", module.enabled(i) ? "false" : "true");
      const text = readText(module.text(i));
      if (text !== null && element.textContent !== text) element.textContent = text;
    }
    board.style.background = "#" + module.colour().toString(16).padStart(6, "0");
  }

  // The solution animation: each frame shows until its delay has passed,
  // looping; stopping keeps the frame shown; starting again waits that frame's
  // whole delay. A wait that follows one just ended counts from when that one
  // was due, so late timers do not add up.
  const animation = (function () {
    const delays = document.body.dataset.delays.split(" ").map((d) => Math.min(10000, Math.max(50, 10 * Number(d))));
    const pieces = Array.from(solution.querySelectorAll("[data-frame]"));
    let index = 0, animate = false, timer = 0, due = 0, firing = false;
    function show() {
      for (const piece of pieces) piece.hidden = Number(piece.dataset.frame) > index;
      solution.dataset.frameIndex = index;
    }
    function wait() {
      clearTimeout(timer);
      const now = performance.now();
      due = (firing ? due : now) + delays[index];
      if (due < now) due = now + delays[index];
      timer = setTimeout(advance, due - now);
    }
    function advance() {
      index = (index + 1) % pieces.length;
      show();
      firing = true;
      wait();
      firing = false;
    }
    return {
      lastFrame: Number(document.body.dataset.lastFrame),
      setAnimate(on) {
        if (on === animate) return;
        animate = on;
        if (on) wait();
        else clearTimeout(timer);
      },
      setFrameIndex(i) {
        if (i < 0 || i >= pieces.length || i === index) return;
        index = i;
        show();
        if (animate) wait();
      },
    };
  })();

  function defaultButton(form) {
    return form.querySelector(".button");
  }

  function focusIn(form) {
    const button = defaultButton(form);
    if (button && !button.hidden) button.focus({ preventScroll: true });
    else form.focus({ preventScroll: true });
  }

  function activate(form) {
    if (form !== board) form.style.zIndex = ++topmost;
    const was = active;
    active = form;
    if (form === solution && was !== solution) animation.setAnimate(true);
  }

  // Each form drawn at its desktop size where the page has room, else scaled
  // down whole, keeping its proportions.
  function scaleOf(form) {
    const style = getComputedStyle(form);
    const width = parseFloat(style.width), height = parseFloat(style.height);
    const scale = Math.min(1, stage.clientWidth / width, stage.clientHeight / height);
    return { width: width * scale, height: height * scale, scale };
  }

  // Halves rounded toward zero, then kept whole on the page.
  function place(form, over) {
    const size = scaleOf(form);
    form.style.transform = size.scale < 1 ? "scale(" + size.scale + ")" : "";
    const left = over.left + Math.trunc((over.width - size.width) / 2);
    const top = over.top + Math.trunc((over.height - size.height) / 2);
    const where = {
      left: Math.max(0, Math.min(left, Math.floor(stage.clientWidth - size.width))),
      top: Math.max(0, Math.min(top, Math.floor(stage.clientHeight - size.height))),
      width: size.width,
      height: size.height,
    };
    form.style.left = where.left + "px";
    form.style.top = where.top + "px";
    return where;
  }

  // The board centred on the page, the rules over the board, the solution
  // centred on the page; again whenever the page changes size.
  function fit() {
    const page = { left: 0, top: 0, width: stage.clientWidth, height: stage.clientHeight };
    const onBoard = place(board, page);
    place(rules, onBoard);
    place(solution, page);
  }

  function open(panel) {
    panel.hidden = false;
    activate(panel);
    focusIn(panel);
  }

  function close(panel) {
    panel.hidden = true;
    const open = forms.filter((f) => f !== board && !f.hidden).sort((a, b) => b.style.zIndex - a.style.zIndex);
    const next = open.length ? open[0] : board;
    active = next;
    focusIn(next);
  }

  function press(form, element) {
    if (element.hidden || element.getAttribute("aria-disabled") === "true") return;
    const action = module.press(Number(form.dataset.form), Number(element.dataset.i));
    switch (action) {
      case Action.BoardChanged:
        draw();
        break;
      case Action.OpenRules:
        open(rules);
        break;
      case Action.CloseRules:
        close(rules);
        break;
      case Action.OpenSolution:
        open(solution);
        break;
      case Action.CloseSolution:
        animation.setFrameIndex(animation.lastFrame);
        animation.setAnimate(false);
        close(solution);
        break;
    }
  }

  function keyName(event) {
    if (event.key === "Escape" || event.key === "F1") return event.key;
    if (event.key === "Enter" || event.key === " " || event.key === "Spacebar") return "Enter";
    // The letter where it stands, whatever the layout shifts it to.
    if (/^Key[A-Z]$/.test(event.code) && event.key.length === 1) return event.key.toUpperCase();
    return event.key.length === 1 ? event.key.toUpperCase() : null;
  }

  function onKey(event) {
    if (event.ctrlKey || event.metaKey) return;
    const key = keyName(event);
    if (!key) return;
    const form = active;
    let target = null;
    if (key === "Enter") {
      // The focused button, or the form's own one.
      const focused = document.activeElement;
      target = focused && focused.tagName === "BUTTON" && form.contains(focused) ? focused : defaultButton(form);
      if (event.altKey) target = null;
    } else {
      target = Array.from(form.querySelectorAll("[data-key]")).find(
        (e) => e.dataset.key === key && !e.hidden && e.getAttribute("aria-disabled") !== "true" &&
          (!event.altKey || e.classList.contains("button")));
    }
    if (!target) return;
    event.preventDefault();
    // A held key acts once.
    if (event.repeat) return;
    press(form, target);
  }

  function onPointerDown(event) {
    const form = event.target.closest(".form");
    if (form && form !== active) {
      activate(form);
      focusIn(form);
    }
  }

  // Offline play: the site kept by a service worker. A new build found on a
  // visit replaces the old one at once if nothing has been played yet (the
  // page reloads from it whole), else on the next visit.
  function keepOffline() {
    if (!("serviceWorker" in navigator)) return;
    const served = Boolean(navigator.serviceWorker.controller);
    navigator.serviceWorker.addEventListener("controllerchange", () => {
      if (served) location.reload();
    });
    const untouched = () => module && module.trips() === 0 && forms.every((f) => f === board || f.hidden);
    const offer = (worker) => {
      if (served && worker && untouched()) worker.postMessage("take-over");
    };
    navigator.serviceWorker.register("sw.js").then((registration) => {
      offer(registration.waiting);
      registration.addEventListener("updatefound", () => {
        const worker = registration.installing;
        worker.addEventListener("statechange", () => {
          if (worker.state === "installed") offer(worker);
        });
      });
    }, () => {});
  }

  function start(instance) {
    module = instance.exports;
    if (module._initialize) module._initialize();
    for (const form of forms) {
      form.tabIndex = -1;
      for (const element of form.querySelectorAll("button[data-i]"))
        element.addEventListener("click", () => press(form, element));
      // A click keeps the focus on the form's button, as on the desktop, so
      // that Enter and Space still press that one.
      form.addEventListener("mousedown", (e) => e.preventDefault());
    }
    document.addEventListener("keydown", onKey);
    document.addEventListener("pointerdown", onPointerDown, true);
    // A long press opens no menu over the game.
    stage.addEventListener("contextmenu", (e) => e.preventDefault());
    draw();
    focusIn(board);
    // Drawn whole once the font's faces are in as well.
    faces.then(() => { document.documentElement.dataset.ready = "1"; });
    if (document.readyState === "complete") keepOffline();
    else window.addEventListener("load", keepOffline);
  }

  fit();
  window.addEventListener("resize", fit);

  // The board's hidden pictures wait for the page's load, so as not to hold
  // its first paint back; then they come at once, before anyone crosses.
  const fetchHidden = () => {
    for (const picture of board.querySelectorAll("img[loading=lazy]")) picture.loading = "eager";
  };
  if (document.readyState === "complete") fetchHidden();
  else window.addEventListener("load", fetchHidden);

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    unsupported();
    return;
  }
  // The text first shows in a fallback of the same measures; both faces of
  // the game's font are asked for now, the bold one too, which would
  // otherwise come only with the first message and show it a moment in the
  // fallback.
  const faces = document.fonts
    ? Promise.all(["400 11px 'Rivanelle Sans'", "700 11px 'Rivanelle Sans'"].map((f) => document.fonts.load(f)))
        .catch(() => {})
    : Promise.resolve();
  const url = "rivanelle.wasm";
  const loading = WebAssembly.instantiateStreaming
    ? WebAssembly.instantiateStreaming(fetch(url), {}).catch(() =>
        fetch(url).then((r) => r.arrayBuffer()).then((b) => WebAssembly.instantiate(b, {})))
    : fetch(url).then((r) => r.arrayBuffer()).then((b) => WebAssembly.instantiate(b, {}));
  loading.then((result) => start(result.instance), unsupported);
})();
