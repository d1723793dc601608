// Positioned printing: which record and which grid each slot prints, where every item goes,
// the page set-up, the slots the designer enables, the refusals, and the printed sheets as a
// reader (pdftotext) and a barcode scanner (zbarimg) see them.

#include "app/session.h"
#include "app/tables.h"
#include "cardtestutil.h"
#include "designer/designer.h"
#include "designer/layout.h"
#include "platform/report/format.h"
#include "platform/report/output.h"
#include "platform/storage/database.h"
#include "posprint/positionedprint.h"
#include "testsupport.h"

#include <QImage>
#include <QPainter>
#include <QSqlQuery>
#include <QtTest>

using namespace orb;
using namespace orb::posprint;
using namespace orb::platform;

// Exercises the positioned-print module end to end. Each test opens a fresh event database through
// Event, may rewrite layout records with Event::set, and builds a PrintRequest with request(). It
// then drives a PositionedPrint holder through print(), which enables slots the way the designer
// does before calling build(). Checks read items of the resulting report by name with item(), or
// render the report to images or PDF and inspect them. Layout values are in tenths of a millimetre
// and are compared as 96-dpi pixels via px(). Registering Page as a metatype lets it be a QTest
// data column.
Q_DECLARE_METATYPE(orb::posprint::Page)

namespace {

// A connected event of a fresh installation: its layout tables hold the shipped rows.
struct Event {
    // Members are built in declaration order, so the test services and program folder exist before
    // the session is created and connected.
    test::TestServices services;
    test::ProgramFolder folder;
    app::Session session;
    // Each Event connects a new session database in its own program folder, so tests start from
    // the shipped layout rows and never see each other's edits.
    Event() { app::Session::connectDatabase(session.eventDatabase, folder.path()); }
    Database& db() { return *session.eventDatabase; }

    // Writes fields of the record of a key.
    void set(int model, const designer::LayoutKey& k, const QVariantMap& fields)
    {
        // One UPDATE per field, all matched on the same five key columns. A key with no row
        // updates nothing and reports no error, so a test that sets a missing key silently keeps
        // the shipped values.
        for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
            db().exec(QStringLiteral("UPDATE %1 SET %2=? WHERE TOTAL_PREMIO=? AND PREMIO=? AND FORMATO=? AND TIPO=? AND CONJ_PR=?")
                          .arg(app::tables::layoutTable(model).quoted(), quoteName(it.key())),
                      {it.value(), k.prizeCount, k.prize, k.paper, k.chanceType, k.chanceSet});
    }
    // Reads one column of the record picked by the same five key columns, from the same per-model
    // layout table that set() writes.
    QVariant get(int model, const designer::LayoutKey& k, const QString& field)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE TOTAL_PREMIO=? AND PREMIO=? AND FORMATO=? AND TIPO=? AND CONJ_PR=?")
                               .arg(quoteName(field), app::tables::layoutTable(model).quoted()),
                           {k.prizeCount, k.prize, k.paper, k.chanceType, k.chanceSet});
    }
};

// Defaults give an A4, one-card, vertical request over cards 1 to 20; tests change the range or
// backgrounds afterwards when they need to.
PrintRequest request(int model, int chanceType, int prizeCount, int slotCount, bool twoPerSheet = false,
                     const QString& paper = QStringLiteral("A4"), int orientation = 0)
{
    PrintRequest r;
    r.model = model;
    r.chanceType = chanceType;
    r.prizeCount = prizeCount;
    r.slotCount = slotCount;
    r.twoPerSheet = twoPerSheet;
    r.paper = paper;
    r.orientation = orientation;
    r.range = {1, 20};
    return r;
}

// As the designer's print button drives a holder.
PrintOutcome print(PositionedPrint& holder, Database& db, const PrintRequest& r)
{
    // All 15 slots of the page are disabled before slotCount are enabled. Without this, slots
    // enabled by an earlier print on the same holder would stay on, which fewerSlotsNextPrint
    // checks.
    holder.enableSlots(false, 15, r.twoPerSheet);
    holder.enableSlots(true, r.slotCount, r.twoPerSheet);
    return holder.build(db, r);
}

// Uses a holder made just for this request, so nothing from an earlier print can affect the
// outcome.
PrintOutcome print(Database& db, const PrintRequest& r)
{
    PositionedPrint holder(r.model);
    return print(holder, db, r);
}

// Looks up a detail item by name. A missing name ends the whole test program with qFatal instead
// of failing one test, so a wrong name stops everything.
const report::Item& item(const PrintOutcome& out, const QString& name)
{
    const report::Item* it = out.report.detail.item(name);
    if (!it)
        qFatal("no item %s", qPrintable(name));
    return *it;
}

// Converts tenths of a millimetre to 96-dpi pixels, since 254 tenths make an inch: 254 gives 96
// and 100 gives 37.8, rounded to 38.
int px(qreal tenths) { return qRound(tenths * 96.0 / 254.0); }
// Rounds position and size separately, so the width is rounded on its own and is not right minus
// left.
QRect pxOf(const report::Item& it) { return QRect(px(it.rect.x()), px(it.rect.y()), px(it.rect.width()), px(it.rect.height())); }

// Renders a slot plan as one space-separated token per slot. A placed slot becomes
// prize/set/suffix, and the two-argument arg fills %2 and %3 together. An unplaced slot becomes
// "-". A placed slot with an empty suffix ends in a slash, as in "1/C0/".
QString plan(const QList<SlotPlan>& slotList)
{
    QStringList out;
    for (const SlotPlan& s : slotList)
        out << (s.placed ? QStringLiteral("%1/%2/%3").arg(s.prize).arg(s.set, s.suffix) : QStringLiteral("-"));
    return out.join(QLatin1Char(' '));
}

// Builds a grid-record key, turning the numeric chance type into the word the layout table stores.
designer::LayoutKey key(int prizeCount, int prize, const QString& paper, int chanceType, const QString& set)
{
    return {prizeCount, prize, paper, designer::chanceTypeWord(chanceType), set};
}

// A dark JPEG, so the barcodes must bring their own white.
QString darkPicture(const QString& folder)
{
    // 400 by 560 pixels of dark fill crossed by lighter lines every 23 pixels, so a barcode
    // without its own white background would sit on a busy dark image.
    QImage img(400, 560, QImage::Format_RGB32);
    img.fill(QColor(40, 40, 60));
    QPainter p(&img);
    p.setPen(QPen(QColor(90, 90, 120), 6));
    for (int x = 0; x < 400; x += 23)
        p.drawLine(x, 0, 400 - x, 560);
    p.end();
    const QString file = folder + QStringLiteral("/fundo.jpg");
    // Always written as fundo.jpg, so a second call in the same folder replaces the first picture.
    img.save(file, "JPG");
    return file;
}

} // namespace

class TestPositionedPrint : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the expected plan string for a chance type, prize count, slot count and page.
    void slotPlans_data()
    {
        QTest::addColumn<int>("chanceType");
        QTest::addColumn<int>("prizeCount");
        QTest::addColumn<int>("slotCount");
        QTest::addColumn<Page>("page");
        QTest::addColumn<QString>("expected");
        QTest::newRow("traditional 5") << 0 << 5 << 5 << Page::OneCard << "1/C0/ 2/C0/ 3/C0/ 4/C0/ 5/C0/";
        // With a double chance the first prizeCount slots take set C1 with no suffix, and the next
        // prizeCount take C2 with suffix C2. So 3 prizes fill 6 slots.
        QTest::newRow("double 3") << 1 << 3 << 6 << Page::OneCard << "1/C1/ 2/C1/ 3/C1/ 1/C2/C2 2/C2/C2 3/C2/C2";
        QTest::newRow("triple 5") << 2 << 5 << 15 << Page::OneCard
                                  << "1/C1/ 2/C1/ 3/C1/ 4/C1/ 5/C1/ 1/C2/C2 2/C2/C2 3/C2/C2 4/C2/C2 5/C2/C2 "
                                     "1/C3/C3 2/C3/C3 3/C3/C3 4/C3/C3 5/C3/C3";
        // The one-card page has room for 15 slots. A 16th slot requested past that comes out as
        // "-".
        QTest::newRow("slot 16 one card") << 2 << 5 << 16 << Page::OneCard
                                          << "1/C1/ 2/C1/ 3/C1/ 4/C1/ 5/C1/ 1/C2/C2 2/C2/C2 3/C2/C2 4/C2/C2 5/C2/C2 "
                                             "1/C3/C3 2/C3/C3 3/C3/C3 4/C3/C3 5/C3/C3 -";
        // The two-per-sheet page places at most 6 slots. Of 8 requested for 8 prizes, prizes 7 and
        // 8 get no slot.
        QTest::newRow("8 two per sheet") << 0 << 8 << 8 << Page::TwoPerSheet << "1/C0/ 2/C0/ 3/C0/ 4/C0/ 5/C0/ 6/C0/ - -";
    }
    void slotPlans()
    {
        QFETCH(int, chanceType);
        QFETCH(int, prizeCount);
        QFETCH(int, slotCount);
        QFETCH(Page, page);
        QFETCH(QString, expected);
        // slotPlan is a free function, so the plan is checked without any database or holder.
        QCOMPARE(plan(slotPlan(chanceType, prizeCount, slotCount, page)), expected);
    }

    // A cell shows its chance's field at its column's left and its row's top.
    void cellsPerModel_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("chanceType");
        QTest::addColumn<int>("prizeCount");
        QTest::addColumn<int>("slotCount");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("prize");
        QTest::addColumn<QString>("set");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        // Cell names read slot, column and number index. The column and row follow from the index
        // with model/5 rows per column. For A8 of model 15 that is column (8-1)/3+1 = 3 and row
        // (8-1)%3+1 = 2. For A13 of model 25 it is column 12/5+1 = 3 and row 12%5+1 = 3. Slot 12
        // of a triple with 5 prizes is the second slot of C3, hence prize 2.
        QTest::newRow("75x15 triple") << 15 << 2 << 5 << 15 << "P12_C3_A8" << "A8C3" << 2 << "C3" << 3 << 2;
        QTest::newRow("75x25 triple") << 25 << 2 << 5 << 15 << "P15_C3_A13" << "A13C3" << 5 << "C3" << 3 << 3;
        QTest::newRow("75x25 last row") << 25 << 0 << 3 << 3 << "P3_C5_A25" << "A25" << 3 << "C0" << 5 << 5;
        QTest::newRow("75x20 double") << 20 << 1 << 3 << 6 << "P4_C2_A7" << "A7C2" << 1 << "C2" << 2 << 3;
        QTest::newRow("75x15 traditional") << 15 << 0 << 4 << 4 << "P4_C5_A15" << "A15" << 4 << "C0" << 5 << 3;
    }
    void cellsPerModel()
    {
        QFETCH(int, model);
        QFETCH(int, chanceType);
        QFETCH(int, prizeCount);
        QFETCH(int, slotCount);
        QFETCH(QString, cell);
        QFETCH(QString, field);
        QFETCH(int, prize);
        QFETCH(QString, set);
        QFETCH(int, column);
        QFETCH(int, row);
        // Font size and colour are written into this one slot's grid record, so the checks below
        // show that the cell reads its own record and not a neighbour's.
        Event e;
        const auto k = key(prizeCount, prize, QStringLiteral("A4"), chanceType, set);
        e.set(model, k, {{QStringLiteral("FONTE"), 17}, {QStringLiteral("COR"), 0x0000FF}});
        const PrintOutcome out = print(e.db(), request(model, chanceType, prizeCount, slotCount));
        QVERIFY(out.printed);
        const report::Item& it = item(out, cell);
        QCOMPARE(it.field, field);
        QVERIFY(it.visible);
        // The expected position is read back from the same record's COLn and LINHAn values, so the
        // check holds whatever the shipped layout contains. Every cell is expected to be 36 by 33
        // pixels.
        QCOMPARE(pxOf(it), QRect(e.get(model, k, QStringLiteral("COL%1").arg(column)).toInt(),
                                 e.get(model, k, QStringLiteral("LINHA%1").arg(row)).toInt(), 36, 33));
        QCOMPARE(it.font.pointSizeF(), 17.0);
        QCOMPARE(it.color, QColor(255, 0, 0));   // 0x00BBGGRR
        QVERIFY(it.alignment & Qt::AlignHCenter);
    }

    // The first column holds numbers below 10: they print with two digits.
    void twoDigits_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("7 first column") << 15 << "A1" << 7 << "07";
        QTest::newRow("3 third chance") << 25 << "A2C3" << 3 << "03";
        QTest::newRow("17 second column") << 15 << "A4" << 17 << "17";
        QTest::newRow("60 fourth column") << 20 << "A14" << 60 << "60";
    }
    void twoDigits()
    {
        QFETCH(int, model);
        QFETCH(QString, field);
        QFETCH(int, value);
        QFETCH(QString, shown);
        Event e;
        // Triple chance, one prize, three slots, so fields of every chance, such as A2C3, appear
        // among the items.
        const PrintOutcome out = print(e.db(), request(model, 2, 1, 3));
        QVERIFY(out.printed);
        bool seen = false;
        for (const report::Item& it : out.report.detail.items)
            if (it.field == field) {
                // Only the item's format is checked, by formatting the given value with it. No
                // card data is read.
                QCOMPARE(report::formatValue(value, it.format), shown);
                seen = true;
            }
        QVERIFY(seen);
    }

    // Card numbers, barcodes and the check line from the card-level record, on both pages.
    void offsets_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("twoPerSheet");
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("expected");   // x, y; width and height when not 0
        QTest::addColumn<bool>("visible");
        // Shared check-line settings. The expected x is Pos_LL plus (n-1) times DL, and y comes
        // out 5 pixels below Pos_CT. With DL 32 the 20th number is at 35 + 19·32 = 643, and the
        // 15th at 35 + 14·32 = 483.
        const QVariantMap line{{"Tipo_linha", 1}, {"Pos_CT", 900}, {"Pos_LL", 35}, {"DL", 32}, {"Fonte_conf", 10}};
        // On the one-card page the header box is expected 4 pixels left of CAB_COL (300 gives 296)
        // and 41 pixels tall. On the two-per-sheet page it sits at CAB_COL itself and is 37 tall.
        QTest::newRow("header one card") << 20 << false << QVariantMap{{"CAB_COL", 300}, {"CAB_LIN", 50}} << "DB_CART1" << QRect(296, 50, 150, 41) << true;
        QTest::newRow("header two per sheet") << 20 << true << QVariantMap{{"CAB_COL", 300}, {"CAB_LIN", 50}} << "DB_CART1_2P" << QRect(300, 50, 150, 37) << true;
        QTest::newRow("footer one card") << 15 << false << QVariantMap{{"ROD_COL", 400}, {"ROD_LIN", 980}} << "DB_CART2" << QRect(400, 980, 150, 41) << true;
        // On the two-per-sheet page the footer is expected 6 pixels above ROD_LIN (980 gives 974).
        // The one-card footer sits exactly at ROD_COL and ROD_LIN.
        QTest::newRow("footer two per sheet") << 25 << true << QVariantMap{{"ROD_COL", 400}, {"ROD_LIN", 980}} << "DB_CART2_2P" << QRect(400, 974, 150, 37) << true;
        QTest::newRow("check line 20th") << 20 << false << line << "L_A20" << QRect(643, 905, 25, 25) << true;
        QTest::newRow("check line 15th") << 15 << false << line << "L_A15" << QRect(483, 905, 25, 25) << true;
        QVariantMap dl20 = line;
        dl20["DL"] = 20;
        // With DL 20 the 25th number lands at 35 + 24·20 = 515, on the two-per-sheet page of model
        // 25.
        QTest::newRow("check line 25th") << 25 << true << dl20 << "L_A25_2P" << QRect(515, 905, 25, 25) << true;
        QVariantMap dl300 = line;
        dl300["DL"] = 300;
        // DL 300 acts as 300 - 256 = 44, so the second number sits at 35 + 44 = 79.
        QTest::newRow("DL modulo 256") << 20 << false << dl300 << "L_A2" << QRect(79, 905, 25, 25) << true;
        QVariantMap off = line;
        off["Tipo_linha"] = 0;
        // With Tipo_linha 0 the check line is expected hidden; position is not compared for hidden
        // items.
        QTest::newRow("check line off") << 20 << false << off << "L_A1" << QRect(35, 905, 25, 25) << false;
        // Nbarra1 0 hides the header barcode. An empty expected rectangle is never compared
        // because the item is invisible.
        QTest::newRow("barcode 1 off") << 20 << false << QVariantMap{{"Nbarra1", 0}} << "cod_barra_cab" << QRect() << false;
        // A barcode's height equals its Nbarra value; width 0 here means the width goes unchecked.
        QTest::newRow("barcode 2 at 30") << 15 << false << QVariantMap{{"Nbarra2", 30}, {"Codbarra2_Col", 60}, {"Codbarra2_Lin", 1000}}
                                         << "cod_barra_rod" << QRect(60, 1000, 0, 30) << true;
        QTest::newRow("barcode 1 two per sheet") << 25 << true << QVariantMap{{"Nbarra1", 40}, {"Codbarra1_Col", 20}, {"Codbarra1_Lin", 10}}
                                                 << "cod_barra_cab_2P" << QRect(20, 10, 0, 40) << true;
    }
    void offsets()
    {
        QFETCH(int, model);
        QFETCH(bool, twoPerSheet);
        QFETCH(QVariantMap, fields);
        QFETCH(QString, name);
        QFETCH(QRect, expected);
        QFETCH(bool, visible);
        Event e;
        // Two-per-sheet sheets are requested on A5, so the card-level record written must be the
        // A5 one.
        const QString paper = twoPerSheet ? QStringLiteral("A5") : QStringLiteral("A4");
        e.set(model, designer::cardLevelKey(3, paper, 0), fields);
        const PrintOutcome out = print(e.db(), request(model, 0, 3, 3, twoPerSheet, paper));
        QVERIFY(out.printed);
        const report::Item& it = item(out, name);
        QCOMPARE(it.visible, visible);
        // Position is compared only for visible items.
        if (!visible)
            return;
        const QRect got = pxOf(it);
        QCOMPARE(got.topLeft(), expected.topLeft());
        // A zero width or height in the expected rectangle skips that dimension.
        if (expected.width())
            QCOMPARE(got.width(), expected.width());
        if (expected.height())
            QCOMPARE(got.height(), expected.height());
    }

    void pageSetup_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<bool>("twoPerSheet");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("a5");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QSize>("band");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QRect>("box");
        // Band is the printable width divided by the column count, and the detail height, both in
        // pixels. Box is the stretched background picture.
        QTest::newRow("vertical A4") << 0 << "A4" << false << false << false << 1 << QSize(794, 1123) << "QR_IMG_FUNDOA4" << QRect(25, 27, 746, 1050);
        QTest::newRow("horizontal A4") << 1 << "A4" << false << true << false << 1 << QSize(1123, 794) << "QR_IMG_FUNDOA4" << QRect(32, 34, 1052, 730);
        QTest::newRow("vertical A5") << 0 << "A5" << false << false << true << 1 << QSize(559, 794) << "QR_IMG_FUNDOA5" << QRect(32, 27, 502, 722);
        QTest::newRow("horizontal A5") << 1 << "A5" << false << true << true << 1 << QSize(794, 559) << "QR_IMG_FUNDOA5" << QRect(30, 28, 730, 502);
        // A vertical two-per-sheet request yields a landscape page with two columns of about 561
        // by 793 pixels. The paper is not reported as A5, and the A5 two-per-sheet background item
        // is used.
        QTest::newRow("vertical two per sheet") << 0 << "A5" << true << true << false << 2 << QSize(561, 793) << "QR_IMG_FUNDOA5_2P" << QRect(35, 32, 502, 722);
        // A horizontal two-per-sheet request yields a portrait page with one 794 by 560 band.
        QTest::newRow("horizontal two per sheet") << 1 << "A5" << true << false << false << 1 << QSize(794, 560) << "QR_IMG_FUNDOA5_2P" << QRect(35, 32, 722, 501);
    }
    void pageSetup()
    {
        QFETCH(int, orientation);
        QFETCH(QString, paper);
        QFETCH(bool, twoPerSheet);
        QFETCH(bool, landscape);
        QFETCH(bool, a5);
        QFETCH(int, columns);
        QFETCH(QSize, band);
        QFETCH(QString, picture);
        QFETCH(QRect, box);
        Event e;
        QTemporaryDir dir;
        PrintRequest r = request(20, 0, 2, 2, twoPerSheet, paper, orientation);
        // Both backgrounds point to the same dark picture, so whichever paper is used has one to
        // show.
        r.backgroundA4 = r.backgroundA5 = darkPicture(dir.path());
        r.backgroundMode = QStringLiteral("E");
        const PrintOutcome out = print(e.db(), r);
        QVERIFY(out.printed);
        const report::PageSetup& page = out.report.page;
        QCOMPARE(page.orientation == report::Orientation::Landscape, landscape);
        QCOMPARE(page.paper == report::Paper::A5, a5);
        QCOMPARE(page.columns, columns);
        const QSizeF sheet = page.size();
        // The band width is the sheet width minus both margins, shared among the columns. For one
        // vertical A4 column that is 794 pixels.
        QCOMPARE(QSize(px((sheet.width() - page.leftMargin - page.rightMargin) / columns), px(out.report.detail.height)), band);
        // Only the one-card page starts a new page after each card. Two-per-sheet bands share a
        // page.
        QCOMPARE(out.report.detail.newPage, !twoPerSheet);
        const report::Item& it = item(out, picture);
        QVERIFY(it.visible);
        QCOMPARE(it.fit, report::ImageFit::Stretch);
        QCOMPARE(pxOf(it), box);
        QCOMPARE(out.report.caption, QStringLiteral("Visualização de Cartelas"));
    }

    // One holder prints a horizontal two-per-sheet sheet and then a vertical one: the second is
    // as if it were the first print of the run.
    void nothingCarriesOver()
    {
        Event e;
        // One holder is reused for a horizontal print and then a vertical one. Its outcome is
        // compared item by item with a fresh holder's, so any state left by the first print would
        // show as a difference.
        PositionedPrint holder(20);
        const PrintOutcome first = print(holder, e.db(), request(20, 0, 2, 2, true, QStringLiteral("A5"), 1));
        QCOMPARE(first.report.page.columns, 1);
        const PrintOutcome again = print(holder, e.db(), request(20, 0, 2, 2, true, QStringLiteral("A5"), 0));
        const PrintOutcome fresh = print(e.db(), request(20, 0, 2, 2, true, QStringLiteral("A5"), 0));
        QCOMPARE(again.report.page.columns, 2);
        QCOMPARE(again.report.page.orientation, report::Orientation::Landscape);
        // Item lists are compared by index, so the order of items must match as well as their
        // content.
        QCOMPARE(again.report.detail.height, fresh.report.detail.height);
        QCOMPARE(again.report.detail.items.size(), fresh.report.detail.items.size());
        for (int i = 0; i < fresh.report.detail.items.size(); ++i) {
            QCOMPARE(again.report.detail.items[i].name, fresh.report.detail.items[i].name);
            QCOMPARE(again.report.detail.items[i].rect, fresh.report.detail.items[i].rect);
            QCOMPARE(again.report.detail.items[i].visible, fresh.report.detail.items[i].visible);
        }
    }

    void showSlots_data()
    {
        QTest::addColumn<QList<int>>("calls");   // enable, count, twoPerSheet; three numbers a call
        QTest::addColumn<QList<int>>("oneCard");  // enabled slots
        QTest::addColumn<QList<int>>("twoPerSheet");
        QTest::newRow("count 0") << QList<int>{1, 0, 0} << QList<int>{} << QList<int>{};
        // Enabling counts above 15 stops at slot 15. Slots 0 and 16 are probed and never expected
        // enabled.
        QTest::newRow("20 stops at 15") << QList<int>{1, 20, 0} << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15} << QList<int>{};
        // Enabling and disabling the two-per-sheet page leaves the one-card page's four slots as
        // they were.
        QTest::newRow("two per sheet leaves one card") << QList<int>{1, 4, 0, 1, 15, 1, 0, 15, 1}
                                                       << QList<int>{1, 2, 3, 4} << QList<int>{};
        // Enabling 3 after 5 leaves 4 and 5 on unless all 15 are disabled in between, as print()
        // does.
        QTest::newRow("5 then 3") << QList<int>{0, 15, 0, 1, 5, 0, 0, 15, 0, 1, 3, 0} << QList<int>{1, 2, 3} << QList<int>{};
        // On the two-per-sheet page, enabling 8 stops at slot 6.
        QTest::newRow("two per sheet 8") << QList<int>{1, 8, 1} << QList<int>{} << QList<int>{1, 2, 3, 4, 5, 6};
    }
    void showSlots()
    {
        QFETCH(QList<int>, calls);
        QFETCH(QList<int>, oneCard);
        QFETCH(QList<int>, twoPerSheet);
        PositionedPrint holder(25);
        // Calls are read three numbers at a time. A trailing group shorter than three is ignored.
        for (int i = 0; i + 2 < calls.size(); i += 3)
            holder.enableSlots(calls[i] != 0, calls[i + 1], calls[i + 2] != 0);
        QList<int> one, two;
        for (int s = 0; s <= 16; ++s) {
            if (holder.slotEnabled(Page::OneCard, s))
                one << s;
            if (holder.slotEnabled(Page::TwoPerSheet, s))
                two << s;
        }
        QCOMPARE(one, oneCard);
        QCOMPARE(two, twoPerSheet);
    }

    // A print of 5 slots and then one of 3: slots 4 and 5 no longer print.
    void fewerSlotsNextPrint()
    {
        Event e;
        PositionedPrint holder(20);
        // P5_C1_A1 is slot 5's first cell, visible while five slots print.
        QVERIFY(item(print(holder, e.db(), request(20, 0, 5, 5)), "P5_C1_A1").visible);
        // The second print enables only three slots on the same holder, so the items of slots 4
        // and 5 still exist but must be hidden.
        const PrintOutcome second = print(holder, e.db(), request(20, 0, 3, 3));
        QVERIFY(item(second, "P3_C5_A20").visible);
        QVERIFY(!item(second, "P4_C1_A1").visible);
        QVERIFY(!item(second, "P5_C1_A1").visible);
    }

    // A record the sheet needs is missing: the operator is told which, and nothing prints.
    void missingRecord_data()
    {
        QTest::addColumn<bool>("cardLevel");
        QTest::addColumn<bool>("twoPerSheet");
        QTest::newRow("grid record") << false << false;
        QTest::newRow("card-level record") << true << false;
        QTest::newRow("two per sheet grid") << false << true;
    }
    void missingRecord()
    {
        QFETCH(bool, cardLevel);
        QFETCH(bool, twoPerSheet);
        Event e;
        const QString paper = twoPerSheet ? QStringLiteral("A5") : QStringLiteral("A4");
        const int chanceType = twoPerSheet ? 0 : 1;
        // The grid case removes prize 2 of the second set of a double chance, or prize 2 of C0 on
        // the two-per-sheet page. The card-level case removes the record that carries card numbers
        // and barcodes.
        const designer::LayoutKey k = cardLevel ? designer::cardLevelKey(3, paper, chanceType)
                                                : key(3, 2, paper, chanceType, twoPerSheet ? QStringLiteral("C0") : QStringLiteral("C2"));
        // The row is deleted straight from the pos table with the same five key columns the
        // helpers match on.
        e.db().exec(QStringLiteral("DELETE FROM pos WHERE TOTAL_PREMIO=? AND PREMIO=? AND FORMATO=? AND TIPO=? AND CONJ_PR=?"),
                    {k.prizeCount, k.prize, k.paper, k.chanceType, k.chanceSet});
        // Model 20 reads layouts from the pos table. A double chance with 3 prizes needs 6 slots,
        // so the deleted prize-2 C2 record is one the sheet uses.
        const PrintOutcome out = print(e.db(), request(20, chanceType, 3, twoPerSheet ? 3 : 6, twoPerSheet, paper));
        QVERIFY(!out.printed);
        QCOMPARE(out.notices.size(), 1);
        QCOMPARE(out.notices[0].text, QStringLiteral("O registro de posições (%1) não existe na tabela pos.DB. Nada foi impresso.")
                                          .arg(k.describe()));
    }

    void twoPerSheetNeedsSingleChance_data()
    {
        QTest::addColumn<int>("chanceType");
        QTest::newRow("double") << 1;
        QTest::newRow("triple") << 2;
    }
    void twoPerSheetNeedsSingleChance()
    {
        QFETCH(int, chanceType);
        Event e;
        // The slot count covers every chance: 4 for a double and 6 for a triple with 2 prizes. The
        // refusal comes from the chance type alone.
        const PrintOutcome out = print(e.db(), request(15, chanceType, 2, 2 * (chanceType + 1), true, QStringLiteral("A5")));
        QVERIFY(!out.printed);
        QCOMPARE(out.notices.size(), 1);
        QCOMPARE(out.notices[0].text, designer::TwoPerSheetChancesMessage);
    }

    // Double chance: the check line, card numbers and barcodes come from the card-level record
    // whatever the designer showed last; colours apply on the two-per-sheet page too.
    void cardLevelRecordAndColours()
    {
        Event e;
        const auto cardKey = designer::cardLevelKey(2, QStringLiteral("A4"), 1);
        const auto second = key(2, 1, QStringLiteral("A4"), 1, QStringLiteral("C2"));
        // The card-level record enables the check line at x 35 and puts the header at 500. The C2
        // record below disables the line and moves both, so the values seen show which record was
        // read.
        e.set(20, cardKey, {{"Tipo_linha", 1}, {"Pos_LL", 35}, {"Pos_CT", 900}, {"DL", 30}, {"Fonte_conf", 9}, {"CAB_COL", 500}});
        e.set(20, second, {{"Tipo_linha", 0}, {"Pos_LL", 400}, {"CAB_COL", 100}});
        const PrintOutcome out = print(e.db(), request(20, 1, 2, 4));
        QVERIFY(item(out, "L_A1").visible);
        QCOMPARE(pxOf(item(out, "L_A1")).x(), 35);
        // CAB_COL 500 appears 4 pixels to the left on the one-card page, as in the header offset
        // rows.
        QCOMPARE(pxOf(item(out, "DB_CART1")).x(), 496);

        const auto a5 = designer::cardLevelKey(2, QStringLiteral("A5"), 0);
        // COR colours the cells and COR_CR the card numbers. Both are stored with red in the low
        // byte, so 0x00FF00 stays green and 0x0000FF becomes red.
        e.set(20, a5, {{"COR", 0x00FF00}, {"COR_CR", 0x0000FF}});
        const PrintOutcome two = print(e.db(), request(20, 0, 2, 2, true, QStringLiteral("A5")));
        QCOMPARE(item(two, "P1_C1_A1_2P").color, QColor(0, 255, 0));
        QCOMPARE(item(two, "DB_CART1_2P").color, QColor(255, 0, 0));
        QCOMPARE(item(two, "DB_CART2_2P").color, QColor(255, 0, 0));
    }

    // The card table cannot be read: a message, no preview.
    void databaseError()
    {
        Event e;
        // Removing model 25's card table makes the card query fail, and the outcome must carry one
        // notice and no report.
        e.db().exec(QStringLiteral("DROP TABLE cartelas25"));
        const PrintOutcome out = print(e.db(), request(25, 0, 2, 2));
        QVERIFY(!out.printed);
        QCOMPARE(out.notices.size(), 1);
        QVERIFY(out.notices[0].text.startsWith(QStringLiteral("Não foi possível ler as posições ou as cartelas")));
    }

    // Two per sheet: what a layout puts beyond a card's half of the sheet is cut, even where
    // no second card covers it.
    void twoPerSheetCutsAtTheBand()
    {
        Event e;
        // One prepared card is enough to render a single sheet.
        test::fillCards(e.db(), 20, 1);
        const auto k = key(2, 1, QStringLiteral("A5"), 0, QStringLiteral("C0"));
        // Moving the first row to 600 pixels puts it below the 560-pixel band of a horizontal
        // two-per-sheet sheet, as pageSetup shows.
        e.set(20, k, {{"LINHA1", 600}});
        PrintRequest r = request(20, 0, 2, 2, true, QStringLiteral("A5"), 1);
        r.range = {1, 1};
        const PrintOutcome out = print(e.db(), r);
        QVERIFY(out.printed);
        QCOMPARE(pxOf(item(out, "P1_C1_A1_2P")).y(), 600);
        // Rendering at 96 dpi makes image pixels match the px() units used for item positions.
        const QImage page = report::ReportRenderer(out.report).renderPage(0, 96);
        // The scanned strip runs from the first column's left edge to the fifth column's left edge
        // plus the 36-pixel cell width.
        const int left = e.get(20, k, QStringLiteral("COL1")).toInt(), right = e.get(20, k, QStringLiteral("COL5")).toInt() + 36;
        int ink = 0;
        // 33 rows is the cell height. Any non-white pixel there would be ink that escaped the
        // band.
        for (int y = 600; y < 633; ++y)
            for (int x = left; x < right; ++x)
                ink += page.pixelColor(x, y) != QColor(Qt::white);
        QCOMPARE(ink, 0);
        // The second row, inside the band, prints.
        int rowTwo = 0;
        const int top = e.get(20, k, QStringLiteral("LINHA2")).toInt();
        for (int y = top; y < top + 33; ++y)
            for (int x = left; x < right; ++x)
                rowTwo += page.pixelColor(x, y) != QColor(Qt::white);
        QVERIFY(rowTwo > 0);
    }

    // A range without prepared cards still gives one blank sheet.
    void emptyRangePrintsOneSheet()
    {
        Event e;
        // Cards 1 to 5 are listed, so the range 1 to 5 holds no prepared card.
        test::fillCards(e.db(), 20, 5, {1, 2, 3, 4, 5});
        PrintRequest r = request(20, 0, 2, 2);
        r.range = {1, 5};
        const PrintOutcome out = print(e.db(), r);
        QVERIFY(out.printed);
        // No card printed, yet the report still renders one page.
        QCOMPARE(out.cards, 0);
        QCOMPARE(report::ReportRenderer(out.report).pageCount(), 1);
    }

    // The sheets as a reader sees them: every number in its cell, centred; the card numbers in
    // their boxes; exactly the prepared cards of the range, in card order.
    void printedNumbers_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("chanceType");
        QTest::addColumn<int>("prizeCount");
        QTest::addColumn<bool>("twoPerSheet");
        QTest::newRow("75x20 double") << 20 << 1 << 2 << false;
        QTest::newRow("75x15 triple") << 15 << 2 << 1 << false;
        QTest::newRow("75x25 traditional") << 25 << 0 << 2 << false;
        QTest::newRow("75x20 two per sheet") << 20 << 0 << 2 << true;
        QTest::newRow("75x15 two per sheet") << 15 << 0 << 3 << true;
        QTest::newRow("75x25 two per sheet") << 25 << 0 << 1 << true;
    }
    void printedNumbers()
    {
        QFETCH(int, model);
        QFETCH(int, chanceType);
        QFETCH(int, prizeCount);
        QFETCH(bool, twoPerSheet);
        Event e;
        // Twelve cards with 4 and 7 listed. The range 3 to 9 then prints 3, 5, 6, 8 and 9, which
        // shows the listed cards are left out.
        test::fillCards(e.db(), model, 12, {4, 7});
        const QString paper = twoPerSheet ? QStringLiteral("A5") : QStringLiteral("A4");
        PrintRequest r = request(model, chanceType, prizeCount, prizeCount * (chanceType + 1), twoPerSheet, paper);
        // The range starts at 3, so cards 1 and 2 must also be absent from the PDF.
        r.range = {3, 9};
        const PrintOutcome out = print(e.db(), r);
        QVERIFY(out.printed);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("cartelas.pdf"));
        QVERIFY(report::writePdf(out.report, pdf));
        const QList<test::PdfPage> pages = test::pdfWords(pdf);
        const QList<int> expected{3, 5, 6, 8, 9};
        // Five cards give five one-card pages, or three two-per-sheet pages, since ceil(5/2) is 3.
        QCOMPARE(pages.size(), twoPerSheet ? 3 : 5);

        const cards::CardModel& m = *cards::CardModel::forModel(model);
        const qreal pt = 0.75;   // points per pixel
        // On two-per-sheet pages each card owns half of the page width. The second card on a page
        // is shifted by bandW.
        const qreal bandW = twoPerSheet ? pages[0].size.width() / 2 : 0;
        int checked = 0;
        for (int c = 0; c < expected.size(); ++c) {
            const int card = expected[c];
            const int pageIndex = twoPerSheet ? c / 2 : c;
            // Card c goes to page c/2 at half c%2. Card index 3 (card 8) lands on page 1, right
            // half.
            const QPointF origin(twoPerSheet ? (c % 2) * bandW : 0, 0);
            const test::PdfPage& page = pages[pageIndex];
            QSqlQuery q = e.db().exec(QStringLiteral("SELECT * FROM %1 WHERE Cartela=?").arg(m.cardTable().quoted()), {card});
            QVERIFY(q.next());
            // Card numbers: both of them, inside their boxes.
            int numbers = 0;
            for (const char* base : {"DB_CART1", "DB_CART2"}) {
                // Each card number box must contain the card's number text. Both boxes together
                // must count exactly two matches.
                const report::Item& it = item(out, itemName(base, twoPerSheet ? Page::TwoPerSheet : Page::OneCard));
                const QRectF box(origin + QPointF(px96ToPt(it.rect.x()), px96ToPt(it.rect.y())),
                                 QSizeF(px96ToPt(it.rect.width()), px96ToPt(it.rect.height())));
                for (const test::PdfWord& w : page.words)
                    if (w.text == cards::cardBarcode(card) && box.adjusted(-1, -1, 1, 1).contains(w.box))
                        ++numbers;
            }
            QCOMPARE(numbers, 2);
            // Every cell of every printed slot shows its number inside its box, centred across it.
            const Page pg = twoPerSheet ? Page::TwoPerSheet : Page::OneCard;
            // Same plan the printer used, so only placed slots are checked and an unplaced one is
            // skipped.
            const QList<SlotPlan> slotList = slotPlan(chanceType, prizeCount, prizeCount * (chanceType + 1), pg);
            for (int s = 1; s <= slotList.size(); ++s) {
                if (!slotList[s - 1].placed)
                    continue;
                for (int n = 1; n <= m.n; ++n) {
                    const report::Item& it = item(out, cellName(model, pg, s, n));
                    // The expected text is the card's database value formatted with the cell's
                    // format, so two-digit padding is part of the match.
                    const QString text = report::formatValue(q.value(it.field), it.format);
                    // Item geometry in tenths of a millimetre becomes PDF points, offset by the
                    // card's half, to meet the words pdftotext reports.
                    const QRectF box(origin + QPointF(px96ToPt(it.rect.x()), px96ToPt(it.rect.y())),
                                     QSizeF(px96ToPt(it.rect.width()), px96ToPt(it.rect.height())));
                    bool found = false;
                    for (const test::PdfWord& w : page.words) {
                        // Matches need equal text and a word box inside the cell widened by one
                        // point on each side. Another cell showing the same number elsewhere does
                        // not match.
                        if (w.text != text || !box.adjusted(-1, -1, 1, 1).contains(w.box))
                            continue;
                        // Every matching word must be centred within one point of the cell's
                        // horizontal centre.
                        QVERIFY2(qAbs(w.box.center().x() - box.center().x()) < 1.0,
                                 qPrintable(QStringLiteral("%1 of card %2").arg(it.name).arg(card)));
                        found = true;
                    }
                    QVERIFY2(found, qPrintable(QStringLiteral("%1 (%2) of card %3").arg(it.name, text).arg(card)));
                    ++checked;
                }
            }
            Q_UNUSED(pt);
        }
        QVERIFY(checked > 0);
        // Nothing but the range's prepared cards.
        QSet<QString> all;
        // Every six-character word on every page is taken as a card number, so any stray card
        // would show up in the set.
        for (const test::PdfPage& p : pages)
            for (const test::PdfWord& w : p.words)
                if (w.text.size() == 6)
                    all.insert(w.text);
        QCOMPARE(all, (QSet<QString>{"000003", "000005", "000006", "000008", "000009"}));
    }

    // Over a dark background with both barcodes on, each sheet decodes to the card numbers it
    // prints, once per barcode.
    void barcodesRead_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("twoPerSheet");
        QTest::newRow("75x20 one card") << 20 << false;
        QTest::newRow("75x25 two per sheet") << 25 << true;
    }
    void barcodesRead()
    {
        QFETCH(int, model);
        QFETCH(bool, twoPerSheet);
        Event e;
        QTemporaryDir dir;
        // Six cards with card 2 listed, so the range 1 to 5 prints 1, 3, 4 and 5.
        test::fillCards(e.db(), model, 6, {2});
        const QString paper = twoPerSheet ? QStringLiteral("A5") : QStringLiteral("A4");
        // Height 33 for both barcodes in the card-level record turns them on.
        e.set(model, designer::cardLevelKey(2, paper, 0), {{"Nbarra1", 33}, {"Nbarra2", 33}});
        PrintRequest r = request(model, 0, 2, 2, twoPerSheet, paper);
        r.range = {1, 5};
        r.backgroundA4 = r.backgroundA5 = darkPicture(dir.path());
        r.backgroundMode = QStringLiteral("E");
        const PrintOutcome out = print(e.db(), r);
        QVERIFY(out.printed);
        const QString pdf = dir.filePath(QStringLiteral("barras.pdf"));
        QVERIFY(report::writePdf(out.report, pdf));
        // pdftoppm writes one PNG per page named after the folha prefix. The name-sorted listing
        // below keeps page order while there are fewer than ten pages.
        test::runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), pdf,
                                                    dir.filePath(QStringLiteral("folha"))});
        QDir folder(dir.path());
        const QStringList images = folder.entryList({QStringLiteral("folha*.png")}, QDir::Files, QDir::Name);
        // One card per image on one-card pages, two per image on two-per-sheet pages, following
        // the card order.
        const QList<QStringList> expected = twoPerSheet ? QList<QStringList>{{"000001", "000003"}, {"000004", "000005"}}
                                                   : QList<QStringList>{{"000001"}, {"000003"}, {"000004"}, {"000005"}};
        QCOMPARE(images.size(), expected.size());
        // zbarimg decodes only Interleaved 2 of 5, printing raw values one per line. Sorting makes
        // the comparison independent of scan order.
        const auto decode = [&](const QString& file) {
            QStringList d = test::runTool(QStringLiteral("zbarimg"),
                                          {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
                                           QStringLiteral("-Si25.enable"), file})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            d.sort();
            return d;
        };
        const Page pg = twoPerSheet ? Page::TwoPerSheet : Page::OneCard;
        // At 300 dpi a tenth of a millimetre is 300/254 dots, so 254 tenths give 300 dots.
        const qreal dots = 300.0 / 254.0;   // dots per tenth of a millimetre
        for (int i = 0; i < images.size(); ++i) {
            // The sheet shows exactly its cards (a scanner reports one number once per image) ...
            QStringList cardsOnSheet = expected[i];
            cardsOnSheet.sort();
            QCOMPARE(decode(folder.filePath(images[i])), cardsOnSheet);
            // ... and each barcode by itself reads as its card's number.
            const QImage sheet(folder.filePath(images[i]));
            for (int c = 0; c < expected[i].size(); ++c) {
                // The second card of a two-per-sheet image starts halfway across it. On one-card
                // images only c = 0 occurs.
                const qreal columnX = c * sheet.width() / 2.0;
                for (const char* base : {"cod_barra_cab", "cod_barra_rod"}) {
                    const report::Item& it = item(out, itemName(base, pg));
                    QVERIFY(it.visible);
                    // The crop is widened by 15 dots on each side so quiet zones and the rounding
                    // from toAlignedRect do not cut the bars.
                    const QRect crop = QRectF(columnX + it.rect.x() * dots, it.rect.y() * dots, it.rect.width() * dots,
                                              it.rect.height() * dots)
                                           .toAlignedRect()
                                           .adjusted(-15, -15, 15, 15);
                    const QString file = dir.filePath(QStringLiteral("barra_%1_%2_%3.png").arg(i).arg(c).arg(base));
                    QVERIFY(sheet.copy(crop).save(file));
                    // Each crop must decode to exactly one value, the number of the card whose
                    // half it was cut from.
                    QCOMPARE(decode(file), QStringList{expected[i][c]});
                }
            }
        }
    }

private:
    // Converts tenths of a millimetre to points, 72 per inch: 254 gives 72.
    static qreal px96ToPt(qreal tenths) { return tenths * 72.0 / 254.0; }
};

// Supplies main and runs every private slot, each data-driven slot once per row.
QTEST_MAIN(TestPositionedPrint)
#include "tst_positionedprint.moc"
