#!/usr/bin/python3
"""The live board in a real browser (Debian's chromium, headless, through chromium-driver):
the board follows the numbers called in the program, a card shows its marks, an older state
never replaces a newer one, and a lost connection says "Reconectando…" and comes back with
the whole state."""
import subprocess
import sys
import time

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

harness = subprocess.Popen([sys.argv[1]], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)


def command(text):
    harness.stdin.write(text + "\n")
    harness.stdin.flush()
    answer = harness.stdout.readline().strip()
    assert answer == "ok", f"{text}: {answer}"


first = harness.stdout.readline().split()
assert first[0] == "port", first
port = int(first[1])
base = f"http://127.0.0.1:{port}"

options = Options()
options.binary_location = "/usr/bin/chromium"
for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
            "--window-size=1280,800", "--no-first-run", "--disable-extensions"):
    options.add_argument(arg)
options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
# Keeps the page's WebSocket reachable from the test, to hand it a late message.
driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
    (() => { const Real = window.WebSocket; window.__sockets = [];
      window.WebSocket = function (url) { const s = new Real(url); window.__sockets.push(s); return s; };
      window.WebSocket.prototype = Real.prototype; })();"""})
wait = WebDriverWait(driver, 5, poll_frequency=0.05)


def text(css):
    return driver.find_element(By.CSS_SELECTOR, css).text


def visible(css):
    return driver.find_element(By.CSS_SELECTOR, css).is_displayed()


def marked(n):
    return "marcada" in driver.find_element(By.ID, f"n{n}").get_attribute("class")


failures = 0
try:
    driver.get(base + "/")
    wait.until(lambda d: d.execute_script("return document.body.dataset.versao !== undefined"))
    assert visible("#aguardando") and text("#aguardando") == "Aguardando o início", text("#aguardando")
    assert text("#ultima") == "--"

    # Numbers called in the program reach the page.
    command("start")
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
    WebDriverWait(driver, 3, poll_frequency=0.05).until(lambda d: visible("#reconectando"))
    assert time.monotonic() - stopped <= 3.0
    assert text("#reconectando") == "Reconectando…"
    command("call 61")
    command("boardstart")
    WebDriverWait(driver, 6, poll_frequency=0.05).until(lambda d: not visible("#reconectando"))
    wait.until(lambda d: text("#ultima") == "61")
    assert marked(61) and marked(uncalled)

    # A new round clears the board.
    command("zero")
    wait.until(lambda d: visible("#aguardando"))
    assert text("#ultima") == "--" and not marked(61)

    # A card's own link opens it directly.
    command("start")
    command("call 7")
    driver.get(base + "/cartela?n=000001")
    wait.until(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#cartela .chance")) == 1)
    assert "modo-cartela" in driver.find_element(By.TAG_NAME, "body").get_attribute("class")

    # Nothing the page needs was refused by its own security policy.
    refused = [e["message"] for e in driver.get_log("browser") if "Content Security Policy" in e["message"]]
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
    try:
        harness.stdin.write("quit\n")
        harness.stdin.flush()
        harness.wait(10)
    except Exception:
        harness.kill()
sys.exit(1 if failures else 0)
