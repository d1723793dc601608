#!/usr/bin/python3
"""What the board page's "Conferir o sorteio" costs to read a record, in headless Chromium: the
time from the click to the verdict shown (with --alone, the check alone: orbSorteio.conferir on
the fetched text, nothing shown) and the page's peak resident memory meanwhile (the renderer's
VmHWM from then on; a fresh browser for each record), with the verdict it gave.

    bench_conferir_reading.py BOARDHARNESS [--lines MB] [FILE ...] [--runs N] [--alone]

--lines MB (20 unless 0) checks two records of that many megabytes of 2-byte lines: one that is
only those lines before an empty card list (the first entry fails), and one whose first entry
is a night's commitment (to the empty card list), so that the check looks ahead through every
line for the night's close before the second entry fails. Each FILE is checked as it is, e.g. a
night of 100,000 cards (some 30 MB; `bench_drawrecord verify` writes one too):

    tests/board/browser/drawrecord.py noite.txt --cards 100000 --rounds 20 [--version 2 --chances 3]

Each record reaches the page's fetch of /registro from a server of this script, its bytes as
they are. To compare with the program: /usr/bin/time -v orbalume --verify-draw FILE."""
import argparse
import http.server
import os
import statistics
import subprocess
import sys
import threading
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
args.add_argument("files", nargs="*")
args.add_argument("--lines", type=int, default=20, help="megabytes of 2-byte lines (0: none)")
args.add_argument("--runs", type=int, default=1)
args.add_argument("--alone", action="store_true", help="time the check alone, orbSorteio.conferir on the fetched text, "
                  "without showing its verdict (a page that lists every failing line builds a list item for each)")
a = args.parse_args()


def short_lines(megabytes, commitment):
    """The header, then `megabytes` MB of "x" lines, then an empty card list: the shape of
    `bench_drawrecord lines`, with a night's commitment as the first entry when asked."""
    head = b"ORBALUME-REGISTRO 1\n"
    if commitment:
        # Night 1's commitment to the empty card list, which holds: the second entry fails.
        line = drawrecord.play(rounds=1, cards=1).text().split("\n")[1]
        data = dict(part.split("=", 1) for part in line.split("\t")[3].split(" "))
        data.update(R=drawrecord.sha(b""), cartelas="0")
        fields = line.split("\t")
        fields[3] = " ".join(f"{k}={v}" for k, v in data.items())
        head += "\t".join(fields).encode() + b"\n"
    return head + b"x\n" * (megabytes * 500000) + b"CARTELAS 20 0\n"


def status_kb(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def renderers(root):
    """The renderer processes under `root` (chromedriver's pid)."""
    children = {}
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/stat") as f:
                parent = int(f.read().rsplit(")", 1)[1].split()[1])
            children.setdefault(parent, []).append(int(pid))
        except (OSError, IndexError, ValueError):
            pass
    out, todo = [], [root]
    while todo:
        pid = todo.pop()
        for child in children.get(pid, []):
            todo.append(child)
            try:
                with open(f"/proc/{child}/cmdline", "rb") as f:
                    if b"--type=renderer" in f.read():
                        out.append(child)
            except OSError:
                pass
    return out


class Record(http.server.BaseHTTPRequestHandler):
    """Serves the record being measured, its bytes as they are, to the page's origin."""
    data = b""

    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(Record.data)))
        self.send_header("Access-Control-Allow-Origin", "*")
        self.end_headers()
        self.wfile.write(Record.data)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Record)
threading.Thread(target=server.serve_forever, daemon=True).start()


def measure(name, data):
    Record.data = data
    options = Options()
    options.binary_location = "/usr/bin/chromium"
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--window-size=1280,900"):
        options.add_argument(arg)
    service = Service("/usr/bin/chromedriver")
    driver = webdriver.Chrome(service=service, options=options)
    # The page's fetch of /registro goes to this script's server: the record crosses the network
    # as the board's answer would, and nothing of it is in the page before the click.
    driver.execute_cdp_cmd("Page.setBypassCSP", {"enabled": True})
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
        (() => { const real = window.fetch.bind(window);
          window.fetch = (url, init) => real(url === '/registro' ? 'http://127.0.0.1:%d/registro' : url, init); })();"""
                                                                       % server.server_address[1]})
    try:
        driver.get(f"http://127.0.0.1:{port}/")
        WebDriverWait(driver, 10).until(lambda d: d.execute_script("return !!window.orbSorteio"))
        driver.set_script_timeout(3600)
        # The peak counted from here on.
        pids = renderers(service.process.pid)
        for p in pids:
            with open(f"/proc/{p}/clear_refs", "w") as f:
                f.write("5")
        before = max(status_kb(p, "VmRSS") for p in pids)
        times = []
        for _ in range(a.runs):
            if a.alone:
                # The fetch is the page's own; only the check is timed.
                took, verdict = driver.execute_async_script("""
                    const done = arguments[arguments.length - 1];
                    fetch('/registro').then((r) => r.text()).then((t) => {
                      const t0 = performance.now();
                      const res = orbSorteio.conferir(t);
                      done([(performance.now() - t0) / 1000, [res.veredito, String(res.entrada)]]);
                    });""")
                times.append(took)
                continue
            driver.execute_script("delete document.body.dataset.conferido")
            t0 = time.perf_counter()
            driver.find_element(By.ID, "sorteio-conferir").click()
            WebDriverWait(driver, 3600, poll_frequency=0.01).until(
                lambda d: d.execute_script("return document.body.dataset.conferido !== undefined"))
            times.append(time.perf_counter() - t0)
            verdict = driver.execute_script("return [document.body.dataset.veredito, document.body.dataset.entrada]")
        peak = max(status_kb(p, "VmHWM") for p in renderers(service.process.pid))
        print(f"{name}: {len(data) / 1e6:.1f} MB; verdict {verdict[0]} (entry {verdict[1]}); "
              f"{'the check alone' if a.alone else 'click to verdict'} {statistics.median(times):.2f} s (runs {', '.join(f'{t:.2f}' for t in times)}); "
              f"renderer {before / 1024:.0f} MB before, peak {peak / 1024:.0f} MB", flush=True)
    finally:
        driver.quit()


harness = subprocess.Popen([a.harness], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                           env=dict(os.environ, QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "offscreen")))
port = int(harness.stdout.readline().split()[1])
harness.stdout.readline()  # the event's folder: the harness removes it when it quits
try:
    if a.lines:
        measure(f"{a.lines} MB of 2-byte lines", short_lines(a.lines, False))
        measure(f"a commitment, then {a.lines} MB of 2-byte lines", short_lines(a.lines, True))
    for path in a.files:
        with open(path, "rb") as f:
            measure(os.path.basename(path), f.read())
finally:
    harness.stdin.write("quit\n")
    harness.stdin.flush()
    harness.wait(10)
