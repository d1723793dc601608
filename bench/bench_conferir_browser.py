#!/usr/bin/python3
"""The board page's "Conferir o sorteio" on a night of 20 rounds and 1,000 validated cards, in
headless Chromium: the check alone (in the page, median of 5) and from the click to the verdict
shown (the record handed to the page's fetch of /registro, median of 5).

    bench_conferir_browser.py BOARDHARNESS [ROUNDS] [CARDS]"""
import os
import statistics
import subprocess
import sys
import time

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "draw", "browser"))
import drawrecord  # noqa: E402

rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 20
cards = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
night = drawrecord.play(rounds=rounds, cards=cards)
text = night.text()
entries = sum(1 for line in text.split("\n") if "\t" in line)
balls = sum(1 for line in text.split("\n") if "\tpedra\t" in line)

harness = subprocess.Popen([sys.argv[1]], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
port = int(harness.stdout.readline().split()[1])
harness.stdout.readline()  # the event's folder: the harness removes it when it quits

options = Options()
options.binary_location = "/usr/bin/chromium"
for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--window-size=1280,900"):
    options.add_argument(arg)
driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
# The record reaches the page as the board's answer to /registro; the board serves the page.
driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
    (() => { const real = window.fetch.bind(window);
      window.fetch = (url, init) => (url === '/registro' && typeof window.__registro === 'string')
        ? Promise.resolve(new Response(window.__registro, {status: 200}))
        : real(url, init); })();"""})
try:
    driver.get(f"http://127.0.0.1:{port}/")
    WebDriverWait(driver, 10).until(lambda d: d.execute_script("return !!window.orbSorteio"))
    driver.execute_script("window.__registro = arguments[0]", text)
    alone = driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        fetch('/registro').then((r) => r.text()).then((t) => {
          const ms = [];
          let ok = true;
          for (let i = 0; i < 5; i++) {
            const t0 = performance.now();
            ok = orbSorteio.conferir(t).ok && ok;
            ms.push(performance.now() - t0);
          }
          done({ms, ok});
        });""")
    assert alone["ok"], "the record did not pass"
    shown = []
    for _ in range(5):
        driver.execute_script("delete document.body.dataset.conferido")
        t0 = time.perf_counter()
        driver.find_element(By.ID, "sorteio-conferir").click()
        WebDriverWait(driver, 30, poll_frequency=0.005).until(
            lambda d: d.execute_script("return document.body.dataset.conferido === 'sim'"))
        shown.append((time.perf_counter() - t0) * 1000)
    print(f"night: {rounds} rounds, {cards} validated cards, {entries} entries, {balls} balls, {len(text)} bytes")
    print(f"check in the page: median {statistics.median(alone['ms']):.0f} ms (runs {', '.join(f'{x:.0f}' for x in alone['ms'])})")
    print(f"click to verdict shown: median {statistics.median(shown):.0f} ms (runs {', '.join(f'{x:.0f}' for x in shown)})")
finally:
    driver.quit()
    harness.stdin.write("quit\n")
    harness.stdin.flush()
    harness.wait(10)
