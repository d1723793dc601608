"""What the two browser tests share: the board harness they drive a line at a time, and a
headless chromium (Debian's, through chromium-driver) that runs a script of the test's before
the page's own."""
import os
import signal
import subprocess

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait


def slowness():
    """How much slower than a quiet machine this one is now: a wait ends the moment its
    condition holds, so its cap may grow with the load at no cost when all goes well."""
    return max(1.0, os.getloadavg()[0] / (os.cpu_count() or 1))


SLOW = slowness()


def waiting(driver, seconds):
    return WebDriverWait(driver, seconds * slowness(), poll_frequency=0.05)


class Harness:
    """The board harness: it answers "ok" or "refused" to each command, after telling its port
    and the event's folder."""

    def __init__(self, program, *args):
        self.program = program
        self.start(*args)

    def start(self, *args):
        self.process = subprocess.Popen([self.program, *args], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        first = self.process.stdout.readline().split()
        assert first and first[0] == "port", first
        self.port = int(first[1])
        self.folder = self.process.stdout.readline().split(" ", 1)[1].strip()

    def command(self, text, refusal_allowed=False):
        self.process.stdin.write(text + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline().strip()
        assert answer == "ok" or (refusal_allowed and answer == "refused"), f"{text}: {answer}"
        return answer == "ok"

    def kill(self):
        self.process.send_signal(signal.SIGKILL)
        self.process.wait(10)

    def quit(self):
        try:
            self.process.stdin.write("quit\n")
            self.process.stdin.flush()
            self.process.wait(10)
        except Exception:
            self.process.kill()


def chromium(width, height, script):
    options = Options()
    options.binary_location = "/usr/bin/chromium"
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                f"--window-size={width},{height}", "--no-first-run", "--disable-extensions"):
        options.add_argument(arg)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": script})
    return driver


def refused_by_policy(driver):
    return [e["message"] for e in driver.get_log("browser") if "Content Security Policy" in e["message"]]
