-- Tables of a program folder or event folder, all in one bingo.db.
-- Field names and order are those every window and report relies on; do not reorder.
-- Money (currency fields) is stored as INTEGER whole cents: R$ 10,00 is 1000.
-- Dates are TEXT "yyyy-MM-dd", times TEXT "HH:mm"; an empty field is NULL.
-- Text widths are noted in comments; SQLite does not enforce them, so the code that writes
-- a field keeps to its width where the width matters.
-- Each statement ends with a semicolon at the end of a line: the installer splits there.

-- ===== Event data =====

-- The bingo record of the event: one record.
CREATE TABLE "identifica" (
  "N_Bing" INTEGER PRIMARY KEY AUTOINCREMENT,
  "CÓDIGO" INTEGER,
  "REALIZAR" TEXT,
  "HORARIO" TEXT,
  -- text 150 each
  "ORGANIZAÇÃO" TEXT,
  "RODAPÉ" TEXT,
  -- money: whole cents
  "Valor" INTEGER,
  -- text 10
  "Serie" TEXT,
  -- text 20
  "Situacao" TEXT,
  -- prize texts 1 to 12, text 50 each
  "pri" TEXT,
  "seg" TEXT,
  "ter" TEXT,
  "qua" TEXT,
  "qui" TEXT,
  "sex" TEXT,
  "Set" TEXT,
  "Oit" TEXT,
  "Nono" TEXT,
  "Dez" TEXT,
  "Onze" TEXT,
  "Doze" TEXT,
  -- text 80
  "TITULO" TEXT,
  -- text 100 each
  "PROMOVIDO" TEXT,
  "Local" TEXT,
  -- text 10, scrambled count
  "Total_cart" TEXT,
  -- text 150 each: picture paths
  "Art_cab" TEXT,
  "Art_capa" TEXT,
  "Art_borda" TEXT,
  -- text 20
  "Tipo_cart" TEXT,
  -- text 5: "75x20", "75x25" or "75x15"
  "ModeloB" TEXT,
  -- text 10 each, scrambled counts
  "Total_cart25" TEXT,
  "Total_cart15" TEXT,
  -- text 20 each
  "Situacao15" TEXT,
  "Situacao25" TEXT,
  -- text 10 each, scrambled counts
  "Total_premio" TEXT,
  "Total_premio15" TEXT,
  "Total_premio25" TEXT
);

-- Events; the first row (rowid order) is the default event in the program folder.
-- Shared by every event: used from the program folder's database only.
CREATE TABLE "Event_ger" (
  -- text 100
  "EVENTO_GER" TEXT,
  "DATA_CR" TEXT,
  -- text 30: sub-folder of the event, NULL for the default event
  "CAMINHO_BD" TEXT
);

-- Notes pad: one record. Shared by every event.
CREATE TABLE "anot" (
  -- rich text of the notes pad
  "Notas" TEXT
);

-- ===== Card bank: one table per card model =====

-- Model "75x20": 77 fields.
CREATE TABLE "cartelas" (
  "Cartela" INTEGER PRIMARY KEY,
  -- grid 1 (chance 1): 20 numbers, five columns of 4
  "A1" INTEGER,
  "A2" INTEGER,
  "A3" INTEGER,
  "A4" INTEGER,
  "A5" INTEGER,
  "A6" INTEGER,
  "A7" INTEGER,
  "A8" INTEGER,
  "A9" INTEGER,
  "A10" INTEGER,
  "A11" INTEGER,
  "A12" INTEGER,
  "A13" INTEGER,
  "A14" INTEGER,
  "A15" INTEGER,
  "A16" INTEGER,
  "A17" INTEGER,
  "A18" INTEGER,
  "A19" INTEGER,
  "A20" INTEGER,
  "PONTOS" INTEGER,
  -- grid 2 (chance 2)
  "A1C2" INTEGER,
  "A2C2" INTEGER,
  "A3C2" INTEGER,
  "A4C2" INTEGER,
  "A5C2" INTEGER,
  "A6C2" INTEGER,
  "A7C2" INTEGER,
  "A8C2" INTEGER,
  "A9C2" INTEGER,
  "A10C2" INTEGER,
  "A11C2" INTEGER,
  "A12C2" INTEGER,
  "A13C2" INTEGER,
  "A14C2" INTEGER,
  "A15C2" INTEGER,
  "A16C2" INTEGER,
  "A17C2" INTEGER,
  "A18C2" INTEGER,
  "A19C2" INTEGER,
  "A20C2" INTEGER,
  "PONTOS_C2" INTEGER,
  -- grid 3 (chance 3)
  "A1C3" INTEGER,
  "A2C3" INTEGER,
  "A3C3" INTEGER,
  "A4C3" INTEGER,
  "A5C3" INTEGER,
  "A6C3" INTEGER,
  "A7C3" INTEGER,
  "A8C3" INTEGER,
  "A9C3" INTEGER,
  "A10C3" INTEGER,
  "A11C3" INTEGER,
  "A12C3" INTEGER,
  "A13C3" INTEGER,
  "A14C3" INTEGER,
  "A15C3" INTEGER,
  "A16C3" INTEGER,
  "A17C3" INTEGER,
  "A18C3" INTEGER,
  "A19C3" INTEGER,
  "A20C3" INTEGER,
  "PONTOS_C3" INTEGER,
  -- 1 = prepared for the active bingo, NULL = in the bank only
  "Codigo_cab" INTEGER,
  "Pago" TEXT,
  -- buyer: text 30, 40, 25, 14
  "Identifica" TEXT,
  "Endereco" TEXT,
  "Cidade" TEXT,
  "Fone" TEXT,
  -- text 3: "Sim" when validated
  "Validado" TEXT,
  -- text 6: the card number with six digits
  "Cod_barra" TEXT,
  "Pontos_Total_Maior" INTEGER,
  "Pontos_Total_Menor" INTEGER,
  -- text 3: "Unc", "Ch2" or "Ch3"
  "Valid_tipo" TEXT,
  -- text 8 each
  "Tipo_ganha_maior" TEXT,
  "Tipo_ganha_menor" TEXT
);

-- Model "75x25": 106 fields.
CREATE TABLE "cartelas25" (
  "Cartela" INTEGER PRIMARY KEY,
  -- grid 1 (chance 1): 25 numbers, five columns of 5
  "A1" INTEGER,
  "A2" INTEGER,
  "A3" INTEGER,
  "A4" INTEGER,
  "A5" INTEGER,
  "A6" INTEGER,
  "A7" INTEGER,
  "A8" INTEGER,
  "A9" INTEGER,
  "A10" INTEGER,
  "A11" INTEGER,
  "A12" INTEGER,
  "A13" INTEGER,
  "A14" INTEGER,
  "A15" INTEGER,
  "A16" INTEGER,
  "A17" INTEGER,
  "A18" INTEGER,
  "A19" INTEGER,
  "A20" INTEGER,
  "A21" INTEGER,
  "A22" INTEGER,
  "A23" INTEGER,
  "A24" INTEGER,
  "A25" INTEGER,
  "PONTOS" INTEGER,
  -- grid 2 (chance 2)
  "A1C2" INTEGER,
  "A2C2" INTEGER,
  "A3C2" INTEGER,
  "A4C2" INTEGER,
  "A5C2" INTEGER,
  "A6C2" INTEGER,
  "A7C2" INTEGER,
  "A8C2" INTEGER,
  "A9C2" INTEGER,
  "A10C2" INTEGER,
  "A11C2" INTEGER,
  "A12C2" INTEGER,
  "A13C2" INTEGER,
  "A14C2" INTEGER,
  "A15C2" INTEGER,
  "A16C2" INTEGER,
  "A17C2" INTEGER,
  "A18C2" INTEGER,
  "A19C2" INTEGER,
  "A20C2" INTEGER,
  "A21C2" INTEGER,
  "A22C2" INTEGER,
  "A23C2" INTEGER,
  "A24C2" INTEGER,
  "A25C2" INTEGER,
  "PONTOS_C2" INTEGER,
  -- grid 3 (chance 3)
  "A1C3" INTEGER,
  "A2C3" INTEGER,
  "A3C3" INTEGER,
  "A4C3" INTEGER,
  "A5C3" INTEGER,
  "A6C3" INTEGER,
  "A7C3" INTEGER,
  "A8C3" INTEGER,
  "A9C3" INTEGER,
  "A10C3" INTEGER,
  "A11C3" INTEGER,
  "A12C3" INTEGER,
  "A13C3" INTEGER,
  "A14C3" INTEGER,
  "A15C3" INTEGER,
  "A16C3" INTEGER,
  "A17C3" INTEGER,
  "A18C3" INTEGER,
  "A19C3" INTEGER,
  "A20C3" INTEGER,
  "A21C3" INTEGER,
  "A22C3" INTEGER,
  "A23C3" INTEGER,
  "A24C3" INTEGER,
  "A25C3" INTEGER,
  "PONTOS_C3" INTEGER,
  -- 1 = prepared for the active bingo, NULL = in the bank only
  "Codigo_cab" INTEGER,
  "Pago" TEXT,
  -- buyer: text 30, 40, 25, 14
  "Identifica" TEXT,
  "Endereco" TEXT,
  "Cidade" TEXT,
  "Fone" TEXT,
  -- text 3: "Sim" when validated
  "Validado" TEXT,
  -- text 6: the card number with six digits
  "Cod_barra" TEXT,
  "Pontos_Total_Maior" INTEGER,
  "Pontos_Total_Menor" INTEGER,
  -- text 3: "Unc", "Ch2" or "Ch3"
  "Valid_tipo" TEXT,
  -- text 8 each
  "Tipo_ganha_maior" TEXT,
  "Tipo_ganha_menor" TEXT,
  -- line counters of the five-in-a-line check
  "C1" REAL,
  "C2" REAL,
  "C3" REAL,
  "C4" REAL,
  "C5" REAL,
  "L1" REAL,
  "L2" REAL,
  "L3" REAL,
  "L4" REAL,
  "L5" REAL,
  "CRZ1" REAL,
  "CRZ2" REAL,
  "UV" REAL,
  "TQ" REAL
);

-- Model "75x15": 62 fields.
CREATE TABLE "cartelas15" (
  "Cartela" INTEGER PRIMARY KEY,
  -- grid 1 (chance 1): 15 numbers, five columns of 3
  "A1" INTEGER,
  "A2" INTEGER,
  "A3" INTEGER,
  "A4" INTEGER,
  "A5" INTEGER,
  "A6" INTEGER,
  "A7" INTEGER,
  "A8" INTEGER,
  "A9" INTEGER,
  "A10" INTEGER,
  "A11" INTEGER,
  "A12" INTEGER,
  "A13" INTEGER,
  "A14" INTEGER,
  "A15" INTEGER,
  "PONTOS" INTEGER,
  -- grid 2 (chance 2)
  "A1C2" INTEGER,
  "A2C2" INTEGER,
  "A3C2" INTEGER,
  "A4C2" INTEGER,
  "A5C2" INTEGER,
  "A6C2" INTEGER,
  "A7C2" INTEGER,
  "A8C2" INTEGER,
  "A9C2" INTEGER,
  "A10C2" INTEGER,
  "A11C2" INTEGER,
  "A12C2" INTEGER,
  "A13C2" INTEGER,
  "A14C2" INTEGER,
  "A15C2" INTEGER,
  "PONTOS_C2" INTEGER,
  -- grid 3 (chance 3)
  "A1C3" INTEGER,
  "A2C3" INTEGER,
  "A3C3" INTEGER,
  "A4C3" INTEGER,
  "A5C3" INTEGER,
  "A6C3" INTEGER,
  "A7C3" INTEGER,
  "A8C3" INTEGER,
  "A9C3" INTEGER,
  "A10C3" INTEGER,
  "A11C3" INTEGER,
  "A12C3" INTEGER,
  "A13C3" INTEGER,
  "A14C3" INTEGER,
  "A15C3" INTEGER,
  "PONTOS_C3" INTEGER,
  -- 1 = prepared for the active bingo, NULL = in the bank only
  "Codigo_cab" INTEGER,
  "Pago" TEXT,
  -- buyer: text 30, 40, 25, 14
  "Identifica" TEXT,
  "Endereco" TEXT,
  "Cidade" TEXT,
  "Fone" TEXT,
  -- text 3: "Sim" when validated
  "Validado" TEXT,
  -- text 6: the card number with six digits
  "Cod_barra" TEXT,
  "Pontos_Total_Maior" INTEGER,
  "Pontos_Total_Menor" INTEGER,
  -- text 3: "Unc", "Ch2" or "Ch3"
  "Valid_tipo" TEXT,
  -- text 8 each
  "Tipo_ganha_maior" TEXT,
  "Tipo_ganha_menor" TEXT
);

-- ===== Verification =====

-- Recorded rounds of the verification.
CREATE TABLE "Conf_Grav" (
  "COD_GRAV" INTEGER PRIMARY KEY AUTOINCREMENT,
  "DATA_GRAV" TEXT,
  -- text 100
  "NOME_EVENTO" TEXT,
  -- text 250: called numbers, two digits each, joined by "-"
  "PEDRAS_CHAM" TEXT,
  -- text 10: "hh:mm"
  "HORA_INICIO" TEXT,
  "RODADA" REAL,
  "NUM_PEDRA_CHAM" REAL,
  -- text 10 each
  "TIPO_CHANCE" TEXT,
  "COND_CONF" TEXT,
  -- text 200: winning cards, six digits each, joined by "-"
  "CART_GANHA" TEXT
);

-- ===== Card layouts: one table per card model, same structure =====

-- Layout records of model 75x20: found by filter text only, no index; rows keep
-- their insertion order (the prize-1 "C1" record of a combination comes first).
CREATE TABLE "pos" (
  "TOTAL_PREMIO" REAL,
  "PREMIO" REAL,
  -- text 4: "A4" or "A5"
  "FORMATO" TEXT,
  -- text 8: "UNICA", "DUPLA" or "TRIPLA"
  "TIPO" TEXT,
  "FONTE" REAL,
  "COL1" REAL,
  "COL2" REAL,
  "COL3" REAL,
  "COL4" REAL,
  "COL5" REAL,
  "CAB_COL" REAL,
  "ROD_COL" REAL,
  "CAB_LIN" REAL,
  "ROD_LIN" REAL,
  "TFONTE" REAL,
  "TFONTE2" REAL,
  "Codbarra1_Col" REAL,
  "Codbarra1_Lin" REAL,
  "Codbarra2_Col" REAL,
  "Codbarra2_Lin" REAL,
  "Nbarra1" REAL,
  "Nbarra2" REAL,
  "Pos_CT" REAL,
  "Pos_LL" REAL,
  -- short integers
  "Tipo_linha" INTEGER,
  "DL" INTEGER,
  "DC" INTEGER,
  "Fonte_conf" INTEGER,
  -- text 255: background picture path
  "Imagem_fundo" TEXT,
  -- text 1: "E" stretched, otherwise natural size
  "Modo_imagem" TEXT,
  -- text 2: "C0", "C1", "C2" or "C3"
  "CONJ_PR" TEXT,
  -- short integer
  "DISPOS" INTEGER,
  "LINHA1" REAL,
  "LINHA2" REAL,
  "LINHA3" REAL,
  "LINHA4" REAL,
  "LINHA5" REAL,
  -- colours, 0x00BBGGRR
  "COR" REAL,
  "COR_CR" REAL
);

-- Layout records of model 75x15: found by filter text only, no index; rows keep
-- their insertion order (the prize-1 "C1" record of a combination comes first).
CREATE TABLE "pos15" (
  "TOTAL_PREMIO" REAL,
  "PREMIO" REAL,
  -- text 4: "A4" or "A5"
  "FORMATO" TEXT,
  -- text 8: "UNICA", "DUPLA" or "TRIPLA"
  "TIPO" TEXT,
  "FONTE" REAL,
  "COL1" REAL,
  "COL2" REAL,
  "COL3" REAL,
  "COL4" REAL,
  "COL5" REAL,
  "CAB_COL" REAL,
  "ROD_COL" REAL,
  "CAB_LIN" REAL,
  "ROD_LIN" REAL,
  "TFONTE" REAL,
  "TFONTE2" REAL,
  "Codbarra1_Col" REAL,
  "Codbarra1_Lin" REAL,
  "Codbarra2_Col" REAL,
  "Codbarra2_Lin" REAL,
  "Nbarra1" REAL,
  "Nbarra2" REAL,
  "Pos_CT" REAL,
  "Pos_LL" REAL,
  -- short integers
  "Tipo_linha" INTEGER,
  "DL" INTEGER,
  "DC" INTEGER,
  "Fonte_conf" INTEGER,
  -- text 255: background picture path
  "Imagem_fundo" TEXT,
  -- text 1: "E" stretched, otherwise natural size
  "Modo_imagem" TEXT,
  -- text 2: "C0", "C1", "C2" or "C3"
  "CONJ_PR" TEXT,
  -- short integer
  "DISPOS" INTEGER,
  "LINHA1" REAL,
  "LINHA2" REAL,
  "LINHA3" REAL,
  "LINHA4" REAL,
  "LINHA5" REAL,
  -- colours, 0x00BBGGRR
  "COR" REAL,
  "COR_CR" REAL
);

-- Layout records of model 75x25: found by filter text only, no index; rows keep
-- their insertion order (the prize-1 "C1" record of a combination comes first).
CREATE TABLE "pos25" (
  "TOTAL_PREMIO" REAL,
  "PREMIO" REAL,
  -- text 4: "A4" or "A5"
  "FORMATO" TEXT,
  -- text 8: "UNICA", "DUPLA" or "TRIPLA"
  "TIPO" TEXT,
  "FONTE" REAL,
  "COL1" REAL,
  "COL2" REAL,
  "COL3" REAL,
  "COL4" REAL,
  "COL5" REAL,
  "CAB_COL" REAL,
  "ROD_COL" REAL,
  "CAB_LIN" REAL,
  "ROD_LIN" REAL,
  "TFONTE" REAL,
  "TFONTE2" REAL,
  "Codbarra1_Col" REAL,
  "Codbarra1_Lin" REAL,
  "Codbarra2_Col" REAL,
  "Codbarra2_Lin" REAL,
  "Nbarra1" REAL,
  "Nbarra2" REAL,
  "Pos_CT" REAL,
  "Pos_LL" REAL,
  -- short integers
  "Tipo_linha" INTEGER,
  "DL" INTEGER,
  "DC" INTEGER,
  "Fonte_conf" INTEGER,
  -- text 255: background picture path
  "Imagem_fundo" TEXT,
  -- text 1: "E" stretched, otherwise natural size
  "Modo_imagem" TEXT,
  -- text 2: "C0", "C1", "C2" or "C3"
  "CONJ_PR" TEXT,
  -- short integer
  "DISPOS" INTEGER,
  "LINHA1" REAL,
  "LINHA2" REAL,
  "LINHA3" REAL,
  "LINHA4" REAL,
  "LINHA5" REAL,
  -- colours, 0x00BBGGRR
  "COR" REAL,
  "COR_CR" REAL
);

-- ===== Raffles =====

-- Raffles of the event.
CREATE TABLE "Rifa_cad" (
  "Codigo" INTEGER PRIMARY KEY AUTOINCREMENT,
  -- text 50
  "Nome_rifa" TEXT,
  -- rich text of the ticket
  "Texto_rifa" TEXT,
  -- text 250: picture path
  "Imagem_rifa" TEXT,
  -- picture mode 0, 1 or 2
  "Imagem_tipo" REAL,
  -- text 10, 14, 10
  "Valor_rifa" TEXT,
  "Data_rifa" TEXT,
  "Tipo" TEXT
);

-- Ticket number base: no key; rows keep the order in which they were appended.
CREATE TABLE "RifaBase" (
  "Numero1" REAL,
  "Num999" REAL,
  "Num9999" REAL,
  "Num99999" REAL
);

-- The list of ticket numbers to print again, as prepared for printing.
CREATE TABLE "Rifa_rep" (
  "Cod_num" INTEGER PRIMARY KEY,
  "Numero1" REAL,
  "Numero2" REAL
);

-- Older number list read only by the base panel's check; program folder only.
CREATE TABLE "Rifa_edy" (
  "Num9999" REAL
);

-- ===== Sellers and cash book =====

-- Sellers of the event.
CREATE TABLE "cadVendedor" (
  "Codvend" INTEGER PRIMARY KEY,
  -- text 50
  "Nome" TEXT,
  -- text 40 each
  "Endereço" TEXT,
  "Bairro" TEXT,
  "Cidade" TEXT,
  "Documento" TEXT,
  -- text 20
  "Fone" TEXT
);

-- Cards handed out to sellers, and their settlement.
CREATE TABLE "cart_entre" (
  "Itens" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Codvend" INTEGER,
  "DataEntrega" TEXT,
  "Total_cart" INTEGER,
  -- money: whole cents
  "Comissao" INTEGER,
  "Total_vend" INTEGER,
  -- money: whole cents
  "Total_comiss" INTEGER,
  "Devolucao" INTEGER,
  "Data_dev" TEXT,
  "Cod_bingo" INTEGER,
  "Data_pag_comis" TEXT,
  -- money: whole cents
  "Comis_paga" INTEGER
);

CREATE INDEX "CodVend_idx" ON "cart_entre" ("Codvend");

-- Cash registers. Shared by every event: used from the program folder's database only.
CREATE TABLE "Cad_cx" (
  "Codigo" INTEGER PRIMARY KEY AUTOINCREMENT,
  -- text 100
  "Nome_evento" TEXT
);

-- Cash book entries. Shared by every event: used from the program folder's database only.
CREATE TABLE "Caixa" (
  "Cod_desp" INTEGER PRIMARY KEY AUTOINCREMENT,
  -- Codigo of the register in Cad_cx
  "Cod_evento" REAL,
  -- text 30, 40
  "Categoria" TEXT,
  "Descricao" TEXT,
  "Data" TEXT,
  -- money: whole cents; exactly one of the two holds a value
  "Receita" INTEGER,
  "Despesas" INTEGER
);
