'use strict';
// The live board: takes the state from the manager over a WebSocket and shows only a state newer
// than the one on the screen, so a late message never rolls the board back.
(function () {
  const LETRAS = ['B', 'I', 'N', 'G', 'O'];
  const MSG_VAZIO = 'Digite o número da cartela.';
  const MSG_ALGARISMOS = 'Digite somente algarismos (0 a 9), sem letras, espaços ou sinais.';
  const MSG_LONGO = 'O número da cartela tem no máximo 6 algarismos.';
  const MSG_FALHA = 'Não foi possível consultar agora. Tente de novo.';
  const AGUARDANDO = 'Aguardando o início';
  const PAUSA = 'Sorteio em pausa';
  const ENCERRADA = 'Noite encerrada';
  const RECONECTANDO = 'Reconectando…';

  let versao = -1;
  let estado = null;
  let cartela = null;      // the last card looked up: its grids
  let montada = null;      // what the card's grids on the page were made for
  let socket = null;
  let aviso = null;        // the "Reconectando…" timer
  let espera = 1000;       // before the next attempt to connect; grows while the board is away

  const $ = (id) => document.getElementById(id);
  const dois = (n) => (n < 10 ? '0' : '') + n;
  const seis = (n) => String(n).padStart(6, '0');

  // A table for a screen reader: a row a letter, its letter the row's header.
  function montarTabuleiro() {
    const t = $('tabuleiro');
    for (let c = 0; c < 5; c++) {
      const linha = document.createElement('div');
      linha.setAttribute('role', 'row');
      linha.setAttribute('aria-rowindex', String(c + 1));
      const l = document.createElement('div');
      l.className = 'letra';
      l.setAttribute('role', 'rowheader');
      l.textContent = LETRAS[c];
      linha.appendChild(l);
      for (let n = c * 15 + 1; n <= c * 15 + 15; n++) {
        const d = document.createElement('div');
        d.className = 'n';
        d.id = 'n' + n;
        d.setAttribute('role', 'cell');
        d.setAttribute('aria-label', dois(n));
        d.textContent = dois(n);
        linha.appendChild(d);
      }
      t.appendChild(linha);
    }
  }

  function faltamTexto(faltam) {
    if (faltam <= 0) return 'Cartela Ganhadora';
    if (faltam === 1) return 'Falta 1';
    return 'Faltam ' + faltam;
  }

  function aplicar(s) {
    if (!s || s.tipo !== 'estado' || typeof s.versao !== 'number' || s.versao <= versao) return;
    // Another event (another night, or another bingo): a card looked up before is not of it.
    if (estado && s.evento !== estado.evento) {
      cartela = null;
      $('conferir-msg').textContent = '';
    }
    versao = s.versao;
    estado = s;
    desenhar();
  }

  function mudar(el, texto) {
    // Only a real change reaches a live region: the same words are not said again.
    if (el.textContent !== texto) el.textContent = texto;
  }

  function desenhar() {
    const pedras = estado.pedras || [];
    const chamadas = new Set(pedras);
    const ultima = pedras.length ? pedras[pedras.length - 1] : 0;
    document.body.dataset.versao = String(versao);
    // A closed night waits for no one: its last round stays on the screen under its own words.
    const encerrada = !!estado.noiteEncerrada;
    document.body.classList.toggle('em-pausa', !!estado.pausa && !encerrada);
    document.body.classList.toggle('noite-encerrada', encerrada);
    const topo = encerrada ? ENCERRADA : estado.pausa ? PAUSA : (pedras.length === 0 ? AGUARDANDO : '');
    $('aguardando').hidden = topo === '';
    if (topo) mudar($('aguardando'), topo);
    mudar($('ultima'), ultima ? dois(ultima) : '--');
    mudar($('total'), String(pedras.length));
    mudar($('total-rotulo'), pedras.length === 1 ? 'pedra chamada' : 'pedras chamadas');
    for (let n = 1; n <= 75; n++) {
      const d = $('n' + n);
      const m = chamadas.has(n);
      d.classList.toggle('marcada', m);
      d.classList.toggle('ultima', n === ultima);
      d.setAttribute('aria-label', dois(n) + (m ? ', chamada' : '') + (n === ultima ? ', última pedra' : ''));
    }
    const r = $('recentes');
    r.textContent = '';
    pedras.slice(-6).reverse().forEach((n) => {
      const li = document.createElement('li');
      li.textContent = dois(n);
      r.appendChild(li);
    });
    const g = $('ganhador');
    const cartelas = Array.isArray(estado.cartelas) ? estado.cartelas : [];
    g.textContent = estado.ganhador || '';
    if (estado.ganhador && cartelas.length) {
      const c = document.createElement('span');
      c.className = 'cartelas';
      c.textContent = (cartelas.length === 1 ? 'Cartela ' : 'Cartelas ') + cartelas.map(seis).join(', ');
      g.appendChild(document.createTextNode(' '));
      g.appendChild(c);
    }
    g.hidden = !estado.ganhador;
    // C is on the page before the first ball, and the newest hash after each, as on every
    // screen of the hall, also after a check: a record the player checked shows its own
    // figures under their own names.
    if ($('sorteio-c')) mudar($('sorteio-c'), estado.compromisso || 'ainda não publicado (nenhuma rodada começou)');
    if ($('sorteio-hash')) mudar($('sorteio-hash'), estado.ultimoHash || '—');
    desenharCartela();
  }

  // The card's grids are made once for each card looked up; each new state only changes their
  // marks and what is missing, so a screen reader hears "Faltam N" when it changes.
  function desenharCartela() {
    const area = $('cartela');
    const emJogo = estado ? estado.chances || 1 : 1;
    if (!cartela) {
      area.textContent = '';
      montada = null;
      return;
    }
    if (!montada || montada.cartela !== cartela || montada.emJogo !== emJogo) {
      area.textContent = '';
      montada = { cartela: cartela, emJogo: emJogo };
      const grades = cartela.grades.filter((g) => g.chance <= emJogo);
      area.dataset.grades = String(grades.length);
      grades.forEach((g) => {
        const bloco = document.createElement('div');
        bloco.className = 'chance';
        bloco.dataset.chance = String(g.chance);
        const h = document.createElement('h3');
        h.textContent = 'Cartela ' + cartela.cartela + ' · Chance ' + g.chance;
        bloco.appendChild(h);
        const grade = document.createElement('div');
        grade.className = 'grade';
        grade.setAttribute('role', 'list');
        grade.style.gridTemplateRows = 'repeat(' + Math.ceil(g.numeros.length / 5) + ', auto)';
        g.numeros.forEach((n) => {
          const c = document.createElement('div');
          c.className = 'c';
          c.setAttribute('role', 'listitem');
          c.dataset.n = String(n);
          c.textContent = n > 0 ? dois(n) : '';
          grade.appendChild(c);
        });
        bloco.appendChild(grade);
        const f = document.createElement('p');
        f.className = 'faltam';
        f.setAttribute('aria-live', 'polite');
        bloco.appendChild(f);
        area.appendChild(bloco);
      });
    }
    const chamadas = new Set(estado ? estado.pedras || [] : []);
    area.querySelectorAll('.chance').forEach((bloco) => {
      let faltam = 0;
      bloco.querySelectorAll('.c').forEach((c) => {
        const n = Number(c.dataset.n);
        const m = n > 0 && chamadas.has(n);
        c.classList.toggle('marcada', m);
        c.setAttribute('aria-label', dois(n) + (m ? ', chamada' : ''));
        if (!m) faltam++;
      });
      mudar(bloco.querySelector('.faltam'), faltamTexto(faltam));
    });
  }

  function conferir(texto) {
    const v = texto.trim();
    const msg = $('conferir-msg');
    if (v === '') { msg.textContent = MSG_VAZIO; cartela = null; desenharCartela(); return; }
    if (!/^[0-9]+$/.test(v)) { msg.textContent = MSG_ALGARISMOS; cartela = null; desenharCartela(); return; }
    if (v.length > 6) { msg.textContent = MSG_LONGO; cartela = null; desenharCartela(); return; }
    fetch('/api/cartela?n=' + encodeURIComponent(v), { cache: 'no-store' })
      .then((r) => r.json())
      .then((a) => {
        if (!a.ok) { msg.textContent = a.mensagem; cartela = null; } else { msg.textContent = ''; cartela = a; }
        desenharCartela();
      })
      .catch(() => { msg.textContent = MSG_FALHA; });
  }

  function perdida() {
    if (aviso === null) {
      aviso = setTimeout(() => {
        $('reconectando').hidden = false;
        mudar($('conexao'), RECONECTANDO);
      }, 1000);
    }
  }

  function tentarDeNovo() {
    // A hall full of pages that lost the board does not come back all at the same moment.
    setTimeout(conectar, espera * (0.75 + Math.random() * 0.5));
    espera = Math.min(espera * 2, 8000);
  }

  function conectar() {
    const url = (location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host + '/ws';
    let ws;
    try { ws = new WebSocket(url); } catch (e) { perdida(); tentarDeNovo(); return; }
    socket = ws;
    ws.onopen = () => {
      clearTimeout(aviso);
      aviso = null;
      espera = 1000;
      $('reconectando').hidden = true;
      if ($('conexao').textContent) mudar($('conexao'), 'Conectado');
    };
    ws.onmessage = (e) => {
      let m;
      try { m = JSON.parse(e.data); } catch (err) { return; }
      aplicar(m);
    };
    ws.onclose = () => {
      if (socket !== ws) return;
      perdida();
      tentarDeNovo();
    };
    ws.onerror = () => { try { ws.close(); } catch (err) { /* closing anyway */ } };
  }

  document.addEventListener('DOMContentLoaded', () => {
    // The board answered: the refusal page's growing wait starts again from the beginning.
    try { sessionStorage.removeItem('placar-espera'); } catch (e) { /* private mode */ }
    montarTabuleiro();
    if (location.pathname === '/cartela') document.body.classList.add('modo-cartela');
    $('conferir-form').addEventListener('submit', (e) => { e.preventDefault(); conferir($('numero').value); });
    const n = new URLSearchParams(location.search).get('n');
    if (n !== null) { $('numero').value = n; conferir(n); }
    // A page left without a connection says so within a second or two.
    perdida();
    conectar();
  });
})();
