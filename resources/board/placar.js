'use strict';
// The live board: takes the state from the manager over a WebSocket and shows only a state newer
// than the one on the screen, so a late message never rolls the board back.
(function () {
  const LETRAS = ['B', 'I', 'N', 'G', 'O'];
  const MSG_VAZIO = 'Digite o número da cartela.';
  const MSG_ALGARISMOS = 'Digite somente algarismos (0 a 9), sem letras, espaços ou sinais.';
  const MSG_LONGO = 'O número da cartela tem no máximo 6 algarismos.';
  const MSG_FALHA = 'Não foi possível consultar agora. Tente de novo.';

  let versao = -1;
  let estado = null;
  let cartela = null;      // the last card looked up: its grids
  let socket = null;
  let aviso = null;        // the "Reconectando…" timer

  const $ = (id) => document.getElementById(id);
  const dois = (n) => (n < 10 ? '0' : '') + n;

  function montarTabuleiro() {
    const t = $('tabuleiro');
    for (let c = 0; c < 5; c++) {
      const l = document.createElement('div');
      l.className = 'letra';
      l.textContent = LETRAS[c];
      t.appendChild(l);
      for (let n = c * 15 + 1; n <= c * 15 + 15; n++) {
        const d = document.createElement('div');
        d.className = 'n';
        d.id = 'n' + n;
        d.textContent = dois(n);
        t.appendChild(d);
      }
    }
  }

  function faltamTexto(faltam) {
    if (faltam <= 0) return 'Cartela Ganhadora';
    if (faltam === 1) return 'Falta 1';
    return 'Faltam ' + faltam;
  }

  function aplicar(s) {
    if (!s || s.tipo !== 'estado' || typeof s.versao !== 'number' || s.versao <= versao) return;
    if (estado && s.evento !== estado.evento) cartela = null;
    versao = s.versao;
    estado = s;
    desenhar();
  }

  function desenhar() {
    const pedras = estado.pedras || [];
    const chamadas = new Set(pedras);
    const ultima = pedras.length ? pedras[pedras.length - 1] : 0;
    document.body.dataset.versao = String(versao);
    $('aguardando').hidden = !(pedras.length === 0);
    $('ultima').textContent = ultima ? dois(ultima) : '--';
    $('total').textContent = String(pedras.length);
    $('total-rotulo').textContent = pedras.length === 1 ? 'pedra chamada' : 'pedras chamadas';
    for (let n = 1; n <= 75; n++) {
      const d = $('n' + n);
      const m = chamadas.has(n);
      d.classList.toggle('marcada', m);
      d.classList.toggle('ultima', n === ultima);
      d.setAttribute('aria-label', dois(n) + (m ? ' chamada' : ''));
    }
    const r = $('recentes');
    r.textContent = '';
    pedras.slice(-6).reverse().forEach((n) => {
      const li = document.createElement('li');
      li.textContent = dois(n);
      r.appendChild(li);
    });
    const g = $('ganhador');
    g.textContent = estado.ganhador || '';
    g.hidden = !estado.ganhador;
    desenharCartela();
  }

  function desenharCartela() {
    const area = $('cartela');
    area.textContent = '';
    if (!cartela) return;
    const chamadas = new Set(estado ? estado.pedras || [] : []);
    const emJogo = estado ? estado.chances || 1 : 1;
    cartela.grades.filter((g) => g.chance <= emJogo).forEach((g) => {
      const bloco = document.createElement('div');
      bloco.className = 'chance';
      bloco.dataset.chance = String(g.chance);
      const h = document.createElement('h3');
      h.textContent = 'Cartela ' + cartela.cartela + ' · Chance ' + g.chance;
      bloco.appendChild(h);
      const grade = document.createElement('div');
      grade.className = 'grade';
      grade.style.gridTemplateRows = 'repeat(' + Math.ceil(g.numeros.length / 5) + ', auto)';
      let faltam = 0;
      g.numeros.forEach((n) => {
        const c = document.createElement('div');
        const m = n > 0 && chamadas.has(n);
        c.className = 'c' + (m ? ' marcada' : '');
        c.textContent = n > 0 ? dois(n) : '';
        c.setAttribute('aria-label', dois(n) + (m ? ' chamada' : ''));
        if (!m) faltam++;
        grade.appendChild(c);
      });
      bloco.appendChild(grade);
      const f = document.createElement('p');
      f.className = 'faltam';
      f.textContent = faltamTexto(faltam);
      bloco.appendChild(f);
      area.appendChild(bloco);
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
    if (aviso === null) aviso = setTimeout(() => { $('reconectando').hidden = false; }, 1000);
  }

  function conectar() {
    const url = (location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host + '/ws';
    let ws;
    try { ws = new WebSocket(url); } catch (e) { perdida(); setTimeout(conectar, 1000); return; }
    socket = ws;
    ws.onopen = () => {
      clearTimeout(aviso);
      aviso = null;
      $('reconectando').hidden = true;
    };
    ws.onmessage = (e) => {
      let m;
      try { m = JSON.parse(e.data); } catch (err) { return; }
      aplicar(m);
    };
    ws.onclose = () => {
      if (socket !== ws) return;
      perdida();
      setTimeout(conectar, 1000);
    };
    ws.onerror = () => { try { ws.close(); } catch (err) { /* closing anyway */ } };
  }

  document.addEventListener('DOMContentLoaded', () => {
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
