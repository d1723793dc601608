-- Rows a fresh installation carries in the program folder's bingo.db (the default event).
-- Runs once, right after schema.sql, in the same transaction.
-- Each statement ends with a semicolon at the end of a line: the installer splits there.
-- Money is INTEGER whole cents; an empty field is NULL.

-- ===== Event list: the default event lives in the program folder itself (no sub-folder) =====
INSERT INTO "Event_ger" ("EVENTO_GER", "DATA_CR", "CAMINHO_BD")
VALUES ('Evento Bingo Padrão', date('now', 'localtime'), NULL);

-- ===== Notes pad: its one record, empty =====
INSERT INTO "anot" ("Notas") VALUES (NULL);

-- ===== Bingo record =====
-- The texts of a fresh event. The stored counts are in their scrambled form: 'p' reads back
-- as 0 prepared cards (the shipped bank is not prepared) and 'k' as 5 prizes.
INSERT INTO "identifica" (
  "N_Bing", "CÓDIGO", "REALIZAR", "HORARIO", "ORGANIZAÇÃO", "RODAPÉ", "Valor", "Serie", "Situacao",
  "pri", "seg", "ter", "qua", "qui", "sex", "Set", "Oit", "Nono", "Dez", "Onze", "Doze",
  "TITULO", "PROMOVIDO", "Local", "Total_cart", "Art_cab", "Art_capa", "Art_borda", "Tipo_cart", "ModeloB",
  "Total_cart25", "Total_cart15", "Situacao15", "Situacao25", "Total_premio", "Total_premio15", "Total_premio25")
VALUES (
  1, 1, NULL, NULL,
  'Digite aqui alguma informação que desejar sair no final da cartela ( apague este e insira o seu )',
  'Digite aqui alguma informação que desejar sair no final da cartela ( apague este e insira o seu )',
  1000, '1256-B', 'Bingo Ativo',
  '1 GELADEIRA DUPLEX', '1 TV LED 32"', '1 MOTO BIZ 100', '1 GARROTE', '1 BICICLETA', '1 MINI-SISTEM',
  '1 MOTO 125', '1 MOTO 150', '1 FREEZER', '1 CARRO ZERO KM', NULL, NULL,
  'BINGO EM PROL DA ENTIDADE QUE DESEJAR', 'DIRETORIA DA ENTIDADE', 'RUA XXXXXXXXXXXXXXXXXXXXXXXXX, Nº 0000',
  'p', NULL, NULL, NULL, NULL, '75x20',
  'p', 'p', NULL, NULL, 'k', 'k', 'k');

-- ===== Card layouts =====
-- Every record the designer and the positioned prints can look up, for each model (K numbers
-- per column: 3, 4, 5), format, type, total of prizes, chance set and prize: 260 per table.
-- Defaults, in pixels of the portrait page at 96 dpi (A4 794 x 1123, A5 559 x 794):
-- the grids of one sheet (one per prize and chance: slot = (chance - 1) * prizes + prize) sit in
-- 1, 2 or 3 columns and as many rows as needed between the header band (card number top right,
-- barcode 1 top left) and the footer band (check line, off, and the footer card number);
-- each grid is centred in its cell, its column and row spacing and font shrink to fit the cell,
-- keeping at least one spacing free between neighbouring grids so they read apart.
-- Barcode 2 and the check line are off; no background picture; numbers in black.
CREATE TEMP VIEW "shipped_layout" AS
WITH RECURSIVE
  n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n WHERE v < 10),
  modelo(K) AS (VALUES (3), (4), (5)),
  formato(FORMATO, ford, W, mx, y0, y1, cab_col, cab_lin, tfonte, rod_lin, tfonte2, ct) AS (VALUES
    ('A4', 1, 794, 40, 130, 1020, 620, 40, 16, 1070, 12, 1030),
    ('A5', 2, 559, 24, 105, 700, 400, 30, 14, 750, 11, 712)),
  tipo(TIPO, tord, chances, maxpremio) AS (VALUES ('UNICA', 1, 1, 10), ('DUPLA', 2, 2, 5), ('TRIPLA', 3, 3, 5)),
  registro AS (
    SELECT m.K, f.*, t.TIPO, t.tord, t.chances, tp.v AS TOTAL_PREMIO, ch.v AS chance, pr.v AS PREMIO,
           CASE WHEN t.chances = 1 THEN 'C0' ELSE 'C' || ch.v END AS CONJ_PR,
           tp.v * t.chances AS quadros,
           (ch.v - 1) * tp.v + pr.v AS quadro
    FROM modelo m, formato f, tipo t, n tp, n ch, n pr
    WHERE tp.v <= t.maxpremio AND ch.v <= t.chances AND pr.v <= tp.v),
  grade AS (
    SELECT *, CASE WHEN quadros = 1 THEN 1 WHEN quadros IN (2, 4) THEN 2 ELSE 3 END AS nc FROM registro),
  celula AS (
    SELECT *, (quadros + nc - 1) / nc AS nl, (quadro - 1) % nc AS ci, (quadro - 1) / nc AS li,
           (W - 2 * mx) / nc AS lc
    FROM grade),
  passo AS (
    SELECT *, MIN(40, (lc - 30) / 5) AS pc, MIN(40, ((y1 - y0) / nl - 30) / K) AS pl, (y1 - y0) / nl AS hc
    FROM celula),
  canto AS (
    SELECT *, mx + ci * lc + (lc - (4 * pc + 30)) / 2 AS x,
           y0 + li * hc + (hc - ((K - 1) * pl + 30)) / 2 AS y,
           MIN(40, (W - 2 * mx - 24) / (5 * K - 1)) AS dl
    FROM passo)
SELECT K, ford, tord, chance,
  TOTAL_PREMIO, PREMIO, FORMATO, TIPO,
  CASE WHEN MIN(pc, pl) >= 36 THEN 16 WHEN MIN(pc, pl) >= 30 THEN 14 WHEN MIN(pc, pl) >= 24 THEN 12 ELSE 10 END AS FONTE,
  x AS COL1, x + pc AS COL2, x + 2 * pc AS COL3, x + 3 * pc AS COL4, x + 4 * pc AS COL5,
  cab_col AS CAB_COL, cab_col AS ROD_COL, cab_lin AS CAB_LIN, rod_lin AS ROD_LIN, tfonte AS TFONTE, tfonte2 AS TFONTE2,
  mx AS Codbarra1_Col, cab_lin AS Codbarra1_Lin, mx AS Codbarra2_Col, rod_lin - 10 AS Codbarra2_Lin,
  33 AS Nbarra1, 0 AS Nbarra2, ct AS Pos_CT, mx AS Pos_LL,
  0 AS Tipo_linha, dl AS DL, 0 AS DC, CASE WHEN dl >= 25 THEN 11 ELSE 9 END AS Fonte_conf,
  NULL AS Imagem_fundo, NULL AS Modo_imagem, CONJ_PR, 0 AS DISPOS,
  y AS LINHA1, y + pl AS LINHA2, y + 2 * pl AS LINHA3,
  CASE WHEN K >= 4 THEN y + 3 * pl END AS LINHA4, CASE WHEN K = 5 THEN y + 4 * pl END AS LINHA5,
  0 AS COR, 0 AS COR_CR
FROM canto;

INSERT INTO "pos" ("TOTAL_PREMIO", "PREMIO", "FORMATO", "TIPO", "FONTE", "COL1", "COL2", "COL3", "COL4", "COL5",
  "CAB_COL", "ROD_COL", "CAB_LIN", "ROD_LIN", "TFONTE", "TFONTE2",
  "Codbarra1_Col", "Codbarra1_Lin", "Codbarra2_Col", "Codbarra2_Lin", "Nbarra1", "Nbarra2", "Pos_CT", "Pos_LL",
  "Tipo_linha", "DL", "DC", "Fonte_conf", "Imagem_fundo", "Modo_imagem", "CONJ_PR", "DISPOS",
  "LINHA1", "LINHA2", "LINHA3", "LINHA4", "LINHA5", "COR", "COR_CR")
SELECT TOTAL_PREMIO, PREMIO, FORMATO, TIPO, FONTE, COL1, COL2, COL3, COL4, COL5,
  CAB_COL, ROD_COL, CAB_LIN, ROD_LIN, TFONTE, TFONTE2,
  Codbarra1_Col, Codbarra1_Lin, Codbarra2_Col, Codbarra2_Lin, Nbarra1, Nbarra2, Pos_CT, Pos_LL,
  Tipo_linha, DL, DC, Fonte_conf, Imagem_fundo, Modo_imagem, CONJ_PR, DISPOS,
  LINHA1, LINHA2, LINHA3, LINHA4, LINHA5, COR, COR_CR
FROM "shipped_layout" WHERE K = 4 ORDER BY ford, tord, TOTAL_PREMIO, chance, PREMIO;

INSERT INTO "pos15" ("TOTAL_PREMIO", "PREMIO", "FORMATO", "TIPO", "FONTE", "COL1", "COL2", "COL3", "COL4", "COL5",
  "CAB_COL", "ROD_COL", "CAB_LIN", "ROD_LIN", "TFONTE", "TFONTE2",
  "Codbarra1_Col", "Codbarra1_Lin", "Codbarra2_Col", "Codbarra2_Lin", "Nbarra1", "Nbarra2", "Pos_CT", "Pos_LL",
  "Tipo_linha", "DL", "DC", "Fonte_conf", "Imagem_fundo", "Modo_imagem", "CONJ_PR", "DISPOS",
  "LINHA1", "LINHA2", "LINHA3", "LINHA4", "LINHA5", "COR", "COR_CR")
SELECT TOTAL_PREMIO, PREMIO, FORMATO, TIPO, FONTE, COL1, COL2, COL3, COL4, COL5,
  CAB_COL, ROD_COL, CAB_LIN, ROD_LIN, TFONTE, TFONTE2,
  Codbarra1_Col, Codbarra1_Lin, Codbarra2_Col, Codbarra2_Lin, Nbarra1, Nbarra2, Pos_CT, Pos_LL,
  Tipo_linha, DL, DC, Fonte_conf, Imagem_fundo, Modo_imagem, CONJ_PR, DISPOS,
  LINHA1, LINHA2, LINHA3, LINHA4, LINHA5, COR, COR_CR
FROM "shipped_layout" WHERE K = 3 ORDER BY ford, tord, TOTAL_PREMIO, chance, PREMIO;

INSERT INTO "pos25" ("TOTAL_PREMIO", "PREMIO", "FORMATO", "TIPO", "FONTE", "COL1", "COL2", "COL3", "COL4", "COL5",
  "CAB_COL", "ROD_COL", "CAB_LIN", "ROD_LIN", "TFONTE", "TFONTE2",
  "Codbarra1_Col", "Codbarra1_Lin", "Codbarra2_Col", "Codbarra2_Lin", "Nbarra1", "Nbarra2", "Pos_CT", "Pos_LL",
  "Tipo_linha", "DL", "DC", "Fonte_conf", "Imagem_fundo", "Modo_imagem", "CONJ_PR", "DISPOS",
  "LINHA1", "LINHA2", "LINHA3", "LINHA4", "LINHA5", "COR", "COR_CR")
SELECT TOTAL_PREMIO, PREMIO, FORMATO, TIPO, FONTE, COL1, COL2, COL3, COL4, COL5,
  CAB_COL, ROD_COL, CAB_LIN, ROD_LIN, TFONTE, TFONTE2,
  Codbarra1_Col, Codbarra1_Lin, Codbarra2_Col, Codbarra2_Lin, Nbarra1, Nbarra2, Pos_CT, Pos_LL,
  Tipo_linha, DL, DC, Fonte_conf, Imagem_fundo, Modo_imagem, CONJ_PR, DISPOS,
  LINHA1, LINHA2, LINHA3, LINHA4, LINHA5, COR, COR_CR
FROM "shipped_layout" WHERE K = 5 ORDER BY ford, tord, TOTAL_PREMIO, chance, PREMIO;

DROP VIEW "shipped_layout";

-- ===== Standard card bank =====
-- 100 cards per model, chance 1 only, none prepared (Codigo_cab empty). The numbers come from a
-- fixed pseudo-random ranking, so every installation ships the same bank: in each column the K
-- numbers of its fifteen with the lowest rank, stored in ascending order.
CREATE TEMP VIEW "shipped_cards" AS
WITH RECURSIVE
  cartela(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM cartela WHERE v < 100),
  quinze(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM quinze WHERE v < 15),
  coluna(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM coluna WHERE v < 5),
  modelo(K) AS (VALUES (3), (4), (5)),
  semente AS (
    SELECT m.K, c.v AS Cartela, col.v AS col, (col.v - 1) * 15 + q.v AS numero,
           (c.v * 7919 + col.v * 104729 + q.v * 1299709 + m.K * 15485863) % 2147483647 AS h
    FROM modelo m, cartela c, coluna col, quinze q),
  sorteio AS (
    SELECT *, ROW_NUMBER() OVER (PARTITION BY K, Cartela, col
                                 ORDER BY ((h * h + 11) % 2147483647) * 48271 % 2147483647, numero) AS ordem
    FROM semente),
  escolhido AS (
    SELECT K, Cartela, col, numero,
           ROW_NUMBER() OVER (PARTITION BY K, Cartela, col ORDER BY numero) AS linha
    FROM sorteio WHERE ordem <= K)
SELECT K, Cartela, (col - 1) * K + linha AS slot, numero FROM escolhido;

INSERT INTO "cartelas" ("Cartela",
  "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "A10",
  "A11", "A12", "A13", "A14", "A15", "A16", "A17", "A18", "A19", "A20", "Cod_barra")
SELECT Cartela,
  MAX(CASE WHEN slot = 1 THEN numero END), MAX(CASE WHEN slot = 2 THEN numero END),
  MAX(CASE WHEN slot = 3 THEN numero END), MAX(CASE WHEN slot = 4 THEN numero END),
  MAX(CASE WHEN slot = 5 THEN numero END), MAX(CASE WHEN slot = 6 THEN numero END),
  MAX(CASE WHEN slot = 7 THEN numero END), MAX(CASE WHEN slot = 8 THEN numero END),
  MAX(CASE WHEN slot = 9 THEN numero END), MAX(CASE WHEN slot = 10 THEN numero END),
  MAX(CASE WHEN slot = 11 THEN numero END), MAX(CASE WHEN slot = 12 THEN numero END),
  MAX(CASE WHEN slot = 13 THEN numero END), MAX(CASE WHEN slot = 14 THEN numero END),
  MAX(CASE WHEN slot = 15 THEN numero END), MAX(CASE WHEN slot = 16 THEN numero END),
  MAX(CASE WHEN slot = 17 THEN numero END), MAX(CASE WHEN slot = 18 THEN numero END),
  MAX(CASE WHEN slot = 19 THEN numero END), MAX(CASE WHEN slot = 20 THEN numero END),
  printf('%06d', Cartela)
FROM "shipped_cards" WHERE K = 4 GROUP BY Cartela ORDER BY Cartela;

INSERT INTO "cartelas15" ("Cartela",
  "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "A10",
  "A11", "A12", "A13", "A14", "A15", "Cod_barra")
SELECT Cartela,
  MAX(CASE WHEN slot = 1 THEN numero END), MAX(CASE WHEN slot = 2 THEN numero END),
  MAX(CASE WHEN slot = 3 THEN numero END), MAX(CASE WHEN slot = 4 THEN numero END),
  MAX(CASE WHEN slot = 5 THEN numero END), MAX(CASE WHEN slot = 6 THEN numero END),
  MAX(CASE WHEN slot = 7 THEN numero END), MAX(CASE WHEN slot = 8 THEN numero END),
  MAX(CASE WHEN slot = 9 THEN numero END), MAX(CASE WHEN slot = 10 THEN numero END),
  MAX(CASE WHEN slot = 11 THEN numero END), MAX(CASE WHEN slot = 12 THEN numero END),
  MAX(CASE WHEN slot = 13 THEN numero END), MAX(CASE WHEN slot = 14 THEN numero END),
  MAX(CASE WHEN slot = 15 THEN numero END),
  printf('%06d', Cartela)
FROM "shipped_cards" WHERE K = 3 GROUP BY Cartela ORDER BY Cartela;

INSERT INTO "cartelas25" ("Cartela",
  "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "A10",
  "A11", "A12", "A13", "A14", "A15", "A16", "A17", "A18", "A19", "A20",
  "A21", "A22", "A23", "A24", "A25", "Cod_barra")
SELECT Cartela,
  MAX(CASE WHEN slot = 1 THEN numero END), MAX(CASE WHEN slot = 2 THEN numero END),
  MAX(CASE WHEN slot = 3 THEN numero END), MAX(CASE WHEN slot = 4 THEN numero END),
  MAX(CASE WHEN slot = 5 THEN numero END), MAX(CASE WHEN slot = 6 THEN numero END),
  MAX(CASE WHEN slot = 7 THEN numero END), MAX(CASE WHEN slot = 8 THEN numero END),
  MAX(CASE WHEN slot = 9 THEN numero END), MAX(CASE WHEN slot = 10 THEN numero END),
  MAX(CASE WHEN slot = 11 THEN numero END), MAX(CASE WHEN slot = 12 THEN numero END),
  MAX(CASE WHEN slot = 13 THEN numero END), MAX(CASE WHEN slot = 14 THEN numero END),
  MAX(CASE WHEN slot = 15 THEN numero END), MAX(CASE WHEN slot = 16 THEN numero END),
  MAX(CASE WHEN slot = 17 THEN numero END), MAX(CASE WHEN slot = 18 THEN numero END),
  MAX(CASE WHEN slot = 19 THEN numero END), MAX(CASE WHEN slot = 20 THEN numero END),
  MAX(CASE WHEN slot = 21 THEN numero END), MAX(CASE WHEN slot = 22 THEN numero END),
  MAX(CASE WHEN slot = 23 THEN numero END), MAX(CASE WHEN slot = 24 THEN numero END),
  MAX(CASE WHEN slot = 25 THEN numero END),
  printf('%06d', Cartela)
FROM "shipped_cards" WHERE K = 5 GROUP BY Cartela ORDER BY Cartela;

DROP VIEW "shipped_cards";

-- ===== Raffle ticket base =====
-- The full base of 100,000 numbers (0 to 99999, in ascending order), so every block prints
-- without a rebuild. For two-number tickets each block's lower half carries a distinct partner
-- from its upper half (Num999: rows of 0-499 get 500-999; Num9999: 0-4999 get 5000-9999;
-- Num99999: 0-49999 get 50000-99999), in a fixed pseudo-random order. Row r holds r - 1.
INSERT INTO "RifaBase" ("Numero1")
WITH RECURSIVE numero(v) AS (SELECT 0 UNION ALL SELECT v + 1 FROM numero WHERE v < 99999)
SELECT v FROM numero ORDER BY v;

UPDATE "RifaBase" SET "Num999" = par.v
FROM (SELECT ROW_NUMBER() OVER (ORDER BY ((h * h + 11) % 2147483647) * 48271 % 2147483647, v) AS ordem, v
      FROM (SELECT rowid - 1 AS v, ((rowid - 1) * 7919 + 104729) % 2147483647 AS h
            FROM "RifaBase" WHERE rowid BETWEEN 501 AND 1000)) AS par
WHERE "RifaBase".rowid = par.ordem;

UPDATE "RifaBase" SET "Num9999" = par.v
FROM (SELECT ROW_NUMBER() OVER (ORDER BY ((h * h + 11) % 2147483647) * 48271 % 2147483647, v) AS ordem, v
      FROM (SELECT rowid - 1 AS v, ((rowid - 1) * 7919 + 104729) % 2147483647 AS h
            FROM "RifaBase" WHERE rowid BETWEEN 5001 AND 10000)) AS par
WHERE "RifaBase".rowid = par.ordem;

UPDATE "RifaBase" SET "Num99999" = par.v
FROM (SELECT ROW_NUMBER() OVER (ORDER BY ((h * h + 11) % 2147483647) * 48271 % 2147483647, v) AS ordem, v
      FROM (SELECT rowid - 1 AS v, ((rowid - 1) * 7919 + 104729) % 2147483647 AS h
            FROM "RifaBase" WHERE rowid BETWEEN 50001 AND 100000)) AS par
WHERE "RifaBase".rowid = par.ordem;
