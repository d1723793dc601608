#!/usr/bin/env python3
"""What the real screen reader speaks of the manager.

    orcaheard.py HEARDAPP [--keep DIR] [--only WORDS]

Starts a private desktop (Xvfb, a D-Bus session with the accessibility bus, openbox, Orca 43
whose speech goes through speech-dispatcher into a file), then, for each row of ROWS, presses
keys with xdotool in the manager (HEARDAPP, see heardapp.cpp) and reads what Orca said.
Rows in a row with the same scene share one run of the manager, in order. Exit status 0 when
every row heard what it must; 1 when a row did not; 2 when the desktop or Orca did not start.
Only one Orca runs on a machine at a time: the run takes /tmp/orca.lock first.
Needs: orca openbox speech-dispatcher at-spi2-core dbus-x11 xdotool xvfb.
"""
import argparse
import fcntl
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# How much slower than a quiet machine this one is now. A wait for something awaited ends the
# moment it comes, so its cap may grow with the load at no cost when all goes well; only a
# failure waits the whole cap. At load 20-28 on a few cores, caps set on a quiet machine
# ran out first, and a scene run twice ran the whole test past its limit.
def slowness():
    return max(1.0, os.getloadavg()[0] / (os.cpu_count() or 1))


SLOW = slowness()


def cap(seconds):
    """A wait's limit for this machine now: what a quiet machine needs, times the load at this
    wait (the load of the test's start says nothing of a build that began since)."""
    return seconds * slowness()


class Step:
    """Keys pressed, then what must be heard.

    keys: xdotool key names ("Return", "Tab", "space"), or "t:TEXT" typed.
    hear: a pattern that must be in what Orca says within `within` seconds of the last key.
    silent: a pattern that must NOT be said within `within` seconds (checked after `hear`).
    before: with `hear`, the most words Orca may say before the utterance that matches it.
    """

    def __init__(self, *keys, hear=None, within=8.0, silent=None, before=None):
        self.keys, self.hear, self.within, self.silent, self.before = keys, hear, within, silent, before


class Row:
    """A named run of steps in a scene (see heardapp.cpp); `fresh` starts the manager anew
    for it even after a row of the same scene. `known` names a fault not mended yet: the row
    runs and reports, and fails the run only once it passes (then the mark goes)."""

    def __init__(self, name, scene, *steps, fresh=False, known=None):
        self.name, self.scene, self.steps, self.fresh, self.known = name, scene, steps, fresh, known


# Each scene opens with the focus on its first control, said by Orca as `ready`.
READY = {
    'draw': r'Sortear pedra push button',
    'verification': r'Pedra text',
    'display': r'Pedra Chamada: text',
    'validation': r'N. da Cartela ou código barra text',
    'generate': r'Preparar push button',
    'events': r'Primeiro push button',
    'main': r'push button',
    # ---- results heard where the focus is ----
    'giro': r'GIRO DA SORTE push button',
    'board': r'Placar na rede check ?box',
    'called': r'Pedra text',
    'results': r'Pedra Chamada: text',
    'results-one': r'Pedra Chamada: text',
    'validated': r'Ver validadas push button',
    'cardcheck': r'Checagem de cartela frame\. \d\d',
    'cash': r'ABRIR CAIXA DO BINGO',
}

BALL = r'Pedra sorteada: \d\d\. Pedras sorteadas: %d\b'
# Both, in either order.
BOTH = r'(?=.*%s)(?=.*%s)'
# Words a window also shows as a label are heard as the result only when Orca says them as one.
TOLD = r'(?:notification|notificação) '

ROWS = [
    Row('the knob says its name, not the mouse hint of its tool tip', 'draw',
        Step('Tab', hear=r'Voltar Pedra'),
        Step('shift+Tab', hear=r'Sortear pedra push button', silent=r'Clique')),
    Row('a ball drawn with Enter', 'draw',
        Step('Return', hear=BALL % 1, within=2.0)),
    Row('a ball drawn with Space', 'draw',
        Step('space', hear=BALL % 2, within=2.0)),
    Row('Voltar Pedra takes the last ball back', 'draw',
        Step('Tab', hear=r'Voltar Pedra'),
        Step('Return', hear=r'Deseja retirar a pedra sorteada'),
        Step('s', hear=r'Pedra retirada: \d\d\. Pedras sorteadas: 1\b')),
    Row('a number and Enter in the verification', 'verification',
        Step('t:5', 'Return', hear=r'Pedra 05\. N. de pontos: \d+\. N. de Cartelas com essa Pontuação: \d+')),
    Row('a board cell reached with the arrows', 'verification',
        Step('t:9', 'Return', hear=r'Pedra 09\.', within=3),
        Step('shift+Tab', hear=r'Pedra 01\b'),
        Step(*['Right'] * 8, hear=r'Pedra 09, sorteada por último', within=4),
        Step('Down', hear=r'Pedra 24\b', silent=r'Pedra 2[5-9]'),
        Step('Tab', hear=r'Pedra text')),
    Row("the ranking grid's row", 'verification',
        Step('t:33', 'Return', hear=r'Pedra 33\.', within=3),
        Step(*['Tab'] * 6, hear=r'Cartela \d{6}, \d+ pontos?', within=5),
        Step('End', hear=r'Cartela \d{6}, \d+ pontos?', within=3)),
    Row('a ball refused as called already, the next ball typed replaces it', 'verification',
        Step('t:31', 'Return', hear=r'Pedra 31\.', within=3),
        Step('t:31', 'Return', hear=r'Esta pedra já foi Chamada'),
        Step('Return', hear=r'Pedra text'),
        Step('t:76', 'Return', hear=r'Pedra inválida, fora da grade', silent=r'já foi Chamada'),
        Step('Return', hear=r'Pedra text'),
        Step('t:45', 'Return', hear=r'Pedra 45\.', silent=r'já foi Chamada|Pedra inválida'), fresh=True),
    Row("the public display's number", 'display',
        Step('t:7', 'Return', hear=r'Pedra 07\. N. de pontos: \d+\. N. de Cartelas com essa Pontuação: \d+', within=4)),
    Row('one Return, one alert', 'validation',
        Step('t:5', 'Return', hear=r'Informe o Tipo de Cartela a Validar'),
        Step('Return', silent=r'Informe o Tipo de Cartela', within=4)),
    Row('after a message box closes, a few words before the focused control', 'validation',
        Step('t:5', 'Return', hear=r'Informe o Tipo de Cartela a Validar'),
        Step('Return', hear=r'Validar push button', before=30, within=4),
        fresh=True),
    Row('a choice heard as it changes', 'validation',
        Step('Tab', 'Tab', hear=r'Tipo de Cartela'),
        Step('Down', hear=r'Tipo de Cartela: ÚNICA'),
        Step('Down', hear=r'Tipo de Cartela: DUPLA'),
        Step('Up', hear=r'Tipo de Cartela: ÚNICA'), fresh=True),
    Row('Validar tells the card validated', 'validation',
        Step('shift+Tab', 'shift+Tab', 't:6', 'Return', hear=r'Cartela\(s\) \[6 \] validada'),
        Step('Return', hear=TOLD + r'Última Validada: 6')),
    Row('a locked type says which', 'validation',
        Step('Tab', 'Tab', hear=r'Tipo bloqueado: ÚNICA')),
    Row('Tab out of the card field validates and tells', 'validation',
        Step('shift+Tab', 'shift+Tab', 't:7', 'Tab', hear=r'Cartela\(s\) \[7 \] validada'),
        Step('Return', hear=TOLD + r'Última Validada: 7')),
    # ---- refusals that keep the operator where the next key goes ----
    Row('a refused card is told once, the focus back in the card field', 'validation',
        Step('t:999', 'Return', hear=r'Cartela não existente'),
        Step('Return', hear=r'N. da Cartela ou código barra text', silent=r'Validar push button'),
        Step('Tab', hear=r'Ativar Campos Extras', silent=r'Cartela não existente'), fresh=True),
    Row('a card already validated is refused, the next card typed replaces it', 'validation',
        Step('Tab', 'Down', hear=r'Tipo de Cartela: ÚNICA'),
        Step('shift+Tab', 'shift+Tab', 't:5', 'Return', hear=r'Cartela\(s\) \[5 \] validada'),
        Step('Return', hear=TOLD + r'Última Validada: 5'),
        Step('t:5', 'Return', hear=r'Cartela não Disponível para Validação'),
        Step('Return', hear=r'N. da Cartela ou código barra text', silent=r'Validar push button'),
        Step('t:8', 'Return', hear=r'Cartela\(s\) \[8 \] validada', silent=r'Cartela não Disponível'),
        Step('Return', hear=TOLD + r'Última Validada: 8')),
    Row("a barcode's box is heard, not answered by the Enter typed after it", 'validation',
        Step('t:000006', 'Return', hear=r'Cartela\(s\) \[000006 \] validada'),
        Step('Return', hear=TOLD + r'Última Validada: 000006'),
        Step('t:000006', 'Return', hear=r'Cartela não Disponível para Validação'),
        Step('Return', hear=r'N. da Cartela ou código barra text')),
    Row('Preparar tells the new total', 'generate',
        Step('Return', hear=r'Cartelas Preparadas para esse Bingo: 300\. Deseja preparar mais quantas \?')),
    Row('the events navigator tells the event reached', 'events',
        Step('Return', hear=r'Evento para o Cliente: \w+')),
    Row('F10 opens the menu, Orca says the menu and its item and not the frame', 'main',
        Step('F10', hear=BOTH % ('Menu Manutenção', 'Efetur Backup'), within=4, silent=r'frame|quadro')),
    Row('Alt+A opens the Ajuda menu', 'main',
        Step('Escape', 'alt+a', hear=BOTH % ('Menu Ajuda', 'Manual de Ajuda'), within=4, silent=r'frame|quadro')),
    Row('Alt+M opens the Manutenção menu', 'main',
        Step('Escape', 'alt+m', hear=BOTH % ('Menu Manutenção', 'Efetur Backup'), within=4, silent=r'frame|quadro')),
    # ---- results heard where the focus is: each on the control in use, values of several digits ----
    Row("the lucky spin's box in a sentence, then the card it stops on", 'giro',
        Step('Return', hear=r'Giro da Sorte: sorteia o número de uma cartela', silent=r'Intervalos entre os Sorteios'),
        Step('Return', 'Tab', hear=r'S O R T E A R push button'),
        Step('Return', hear=TOLD + r'Cartela sorteada no giro: \d{6}\. Pago: (?:Sim|Não)', within=12)),
    Row("the live board's address once ticked", 'board',
        Step('space', hear=TOLD + r'(?:Abra no navegador: http://[\d.]+:\d{4,5}/|Ligado na porta \d{4,5})')),
    Row('the count of called numbers', 'called',
        Step(*[k for n in range(10, 22) for k in ('t:%d' % n, 'Return')],
             hear=r'Pedra 21\..*N. de Pedras Já Chamadas: 12\b', within=12)),
    Row("the results window's figures", 'results',
        Step(*[k for n in range(10, 22) for k in ('t:%d' % n, 'Return')], hear=r'Pedra 21\.', within=15),
        Step('F7', hear=TOLD + r'Pedras Chamadas: 12\. Pontos: \d+\. Cartelas Pontuadas: \d+', within=6)),
    Row('the totals of "Ver validadas"', 'validated',
        Step('space', hear=TOLD + r'Total de Cartelas Vendidas: 34\. Valor: R\$ 425,00')),
]

# ---- Values heard whole ----
# A field's value is said as the screen shows it, when Tab lands on the field and when the
# focus comes back to it after a message box (F12 in a value scene, see heardapp.cpp): every
# digit, the cents, the whole date. Orca once said each value one character short.


def whole(value):
    """The value said, not as part of a longer number."""
    return r'(?<![\d.,])%s(?!\d)' % re.escape(value)


def cut(value):
    """The value without its last character, said as if it were the whole."""
    return r'(?<![\d.,/$])%s(?![\d,]|\.\d)' % re.escape(value[:-1])


def value_row(what, scene, name, value):
    # After the field's name: Tab has Orca say the value once before it, as the selection.
    heard = r'%s.{0,60}%s' % (name, whole(value))
    # A one-character value cut is no value at all: `heard` alone fails then.
    short = cut(value) if len(value) > 1 else None
    return Row('%s heard whole' % what, scene,
               Step('Tab', hear=heard, silent=short),
               Step('F12', hear=r'Confira o valor'),
               Step('Return', hear=heard, silent=short))


# Ready once the control before the field has the focus.
READY.update({
    'value-balance': r'Personalizador push button',
    'value-price': r'HORARIO text',
    'value-date': r'RODAPÉ \(segunda linha\) text',
    'value-cash': r'Descrição do Lançamento text',
    'value-pedra': r'Pedra 01\b',
    'value-one': r'Descrição do Lançamento text',
})
ROWS += [
    value_row("the bank's balance", 'value-balance', r'Saldo Atual', '400'),
    value_row('a price with cents', 'value-price', r'PREÇO', 'R$ 12,50'),
    value_row('a date', 'value-date', r'DATA DO EVENTO', '14/12/26'),
    value_row("the cash book's value", 'value-cash', r'Valor', '1.234,56'),
    value_row('a two-digit ball in the verification', 'value-pedra', r'Pedra', '55'),
    value_row('a one-character value', 'value-one', r'Valor', '7'),
]

# ---- Results heard: the ata before it is printed, the round's commitment, the spin hidden ----
READY.update({
    'minutes': r'Pedra text',
})
ROWS += [
    Row('the minutes read in the preview, page by page', 'minutes',
        Step('F10', hear=r'Ata do Sorteio push button', within=12),
        Step('Return', hear=r'Página 1 de \d+', within=15),
        Step('Tab', hear=r'Texto da página 1 de \d+.*ATA DO SORTEIO', within=8),
        Step('Down', hear=r'Evento', within=4)),
    # The first ball opens the round: its C is told, and the field says it in fours, the short
    # form first.
    Row("the round's commitment told once, then heard in fours", 'draw',
        Step('Return', hear=TOLD + r'Compromisso da rodada 1 publicado', within=6),
        Step(*['Tab'] * 6, hear=r'Compromisso do sorteio.*início(?: [0-9a-f]{4}){4}\. Completo:(?: [0-9a-f]{4}){16}', within=6),
        fresh=True),
    # ---- what the operator could not hear: the commitment under the caret, the tabs, Escape,
    # the edges, the ata's pages, what a key changed ----
    # The caret moves over the text heard ("Noite 1, rodada 1. Compromisso da rodada (C): início
    # 4be5 …"), told where it lands in it: a character, a word, the ends.
    Row("the commitment read under the caret, character and word by word", 'draw',
        Step('Return', hear=TOLD + r'Compromisso da rodada 1 publicado, início(?: [0-9a-f]{4}){4}', within=6),
        Step(*['Tab'] * 6, hear=r'Compromisso do sorteio.*início', within=6),
        Step('Right', hear=r'(?:^|\s)o(?:\s|$)', within=4),
        Step('Home', hear=r'(?:^|\s)N(?:\s|$)', within=4),
        Step('ctrl+Right', hear=r'(?:^|\s)(?:1,?|Noite)(?:\s|$)', within=4),
        # Orca says the word passed, or, when it takes the key for a character's move, the
        # character reached: "r" of "rodada" is reached only a word at a time.
        Step('ctrl+Right', hear=r'rodada|(?:^|\s)(?:1,?|r)(?:\s|$)', within=4),
        Step('End', hear=r'\S', within=4),
        fresh=True),
    Row("the results' tabs counted; the list moved to tells its figures", 'results',
        Step(*[k for n in range(10, 22) for k in ('t:%d' % n, 'Return')], hear=r'Pedra 21\.', within=15),
        Step('F7', hear=TOLD + r'Pedras Chamadas: 12\.', within=6),
        Step('Down', hear=r'Guia MAIS PONTOS, 1 de 2', silent=r'1 de 1'),
        Step('Right', hear=r'Pedras Chamadas: 12\. Pontos: -?\d+\. Cartelas Pontuadas: \d+', silent=r'1 de 1'),
        fresh=True),
    # The fewest-points list switched off: its tab hidden, the arrows do not reach it.
    Row("the results' hidden tab is not reached", 'results-one',
        Step('t:10', 'Return', 't:11', 'Return', hear=r'Pedra 11\.', within=8),
        Step('F7', hear=TOLD + r'Pedras Chamadas: 2\.', within=6),
        Step('Down', hear=r'Guia MAIS PONTOS, 1 de 1'),
        Step('Right', hear=r'Guia MAIS PONTOS, 1 de 1', silent=r'MENOS PONTOS')),
    Row("the verification's tabs told on Down; the list moved to tells its figures", 'verification',
        Step('t:33', 'Return', hear=r'Pedra 33\.', within=3),
        Step(*['Tab'] * 5, hear=r'MAIS PONTOS', within=5),
        Step('Down', hear=r'Guia MAIS PONTOS, 1 de 2'),
        Step('Right', hear=r'N. de pontos: -?\d+\. N. de Cartelas com essa Pontuação: \d+'),
        fresh=True),
    Row('Escape mid-game opens no box, in the empty Pedra field or on a button', 'verification',
        Step('t:5', 'Return', hear=r'Pedra 05\.', within=3),
        Step('Escape', silent=r'Favor, informe a Pedra', within=4),
        Step('Tab', hear=r'INCLUIR'),
        Step('Escape', silent=r'Favor, informe a Pedra', within=4),
        fresh=True),
    Row('a choice moved by a key is said with what it leads to, in no box', 'cash',
        Step('End', hear=r'NOVO CAIXA.*Para CRIAR, click no Botão Criar Novo Caixa', silent=r'\b(?:alert|alerta|dialog|diálogo)\b')),
    Row("the board's edges told", 'verification',
        Step('t:9', 'Return', hear=r'Pedra 09\.', within=3),
        Step('shift+Tab', hear=r'Pedra 01\b'),
        Step('Home', hear=r'início da lista', within=4),
        Step('Left', hear=r'início da lista', within=4),
        Step('Up', hear=r'início da lista', within=4),
        fresh=True),
    # A card of 20: four rows of five. A cell alone says one number.
    Row("the card check's edges told, a cell at a time", 'cardcheck',
        Step('Left', hear=r'início da lista', within=4),
        Step('Down', hear=r'\b\d\d\b', silent=r'(?:\b\d\d\b.*){3}', within=4),
        Step('Down', 'Down', hear=r'\b\d\d\b', within=4),
        Step('Down', hear=r'fim da lista', within=4),
        Step('Right', 'Right', 'Right', 'Right', hear=r'\b\d\d\b', within=4),
        Step('Right', hear=r'fim da lista', within=4)),
    Row("the ata's pages told as they turn; Ctrl+End reaches its end", 'minutes',
        Step('F10', hear=r'Ata do Sorteio push button', within=12),
        Step('Return', hear=r'Página 1 de \d+', within=15),
        Step('Tab', hear=r'Texto da página 1 de \d+', within=8),
        Step('Next', hear=r'Página 2 de \d+', within=6),
        Step('ctrl+End', hear=r'\w', within=6),
        Step('shift+Tab', hear=r'Página (\d+) de \1', within=4),
        Step('Up', hear=r'última página', within=4),
        fresh=True),
    # F11: the operator's way to GRAVAR (see heardapp.cpp).
    Row('GRAVAR tells the price written back as money', 'value-price',
        Step('Tab', hear=r'PREÇO'),
        Step('t:12,5'),
        Step('F11', hear=r'GRAVAR DADOS push button'),
        Step('Return', hear=r'Dados gravados com sucesso', within=8),
        Step('Return', hear=TOLD + r'PREÇO: R\$ 12,50', within=8),
        fresh=True),
    Row("GIRO DA SORTE's panel tells its card as it opens", 'giro',
        Step('Return', hear=r'Giro da Sorte: sorteia o número de uma cartela'),
        Step('Return', hear=TOLD + r'Giro da Sorte aberto\. Cartela sorteada no giro: 0\b'),
        fresh=True),
    Row('OCULTAR tells the spin hidden; the card before the spin is heard', 'giro',
        Step('Return', hear=r'Giro da Sorte: sorteia o número de uma cartela'),
        Step('Return', 'Tab', hear=r'S O R T E A R push button.*Cartela sorteada no giro: 0\b'),
        Step('shift+Tab', hear=r'OCULTAR push button'),
        Step('Return', hear=TOLD + r'Giro da Sorte ocultado'),
        fresh=True),
]


# ---- Told where the focus lands: a window opening on its first field, Tab onto a field,
# a choice, a box once heard silent ----
ROWS += [
    Row('told on focus: Cadastro do Bingo opens on its title field', 'main',
        Step('Return', hear=r'ORBALUME \[ Cadastro \] frame.*TÍTULO DO BINGO text', within=10)),
    Row('told on focus: the cards still to prepare', 'generate',
        Step('shift+Tab', hear=r'Deseja preparar mais quantas \? text')),
    Row('told on focus: the extra fields switch', 'validation',
        Step('Tab', hear=r'Ativar Campos Extras: Não.*radio button', silent=r'Ativar Campos Extras.*Ativar Campos Extras')),
    Row("told on focus: the cash book's entry type", 'value-cash',
        Step('Tab', hear=r'Valor text'),
        Step('Tab', hear=r'Tipo: D combo box')),
]


def log(*a):
    print(*a, flush=True)


class Desktop:
    """Xvfb, D-Bus with the accessibility bus, openbox and Orca speaking into spoken.txt."""

    def __init__(self, work):
        self.work = work
        self.procs = []
        self.spoken = os.path.join(work, 'spoken.txt')
        self.env = {}

    def _start(self, name, cmd, env, **kw):
        out = open(os.path.join(self.work, name + '.log'), 'wb')
        p = subprocess.Popen(cmd, env=env, stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                             start_new_session=True, **kw)
        self.procs.append((name, p))
        return p

    def start(self):
        home = os.path.join(self.work, 'orcahome')
        conf = os.path.join(home, '.config')
        os.makedirs(os.path.join(conf, 'speech-dispatcher', 'modules'))
        rt = os.path.join(home, 'rt')
        os.makedirs(rt, mode=0o700)
        with open(os.path.join(home, '.asoundrc'), 'w') as f:
            f.write('pcm.!default { type null }\nctl.!default { type hw card 0 }\n')
        # speech-dispatcher's generic module runs a command per utterance: it appends the text.
        with open(os.path.join(conf, 'speech-dispatcher', 'speechd.conf'), 'w') as f:
            f.write('CommunicationMethod "unix_socket"\nSocketPath "default"\nLogLevel 3\nDefaultVolume 100\n'
                    'DefaultLanguage "pt"\nAudioOutputMethod "alsa"\nAddModule "tofile" "sd_generic" "tofile.conf"\n'
                    'DefaultModule "tofile"\nTimeout 10\n')
        with open(os.path.join(conf, 'speech-dispatcher', 'modules', 'tofile.conf'), 'w') as f:
            f.write('GenericExecuteSynth "printf \'%%s\\\\n\' \\\'$DATA\\\' >> %s"\n' % self.spoken)
            f.write('GenericCmdDependency "printf"\nGenericStripPunctChars ""\n'
                    'GenericLanguage "en" "en" "utf-8"\nGenericLanguage "pt" "pt" "utf-8"\n'
                    'AddVoice "en" "MALE1" "x"\nAddVoice "pt" "MALE1" "x"\nDefaultVoice "x"\n')
        base = {k: v for k, v in os.environ.items() if not k.startswith(('QT_', 'DBUS_', 'XDG_', 'DISPLAY', 'WAYLAND'))}
        base['LANG'] = base.get('LANG') or 'C.UTF-8'

        r, w = os.pipe()
        self._start('xvfb', ['Xvfb', '-displayfd', str(w), '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                    base, pass_fds=(w,))
        os.close(w)
        # The server may write its number and the line's end apart: the pipe stays open until
        # the whole line is read, or its second write fails and it ends.
        line = b''
        while not line.endswith(b'\n'):
            chunk = os.read(r, 64)
            if not chunk:
                break
            line += chunk
        os.close(r)
        display = line.decode().strip()
        if not display:
            raise SystemExit('the X server did not start')
        base['DISPLAY'] = ':' + display

        r, w = os.pipe()
        self._start('dbus', ['dbus-daemon', '--session', '--nofork', '--print-address=%d' % w], base, pass_fds=(w,))
        os.close(w)
        address = b''
        deadline = time.time() + 10
        while not address.endswith(b'\n') and time.time() < deadline:
            chunk = os.read(r, 256)
            if not chunk:
                break
            address += chunk
        os.close(r)
        if not address.strip():
            raise SystemExit('the D-Bus session did not start')
        base['DBUS_SESSION_BUS_ADDRESS'] = address.decode().strip()

        launcher = shutil.which('at-spi-bus-launcher') or '/usr/libexec/at-spi-bus-launcher'
        self._start('atspi', [launcher, '--launch-immediately'], base)
        # The accessibility bus is up before Orca looks for the desktop. Asked without being
        # started: a call to the bus itself would have D-Bus start a second one.
        ask = ['dbus-send', '--session', '--print-reply', '--dest=org.freedesktop.DBus', '/org/freedesktop/DBus',
               'org.freedesktop.DBus.NameHasOwner', 'string:org.a11y.Bus']
        if not self.until(lambda: b'true' in subprocess.run(ask, env=base, capture_output=True).stdout, cap(20)):
            raise SystemExit('the accessibility bus did not start')
        self._start('openbox', ['openbox'], base)
        # Openbox manages the screen once it names itself on the root window.
        managing = ['xprop', '-root', '_NET_SUPPORTING_WM_CHECK']
        if not self.until(lambda: b'window id' in subprocess.run(managing, env=base, capture_output=True).stdout, cap(20)):
            raise SystemExit('the window manager did not start')
        self.env = dict(base)
        orca_env = dict(base, HOME=home, XDG_RUNTIME_DIR=rt, XDG_CONFIG_HOME=conf,
                        XDG_DATA_HOME=os.path.join(home, '.local', 'share'))
        # On a busy machine Orca may find no desktop yet: it ends at once, and is started again.
        for attempt in range(3):
            orca = self._start('orca', ['orca', '--debug-file=' + os.path.join(self.work, 'orca-debug.out')], orca_env)
            if self.until(lambda: orca.poll() is not None or self.wait_for(r'Screen reader on', 0, 0), cap(60)):
                if orca.poll() is None:
                    return
        raise SystemExit('Orca did not start speaking (see %s/orca.log)' % self.work)

    def until(self, condition, timeout):
        deadline = time.time() + timeout
        while not condition():
            if time.time() >= deadline:
                return False
            time.sleep(0.2)
        return True

    def stop(self):
        for name, p in reversed(self.procs):
            if p.poll() is None:
                try:
                    os.killpg(p.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for name, p in reversed(self.procs):
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
        # Orca started speech-dispatcher in its own session: it ends by itself 10 s after Orca.

    def size(self):
        return os.path.getsize(self.spoken) if os.path.exists(self.spoken) else 0

    def said(self, since):
        if not os.path.exists(self.spoken):
            return []
        with open(self.spoken, 'rb') as f:
            f.seek(since)
            text = f.read().decode('utf-8', 'replace')
        return [' '.join(line.split()) for line in text.splitlines() if line.strip()]

    def wait_for(self, pattern, since, timeout):
        """The utterances since `since` once `pattern` is in them (joined), or None at timeout."""
        deadline = time.time() + timeout
        while True:
            said = self.said(since)
            if re.search(pattern, ' '.join(said)):
                return said
            if time.time() >= deadline:
                return None
            time.sleep(0.1)

    def settle(self, quiet=1.5, most=15):
        """Waits until Orca has said nothing for `quiet` seconds (at most `most` seconds)."""
        deadline = time.time() + most
        last, since = self.size(), time.time()
        while time.time() < deadline and time.time() - since < quiet:
            time.sleep(0.1)
            if self.size() != last:
                last, since = self.size(), time.time()

    def keys(self, keys):
        for k in keys:
            cmd = ['xdotool', 'type', '--delay', '60', k[2:]] if k.startswith('t:') else ['xdotool', 'key', k]
            subprocess.run(cmd, env=self.env, check=False, stdin=subprocess.DEVNULL)
            time.sleep(0.25)


def words_before(said, pattern):
    joined = ' '.join(said)
    m = re.search(pattern, joined)
    return len(joined[:m.start()].split()) if m else None


def run_scene(desk, app, scene, rows, work):
    folder = tempfile.mkdtemp(prefix='prog-', dir=work)
    env = dict(desk.env, ORBALUME_HOME=folder, HOME=folder, XDG_CONFIG_HOME=os.path.join(folder, '.config'),
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1', QT_ACCESSIBILITY='1', QT_QPA_PLATFORM='xcb')
    since = desk.size()
    out = open(os.path.join(work, 'heardapp-%s.log' % scene), 'wb')
    p = subprocess.Popen([app, scene], env=env, stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
    failures = []
    try:
        said = desk.wait_for(READY[scene], since, cap(30))
        if said is None:
            return [(r.name, 'the window never spoke %r: %s' % (READY[scene], ' | '.join(desk.said(since))))
                    for r in rows]
        # Orca finishes presenting the window before the first key.
        desk.settle(most=cap(15))
        for row in rows:
            failed = run_row(desk, row)
            if row.known:
                if failed:
                    log('known %s: %s' % (row.name, row.known))
                    failed = []
                else:
                    log('FAIL  %s: passes now; take its mark "known" away' % row.name)
                    failed = [(row.name, 'passes with its mark "known"')]
            failures += failed
    finally:
        p.terminate()
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
    return failures


def run_row(desk, row):
    heard_all = []
    # What the last row set off is said before this row's keys.
    desk.settle(quiet=1.0, most=cap(8))
    for step in row.steps:
        since = desk.size()
        desk.keys(step.keys)
        keys = ' '.join(step.keys)
        if step.hear:
            said = desk.wait_for(step.hear, since, cap(step.within))
            if said is None:
                said = desk.said(since)
                log('FAIL  %s: after %s, not heard %r within %.1f s; Orca said: %s'
                    % (row.name, keys, step.hear, cap(step.within), ' | '.join(said) or '(nothing)'))
                return [(row.name, keys)]
            if step.before is not None:
                n = words_before(said, step.hear)
                if n > step.before:
                    log('FAIL  %s: after %s, %d words before %r (at most %d): %s'
                        % (row.name, keys, n, step.hear, step.before, ' | '.join(said)))
                    return [(row.name, keys)]
        if step.silent:
            # After what must be heard, until Orca is quiet: the rest of the same presentation
            # (a description, the window's frame) comes a moment later.
            if step.hear:
                desk.settle(quiet=1.0, most=cap(step.within))
            else:
                # Nothing awaited ends this one: it is the time in which the words must not come.
                time.sleep(step.within)
            said = desk.said(since)
            if re.search(step.silent, ' '.join(said)):
                log('FAIL  %s: after %s, heard %r: %s' % (row.name, keys, step.silent, ' | '.join(said)))
                return [(row.name, keys)]
        heard_all.append('%s -> %s' % (keys, ' | '.join(desk.said(since)) or '(nothing)'))
    log('ok    %s' % row.name)
    for h in heard_all:
        log('        ' + h)
    return []


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('app')
    ap.add_argument('--keep', help='folder for the desktop and logs, kept afterwards')
    ap.add_argument('--only', help='runs only the rows whose name holds these words')
    args = ap.parse_args()
    for tool in ('orca', 'openbox', 'Xvfb', 'dbus-daemon', 'xdotool', 'speech-dispatcher'):
        if not shutil.which(tool):
            log('missing: %s (apt-get install -y orca openbox speech-dispatcher at-spi2-core dbus-x11 xdotool xvfb)' % tool)
            return 2
    rows = [r for r in ROWS if not args.only or args.only in r.name]
    lock = open('/tmp/orca.lock', 'a')
    fcntl.flock(lock, fcntl.LOCK_EX)
    work = args.keep or tempfile.mkdtemp(prefix='orcaheard-')
    os.makedirs(work, exist_ok=True)
    desk = Desktop(work)
    failures = []
    started = time.time()
    try:
        try:
            desk.start()
        except SystemExit as e:
            log('FAIL  %s' % e)
            failures.append(('the desktop', str(e)))
            return 2
        log('Orca on after %.1f s (waits %.1f times as long as on a quiet machine)' % (time.time() - started, SLOW))
        i = 0
        while i < len(rows):
            j = i
            while j < len(rows) and rows[j].scene == rows[i].scene and (j == i or not rows[j].fresh):
                j += 1
            group = rows[i:j]
            failed = run_scene(desk, os.path.abspath(args.app), rows[i].scene, group, work)
            if failed:
                # A machine busy with other work can hold a key or an utterance back past a
                # row's time: the scene runs once more from the start, and what fails twice
                # counts. A broken behaviour fails both times.
                log('again: %s, after %s' % (rows[i].scene, ', '.join(name for name, _ in failed)))
                failed = run_scene(desk, os.path.abspath(args.app), rows[i].scene, group, work)
            failures += failed
            i = j
    finally:
        desk.stop()
        if not args.keep and not failures:
            shutil.rmtree(work, ignore_errors=True)
    log('%d rows, %d failed, %.0f s%s' % (len(rows), len(failures), time.time() - started,
                                            '' if not failures else '; logs in ' + work))
    for name, why in failures:
        log('  failed: %s (%s)' % (name, why))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
