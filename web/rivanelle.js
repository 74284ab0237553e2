// Draws the game and routes input. What the game is (its rules, texts,
// places, keys and timing) comes from the module and from the markup
// generated from the same C++; the script keeps only the page's side: the
// elements, the focus, which panel is in front and the timer that wakes the
// animation.
"use strict";

(function () {
  const forms = Array.from(document.querySelectorAll(".form"));
  const [board, rules, solution] = forms;
  const stage = document.getElementById("stage");
  const generated = document.body.dataset;
  // What a press leads to: the module's effects by name, in the order of
  // their values.
  const Effect = Object.fromEntries(generated.effects.split(" ").map((name, value) => [name, value]));
  const decoder = new TextDecoder();
  const encoder = new TextEncoder();

  let module = null;
  let active = board; // the form that has the keyboard
  let topmost = 10;

  // The message in the board's place; what was pressed meanwhile is dropped.
  function unsupported() {
    document.documentElement.classList.add("unsupported");
    if (window.rivanelleEarlyInput) window.rivanelleEarlyInput();
  }

  const windowOf = (form) => Number(form.dataset.form);
  const indexOf = (element) => Number(element.dataset.i);
  const cssColour = (rgb) => "#" + rgb.toString(16).padStart(6, "0");

  function textOf(w, i) {
    const length = module.textLength(w, i);
    return length ? decoder.decode(new Uint8Array(module.memory.buffer, module.text(w, i), length)) : "";
  }

  // Every window as the module has it now.
  function draw() {
    for (const form of forms) {
      const w = windowOf(form);
      for (const element of form.querySelectorAll("[data-i]")) {
        const i = indexOf(element);
        element.hidden = !module.shown(w, i);
        // Disabled for the reader and the script, yet still there for the
        // pointer, so that a click on it changes no focus.
        if (element.tagName === "BUTTON") element.setAttribute("aria-disabled", module.enabled(w, i) ? "false" : "true");
        if (element.classList.contains("text")) {
          const text = textOf(w, i);
          if (element.textContent !== text) element.textContent = text;
          element.style.color = cssColour(module.colour(w, i));
        } else if (element.classList.contains("shape")) {
          element.style.background = cssColour(module.colour(w, i));
        }
      }
      form.style.background = cssColour(module.windowColour(w));
    }
  }

  // The solution animation: its pieces up to the module's frame, and a timer
  // for when the module says the next is due.
  const animation = (function () {
    const pieces = Array.from(solution.querySelectorAll("[data-frame]"));
    let timer = 0;
    function show() {
      const frame = module.frame();
      for (const piece of pieces) piece.hidden = Number(piece.dataset.frame) > frame;
      solution.dataset.frameIndex = frame;
    }
    function schedule() {
      clearTimeout(timer);
      const due = module.due();
      if (due >= 0) timer = setTimeout(wake, Math.max(0, Math.ceil(due - performance.now())));
    }
    function wake() {
      if (module.tick(performance.now())) show();
      schedule();
    }
    return {
      update() {
        show();
        schedule();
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
    active = form;
    module.activated(windowOf(form), performance.now());
    animation.update();
  }

  function bringForward(form) {
    if (form !== board) form.style.zIndex = ++topmost;
    activate(form);
  }

  // Each form at the scale the module fits it to the page, placed where it
  // says over `over`. The stylesheet marks a form laid out for this page
  // (upright on a phone), which may grow to fill it.
  function place(form, over) {
    const style = getComputedStyle(form);
    const page = [stage.clientWidth, stage.clientHeight];
    const fills = style.getPropertyValue("--fills").trim() === "1";
    const scale = module.fitScale(parseFloat(style.width), parseFloat(style.height), ...page, fills);
    const width = parseFloat(style.width) * scale, height = parseFloat(style.height) * scale;
    form.style.transform = scale !== 1 ? "scale(" + scale + ")" : "";
    const at = module.placeOver(over.left, over.top, over.width, over.height, width, height, ...page);
    const [left, top] = new Float64Array(module.memory.buffer, at, 2);
    form.style.left = left + "px";
    form.style.top = top + "px";
    return { left, top, width, height };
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
    // Placed again now it is shown: upright, its height follows its texts.
    fit();
    bringForward(panel);
    focusIn(panel);
  }

  function close(panel) {
    panel.hidden = true;
    const open = forms.filter((f) => f !== board && !f.hidden).sort((a, b) => b.style.zIndex - a.style.zIndex);
    const next = open.length ? open[0] : board;
    activate(next);
    focusIn(next);
  }

  function press(form, i) {
    switch (module.press(windowOf(form), i, performance.now())) {
      case Effect.BoardChanged:
        draw();
        break;
      case Effect.OpenRules:
        open(rules);
        break;
      case Effect.CloseRules:
        close(rules);
        break;
      case Effect.OpenSolution:
        open(solution);
        break;
      case Effect.CloseSolution:
        close(solution);
        break;
    }
  }

  // The key as the module names it.
  function keyName(event) {
    if (event.key === "Escape" || event.key === "F1") return event.key;
    if (event.key === "Enter" || event.key === " " || event.key === "Spacebar") return "Enter";
    // The letter where it stands, whatever the layout shifts it to.
    if (/^Key[A-Z]$/.test(event.code) && event.key.length === 1) return event.key.toUpperCase();
    return event.key.length === 1 ? event.key.toUpperCase() : null;
  }

  // Whether the game took the key. `focused`: the element that had the focus
  // when it was pressed.
  function takeKey(event, focused) {
    const name = keyName(event);
    if (!name) return false;
    const room = new Uint8Array(module.memory.buffer, module.keyName(), module.keyNameSize());
    const { read, written } = encoder.encodeInto(name, room);
    if (read !== name.length) return false;
    const key = [windowOf(active), written, event.altKey, event.ctrlKey || event.metaKey,
      focused && focused.tagName === "BUTTON" && !focused.hidden && active.contains(focused) ? indexOf(focused) : -1];
    if (!module.keyBound(...key)) return false;
    event.preventDefault();
    // A held key acts once.
    if (event.repeat) return true;
    const target = module.keyTarget(...key);
    if (target >= 0) press(active, target);
    return true;
  }

  function onKey(event) {
    takeKey(event, document.activeElement);
  }

  function clicked(target) {
    const button = target.closest("button[data-i]");
    if (button) press(button.closest(".form"), indexOf(button));
  }

  function pressedOn(target) {
    const form = target.closest(".form");
    if (form && form !== active) {
      bringForward(form);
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
    const untouched = () => module && module.untouched();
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

  // What the player did before the game was ready, in order, as its own
  // listeners would have taken it. A key the game took made no click (its
  // default was refused); kept, that click follows it: the keyboard's clicks
  // have no count.
  function replay(kept) {
    let keyed = false;
    for (const { event, target, focus } of kept) {
      if (event.type === "keydown") {
        keyed = takeKey(event, focus);
        continue;
      }
      if (target.closest) {
        if (event.type === "pointerdown") pressedOn(target);
        else if (event.type === "click" && !(keyed && event.detail === 0)) clicked(target);
      }
      keyed = false;
    }
  }

  function start(instance) {
    module = instance.exports;
    if (module._initialize) module._initialize();
    module.setLanguage(Number(document.body.dataset.language));
    for (const form of forms) {
      form.tabIndex = -1;
      form.addEventListener("click", (event) => clicked(event.target));
      // A click keeps the focus on the form's button, as on the desktop, so
      // that Enter and Space still press that one.
      form.addEventListener("mousedown", (e) => e.preventDefault());
    }
    document.addEventListener("keydown", onKey);
    document.addEventListener("pointerdown", (event) => pressedOn(event.target), true);
    // A long press opens no menu over the game.
    stage.addEventListener("contextmenu", (e) => e.preventDefault());
    fit();
    window.addEventListener("resize", fit);
    draw();
    // Where the player already put it, the focus stays.
    const focused = document.activeElement;
    if (!(focused && focused.tagName === "BUTTON" && board.contains(focused))) focusIn(board);
    if (window.rivanelleEarlyInput) replay(window.rivanelleEarlyInput());
    // Drawn whole once the font's faces are in as well.
    faces.then(() => { document.documentElement.dataset.ready = "1"; });
    if (document.readyState === "complete") keepOffline();
    else window.addEventListener("load", keepOffline);
  }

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
    ? Promise.all(generated.fontWeights.split(" ").map((weight) =>
        document.fonts.load(weight + " 11px " + JSON.stringify(generated.font)))).catch(() => {})
    : Promise.resolve();
  const url = "rivanelle.wasm";
  // The page has asked for the module already, as it asked for this script.
  const fetched = window.rivanelleModule || fetch(url);
  const loading = WebAssembly.instantiateStreaming
    ? WebAssembly.instantiateStreaming(fetched, {}).catch(() =>
        fetch(url).then((r) => r.arrayBuffer()).then((b) => WebAssembly.instantiate(b, {})))
    : fetched.then((r) => r.arrayBuffer()).then((b) => WebAssembly.instantiate(b, {}));
  loading.then((result) => start(result.instance), unsupported);
})();
