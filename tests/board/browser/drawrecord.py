#!/usr/bin/python3
"""Makes night draw records for tests: a night played by the published rule from a known seed,
written in the record's text format, and copies of it tampered in one way each.

    drawrecord.py OUT [--rounds N] [--cards N] [--validated N] [--typed] [--open] [--tamper KIND]

Also a module: Night plays a night; tamper(text, kind) returns a changed record."""
import argparse
import datetime
import hashlib
import hmac
import random
import struct

PREFIX = b"orbalume-sorteio-v1"
ROUND_PREFIX = b"orbalume-rodada-v2"
BALLS = 75
TAMPERS = ("pedra", "elo", "semente", "cartela", "ganhador", "remover", "hora", "invalidada", "troca", "duplicada",
           "nao-validada", "giro", "dupla-invalidada", "pagas2", "sem-lf", "um-numero", "outro-modelo",
           "apos-encerramento", "ganhador-antigo", "pedras-a-menos", "validada-na-rodada")
# Tampers meant for a night of typed balls, where the rule does not already refuse the change.
TYPED_TAMPERS = ("repetida",)


def sha(data):
    return hashlib.sha256(data).hexdigest()


def pick(seed, word, r, d, items):
    """The rule: the first HMAC-SHA256 value under 2^64 - (2^64 mod n) gives items[x mod n]."""
    n = len(items)
    limit = 2 ** 64 - (2 ** 64 % n)
    c = 0
    while True:
        h = hmac.new(seed, word + struct.pack(">III", r, d, c), hashlib.sha256).digest()
        x = int.from_bytes(h[:8], "big")
        if x < limit:
            return items[x % n]
        c += 1


# A set of cards as V_r and a spin's conjunto hash it: a tree of fixed shape over the card
# numbers 0 to 2^20 - 1, 256 cards a leaf at two bits each, leaves SHA-256(0x00 ‖ 64 bytes),
# nodes SHA-256(0x01 ‖ left ‖ right), twelve levels of nodes.
TREE_LEVELS = 12
LEAF_CARDS = 256
MAX_CARD = (1 << 20) - 1
KIND_VALUE = {"UNC": 1, "CH2": 2, "CH3": 3}


def _empty_tree():
    levels = [hashlib.sha256(bytes(1 + LEAF_CARDS // 4)).digest()]
    for _ in range(TREE_LEVELS):
        levels.append(hashlib.sha256(b"\x01" + levels[-1] + levels[-1]).digest())
    return levels


EMPTY_TREE = _empty_tree()


def set_hash(values):
    """The root of the tree holding `values` (card -> 1, 2 or 3), in hex."""
    leaves = {}
    for card, value in values.items():
        assert 0 <= card <= MAX_CARD and 1 <= value <= 3, (card, value)
        leaf = leaves.setdefault(card // LEAF_CARDS, bytearray(LEAF_CARDS // 4))
        j = card % LEAF_CARDS
        leaf[j // 4] |= value << (6 - 2 * (j % 4))
    level = {i: hashlib.sha256(b"\x00" + bytes(b)).digest() for i, b in leaves.items()}
    for l in range(TREE_LEVELS):
        level = {i: hashlib.sha256(b"\x01" + level.get(2 * i, EMPTY_TREE[l]) + level.get(2 * i + 1, EMPTY_TREE[l])).digest()
                 for i in {k // 2 for k in level}}
    return level.get(0, EMPTY_TREE[TREE_LEVELS]).hex()


def validated_hash(kinds):
    """V_r: card -> its kind (UNC, CH2, CH3)."""
    return set_hash({n: KIND_VALUE[t] for n, t in kinds.items()})


def cards_set_hash(cards):
    """A spin's conjunto: every card it picked among, valued 1."""
    return set_hash({n: 1 for n in cards})


# Numbers per column of each card model (20, 25 and 15 numbers a grid).
PER_COLUMN = {20: 4, 25: 5, 15: 3}


def make_cards(count, grids=3, first=1, rng=None, modelo=20):
    """Cards of the model's numbers a grid, as many from each column's fifteen, as card line values."""
    rng = rng or random.Random(7)
    cards = {}
    for n in range(first, first + count):
        cards[n] = [[b for col in range(5) for b in sorted(rng.sample(range(col * 15 + 1, col * 15 + 16), PER_COLUMN[modelo]))]
                    for _ in range(grids)]
    return cards


def derived_seed(night_seed, word, n):
    """Version 2: the seed of round n (word b"rodada") or spin n (b"giro") of a night played from `night_seed`."""
    return hashlib.sha256(night_seed + word + struct.pack(">I", n)).digest()


class Night:
    """version 1: one seed for the night; version 2: a seed per round (and per spin), made here
    from `seed` and the round's number, committed when the round opens and revealed when it ends."""
    def __init__(self, seed, cards, modelo=20, noite=1, start=None, version=1):
        self.version = version
        self.night_seed = seed
        self.seed = seed
        self.cards = cards
        self.modelo = modelo
        self.noite = noite
        self.time = start or datetime.datetime(2026, 12, 14, 20, 0, 0, tzinfo=datetime.timezone(datetime.timedelta(hours=-3)))
        self.entries = []
        self.validated = set()
        self.r = 0
        self.d = 0
        self.g = 0
        self.called = []
        self.chances = 1
        self.won = set()
        self.validated_kind = {}
        self.revealed = True
        # Seeds given instead of the ones made from `seed`: ("rodada", r) or ("giro", g) -> 32
        # bytes, for a night that reuses one.
        self.forced = {}
        if version == 2:
            self.add("compromisso", noite=noite, versao=2, R=self.card_hash(), modelo=modelo, cartelas=len(cards))
        else:
            self.add("compromisso", noite=noite, C=sha(PREFIX + seed), R=self.card_hash(), modelo=modelo, cartelas=len(cards))

    def card_lines(self):
        return [f"{n}:" + "|".join(",".join(str(b) for b in g) for g in self.cards[n]) for n in sorted(self.cards)]

    def card_hash(self):
        return sha("".join(line + "\n" for line in self.card_lines()).encode())

    def add(self, kind, **data):
        self.time += datetime.timedelta(seconds=7)
        self.entries.append([self.time.isoformat(), kind, " ".join(f"{k}={v}" for k, v in data.items())])

    def validate(self, n, tipo="UNC"):
        if n not in self.validated:
            self.validated_kind[n] = tipo
        self.validated.add(n)
        self.add("validada", cartela=n, tipo=tipo)

    def invalidate(self, n):
        self.validated.discard(n)
        self.validated_kind.pop(n, None)
        self.add("invalidada", cartela=n)

    def start_round(self, chances=1):
        self.r += 1
        self.called = []
        self.chances = chances
        self.won = set()
        if self.version == 2:
            self.seed = self.forced.get(("rodada", self.r)) or derived_seed(self.night_seed, b"rodada", self.r)
            v = validated_hash({n: self.validated_kind[n] for n in self.validated})
            self.frozen = set(self.validated)
            self.revealed = False
            self.add("rodada", r=self.r, chances=chances, C=sha(ROUND_PREFIX + self.seed), V=v, validadas=len(self.validated))
        else:
            self.add("rodada", r=self.r, chances=chances)

    def _after_ball(self):
        called = set(self.called)
        for n in sorted(self.frozen if self.version == 2 else self.validated):
            for chance in range(1, self.chances + 1):
                grid = self.cards[n][chance - 1]
                if (n, chance) not in self.won and all(b in called for b in grid):
                    self.won.add((n, chance))
                    self.add("ganhador", r=self.r, cartela=n, chance=chance, pedras=len(self.called))

    def draw(self):
        self.d += 1
        ball = pick(self.seed, b"pedra", self.r, self.d, [b for b in range(1, BALLS + 1) if b not in self.called])
        self.called.append(ball)
        self.add("pedra", r=self.r, d=self.d, pedra=ball, origem="eletrônica")
        self._after_ball()
        return ball

    def typed(self, ball):
        self.d += 1
        self.called.append(ball)
        self.add("pedra", r=self.r, d=self.d, pedra=ball, origem="digitada")
        self._after_ball()

    def take_back(self, ball):
        d = self.d - (len(self.called) - 1 - self.called.index(ball))
        self.called.remove(ball)
        self.add("retirada", r=self.r, d=d, pedra=ball)

    def spin(self, paid=False):
        self.g += 1
        among = sorted(self.validated if paid else self.cards)
        if self.version == 2:
            seed = self.forced.get(("giro", self.g)) or derived_seed(self.night_seed, b"giro", self.g)
            card = pick(seed, b"sorte", self.r, self.g, among)
            self.add("giro", r=self.r, g=self.g, cartela=card, pagas=1 if paid else 0,
                     conjunto=cards_set_hash(among), cartelas=len(among), S=seed.hex())
            return
        card = pick(self.seed, b"sorte", self.r, self.g, among)
        self.add("giro", r=self.r, g=self.g, cartela=card, pagas=1 if paid else 0)

    def reveal(self):
        if self.version == 2 and not self.revealed:
            self.add("semente", r=self.r, S=self.seed.hex())
            self.revealed = True

    def zero(self):
        self.add("zerada", r=self.r)
        self.reveal()

    def close(self):
        if self.version == 2:
            self.reveal()
            self.add("encerramento", noite=self.noite)
        else:
            self.add("encerramento", noite=self.noite, S=self.seed.hex())

    def won_any(self):
        return bool(self.won)

    def text(self):
        lines = [f"ORBALUME-REGISTRO {self.version}"]
        prev = "0" * 64
        for seq, (when, kind, data) in enumerate(self.entries, 1):
            line = f"{seq}\t{when}\t{kind}\t{data}\t{prev}"
            prev = sha(line.encode())
            lines.append(line)
        lines.append(f"CARTELAS {self.modelo} {len(self.cards)}")
        lines += self.card_lines()
        return "\n".join(lines) + "\n"


def play(rounds=3, cards=40, validated=None, typed=False, close=True, seed=bytes(range(32)), chances=1, mixed=False,
         modelo=20, early_spin=False, version=1, zeroed=False, forced=None):
    """A night: every card validated (or the first `validated`), rounds played until a winner;
    `typed` types every ball, `mixed` every seventh; `early_spin` spins once before the first
    round, as the program writes it (r=0); `zeroed` first plays a round zeroed after three balls,
    without a winner; `forced` gives seeds of version 2 in place of the made ones (Night.forced). Not closed, a night of version 2 is what the board serves while the next
    round has not opened."""
    deck = make_cards(cards, modelo=modelo)
    night = Night(seed, deck, modelo=modelo, version=version)
    night.forced = forced or {}
    for n in sorted(deck)[: validated if validated is not None else cards]:
        night.validate(n, "CH3")
    if early_spin:
        night.spin()
    rng = random.Random(11)
    if zeroed:
        night.start_round(chances)
        for _ in range(3):
            night.draw()
        night.zero()
    for r in range(rounds):
        night.start_round(chances)
        balls = 0
        while not night.won_any():
            if typed or (mixed and balls % 7 == 6):
                night.typed(rng.choice([b for b in range(1, BALLS + 1) if b not in night.called]))
            else:
                night.draw()
            balls += 1
            if balls == 5 and r % 2 == 0:
                night.take_back(night.called[-2])
        if r == 0:
            night.spin()
            # A validation taken back before a spin among the paid cards only.
            if len(night.validated) > 1:
                night.invalidate(min(night.validated))
                night.spin(paid=True)
        night.zero()
    if close:
        night.close()
    return night


def rechain(lines):
    """Rewrites every entry's previous hash after a change, as a forger who knows the format would."""
    prev = "0" * 64
    out = [lines[0]]
    for line in lines[1:]:
        if line.startswith("CARTELAS "):
            out += lines[len(out):]
            break
        f = line.split("\t")
        f[4] = prev
        line = "\t".join(f)
        prev = sha(line.encode())
        out.append(line)
    return out


def renumber(lines):
    """Numbers the entries 1, 2, … again after one was added or dropped."""
    for seq, j in enumerate(entry_lines(lines), 1):
        f = lines[j].split("\t")
        f[0] = str(seq)
        lines[j] = "\t".join(f)
    return lines


def kind_of(line):
    return line.split("\t")[2]


def seq_of(line):
    return int(line.split("\t")[0])


def entry_lines(lines):
    return [i for i, line in enumerate(lines) if "\t" in line]


def renumber(lines):
    """Numbers the entries 1, 2, … again after one was added or moved, and chains them again."""
    for seq, i in enumerate(entry_lines(lines), 1):
        f = lines[i].split("\t")
        f[0] = str(seq)
        lines[i] = "\t".join(f)
    return rechain(lines)


def fields(line):
    f = line.split("\t")
    return f[2], dict(p.split("=") for p in f[3].split(" "))


def tamper(text, kind):
    """The record changed in one way. Returns (text, the first entry the check must name or None)."""
    lines = text.rstrip("\n").split("\n")
    entries = entry_lines(lines)
    balls = [i for i in entries if lines[i].split("\t")[2] == "pedra" and "origem=eletrônica" in lines[i]]
    winners = [i for i in entries if lines[i].split("\t")[2] == "ganhador"]
    first = None
    if kind == "pedra":
        # An electronic ball replaced by another still in the cage, the chain rewritten.
        i = balls[len(balls) // 2]
        f = lines[i].split("\t")
        data = dict(p.split("=") for p in f[3].split(" "))
        rnd = [lines[j].split("\t")[3] for j in entries if lines[j].split("\t")[2] == "pedra" and f" r={data['r']} " in " " + lines[j].split("\t")[3] + " "]
        used = {int(dict(p.split("=") for p in x.split(" "))["pedra"]) for x in rnd}
        data["pedra"] = str(next(b for b in range(1, BALLS + 1) if b not in used))
        f[3] = " ".join(f"{k}={v}" for k, v in data.items())
        lines[i] = "\t".join(f)
        lines = rechain(lines)
        first = int(f[0])
    elif kind == "elo":
        # A ball changed without rewriting the chain: the next entry no longer follows.
        i = balls[1]
        f = lines[i].split("\t")
        f[3] = f[3].replace("pedra=", "pedra=1", 1)
        lines[i] = "\t".join(f)
        # The changed ball no longer follows the rule (or is no ball at all): it fails at its own
        # entry, before the next entry's broken link.
        first = int(f[0])
    elif kind == "hora":
        i = entries[3]
        f = lines[i].split("\t")
        f[1] = f[1].replace("T20", "T21")
        lines[i] = "\t".join(f)
        first = int(f[0]) + 1
    elif kind == "semente":
        # The night's S (version 1) or the first round's S_r (version 2) altered.
        i = [j for j in entries if lines[j].split("\t")[2] in ("encerramento", "semente") and "S=" in lines[j]][0]
        f = lines[i].split("\t")
        s = f[3].split("S=")[1]
        f[3] = f[3].replace(s, ("1" if s[0] != "1" else "2") + s[1:])
        lines[i] = "\t".join(f)
        lines = rechain(lines)
        first = int(f[0])
    elif kind == "cartela":
        # One number of one card changed: R no longer matches.
        i = lines.index(next(x for x in lines if x.startswith("CARTELAS "))) + 1
        num, grids = lines[i].split(":")
        nums = grids.split("|")[0].split(",")
        nums[0] = str(int(nums[0]) % 15 + 1) if int(nums[0]) % 15 + 1 not in map(int, nums) else str(int(nums[0]) + 1)
        lines[i] = num + ":" + "|".join([",".join(nums)] + grids.split("|")[1:])
        first = 1
    elif kind == "ganhador":
        # A winner's card replaced by another card, the chain rewritten.
        i = winners[0]
        f = lines[i].split("\t")
        data = dict(p.split("=") for p in f[3].split(" "))
        data["cartela"] = str(int(data["cartela"]) % 40 + 1)
        f[3] = " ".join(f"{k}={v}" for k, v in data.items())
        lines[i] = "\t".join(f)
        lines = rechain(lines)
        first = int(f[0])
    elif kind == "repetida":
        # The tenth ball of the night made the same as its round's first ball, the chain rewritten.
        pedras = [i for i in entries if lines[i].split("\t")[2] == "pedra"]
        f = lines[pedras[9]].split("\t")
        r = f[3].split(" ")[0]
        first_ball = next(lines[j].split("\t")[3].split(" ")[2] for j in pedras if lines[j].split("\t")[3].split(" ")[0] == r)
        parts = f[3].split(" ")
        parts[2] = first_ball
        f[3] = " ".join(parts)
        lines[pedras[9]] = "\t".join(f)
        lines = rechain(lines)
        first = int(f[0])
    elif kind == "invalidada":
        # A validation taken back left out of the record, the entries renumbered and chained
        # again: the paid-only spin after it no longer follows the rule.
        i = next(j for j in entries if lines[j].split("\t")[2] == "invalidada")
        del lines[i]
        for j in entry_lines(lines):
            f = lines[j].split("\t")
            if j >= i:
                f[0] = str(int(f[0]) - 1)
            lines[j] = "\t".join(f)
        lines = rechain(lines)
        spin = next(j for j in entry_lines(lines) if j >= i and lines[j].split("\t")[2] == "giro")
        first = int(lines[spin].split("\t")[0])
    elif kind == "apos-encerramento":
        # With S public, anyone can work out the rule's balls: a round and its ball added after
        # the close, by the rule, the chain rewritten.
        last = entries[-1]
        kind_, data = fields(lines[last])
        assert kind_ == "encerramento"
        seed = bytes.fromhex(data["S"])
        rounds = [int(fields(lines[j])[1]["r"]) for j in entries if fields(lines[j])[0] == "rodada"]
        draws = [int(fields(lines[j])[1]["d"]) for j in entries if fields(lines[j])[0] == "pedra"]
        r, d = max(rounds) + 1, max(draws) + 1
        when = lines[last].split("\t")[1]
        ball = pick(seed, b"pedra", r, d, list(range(1, BALLS + 1)))
        lines[last + 1:last + 1] = [f"0\t{when}\trodada\tr={r} chances=1\t", f"0\t{when}\tpedra\tr={r} d={d} pedra={ball} origem=eletrônica\t"]
        lines = renumber(lines)
        first = len(entries) + 1
    elif kind == "ganhador-antigo":
        # The night's last winners written one typed ball late: complete before the newest ball.
        i = winners[-1]
        while fields(lines[i - 1])[0] == "ganhador":
            i -= 1
        _, data = fields(lines[i])
        r = data["r"]
        called = set()
        for j in entries:
            k, dj = fields(lines[j])
            if dj.get("r") == r and k == "pedra":
                called.add(int(dj["pedra"]))
            elif dj.get("r") == r and k == "retirada":
                called.discard(int(dj["pedra"]))
        cards = {}
        for line in lines[lines.index(next(x for x in lines if x.startswith("CARTELAS "))) + 1:]:
            num, grids = line.split(":")
            cards[int(num)] = [list(map(int, g.split(","))) for g in grids.split("|")]
        run = [j for j in range(i, len(lines)) if j in entries and fields(lines[j])[0] == "ganhador" and fields(lines[j])[1]["r"] == r]
        on_winners = {b for j in run for b in cards[int(fields(lines[j])[1]["cartela"])][int(fields(lines[j])[1]["chance"]) - 1]}
        ball = next(b for b in range(1, BALLS + 1) if b not in called and b not in on_winners)
        d = int(fields(lines[i - 1])[1]["d"]) + 1
        for j in run:
            f = lines[j].split("\t")
            f[3] = f[3].replace(f"pedras={len(called)}", f"pedras={len(called) + 1}")
            lines[j] = "\t".join(f)
        when = lines[i].split("\t")[1]
        lines.insert(i, f"0\t{when}\tpedra\tr={r} d={d} pedra={ball} origem=digitada\t")
        lines = renumber(lines)
        first = int(lines[i + 1].split("\t")[0])
    elif kind == "pedras-a-menos":
        # A winner that says one ball fewer than were called.
        i = winners[0]
        f = lines[i].split("\t")
        n = int(fields(lines[i])[1]["pedras"])
        f[3] = f[3].replace(f"pedras={n}", f"pedras={n - 1}")
        lines[i] = "\t".join(f)
        lines = rechain(lines)
        first = int(f[0])
    elif kind == "validada-na-rodada":
        # The first winner's card validated after its round's first ball (moved, not removed):
        # it was not in play when the round began.
        w = winners[0]
        _, data = fields(lines[w])
        v = next(j for j in entries if fields(lines[j])[0] == "validada" and fields(lines[j])[1]["cartela"] == data["cartela"])
        moved = lines.pop(v)
        first_ball = next(j for j in entry_lines(lines) if fields(lines[j])[0] == "pedra" and fields(lines[j])[1]["r"] == data["r"])
        lines.insert(first_ball + 1, moved)
        lines = renumber(lines)
        first = int(lines[w].split("\t")[0])
    elif kind == "remover":
        i = balls[2]
        first = int(lines[i].split("\t")[0])
        del lines[i]
    elif kind == "troca":
        # Two entries swapped, nothing rewritten.
        i = balls[3]
        lines[i], lines[i + 1] = lines[i + 1], lines[i]
        first = seq_of(lines[i + 1])
    elif kind == "duplicada":
        i = balls[3]
        lines.insert(i + 1, lines[i])
        first = seq_of(lines[i]) + 1
    elif kind == "nao-validada":
        # The validation of the first winner's card left out, the rest renumbered and chained
        # again: the winner was not sold before its round.
        card = winners[0]
        number = dict(p.split("=") for p in lines[card].split("\t")[3].split(" "))["cartela"]
        i = next(j for j in entries if kind_of(lines[j]) == "validada" and f"cartela={number} " in lines[j])
        del lines[i]
        lines = rechain(renumber(lines))
        first = seq_of(lines[card - 1])
    elif kind == "giro":
        # The first spin stopped on another card, the chain rewritten.
        i = next(j for j in entries if kind_of(lines[j]) == "giro")
        f = lines[i].split("\t")
        data = dict(p.split("=") for p in f[3].split(" "))
        data["cartela"] = str(int(data["cartela"]) % 40 + 1)
        f[3] = " ".join(f"{k}={v}" for k, v in data.items())
        lines[i] = "\t".join(f)
        lines = rechain(lines)
        first = int(f[0])
    elif kind == "dupla-invalidada":
        # A validation taken back twice, the rest renumbered and chained again.
        i = next(j for j in entries if kind_of(lines[j]) == "invalidada")
        lines.insert(i + 1, lines[i])
        lines = rechain(renumber(lines))
        first = seq_of(lines[i + 1])
    elif kind == "pagas2":
        i = next(j for j in entries if kind_of(lines[j]) == "giro")
        lines[i] = lines[i].replace("pagas=0", "pagas=2")
        lines = rechain(lines)
        first = seq_of(lines[i])
    elif kind == "sem-lf":
        return "\n".join(lines), 0
    elif kind == "um-numero":
        # Every card cut to one number, R made again so only the cards' form is wrong.
        at = lines.index(next(x for x in lines if x.startswith("CARTELAS "))) + 1
        lines[at:] = [x.split(",")[0] for x in lines[at:]]
        r = sha("".join(x + "\n" for x in lines[at:]).encode())
        lines = [x if not (x.count("\t") == 4 and kind_of(x) == "compromisso")
                 else x.replace(x.split("\t")[3].split(" ")[2], "R=" + r) for x in lines]
        lines = rechain(lines)
        first = 0
    elif kind == "outro-modelo":
        # The commitment names model 25 while the file carries cards of 20, and a winner is
        # forged after the fifth ball: with no card of the night's model in the file no winner
        # can be checked.
        i = entries[0]
        lines[i] = lines[i].replace("modelo=20", "modelo=25")
        fifth = [j for j in entries if kind_of(lines[j]) == "pedra"][4]
        f = lines[fifth].split("\t")
        r = f[3].split(" ")[0]
        lines.insert(fifth + 1, "\t".join([f[0], f[1], "ganhador", f"{r} cartela=1 chance=1 pedras=5", ""]))
        lines = rechain(renumber(lines))
        first = 0
    else:
        raise ValueError(kind)
    return "\n".join(lines) + "\n", first


def chance_beyond_round():
    """A night whose round plays one chance (chances=1) while its winners are recorded on any of
    the three grids, as a program that forgot the round's chances would. Returns the text and the
    first winner on a grid the round does not play."""
    deck = make_cards(40)
    night = Night(bytes(range(32)), deck)
    for n in sorted(deck):
        night.validate(n, "CH3")
    night.start_round(1)
    night.chances = 3
    while not any(ch > 1 for _, ch in night.won):
        night.draw()
    night.zero()
    night.close()
    text = night.text()
    lines = text.split("\n")
    first = next(seq_of(x) for x in lines if x.count("\t") == 4 and kind_of(x) == "ganhador" and " chance=1 " not in x)
    return text, first


def seq_where(text, kind, n=1, **data):
    """The number of the n-th entry of `kind` whose data holds every key=value given."""
    for line in text.split("\n"):
        if line.count("\t") == 4 and kind_of(line) == kind and all(fields(line)[1].get(k) == str(v) for k, v in data.items()):
            n -= 1
            if n == 0:
                return seq_of(line)
    raise ValueError((kind, data))


def changed(text, edit):
    """The record with its entry lines changed by `edit(lines)` (a list it changes in place),
    numbered and chained again, as a forger who knows the format would."""
    lines = text.rstrip("\n").split("\n")
    edit(lines)
    return "\n".join(renumber(lines)) + "\n"


def at(lines, kind, n=1, **data):
    """The index in `lines` of the n-th entry of `kind` whose data holds every key=value given."""
    for i in entry_lines(lines):
        if kind_of(lines[i]) == kind and all(fields(lines[i])[1].get(k) == str(v) for k, v in data.items()):
            n -= 1
            if n == 0:
                return i
    raise ValueError((kind, data))


def joined(first, second):
    """Two nights in one file: `second` (played as night 1) becomes night 2, after `first`; the
    file carries `second`'s cards."""
    for entry in second.entries:
        if entry[1] in ("compromisso", "encerramento"):
            entry[2] = entry[2].replace("noite=1", "noite=2", 1)
    first.entries += second.entries
    first.cards = second.cards
    first.version = max(first.version, second.version)
    return first.text()


def version_two_rows():
    """The checkers' rows of version 2: good nights, nights that reuse a seed, and copies changed
    in one way each."""
    rows = []
    seed = bytes(range(32))
    honest = play(rounds=3, version=2).text()
    rows.append(("v2-eletronica", honest, "conferido", 0, "versão 2: três rodadas de pedras eletrônicas, com giros"))
    rows.append(("v2-mista", play(rounds=2, version=2, mixed=True).text(), "conferido", 0, "versão 2: uma pedra digitada a cada sete"))
    rows.append(("v2-zerada-sem-ganhador", play(rounds=2, version=2, zeroed=True).text(), "conferido", 0,
                 "versão 2: uma rodada zerada sem ganhador antes das outras"))
    rows.append(("v2-giro-antes-da-rodada", play(rounds=2, version=2, early_spin=True).text(), "conferido", 0,
                 "versão 2: um giro antes da primeira rodada (r=0)"))
    rows.append(("v2-em-curso", play(rounds=2, version=2, close=False).text(), "conferido", 0,
                 "versão 2: noite não encerrada, todas as rodadas reveladas: a noite continua"))
    night = play(rounds=1, version=2, close=False)
    night.start_round()
    for _ in range(3):
        night.draw()
    rows.append(("v2-rodada-aberta", night.text(), "não conferível", 0, "versão 2: a rodada 2 em andamento, sem a semente dela"))

    # A card sold between a round's opening and its first ball plays from the next round: V is
    # the set at the `rodada` entry, not at the first ball.
    night = play(rounds=1, version=2, validated=30, close=False)
    night.start_round()
    opened = len(night.entries)
    later = dict(night.validated_kind)
    later[35] = "UNC"
    night.validate(35, "UNC")
    while not night.won_any():
        night.draw()
        if len(night.called) == 2:
            night.validate(36, "CH2")
    night.zero()
    night.close()
    sold = night.text()
    rows.append(("v2-venda-na-rodada", sold, "conferido", 0, "versão 2: cartelas vendidas depois da abertura da rodada 2"))
    v_late = validated_hash(later)

    def at_first_ball(lines):
        i = entry_lines(lines)[opened - 1]
        f = lines[i].split("\t")
        data = fields(lines[i])[1]
        data["V"], data["validadas"] = v_late, len(later)
        f[3] = " ".join(f"{k}={v}" for k, v in data.items())
        lines[i] = "\t".join(f)
    rows.append(("v2-v-na-primeira-pedra", changed(sold, at_first_ball), "falha", opened,
                 "versão 2: V da rodada 2 com a cartela vendida depois da abertura"))

    # Seeds reused within the night, each played by the rule with the reused seed.
    reuse = (
        ("v2-rodada-reusa-semente", {("rodada", 2): derived_seed(seed, b"rodada", 1)}, 0, "rodada", {"r": 2},
         "versão 2: a rodada 2 com a semente da rodada 1 (o mesmo C)"),
        ("v2-semente-de-giro", {("rodada", 2): derived_seed(seed, b"giro", 1)}, 0, "rodada", {"r": 2},
         "versão 2: a semente da rodada 2 é a do giro 1, já revelada: falha no compromisso da rodada"),
        ("v2-giro-reusa-giro", {("giro", 2): derived_seed(seed, b"giro", 1)}, 0, "giro", {"g": 2},
         "versão 2: o giro 2 com a semente do giro 1"),
        ("v2-giro-semente-da-rodada-aberta", {("giro", 1): derived_seed(seed, b"rodada", 1)}, 0, "giro", {"g": 1},
         "versão 2: o giro 1 com a semente da rodada 1, ainda em andamento"),
        ("v2-giro-reusa-semente-revelada", {("giro", 1): derived_seed(seed, b"rodada", 1)}, 1, "giro", {"g": 1},
         "versão 2: o giro 1 com a semente da rodada 1, zerada e revelada"),
    )
    for name, forced, zeroed, kind, where, what in reuse:
        text = play(rounds=2, version=2, forced=forced, zeroed=bool(zeroed)).text()
        rows.append((name, text, "falha", seq_where(text, kind, **where), what))

    for kind in ("pedra", "elo", "semente", "cartela", "ganhador", "remover", "hora", "invalidada"):
        text, first = tamper(honest, kind)
        rows.append(("v2-adulterada-" + kind, text, "falha", first, "versão 2, alterada: " + kind))
        if kind == "pedra":
            # The changed ball is judged with its round's S_r, revealed after the malformed line.
            rows.append(("v2-adulterada-pedra-compromisso-malformado", malformed_commitment_after(text, first), "falha", first,
                         "versão 2, alterada: pedra, e uma pedra seguinte da rodada virou um compromisso malformado"))

    def move_reveal(before):
        def edit(lines):
            line = lines.pop(at(lines, "semente", r=1))
            lines.insert(before(lines), line)
        return edit
    text = changed(honest, move_reveal(lambda lines: at(lines, "rodada", r=2) + 1))
    rows.append(("v2-rodada-antes-da-semente", text, "falha", seq_where(text, "rodada", r=2),
                 "versão 2: a rodada 2 abre antes de a semente da rodada 1 ser revelada"))
    last_ball = lambda lines: max(i for i in entry_lines(lines) if kind_of(lines[i]) == "pedra" and fields(lines[i])[1]["r"] == "1")
    text = changed(honest, move_reveal(last_ball))
    rows.append(("v2-pedra-depois-da-semente", text, "falha", seq_where(text, "semente", r=1) + 1,
                 "versão 2: uma pedra eletrônica da rodada 1 depois da semente dela"))
    text = changed(honest, lambda lines: lines.pop(at(lines, "semente", r=3)))
    rows.append(("v2-encerramento-sem-semente", text, "falha", seq_where(text, "encerramento"),
                 "versão 2: a noite se encerra sem revelar a semente da rodada 3"))

    def other_set(lines):
        i = at(lines, "giro")
        data = fields(lines[i])[1]
        # The same count, other cards: 2..41 instead of 1..40.
        data["conjunto"] = cards_set_hash(range(2, int(data["cartelas"]) + 2))
        f = lines[i].split("\t")
        f[3] = " ".join(f"{k}={v}" for k, v in data.items())
        lines[i] = "\t".join(f)
    rows.append(("v2-giro-outro-conjunto", changed(honest, other_set), "falha", seq_where(honest, "giro"),
                 "versão 2: o conjunto do giro com a contagem certa e outro hash"))

    def other_v(lines):
        i = at(lines, "rodada", r=2)
        v = fields(lines[i])[1]["V"]
        lines[i] = lines[i].replace("V=" + v, "V=" + sha(v.encode()))
    rows.append(("v2-v-alterado", changed(honest, other_v), "falha", seq_where(honest, "rodada", r=2),
                 "versão 2: V da rodada 2 alterado"))

    # `pagas` of a spin of version 2 is 0 or 1, written as the record writes numbers.
    for name, value in (("2", "2"), ("abc", "abc"), ("menos-1", "-1"), ("00", "00"), ("vazio", "")):
        text = changed(honest, lambda lines: lines.__setitem__(at(lines, "giro"), lines[at(lines, "giro")].replace("pagas=0", "pagas=" + value)))
        rows.append(("v2-pagas-" + name, text, "falha", seq_where(honest, "giro"), f"versão 2: giro com pagas={value}"))

    # A night made again when the cards were prepared again before anything was played: the
    # first is not held to the file's cards; the second is, like any night that played.
    def renewed(spin=False):
        first = Night(seed, make_cards(40, rng=random.Random(3)), version=2)
        for n in range(1, 11):
            first.validate(n, "CH3")
        if spin:
            first.spin()
        first.close()
        return joined(first, play(rounds=2, version=2))
    text = renewed()
    rows.append(("v2-renovada", text, "conferido", 0, "versão 2: uma noite sem rodada nem giro renovada com as cartelas preparadas de novo"))
    changed_card, _ = tamper(text, "cartela")
    rows.append(("v2-renovada-cartela", changed_card, "falha", seq_where(text, "compromisso", noite=2),
                 "versão 2: a noite renovada não confere com as cartelas do arquivo"))
    rows.append(("v2-renovada-depois-de-giro", renewed(spin=True), "falha", 1,
                 "versão 2: uma noite que girou não é renovada: o R dela vale"))
    text = joined(play(rounds=1, version=2), play(rounds=1))
    rows.append(("v1-depois-de-v2", text, "falha", seq_where(text, "compromisso", noite=2),
                 "uma noite da versão 1 depois de uma noite da versão 2"))
    return rows


def table():
    """The checkers' table: (name, text (str, or bytes as they are), verdict, first entry that fails
    or 0, what it is)."""
    rows = []
    honest = play(rounds=3).text()
    rows.append(("eletronica", honest, "conferido", 0, "três rodadas de pedras eletrônicas, com giros"))
    typed = play(rounds=2, typed=True).text()
    rows.append(("digitada", typed, "conferido", 0, "pedras digitadas do globo físico"))
    rows.append(("mista", play(rounds=3, mixed=True).text(), "conferido", 0, "uma pedra digitada a cada sete"))
    rows.append(("giro-antes-da-rodada", play(rounds=2, early_spin=True).text(), "conferido", 0,
                 "um giro antes da primeira rodada (r=0)"))
    rows.append(("modelo-15", play(rounds=2, modelo=15).text(), "conferido", 0, "cartelas de 15 números"))
    rows.append(("modelo-25", play(rounds=2, modelo=25, chances=2).text(), "conferido", 0, "cartelas de 25 números, duas chances"))
    rows.append(("uma-cartela", play(rounds=2, cards=1).text(), "conferido", 0, "uma cartela só"))
    rows.append(("aberta", play(rounds=2, close=False).text(), "não conferível", 0, "noite sem encerramento: sem S"))
    for kind in TAMPERS:
        text, first = tamper(honest, kind)
        verdict = {"sem-lf": "ilegível", "um-numero": "ilegível", "outro-modelo": "não conferível"}.get(kind, "falha")
        rows.append(("adulterada-" + kind, text, verdict, first or 0, "alterada: " + kind))
    rows += byte_rows(honest)
    text, first = tamper(typed, "repetida")
    rows.append(("adulterada-repetida", text, "falha", first, "pedra digitada duas vezes na rodada"))
    text, first = chance_beyond_round()
    rows.append(("chance-fora-da-rodada", text, "falha", first, "ganhador na chance 3 de uma rodada de chances=1"))
    text, first = tamper(honest, "invalidada")
    rows.append(("adulterada-invalidada-compromisso-malformado", malformed_commitment_after(text, first), "falha", first,
                 "alterada: invalidada, e uma pedra da rodada seguinte virou um compromisso malformado"))
    return rows + version_two_rows() + set_rows() + small_rows() + chance_rows() + file_seed_rows() + frozen_set_rows()


def byte_rows(honest):
    """Rows about the record's bytes, whose text is bytes: what the program calls unreadable (a
    byte that is not UTF-8, a byte-order mark, a CR, a line longer than 4,096 bytes counted in
    bytes), and what it reads at the edge of that (a line of exactly 4,096 bytes, a noncharacter),
    which fail at their entry. Each changes the first ball's `origem=eletrônica`."""
    data = honest.encode()
    ball = "origem=eletrônica".encode()
    at = data.index(ball)
    first = seq_where(honest, "pedra")

    def ball_as(origin):
        return data[:at] + b"origem=" + origin + data[at + len(ball):]

    def line_of(size):
        # The ball's origin padded with two-byte letters to a line of `size` bytes: fewer
        # characters than bytes, so that only a count in bytes finds it long.
        start = data.rindex(b"\n", 0, at) + 1
        rest = data.index(b"\n", at) - start - len(ball)
        pad = size - rest - len(b"origem=")
        return ball_as("ô".encode() * (pad // 2) + b"o" * (pad % 2))

    return [
        ("ilegivel-latin1", ball_as("eletrônica".encode("latin-1")), "ilegível", 0, "uma pedra com \"eletrônica\" em Latin-1: um byte que não é UTF-8"),
        ("ilegivel-substituto", ball_as(b"eletr\xed\xa0\x80nica"), "ilegível", 0, "um substituto UTF-16 escrito em UTF-8 (ED A0 80)"),
        ("ilegivel-sobrelonga", ball_as(b"eletr\xc1\xafnica"), "ilegível", 0, "um \"o\" escrito em dois bytes (C1 AF)"),
        ("ilegivel-sequencia-cortada", ball_as(b"eletr\xc3"), "ilegível", 0, "uma sequência UTF-8 cortada no fim da linha"),
        ("ilegivel-bom", b"\xef\xbb\xbf" + data, "ilegível", 0, "o arquivo começa com a marca BOM (EF BB BF)"),
        ("ilegivel-cr", ball_as(b"eletr\rnica"), "ilegível", 0, "um CR no meio de uma linha"),
        ("ilegivel-crlf", data.replace(b"\n", b"\r\n"), "ilegível", 0, "as linhas terminam com CR LF"),
        ("ilegivel-linha-longa", line_of(4097), "ilegível", 0, "uma linha de 4.097 bytes e menos de 4.096 caracteres"),
        ("linha-de-4096-bytes", line_of(4096), "falha", first, "uma linha de 4.096 bytes: legível, a pedra falha"),
        ("nao-caractere", ball_as("eletr\uffffnica".encode()), "falha", first, "U+FFFF, que é UTF-8: legível, a pedra falha"),
    ]


def malformed_commitment_after(text, first):
    """The record with the kind of the first ball after entry `first` made compromisso, its data
    left a ball's, nothing rewritten: a malformed line later than the failure at `first`, which
    the seed revealed after that line shows. A look-ahead for the seed that stopped at the line
    would miss that failure and name a later entry."""
    lines = text.rstrip("\n").split("\n")
    i = next(j for j in entry_lines(lines) if seq_of(lines[j]) > first and kind_of(lines[j]) == "pedra")
    f = lines[i].split("\t")
    f[2] = "compromisso"
    lines[i] = "\t".join(f)
    return "\n".join(lines) + "\n"


def validated_before(lines, i):
    """card -> kind of the validated set as the entries before line i leave it."""
    kinds = {}
    for j in entry_lines(lines[:i]):
        kind, data = fields(lines[j])
        if kind == "compromisso":
            kinds = {}
        elif kind == "validada":
            kinds.setdefault(int(data["cartela"]), data["tipo"])
        elif kind == "invalidada":
            kinds.pop(int(data["cartela"]), None)
    return kinds


def set_tamper(text, what):
    """A version-2 record whose card set a forger changed and hashed again (chain rewritten):
    "v" the first round's V_r made with one card's kind changed; "conjunto" the paid-only spin's
    set made with the card taken back just before it in place of another, its card picked by the
    rule over that set. Returns (text, the entry that fails)."""
    lines = text.rstrip("\n").split("\n")
    entries = entry_lines(lines)
    if what == "v":
        i = next(j for j in entries if kind_of(lines[j]) == "rodada")
        kinds = validated_before(lines, i)
        card = min(kinds)
        kinds[card] = "UNC" if kinds[card] != "UNC" else "CH2"
        f = lines[i].split("\t")
        f[3] = " ".join(p if not p.startswith("V=") else "V=" + validated_hash(kinds) for p in f[3].split(" "))
    else:
        i = next(j for j in entries if kind_of(lines[j]) == "giro" and " pagas=1 " in lines[j])
        taken = int(fields(lines[i - 1])[1]["cartela"])
        assert kind_of(lines[i - 1]) == "invalidada"
        among = set(validated_before(lines, i))
        among.discard(max(among))
        among.add(taken)
        f = lines[i].split("\t")
        _, data = fields(lines[i])
        data["conjunto"] = cards_set_hash(among)
        data["cartela"] = pick(bytes.fromhex(data["S"]), b"sorte", int(data["r"]), int(data["g"]), sorted(among))
        f[3] = " ".join(f"{k}={v}" for k, v in data.items())
    lines[i] = "\t".join(f)
    return "\n".join(rechain(lines)) + "\n", int(f[0])


def set_rows():
    """Rows of version 2: a night with a validation taken back before a paid-only spin, and copies
    whose V_r or spin set a forger made again over another set."""
    honest = play(rounds=3, validated=30, version=2).text()
    rows = [("versao-2", honest, "conferido", 0, "versão 2: uma semente por rodada, validação retirada antes de um giro só das pagas")]
    for what in ("v", "conjunto"):
        text, first = set_tamper(honest, what)
        rows.append(("versao-2-adulterada-" + what, text, "falha", first, "versão 2: " + what + " refeito sobre outro conjunto"))
    return rows


def small_night():
    """The README's whole night of version 2: three cards of model 15 (two grids each), one
    validation taken back, a round of two chances whose S_1 is the README's bytes 00 01 … 1f, a
    take-back, a winner on grid 1 at its fifteenth ball, a spin among the paid cards with the seed
    20 21 … 3f, and the close. Card 2's first grid is the round's fifteen balls, found by playing
    the round once before the cards are made."""
    round_seed, spin_seed = bytes(range(32)), bytes(range(32, 64))
    called = []
    d = 0
    while len(called) < 15:
        d += 1
        called.append(pick(round_seed, b"pedra", 1, d, [b for b in range(1, BALLS + 1) if b not in called]))
        if d == 5:
            called.remove(called[-2])
    deck = make_cards(3, grids=2, rng=random.Random(15), modelo=15)
    deck[2][0] = sorted(called)
    night = Night(round_seed, deck, modelo=15, version=2)
    night.forced = {("rodada", 1): round_seed, ("giro", 1): spin_seed}
    night.validate(1, "UNC")
    night.validate(2, "CH2")
    night.validate(3, "UNC")
    night.invalidate(3)
    night.start_round(chances=2)
    while not night.won_any():
        night.draw()
        if night.d == 5:
            night.take_back(night.called[-2])
    assert night.won == {(2, 1)} and len(night.called) == 15, night.won
    night.zero()
    night.spin(paid=True)
    night.close()
    return night.text()


def small_rows():
    """The README's small night, and rows for what the README says a checker holds where the
    entries' table alone leaves a choice, each in both checkers."""
    small = small_night()
    rows = [("v2-pequena", small, "conferido", 0, "versão 2: a noite pequena do README, inteira")]
    seed = bytes(range(32))

    def new_entry(lines, i, kind, data):
        """An entry line at the time of line i, numbered and chained by `changed`."""
        return "\t".join(["0", lines[i].split("\t")[1], kind, data, "0" * 64])

    def night_of(validated=(1, 2)):
        night = Night(seed, make_cards(3, grids=2, rng=random.Random(15), modelo=15), modelo=15, version=2)
        for n in validated:
            night.validate(n, "UNC")
        return night

    # A `semente` ends its round: the next `rodada` may follow with no `zerada`.
    night = night_of()
    night.start_round()
    for _ in range(3):
        night.draw()
    night.reveal()
    night.start_round()
    for _ in range(3):
        night.draw()
    night.zero()
    night.close()
    rows.append(("v2-rodada-depois-de-semente-sem-zerada", night.text(), "conferido", 0,
                 "versão 2: a rodada 2 abre depois da semente da rodada 1, sem zerada"))

    # A round zeroed and not yet revealed is still the open round for a spin's seed.
    night = night_of()
    night.start_round()
    for _ in range(3):
        night.draw()
    night.add("zerada", r=night.r)
    night.forced[("giro", 1)] = night.seed
    night.spin()
    night.reveal()
    night.close()
    text = night.text()
    rows.append(("v2-giro-entre-zerada-e-semente", text, "falha", seq_where(text, "giro"),
                 "versão 2: giro com a semente da rodada 1, zerada e ainda não revelada"))

    # A night still open that has played nothing is not held to cards prepared again since, nor
    # are its sales to the file's cards.
    night = night_of(validated=(1, 2, 99))
    night.cards = make_cards(3, grids=2, rng=random.Random(16), modelo=15)
    rows.append(("v2-aberta-sem-jogo-cartelas-mudaram", night.text(), "conferido", 0,
                 "versão 2: noite aberta só com vendas, cartelas preparadas de novo, uma venda fora delas"))

    # A played night's sale of a card the file does not carry.
    text = changed(small, lambda lines: lines.insert(at(lines, "validada", cartela=3) + 1,
                                                      new_entry(lines, at(lines, "validada", cartela=3), "validada", "cartela=99 tipo=UNC")))
    rows.append(("v2-validada-fora-das-cartelas", text, "falha", seq_where(text, "validada", cartela=99),
                 "versão 2: validada de uma cartela que o arquivo não traz"))

    # "Completed by the round's newest ball": the newest pedra's ball, even once taken back.
    def after_take_back(lines):
        won = at(lines, "ganhador")
        winner = lines.pop(won)
        called = set()
        for i in entry_lines(lines[:won]):
            kind, data = fields(lines[i])
            if kind == "pedra":
                called.add(int(data["pedra"]))
            elif kind == "retirada":
                called.discard(int(data["pedra"]))
        ball = pick(seed, b"pedra", 1, 17, [b for b in range(1, BALLS + 1) if b not in called])
        lines.insert(won, new_entry(lines, won - 1, "pedra", f"r=1 d=17 pedra={ball} origem=eletrônica"))
        lines.insert(won + 1, new_entry(lines, won - 1, "retirada", f"r=1 d=17 pedra={ball}"))
        lines.insert(won + 2, winner)
    text = changed(small, after_take_back)
    rows.append(("v2-ganhador-depois-de-retirar-a-ultima", text, "falha", seq_where(text, "ganhador"),
                 "versão 2: ganhador depois de retirada a pedra mais recente da rodada"))

    # A `tipo` limits no grid: a card validated UNC wins on grid 2 of a round of two chances.
    balls = []
    for d in range(1, 16):
        balls.append(pick(seed, b"pedra", 1, d, [b for b in range(1, BALLS + 1) if b not in balls]))
    deck = make_cards(3, grids=2, rng=random.Random(15), modelo=15)
    deck[1][1] = sorted(balls)
    night = Night(seed, deck, modelo=15)
    for n in sorted(deck):
        night.validate(n, "UNC")
    night.start_round(chances=2)
    while (1, 2) not in night.won:
        night.draw()
    night.zero()
    night.close()
    rows.append(("unc-ganha-na-chance-2", night.text(), "conferido", 0,
                 "cartela validada UNC ganha na chance 2 de uma rodada de duas chances"))

    # Cards are numbered from 1, of the models 15, 20 and 25.
    cards_at = small.index("\nCARTELAS ") + 1
    rows.append(("cartela-zero", small[:cards_at] + small[cards_at:].replace("\n1:", "\n0:", 1), "ilegível", 0,
                 "uma cartela de número 0"))
    rows.append(("modelo-1", small[:cards_at] + small[cards_at:].replace("CARTELAS 15 ", "CARTELAS 1 ", 1), "ilegível", 0,
                 "a linha CARTELAS com o modelo 1"))
    return rows


def play_to_grids(night, chances, grids, close=True):
    """A round of `chances` for each grid in `grids`, each drawn until a card wins on that grid
    (winners on other grids on the way are written too), then zeroed."""
    for grid in grids:
        night.start_round(chances)
        while not any(ch == grid for _, ch in night.won):
            night.draw()
        night.zero()
    if close:
        night.close()
    return night


def won_beyond(night, chances, grid):
    """A round that plays `chances` while its winners are written on every grid up to `grid`, as
    a writer that forgot the round's chances would, drawn until a card wins on `grid`; then the
    night closes."""
    night.start_round(chances)
    night.chances = grid
    while not any(ch == grid for _, ch in night.won):
        night.draw()
    night.zero()
    night.close()
    return night


def seq_after(text, after, kind, beyond=None, **data):
    """The number of the first entry after entry `after` of `kind` whose data holds every
    key=value given (and, with `beyond`, whose chance is above it)."""
    for line in text.split("\n"):
        if line.count("\t") == 4 and seq_of(line) > after and kind_of(line) == kind \
                and all(fields(line)[1].get(k) == str(v) for k, v in data.items()) \
                and (beyond is None or int(fields(line)[1]["chance"]) > beyond):
            return seq_of(line)
    raise ValueError((kind, data))


def second_seed():
    return bytes(range(32, 64))


def later_night(version, seed=None):
    """A night with the table's 40 cards, to follow another in one file (see joined)."""
    start = datetime.datetime(2026, 12, 15, 20, 0, 0, tzinfo=datetime.timezone(datetime.timedelta(hours=-3)))
    night = Night(seed or second_seed(), make_cards(40), version=version, start=start)
    for n in range(1, 41):
        night.validate(n, "CH3")
    return night


def first_night(version, seed=bytes(range(32))):
    night = Night(seed, make_cards(40), version=version)
    for n in range(1, 41):
        night.validate(n, "CH3")
    return night


def chance_rows():
    """Rows of each round's `chances`: nights of version 2 played with 2 and 3 chances and won on
    grids 2 and 3; a round of 1 chance won on grid 2; and two nights in one file whose rounds of
    the same number play different chances, each won on the grids it plays."""
    rows = []
    night = Night(bytes(range(32)), make_cards(40), version=2)
    for n in range(1, 41):
        night.validate(n, "CH2" if n <= 20 else "CH3")
    rows.append(("v2-chances-2", play_to_grids(night, 2, (2, 1, 2)).text(), "conferido", 0,
                 "versão 2: rodadas de 2 chances ganhas na chance 2, cartelas CH2 e CH3"))
    rows.append(("v2-chances-3", play_to_grids(first_night(2), 3, (3, 2, 1)).text(), "conferido", 0,
                 "versão 2: rodadas de 3 chances ganhas nas chances 3, 2 e 1"))
    text = won_beyond(first_night(2), 1, 2).text()
    rows.append(("v2-chance-fora-da-rodada", text, "falha", seq_after(text, 0, "ganhador", beyond=1),
                 "versão 2: ganhador na chance 2 de uma rodada de chances=1"))
    # Two nights whose round 1 (and 2) play different chances: each round is judged by its own.
    for v in (1, 2):
        for many_first in (True, False):
            one, other = first_night(v), later_night(2)
            if many_first:
                play_to_grids(one, 3, (3, 2))
                play_to_grids(other, 1, (1, 1))
            else:
                play_to_grids(one, 1, (1, 1))
                play_to_grids(other, 3, (2, 3))
            order = "3-1" if many_first else "1-3"
            rows.append((f"v{v}-v2-chances-{order}", joined(one, other), "conferido", 0,
                         f"noite 1 da versão {v} e noite 2 da versão 2: as rodadas 1 e 2 jogam "
                         + ("3 chances e depois 1" if many_first else "1 chance e depois 3") + ", ganhas em cada chance que jogam"))
        # The round 1 of night 2 plays 1 chance and is won on grid 2, after a night whose round 1
        # played 3.
        one, other = first_night(v), later_night(2)
        play_to_grids(one, 3, (3, 2))
        won_beyond(other, 1, 2)
        text = joined(one, other)
        night2 = seq_where(text, "compromisso", noite=2)
        rows.append((f"v{v}-v2-chance-fora-da-rodada", text, "falha", seq_after(text, night2, "ganhador", beyond=1),
                     f"noite 1 da versão {v} de 3 chances; na noite 2, ganhador na chance 2 de uma rodada de chances=1"))
    return rows


def file_seed_rows():
    """Rows of seeds that serve twice in one file: a round or spin of night 2 reusing a seed
    night 1 revealed, and rounds whose C_r is the commitment of a seed a spin already revealed."""
    rows = []
    seed = bytes(range(32))

    def two_nights(forced, first_version=2):
        one = play(rounds=2, version=first_version)
        other = play(rounds=2, version=2, seed=second_seed(), forced=forced)
        for entry in other.entries:
            entry[0] = entry[0].replace("2026-12-14", "2026-12-15")
        text = joined(one, other)
        return text, seq_where(text, "compromisso", noite=2)

    text, night2 = two_nights({("rodada", 1): derived_seed(seed, b"rodada", 1)})
    rows.append(("v2-noite-2-rodada-reusa-semente", text, "falha", seq_after(text, night2, "rodada", r=1),
                 "versão 2: a rodada 1 da noite 2 com a semente da rodada 1 da noite 1 (o mesmo C)"))
    text, night2 = two_nights({("rodada", 2): derived_seed(seed, b"giro", 1)})
    rows.append(("v2-noite-2-rodada-com-semente-de-giro", text, "falha", seq_after(text, night2, "rodada", r=2),
                 "versão 2: o C da rodada 2 da noite 2 é o da semente do giro 1 da noite 1"))
    text, night2 = two_nights({("giro", 1): derived_seed(seed, b"rodada", 2)})
    rows.append(("v2-noite-2-giro-reusa-semente", text, "falha", seq_after(text, night2, "giro", g=1),
                 "versão 2: o giro 1 da noite 2 com a semente da rodada 2 da noite 1"))
    text, night2 = two_nights({("giro", 2): derived_seed(seed, b"giro", 1)})
    rows.append(("v2-noite-2-giro-reusa-giro", text, "falha", seq_after(text, night2, "giro", g=2),
                 "versão 2: o giro 2 da noite 2 com a semente do giro 1 da noite 1"))
    text, night2 = two_nights({("giro", 1): seed}, first_version=1)
    rows.append(("v2-noite-2-giro-reusa-semente-da-versao-1", text, "falha", seq_after(text, night2, "giro", g=1),
                 "o giro 1 da noite 2 (versão 2) com a semente S da noite 1 (versão 1)"))
    text, night2 = two_nights({("rodada", 1): seed}, first_version=1)
    rows.append(("v2-noite-2-rodada-com-semente-da-versao-1", text, "falha", seq_after(text, night2, "rodada", r=1),
                 "o C da rodada 1 da noite 2 (versão 2) é o da semente S da noite 1 (versão 1)"))
    # Two nights of version 1 with one seed: the second's close reveals a seed already revealed.
    one, other = play(rounds=1), play(rounds=1)
    for entry in other.entries:
        entry[0] = entry[0].replace("2026-12-14", "2026-12-15")
    text = joined(one, other)
    rows.append(("v1-noite-2-reusa-semente", text, "falha", seq_where(text, "encerramento", noite=2),
                 "versão 1: a noite 2 com a semente S da noite 1"))
    # The round committed to a spin's revealed seed, never revealed itself: it fails at its
    # opening, not "não conferível".
    night = play(rounds=1, version=2, close=False, forced={("rodada", 2): derived_seed(seed, b"giro", 1)})
    night.start_round()
    for _ in range(3):
        night.draw()
    text = night.text()
    rows.append(("v2-rodada-com-semente-de-giro-aberta", text, "falha", seq_where(text, "rodada", r=2),
                 "versão 2: o C da rodada 2 é o da semente do giro 1, e a rodada segue aberta, sem semente"))
    return rows


def frozen_set_rows():
    """Rows of a round's frozen cards: V_r is the validated set at the `rodada` entry, so a card
    sold between it and the first ball does not play the round, and one taken back there still
    does."""
    rows = []
    for name, verdict, what in (("v2-vendida-antes-da-primeira-pedra", "falha",
                                 "versão 2: a cartela vendida entre a abertura da rodada e a primeira pedra ganha"),
                                ("v2-retirada-antes-da-primeira-pedra", "conferido",
                                 "versão 2: a cartela cuja validação é retirada entre a abertura da rodada e a primeira pedra ganha")):
        night = Night(bytes(range(32)), make_cards(40), version=2)
        for n in range(1, 11):
            night.validate(n, "UNC")
        night.start_round()
        if verdict == "falha":
            card = 11
            night.validate(card, "UNC")
            # As a writer that froze the cards at the first ball would score it.
            night.frozen.add(card)
        else:
            card = 5
            night.invalidate(card)
        while (card, 1) not in night.won:
            night.draw()
        night.zero()
        night.close()
        text = night.text()
        rows.append((name, text, verdict, seq_where(text, "ganhador", cartela=card) if verdict == "falha" else 0, what))
    return rows


def write_table(folder):
    """Writes each row as NAME.txt and the index, one row a line: NAME TAB verdict TAB entry TAB what."""
    import os
    os.makedirs(folder, exist_ok=True)
    index = ["# name\tverdict\tfirst failing entry (0: none or the whole file)\twhat the record is"]
    for name, text, verdict, first, what in table():
        with open(os.path.join(folder, name + ".txt"), "wb") as f:
            f.write(text if isinstance(text, bytes) else text.encode())
        index.append(f"{name}\t{verdict}\t{first}\t{what}")
    with open(os.path.join(folder, "index.tsv"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(index) + "\n")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("out")
    p.add_argument("--rounds", type=int, default=3)
    p.add_argument("--cards", type=int, default=40)
    p.add_argument("--validated", type=int)
    p.add_argument("--chances", type=int, default=1)
    p.add_argument("--typed", action="store_true")
    p.add_argument("--mixed", action="store_true", help="every seventh ball typed")
    p.add_argument("--open", action="store_true", help="leave the night open (no S)")
    p.add_argument("--tamper", choices=TAMPERS + TYPED_TAMPERS)
    p.add_argument("--table", action="store_true", help="write the checkers' table into the folder OUT")
    p.add_argument("--version", type=int, choices=(1, 2), default=1, help="2: a seed per round")
    p.add_argument("--zeroed", action="store_true", help="a round zeroed after three balls, before the others")
    a = p.parse_args()
    if a.table:
        write_table(a.out)
        return
    text = play(a.rounds, a.cards, a.validated, a.typed, not a.open, chances=a.chances, mixed=a.mixed,
                version=a.version, zeroed=a.zeroed).text()
    if a.tamper:
        text, first = tamper(text, a.tamper)
        print(first)
    with open(a.out, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()
