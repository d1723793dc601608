'use strict';
// "Conferir o sorteio": after the night is closed the page fetches the record (/registro) and
// checks it here, in the player's own browser: the chain of hashes, the commitment C against the
// revealed seed S, the card set against R, every electronic ball against the rule, and every
// winner's card against the balls called. A plain http:// page on the hall's network gets no
// crypto.subtle, so SHA-256 and HMAC-SHA256 are written out below.
(function () {
  const PREFIXO = 'orbalume-sorteio-v1';
  // Version 2: each round's seed S_r commits with its own prefix.
  const PREFIXO_RODADA = 'orbalume-rodada-v2';
  const ZEROS = '0'.repeat(64);
  const BOLAS = 75;
  const MAX_LINHA = 4096;
  // The largest record the program reads: one larger is unreadable to both.
  const MAX_ARQUIVO = 2 ** 30;
  // The fields of the board's state that carry the commitment and the newest entry's hash.
  const CAMPO_C = 'compromisso';
  const CAMPO_HASH = 'ultimoHash';

  // ---- SHA-256 (FIPS 180-4) ----
  const K = new Int32Array([
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2]);
  const W = new Int32Array(64);

  // The message's whole blocks are read where they lie; only its last one or two, padded, go
  // into a buffer kept between calls. A record's check hashes every line, and its cards at once:
  // a copy of each (or a buffer the size of the cards, kept) cost more than the hashing.
  const bloco = new Uint8Array(128);
  const blocoV = new DataView(bloco.buffer);
  const H = new Int32Array(8);
  const H0 = new Int32Array([0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19]);
  function comprimir(v, total) {
    let h0 = H[0], h1 = H[1], h2 = H[2], h3 = H[3], h4 = H[4], h5 = H[5], h6 = H[6], h7 = H[7];
    for (let o = 0; o < total; o += 64) {
      for (let t = 0; t < 16; t++) W[t] = v.getInt32(o + 4 * t);
      for (let t = 16; t < 64; t++) {
        const a = W[t - 15], b = W[t - 2];
        const s0 = ((a >>> 7) | (a << 25)) ^ ((a >>> 18) | (a << 14)) ^ (a >>> 3);
        const s1 = ((b >>> 17) | (b << 15)) ^ ((b >>> 19) | (b << 13)) ^ (b >>> 10);
        W[t] = (W[t - 16] + s0 + W[t - 7] + s1) | 0;
      }
      let a = h0, b = h1, c = h2, d = h3, e = h4, f = h5, g = h6, h = h7;
      for (let t = 0; t < 64; t++) {
        const S1 = ((e >>> 6) | (e << 26)) ^ ((e >>> 11) | (e << 21)) ^ ((e >>> 25) | (e << 7));
        const ch = (e & f) ^ (~e & g);
        const t1 = (h + S1 + ch + K[t] + W[t]) | 0;
        const S0 = ((a >>> 2) | (a << 30)) ^ ((a >>> 13) | (a << 19)) ^ ((a >>> 22) | (a << 10));
        const maj = (a & b) ^ (a & c) ^ (b & c);
        const t2 = (S0 + maj) | 0;
        h = g; g = f; f = e; e = (d + t1) | 0;
        d = c; c = b; b = a; a = (t1 + t2) | 0;
      }
      h0 = (h0 + a) | 0; h1 = (h1 + b) | 0; h2 = (h2 + c) | 0; h3 = (h3 + d) | 0;
      h4 = (h4 + e) | 0; h5 = (h5 + f) | 0; h6 = (h6 + g) | 0; h7 = (h7 + h) | 0;
    }
    H[0] = h0; H[1] = h1; H[2] = h2; H[3] = h3; H[4] = h4; H[5] = h5; H[6] = h6; H[7] = h7;
  }
  function sha256(dados) {
    const n = dados.length;
    const inteiros = n - (n % 64);
    H.set(H0);
    if (inteiros) comprimir(new DataView(dados.buffer, dados.byteOffset, inteiros), inteiros);
    const resto = n - inteiros;
    const total = resto + 9 > 64 ? 128 : 64;
    bloco.set(dados.subarray(inteiros));
    bloco.fill(0, resto, total);
    bloco[resto] = 0x80;
    const bits = n * 8;
    blocoV.setUint32(total - 8, Math.floor(bits / 0x100000000));
    blocoV.setUint32(total - 4, bits >>> 0);
    comprimir(blocoV, total);
    const out = new Uint8Array(32);
    const ov = new DataView(out.buffer);
    for (let i = 0; i < 8; i++) ov.setInt32(4 * i, H[i]);
    return out;
  }

  // ---- HMAC-SHA256 (RFC 2104) ----
  function hmacSha256(chave, mensagem) {
    let k = chave.length > 64 ? sha256(chave) : chave;
    const ipad = new Uint8Array(64 + mensagem.length);
    const opad = new Uint8Array(64 + 32);
    for (let i = 0; i < 64; i++) {
      const b = i < k.length ? k[i] : 0;
      ipad[i] = b ^ 0x36;
      opad[i] = b ^ 0x5c;
    }
    ipad.set(mensagem, 64);
    opad.set(sha256(ipad), 64);
    return sha256(opad);
  }

  const utf8 = (s) => new TextEncoder().encode(s);
  const HEX = Array.from({ length: 256 }, (_, i) => (i < 16 ? '0' : '') + i.toString(16));
  function hex(bytes) {
    let s = '';
    for (let i = 0; i < bytes.length; i++) s += HEX[bytes[i]];
    return s;
  }
  function deHex(s) {
    const out = new Uint8Array(s.length / 2);
    for (let i = 0; i < out.length; i++) out[i] = parseInt(s.substr(2 * i, 2), 16);
    return out;
  }
  const ehHash = (s) => /^[0-9a-f]{64}$/.test(s);

  // ---- a set of cards as V_r and a spin's conjunto hash it ----
  // A tree of fixed shape over the card numbers 0 to 2^20 - 1: 4,096 leaves of 256 cards at two
  // bits each (byte k of a leaf holds its cards 4k to 4k+3, the first in the high bits), a leaf
  // SHA-256(0x00 ‖ 64 bytes), a node SHA-256(0x01 ‖ left ‖ right), twelve levels of nodes. A
  // change of one card hashes only its path again, so a night that changes its validated set
  // between spins is checked in time that follows its length.
  const NIVEIS = 12;
  const FOLHAS = 1 << NIVEIS;
  const POR_FOLHA = 256;
  const BYTES_FOLHA = POR_FOLHA / 4;
  const MAIOR_CARTELA = (1 << 20) - 1;
  const VALOR_TIPO = { UNC: 1, CH2: 2, CH3: 3 };
  let vazias = null;   // the empty subtree's hash at each level, 0 a leaf
  function arvoresVazias() {
    if (!vazias) {
      vazias = [sha256(new Uint8Array(1 + BYTES_FOLHA))];
      const no = new Uint8Array(65);
      no[0] = 1;
      for (let l = 1; l <= NIVEIS; l++) {
        no.set(vazias[l - 1], 1);
        no.set(vazias[l - 1], 33);
        vazias.push(sha256(no));
      }
    }
    return vazias;
  }
  class Arvore {
    constructor() { this.folhas = null; this.tocadas = []; }
    definir(cartela, valor) {
      if (!(cartela >= 0 && cartela <= MAIOR_CARTELA)) return;
      if (!this.folhas) {
        if (!valor) return;
        const v = arvoresVazias();
        this.folhas = new Uint8Array(FOLHAS * BYTES_FOLHA);
        this.nos = new Uint8Array(2 * FOLHAS * 32);
        for (let n = 1, nivel = NIVEIS; n < 2 * FOLHAS; n *= 2, nivel--) for (let k = n; k < 2 * n; k++) this.nos.set(v[nivel], 32 * k);
        this.velho = new Uint8Array(2 * FOLHAS);
        this.tocada = new Uint8Array(FOLHAS);
        this.entrada = new Uint8Array(65);
      }
      const folha = cartela >> 8;
      const j = cartela & 255;
      const at = folha * BYTES_FOLHA + (j >> 2);
      const desloca = 6 - 2 * (j & 3);
      const agora = (this.folhas[at] & ~(3 << desloca)) | ((valor & 3) << desloca);
      if (agora === this.folhas[at]) return;
      this.folhas[at] = agora;
      this.tocar(folha);
    }
    tocar(folha) {
      if (!this.tocada[folha]) { this.tocada[folha] = 1; this.tocadas.push(folha); }
      for (let n = FOLHAS + folha; n > 0 && !this.velho[n]; n >>= 1) this.velho[n] = 1;
    }
    limpar() {
      for (const folha of this.tocadas) {
        this.tocada[folha] = 0;
        const bytes = this.folhas.subarray(folha * BYTES_FOLHA, (folha + 1) * BYTES_FOLHA);
        if (bytes.some((b) => b !== 0)) {
          bytes.fill(0);
          for (let n = FOLHAS + folha; n > 0 && !this.velho[n]; n >>= 1) this.velho[n] = 1;
        }
      }
      this.tocadas = [];
    }
    refazer(n) {
      if (!this.velho[n]) return;
      this.velho[n] = 0;
      const e = this.entrada;
      if (n >= FOLHAS) {
        e[0] = 0;
        e.set(this.folhas.subarray((n - FOLHAS) * BYTES_FOLHA, (n - FOLHAS + 1) * BYTES_FOLHA), 1);
      } else {
        this.refazer(2 * n);
        this.refazer(2 * n + 1);
        e[0] = 1;
        e.set(this.nos.subarray(64 * n, 64 * n + 64), 1);
      }
      this.nos.set(sha256(e), 32 * n);
    }
    raiz() {
      if (!this.folhas) return hex(arvoresVazias()[NIVEIS]);
      this.refazer(1);
      return hex(this.nos.subarray(32, 64));
    }
  }
  function raizDe(valores) {
    const a = new Arvore();
    for (const [cartela, valor] of valores) a.definir(cartela, valor);
    return a.raiz();
  }

  // Which of the file's cards (by place, ascending) are in a set: the k-th of them in a few
  // steps (a Fenwick tree), instead of a walk over every card at every spin.
  class Contagem {
    constructor(n) {
      this.arvore = new Int32Array(n + 1);
      this.total = 0;
      this.topo = 1;
      while (this.topo * 2 <= n) this.topo *= 2;
    }
    mudar(i, delta) {
      this.total += delta;
      for (let k = i + 1; k < this.arvore.length; k += k & -k) this.arvore[k] += delta;
    }
    kesima(k) {
      let at = 0;
      for (let passo = this.topo; passo > 0; passo >>= 1) {
        if (at + passo < this.arvore.length && this.arvore[at + passo] <= k) { at += passo; k -= this.arvore[at]; }
      }
      return at;
    }
  }

  // ---- the rule: an unbiased pick from `lista` (ascending) for draw `d` of round `r` ----
  const DOIS64 = 1n << 64n;
  function escolher(semente, palavra, r, d, lista) {
    const i = indice(semente, palavra, r, d, lista.length);
    return i === null ? null : lista[i];
  }
  // The place the rule picks among n.
  function indice(semente, palavra, r, d, quantos) {
    const n = BigInt(quantos);
    if (n === 0n) return null;
    const limite = DOIS64 - (DOIS64 % n);
    const msg = new Uint8Array(palavra.length + 12);
    msg.set(utf8(palavra));
    const v = new DataView(msg.buffer);
    v.setUint32(palavra.length, r);
    v.setUint32(palavra.length + 4, d);
    for (let c = 0; c < 1000; c++) {
      v.setUint32(palavra.length + 8, c);
      const h = hmacSha256(semente, msg);
      const x = new DataView(h.buffer).getBigUint64(0);
      if (x < limite) return Number(x % n);
    }
    return null;
  }

  function compromissoDe(semente, prefixo = PREFIXO) {
    const m = new Uint8Array(prefixo.length + semente.length);
    m.set(utf8(prefixo));
    m.set(semente, prefixo.length);
    return hex(sha256(m));
  }
  const compromissoDaRodada = (semente) => compromissoDe(semente, PREFIXO_RODADA);

  // ---- the record ----
  const CAMPOS = {
    compromisso: ['noite', 'C', 'R', 'modelo', 'cartelas'],
    validada: ['cartela', 'tipo'],
    invalidada: ['cartela'],
    rodada: ['r', 'chances'],
    pedra: ['r', 'd', 'pedra', 'origem'],
    retirada: ['r', 'd', 'pedra'],
    giro: ['r', 'g', 'cartela', 'pagas'],
    ganhador: ['r', 'cartela', 'chance', 'pedras'],
    zerada: ['r'],
    encerramento: ['noite', 'S'],
  };
  // A night of version 2: no night seed; each round commits to its own and to its cards.
  const CAMPOS2 = Object.assign({}, CAMPOS, {
    compromisso: ['noite', 'versao', 'R', 'modelo', 'cartelas'],
    rodada: ['r', 'chances', 'C', 'V', 'validadas'],
    semente: ['r', 'S'],
    giro: ['r', 'g', 'cartela', 'pagas', 'conjunto', 'cartelas', 'S'],
    encerramento: ['noite'],
  });
  const NUMERICOS = new Set(['noite', 'modelo', 'cartelas', 'cartela', 'r', 'chances', 'd', 'pedra', 'g', 'pagas', 'chance', 'pedras', 'versao', 'validadas']);
  const HORA = /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d$/;
  const NOME = {
    compromisso: 'compromisso', validada: 'cartela validada', invalidada: 'validação retirada', rodada: 'início da rodada', pedra: 'pedra',
    retirada: 'retirada de pedra', giro: 'giro da sorte', ganhador: 'ganhador', zerada: 'rodada zerada',
    encerramento: 'encerramento', semente: 'semente revelada',
  };

  class Falha extends Error {}
  // The numbers a grid of each card model holds.
  const NUMEROS = { 15: 15, 20: 20, 25: 25 };
  const DECIMAL = /^(0|[1-9][0-9]{0,8})$/;

  // The entry's data, or (a string) why it does not read: a look-ahead passes over many lines
  // that do not, and an exception for each cost more than the reading.
  function lerDados(tipo, texto, versao) {
    const nomes = (versao === 2 ? CAMPOS2 : CAMPOS)[tipo];
    if (!nomes) return 'tipo de entrada desconhecido "' + tipo + '"';
    const partes = texto.split(' ');
    if (partes.length !== nomes.length) return 'os dados não têm os campos de um registro de ' + NOME[tipo];
    const dados = {};
    for (let i = 0; i < partes.length; i++) {
      const p = partes[i];
      const igual = p.indexOf('=');
      if (igual < 0 || p.slice(0, igual) !== nomes[i]) return 'falta o campo ' + nomes[i];
      const valor = p.slice(igual + 1);
      if (NUMERICOS.has(nomes[i])) {
        if (!DECIMAL.test(valor)) return 'o campo ' + nomes[i] + ' não é um número';
        dados[nomes[i]] = Number(valor);
      } else {
        dados[nomes[i]] = valor;
      }
    }
    return dados;
  }

  // The file's cards, judged where they lie as the file is read; a card's grids are made when a
  // winner names it. For the check, a map of card number to grids (has, get, size, keys).
  class Cartelas {
    constructor(bytes, porGrade) {
      this.bytes = bytes;
      this.porGrade = porGrade;
      this.numeros = [];   // ascending
      this.onde = [];      // where each card's line begins
    }
    get size() { return this.numeros.length; }
    keys() { return this.numeros.values(); }
    // The line from `de` to `ate`, when it is a card of the model after the cards before it:
    // "17:3,18,…|5,20,…", the number decimal, at most three grids of exactly the model's
    // numbers, each a ball of the cage (one or two digits, the first not 0).
    ler(de, ate) {
      const bytes = this.bytes;
      let i = de;
      let numero = 0;
      while (i < ate && bytes[i] >= 48 && bytes[i] <= 57) numero = numero * 10 + bytes[i++] - 48;
      const anterior = this.numeros.length ? this.numeros[this.numeros.length - 1] : 0;
      if (i === de || i - de > 9 || bytes[de] === 48 || bytes[i] !== 58 || numero <= anterior) return false;
      i++;
      let grades = 0;
      let naGrade = 0;
      for (;;) {
        const d = i;
        let bola = 0;
        while (i < ate && bytes[i] >= 48 && bytes[i] <= 57 && i - d < 3) bola = bola * 10 + bytes[i++] - 48;
        if (i === d || bytes[d] === 48 || bola > BOLAS || ++naGrade > this.porGrade) return false;
        if (i === ate || bytes[i] === 124) {
          if (naGrade !== this.porGrade || ++grades > 3) return false;
          naGrade = 0;
          if (i++ === ate) break;
        } else if (bytes[i++] !== 44) {
          return false;
        }
      }
      this.numeros.push(numero);
      this.onde.push(de);
      return true;
    }
    lugar(numero) {
      let lo = 0;
      let hi = this.numeros.length;
      while (lo < hi) {
        const m = (lo + hi) >> 1;
        if (this.numeros[m] < numero) lo = m + 1;
        else hi = m;
      }
      return lo < this.numeros.length && this.numeros[lo] === numero ? lo : -1;
    }
    has(numero) { return this.lugar(numero) >= 0; }
    // The card's grids, each its numbers in the line's order.
    get(numero) {
      const at = this.lugar(numero);
      if (at < 0) return undefined;
      const bytes = this.bytes;
      let i = bytes.indexOf(58, this.onde[at]) + 1;
      const grades = [[]];
      for (let bola = 0; ; i++) {
        const x = bytes[i];
        if (x >= 48 && x <= 57) { bola = bola * 10 + x - 48; continue; }
        grades[grades.length - 1].push(bola);
        bola = 0;
        if (x === 10) return grades;
        if (x === 124) grades.push([]);
      }
    }
  }

  // The record as `orbalume --verify-draw` reads it: its bytes as they are, UTF-8 and nothing
  // else (a byte-order mark is kept, and is no header), every line at most MAX_LINHA bytes, no
  // CR, then the cards. A file that is no record throws a Falha: unreadable, as the program
  // says. The entries are not read here: the check reads them one at a time as it judges them
  // (see Leitor), so that it holds the file and its cards, whatever its lines.
  const UTF8_ESTRITO = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true });
  function ler(dados) {
    const bytes = typeof dados === 'string' ? utf8(dados) : dados instanceof Uint8Array ? dados : new Uint8Array(dados);
    if (bytes.length > MAX_ARQUIVO) throw new Falha('O arquivo é grande demais para um registro do sorteio (' + bytes.length + ' bytes).');
    let texto;
    try {
      texto = UTF8_ESTRITO.decode(bytes);
    } catch (e) {
      throw new Falha('O arquivo não está em UTF-8: o registro é texto UTF-8, e este arquivo tem bytes que não são.');
    }
    if (texto.indexOf('\r') >= 0) throw new Falha('O registro tem CR: o registro usa só LF.');
    if (!texto.startsWith('ORBALUME-REGISTRO 1\n') && !texto.startsWith('ORBALUME-REGISTRO 2\n')) throw new Falha('O arquivo não é um registro do sorteio.');
    if (!texto.endsWith('\n')) throw new Falha('O registro está truncado: a última linha não termina.');
    // Each line's place in the bytes and in the text, side by side (a character outside the
    // BMP is two units of the text): a line's length is counted in bytes, and its hash is taken
    // over its bytes.
    let c = texto.indexOf('\n') + 1;
    let b = c;
    const inicio = { c, b, seq: 0, versao: 1, anterior: ZEROS };
    let entradas = 0;
    // The newest entry's bytes: its hash is the one a photo of the display shows.
    let ultima = -1;
    let ultimaAte = -1;
    let fim = null;      // where the CARTELAS line begins: the entries end there
    let modelo = 0;
    let quantas = 0;
    let R = '';
    let cartelas = null;
    while (b < bytes.length) {
      let fb = b;
      let fc = c;
      for (let x = bytes[fb]; x !== 10; x = bytes[++fb]) if ((x & 0xc0) !== 0x80) fc += x >= 0xf0 ? 2 : 1;
      if (fb - b > MAX_LINHA) throw new Falha('O registro tem uma linha longa demais.');
      if (fim) {
        if (cartelas.size >= quantas) throw new Falha('A lista de cartelas tem mais linhas que as ' + quantas + ' cartelas anunciadas.');
        if (!cartelas.ler(b, fb)) throw new Falha('A cartela "' + texto.slice(c, Math.min(fc, c + 40)) + '" não é uma cartela do modelo ' + modelo + ' em ordem crescente.');
      } else if (texto.startsWith('CARTELAS ', c)) {
        const cab = texto.slice(c, fc).split(' ');
        if (cab.length !== 3 || !DECIMAL.test(cab[1]) || !DECIMAL.test(cab[2]) || !NUMEROS[cab[1]]) throw new Falha('A linha CARTELAS está malformada.');
        fim = { c, b };
        modelo = Number(cab[1]);
        quantas = Number(cab[2]);
        cartelas = new Cartelas(bytes, NUMEROS[modelo]);
        // R is the hash of the card lines, each with its LF: the rest of the file, as it is.
        R = hex(sha256(bytes.subarray(fb + 1)));
      } else {
        entradas += 1;
        ultima = b;
        ultimaAte = fb;
      }
      c = fc + 1;
      b = fb + 1;
    }
    if (!fim) throw new Falha('O registro termina sem a lista de cartelas (CARTELAS): está incompleto.');
    if (cartelas.size !== quantas) throw new Falha('A lista de cartelas tem ' + cartelas.size + ' linhas e deveria ter ' + quantas + '.');
    const versaoDoArquivo = texto.startsWith('ORBALUME-REGISTRO 2\n') ? 2 : 1;
    const ultimoHash = entradas ? hex(sha256(bytes.subarray(ultima, ultimaAte))) : ZEROS;
    return { texto, bytes, inicio, fim, versaoDoArquivo, entradas, cartelas, modelo, R, ultimoHash };
  }

  // The record's entries read from its text one at a time, from a place on: nothing of a line is
  // kept once it is judged. The check's own reader (given `falhar`) hashes each line into the
  // chain and names each line that fails as it reads it; a look-ahead reads the same lines
  // quietly, and passes over those that do not read as entries.
  const nada = () => {};
  class Leitor {
    // `so`, for a look-ahead: the kinds it wants; a line of another kind is passed over unread.
    constructor(reg, desde, falhar, so) {
      this.reg = reg;
      this.c = desde.c;
      this.b = desde.b;
      this.seq = desde.seq;
      this.versao = desde.versao;   // of the night being read
      this.anterior = desde.anterior;
      this.falhar = falhar;
      this.so = so || null;
      this.devolvida = null;
      // Whether to stop before the entry numbered `seq` (the check's reader: once an entry has
      // failed, no later one decides the verdict).
      this.parar = null;
    }
    // Where the next line begins, for a reader of its own to look ahead from.
    onde() { return { c: this.c, b: this.b, seq: this.seq, versao: this.versao, anterior: this.anterior }; }
    // The entry read last is read again by the next call.
    devolver(e) { this.devolvida = e; }
    proxima() {
      if (this.devolvida) {
        const e = this.devolvida;
        this.devolvida = null;
        return e;
      }
      const reg = this.reg;
      const texto = reg.texto;
      const bytes = reg.bytes;
      while (this.b < reg.fim.b) {
        const seq = this.seq + 1;
        if (this.parar && this.parar(seq)) return null;
        // One pass over the line's bytes finds its end, its tabs and where its kind lies in the
        // text (a character outside the BMP is two units of it): nothing is made of a line that
        // a look-ahead passes over.
        const de = this.b;
        const dc = this.c;
        let fb = de;
        let fc = dc;
        let tabs = 0;
        let tipoDe = 0;
        let tipoAte = 0;
        for (let x = bytes[fb]; x !== 10; x = bytes[++fb]) {
          if (x === 9 && ++tabs === 2) tipoDe = fc + 1;
          else if (x === 9 && tabs === 3) tipoAte = fc;
          if ((x & 0xc0) !== 0x80) fc += x >= 0xf0 ? 2 : 1;
        }
        this.b = fb + 1;
        this.c = fc + 1;
        this.seq = seq;
        let falhar = nada;
        let f;
        if (this.falhar) {
          const onde = 'Entrada ' + seq + ': ';
          falhar = (texto) => this.falhar(seq, onde + texto);
          const esperado = this.anterior;
          this.anterior = hex(sha256(bytes.subarray(de, fb)));
          f = texto.slice(dc, fc).split('\t');
          if (f.length !== 5) { falhar('a linha não tem os cinco campos separados por tabulação.'); continue; }
          if (f[0] !== String(seq)) falhar('o número de sequência é ' + f[0] + ', e deveria ser ' + seq + ' (entrada faltando, repetida ou fora de ordem).');
          else if (!HORA.test(f[1])) falhar('a hora "' + f[1] + '" não está no formato do registro.');
          else if (f[4] !== esperado) falhar('o hash da entrada anterior não confere: o registro foi alterado antes desta entrada.');
        } else {
          if (tabs !== 4) continue;
          const tipo = texto.slice(tipoDe, tipoAte);
          if (this.so ? !this.so.has(tipo) : !Object.prototype.hasOwnProperty.call(CAMPOS2, tipo)) continue;
          f = texto.slice(dc, fc).split('\t');
        }
        // Only a commitment that reads starts a night of its version: a line that does not read
        // fails at its own place and changes nothing about how the lines after it read, so that
        // it hides no earlier failure that a seed further on shows.
        const daLinha = f[2] === 'compromisso' ? (/ versao=/.test(f[3]) ? 2 : 1) : this.versao;
        if (daLinha > reg.versaoDoArquivo) { falhar('um compromisso da versão 2 num registro da versão 1.'); continue; }
        if (!(daLinha === 2 ? CAMPOS2 : CAMPOS)[f[2]]) { falhar('tipo de entrada desconhecido "' + f[2] + '".'); continue; }
        const dados = lerDados(f[2], f[3], daLinha);
        if (typeof dados === 'string') { falhar(dados + '.'); continue; }
        this.versao = daLinha;
        return { seq, hora: f[1], tipo: f[2], dados, hash: this.anterior };
      }
      return null;
    }
  }

  // A night's entries after its commitment, up to its close or the next commitment: the check
  // judges them as its reader reads them (for … of), and looks ahead in them (forEach, some,
  // fim) with a reader of its own, as `orbalume --verify-draw` looks ahead for a seed.
  const TERMINA = new Set(['encerramento', 'compromisso']);
  function trecho(reg, leitor) {
    const desde = leitor.onde();
    const termina = (e) => e.tipo === 'encerramento' || e.tipo === 'compromisso';
    const ate = (fn, so) => {
      const l = new Leitor(reg, desde, null, so);
      for (let e; (e = l.proxima());) if (termina(e) || fn(e)) return e;
      return null;
    };
    return {
      forEach(fn) { ate((e) => { fn(e); return false; }); },
      some(fn) { const e = ate(fn); return e !== null && !termina(e); },
      // The entry that ends the night's entries: its close, the next commitment, or none.
      fim() { return ate(() => false, TERMINA); },
      [Symbol.iterator]() {
        return {
          next() {
            const e = leitor.proxima();
            if (e && !termina(e)) return { value: e, done: false };
            if (e) leitor.devolver(e);
            return { value: undefined, done: true };
          },
        };
      },
    };
  }

  function rotulo(e) { return 'Entrada ' + e.seq + ' (' + NOME[e.tipo] + ')'; }
  const dois = (n) => (n < 10 ? '0' : '') + n;

  // Checks the whole record. Returns { ok, geral: [textos], noites: [{ noite, rodadas: [{ r, ok, texto, pedras, ganhadores }] }],
  // ultimoHash, resumo }.
  function conferir(dados) {
    let reg;
    try {
      reg = ler(dados);
    } catch (e) {
      if (!(e instanceof Falha)) throw e;
      return { ok: false, veredito: 'ilegível', entrada: 0, geral: [e.message], noites: [], ultimoHash: '', resumo: '✗ O registro não confere. ' + e.message };
    }
    const geral = [];
    // Every entry that fails, with its number: the first of them is the verdict's.
    const falhas = [];
    const noites = [];
    const R = reg.R;
    const ordenadas = Array.from(reg.cartelas.keys()).sort((a, b) => a - b);
    const posicao = new Map(ordenadas.map((c, i) => [c, i]));

    const geralFalha = (e, texto) => { geral.push(rotulo(e) + ': ' + texto); falhas.push({ seq: e.seq, texto: rotulo(e) + ': ' + texto }); };
    // The nights: each from its commitment to its close.
    let noite = null;
    const fecharNoite = () => { if (noite) noites.push(noite); };
    const validadas = new Set();
    const tipos = new Map();
    // The validated set as it changes: for each card the entry that put it in and, once taken
    // back, the spans it was in; the paid cards among the file's (for a spin's pick); and the
    // trees of V and of a paid-only spin's set, kept as the set changes.
    const desde = new Map();
    const antes = new Map();
    const pagas = new Contagem(ordenadas.length);
    const arvoreV = new Arvore();
    const arvorePagas = new Arvore();
    let raizTodas = null;
    // Every seed the record revealed, every round's C_r, and the C_r each seed a spin or a close
    // revealed would give, with where: a seed revealed once foretells whatever is drawn with it
    // again, in whichever night, so none serves twice in an event's record.
    const usadas = new Map();
    const compromissos = new Map();
    const comprometidas = new Map();
    // "na rodada 2", "no giro 3"; of an earlier night, "na rodada 2 da noite 1".
    const ondeFoi = (u, noite) => u.onde + (u.noite && u.noite !== noite ? ' da noite ' + u.noite : '');
    // Whether the card was in the validated set at the entry `seq`.
    function validaEm(cartela, seq) {
      const s = desde.get(cartela);
      if (s !== undefined && s < seq) return true;
      const a = antes.get(cartela);
      if (!a) return false;
      let lo = 0, hi = a.length;
      while (lo < hi) { const m = (lo + hi) >> 1; if (a[m][0] < seq) lo = m + 1; else hi = m; }
      return lo > 0 && seq < a[lo - 1][1];
    }
    const alemDoMaior = (c) => 'a cartela ' + c + ' passa do maior número de cartela que o registro comporta (' + MAIOR_CARTELA + ').';
    // The entries are judged as they are read, each night as its commitment is read (see
    // Leitor and trecho). Once an entry has failed, no entry after it can fail before it: the
    // reading stops there, as `orbalume --verify-draw` stops at the first entry that fails.
    const resultado = [];
    const leitor = new Leitor(reg, reg.inicio, (seq, texto) => { geral.push(texto); falhas.push({ seq, texto }); });
    let vistas = 0;
    let primeiraFalha = Infinity;
    leitor.parar = (seq) => {
      for (; vistas < falhas.length; vistas++) primeiraFalha = Math.min(primeiraFalha, falhas[vistas].seq);
      return primeiraFalha < seq;
    };
    for (let e; (e = leitor.proxima());) {
      if (e.tipo === 'compromisso') {
        if (noite && !noite.encerramento) { geralFalha(e, 'a noite ' + e.dados.noite + ' começa sem que a noite ' + noite.noite + ' tenha sido encerrada.'); break; }
        const esperada = noite ? noite.noite + 1 : 1;
        if (e.dados.noite !== esperada) { geralFalha(e, 'a noite é ' + e.dados.noite + ', e deveria ser a ' + esperada + '.'); break; }
        // A night of version 1 keeps its seed in the database all night: after a night of
        // version 2 it would be a step back to a night an insider can foretell.
        if (noite && noite.versao === 2 && e.dados.versao !== 2) { geralFalha(e, 'a noite ' + e.dados.noite + ' é da versão 1 depois de uma noite da versão 2: um registro não volta à versão 1.'); break; }
        fecharNoite();
        noite = { noite: e.dados.noite, versao: e.dados.versao === 2 ? 2 : 1, entrada: e, C: e.dados.C || '', R: e.dados.R, entradas: trecho(reg, leitor), S: null, encerramento: null };
        // The night's close, looked ahead for: its S judges the balls drawn before it.
        const fim = noite.entradas.fim();
        if (fim && fim.tipo === 'encerramento') { noite.encerramento = fim; noite.S = fim.dados.S; }
        resultado.push(conferirNoite(noite));
        continue;
      }
      if (!noite) { geralFalha(e, 'aparece antes do compromisso da noite.'); break; }
      // The night's entries end at its close: anything after it but a commitment fails.
      if (e.tipo === 'encerramento' && !noite.encerrada) { noite.encerrada = true; continue; }
      geralFalha(e, 'aparece depois do encerramento da noite ' + noite.noite + '.');
      break;
    }
    fecharNoite();
    if (noites.length === 0 && geral.length === 0) {
      geral.push('O registro não tem o compromisso de nenhuma noite.');
      falhas.push({ seq: 0, texto: 'O registro não tem o compromisso de nenhuma noite.' });
    }

    function conferirNoite(n) {
      const v2 = n.versao === 2;
      const saida = { noite: n.noite, versao: n.versao, C: n.C, S: n.S, rodadas: [], falha: null };
      // Each night's commitment is followed by every card validated at that moment, so the set
      // starts again from those.
      for (const c of validadas) if (posicao.has(c)) pagas.mudar(posicao.get(c), -1);
      validadas.clear();
      tipos.clear();
      desde.clear();
      antes.clear();
      arvoreV.limpar();
      arvorePagas.limpar();
      const falhar = (e, texto) => {
        falhas.push({ seq: e.seq, texto: rotulo(e) + ': ' + texto });
        if (!saida.falha) saida.falha = rotulo(e) + ': ' + texto;
      };
      if ((!v2 && !ehHash(n.C)) || !ehHash(n.R)) falhar(n.entrada, 'C ou R não são hashes de 64 dígitos hexadecimais.');
      // Version 2: the seeds the record reveals, by round, to judge each round's balls.
      const reveladas = new Map();
      // A reveal whose S is no hash fails at its own entry and reveals nothing: the round's balls
      // are judged with a reveal further on.
      if (v2) n.entradas.forEach((e) => { if (e.tipo === 'semente' && ehHash(e.dados.S) && !reveladas.has(e.dados.r)) reveladas.set(e.dados.r, e.dados.S); });
      // The cards under CARTELAS are the table of the file's model: a night of another model
      // is checked without its cards.
      // A night of version 2 that played no round and no spin decided nothing with its cards:
      // the program closes such a night when the prepared cards change before its first round,
      // so cards the file no longer carries as they were are not held against it.
      const semJogo = v2 && !n.entradas.some((e) => e.tipo === 'rodada' || e.tipo === 'giro');
      const cartelasMudaram = n.R !== R || n.entrada.dados.cartelas !== reg.cartelas.size;
      const cartelasDaNoite = n.entrada.dados.modelo === reg.modelo && !(semJogo && cartelasMudaram);
      saida.outroModelo = n.entrada.dados.modelo !== reg.modelo;
      saida.semJogo = semJogo && !saida.outroModelo && cartelasMudaram;
      if (cartelasDaNoite && n.R !== R) falhar(n.entrada, 'R não confere com a lista de cartelas do registro (as cartelas foram alteradas).');
      else if (cartelasDaNoite && n.entrada.dados.cartelas !== reg.cartelas.size) falhar(n.entrada, 'o compromisso conta ' + n.entrada.dados.cartelas + ' cartelas, e a lista traz ' + reg.cartelas.size + '.');
      let semente = null;
      // A night still open has no S: its chain and winners are checked, its balls at the close.
      if (v2) {
        saida.emCurso = !n.encerramento;
      } else if (!n.encerramento) {
        saida.aberta = true;
      } else if (!ehHash(n.S)) {
        falhar(n.encerramento, 'S não tem 64 dígitos hexadecimais.');
      } else {
        semente = deHex(n.S);
        // An S that does not give C judges no ball: the close is the entry that fails.
        if (compromissoDe(semente) !== n.C) {
          falhar(n.encerramento, 'a semente S revelada não dá o compromisso C publicado antes da primeira pedra.');
          semente = null;
        } else if (usadas.has(n.S)) {
          falhar(n.encerramento, 'a semente S da noite ' + n.noite + ' é a mesma já revelada ' + ondeFoi(usadas.get(n.S), n.noite) + '.');
        } else {
          const u = { onde: 'no encerramento da noite ' + n.noite, noite: 0 };
          usadas.set(n.S, u);
          comprometidas.set(compromissoDaRodada(semente), u);
        }
      }
      if (n.encerramento && n.encerramento.dados.noite !== n.noite) falhar(n.encerramento, 'encerra a noite ' + n.encerramento.dados.noite + ', mas a noite aberta é a ' + n.noite + '.');

      let rodada = null;
      let d = 0;
      let g = 0;
      let rAnterior = 0;
      const fechar = () => { if (rodada) saida.rodadas.push(rodada); rodada = null; };
      for (const e of n.entradas) {
        const x = e.dados;
        const erro = (texto) => {
          const alvo = rodada || saida;
          if (alvo === saida) falhar(e, texto);
          else {
            falhas.push({ seq: e.seq, texto: rotulo(e) + ': ' + texto });
            if (!rodada.falha) rodada.falha = rotulo(e) + ': ' + texto;
          }
        };
        if (e.tipo === 'validada') {
          if (cartelasDaNoite && !reg.cartelas.has(x.cartela)) erro('a cartela ' + x.cartela + ' não está na lista de cartelas.');
          else if (!/^(UNC|CH2|CH3)$/.test(x.tipo)) erro('tipo de validação desconhecido "' + x.tipo + '".');
          else if (v2 && x.cartela > MAIOR_CARTELA) erro(alemDoMaior(x.cartela));
          if (!validadas.has(x.cartela)) {
            tipos.set(x.cartela, x.tipo);
            desde.set(x.cartela, e.seq);
            arvoreV.definir(x.cartela, VALOR_TIPO[x.tipo] || 0);
            if (posicao.has(x.cartela)) { pagas.mudar(posicao.get(x.cartela), 1); arvorePagas.definir(x.cartela, 1); }
          }
          validadas.add(x.cartela);
          continue;
        }
        if (e.tipo === 'invalidada') {
          if (v2 && x.cartela > MAIOR_CARTELA) erro(alemDoMaior(x.cartela));
          else if (!validadas.has(x.cartela)) erro('a cartela ' + x.cartela + ' perde a validação sem estar validada.');
          if (validadas.has(x.cartela)) {
            if (!antes.has(x.cartela)) antes.set(x.cartela, []);
            antes.get(x.cartela).push([desde.get(x.cartela), e.seq]);
            desde.delete(x.cartela);
            arvoreV.definir(x.cartela, 0);
            if (posicao.has(x.cartela)) { pagas.mudar(posicao.get(x.cartela), -1); arvorePagas.definir(x.cartela, 0); }
          }
          validadas.delete(x.cartela);
          tipos.delete(x.cartela);
          continue;
        }
        if (e.tipo === 'rodada') {
          if (rodada && !rodada.zerada) erro('a rodada ' + x.r + ' começa sem que a rodada ' + rodada.r + ' tenha sido zerada.');
          else if (v2 && rodada && !rodada.revelada) erro('a rodada ' + x.r + ' começa sem que a semente da rodada ' + rodada.r + ' tenha sido revelada.');
          fechar();
          if (x.chances < 1 || x.chances > 3) erro('a rodada diz ' + x.chances + ' chances; uma rodada joga de 1 a 3.');
          rodada = { r: x.r, chances: x.chances, pedras: [], retiradas: [], ganhadores: [], chamadas: new Map(), falha: null, primeira: true, congelada: 0 };
          if (x.r !== rAnterior + 1) erro('a rodada ' + x.r + ' deveria ser a ' + (rAnterior + 1) + '.');
          rAnterior = x.r;
          if (v2) {
            // The cards that play froze here: V_r over the validated set as it stands.
            rodada.congelada = e.seq;
            rodada.primeira = false;
            rodada.C = x.C;
            rodada.revelada = false;
            if (x.validadas !== validadas.size) erro('a rodada conta ' + x.validadas + ' cartelas validadas, e as validações antes dela somam ' + validadas.size + '.');
            else if (arvoreV.raiz() !== x.V) erro('V não confere com as cartelas validadas antes da rodada.');
            if (!ehHash(x.C)) erro('C não é um hash de 64 dígitos hexadecimais.');
            // The same C_r as an earlier round's, in any night, is the same seed, revealed when that
            // round ended; a C_r that a seed already revealed gives commits to that seed.
            else if (compromissos.has(x.C)) {
              const u = compromissos.get(x.C);
              erro('a rodada ' + x.r + ' repete o compromisso C da rodada ' + u.r + (u.noite !== n.noite ? ' da noite ' + u.noite : '') + ': reusa a semente já revelada dela.');
            }
            else if (comprometidas.has(x.C)) erro('o compromisso C da rodada ' + x.r + ' é o da semente já revelada ' + ondeFoi(comprometidas.get(x.C), n.noite) + ': a rodada reusa essa semente.');
            else compromissos.set(x.C, { r: x.r, noite: n.noite });
            const S = reveladas.get(x.r);
            if (S && ehHash(S) && compromissoDaRodada(deHex(S)) === x.C) rodada.semente = deHex(S);
          }
          continue;
        }
        if (e.tipo === 'semente') {
          if (!rodada || x.r > rodada.r) { const t = 'a semente da rodada ' + x.r + ' aparece antes de a rodada ser aberta.'; if (rodada) erro(t); else falhar(e, t); continue; }
          if (x.r !== rodada.r || rodada.revelada) { erro('a semente da rodada ' + x.r + ' já foi revelada ou não é a da rodada em andamento.'); continue; }
          if (!ehHash(x.S) || compromissoDaRodada(deHex(x.S)) !== rodada.C) erro('a semente revelada não dá o compromisso C da rodada ' + x.r + '.');
          else if (usadas.has(x.S)) erro('a semente da rodada ' + x.r + ' é a mesma já revelada ' + ondeFoi(usadas.get(x.S), n.noite) + '.');
          else usadas.set(x.S, { onde: 'na rodada ' + x.r, noite: n.noite });
          rodada.revelada = true;
          rodada.zerada = true;
          continue;
        }
        // A spin belongs to the night: it names the newest round (0 before the first), played
        // or zeroed.
        if (e.tipo === 'giro') {
          g += 1;
          if (x.r !== rAnterior) { erro('o giro diz rodada ' + x.r + ', e a rodada da noite é ' + rAnterior + '.'); continue; }
          if (x.g !== g) { erro('é o giro ' + x.g + ' da noite, e deveria ser o ' + g + '.'); continue; }
          if (x.pagas !== 0 && x.pagas !== 1) { erro('pagas=' + x.pagas + ': um giro é entre todas as cartelas (0) ou só as pagas (1).'); continue; }
          if (v2) {
            if (!ehHash(x.conjunto) || !ehHash(x.S)) { erro('o conjunto ou a semente do giro não são hashes de 64 dígitos hexadecimais.'); continue; }
            // The spin's seed must be fresh: not the open round's S_r (which the program holds
            // until the round ends) and none the record has revealed.
            if (rodada && !rodada.revelada && compromissoDaRodada(deHex(x.S)) === rodada.C) { erro('o giro ' + x.g + ' usa a semente da rodada ' + rodada.r + ', ainda em andamento (ela dá o compromisso C da rodada).'); continue; }
            if (usadas.has(x.S)) { erro('o giro ' + x.g + ' usa a semente já revelada ' + ondeFoi(usadas.get(x.S), n.noite) + '.'); continue; }
            usadas.set(x.S, { onde: 'no giro ' + x.g, noite: n.noite });
            comprometidas.set(compromissoDaRodada(deHex(x.S)), usadas.get(x.S));
          }
          // Over every prepared card, or only those validated before the spin when it counts the
          // paid ones: the k-th of these is found in the count of paid cards, not by a walk.
          const soPagas = x.pagas === 1;
          const quantas = soPagas ? pagas.total : ordenadas.length;
          const cartelaDa = (chave) => {
            const i = indice(chave, 'sorte', x.r, x.g, quantas);
            return i === null ? null : ordenadas[soPagas ? pagas.kesima(i) : i];
          };
          if (v2 && cartelasDaNoite) {
            if (!soPagas && ordenadas.length && ordenadas[ordenadas.length - 1] > MAIOR_CARTELA) { erro(alemDoMaior(ordenadas[ordenadas.length - 1])); continue; }
            if (!soPagas && raizTodas === null) raizTodas = raizDe(ordenadas.map((c) => [c, 1]));
            // Each spin reveals its own seed with the set it picked among.
            if (x.cartelas !== quantas || (soPagas ? arvorePagas.raiz() : raizTodas) !== x.conjunto) {
              erro('o conjunto do giro (' + x.cartelas + ' cartelas) não é o das cartelas ' + (soPagas ? 'validadas' : 'preparadas') + ' no momento do giro (' + quantas + ').');
              continue;
            }
            if (!quantas) { erro('o giro não tem cartela entre as quais escolher.'); continue; }
            if (ehHash(x.S)) {
              const certa = cartelaDa(deHex(x.S));
              if (certa !== x.cartela) erro('o giro parou na cartela ' + x.cartela + ', e a regra dá a cartela ' + certa + '.');
            }
          } else if (!v2 && semente && cartelasDaNoite) {
            if (!quantas) { erro('o giro não tem cartela entre as quais escolher.'); continue; }
            const certa = cartelaDa(semente);
            if (certa !== x.cartela) erro('o giro parou na cartela ' + x.cartela + ', e a regra dá a cartela ' + certa + '.');
          }
          continue;
        }
        if (!rodada || x.r !== rodada.r || rodada.zerada) {
          const texto = 'pertence à rodada ' + x.r + ', que não é a rodada em andamento.';
          if (rodada) erro(texto); else falhar(e, texto);
          continue;
        }
        if (e.tipo === 'pedra') {
          if (x.d !== d + 1) erro('é a retirada número ' + x.d + ' da noite, e deveria ser a ' + (d + 1) + '.');
          d = x.d;
          if (x.pedra < 1 || x.pedra > BOLAS) { erro('a pedra ' + x.pedra + ' não existe no globo.'); continue; }
          if (rodada.chamadas.has(x.pedra)) erro('a pedra ' + dois(x.pedra) + ' já tinha sido chamada nesta rodada.');
          if (x.origem === 'eletrônica') {
            const chave = v2 ? rodada.semente : semente;
            if (chave) {
              const globo = [];
              for (let b = 1; b <= BOLAS; b++) if (!rodada.chamadas.has(b)) globo.push(b);
              const certa = escolher(chave, 'pedra', x.r, x.d, globo);
              if (certa !== x.pedra) erro('a pedra ' + dois(x.pedra) + ' não é a que a regra dá com a semente ' + (v2 ? 'da rodada' : 'S') + ' (a regra dá ' + dois(certa) + ').');
            }
          } else if (x.origem !== 'digitada') {
            erro('origem da pedra desconhecida "' + x.origem + '".');
          }
          if (rodada.primeira) { rodada.congelada = e.seq; rodada.primeira = false; }
          rodada.chamadas.set(x.pedra, x.d);
          rodada.pedras.push({ pedra: x.pedra, hora: e.hora, origem: x.origem, d: x.d });
          rodada.ultima = x.pedra;
        } else if (e.tipo === 'retirada') {
          if (rodada.chamadas.get(x.pedra) !== x.d) erro('retira a pedra ' + dois(x.pedra) + ' da retirada ' + x.d + ', que não está chamada nesta rodada.');
          rodada.chamadas.delete(x.pedra);
          rodada.retiradas.push({ pedra: x.pedra, hora: e.hora });
        } else if (e.tipo === 'ganhador') {
          if (x.chance < 1 || x.chance > 3) { erro('a chance ' + x.chance + ' não existe.'); continue; }
          if (x.pedras !== rodada.chamadas.size) { erro('diz ' + x.pedras + ' pedras chamadas, e a rodada tinha ' + rodada.chamadas.size + '.'); continue; }
          // Without the cards of the night's model the winner cannot be checked: the night is
          // "não conferível", never passed.
          if (!cartelasDaNoite) { rodada.ganhadores.push({ cartela: x.cartela, chance: x.chance, pedras: x.pedras }); continue; }
          const cartela = reg.cartelas.get(x.cartela);
          const grade = cartela && cartela[x.chance - 1];
          rodada.ganhadores.push({ cartela: x.cartela, chance: x.chance, pedras: x.pedras });
          if (!cartela) erro('a cartela ' + x.cartela + ' não está na lista de cartelas.');
          else if (!grade) erro('a cartela ' + x.cartela + ' não tem a chance ' + x.chance + '.');
          else if (x.chance > rodada.chances) erro('a rodada joga ' + (rodada.chances === 1 ? '1 chance' : rodada.chances + ' chances') + ', e a cartela ' + x.cartela + ' ganhou na chance ' + x.chance + '.');
          else {
            const faltam = grade.filter((b) => b > 0 && !rodada.chamadas.has(b));
            if (faltam.length) erro('a cartela ' + x.cartela + ' ainda não estava completa: faltavam ' + faltam.map(dois).join(', ') + '.');
            else if (!grade.includes(rodada.ultima)) erro('a cartela ' + x.cartela + ' já estava completa antes da pedra ' + dois(rodada.ultima) + '.');
            else if (!rodada.congelada || !validaEm(x.cartela, rodada.congelada)) erro('a cartela ' + x.cartela + (v2 ? ' não foi validada antes da abertura da rodada (não está em V).' : ' não foi validada antes da primeira pedra da rodada.'));
          }
        } else if (e.tipo === 'zerada') {
          rodada.zerada = true;
          rodada.zerouSemGanhador = rodada.ganhadores.length === 0;
        }
      }
      fechar();
      if (v2 && n.encerramento && saida.rodadas.length && !saida.rodadas[saida.rodadas.length - 1].revelada)
        falhar(n.encerramento, 'a noite se encerra sem revelar a semente da rodada ' + saida.rodadas[saida.rodadas.length - 1].r + '.');
      // The newest round's commitment is the one a photo of the display shows.
      if (v2 && saida.rodadas.length) saida.C = saida.rodadas[saida.rodadas.length - 1].C;
      saida.zeradas = saida.rodadas.filter((r) => v2 && r.revelada && r.zerouSemGanhador).length;
      saida.rodadas.forEach((r) => {
        r.ok = !r.falha && !saida.falha;
        if (v2 && !r.revelada) {
          r.texto = r.falha || (saida.falha ? 'não conferida: ' + saida.falha
            : 'rodada em andamento: as pedras eletrônicas dela serão conferidas quando ela terminar');
          return;
        }
        const digitadas = r.pedras.filter((p) => p.origem === 'digitada').length;
        r.texto = r.falha || (saida.falha ? 'não conferida: ' + saida.falha
          : saida.outroModelo ? 'não conferível: o compromisso é do modelo ' + n.entrada.dados.modelo + ' e o registro traz cartelas do modelo '
            + reg.modelo + ', então os ganhadores e os giros não podem ser conferidos'
          : saida.aberta ? 'não conferível ainda: cadeia conferida; as pedras eletrônicas, os giros e os ganhadores serão conferidos quando a noite for encerrada'
            : '✓ conferido'
          + (digitadas ? ' (' + digitadas + (digitadas === 1 ? ' pedra digitada' : ' pedras digitadas')
            + ' do globo físico: o programa registrou, não sorteou)' : ''));
      });
      return saida;
    }

    const ok = falhas.length === 0;
    const abertas = resultado.filter((n) => n.aberta).map((n) => n.noite);
    const outros = resultado.filter((n) => n.outroModelo).map((n) => n.noite);
    const rodadas = resultado.reduce((s, n) => s + n.rodadas.length, 0);
    const primeira = falhas.reduce((a, f) => (!a || f.seq < a.seq ? f : a), null);
    const quantas = (k, um, varios) => k + ' ' + (k === 1 ? um : varios);
    const lista = (ns) => (ns.length === 1 ? 'A noite ' + ns[0] : 'As noites ' + ns.join(', '));
    const partes = [];
    if (outros.length) {
      partes.push(lista(outros) + (outros.length === 1 ? ' é' : ' são') + ' de um modelo de cartela que o registro não traz: os ganhadores e os giros não podem ser conferidos.');
    }
    if (abertas.length) {
      partes.push(lista(abertas) + (abertas.length === 1 ? ' ainda não foi encerrada' : ' ainda não foram encerradas')
        + ': as pedras eletrônicas serão conferidas quando a semente S for revelada.');
    }
    // Version 2: a round still under way has no seed yet; the rounds before it are judged.
    const emAndamento = resultado.filter((n) => n.versao === 2 && !n.falha && n.rodadas.length && !n.rodadas[n.rodadas.length - 1].revelada).map((n) => n.noite);
    if (emAndamento.length) {
      partes.push(lista(emAndamento) + (emAndamento.length === 1 ? ' tem' : ' têm') + ' uma rodada em andamento: as pedras eletrônicas dela serão conferidas quando ela terminar.');
    }
    const emCurso = resultado.find((n) => n.emCurso);
    const zeradas = resultado.reduce((s, n) => s + (n.zeradas || 0), 0);
    const zeradasTexto = zeradas ? ' ' + quantas(zeradas, 'rodada zerada', 'rodadas zeradas') + ' sem ganhador.' : '';
    const continua = emCurso ? ' A noite ' + emCurso.noite + ' continua: cada rodada é conferida assim que termina.' : '';
    const completo = ok && partes.length === 0;
    return {
      ok,
      veredito: !ok ? 'falha' : completo ? 'conferido' : 'não conferível',
      entrada: primeira ? primeira.seq : 0,
      aberta: abertas.length > 0,
      emCurso: Boolean(emCurso),
      completo,
      geral,
      noites: resultado,
      ultimoHash: reg.ultimoHash,
      resumo: !ok ? '✗ O registro não confere. ' + primeira.texto
        : !completo ? '⚠ Sorteio não conferível por inteiro: nada falha nas ' + quantas(reg.entradas, 'entrada', 'entradas')
          + ', mas nem todas as rodadas puderam ser conferidas. ' + partes.join(' ') + zeradasTexto
        : '✓ Sorteio conferido: ' + quantas(reg.entradas, 'entrada', 'entradas') + ', ' + quantas(rodadas, 'rodada', 'rodadas') + ', '
          + quantas(validadas.size, 'cartela validada', 'cartelas validadas') + '.' + continua + zeradasTexto,
    };
  }

  // ---- the panel ----
  const $ = (id) => document.getElementById(id);

  function mostrar(res) {
    const lista = $('sorteio-rodadas');
    lista.textContent = '';
    $('sorteio-resumo').textContent = res.resumo;
    $('sorteio-resumo').className = res.completo ? 'ok' : res.ok ? 'parcial' : 'falha';
    res.geral.forEach((t) => {
      const li = document.createElement('li');
      li.className = 'falha';
      li.textContent = t;
      lista.appendChild(li);
    });
    res.noites.forEach((n) => {
      if (n.falha) {
        const li = document.createElement('li');
        li.className = 'falha';
        li.textContent = 'Noite ' + n.noite + ': ' + n.falha;
        lista.appendChild(li);
      }
      n.rodadas.forEach((r) => {
        const li = document.createElement('li');
        li.className = r.ok && res.completo ? 'ok' : r.ok ? 'parcial' : 'falha';
        li.dataset.noite = String(n.noite);
        li.dataset.rodada = String(r.r);
        li.textContent = 'Noite ' + n.noite + ' · Rodada ' + r.r + ': ' + r.texto;
        lista.appendChild(li);
      });
    });
    document.body.dataset.conferido = !res.ok ? 'nao' : !res.completo ? 'parcial' : 'sim';
    // The verdict in the words `--verify-draw` gives it, and the first entry that fails (0: none).
    document.body.dataset.veredito = res.veredito;
    document.body.dataset.entrada = String(res.entrada);
  }

  function aindaAberta() {
    $('sorteio-resumo').className = '';
    $('sorteio-rodadas').textContent = '';
    // No round has ended yet (a night of an older program: the night is not closed yet).
    $('sorteio-resumo').textContent = 'A conferência fica disponível quando a primeira rodada da noite terminar: '
      + 'ao fim de cada rodada o programa revela a semente dela e publica o registro até ali. '
      + '(Numa noite aberta por uma versão anterior do programa, só quando o operador encerrar a noite.) '
      + 'Até lá, anote ou fotografe o compromisso C e o hash mais recente abaixo; depois você confere que são os mesmos do registro.';
    fetch('/api/estado', { cache: 'no-store' })
      .then((r) => r.json())
      .then((s) => {
        $('sorteio-c').textContent = s[CAMPO_C] || 'ainda não publicado (nenhuma rodada começou)';
        $('sorteio-hash').textContent = s[CAMPO_HASH] || '—';
        document.body.dataset.conferido = 'aberta';
      })
      .catch(() => { document.body.dataset.conferido = 'aberta'; });
  }

  // The last ten rounds as the program recorded them (/rodadas), newest first.
  function verRodadas() {
    const lista = $('rodadas-lista');
    fetch('/rodadas', { cache: 'no-store' })
      .then((r) => r.json())
      .then((m) => {
        lista.textContent = '';
        const rodadas = (m && m.rodadas) || [];
        if (!rodadas.length) {
          const li = document.createElement('li');
          li.textContent = 'Nenhuma rodada gravada ainda.';
          lista.appendChild(li);
        }
        rodadas.forEach((r) => {
          const li = document.createElement('li');
          const pedras = r.pedras.length ? r.pedras.map(dois).join(' ') : 'nenhuma';
          const ganhadores = r.ganhadores.length ? r.ganhadores.map((c) => String(c).padStart(6, '0')).join(', ') : 'nenhum';
          li.textContent = 'Rodada ' + r.rodada + ' · ' + r.hora + ' · ' + r.chance + ' — pedras (' + r.pedras.length + '): '
            + pedras + ' — ganhadores: ' + ganhadores;
          lista.appendChild(li);
        });
        document.body.dataset.rodadas = String(rodadas.length);
      })
      .catch(() => { lista.textContent = 'Não foi possível buscar as rodadas agora. Tente de novo.'; });
  }

  // The figures of the record just checked, under their own names (none: hidden). The hall's C
  // and newest hash above stay as every screen of the hall shows them.
  function conferidos(figuras) {
    if (!$('conferido-c')) return;
    if (figuras) {
      $('conferido-c').textContent = figuras.C;
      $('conferido-hash').textContent = figuras.hash;
    }
    document.querySelectorAll('#sorteio .conferido').forEach((el) => { el.hidden = !figuras; });
  }

  function iniciar() {
    const botao = $('sorteio-conferir');
    if (!botao) return;
    $('rodadas-ver').addEventListener('click', verRodadas);
    botao.addEventListener('click', () => {
      delete document.body.dataset.conferido;
      conferidos(null);
      $('sorteio-resumo').className = '';
      $('sorteio-resumo').textContent = 'Conferindo…';
      fetch('/registro', { cache: 'no-store' })
        .then((r) => {
          if (r.status === 404) return null;
          if (!r.ok) throw new Error(String(r.status));
          // The bytes as they are: a byte that is not UTF-8 makes the file unreadable, as it
          // does to the program, where text() would put U+FFFD in its place.
          return r.arrayBuffer();
        })
        .then((texto) => {
          if (texto === null) { aindaAberta(); return; }
          const res = conferir(texto);
          conferidos({ C: res.noites.length ? res.noites[res.noites.length - 1].C : '—', hash: res.ultimoHash || '—' });
          mostrar(res);
        })
        .catch(() => {
          $('sorteio-resumo').textContent = 'Não foi possível buscar o registro agora. Tente de novo.';
          document.body.dataset.conferido = 'erro';
        });
    });
  }

  // raizDe: the tree's root over [card, value] pairs, for tests against the README's vectors.
  window.orbSorteio = { sha256: (b) => hex(sha256(b)), hmac: (k, m) => hex(hmacSha256(k, m)), utf8, deHex, escolher, compromissoDe, compromissoDaRodada, raizDe, conferir };
  document.addEventListener('DOMContentLoaded', iniciar);
})();
