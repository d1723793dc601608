// The layout records behind the designer: which record a prize-list entry selects, the surface
// offsets, saving, the placement arithmetic, two per sheet, the print range, pictures,
// barcodes and the check line.

#include "app/session.h"
#include "app/tables.h"
#include "designer/designer.h"
#include "designer/layout.h"
#include "platform/storage/database.h"
#include "platform/storage/dataset.h"
#include "testsupport.h"

#include <QFile>
#include <QImage>
#include <QSqlQuery>
#include <QtTest>

using namespace orb;
using namespace orb::designer;
using namespace orb::platform;

using Positions = std::array<int, 6>;
// Registered so the barcode choices and position arrays can be data-table columns.
Q_DECLARE_METATYPE(orb::designer::BarcodeChoice)
Q_DECLARE_METATYPE(Positions)

namespace {

// A connected event of a fresh installation: its layout tables hold the shipped rows.
struct Event {
    // Members are built in declaration order, so services and the program folder exist before the
    // session and before the constructor connects the event database. They are destroyed in
    // reverse order, so the session goes first.
    test::TestServices services;
    test::ProgramFolder folder;
    app::Session session;
    Event() { app::Session::connectDatabase(session.eventDatabase, folder.path()); }
    Database& db() { return *session.eventDatabase; }

    // Every row of a table as text, in rowid order.
    QStringList dump(const QString& table)
    {
        // Rows are ordered by rowid and each row is joined with |. Dumps taken before and after an
        // action therefore compare exactly, and any written value shows up as a difference.
        QSqlQuery q = db().exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(quoteName(table)));
        QStringList rows;
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < q.record().count(); ++i)
                v << q.value(i).toString();
            rows << v.join(QLatin1Char('|'));
        }
        return rows;
    }
    QVariant field(const QString& table, const LayoutKey& k, const QString& f)
    {
        // Reads one column of the row matching all five key parts. The bound values follow the
        // placeholders in order: prize count, prize, paper, chance type and chance set.
        return db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE TOTAL_PREMIO=? AND PREMIO=? AND FORMATO=? AND TIPO=? AND CONJ_PR=?")
                               .arg(quoteName(f), quoteName(table)),
                           {k.prizeCount, k.prize, k.paper, k.chanceType, k.chanceSet});
    }
};

// Paper defaults to A4 and prepared cards to 50. printRange depends on the 50.
DesignerSetup setup(int model, int chanceType, int prizeCount, const QString& paper = QStringLiteral("A4"), int cards = 50)
{
    DesignerSetup s;
    s.model = model;
    s.chanceType = chanceType;
    s.prizeCount = prizeCount;
    s.paper = paper;
    s.preparedCards = cards;
    return s;
}

// Loads an entry and saves it as the window does at every prize selection.
void loadAndSave(Designer& d, int index, bool first)
{
    // The card level is copied only on the call with first set. Because the copy is static, later
    // calls save that same card with each grid's own font size and colour, as the window does.
    const PrizeLoad l = d.selectPrize(index, first);
    static CardLevel card;
    if (first && l.card)
        card = *l.card;
    QVERIFY(l.grid);
    QVERIFY(d.save(card, l.grid->fontSize, l.grid->colour).ok);
}

QStringList texts(const QList<Notice>& notices)
{
    QStringList t;
    for (const Notice& n : notices)
        t << n.text;
    return t;
}

} // namespace

class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void prizeNumberOfEntry_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("prize");
        // Prize numbers are 1 to 10 with an optional D or T suffix. Any other suffix, a number
        // above 10, or an empty entry gives 0.
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("10") << "10" << 10;
        QTest::newRow("3D") << "3D" << 3;
        QTest::newRow("3T") << "3T" << 3;
        QTest::newRow("3X") << "3X" << 0;
        QTest::newRow("11") << "11" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void prizeNumberOfEntry()
    {
        QFETCH(QString, entry);
        QFETCH(int, prize);
        QCOMPARE(prizeNumber(entry), prize);
    }

    void entries_data()
    {
        QTest::addColumn<int>("prizeCount");
        QTest::addColumn<int>("chanceType");
        QTest::addColumn<QStringList>("entries");
        // Plain entries come first, then D copies for double chance and D plus T copies for
        // triple. That makes prizeCount × (chanceType + 1) entries.
        QTest::newRow("3 double") << 3 << 1 << QStringList{"1", "2", "3", "1D", "2D", "3D"};
        QTest::newRow("2 triple") << 2 << 2 << QStringList{"1", "2", "1D", "2D", "1T", "2T"};
        QTest::newRow("10 single") << 10 << 0 << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    }
    void entries()
    {
        QFETCH(int, prizeCount);
        QFETCH(int, chanceType);
        QFETCH(QStringList, entries);
        QCOMPARE(prizeEntries(prizeCount, chanceType), entries);
    }

    // (type, entry, prizes, format) -> the record's keys, and that the shipped table has it.
    void selection_data()
    {
        QTest::addColumn<int>("chanceType");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("prizeCount");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QString>("keys");   // "" = no record
        // The type maps 0, 1, 2 to UNICA, DUPLA, TRIPLA. Single chance uses C0. Otherwise the set
        // follows the suffix: no suffix C1, D C2, T C3. A T entry under double chance has no key.
        QTest::newRow("single 5 A4") << 0 << "5" << 5 << "A4" << "5|5|A4|UNICA|C0";
        QTest::newRow("single 10") << 0 << "10" << 10 << "A5" << "10|10|A5|UNICA|C0";
        QTest::newRow("double 2D") << 1 << "2D" << 3 << "A5" << "3|2|A5|DUPLA|C2";
        QTest::newRow("double 1") << 1 << "1" << 2 << "A4" << "2|1|A4|DUPLA|C1";
        QTest::newRow("triple 3T") << 2 << "3T" << 5 << "A4" << "5|3|A4|TRIPLA|C3";
        QTest::newRow("double has no T") << 1 << "2T" << 3 << "A4" << "";
    }
    void selection()
    {
        QFETCH(int, chanceType);
        QFETCH(QString, entry);
        QFETCH(int, prizeCount);
        QFETCH(QString, paper);
        QFETCH(QString, keys);
        const std::optional<LayoutKey> k =
            prizeKey(prizeCount, prizeNumber(entry), paper, chanceType, chanceSetOf(entry, chanceType, QString()));
        QCOMPARE(k.has_value(), !keys.isEmpty());
        if (!k)
            return;
        QCOMPARE(QStringList({QString::number(k->prizeCount), QString::number(k->prize), k->paper, k->chanceType, k->chanceSet})
                     .join(QLatin1Char('|')),
                 keys);
        Event e;
        // Each of the three model tables must hold exactly one shipped row for the key.
        for (int model : {20, 25, 15}) {
            LayoutTable t(e.db(), model);
            QVERIFY(t.select(*k));
            QCOMPARE(t.dataset()->recordCount(), 1);
        }
    }

    void cardLevelRecord()
    {
        // The card-level record is always prize 1. Its set is C0 for single chance and C1 for
        // double and triple.
        QCOMPARE(cardLevelKey(5, QStringLiteral("A4"), 0), (LayoutKey{5, 1, "A4", "UNICA", "C0"}));
        QCOMPARE(cardLevelKey(2, QStringLiteral("A5"), 1), (LayoutKey{2, 1, "A5", "DUPLA", "C1"}));
        QCOMPARE(cardLevelKey(3, QStringLiteral("A4"), 2), (LayoutKey{3, 1, "A4", "TRIPLA", "C1"}));
    }

    // Opening loads and saves every grid; nothing changes, and shown = stored +4 / -6.
    void openAndCloseUnchanged_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("chanceType");
        QTest::newRow("75x20 double") << 20 << 1;
        QTest::newRow("75x25 triple") << 25 << 2;
        QTest::newRow("75x15 single") << 15 << 0;
    }
    void openAndCloseUnchanged()
    {
        QFETCH(int, model);
        QFETCH(int, chanceType);
        Event e;
        const QString table = app::tables::layoutTable(model).name();
        const QStringList before = e.dump(table);
        Designer d(e.db(), setup(model, chanceType, 3));
        // Three prizes give 3 entries for single chance, 6 for double and 9 for triple.
        QCOMPARE(d.entries().size(), chanceType == 0 ? 3 : 3 * (chanceType + 1));
        for (int i = 0; i < d.entries().size(); ++i)
            loadAndSave(d, i, i == 0);
        QCOMPARE(d.gridCount, int(d.entries().size()));
        // Loading then saving every grid must leave the table byte for byte as it was. The load
        // and save offsets therefore cancel exactly.
        QCOMPARE(e.dump(table), before);

        // Selecting list index 1 loads prize 2's grid. Its shown column 3 is the stored value + 4,
        // and its shown row 2 is the stored value − 6.
        d.selectPrize(1, false);
        const LayoutKey k = *d.gridKey(2);
        QCOMPARE(d.columnPositions[3], e.field(table, k, "COL3").toInt() + 4);
        QCOMPARE(d.rowPositions[2], e.field(table, k, "LINHA2").toInt() - 6);
    }

    void doubleChanceEntry2D()
    {
        Event e;
        Designer d(e.db(), setup(20, 1, 3));
        QCOMPARE(d.entries(), (QStringList{"1", "2", "3", "1D", "2D", "3D"}));
        d.selectPrize(4, true);
        // Index 4 is entry 2D, which the designer calls CONJ_2 and stores under chance set C2.
        QCOMPARE(d.chanceSet, QStringLiteral("CONJ_2"));
        QCOMPARE(d.gridKey(d.prizeNumber())->chanceSet, QStringLiteral("C2"));
        QCOMPARE(d.prizeIndex(), 5);
    }

    void saveStoresInverseOffsets()
    {
        Event e;
        Designer d(e.db(), setup(25, 0, 2));
        PrizeLoad l = d.selectPrize(1, true);
        CardLevel card = *l.card;
        card.headerTop = 100;
        card.headerLeft = 40;
        d.columnPositions = {0, 50, 90, 130, 170, 210};
        d.rowPositions = {0, 200, 240, 280, 320, 360};
        QVERIFY(d.save(card, 14, Red).ok);
        const QString t = QStringLiteral("pos25");
        const LayoutKey ck = d.cardKey(), gk = *d.gridKey(2);
        // Worked offsets: headerTop 100 is stored as 106 and headerLeft 40 unchanged. Column 50 is
        // stored as 46 and row 360 as 366, so the save subtracts 4 from columns and adds 6 to rows
        // and the header top.
        QCOMPARE(e.field(t, ck, "CAB_LIN").toInt(), 106);
        QCOMPARE(e.field(t, ck, "CAB_COL").toInt(), 40);
        QCOMPARE(e.field(t, gk, "COL1").toInt(), 46);
        QCOMPARE(e.field(t, gk, "LINHA5").toInt(), 366);
        QCOMPARE(e.field(t, gk, "FONTE").toInt(), 14);
        QCOMPARE(e.field(t, gk, "COR").toInt(), Red);
        // Card-level values go to the prize-1 record only.
        QVERIFY(e.field(t, gk, "CAB_LIN").toInt() != 106 || gk == ck);
        Designer again(e.db(), setup(25, 0, 2));
        // A fresh designer reads back 100, so loading applies the offsets in reverse.
        QCOMPARE(again.selectPrize(0, true).card->headerTop, 100);
    }

    void rowsBeyondTheModelAreNotWritten()
    {
        Event e;
        const LayoutKey k{1, 1, "A4", "UNICA", "C0"};
        const QVariant l4 = e.field("pos15", k, "LINHA4"), l5 = e.field("pos15", k, "LINHA5");
        Designer d(e.db(), setup(15, 0, 1));
        const PrizeLoad l = d.selectPrize(0, true);
        // Model 15 has three rows of numbers. Row 3's 302 is stored as 308, and the 999s in rows 4
        // and 5 are never written.
        d.rowPositions = {0, 300, 301, 302, 999, 999};
        QVERIFY(d.save(*l.card, 10, 0).ok);
        QCOMPARE(e.field("pos15", k, "LINHA3").toInt(), 308);
        QCOMPARE(e.field("pos15", k, "LINHA4"), l4);
        QCOMPARE(e.field("pos15", k, "LINHA5"), l5);
    }

    void missingRecordWritesNothing()
    {
        Event e;
        Designer d(e.db(), setup(20, 0, 2));
        const PrizeLoad l = d.selectPrize(1, true);
        // The prize-2 record disappears after the selection. The save refuses with one notice
        // naming the key and the table file, and writes nothing, not even the card-level change
        // that still had a record.
        e.db().exec(QStringLiteral("DELETE FROM pos WHERE TOTAL_PREMIO=2 AND PREMIO=2 AND FORMATO='A4' AND TIPO='UNICA'"));
        const QStringList before = e.dump("pos");
        CardLevel card = *l.card;
        card.headerTop += 50;
        const Saved s = d.save(card, 12, 0);
        QVERIFY(!s.ok);
        QCOMPARE(s.notices.size(), 1);
        QVERIFY2(s.notices.first().text.contains(QLatin1String("PREMIO=2")), qPrintable(s.notices.first().text));
        QVERIFY(s.notices.first().text.contains(QLatin1String("pos.db"), Qt::CaseInsensitive));
        QCOMPARE(e.dump("pos"), before);

        // The barcode save names the missing card-level record instead of claiming success.
        e.db().exec(QStringLiteral("DELETE FROM pos WHERE TOTAL_PREMIO=2 AND PREMIO=1 AND FORMATO='A4' AND TIPO='UNICA'"));
        // With the card-level record gone as well, the barcode save also fails without the success
        // message. The dump is short only by the deleted row.
        const Saved b = d.saveBarcodes({BarcodeChoice{true, true, false, "100", "20"}, BarcodeChoice{}}, false);
        QVERIFY(!b.ok);
        QVERIFY(!texts(b.notices).contains(SavedMessage));
        QCOMPARE(e.dump("pos").size(), before.size() - 1);
    }

    void placement()
    {
        Event e;
        Designer d(e.db(), setup(25, 0, 1));
        d.columnPositions = {0, 100, 140, 180, 220, 260};
        // "TD" with 1500 typed: column 1 lands at 1200, the others keep their distances.
        d.chooseColumn(5);
        QCOMPARE(d.col.tag, 100);
        // With every column chosen, the typed 1500 lands column 1 at 1200, and the other columns
        // move by the same 1100, keeping their 40 spacing.
        QCOMPARE(d.applyColumnEdit(1500), 1200);
        QCOMPARE(d.columnPositions, (std::array<int, 6>{0, 1200, 1240, 1280, 1320, 1360}));
        QCOMPARE(d.col.tag, 1200);
        // "B-1" with 1500: column 1 alone, the up-down stays at 1200.
        QCOMPARE(d.chooseColumn(0), 1200);
        QCOMPARE(d.row.tag, 0);
        QCOMPARE(d.applyColumnEdit(1500), 1200);
        QCOMPARE(d.columnPositions[1], 1500);
        QCOMPARE(d.columnPositions[2], 1240);
        // Typing 150 key by key over 100: one placement per keystroke.
        d.chooseColumn(2);
        QList<int> placed;
        // Each keystroke places the whole typed value (1, 15, 150). The value is not added to the
        // previous one.
        for (int v : {1, 15, 150}) {
            d.applyColumnEdit(v);
            placed << d.columnPositions[3];
        }
        QCOMPARE(placed, (QList<int>{1, 15, 150}));
        // Rows with "TD" on 75x25 move all five.
        d.rowPositions = {0, 10, 20, 30, 40, 50};
        // Rows choose "all" with 5 on 75x25. Typing 15 over the tag 10 shifts all five rows by 5.
        QCOMPARE(d.chooseRow(5), 10);
        d.applyRowEdit(15);
        QCOMPARE(d.rowPositions, (std::array<int, 6>{0, 15, 25, 35, 45, 55}));
    }

    void rowsTDOn75x15MovesThree()
    {
        Event e;
        Designer d(e.db(), setup(15, 0, 1));
        d.rowPositions = {0, 10, 20, 30, 77, 88};
        // On 75x15, choice 3 already means all rows. Only rows 1 to 3 shift by 10, and rows 4 and
        // 5 keep 77 and 88.
        d.chooseRow(3);
        QVERIFY(d.allRows());
        d.applyRowEdit(20);
        QCOMPARE(d.rowPositions, (std::array<int, 6>{0, 20, 30, 40, 77, 88}));
    }

    void f10_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<Positions>("rows");
        QTest::newRow("75x25") << 25 << Positions{0, 18, 54, 90, 126, 162};
        // resetToTopLeft sets columns to 18, 64, 100, 136, 172 and rows from 18 in steps of 36. On
        // 75x15, rows 4 and 5 become 0.
        QTest::newRow("75x15") << 15 << Positions{0, 18, 54, 90, 0, 0};
    }
    void f10()
    {
        QFETCH(int, model);
        QFETCH(Positions, rows);
        Event e;
        Designer d(e.db(), setup(model, 0, 1));
        const QStringList before = e.dump(app::tables::layoutTable(model).name());
        d.selectPrize(0, true);
        d.resetToTopLeft();
        QCOMPARE(d.columnPositions, (std::array<int, 6>{0, 18, 64, 100, 136, 172}));
        QCOMPARE(d.rowPositions, rows);
        QVERIFY(d.allColumns() && d.allRows());
        QCOMPARE(d.col.tag, 18);
        QCOMPARE(d.row.tag, 18);
        // Setting the edits to 18 afterwards shifts nothing; nothing is saved.
        d.applyColumnEdit(18);
        QCOMPARE(d.columnPositions[2], 64);
        QCOMPARE(e.dump(app::tables::layoutTable(model).name()), before);
    }

    void frames()
    {
        const QRect c1r1(100, 200, 30, 30), c1r4(100, 300, 30, 30), c5r4(260, 300, 30, 30), c5r1(260, 200, 30, 30);
        // Worked frames: the selection frame keeps the full width of the span (190) but comes out
        // 6 short of its height (130 → 124, 30 → 24). The grid frame is inset 2 at the left, 4
        // narrower, and 10 shorter than the span.
        QCOMPARE(selectionFrame(c1r1, c1r4).size(), QSize(30, 124));
        QCOMPARE(selectionFrame(c1r1, c5r1).size(), QSize(190, 24));
        QCOMPARE(gridFrame(c1r1, c5r4), QRect(102, 200, 186, 120));
    }

    void highlight()
    {
        // Red highlights as maroon, and other colours such as navy highlight as red. There are 16
        // standard colours, with red at index 9.
        QCOMPARE(highlightColour(Red), Maroon);
        QCOMPARE(highlightColour(Navy), Red);
        QCOMPARE(standardColours().size(), size_t(16));
        QCOMPARE(standardColours()[9], Red);
    }

    void twoPerSheet_data()
    {
        QTest::addColumn<int>("chanceType");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("after");
        QTest::addColumn<QString>("storedTwoPerSheet");
        QTest::addColumn<int>("message");   // 0 none, 1 the A4 one, 2 the chances one
        QTest::newRow("single A5 on") << 0 << "A5" << false << true << "S" << 0;
        QTest::newRow("single A5 off") << 0 << "A5" << true << false << "N" << 0;
        QTest::newRow("single A4") << 0 << "A4" << false << false << "" << 1;
        QTest::newRow("double A5") << 1 << "A5" << false << false << "" << 2;
    }
    void twoPerSheet()
    {
        QFETCH(int, chanceType);
        QFETCH(QString, paper);
        QFETCH(bool, ticked);
        QFETCH(bool, after);
        QFETCH(QString, storedTwoPerSheet);
        QFETCH(int, message);
        Event e;
        Designer d(e.db(), setup(20, chanceType, 3, paper));
        // Only single chance on A5 toggles the option, stored as S or N under USAR_2P. When it is
        // on, the prize count (3) goes under Premio_2P. A4 and double chance leave the setting
        // unwritten, read back here as "", and show their message.
        const TwoPerSheet r = d.pressTwoPerSheet(ticked);
        QCOMPARE(r.ticked, after);
        QCOMPARE(d.twoPerSheet, after ? 1 : 0);
        QCOMPARE(e.services.settings.value("USAR_2P").toString(), storedTwoPerSheet);
        if (storedTwoPerSheet == QLatin1String("S"))
            QCOMPARE(e.services.settings.value("Premio_2P").toInt(), 3);
        QCOMPARE(r.notices.size(), message ? 1 : 0);
        QCOMPARE(r.warnLabel, message == 2);
        if (message == 1)
            QVERIFY(r.notices.first().text.startsWith(QLatin1String("Caso queira imprimir 2 folhas")));
        if (message == 2)
            QVERIFY(r.notices.first().text.startsWith(QStringLiteral("Você está usando impressão em Dupla")));
    }

    void twoPerSheetComesBack_data()
    {
        QTest::addColumn<int>("chanceType");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<int>("prizeCount");
        QTest::addColumn<int>("twoPerSheet");
        QTest::newRow("single A5 same count") << 0 << "A5" << 3 << 1;
        QTest::newRow("other prize count") << 0 << "A5" << 4 << 0;
        QTest::newRow("A4") << 0 << "A4" << 3 << 0;
        QTest::newRow("double A5") << 1 << "A5" << 3 << 0;
        QTest::newRow("triple A5") << 2 << "A5" << 3 << 0;
    }
    void twoPerSheetComesBack()
    {
        QFETCH(int, chanceType);
        QFETCH(QString, paper);
        QFETCH(int, prizeCount);
        QFETCH(int, twoPerSheet);
        Event e;
        e.services.settings.setValue("USAR_2P", "S");
        e.services.settings.setValue("Premio_2P", 3);
        // The stored choice comes back on selection only for single chance on A5 with the same
        // prize count as stored.
        Designer d(e.db(), setup(20, chanceType, prizeCount, paper));
        d.selectPrize(0, true);
        QCOMPARE(d.twoPerSheet, twoPerSheet);
    }

    void printRange_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::newRow("ok") << "1" << "20" << "";
        // A DE of 0 is accepted. Empty or non-numeric fields, an ATÉ below DE, and an ATÉ above
        // the 50 prepared cards each give their own single message.
        QTest::newRow("de 0 accepted") << "0" << "50" << "";
        QTest::newRow("empty") << "" << "20" << "Campo DE: e ATÉ: tem que estar com algum número";
        QTest::newRow("not a number") << "1" << "2x" << "Campo DE: e ATÉ: tem que estar com algum número";
        QTest::newRow("5 to 4") << "5" << "4" << "O Campo ATÉ: obrigatoriamente tem que ser igual ou superior ao campo DE:";
        QTest::newRow("above prepared") << "1" << "51"
                                        << "Quantidade de cartelas socilitada é superior à quantidade preparada para o bingo";
    }
    void printRange()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        Event e;
        Designer d(e.db(), setup(20, 0, 3, "A4", 50));
        QCOMPARE(texts(d.checkPrintRange(from, to)), message.isEmpty() ? QStringList() : QStringList{message});
    }

    void barcodes_data()
    {
        QTest::addColumn<BarcodeChoice>("b1");
        QTest::addColumn<BarcodeChoice>("b2");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<int>>("stored");   // Nbarra1, Codbarra1_Lin, Codbarra1_Col, Nbarra2; empty: unchanged
        // Here barcode 1 stores 25 in Nbarra1. Position 100 is stored as 106, the same +6 as the
        // header row, and column 40 unchanged. The unused barcode 2 stores 0.
        QTest::newRow("1 at 25, 2 off") << BarcodeChoice{true, false, true, "100", "40"} << BarcodeChoice{} << SavedMessage
                                        << QList<int>{25, 106, 40, 0};
        QTest::newRow("1 without height")
            << BarcodeChoice{true, false, false, "100", "40"} << BarcodeChoice{}
            << "Favor, informe a opção ALTURA desejada ( 33 ou 25 ) do Código de Barra 1" << QList<int>{};
        // Barcode 1 is fine, barcode 2 lacks its height: nothing at all is stored.
        QTest::newRow("2 without height")
            << BarcodeChoice{true, true, false, "100", "40"} << BarcodeChoice{true, false, false, "300", "40"}
            << "Favor, informe a opção ALTURA desejada ( 33 ou 25 ) do Código de Barra 2" << QList<int>{};
        // An empty position text is refused before anything is stored.
        QTest::newRow("empty position") << BarcodeChoice{true, true, false, "", "40"} << BarcodeChoice{}
                                        << "Favor, informe a posição do Código de Barra 1" << QList<int>{};
    }
    void barcodes()
    {
        QFETCH(BarcodeChoice, b1);
        QFETCH(BarcodeChoice, b2);
        QFETCH(QString, message);
        QFETCH(QList<int>, stored);
        Event e;
        const QStringList before = e.dump("pos");
        Designer d(e.db(), setup(20, 0, 3));
        const Saved s = d.saveBarcodes({b1, b2}, false);
        QCOMPARE(texts(s.notices), QStringList{message});
        QCOMPARE(s.ok, !stored.isEmpty());
        if (stored.isEmpty()) {
            // A refused save must leave the pos table exactly as it was.
            QCOMPARE(e.dump("pos"), before);
            return;
        }
        const LayoutKey k = d.cardKey();
        QCOMPARE((QList<int>{e.field("pos", k, "Nbarra1").toInt(), e.field("pos", k, "Codbarra1_Lin").toInt(),
                             e.field("pos", k, "Codbarra1_Col").toInt(), e.field("pos", k, "Nbarra2").toInt()}),
                 stored);
        // Silent: the same save without the message.
        QVERIFY(d.saveBarcodes({b1, b2}, true).notices.isEmpty());
    }

    void checkLine()
    {
        Event e;
        const QStringList before = e.dump("pos");
        Designer doubleChance(e.db(), setup(20, 1, 3));
        doubleChance.selectPrize(0, true);
        // Double chance refuses the check line with a titled notice and no write. Single chance
        // stores the first value as Tipo_linha, the second as Pos_CT and the fourth as DL.
        const Saved refused = doubleChance.saveCheckLine({1, 900, 30, 27, 11});
        QVERIFY(!refused.ok);
        QCOMPARE(refused.notices.first().title, QStringLiteral("Linha de Conferência"));
        QCOMPARE(e.dump("pos"), before);

        Designer singleChance(e.db(), setup(20, 0, 3));
        singleChance.selectPrize(0, true);
        const Saved ok = singleChance.saveCheckLine({0, 900, 30, 260, 11});
        QCOMPARE(texts(ok.notices), QStringList{"Posição gravada!"});
        const LayoutKey k = singleChance.cardKey();
        QCOMPARE(e.field("pos", k, "Tipo_linha").toInt(), 0);
        QCOMPARE(e.field("pos", k, "Pos_CT").toInt(), 900);
        QCOMPARE(e.field("pos", k, "DL").toInt(), 260);
    }

    void pictures()
    {
        Event e;
        const QString good = e.folder.file("arte.png");
        QImage img(20, 20, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(good));
        // A .jpg file holding plain text, so the picture reader cannot read it.
        const QString bad = e.folder.file("quebrada.jpg");
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture at all");
        f.close();

        Designer d(e.db(), setup(20, 0, 2, "A5"));
        const PrizeLoad l = d.selectPrize(0, true);
        // A picture the reader refuses is not taken.
        const PictureChoice refused = d.takePicture(bad);
        QVERIFY(!refused.taken);
        QCOMPARE(refused.notices.size(), 1);
        QVERIFY(refused.notices.first().text.contains(bad));
        QVERIFY(d.backgroundFile.isEmpty());
        // A readable one is, in natural size, and the save stores it.
        QVERIFY(d.takePicture(good).taken);
        // A taken picture starts in mode N. The save then stores the card with mode E.
        QCOMPARE(d.backgroundMode, QStringLiteral("N"));
        CardLevel card = *l.card;
        card.backgroundFile = d.backgroundFile;
        card.backgroundMode = QStringLiteral("E");
        QVERIFY(d.save(card, 12, 0).ok);

        // The file goes missing: the opening names it and keeps path and mode for the save.
        QVERIFY(QFile::remove(good));
        Designer again(e.db(), setup(20, 0, 2, "A5"));
        // The stored file no longer exists. Opening reports it with its path but keeps the path
        // and mode E, so a later save does not lose them.
        const PictureChoice opened = again.openBackground();
        QVERIFY(!opened.taken);
        QVERIFY(opened.notices.first().text.contains(good));
        QCOMPARE(again.backgroundFile, good);
        QCOMPARE(again.backgroundMode, QStringLiteral("E"));

        // An unreadable stored picture opens without it, path kept, with a message.
        e.db().exec("UPDATE pos SET Imagem_fundo=? WHERE TOTAL_PREMIO=2 AND PREMIO=1 AND FORMATO='A5' AND TIPO='UNICA'", {bad});
        Designer third(e.db(), setup(20, 0, 2, "A5"));
        const PictureChoice unreadable = third.openBackground();
        QVERIFY(!unreadable.taken);
        QVERIFY(unreadable.notices.first().text.contains(bad));
        QCOMPARE(third.backgroundFile, bad);
    }
};

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
