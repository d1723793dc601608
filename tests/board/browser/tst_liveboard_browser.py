#!/usr/bin/python3
"""The live board in a real browser (Debian's chromium, headless, through chromium-driver):
the board follows the numbers called in the program, a card shows its marks, an older state
never replaces a newer one, and a lost connection says "Reconectando…" and comes back with
the whole state. What a screen reader finds (a table with its letters as headers, live regions,
contrast from the page's own styles), no scroll bar on a television in any state, the height
of a 4K television used, nothing covering a ball of the board at the televisions' sizes with
a card open, a winner or the draw paused, controls a finger can hit, and a program killed mid-round and started again: the page never
shows fewer numbers and says the draw is paused until the operator resumes it."""
import os
import shutil
import sys
import time

from selenium.webdriver.common.by import By

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pagerun import Harness, chromium, refused_by_policy, waiting  # noqa: E402

harness = Harness(sys.argv[1])
command = harness.command
port = harness.port
# Killed mid-round below, the harness cannot remove its folder: the test does.
folder = harness.folder
base = f"http://127.0.0.1:{port}"

# Keeps the page's WebSocket reachable from the test, to hand it a late message.
driver = chromium(1280, 800, """
    (() => { const Real = window.WebSocket; window.__sockets = [];
      window.WebSocket = function (url) { const s = new Real(url); window.__sockets.push(s); return s; };
      window.WebSocket.prototype = Real.prototype; })();""")
wait = waiting(driver, 5)


def text(css):
    return driver.find_element(By.CSS_SELECTOR, css).text


def visible(css):
    return driver.find_element(By.CSS_SELECTOR, css).is_displayed()


def marked(n):
    return "marcada" in driver.find_element(By.ID, f"n{n}").get_attribute("class")


def screen(width, height):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
    wait.until(lambda d: d.execute_script("return [innerWidth, innerHeight]") == [width, height])


def no_scroll_bar(where):
    """Lying down, at the two usual television sizes, the page fits: no scroll bar."""
    for width, height in ((1280, 720), (1920, 1080)):
        screen(width, height)
        size = driver.execute_script("const e = document.documentElement;"
                                     "return [e.scrollWidth, e.scrollHeight, innerWidth, innerHeight]")
        assert size[0] <= size[2] and size[1] <= size[3], (where, width, height, size)
    screen(1280, 800)


# What covers the 75-ball board, what of it leaves the screen, and every control's height: the
# board's box against every other visible box (as far as an ancestor that clips lets it show).
LAYOUT = """
    const board = document.getElementById('tabuleiro').getBoundingClientRect();
    const out = {covers: [], cut: [], small: [], sorteioFont: 0, conferirFont: 0};
    const clipped = (el) => {
      let r = el.getBoundingClientRect();
      let box = {l: r.left, t: r.top, r: r.right, b: r.bottom};
      for (let a = el.parentElement; a; a = a.parentElement) {
        const cs = getComputedStyle(a);
        if (cs.overflowX === 'visible' && cs.overflowY === 'visible') continue;
        const q = a.getBoundingClientRect();
        box = {l: Math.max(box.l, q.left), t: Math.max(box.t, q.top), r: Math.min(box.r, q.right), b: Math.min(box.b, q.bottom)};
      }
      return box;
    };
    for (const el of document.querySelectorAll('body *')) {
      if (el.closest('#tabuleiro') || el.contains(document.getElementById('tabuleiro'))) continue;
      const cs = getComputedStyle(el);
      if (cs.visibility === 'hidden' || cs.display === 'none' || el.getClientRects().length === 0) continue;
      if (el.closest('[hidden]') || el.classList.contains('so-leitor')) continue;
      const b = clipped(el);
      const w = Math.min(b.r, board.right) - Math.max(b.l, board.left), h = Math.min(b.b, board.bottom) - Math.max(b.t, board.top);
      if (w > 0.5 && h > 0.5) out.covers.push([el.id || el.tagName + '.' + el.className, Math.round(w), Math.round(h)]);
    }
    for (const n of document.querySelectorAll('#tabuleiro .n, #tabuleiro .letra')) {
      const r = n.getBoundingClientRect();
      if (r.top < 0 || r.left < 0 || r.bottom > innerHeight + 0.5 || r.right > innerWidth + 0.5 || r.height < 1)
        out.cut.push([n.id || n.textContent, r.top, r.bottom]);
    }
    for (const el of document.querySelectorAll('button, input')) {
      const r = el.getBoundingClientRect();
      if (el.getClientRects().length && r.height < 44) out.small.push([el.id || el.textContent, r.height]);
    }
    out.sorteioFont = parseFloat(getComputedStyle(document.getElementById('sorteio')).fontSize);
    out.conferirFont = parseFloat(getComputedStyle(document.querySelector('#conferir h2')).fontSize);
    return out;"""


def whole_board(where):
    """At the televisions' sizes nothing covers a ball, none leaves the screen, every control
    is at least 44 px high and the panels' text grows with the screen."""
    shots = os.environ.get("ORB_SHOTS")
    for width, height in ((1280, 720), (1366, 768), (1920, 1080), (3840, 2160)):
        screen(width, height)
        found = driver.execute_script(LAYOUT)
        assert not found["covers"], (where, width, height, found["covers"])
        assert not found["cut"], (where, width, height, found["cut"][:5])
        assert not found["small"], (where, width, height, found["small"])
        assert found["sorteioFont"] >= 0.015 * height, (where, width, height, found["sorteioFont"])
        assert found["conferirFont"] >= 0.02 * height, (where, width, height, found["conferirFont"])
        if shots:
            driver.save_screenshot(os.path.join(shots, f"{where.replace(' ', '-').replace(',', '')}-{width}x{height}.png"))
    screen(1280, 800)


def live(css):
    """The politeness of the live region an element is in, or None."""
    return driver.execute_script("""
        const r = document.querySelector(arguments[0]).closest('[aria-live], [role=status], [role=alert]');
        return r ? (r.getAttribute('aria-live') || (r.getAttribute('role') === 'alert' ? 'assertive' : 'polite')) : null;""", css)


# Every visible text against the colours behind it (a gradient's every stop), and the card
# field's border against the panel around it, as WCAG counts contrast.
CONTRAST = """
    const parse = (s) => { const m = /rgba?\\(([^)]+)\\)/.exec(s); if (!m) return null;
                           const p = m[1].split(',').map(parseFloat); return {rgb: p.slice(0, 3), a: p.length > 3 ? p[3] : 1}; };
    const lum = (c) => { const [r, g, b] = c.map((v) => { v /= 255; return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4); });
                         return 0.2126 * r + 0.7152 * g + 0.0722 * b; };
    const ratio = (a, b) => { const x = lum(a), y = lum(b); return (Math.max(x, y) + 0.05) / (Math.min(x, y) + 0.05); };
    const behind = (el) => {
      for (let e = el; e; e = e.parentElement) {
        const cs = getComputedStyle(e);
        if (cs.backgroundImage !== 'none') {
          const stops = [...cs.backgroundImage.matchAll(/rgba?\\([^)]+\\)/g)].map((m) => parse(m[0]).rgb);
          if (stops.length) return stops;
        }
        const bg = parse(cs.backgroundColor);
        if (bg && bg.a >= 0.99) return [bg.rgb];
      }
      return [[255, 255, 255]];
    };
    const low = [];
    for (const el of document.querySelectorAll('body *')) {
      const cs = getComputedStyle(el);
      if (cs.visibility === 'hidden' || el.getClientRects().length === 0) continue;
      if (![...el.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim())) continue;
      for (const bg of behind(el)) {
        const r = ratio(parse(cs.color).rgb, bg);
        if (r < 4.5) low.push([el.id || el.className, el.textContent.trim().slice(0, 12), r.toFixed(2)]);
      }
    }
    const field = document.getElementById('numero');
    for (const bg of behind(field.parentElement)) {
      const r = ratio(parse(getComputedStyle(field).borderTopColor).rgb, bg);
      if (r < 3) low.push(['border of #numero', '', r.toFixed(2)]);
    }
    return low;"""


failures = 0
try:
    driver.get(base + "/")
    wait.until(lambda d: d.execute_script("return document.body.dataset.versao !== undefined"))
    assert visible("#aguardando") and text("#aguardando") == "Aguardando o início", text("#aguardando")
    assert text("#ultima") == "--"

    # Numbers called in the program reach the page. The round's start opens the night: its C is
    # on the page before the first ball, with no button pressed.
    command("start")
    figure = lambda i: driver.execute_script(f"return document.getElementById('{i}').textContent")
    wait.until(lambda d: len(figure("sorteio-c")) == 64 and len(figure("sorteio-hash")) == 64)
    for n in (7, 22, 3):
        command(f"call {n}")
        wait.until(lambda d: text("#ultima") == f"{n:02d}")
    assert text("#total") == "3"
    assert marked(7) and marked(22) and marked(3) and not marked(8)
    assert not visible("#aguardando")
    assert [li.text for li in driver.find_elements(By.CSS_SELECTOR, "#recentes li")] == ["03", "22", "07"]
    command("back 22")
    wait.until(lambda d: not marked(22))
    assert text("#ultima") == "03" and text("#total") == "2"

    # A card: its grid with the called numbers marked, and what is missing, live.
    box = driver.find_element(By.ID, "numero")
    box.clear()
    box.send_keys("1\n")
    wait.until(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#cartela .chance")) == 1)
    cells = driver.find_elements(By.CSS_SELECTOR, "#cartela .c")
    assert len(cells) == 20, len(cells)
    numbers = [int(c.text) for c in cells]
    marks = [n for n, c in zip(numbers, cells) if "marcada" in c.get_attribute("class")]
    assert marks == [n for n in numbers if n in (7, 3)], (numbers, marks)
    assert text("#cartela .faltam") == f"Faltam {20 - len(marks)}", text("#cartela .faltam")
    uncalled = [n for n in numbers if n not in (7, 3)][0]
    command(f"call {uncalled}")
    wait.until(lambda d: text("#cartela .faltam") == f"Faltam {20 - len(marks) - 1}")

    # A screen reader finds a table, a row a letter with the letter as its header, each cell
    # saying whether it was called and which was the last; the count and "Faltam" are live.
    assert driver.find_element(By.ID, "tabuleiro").get_attribute("role") == "table"
    rows = driver.execute_script("""return [...document.querySelectorAll('#tabuleiro [role=row]')].map((r) =>
        [r.querySelector('[role=rowheader]').textContent, r.querySelectorAll('[role=cell]').length]);""")
    assert rows == [[letter, 15] for letter in "BINGO"], rows
    label = lambda n: driver.find_element(By.ID, f"n{n}").get_attribute("aria-label")
    last = int(text("#ultima"))
    assert label(7) == "07, chamada" and label(8) == "08", (label(7), label(8))
    assert label(last) == f"{last:02d}, chamada, última pedra", label(last)
    assert live("#total") == "polite" and live("#cartela .faltam") == "polite", (live("#total"), live("#cartela .faltam"))
    low = driver.execute_script(CONTRAST)
    assert not low, low
    no_scroll_bar("mid-game with a card")
    whole_board("card open")
    # A phone: the field and the button are big enough for a finger.
    screen(360, 640)
    for css in ("#numero", "#conferir-form button"):
        height = driver.execute_script("return document.querySelector(arguments[0]).getBoundingClientRect().height", css)
        assert height >= 44, (css, height)
    screen(1280, 800)

    # Bad input gets its message and no lookup; a card not prepared is not found.
    for typed, message in (("12a", "Digite somente algarismos (0 a 9), sem letras, espaços ou sinais."),
                           ("1234567", "O número da cartela tem no máximo 6 algarismos."),
                           ("55", "Cartela não encontrada neste bingo.")):
        box.clear()
        box.send_keys(typed + "\n")
        wait.until(lambda d: text("#conferir-msg") == message)
        assert not driver.find_elements(By.CSS_SELECTOR, "#cartela .chance")

    # A late message with an older version changes nothing.
    shown = text("#ultima")
    version = int(driver.execute_script("return document.body.dataset.versao"))
    driver.execute_script("""
        const old = {tipo: 'estado', versao: arguments[0] - 1, evento: 1, iniciado: true, pedras: [70],
                     chances: 1, modelo: 20, ganhador: 'JÁ EXISTE GANHADOR...'};
        window.__sockets[window.__sockets.length - 1].dispatchEvent(
            new MessageEvent('message', {data: JSON.stringify(old)}));""", version)
    time.sleep(0.3)
    assert text("#ultima") == shown and not marked(70) and not visible("#ganhador")
    assert int(driver.execute_script("return document.body.dataset.versao")) == version

    # The server stops: "Reconectando…" within 3 s; it starts again: the whole state returns,
    # with the numbers called meanwhile.
    command("stop")
    stopped = time.monotonic()
    waiting(driver, 3).until(lambda d: visible("#reconectando"))
    assert time.monotonic() - stopped <= 3.0
    assert text("#reconectando") == "Reconectando…"
    assert driver.execute_script("return document.getElementById('conexao').textContent") == "Reconectando…"
    assert live("#conexao") == "polite"
    command("call 61")
    command("boardstart")
    waiting(driver, 12).until(lambda d: not visible("#reconectando"))
    wait.until(lambda d: text("#ultima") == "61")
    assert marked(61) and marked(uncalled)

    # A new round clears the board.
    command("zero")
    wait.until(lambda d: visible("#aguardando"))
    assert text("#ultima") == "--" and not marked(61)
    no_scroll_bar("waiting")

    # A card's own link opens it directly.
    command("start")
    command("call 7")
    driver.get(base + "/cartela?n=000001")
    wait.until(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#cartela .chance")) == 1)
    assert "modo-cartela" in driver.find_element(By.TAG_NAME, "body").get_attribute("class")

    # Card 1 wins: the banner names it, and still no scroll bar, on the board or the card page.
    card1 = [int(c.text) for c in driver.find_elements(By.CSS_SELECTOR, "#cartela .c")]
    for n in card1:
        if n != 7:
            command(f"call {n}")
    wait.until(lambda d: visible("#ganhador"))
    assert "Cartela 000001" in text("#ganhador") or "000001," in text("#ganhador"), text("#ganhador")
    no_scroll_bar("winner, card page")
    whole_board("winner, card page")
    driver.get(base + "/")
    wait.until(lambda d: visible("#ganhador"))
    no_scroll_bar("winner, board")
    whole_board("winner")
    # A 4K television: the last ball and the numbers grow with its height.
    screen(3840, 2160)
    ball = driver.execute_script("return document.getElementById('bola').getBoundingClientRect().height")
    number = driver.execute_script("return parseFloat(getComputedStyle(document.getElementById('n1')).fontSize)")
    assert ball >= 0.3 * 2160 and number >= 0.03 * 2160, (ball, number)
    screen(1280, 800)

    # The program is killed mid-round and started again with the board remembered on: the
    # page never shows fewer numbers, nor a card more missing, and says the draw is paused
    # until the operator resumes the round.
    command("zero")
    command("start")
    for n in (7, 22, 3, 41, 58):
        command(f"call {n}")
    driver.get(base + "/cartela?n=000001")
    wait.until(lambda d: text("#total") == "5" and len(d.find_elements(By.CSS_SELECTOR, "#cartela .faltam")) == 1)
    missing = text("#cartela .faltam")
    harness.kill()
    waiting(driver, 5).until(lambda d: visible("#reconectando"))
    harness.start("--restart", folder, str(port))
    assert harness.port == port, harness.port
    seen = []
    deadline = time.monotonic() + 15
    while time.monotonic() < deadline:
        shown = driver.execute_script("""return [document.getElementById('total').textContent,
            (document.querySelector('#cartela .faltam') || {}).textContent || '',
            document.getElementById('aguardando').hidden ? '' : document.getElementById('aguardando').textContent,
            document.getElementById('reconectando').hidden];""")
        seen.append(shown)
        assert int(shown[0]) >= 5, seen[-5:]
        assert shown[1] == missing, (missing, seen[-5:])
        if shown[3] and shown[2] == "Sorteio em pausa":
            break
        time.sleep(0.05)
    assert seen[-1][2] == "Sorteio em pausa", seen[-5:]
    assert "pausa" in text("#aguardando")
    assert [m for m in (7, 22, 3, 41, 58) if not marked(m)] == []
    time.sleep(0.5)
    assert visible("#aguardando") and text("#aguardando") == "Sorteio em pausa"
    no_scroll_bar("paused")
    whole_board("paused")
    command("resume")
    wait.until(lambda d: not visible("#aguardando"))
    assert text("#total") == "5" and text("#cartela .faltam") == missing
    command("call 44")
    wait.until(lambda d: text("#total") == "6")

    # The night is closed: the phone and the television say so over its last round, also after
    # the program is started again on it, and never that the draw is paused.
    command("close")
    wait.until(lambda d: visible("#aguardando") and text("#aguardando") == "Noite encerrada")
    assert text("#total") == "6" and text("#cartela .faltam") != ""
    harness.kill()
    waiting(driver, 5).until(lambda d: visible("#reconectando"))
    harness.start("--restart", folder, str(port))
    waiting(driver, 30).until(lambda d: not visible("#reconectando") and text("#aguardando") == "Noite encerrada")
    for view in ("/cartela?n=000001", "/"):
        if view != "/cartela?n=000001":
            driver.get(base + view)
            wait.until(lambda d: text("#aguardando") == "Noite encerrada")
        shown = []
        for _ in range(10):
            shown.append(text("#aguardando"))
            time.sleep(0.05)
        assert set(shown) == {"Noite encerrada"}, (view, shown)
        assert "em-pausa" not in driver.find_element(By.TAG_NAME, "body").get_attribute("class"), view
        assert text("#total") == "6" and [m for m in (7, 22, 3, 41, 58, 44) if not marked(m)] == [], view
    no_scroll_bar("closed night")

    # Nothing the page needs was refused by its own security policy.
    refused = refused_by_policy(driver)
    assert not refused, refused
    print("PASS: the live board in chromium")
except Exception as e:  # report, then fail the test
    failures += 1
    print("FAIL:", repr(e))
    try:
        driver.save_screenshot("tst_liveboard_browser_failure.png")
        print(driver.page_source[:3000])
    except Exception:
        pass
finally:
    driver.quit()
    if folder:
        shutil.rmtree(folder, ignore_errors=True)
    harness.quit()
sys.exit(1 if failures else 0)
