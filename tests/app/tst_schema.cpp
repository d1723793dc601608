// The tables and rows a fresh installation carries: names, field order, keys, the shipped
// records, and that every layout record the designer and the prints look up is there.

#include "app/scrambler.h"
#include "app/programfolder.h"
#include "app/tables.h"
#include "platform/storage/database.h"
#include "testsupport.h"

#include <QDate>
#include <QRect>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <memory>

using namespace orb;
using namespace orb::platform;
using namespace orb::app;


using namespace orb;

namespace {

// Decodes each literal as UTF-8, so accented names such as CÓDIGO or ORGANIZAÇÃO compare equal to
// the names read back from the database.
QStringList names(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* s : list)
        out << QString::fromUtf8(s);
    return out;
}

// Card table layout: Cartela, grid 1 and its hits, grid 2, grid 3, then the sale fields.
QStringList cardFields(int n, bool lineCounters)
{
    // Field 0 is the card number; the three grids follow, each closed by its hit counter. For n=20
    // without counters the width is 1+20+1+20+1+20+1+13 = 77. For n=25 with counters it is
    // 77+15+14 = 106. For n=15 it is 62. These are the widths cardTableWidths expects.
    QStringList f{QStringLiteral("Cartela")};
    for (int i = 1; i <= n; ++i)
        f << QStringLiteral("A%1").arg(i);
    f << QStringLiteral("PONTOS");
    // Grid 2 reuses the grid 1 names with a C2 suffix, so A1 pairs with A1C2 and A1C3 by position.
    for (int i = 1; i <= n; ++i)
        f << QStringLiteral("A%1C2").arg(i);
    f << QStringLiteral("PONTOS_C2");
    for (int i = 1; i <= n; ++i)
        f << QStringLiteral("A%1C3").arg(i);
    f << QStringLiteral("PONTOS_C3");
    // Thirteen sale fields close every card table; Tipo_ganha_menor is always the last of them.
    f << names({"Codigo_cab", "Pago", "Identifica", "Endereco", "Cidade", "Fone", "Validado", "Cod_barra",
                "Pontos_Total_Maior", "Pontos_Total_Menor", "Valid_tipo", "Tipo_ganha_maior", "Tipo_ganha_menor"});
    // Only cartelas25 asks for these fourteen extra fields; cartelas and cartelas15 pass false.
    if (lineCounters)
        f << names({"C1", "C2", "C3", "C4", "C5", "L1", "L2", "L3", "L4", "L5", "CRZ1", "CRZ2", "UV", "TQ"});
    return f;
}

// pos, pos15 and pos25 share this one field list; layoutGeometry reads its columns by name, not by
// position.
QStringList layoutFields()
{
    return names({"TOTAL_PREMIO", "PREMIO", "FORMATO", "TIPO", "FONTE", "COL1", "COL2", "COL3", "COL4", "COL5",
                  "CAB_COL", "ROD_COL", "CAB_LIN", "ROD_LIN", "TFONTE", "TFONTE2", "Codbarra1_Col", "Codbarra1_Lin",
                  "Codbarra2_Col", "Codbarra2_Lin", "Nbarra1", "Nbarra2", "Pos_CT", "Pos_LL", "Tipo_linha", "DL", "DC",
                  "Fonte_conf", "Imagem_fundo", "Modo_imagem", "CONJ_PR", "DISPOS", "LINHA1", "LINHA2", "LINHA3",
                  "LINHA4", "LINHA5", "COR", "COR_CR"});
}

// One page set-up the designer offers: paper format, chance type and number of prizes. It expands
// to prizes × chances grid records in each layout table.
struct Combination {
    QString format;
    QString type;
    int prizes;
};

// Each format gives 10 UNICA, 5 DUPLA and 5 TRIPLA combinations. Their grids add up to 55 + 2·15 +
// 3·15 = 130 per format, so 260 for A4 and A5, the row count layoutTables expects in each layout
// table.
QList<Combination> layoutCombinations()
{
    QList<Combination> out;
    for (const char* format : {"A4", "A5"}) {
        for (int p = 1; p <= 10; ++p)
            out.append({QString::fromLatin1(format), QStringLiteral("UNICA"), p});
        for (const char* type : {"DUPLA", "TRIPLA"})
            for (int p = 1; p <= 5; ++p)
                out.append({QString::fromLatin1(format), QString::fromLatin1(type), p});
    }
    return out;
}

// Any type other than DUPLA or TRIPLA counts as one chance, which is how UNICA is handled.
int chancesOf(const QString& type)
{
    return type == QLatin1String("TRIPLA") ? 3 : type == QLatin1String("DUPLA") ? 2 : 1;
}

// The filter text the designer builds for one grid (prize and chance set).
QString gridFilter(const Combination& c, int prize, int chance)
{
    // The lower-case premio and formato still match PREMIO and FORMATO, because SQLite column
    // names ignore case. For A4 DUPLA with 3 prizes, prize 2, chance 2, this gives "TOTAL_PREMIO=3
    // and premio=2 AND formato='A4' and TIPO='DUPLA' and CONJ_PR='C2'".
    QString f = QStringLiteral("TOTAL_PREMIO=%1 and premio=%2 AND formato='%3'").arg(c.prizes).arg(prize).arg(c.format);
    // A single-chance layout keeps its grid records in set C0 and ignores the chance argument.
    if (c.type == QLatin1String("UNICA"))
        return f + QStringLiteral(" AND TIPO='UNICA' and CONJ_PR='C0'");
    return f + QStringLiteral(" and TIPO='%1' and CONJ_PR='C%2'").arg(c.type).arg(chance);
}

} // namespace

// One installed program folder and one database over it are shared by every test slot. A slot that
// writes must therefore undo its rows (see keys) or later counts would fail.
class tst_Schema : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::ProgramFolder> m_folder;
    std::unique_ptr<Database> m_db;

    // Runs a one-value query and returns it as an int. A NULL result reads as 0 through
    // QVariant::toInt.
    int count(const QString& sql, const QVariantList& params = {})
    {
        return m_db->scalar(sql, params).toInt();
    }

private slots:
    // Runs once before all slots: it installs a fresh program folder and opens its database, so
    // every check sees exactly what an installation ships.
    void initTestCase()
    {
        m_folder = std::make_unique<test::ProgramFolder>(false);
        QString error;
        // A failed installation aborts the whole test case and prints the installer's error text.
        QVERIFY2(installProgramFolder(m_folder->path(), &error), qPrintable(error));
        // This name differs from the one eventCopy gives its second Database, so the two can be
        // open at the same time.
        m_db = std::make_unique<Database>(QStringLiteral("tst_schema"));
        m_db->setFolder(m_folder->path());
    }

    void cleanupTestCase()
    {
        // The database is dropped before the folder it was opened in.
        m_db.reset();
        m_folder.reset();
    }

    // Every table, looked up by the file name the program uses, has the fields in stored order.
    void tableFields_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("fields");

        // Rows use the file names the program looks tables up by, with their mixed case. The
        // stored names are checked separately in noOtherTables.
        QTest::newRow("identifica") << "identifica.DB"
            << names({"N_Bing", "CÓDIGO", "REALIZAR", "HORARIO", "ORGANIZAÇÃO", "RODAPÉ", "Valor", "Serie", "Situacao",
                      "pri", "seg", "ter", "qua", "qui", "sex", "Set", "Oit", "Nono", "Dez", "Onze", "Doze", "TITULO",
                      "PROMOVIDO", "Local", "Total_cart", "Art_cab", "Art_capa", "Art_borda", "Tipo_cart", "ModeloB",
                      "Total_cart25", "Total_cart15", "Situacao15", "Situacao25", "Total_premio", "Total_premio15",
                      "Total_premio25"});
        QTest::newRow("Event_ger") << "Event_ger.db" << names({"EVENTO_GER", "DATA_CR", "CAMINHO_BD"});
        QTest::newRow("anot") << "anot.db" << names({"Notas"});
        QTest::newRow("cartelas") << "cartelas.DB" << cardFields(20, false);
        // The only card table built with the line counter fields.
        QTest::newRow("cartelas25") << "cartelas25.db" << cardFields(25, true);
        QTest::newRow("cartelas15") << "Cartelas15.db" << cardFields(15, false);
        QTest::newRow("Conf_Grav") << "Conf_Grav.DB"
            << names({"COD_GRAV", "DATA_GRAV", "NOME_EVENTO", "PEDRAS_CHAM", "HORA_INICIO", "RODADA", "NUM_PEDRA_CHAM",
                      "TIPO_CHANCE", "COND_CONF", "CART_GANHA"});
        // The three layout tables differ in their rows, not in their fields.
        QTest::newRow("pos") << "pos.DB" << layoutFields();
        QTest::newRow("pos15") << "pos15.db" << layoutFields();
        QTest::newRow("pos25") << "Pos25.db" << layoutFields();
        QTest::newRow("Rifa_cad") << "Rifa_cad.DB"
            << names({"Codigo", "Nome_rifa", "Texto_rifa", "Imagem_rifa", "Imagem_tipo", "Valor_rifa", "Data_rifa", "Tipo"});
        QTest::newRow("RifaBase") << "Rifabase.DB" << names({"Numero1", "Num999", "Num9999", "Num99999"});
        QTest::newRow("Rifa_rep") << "Rifa_rep.DB" << names({"Cod_num", "Numero1", "Numero2"});
        QTest::newRow("Rifa_edy") << "Rifa_edy.DB" << names({"Num9999"});
        QTest::newRow("cadVendedor") << "cadvendedor.db"
            << names({"Codvend", "Nome", "Endereço", "Bairro", "Cidade", "Documento", "Fone"});
        QTest::newRow("cart_entre") << "cart_entre.DB"
            << names({"Itens", "Codvend", "DataEntrega", "Total_cart", "Comissao", "Total_vend", "Total_comiss",
                      "Devolucao", "Data_dev", "Cod_bingo", "Data_pag_comis", "Comis_paga"});
        QTest::newRow("Cad_cx") << "Cad_cx.db" << names({"Codigo", "Nome_evento"});
        QTest::newRow("Caixa") << "CAIXA.DB"
            << names({"Cod_desp", "Cod_evento", "Categoria", "Descricao", "Data", "Receita", "Despesas"});
    }

    void tableFields()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, fields);
        // Existence is checked first, so a missing table fails with its file name instead of an
        // empty field list.
        QVERIFY2(m_db->tableExists(Table(file)), qPrintable(file));
        // Compares whole lists, so a missing, extra or reordered field fails.
        QCOMPARE(m_db->fieldNames(Table(file)), fields);
    }

    // The names are stored as spelt, and nothing else is installed (no leftover helper views).
    void noOtherTables()
    {
        QStringList found;
        // LIKE treats _ as a wildcard, so it is escaped to exclude only SQLite's own sqlite_
        // tables, such as sqlite_sequence that AUTOINCREMENT keys create.
        QSqlQuery q = m_db->exec(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
        while (q.next())
            found << q.value(0).toString();
        // Stored names can differ in case from the file names: cadvendedor.db is stored as
        // cadVendedor and CAIXA.DB as Caixa.
        QStringList expected = names({"identifica", "Event_ger", "anot", "cartelas", "cartelas25", "cartelas15",
                                      "Conf_Grav", "pos", "pos15", "pos25", "Rifa_cad", "RifaBase", "Rifa_rep",
                                      "Rifa_edy", "cadVendedor", "cart_entre", "Cad_cx", "Caixa"});
        // Both sides are sorted, so only the set of names matters, not the order SQLite returned.
        found.sort();
        expected.sort();
        QCOMPARE(found, expected);
    }

    void cardTableWidths_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("width");
        // 77, 106 and 62 are the widths cardFields produces for these layouts.
        QTest::newRow("75x20") << "cartelas.DB" << 20 << 77;
        QTest::newRow("75x25") << "cartelas25.DB" << 25 << 106;
        QTest::newRow("75x15") << "cartelas15.DB" << 15 << 62;
    }

    void cardTableWidths()
    {
        QFETCH(QString, file);
        QFETCH(int, n);
        QFETCH(int, width);
        // The model's card table as the code under the card models names it.
        QCOMPARE(tables::cardTable(n), Table(file));
        const QStringList f = m_db->fieldNames(Table(file));
        // The total width catches extra or dropped sale and counter fields.
        QCOMPARE(f.size(), width);
        // Positions as counted from 1 in the card table description.
        QCOMPARE(f.at(n + 1), QStringLiteral("PONTOS"));
        QCOMPARE(f.at(2 * n + 2), QStringLiteral("PONTOS_C2"));
        QCOMPARE(f.at(3 * n + 3), QStringLiteral("PONTOS_C3"));
        QCOMPARE(f.at(3 * n + 4), QStringLiteral("Codigo_cab"));
        // Codigo_cab plus twelve further sale fields ends at 3n+16.
        QCOMPARE(f.at(3 * n + 16), QStringLiteral("Tipo_ganha_menor"));
    }

    // Storage classes the rest of the program counts on: money in whole cents, dates as text.
    void storageTypes_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("type");
        // Each data row is named table.field, so a failure shows which column has the wrong type.
        const auto row = [](const char* t, const char* f, const char* type) {
            QTest::newRow(qPrintable(QStringLiteral("%1.%2").arg(QString::fromUtf8(t), QString::fromUtf8(f))))
                << QString::fromUtf8(t) << QString::fromUtf8(f) << QString::fromUtf8(type);
        };
        row("identifica", "CÓDIGO", "INTEGER");
        // Money is stored as INTEGER cents, so 1000 here is ten units of currency (see
        // bingoRecord).
        row("identifica", "Valor", "INTEGER");
        row("identifica", "REALIZAR", "TEXT");
        row("identifica", "HORARIO", "TEXT");
        row("identifica", "Total_cart", "TEXT");
        row("Event_ger", "DATA_CR", "TEXT");
        row("cartelas", "A1", "INTEGER");
        row("cartelas", "Codigo_cab", "INTEGER");
        row("cartelas", "Pago", "TEXT");
        // These REAL columns are checked, so the declared type stays as it is.
        row("cartelas25", "TQ", "REAL");
        row("Conf_Grav", "RODADA", "REAL");
        row("pos", "TOTAL_PREMIO", "REAL");
        row("pos", "Tipo_linha", "INTEGER");
        row("pos", "FORMATO", "TEXT");
        row("Rifa_cad", "Imagem_tipo", "REAL");
        row("RifaBase", "Num9999", "REAL");
        row("Rifa_rep", "Cod_num", "INTEGER");
        row("cart_entre", "Comissao", "INTEGER");
        row("cart_entre", "Total_comiss", "INTEGER");
        row("cart_entre", "Comis_paga", "INTEGER");
        row("cart_entre", "DataEntrega", "TEXT");
        row("Caixa", "Cod_evento", "REAL");
        row("Caixa", "Receita", "INTEGER");
        row("Caixa", "Despesas", "INTEGER");
    }

    void storageTypes()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QString, type);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE name=?"), {table, field})
                     .toString(),
                 type);
    }

    // Primary keys: a repeated key is refused; an autoincrement number is never given twice.
    void keys_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("autoincrement");
        // An empty key means the table has no primary key at all; autoincrement is then ignored.
        QTest::newRow("identifica") << "identifica" << "N_Bing" << true;
        QTest::newRow("Event_ger") << "Event_ger" << "" << false;
        QTest::newRow("anot") << "anot" << "" << false;
        QTest::newRow("cartelas") << "cartelas" << "Cartela" << false;
        QTest::newRow("cartelas25") << "cartelas25" << "Cartela" << false;
        QTest::newRow("cartelas15") << "cartelas15" << "Cartela" << false;
        QTest::newRow("Conf_Grav") << "Conf_Grav" << "COD_GRAV" << true;
        QTest::newRow("pos") << "pos" << "" << false;
        QTest::newRow("pos15") << "pos15" << "" << false;
        QTest::newRow("pos25") << "pos25" << "" << false;
        QTest::newRow("Rifa_cad") << "Rifa_cad" << "Codigo" << true;
        QTest::newRow("RifaBase") << "RifaBase" << "" << false;
        QTest::newRow("Rifa_rep") << "Rifa_rep" << "Cod_num" << false;
        QTest::newRow("Rifa_edy") << "Rifa_edy" << "" << false;
        QTest::newRow("cadVendedor") << "cadVendedor" << "Codvend" << false;
        QTest::newRow("cart_entre") << "cart_entre" << "Itens" << true;
        QTest::newRow("Cad_cx") << "Cad_cx" << "Codigo" << true;
        QTest::newRow("Caixa") << "Caixa" << "Cod_desp" << true;
    }

    void keys()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(bool, autoincrement);
        QStringList pk;
        // Key columns come back in key order, so a composite key would list several names and fail
        // the single-name comparison.
        QSqlQuery q = m_db->exec(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk>0 ORDER BY pk"), {table});
        while (q.next())
            pk << q.value(0).toString();
        QCOMPARE(pk, key.isEmpty() ? QStringList() : QStringList{key});
        // Keyless tables have nothing to insert against.
        if (key.isEmpty())
            return;

        const QString t = quoteName(table);
        const QString k = quoteName(key);
        // Everything inserted or deleted below is undone when tx goes out of scope.
        Transaction tx(*m_db); // rolled back: the shipped rows stay as installed
        // Inserts a row, deletes the highest key, then inserts again. With AUTOINCREMENT SQLite
        // never reuses a key, so in identifica 1 → 2, deleted, and the next row gets 3 = last + 1.
        // A plain integer key would reuse 2.
        if (autoincrement) {
            m_db->exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t));
            const qint64 last = m_db->scalar(QStringLiteral("SELECT max(%1) FROM %2").arg(k, t)).toLongLong();
            m_db->exec(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(t, k), {last});
            m_db->exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t));
            QCOMPARE(m_db->scalar(QStringLiteral("SELECT max(%1) FROM %2").arg(k, t)).toLongLong(), last + 1);
        } else {
            // 999999 lies outside the shipped card numbers 1..100, so the first insert succeeds
            // and only the repeated key can cause the error.
            m_db->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (999999)").arg(t, k));
            QVERIFY_THROWS_EXCEPTION(DbError, m_db->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (999999)").arg(t, k)));
        }
    }

    // The hand-outs' secondary index, the only named index of the database.
    void secondaryIndex()
    {
        QStringList named;
        // Indexes SQLite creates itself for keys have NULL sql, so only indexes created by name
        // are listed.
        QSqlQuery q = m_db->exec(QStringLiteral("SELECT name, tbl_name FROM sqlite_master WHERE type='index' AND sql IS NOT NULL"));
        while (q.next())
            named << q.value(1).toString() + QLatin1Char('.') + q.value(0).toString();
        QCOMPARE(named, QStringList{QStringLiteral("cart_entre.CodVend_idx")});
        // group_concat joins the indexed columns, so exactly "Codvend" means a one-column index.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT group_concat(name) FROM pragma_index_info('CodVend_idx')")).toString(),
                 QStringLiteral("Codvend"));
    }

    void defaultEvent()
    {
        // The shipped event must be the first row by insertion order; the final next() proves it
        // is the only one.
        QSqlQuery q = m_db->exec(QStringLiteral("SELECT EVENTO_GER, DATA_CR, CAMINHO_BD FROM Event_ger ORDER BY rowid"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Evento Bingo Padrão"));
        // DATA_CR is stored as ISO text such as 2024-05-01; any other form fails QDate parsing.
        QVERIFY2(QDate::fromString(q.value(1).toString(), Qt::ISODate).isValid(), qPrintable(q.value(1).toString()));
        QVERIFY(q.value(2).toString().isEmpty());
        QVERIFY(!q.next());
    }

    void bingoRecord()
    {
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM identifica")), 1);
        // typeof(Valor) reports the storage class SQLite actually used for the value, not the
        // declared one.
        QSqlQuery q = m_db->exec(QStringLiteral(
            "SELECT N_Bing, \"CÓDIGO\", ModeloB, Situacao, Valor, typeof(Valor), TITULO, Serie, pri, sex, Dez, Onze,"
            " Total_cart, Total_cart15, Total_cart25, Total_premio, Art_cab, Art_capa, Art_borda FROM identifica"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(1).toInt(), 1); // prepared cards join on it with Codigo_cab 1
        QCOMPARE(q.value(2).toString(), QStringLiteral("75x20"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("Bingo Ativo"));
        QCOMPARE(q.value(4).toLongLong(), 1000LL);
        // 'integer' rather than 'real' keeps the price in whole cents.
        QCOMPARE(q.value(5).toString(), QStringLiteral("integer"));
        QCOMPARE(q.value(6).toString(), QStringLiteral("BINGO EM PROL DA ENTIDADE QUE DESEJAR"));
        QCOMPARE(q.value(7).toString(), QStringLiteral("1256-B"));
        QCOMPARE(q.value(8).toString(), QStringLiteral("1 GELADEIRA DUPLEX"));
        QCOMPARE(q.value(9).toString(), QStringLiteral("1 MINI-SISTEM"));
        QCOMPARE(q.value(10).toString(), QStringLiteral("1 CARRO ZERO KM"));
        // Prize slots beyond the shipped prizes stay NULL, not empty text.
        QVERIFY(q.value(11).isNull());
        // The counts read back through the scrambler: nothing prepared yet, five prizes.
        for (int i = 12; i <= 14; ++i)
            QCOMPARE(readStoredCount(q.value(i).toString()), std::optional<int>(0));
        // Counts are stored in scrambled form; readStoredCount returns an empty optional for text
        // it cannot read, which would fail these comparisons.
        QCOMPARE(readStoredCount(q.value(15).toString()), std::optional<int>(5));
        // The three art fields ship empty; the message names whichever field is not.
        for (int i = 16; i <= 18; ++i)
            QVERIFY2(q.value(i).isNull(), qPrintable(q.record().fieldName(i)));
        // Fields outside the main query are read one by one.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT qua FROM identifica")).toString(), QStringLiteral("1 GARROTE"));
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT seg FROM identifica")).toString(), QStringLiteral("1 TV LED 32\""));
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT \"RODAPÉ\" FROM identifica")).toString(),
                 QStringLiteral("Digite aqui alguma informação que desejar sair no final da cartela ( apague este e insira o seu )"));
    }

    void notesRecord()
    {
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM anot")), 1);
        // Anotações opens on one row, which holds no text.
        QVERIFY(m_db->scalar(QStringLiteral("SELECT Notas FROM anot")).toString().isEmpty());
    }

    void emptyTables_data()
    {
        QTest::addColumn<QString>("table");
        for (const char* t : {"Conf_Grav", "Rifa_cad", "Rifa_rep", "Rifa_edy", "cadVendedor", "cart_entre", "Cad_cx", "Caixa"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }

    void emptyTables()
    {
        QFETCH(QString, table);
        // The table name is quoted, since some stored names mix case.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1").arg(quoteName(table))), 0);
    }

    void layoutTables_data()
    {
        QTest::addColumn<QString>("table");
        // Also used by layoutGeometry_data, so both tests run over the same three layout tables.
        QTest::addColumn<int>("rows"); // numbers per column of the model
        QTest::newRow("pos 75x20") << "pos" << 4;
        QTest::newRow("pos15 75x15") << "pos15" << 3;
        QTest::newRow("pos25 75x25") << "pos25" << 5;
    }

    // Every filter text of the designer and the prints finds exactly one record; nothing else ships.
    void layoutTables()
    {
        QFETCH(QString, table);
        const QString t = quoteName(table);
        // 260 is the sum of prizes × chances over all combinations, as computed for
        // layoutCombinations.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1").arg(t)), 260);
        int looked = 0;
        // Each filter differs from the others in at least one equality, so no row can match two of
        // them. With 260 filters each matching one row and 260 rows in all, every row is reached
        // by exactly one filter.
        for (const Combination& c : layoutCombinations()) {
            for (int chance = 1; chance <= chancesOf(c.type); ++chance) {
                for (int prize = 1; prize <= c.prizes; ++prize) {
                    const QString f = gridFilter(c, prize, chance);
                    QVERIFY2(count(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(t, f)) == 1, qPrintable(f));
                    ++looked;
                }
            }
            // Readers that leave the chance set out take the first match: it must be the card-level record.
            const QString cardLevel = QStringLiteral("TOTAL_PREMIO=%1 and premio=1 AND formato='%2' and TIPO='%3'")
                                          .arg(c.prizes).arg(c.format, c.type);
            // A reader that leaves CONJ_PR out gets the first matching row by insertion order. For
            // UNICA that must be C0 and for DUPLA or TRIPLA the first chance, C1.
            const QString first = m_db->scalar(QStringLiteral("SELECT CONJ_PR FROM %1 WHERE %2 ORDER BY rowid LIMIT 1")
                                                   .arg(t, cardLevel)).toString();
            QCOMPARE(first, c.type == QLatin1String("UNICA") ? QStringLiteral("C0") : QStringLiteral("C1"));
        }
        // Proves the loops built as many filters as there are rows.
        QCOMPARE(looked, 260);
    }

    // Default positions: every grid of a sheet on the page, clear of the others, between the
    // header (card number, barcode 1) and the check line; unused rows of the model left empty.
    void layoutGeometry_data() { layoutTables_data(); }

    void layoutGeometry()
    {
        QFETCH(QString, table);
        QFETCH(int, rows);
        const QString t = quoteName(table);
        for (const Combination& c : layoutCombinations()) {
            // Page bounds in pixels for each format; grids and footer must fall inside them.
            const QSize page = c.format == QLatin1String("A4") ? QSize(794, 1123) : QSize(559, 794);
            // Result columns 0–4 are COL1–5, 5–9 LINHA1–5, 10 FONTE, 11 COR, 12 CAB_LIN, 13
            // Codbarra1_Lin, 14 Nbarra1, 15 Nbarra2, 16 Pos_CT, 17 ROD_LIN, 18 Tipo_linha, 19
            // Imagem_fundo, 20 CONJ_PR and 21 PREMIO.
            QSqlQuery q = m_db->exec(QStringLiteral(
                "SELECT COL1, COL2, COL3, COL4, COL5, LINHA1, LINHA2, LINHA3, LINHA4, LINHA5, FONTE, COR,"
                " CAB_LIN, Codbarra1_Lin, Nbarra1, Nbarra2, Pos_CT, ROD_LIN, Tipo_linha, Imagem_fundo, CONJ_PR, PREMIO"
                " FROM %1 WHERE TOTAL_PREMIO=? AND FORMATO=? AND TIPO=? ORDER BY rowid").arg(t),
                {c.prizes, c.format, c.type});
            QList<QRect> grids;
            QList<QSize> steps; // column and row spacing of each grid
            while (q.next()) {
                // Labels each failure with format, type, prize count, chance set and prize, so the
                // record at fault can be found.
                const QString where = QStringLiteral("%1 %2 %3 prizes, %4 prize %5")
                                          .arg(c.format, c.type).arg(c.prizes).arg(q.value(20).toString()).arg(q.value(21).toInt());
                // Column starts are at least 26 apart, leaving room for a two-digit number.
                for (int k = 1; k < 5; ++k)
                    QVERIFY2(q.value(k).toInt() - q.value(k - 1).toInt() >= 26, qPrintable(where));
                // Used rows are at least 4/3 of the font size apart, with integer division: font
                // 12 needs 16.
                for (int r = 1; r < rows; ++r)
                    QVERIFY2(q.value(5 + r).toInt() - q.value(4 + r).toInt() >= q.value(10).toInt() * 4 / 3,
                             qPrintable(where));
                // With 3 rows per column (pos15), LINHA4 and LINHA5 must be NULL.
                for (int r = rows; r < 5; ++r)
                    QVERIFY2(q.value(5 + r).isNull(), qPrintable(where));
                QVERIFY(q.value(10).toInt() >= 8);
                QCOMPARE(q.value(11).toInt(), 0);
                // The grid runs from COL1/LINHA1 to 29 past the last column and past the last used
                // row; QRect's right and bottom are inclusive.
                const QRect grid(QPoint(q.value(0).toInt(), q.value(5).toInt()),
                                 QPoint(q.value(4).toInt() + 29, q.value(4 + rows).toInt() + 29));
                // The header ends below the card number line plus 30, or below barcode 1 (its line
                // plus Nbarra1), whichever is lower.
                const int headerBottom = std::max(q.value(12).toInt() + 30, q.value(13).toInt() + q.value(14).toInt());
                QVERIFY2(grid.left() >= 0 && grid.right() < page.width(), qPrintable(where));
                QVERIFY2(grid.top() > headerBottom && grid.bottom() < q.value(16).toInt(), qPrintable(where));
                // The footer line sits more than 30 below the check line and more than 30 above
                // the page bottom.
                QVERIFY2(q.value(16).toInt() + 30 < q.value(17).toInt() && q.value(17).toInt() + 30 < page.height(),
                         qPrintable(where));
                // Neighbouring grids keep at least one spacing free between them, so they read apart.
                const QSize step(q.value(1).toInt() - q.value(0).toInt(), q.value(6).toInt() - q.value(5).toInt());
                for (qsizetype i = 0; i < grids.size(); ++i) {
                    const QRect& other = grids.at(i);
                    QVERIFY2(!grid.intersects(other), qPrintable(where));
                    // Subtracting 1 turns the inclusive edges into free pixels. With left 100 and
                    // other right 80, gapX is 19 (pixels 81..99). A negative gap means the two
                    // grids overlap on that axis.
                    const int gapX = std::max(grid.left() - other.right(), other.left() - grid.right()) - 1;
                    const int gapY = std::max(grid.top() - other.bottom(), other.top() - grid.bottom()) - 1;
                    // Grids side by side must be at least the wider of their two column steps
                    // apart; stacked grids must be at least the taller row step apart. Grids
                    // placed diagonally are checked only for not intersecting.
                    if (gapY < 0)
                        QVERIFY2(gapX >= std::max(step.width(), steps.at(i).width()), qPrintable(where));
                    if (gapX < 0)
                        QVERIFY2(gapY >= std::max(step.height(), steps.at(i).height()), qPrintable(where));
                }
                grids.append(grid);
                steps.append(step);
                // Nbarra1 is checked only after headerBottom used it, so a wrong value first shows
                // as a header failure.
                QCOMPARE(q.value(14).toInt(), 33);
                QCOMPARE(q.value(15).toInt(), 0);
                QCOMPARE(q.value(18).toInt(), 0);
                QVERIFY(q.value(19).isNull());
            }
            // An A5 TRIPLA layout with 4 prizes must have 12 records.
            QCOMPARE(grids.size(), c.prizes * chancesOf(c.type));
        }
    }

    // The standard bank: cards 1..100, valid grids in column order, no card twice, none prepared.
    void standardCardBank_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("perColumn");
        QTest::newRow("cartelas") << "cartelas" << 4;
        QTest::newRow("cartelas15") << "cartelas15" << 3;
        QTest::newRow("cartelas25") << "cartelas25" << 5;
    }

    void standardCardBank()
    {
        QFETCH(QString, table);
        QFETCH(int, perColumn);
        // Five columns per card: 4 numbers each gives 20, 3 gives 15 and 5 gives 25.
        const int n = 5 * perColumn;
        const QString t = quoteName(table);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1").arg(t)), 100);
        // With 100 rows and a unique Cartela key, a span of 100 means the numbers run without
        // gaps.
        QCOMPARE(count(QStringLiteral("SELECT max(Cartela) - min(Cartela) + 1 FROM %1").arg(t)), 100);
        // Only the first cell of grids 2 and 3 is checked for NULL.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1 WHERE Codigo_cab IS NOT NULL OR A1C2 IS NOT NULL"
                                      " OR A1C3 IS NOT NULL OR Validado IS NOT NULL").arg(t)), 0);
        // printf('%06d') zero-pads to six digits: card 7 must carry barcode 000007.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1 WHERE Cod_barra <> printf('%06d', Cartela)").arg(t)), 0);

        QSet<QString> seen;
        // SELECT * puts Cartela at 0 and A1..An at 1..n, which the loop below relies on.
        QSqlQuery q = m_db->exec(QStringLiteral("SELECT * FROM %1 ORDER BY Cartela").arg(t));
        while (q.next()) {
            QStringList grid;
            for (int i = 1; i <= n; ++i) {
                // With 4 per column, A1..A4 fall in column 0 (1..15) and A5..A8 in column 1
                // (16..30).
                const int column = (i - 1) / perColumn;
                const QVariant v = q.value(i);
                // A number stored as text fails here even when it converts.
                QCOMPARE(v.typeId() == QMetaType::QString, false);
                const int number = v.toInt();
                QVERIFY2(number >= column * 15 + 1 && number <= column * 15 + 15,
                         qPrintable(QStringLiteral("card %1 A%2=%3").arg(q.value(0).toInt()).arg(i).arg(number)));
                // Within a column the numbers must rise; the first cell of each column is not
                // compared with the previous column.
                if ((i - 1) % perColumn > 0)
                    QVERIFY(number > q.value(i - 1).toInt());
                grid << QString::number(number);
            }
            // Joins the card's numbers in order, so two cards with the same grid produce the same
            // key.
            const QString key = grid.join(QLatin1Char('-'));
            QVERIFY2(!seen.contains(key), qPrintable(key));
            seen.insert(key);
        }
    }

    // The full ticket base: 0..99999 in order, each block's lower half paired once with its upper half.
    void raffleBase()
    {
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM RifaBase")), 100000);
        // Numero1 equals rowid − 1, so the rows hold 0..99999 in insertion order.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM RifaBase WHERE Numero1 <> rowid - 1")), 0);
        const struct { const char* column; int half; } blocks[] = {{"Num999", 500}, {"Num9999", 5000}, {"Num99999", 50000}};
        for (const auto& b : blocks) {
            const QString c = QString::fromLatin1(b.column);
            // Per column the query returns the non-NULL count, the distinct count, min, max and
            // the highest Numero1 holding a value. For Num999: 500 distinct partners in 500..999,
            // all on rows with Numero1 at most 499, so rows 0..499 each hold one.
            QSqlQuery q = m_db->exec(QStringLiteral(
                "SELECT count(%1), count(DISTINCT %1), min(%1), max(%1), max(CASE WHEN %1 IS NOT NULL THEN Numero1 END)"
                " FROM RifaBase").arg(c));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), b.half);
            QCOMPARE(q.value(1).toInt(), b.half);
            QCOMPARE(q.value(2).toInt(), b.half);
            QCOMPARE(q.value(3).toInt(), 2 * b.half - 1);
            QCOMPARE(q.value(4).toInt(), b.half - 1);
        }
        // The partners are shuffled, not the upper half in order.
        QVERIFY(count(QStringLiteral("SELECT count(*) FROM RifaBase WHERE Num999 = Numero1 + 500")) < 10);
    }

    // A new event receives the event tables by table copy: the copies keep fields, keys and index.
    void eventCopy()
    {
        // The temporary event folder is removed when the slot ends.
        QTemporaryDir eventDir;
        Database::createFile(eventDir.path());
        Database event(QStringLiteral("tst_schema_event"));
        event.setFolder(eventDir.path());
        // The tables an event receives; anot, Event_ger, Rifa_edy, Cad_cx and Caixa stay in the
        // program folder.
        const QStringList tables = names({"cartelas", "cartelas15", "cartelas25", "pos", "pos15", "pos25", "cadVendedor",
                                          "cart_entre", "identifica", "Rifa_cad", "Rifa_rep", "RifaBase", "Conf_Grav"});
        Tables copied;
        for (const QString& t : tables)
            copied << Table(t);
        copyTables(event, m_db->filePath(), copied);
        for (const Table& t : copied) {
            // Field order and row count must survive the copy unchanged.
            QCOMPARE(event.fieldNames(t), m_db->fieldNames(t));
            QCOMPARE(event.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(t.quoted())).toInt(),
                     count(QStringLiteral("SELECT count(*) FROM %1").arg(t.quoted())));
        }
        // The hand-outs' index travels with cart_entre.
        QCOMPARE(event.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='CodVend_idx'")).toInt(), 1);
        event.exec(QStringLiteral("INSERT INTO identifica DEFAULT VALUES"));
        // The copied record 1 is kept, so the next bingo record number is 2.
        QCOMPARE(event.scalar(QStringLiteral("SELECT max(N_Bing) FROM identifica")).toInt(), 2);
    }
};

// Runs every private slot in declaration order.
QTEST_MAIN(tst_Schema)
#include "tst_schema.moc"
