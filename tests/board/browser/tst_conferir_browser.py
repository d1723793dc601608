#!/usr/bin/python3
"""The board page's "Conferir o sorteio" in a real browser (Debian's chromium, headless): the
page's own SHA-256 and HMAC-SHA256 give the standard test vectors and the rule's picks; before
any round has ended it says when the check becomes possible; a night's record passes round by round, and
each tampered copy is refused at the entry that was changed. Also /rodadas: the last rounds
with their balls in the order called."""
import base64
import json
import os
import sys
import time
import urllib.request

from selenium.webdriver.common.by import By

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drawrecord  # noqa: E402
from pagerun import Harness, chromium, refused_by_policy, waiting  # noqa: E402

harness = Harness(sys.argv[1])  # the harness removes the event's folder when it quits
command = harness.command
base = f"http://127.0.0.1:{harness.port}"


def serve(text):
    """The page's next fetch of /registro answers `text` (str, or bytes as they are), as the board
    would after the close."""
    if isinstance(text, bytes):
        driver.execute_script("window.__registro = Uint8Array.from(atob(arguments[0]), (c) => c.charCodeAt(0))",
                              base64.b64encode(text).decode())
    else:
        driver.execute_script("window.__registro = arguments[0]", text)


# Records made here, valid or tampered, reach the page as the board's answer to /registro.
driver = chromium(1280, 900, """
    (() => { const real = window.fetch.bind(window);
      window.fetch = (url, init) => (url === '/registro' && (typeof window.__registro === 'string' || window.__registro instanceof Uint8Array))
        ? Promise.resolve(new Response(window.__registro, {status: 200, headers: {'Content-Type': 'text/plain; charset=utf-8'}}))
        : real(url, init); })();""")
wait = waiting(driver, 10)

# FIPS 180-4 examples and RFC 4231 cases 1-4, 6 and 7 (key, data as hex).
SHA_VECTORS = [
    ("", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"),
    ("abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"),
    ("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"),
    ("abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"),
    ("a" * 1000000, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"),
]
HMAC_VECTORS = [
    ("0b" * 20, b"Hi There".hex(), "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"),
    (b"Jefe".hex(), b"what do ya want for nothing?".hex(), "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"),
    ("aa" * 20, "dd" * 50, "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"),
    ("0102030405060708090a0b0c0d0e0f10111213141516171819", "cd" * 50,
     "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"),
    ("aa" * 131, b"Test Using Larger Than Block-Size Key - Hash Key First".hex(),
     "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"),
    ("aa" * 131, b"This is a test using a larger than block-size key and a larger than block-size data. "
     b"The key needs to be hashed before being used by the HMAC algorithm.".hex(),
     "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"),
]

failures = 0
try:
    driver.get(base + "/")
    wait.until(lambda d: d.execute_script("return !!window.orbSorteio && !!document.getElementById('sorteio-conferir')"))

    # The page's hashes against the standard vectors.
    for text, expected in SHA_VECTORS:
        got = driver.execute_script("return orbSorteio.sha256(orbSorteio.utf8(arguments[0]))", text)
        assert got == expected, ("sha256", text[:20], got)
    for key, data, expected in HMAC_VECTORS:
        got = driver.execute_script("return orbSorteio.hmac(orbSorteio.deHex(arguments[0]), orbSorteio.deHex(arguments[1]))",
                                    key, data)
        assert got == expected, ("hmac", key[:8], got)

    # The rule's picks and the commitment, against the reference written from the format.
    seed = bytes(range(32))
    got = driver.execute_script("return orbSorteio.compromissoDe(orbSorteio.deHex(arguments[0]))", seed.hex())
    assert got == drawrecord.sha(drawrecord.PREFIX + seed), got
    for r, d, items in ((1, 1, list(range(1, 76))), (1, 2, [b for b in range(1, 76) if b != 40]), (7, 300, [3, 9, 27]),
                        (2, 5, [42]), (65535, 70000, list(range(1, 1001)))):
        got = driver.execute_script("return orbSorteio.escolher(orbSorteio.deHex(arguments[0]), 'pedra', arguments[1], "
                                    "arguments[2], arguments[3])", seed.hex(), r, d, items)
        assert got == drawrecord.pick(seed, b"pedra", r, d, items), (r, d, got)

    # The README's sets beyond leaf 0 and its spins, read from the README as tst_drawrecord reads
    # them: the page's tree and rule give the same roots and cards as the program's.
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "README.md"), encoding="utf-8") as f:
        readme = f.read().split("\n")

    def readme_table(header):
        at = readme.index(header) + 2
        rows = []
        while readme[at].startswith("|"):
            rows.append([c.strip().strip("`") for c in readme[at].split("|")[1:-1]])
            at += 1
        return rows
    sets = readme_table("| set (card: value) | leaves not all zeros | root |")
    assert len(sets) >= 3, sets
    for cards, _, root in sets:
        pairs = [[int(c), int(v)] for c, v in (p.split(": ") for p in cards.split(", "))]
        got = driver.execute_script("return orbSorteio.raizDe(arguments[0])", pairs)
        assert got == root, (cards, got)
    spins = readme_table("| r | g | set | n | c | first 8 bytes of h | x mod n | card |")
    assert len(spins) >= 2, spins
    for r, g, among, _, _, _, _, card in spins:
        got = driver.execute_script("return orbSorteio.escolher(orbSorteio.deHex(arguments[0]), 'sorte', arguments[1], arguments[2], "
                                    "arguments[3])", bytes(range(32, 64)).hex(), int(r), int(g), [int(c) for c in among.split(", ")])
        assert got == int(card), (r, g, got)

    def check():
        driver.execute_script("delete document.body.dataset.conferido")
        driver.find_element(By.ID, "sorteio-conferir").click()
        wait.until(lambda d: d.execute_script("return document.body.dataset.conferido !== undefined"))
        return driver.execute_script("return document.body.dataset.conferido")

    def hall_c():
        """What every screen of the hall shows as C: the board's state."""
        with urllib.request.urlopen(base + "/api/estado") as answer:
            return json.load(answer)["compromisso"] or "ainda não publicado (nenhuma rodada começou)"

    def figures():
        """C and the newest hash as the page shows them: the hall's, then the checked record's."""
        return [driver.find_element(By.ID, i).text for i in ("sorteio-c", "sorteio-hash", "conferido-c", "conferido-hash")]

    def rows():
        return [li.text for li in driver.find_elements(By.CSS_SELECTOR, "#sorteio-rodadas li")]

    # Before any round has ended: no record yet, the page says when the check becomes possible.
    assert check() == "aberta"
    assert not driver.find_element(By.ID, "conferido-c").is_displayed()
    assert driver.find_element(By.ID, "sorteio-resumo").text.startswith(
        "A conferência fica disponível quando a primeira rodada da noite terminar: ao fim de cada rodada o programa revela "
        "a semente dela e publica o registro até ali."), driver.find_element(By.ID, "sorteio-resumo").text

    # A closed night passes, round by round; its C and newest hash are shown under their own
    # names, and "Compromisso C" stays the hall's.
    night = drawrecord.play(rounds=4, cards=40)
    valid = night.text()
    serve(valid)
    assert check() == "sim", driver.find_element(By.ID, "sorteio-resumo").text
    assert rows() == [f"Noite 1 · Rodada {r}: ✓ conferido" for r in range(1, 5)], rows()
    newest = drawrecord.sha(valid.split("\nCARTELAS")[0].split("\n")[-1].encode())
    assert figures()[2:] == [drawrecord.sha(drawrecord.PREFIX + seed), newest], figures()
    assert figures()[0] == hall_c(), figures()

    # A night where not every card was paid: its spin among all the prepared cards and its spin
    # among the paid ones each pass, judged among their own cards.
    serve(drawrecord.play(rounds=2, cards=40, validated=25).text())
    assert check() == "sim", driver.find_element(By.ID, "sorteio-resumo").text

    # A night of balls typed from a physical cage passes and says the program did not draw them;
    # a ball typed twice in a round is refused.
    typed = drawrecord.play(rounds=1, typed=True).text()
    serve(typed)
    assert check() == "sim"
    assert "o programa registrou, não sorteou" in rows()[0], rows()
    twice, entry = drawrecord.tamper(typed, "repetida")
    serve(twice)
    assert check() == "nao"
    assert f"Entrada {entry} (pedra)" in rows()[0] and "já tinha sido chamada" in rows()[0], rows()

    # Each tampered copy is refused, naming the entry that was changed.
    for kind in drawrecord.TAMPERS:
        text, entry = drawrecord.tamper(valid, kind)
        if not entry:
            continue  # unreadable or not checkable as a whole: the table above holds those
        serve(text)
        assert check() == "nao", kind
        summary = driver.find_element(By.ID, "sorteio-resumo").text
        assert summary.startswith("✗ O registro não confere."), (kind, summary)
        assert f"Entrada {entry}" in summary, (kind, entry, summary)
    # The checkers' table: every row gives the verdict and the first failing entry that
    # `orbalume --verify-draw` gives (tst_drawrecord reads the same table).
    table = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "record", "data", "checkers")
    disagreements = []
    with open(os.path.join(table, "index.tsv"), encoding="utf-8") as index:
        for row in index:
            if not row.strip() or row.startswith("#"):
                continue
            name, verdict, entry, _ = row.rstrip("\n").split("\t")
            # Its bytes as they are: some rows are not UTF-8.
            with open(os.path.join(table, name + ".txt"), "rb") as f:
                serve(f.read())
            check()
            got = driver.execute_script("return [document.body.dataset.veredito, Number(document.body.dataset.entrada)]")
            summary = driver.find_element(By.ID, "sorteio-resumo").text
            if got != [verdict, int(entry)]:
                disagreements.append((name, verdict, int(entry), got, summary[:200]))
            # A check that is not whole never reads as a pass; plurals are written out.
            if verdict == "não conferível" and (summary.startswith("✓") or "não conferível" not in summary):
                disagreements.append((name, "summary", summary[:200]))
            if "(s)" in summary or "(es)" in summary:
                disagreements.append((name, "plural", summary[:200]))
    assert not disagreements, disagreements
    # A seed used twice in a file, and a night of version 1 after one of version 2: the page says
    # what was reused, as `--verify-draw` does (tst_drawrecord's reuseNamed).
    for name, says in (("v2-rodada-reusa-semente", "a rodada 2 repete o compromisso C da rodada 1"),
                       ("v2-semente-de-giro", "o compromisso C da rodada 2 é o da semente já revelada no giro 1: a rodada reusa essa semente"),
                       ("v2-rodada-com-semente-de-giro-aberta", "o compromisso C da rodada 2 é o da semente já revelada no giro 1:"),
                       ("v2-noite-2-rodada-reusa-semente", "a rodada 1 repete o compromisso C da rodada 1 da noite 1: reusa a semente já revelada dela"),
                       ("v2-noite-2-rodada-com-semente-de-giro", "o compromisso C da rodada 2 é o da semente já revelada no giro 1 da noite 1"),
                       ("v2-noite-2-giro-reusa-semente", "o giro 1 usa a semente já revelada na rodada 2 da noite 1"),
                       ("v2-noite-2-giro-reusa-giro", "o giro 2 usa a semente já revelada no giro 1 da noite 1"),
                       ("v2-noite-2-giro-reusa-semente-da-versao-1", "o giro 1 usa a semente já revelada no encerramento da noite 1"),
                       ("v2-noite-2-rodada-com-semente-da-versao-1", "o compromisso C da rodada 1 é o da semente já revelada no encerramento da noite 1"),
                       ("v1-noite-2-reusa-semente", "a semente S da noite 2 é a mesma já revelada no encerramento da noite 1"),
                       ("v2-giro-reusa-giro", "o giro 2 usa a semente já revelada no giro 1"),
                       ("v2-giro-semente-da-rodada-aberta", "o giro 1 usa a semente da rodada 1, ainda em andamento"),
                       ("v2-giro-reusa-semente-revelada", "o giro 1 usa a semente já revelada na rodada 1"),
                       ("v1-depois-de-v2", "a noite 2 é da versão 1 depois de uma noite da versão 2")):
        with open(os.path.join(table, name + ".txt"), encoding="utf-8", newline="") as f:
            serve(f.read())
        assert check() == "nao", name
        summary = driver.find_element(By.ID, "sorteio-resumo").text
        assert says in summary, (name, summary)

    # Version 2: a closed night passes round by round, each round's C_r shown for the newest;
    # each tampered copy is refused at its entry.
    night2 = drawrecord.play(rounds=3, cards=40, version=2)
    valid2 = night2.text()
    serve(valid2)
    assert check() == "sim", driver.find_element(By.ID, "sorteio-resumo").text
    assert rows() == [f"Noite 1 · Rodada {r}: ✓ conferido" for r in range(1, 4)], rows()
    assert figures()[2] == drawrecord.sha(drawrecord.ROUND_PREFIX + night2.seed), figures()
    for kind in ("pedra", "elo", "semente", "cartela", "ganhador", "remover", "hora", "invalidada"):
        text, entry = drawrecord.tamper(valid2, kind)
        serve(text)
        assert check() == "nao", kind
        summary = driver.find_element(By.ID, "sorteio-resumo").text
        assert f"Entrada {entry}" in summary, (kind, entry, summary)
    # The finished rounds of a night still open check as soon as they end.
    serve(drawrecord.play(rounds=2, cards=40, version=2, close=False).text())
    assert check() == "sim", driver.find_element(By.ID, "sorteio-resumo").text
    assert rows() == [f"Noite 1 · Rodada {r}: ✓ conferido" for r in range(1, 3)], rows()
    assert "A noite 1 continua" in driver.find_element(By.ID, "sorteio-resumo").text
    # A night of version 1 not yet closed: its chain and winners hold, its balls wait for S.
    serve(drawrecord.play(rounds=1, close=False).text())
    assert check() == "parcial"
    assert "ainda não foi encerrada" in driver.find_element(By.ID, "sorteio-resumo").text
    assert all("não conferível ainda" in row and "serão conferidos quando a noite for encerrada" in row for row in rows()), rows()
    opened, entry = drawrecord.tamper(drawrecord.play(rounds=1, close=False).text(), "ganhador")
    serve(opened)
    assert check() == "nao" and f"Entrada {entry}" in driver.find_element(By.ID, "sorteio-resumo").text
    serve("isto não é um registro\n")
    assert check() == "nao"
    assert "não é um registro do sorteio" in driver.find_element(By.ID, "sorteio-resumo").text
    # A byte that is not UTF-8 is named as such, not as a failing entry.
    with open(os.path.join(table, "ilegivel-latin1.txt"), "rb") as f:
        serve(f.read())
    assert check() == "nao"
    assert "não está em UTF-8" in driver.find_element(By.ID, "sorteio-resumo").text, driver.find_element(By.ID, "sorteio-resumo").text

    # /rodadas: the rounds played on the program, newest first, balls in the order called and a
    # ball taken back left out.
    command("start")
    for n in (7, 22, 3):
        command(f"call {n}")
    command("back 22")
    command("call 64")
    command("zero")
    command("start")
    command("call 15")
    with urllib.request.urlopen(base + "/rodadas") as answer:
        recalled = json.load(answer)
        assert "Content-Security-Policy" in answer.headers
    assert recalled["tipo"] == "rodadas"
    assert [r["pedras"] for r in recalled["rodadas"]][:2] == [[15], [7, 3, 64]], recalled
    # ...and the page lists them for the player.
    driver.find_element(By.ID, "rodadas-ver").click()
    wait.until(lambda d: d.execute_script("return document.body.dataset.rodadas !== undefined"))
    listed = [li.text for li in driver.find_elements(By.CSS_SELECTOR, "#rodadas-lista li")]
    assert len(listed) == len(recalled["rodadas"]), listed
    assert "pedras (1): 15 —" in listed[0] and "pedras (3): 07 03 64 —" in listed[1], listed

    # A night played on the program, its balls drawn by the rule and one typed, checked through
    # the board's own /registro: before the close the page shows C and the newest hash from the
    # board's state; after it, every round passes.
    driver.execute_script("window.__registro = undefined")
    command("zero")
    command("start")
    for _ in range(6):
        command("draw")
    # One typed ball the draw has not called yet in this round: a ball already called is refused.
    assert any(command(f"call {n}", refusal_allowed=True) for n in (75, 74, 73, 72, 71, 70, 69))
    command("draw")
    command("zero")
    command("start")
    for _ in range(4):
        command("draw")
    # Round 4 is open: the board serves the three that ended, and the page checks them now.
    # "Compromisso C" stays round 4's C_r, as on the projector; round 3's, the newest the
    # record reveals, is shown under its own name.
    open_c = hall_c()
    assert len(open_c) == 64, open_c
    assert check() == "sim", driver.find_element(By.ID, "sorteio-resumo").text
    wait.until(lambda d: figures()[0] == open_c)
    time.sleep(0.3)
    assert figures()[0] == open_c, figures()
    assert len(figures()[2]) == 64 and figures()[2] != open_c, figures()
    assert driver.find_element(By.ID, "conferido-c").is_displayed()
    assert "A noite 1 continua" in driver.find_element(By.ID, "sorteio-resumo").text
    played = rows()
    assert [row.split(": ")[0] for row in played] == [f"Noite 1 · Rodada {r}" for r in range(1, 4)], played
    assert all(row.split(": ", 1)[1].startswith("✓ conferido") for row in played), played
    command("close")
    assert check() == "sim", driver.find_element(By.ID, "sorteio-resumo").text
    played = rows()
    assert [row.split(": ")[0] for row in played] == [f"Noite 1 · Rodada {r}" for r in range(1, 5)], played
    assert all(row.split(": ", 1)[1].startswith("✓ conferido") for row in played), played
    assert "(1 pedra digitada do globo físico" in played[2] and "digitada" not in played[3], played
    assert figures()[0] == hall_c() and len(figures()[0]) == 64, figures()
    assert len(figures()[2]) == 64, figures()

    refused = refused_by_policy(driver)
    assert not refused, refused
    print("PASS: the draw check in chromium")
except Exception as e:  # report, then fail the test
    failures += 1
    print("FAIL:", repr(e))
    try:
        print(driver.find_element(By.ID, "sorteio").text[:3000])
    except Exception:
        pass
finally:
    driver.quit()
    harness.quit()
sys.exit(1 if failures else 0)
