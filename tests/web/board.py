"""What the page's board shows, read back as a player sees it, for the tests."""

STATE = """(() => {
  const b = document.getElementById('Form1');
  const shown = (n) => !document.getElementById('Form1-' + n).hidden;
  const where = (l) => shown(l) ? 'L' : 'R';
  return {
    banks: where('Vincent1') + where('loup1') + where('chevre1') + where('chou1'),
    trips: document.getElementById('Form1-Label3').textContent,
    word: document.getElementById('Form1-Label4').textContent,
    message: document.getElementById('Form1-Label1').textContent,
    colour: getComputedStyle(b).backgroundColor,
    banner: shown('Label2'),
    arrow: shown('fleche'),
    enabled: document.getElementById('Form1-Vincent1').getAttribute('aria-disabled') === 'false',
    rules: !document.getElementById('Form2').hidden,
    solution: !document.getElementById('Form3').hidden,
    frame: Number(document.getElementById('Form3').dataset.frameIndex || 0),
  };
})()"""

BLUE, LIME, BLACK = "rgb(0, 0, 255)", "rgb(0, 255, 0)", "rgb(0, 0, 0)"
START = {"banks": "LLLL", "trips": "0", "word": "voyage", "message": "", "colour": BLUE, "banner": False,
         "arrow": True, "enabled": True}


def control(form, name):
    return next(c for c in form["controls"] if c["name"] == name)


def subset(state, expected):
    return {k: state[k] for k in expected}
