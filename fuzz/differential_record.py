#!/usr/bin/python3
"""Feeds the same draw records to `orbalume --verify-draw` and to the board page's check
(src/board/page/conferir.js under node) and reports every record on which they disagree: the
verdict (conferido, falha, ilegível, não conferível) or the first failing entry.

    differential_record.py ORBALUME [--count N] [--seed N] [--keep DIR]

The records are the checkers' table (tests/record/data/checkers) and N mutations of its rows:
a digit, a key, a kind or a time changed, a line dropped, doubled or swapped, the final LF cut;
half of them then "forged", every prev hash, R and C made again as a forger would, so the
mutation reaches the rule and winner checks. A disagreement is kept in DIR (default
build-fuzz/differential) with both verdicts. Exit 1 when any record disagrees."""
import argparse
import json
import os
import random
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "board", "browser"))
import drawrecord  # noqa: E402

TABLE = os.path.join(ROOT, "tests", "record", "data", "checkers")
PAGE = os.path.join(ROOT, "src", "board", "page", "conferir.js")
EXIT = {0: "conferido", 1: "falha", 2: "ilegível", 3: "não conferível"}
# The page's conferir() on every file named, one JSON line each.
NODE = r"""
global.window = {}; global.document = { addEventListener() {} };
require(process.argv[1]);
const fs = require('fs');
for (const f of process.argv.slice(2)) {
  let r;
  try { r = window.orbSorteio.conferir(fs.readFileSync(f, 'utf8')); }
  catch (e) { r = { veredito: 'exceção: ' + e, entrada: -1 }; }
  console.log(JSON.stringify([r.veredito, r.entrada]));
}
"""
KINDS = ("compromisso", "validada", "invalidada", "rodada", "pedra", "retirada", "giro", "ganhador", "zerada", "encerramento")


def forge(text):
    """Every prev hash, R and C made again from the file's own cards and S."""
    lines = text.split("\n")
    at = next((i for i, x in enumerate(lines) if x.startswith("CARTELAS ")), None)
    if at is None:
        return text
    cards = [x for x in lines[at + 1:] if x]
    r = drawrecord.sha("".join(x + "\n" for x in cards).encode())
    for i, x in enumerate(lines[:at]):
        f = x.split("\t")
        if len(f) == 5 and f[2] == "compromisso":
            seed = next((y.split("\t")[3].split("S=")[-1] for y in lines[i + 1:at]
                         if y.count("\t") == 4 and y.split("\t")[2] == "encerramento"), "")
            f[3] = re.sub(r"R=[0-9a-f]*", "R=" + r, f[3])
            if re.fullmatch(r"[0-9a-f]{64}", seed):
                f[3] = re.sub(r"C=[0-9a-f]*", "C=" + drawrecord.sha(drawrecord.PREFIX + bytes.fromhex(seed)), f[3])
            lines[i] = "\t".join(f)
    head = drawrecord.rechain(lines[:at] + ["CARTELAS x"])
    return "\n".join(head[:-1] + lines[at:])


def mutate(text, rng):
    lines = text.split("\n")
    entries = [i for i, x in enumerate(lines) if x.count("\t") == 4]
    how = rng.randrange(8)
    i = rng.choice(entries)
    f = lines[i].split("\t")
    if how == 0:  # a number in the data
        nums = list(re.finditer(r"=([0-9]+)", f[3]))
        if nums:
            m = rng.choice(nums)
            value = rng.choice([0, 1, 2, 3, 75, 76, int(m.group(1)) + 1, max(0, int(m.group(1)) - 1)])
            f[3] = f[3][:m.start(1)] + str(value) + f[3][m.end(1):]
    elif how == 1:  # the kind
        f[2] = rng.choice(KINDS)
    elif how == 2:  # a time
        f[1] = f[1][:11] + rng.choice(["23", "00", "20"]) + f[1][13:]
    elif how == 3:
        del lines[i]
        return "\n".join(lines)
    elif how == 4:
        lines.insert(i, lines[i])
        return "\n".join(lines)
    elif how == 5 and i + 1 in entries:
        lines[i], lines[i + 1] = lines[i + 1], lines[i]
        return "\n".join(lines)
    elif how == 6:  # a card's number
        at = next(j for j, x in enumerate(lines) if x.startswith("CARTELAS "))
        if at + 1 < len(lines) - 1:
            j = rng.randrange(at + 1, len(lines) - 1)
            lines[j] = re.sub(r"(?<=[:,|])[0-9]+", lambda m: str(rng.choice([1, 75, 76, int(m.group(0)) % 75 + 1])), lines[j], count=1)
        return "\n".join(lines)
    elif how == 7:
        return text.rstrip("\n")
    lines[i] = "\t".join(f)
    return "\n".join(lines)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("orbalume")
    p.add_argument("--count", type=int, default=200)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--keep", default=os.path.join(ROOT, "build-fuzz", "differential"))
    a = p.parse_args()
    rng = random.Random(a.seed)
    names = [x.split("\t")[0] for x in open(os.path.join(TABLE, "index.tsv"), encoding="utf-8") if x.strip() and not x.startswith("#")]
    rows = {n: open(os.path.join(TABLE, n + ".txt"), encoding="utf-8", newline="").read() for n in names}
    records = list(rows.items())
    for k in range(a.count):
        name, text = rng.choice(list(rows.items()))
        text = mutate(text, rng)
        if rng.random() < 0.5:
            text = forge(text)
        records.append((f"{name}-m{k}", text))
    with tempfile.TemporaryDirectory() as tmp:
        files = []
        for name, text in records:
            path = os.path.join(tmp, name + ".txt")
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write(text)
            files.append(path)
        page = [json.loads(x) for x in subprocess.run(["node", "-e", NODE, PAGE] + files, capture_output=True, text=True,
                                                       check=True).stdout.splitlines()]
        disagree = []
        verdicts = {}
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        for (name, text), path, (verdict, entry) in zip(records, files, page):
            run = subprocess.run([a.orbalume, "--verify-draw", path], capture_output=True, text=True, env=env)
            said = run.stdout + run.stderr
            m = re.match(r"Falha na entrada ([0-9]+) ", said)
            program = [EXIT.get(run.returncode, f"saída {run.returncode}"), int(m.group(1)) if m else 0]
            verdicts[program[0]] = verdicts.get(program[0], 0) + 1
            if program != [verdict, entry]:
                disagree.append((name, program, [verdict, entry], said.strip()[:300]))
                os.makedirs(a.keep, exist_ok=True)
                with open(os.path.join(a.keep, name + ".txt"), "w", encoding="utf-8", newline="") as f:
                    f.write(text)
    for d in disagree:
        print("DISAGREE", *d, sep="\n  ")
    print(f"{len(records)} records ({', '.join(f'{n} {v}' for v, n in sorted(verdicts.items()))}), {len(disagree)} disagreements")
    return 1 if disagree else 0


if __name__ == "__main__":
    sys.exit(main())
