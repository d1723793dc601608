#!/usr/bin/python3
"""The board page's "Conferir o sorteio" on a night of 20 rounds and 1,000 validated cards, in
headless Chromium: the check alone (in the page, median of 5) and from the click to the verdict
shown (the record handed to the page's fetch of /registro, median of N).

    bench_conferir_browser.py BOARDHARNESS [ROUNDS] [CARDS] [--file RECORD] [--runs N]

--file checks a record written elsewhere instead, e.g. a night of 100,000 cards (some 30 MB,
`bench_drawrecord verify 20 100000 FILE`) or one of 80,000 cards and 80,000 spins
(`bench_drawrecord spins 80000 80000 FILE`)."""
import argparse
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

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "board", "browser"))
import drawrecord  # noqa: E402

args = argparse.ArgumentParser()
args.add_argument("harness")
args.add_argument("rounds", type=int, nargs="?", default=20)
args.add_argument("cards", type=int, nargs="?", default=1000)
args.add_argument("--file")
args.add_argument("--runs", type=int, default=5)
a = args.parse_args()
rounds, cards = a.rounds, a.cards
if a.file:
    with open(a.file, encoding="utf-8", newline="") as f:
        text = f.read()
    rounds = sum(1 for line in text.split("\n") if "\trodada\t" in line)
    cards = sum(1 for line in text.split("\n") if "\tvalidada\t" in line)
else:
    text = drawrecord.play(rounds=rounds, cards=cards).text()
spins = sum(1 for line in text.split("\n") if "\tgiro\t" in line)
entries = sum(1 for line in text.split("\n") if "\t" in line)
balls = sum(1 for line in text.split("\n") if "\tpedra\t" in line)

harness = subprocess.Popen([a.harness], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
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
    # A record of tens of megabytes takes a while to cross WebDriver.
    driver.set_script_timeout(3600)
    driver.execute_script("window.__registro = arguments[0]", text)
    alone = driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        fetch('/registro').then((r) => r.text()).then((t) => {
          const ms = [];
          let ok = true;
          for (let i = 0; i < arguments[0]; i++) {
            const t0 = performance.now();
            ok = orbSorteio.conferir(t).ok && ok;
            ms.push(performance.now() - t0);
          }
          done({ms, ok});
        });""", a.runs)
    assert alone["ok"], "the record did not pass"
    shown = []
    for _ in range(a.runs):
        driver.execute_script("delete document.body.dataset.conferido")
        t0 = time.perf_counter()
        driver.find_element(By.ID, "sorteio-conferir").click()
        WebDriverWait(driver, 3600, poll_frequency=0.005).until(
            lambda d: d.execute_script("return document.body.dataset.conferido === 'sim'"))
        shown.append((time.perf_counter() - t0) * 1000)
    print(f"night: {rounds} rounds, {cards} validated cards, {spins} spins, {entries} entries, {balls} balls, {len(text.encode())} bytes")
    print(f"check in the page: median {statistics.median(alone['ms']):.0f} ms (runs {', '.join(f'{x:.0f}' for x in alone['ms'])})")
    print(f"click to verdict shown: median {statistics.median(shown):.0f} ms (runs {', '.join(f'{x:.0f}' for x in shown)})")
finally:
    driver.quit()
    harness.stdin.write("quit\n")
    harness.stdin.flush()
    harness.wait(10)
