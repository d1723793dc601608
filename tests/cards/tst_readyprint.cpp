// Printing on the ready-made models: the layout choice, the model button's refusals, the range
// checks, the grid's cell fields, and what the PDF of a range holds.

#include "app/session.h"
#include "cards/cardmodel.h"
#include "cards/covergeometry.h"
#include "cards/readyprint.h"
#include "platform/report/format.h"
#include "platform/report/output.h"
#include "platform/services/notice.h"
#include "platform/storage/database.h"
#include "platform/storage/dataset.h"
#include "cardtestutil.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::app;
using namespace orb::cards;
using orb::test::fillCards;

namespace {

// The dialog title that each refusal of the model button must carry; the stub-number and header
// notices are compared against a capitalised title written out in full instead.
const QString Orbalume = QStringLiteral("Orbalume 5");

// A count as the window reads it from its label: none when the label holds no number.
std::optional<int> count(const QString& label)
{
    // The label is trimmed before it is read, so " 12 " gives 12, while "", "  " or "abc" give no
    // count; choices() turns a missing total into 0 but keeps a missing prize count as empty.
    bool ok = false;
    const int v = label.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Shows what a routine tells the operator, in order, as the window does.
template <typename Result>
Result told(Result r)
{
    // showNotices raises each notice through the test services, so they land in services.dialogs
    // in the order the routine listed them. The result is handed back by value, so a call can be
    // wrapped in place, as in told(side.checkRange(c)).range.
    showNotices(r.notices);
    return r;
}

// Cards 1..count of a model with all three chances, as the card query reads them; the numbers
// follow fillCards' plan.
std::shared_ptr<report::MemoryData> memoryCards(int modelNumber, int count)
{
    // perColumn is the number of rows in each column of the grid, and it sets both the field names
    // and the spread of the numbers below.
    const CardModel& m = *CardModel::forModel(modelNumber);
    auto data = std::make_shared<report::MemoryData>();
    for (int card = 1; card <= count; ++card) {
        // These are the fields the card query yields besides the numbers: the card, its barcode
        // from cardBarcode, and header code 1.
        QVariantMap row{{QStringLiteral("Cartela"), card}, {QStringLiteral("Cod_barra"), cardBarcode(card)},
                        {QStringLiteral("Codigo_cab"), 1}};
        // Field index (c-1)*perColumn+r runs down each column. The value is (c-1)*15 plus an
        // offset in 0..15-perColumn plus r, so every column keeps to its own block of fifteen and
        // rises down the column. For example, with 75x20 (perColumn 4), card 1, chance 1 and
        // column 1, the offset is (3+1+2)%12 = 6, so rows 1 to 4 hold 7 to 10.
        for (int chance = 1; chance <= 3; ++chance)
            for (int c = 1; c <= 5; ++c)
                for (int r = 1; r <= m.perColumn; ++r)
                    row.insert(numberField((c - 1) * m.perColumn + r, chance),
                               (c - 1) * 15 + (card * 3 + c + chance * 2) % (16 - m.perColumn) + r);
        // One row per card, in card order: row 0 is card 1.
        data->addRow(row);
    }
    // Shared, because the layout tests hand one cards source to every report they build.
    return data;
}

// The bingo record as the layouts read it, with the date and time given.
std::shared_ptr<report::MemoryData> memoryRecord(const QVariant& date = {}, const QVariant& time = {})
{
    // TITULO is the text the PDF test looks for on every page. REALIZAR and HORARIO take the given
    // date and time, and the defaults leave both as invalid QVariants, which the layouts receive
    // as blank.
    auto record = std::make_shared<report::MemoryData>();
    record->addRow(QVariantMap{{QStringLiteral("TITULO"), QStringLiteral("BINGO EM PROL DA ENTIDADE QUE DESEJAR")},
                               {QStringLiteral("PROMOVIDO"), QStringLiteral("DIRETORIA DA ENTIDADE")},
                               {QStringLiteral("Local"), QStringLiteral("RUA XXXXXXXXXXXXXXXXXXXXXXXXX, Nº 0000")},
                               {QStringLiteral("REALIZAR"), date},
                               {QStringLiteral("HORARIO"), time},
                               {QStringLiteral("Serie"), QStringLiteral("1256-B")},
                               {QStringLiteral("Valor"), 1000}});
    return record;
}

} // namespace

// Each test builds its own database, except the print-only rows, which share one event made on
// first use. The layout geometry tests share a single PDF that printEveryLayout writes once.
class TestReadyPrint : public QObject {
    Q_OBJECT

    // A connected event with the 75x20 model active; no window exists.
    struct Event {
        // Members are built in declaration order, and side is made from bingo and
        // session.eventDatabase. services, folder and session must therefore stay above side, or
        // side would bind to objects not yet constructed.
        test::TestServices services;
        test::ProgramFolder folder;
        Session session;
        // The same object under a second name, so the code reads like the window's bingo.* calls.
        Session& bingo = session;
        QList<report::Report> previews;   // what the window would preview, in order
        // Made from the session's record and database, with no window behind it.
        PrintSide side{bingo, *session.eventDatabase};

        // Connects the event database in the test folder, then writes an active bingo of model
        // 75x<modelNumber> to the bingo record. The header, cover and border paths point at the
        // shipped art in that folder. The default 20 gives "75x20".
        explicit Event(int modelNumber = 20)
        {
            // The database is connected first, because the record opened next reads from it.
            Session::connectDatabase(session.eventDatabase, folder.path());
            bingo.bingoRecord->open();
            bingo.bingoRecord->edit();
            bingo.bingoRecord->setValue(QStringLiteral("ModeloB"), QStringLiteral("75x%1").arg(modelNumber));
            bingo.bingoRecord->setValue(QStringLiteral("Situacao"), QStringLiteral("Bingo Ativo"));
            // All three status fields are set active, so whichever model a report asks about finds
            // an active bingo.
            bingo.bingoRecord->setValue(QStringLiteral("Situacao25"), QStringLiteral("Bingo Ativo"));
            bingo.bingoRecord->setValue(QStringLiteral("Situacao15"), QStringLiteral("Bingo Ativo"));
            bingo.bingoRecord->setValue(QStringLiteral("Art_cab"), folder.file(QStringLiteral("mod/cab2.jpg")));
            // The cover folder carries the model number, so each model gets its own cover art.
            bingo.bingoRecord->setValue(QStringLiteral("Art_capa"), folder.file(QStringLiteral("mod/IMG_CAPA_%1/Capa4.jpg").arg(modelNumber)));
            bingo.bingoRecord->setValue(QStringLiteral("Art_borda"), folder.file(QStringLiteral("mod/borda1.jpg")));
            // Posted before activateRecordModel, so the model value that call sees is the stored
            // one.
            bingo.bingoRecord->post();
            bingo.activateRecordModel();
            // The art lists must exist before readStoredArt, which looks the stored paths up in
            // them to set the picker indices.
            side.art = artFileLists(folder.path(), modelNumber);
            side.readStoredArt();
        }

        // What the window does with a print: tells its notices, then previews what it printed.
        PrintOutcome shown(PrintOutcome out)
        {
            // Notices are shown before the preview is kept. A refused print adds nothing to
            // previews, and the tests rely on that when they check previews.isEmpty().
            showNotices(out.notices);
            if (out.printed)
                previews << out.report;
            return out;
        }
        // The print button may also print; its inner outcome goes through the same showing and
        // previewing.
        PrintButtonResult shown(PrintButtonResult v)
        {
            v.print = shown(v.print);
            return v;
        }

        // Builds the window's choices from text as the operator typed it. The model and card table
        // come from the session, so they follow the model the constructor activated. from and to
        // stay raw text, which leaves trimming and number checks to checkRange.
        PrintChoices choices(const QString& prizes, int type, const QString& format, const QString& from,
                             const QString& to, const QString& total = QStringLiteral("20")) const
        {
            PrintChoices c;
            c.modelNumber = bingo.cardModel;
            c.tableName = bingo.cardTableFile;
            c.type = type;
            // Portrait; the refusal test sets 1 to reach the landscape refusal.
            c.orientation = 0;
            c.format = paperFormatOf(format);
            // A total without a number becomes 0 prepared cards, and the default "20" matches the
            // twenty-card events.
            c.preparedTotal = count(total).value_or(0);
            // Kept optional, so a blank prize count stays distinct from zero.
            c.prizeTotal = count(prizes);
            // Always active here; only the refusal test sets it false.
            c.bingoActive = true;
            c.from = from;
            c.to = to;
            return c;
        }
    };

    // The first page of every ready-made layout, one card each, in one PDF read once: where each
    // grid cell is on its page and the words pdftotext finds there. Lengths in points.
    struct GridCell {
        QString number;   // what the cell prints
        QRectF cell;      // the cell of the layout: on the band, then on the PDF's page
    };
    struct LayoutPage {
        QSizeF size;      // the report's page, tenths of a millimetre
        QList<GridCell> cells;
        QList<test::PdfWord> words;
    };
    QHash<QString, LayoutPage> m_layoutPages; // "20 QR_IMP_COLOR_A1"
    // Holds layouts.pdf for the whole run. m_layoutPages is filled from that file once, by the
    // first row of numbersSitInsideTheirCircles that needs it.
    QTemporaryDir m_pdfDir;
    // Paints the first page of every ready-made layout of models 20, 25 and 15, one card each,
    // into one PDF. It then records each grid cell's place on its page and the words pdftotext
    // finds there.
    void printEveryLayout();

    // One event for the rows of a table that only print.
    std::unique_ptr<Event> m_event;
    // Builds the shared 75x20 event with four prepared cards once. Each call then clears the
    // previews, the recorded dialogs and the side's state, and rereads the stored art. The state
    // is reset before readStoredArt, because that call sets the picker indices kept in that state.
    Event& sharedEvent()
    {
        if (!m_event) {
            m_event = std::make_unique<Event>();
            fillCards(*m_event->session.eventDatabase, 20, 4);
        }
        m_event->previews.clear();
        m_event->services.dialogs.shown.clear();
        m_event->side.state = PrintSideState{};
        m_event->side.readStoredArt();
        return *m_event;
    }

private slots:
    // Releases the shared event and its database once the last test has run.
    void cleanupTestCase() { m_event.reset(); }
    void layoutChoice_data();
    void layoutChoice();
    void everyLayoutSitsInItsWindow();
    void modelButtonRefusalsInOrder_data();
    void modelButtonRefusalsInOrder();
    void rangeChecks_data();
    void rangeChecks();
    void gridCellsShowTheirFields();
    void pdfHoldsThePreparedCardsOfTheRange();
    void emptyRangePrintsNothingAndSaysSo();
    void printButtonRoutesToTheLayout_data();
    void printButtonRoutesToTheLayout();
    void f7LeavesTheStubNumberOut();
    void typeChoice_data();
    void typeChoice();
    void unreadableArtNamesTheFile();
    void storedArtSetsThePickers();
    void recordOfTheModelPrints();
    void blankDateAndTimePrintNothing_data();
    void blankDateAndTimePrintNothing();
    void stubNumberSitsOnItsCaptionsBaseline_data();
    void stubNumberSitsOnItsCaptionsBaseline();
    void numbersSitInsideTheirCircles_data();
    void numbersSitInsideTheirCircles();
    void artIsPlainUnderThePrintedTexts_data();
    void artIsPlainUnderThePrintedTexts();
};

void TestReadyPrint::layoutChoice_data()
{
    QTest::addColumn<int>("modelNumber");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("prizes");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("variant");
    QTest::addColumn<QString>("window");  // empty: refused
    QTest::addColumn<QString>("layout");

    // With one to ten prizes, a traditional A4 card takes QR_IMP_COLOR_A<prizes>. A missing type
    // still finds one for eight prizes but not for three.
    QTest::newRow("one prize, A4") << 20 << "A4" << 1 << 0 << 0 << "TFORM_IMP_MOD_A4C1" << "QR_IMP_COLOR_A1";
    QTest::newRow("ten prizes, A4") << 20 << "A4" << 10 << 0 << 0 << "TFORM_IMP_MOD_A4C1" << "QR_IMP_COLOR_A10";
    QTest::newRow("eight prizes without a type") << 20 << "A4" << 8 << -1 << 0 << "TFORM_IMP_MOD_A4C1" << "QR_IMP_COLOR_A8";
    QTest::newRow("eight prizes, triple") << 15 << "A4" << 8 << 2 << 0 << "TFORM15_IMP_MOD_A4C1" << "QR_IMP_COLOR_A8";
    QTest::newRow("double, three prizes, model I") << 20 << "A4" << 3 << 1 << 1 << "TFORM_IMP_MOD_A4C2" << "QR_IMP_C2_A4_3";
    QTest::newRow("double, three prizes, model II") << 20 << "A4" << 3 << 1 << 2 << "TFORM_IMP_MOD_A4C2" << "QR_IMP_C2_A4_3_MOD2";
    QTest::newRow("75x25 double, two prizes, model II") << 25 << "A4" << 2 << 1 << 2 << "TFORM25_IMP_MOD_A4C2" << "QR_IMP_C2_A4_2_mod2";
    QTest::newRow("75x25 double, four prizes, model II") << 25 << "A4" << 4 << 1 << 2 << "TFORM25_IMP_MOD_A4C2" << "QR_IMP_C2_A4_4_MOD2";
    QTest::newRow("triple, five prizes, model II") << 15 << "A4" << 5 << 2 << 2 << "TFORM15_IMP_MOD_A4C3" << "QR_IMP_C3_A4_5_MOD2";
    QTest::newRow("triple, five prizes, model I") << 25 << "A4" << 5 << 2 << 1 << "TFORM25_IMP_MOD_A4C3" << "QR_IMP_C3_A4_5";
    QTest::newRow("double, three prizes, A5") << 20 << "A5" << 3 << 1 << 2 << "TFORM_IMP_MOD_A4C2" << "QR_IMP_C2_A5_3";
    QTest::newRow("triple, four prizes, A5") << 20 << "A5" << 4 << 2 << 0 << "TFORM_IMP_MOD_A4C3" << "QR_IMP_C3_A5_4";
    QTest::newRow("six prizes, A5") << 15 << "A5" << 6 << 0 << 0 << "TFORM15_IMP_MOD_A5C1" << "QR_IMP_COLOR2_A6";
    QTest::newRow("75x25, nine prizes") << 25 << "A4" << 9 << 0 << 0 << "TFORM25_IMP_MOD_A4C1" << "QR_IMP_COLOR_A9";
    // The refused rows: 75x25 with ten prizes, triple with five prizes on A5, seven prizes on A5,
    // double with six on A5, three prizes with no type, no format, and zero prizes.
    QTest::newRow("75x25, ten prizes") << 25 << "A4" << 10 << 0 << 0 << "" << "";
    QTest::newRow("triple, five prizes, A5") << 20 << "A5" << 5 << 2 << 0 << "" << "";
    QTest::newRow("seven prizes, A5") << 20 << "A5" << 7 << 0 << 0 << "" << "";
    QTest::newRow("double, six prizes, A5") << 20 << "A5" << 6 << 1 << 0 << "" << "";
    QTest::newRow("three prizes without a type") << 20 << "A4" << 3 << -1 << 0 << "" << "";
    QTest::newRow("no format") << 20 << "" << 3 << 0 << 0 << "" << "";
    QTest::newRow("no prizes") << 20 << "A4" << 0 << 0 << 0 << "" << "";
}

void TestReadyPrint::layoutChoice()
{
    QFETCH(int, modelNumber);
    QFETCH(QString, format);
    QFETCH(int, prizes);
    QFETCH(int, type);
    QFETCH(int, variant);
    QFETCH(QString, window);
    QFETCH(QString, layout);

    // The format arrives as text and is turned into a PaperFormat as the window does. An empty
    // text gives the unchosen format.
    const LayoutChoice c = chooseReadyLayout(modelNumber, paperFormatOf(format), prizes, type, variant);
    // A layout is found exactly when the row names one.
    QCOMPARE(c.found, !layout.isEmpty());
    if (c.found) {
        // The window class is looked up from the model and the chosen layout's kind, not from its
        // name.
        QCOMPARE(readyWindowClass(modelNumber, c.kind), window);
        QCOMPARE(c.layout, layout);
        QVERIFY(c.refusal.isEmpty());
    } else {
        QVERIFY(c.layout.isEmpty());
        // The refusal starts by naming the combination. For model 20, A5 and seven prizes it
        // begins "...Modelo 75X20, Formato A5, 7 prêmio(s), ", and an empty format is named "não
        // escolhido". Only the start is compared, because the type and variant follow.
        QVERIFY2(c.refusal.startsWith(QStringLiteral("Não existe Modelo Pré-pronto para esta combinação: Modelo 75X%1, "
                                                     "Formato %2, %3 prêmio(s), ")
                                          .arg(modelNumber)
                                          .arg(format.isEmpty() ? QStringLiteral("não escolhido") : format)
                                          .arg(prizes)),
                 qPrintable(c.refusal));
        // Every refusal also says that nothing was printed.
        QVERIFY(c.refusal.contains(QStringLiteral("Nada foi impresso")));
    }
}

void TestReadyPrint::everyLayoutSitsInItsWindow()
{
    // 10 (75x25: 9) one-chance A4, 2 mini, 6 A5, 15 double and 14 triple layouts per model.
    QCOMPARE(readyLayouts(20).size(), 47);
    QCOMPARE(readyLayouts(25).size(), 46);
    QCOMPARE(readyLayouts(15).size(), 47);
    for (int modelNumber : {20, 25, 15}) {
        for (const ReadyLayout& l : readyLayouts(modelNumber)) {
            // Every layout is reachable from the choice, except the mini cards (their own menu).
            if (l.family == ReadyLayout::Family::Mini || l.family == ReadyLayout::Family::MiniNumbers)
                continue;
            // Only A5 paper maps to the A5 choice; any other paper is asked for as A4.
            const PaperFormat format = l.paper == report::Paper::A5 ? PaperFormat::A5 : PaperFormat::A4;
            // type is chances minus one, so a one-chance layout is asked for as traditional (0),
            // and its own variant is passed back. The choice must return this very layout and
            // kind, proving each one can be reached.
            const LayoutChoice c = chooseReadyLayout(modelNumber, format, l.prizes, l.chances - 1, l.variant);
            QVERIFY2(c.found && c.layout == l.name && c.kind == l.kind, qPrintable(QString::number(modelNumber) + l.name));
        }
    }
}

void TestReadyPrint::modelButtonRefusalsInOrder_data()
{
    // Row n makes checks n to 6 fail where the choices allow it. Only the first failing check may
    // speak, so each row proves the order of the checks.
    QTest::addColumn<int>("failFrom");   // checks failFrom..6 fail (where the choices allow)
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("icon");

    QTest::newRow("1 triple, five prizes, A5") << 1
        << "Não está Disponivel em Modelos Pré-Prontos, fazer cartelas com 5 prêmios em Formato A5 e em Chance Tripla, "
           "devido ao tamanho das fontes usadas e falta de espaço na folha desses Modelos Prontos...\n Mas você poderá "
           "fazê-lo em modo PERSONALIZADOR, ajustando os espaços/fontes da forma que achar melhor."
        << int(MsgIcon::Error);
    QTest::newRow("2 no prepared cards") << 2
        << "ATENÇÃO... Você não Preparou Cartelas para Gerar seu Bingo. Prepare uma Quantidade que Deseja Usar!"
        << int(MsgIcon::Error);
    QTest::newRow("3 inactive bingo") << 3 << "ATENÇÃO... Seu bingo está INATIVO, prepare Cartelas para Torná-lo ativo!"
                                      << int(MsgIcon::Error);
    QTest::newRow("4 75x25 with ten prizes") << 4
        << "Não está Disponivel em Modelos Pré-Prontos, fazer cartelas TIPO 75X25 com 10 prêmios, devido ao tamanho das "
           "fontes usadas e falta de espaço na folha, mas você poderá fazê-lo em modo PERSONALIZADOR, ajustando os "
           "espaços/fontes da forma que achar melhor."
        << int(MsgIcon::Error);
    QTest::newRow("5 landscape") << 5
        << "Página com Orientação Horizontal, não está Disponivel em Modelos Prontos, somente via Personalizador.\n\n"
           "Favor, Mude para Orientação Vertical ou Crie suas Cartelas Via Personalizador"
        << int(MsgIcon::Error);
    QTest::newRow("6 no format") << 6 << "Favor, escolha o formato..." << int(MsgIcon::Warning);
    // failFrom 7 leaves every check passing, so the panel opens silently.
    QTest::newRow("all pass") << 7 << "" << 0;
}

void TestReadyPrint::modelButtonRefusalsInOrder()
{
    QFETCH(int, failFrom);
    QFETCH(QString, message);
    QFETCH(int, icon);

    // The services come first, so every dialog raised after is recorded.
    test::TestServices services;
    test::ProgramFolder folder(false);
    Database::createFile(folder.path());
    Session session;
    Session::connectDatabase(session.eventDatabase, folder.path());
    // A minimal identifica table with only the three art columns, all NULL, for the side to read
    // its stored art from.
    session.eventDatabase->exec(QStringLiteral("CREATE TABLE identifica (\"Art_cab\" TEXT, \"Art_capa\" TEXT, \"Art_borda\" TEXT)"));
    session.eventDatabase->exec(QStringLiteral("INSERT INTO identifica VALUES (NULL, NULL, NULL)"));
    Session& bingo = session;
    PrintSide side(bingo, *session.eventDatabase);

    // Traced per row: failFrom 1 gives model 20, triple, A5, five prizes, none prepared, inactive
    // and landscape, and the triple-A5 refusal is shown. Rows 2 and 3 take model 25 with ten
    // prizes, so the later checks fail too. Row 5 is model 20 with four prizes, landscape and no
    // format. Row 6 is portrait with no format. Row 7 is A4, 40 prepared, active and portrait.
    PrintChoices c;
    c.modelNumber = failFrom == 4 ? 25 : 20;
    c.type = failFrom <= 1 ? 2 : 0;
    c.format = failFrom <= 1 ? PaperFormat::A5 : failFrom <= 6 ? PaperFormat::None : PaperFormat::A4;
    c.prizeTotal = failFrom <= 1 ? 5 : failFrom <= 4 ? 10 : 4;
    // Model 25 for rows 2 to 4, so the ten-prize 75x25 check also fails behind the earlier
    // refusals.
    c.modelNumber = failFrom <= 4 && failFrom >= 2 ? 25 : c.modelNumber;
    c.preparedTotal = failFrom <= 2 ? 0 : 40;
    c.bingoActive = failFrom > 3;
    c.orientation = failFrom <= 5 ? 1 : 0;

    // told shows the panel's notices, so they reach services.dialogs as the window would show
    // them.
    const ModelPanel p = told(side.openModelPanel(c));
    if (message.isEmpty()) {
        // Passing every check opens the panel with no dialog and mockup 0.
        QVERIFY(p.open);
        QVERIFY(services.dialogs.shown.isEmpty());
        QCOMPARE(p.mockup, 0);
        return;
    }
    QVERIFY(!p.open);
    // Only the no-prepared-cards refusal sends the focus to the quantity field.
    QCOMPARE(p.focusPrepareQuantity, failFrom == 2);
    // A single dialog: the checks stop at the first refusal.
    QCOMPARE(services.dialogs.shown.size(), 1);
    QCOMPARE(services.dialogs.shown.first().title, Orbalume);
    QCOMPARE(services.dialogs.shown.first().text, message);
    QCOMPARE(int(services.dialogs.shown.first().icon), icon);
    // A refused panel makes no on-demand window.
    QCOMPARE(side.state.onDemandWindows, 0); // no window was made for a refused panel
}

void TestReadyPrint::rangeChecks_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message"); // empty: accepted

    // Spaces around a number are accepted, because the range is trimmed before it is read.
    QTest::newRow("both numbers") << " 3 " << "12" << "";
    QTest::newRow("one card") << "7" << "7" << "";
    QTest::newRow("empty De") << "" << "5" << "Campo DE: e ATÉ: tem que estar com algum número";
    QTest::newRow("blank Até") << "1" << "  " << "Campo DE: e ATÉ: tem que estar com algum número";
    QTest::newRow("Até below De") << "9" << "4" << "O Campo ATÉ: obrigatoriamente tem que ser igual ou superior ao campo DE:";
    QTest::newRow("letters") << "abc" << "5"
                             << "Os campos DE: e ATÉ: aceitam somente números inteiros de cartela. \"abc\" não é um número inteiro.";
    QTest::newRow("fraction") << "1" << "2.5"
                              << "Os campos DE: e ATÉ: aceitam somente números inteiros de cartela. \"2.5\" não é um número inteiro.";
    // 2147483647 fits in an int but is still refused, because card numbers stop at 999999.
    QTest::newRow("Até past the largest int") << "1" << "2147483647"
                                              << "Os campos DE: e ATÉ: aceitam números de cartela de no máximo 999999. \"2147483647\" "
                                                 "passa desse limite.";
    QTest::newRow("De past the largest card") << "1000000" << "1000001"
                                              << "Os campos DE: e ATÉ: aceitam números de cartela de no máximo 999999. \"1000000\" "
                                                 "passa desse limite.";
    QTest::newRow("a lone sign") << "-" << "5"
                                 << "Os campos DE: e ATÉ: aceitam somente números inteiros de cartela. \"-\" não é um número inteiro.";
    // Text with quotes is refused as a non-integer, so it never becomes part of a card number.
    QTest::newRow("SQL in the range") << "1' or '1'='1" << "5"
        << "Os campos DE: e ATÉ: aceitam somente números inteiros de cartela. \"1' or '1'='1\" não é um número inteiro.";
}

void TestReadyPrint::rangeChecks()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    test::TestServices services;
    Session session;
    Session& bingo = session;
    PrintSide side(bingo, *session.eventDatabase);
    PrintChoices c;
    c.from = from;
    c.to = to;
    // The check needs no database. Its notices are shown, so a refusal lands in services.dialogs.
    const auto range = told(side.checkRange(c)).range;
    QCOMPARE(range.has_value(), message.isEmpty());
    if (range) {
        // An accepted range holds the trimmed numbers as 64-bit integers: " 3 " reads 3.
        QCOMPARE(range->from, from.trimmed().toLongLong());
        QCOMPARE(range->to, to.trimmed().toLongLong());
        QVERIFY(services.dialogs.shown.isEmpty());
    } else {
        // A refusal shows exactly its one message and nothing else.
        QCOMPARE(services.dialogs.texts(), QStringList{message});
    }
}

void TestReadyPrint::gridCellsShowTheirFields()
{
    // Every grid cell of every layout: column c, row r of the chance-s grid prints A[(c-1)*R+r]
    // with the chance's suffix, as two digits.
    static const QRegularExpression name(QStringLiteral("^grid_p(\\d+)_ch(\\d)_c(\\d)_r(\\d)$"));
    for (int modelNumber : {20, 25, 15}) {
        const int rows = CardModel::forModel(modelNumber)->perColumn;
        for (const ReadyLayout& l : readyLayouts(modelNumber)) {
            // Built with empty data and no record, because only the items' fields and formats are
            // inspected.
            const report::Report r = buildReadyReport(l, {}, std::make_shared<report::MemoryData>(), {});
            QSet<QString> grids;
            int cells = 0;
            for (const report::Item& i : r.detail.items) {
                const auto m = name.match(i.name);
                if (!m.hasMatch())
                    continue;
                // The name's indices must stay inside the layout: chance up to its chances, row up
                // to the model's rows, column up to 5.
                const int chance = m.captured(2).toInt(), c = m.captured(3).toInt(), row = m.captured(4).toInt();
                QVERIFY(chance <= l.chances && row <= rows && c <= 5);
                QCOMPARE(i.field, gridCellField(c, row, rows, chance));
                QCOMPARE(i.format, QStringLiteral("0#"));
                // Each distinct prize/chance pair counts as one grid.
                grids.insert(m.captured(1) + QLatin1Char('/') + m.captured(2));
                ++cells;
            }
            // Cards, Sections and Groups layouts carry one grid per prize per chance, and the
            // other families one. For example, a 75x20 triple layout with five prizes has 15 grids
            // and 15*5*4 = 300 cells.
            const int expected = l.family == ReadyLayout::Family::Cards || l.family == ReadyLayout::Family::Sections
                                         || l.family == ReadyLayout::Family::Groups
                                     ? l.prizes * l.chances
                                     : 1;
            QVERIFY2(grids.size() == expected, qPrintable(l.name));
            QCOMPARE(cells, expected * 5 * rows);
        }
    }
    // (3-1)*5+3 = 13 and (5-1)*3+1 = 13. For chance 2, (3-1)*4+1 = 9 gains the suffix C2, while
    // chance 1 has none.
    QCOMPARE(gridCellField(3, 3, 5, 1), QStringLiteral("A13"));   // 75x25: third column, middle cell
    QCOMPARE(gridCellField(5, 1, 3, 1), QStringLiteral("A13"));   // 75x15: fifth column, top cell
    QCOMPARE(gridCellField(3, 1, 4, 2), QStringLiteral("A9C2"));  // 75x20: first N number of chance 2
    // "0#" pads one digit with a zero and leaves two digits as they are.
    QCOMPARE(report::formatValue(5, QStringLiteral("0#")), QStringLiteral("05"));
    QCOMPARE(report::formatValue(45, QStringLiteral("0#")), QStringLiteral("45"));
}

void TestReadyPrint::pdfHoldsThePreparedCardsOfTheRange()
{
    Event e;
    // Thirty cards of model 20; the list holds the cards left unprepared, so 7 and 12 fall inside
    // the range and must be skipped.
    fillCards(*e.session.eventDatabase, 20, 30, {7, 12, 21, 22});
    // One prize, traditional, A4. The range " 5" to "18 " is trimmed to 5..18 of the 30 prepared.
    const PrintOutcome out = e.shown(e.side.printStandard(e.choices("1", 0, "A4", " 5", "18 ", "30")));
    QVERIFY(out.printed);
    QCOMPARE(out.layout, QStringLiteral("QR_IMP_COLOR_A1"));
    QCOMPARE(e.previews.size(), 1);
    // The last notice before the preview is the wait notice.
    QCOMPARE(e.services.dialogs.texts().last(),
             QStringLiteral("Aguarde o processamento de montagem de Todas as Cartelas na Prévia...Isso pode demorar alguns "
                            "Segundos/Minutos!"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cards.pdf"));
    QString error;
    // The preview goes through the same PDF writer as a real print, and the error text explains a
    // failure.
    QVERIFY2(report::writePdf(e.previews.first(), pdf, &error), qPrintable(error));
    const QStringList pages = test::pdfPages(pdf);
    // 5..18 less the unprepared 7 and 12 leaves twelve cards, one page each, in card order.
    const QList<int> expected{5, 6, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18};
    QCOMPARE(pages.size(), expected.size());
    for (int i = 0; i < pages.size(); ++i) {
        // Each page carries its own card's barcode and no other.
        QCOMPARE(test::cardNumbersOn(pages[i]), QSet<QString>{cardBarcode(expected[i])});
        QVERIFY(pages[i].contains(QStringLiteral("BINGO EM PROL DA ENTIDADE QUE DESEJAR")));
        // The grid's first row reads B, I, N, G, O: A1, A5, A9, A13, A17 of that card.
        QSqlQuery q = e.session.eventDatabase->exec(QStringLiteral("SELECT A1, A5, A9, A13, A17 FROM cartelas WHERE Cartela=?"),
                                            {expected[i]});
        QVERIFY(q.next());
        QStringList row;
        for (int k = 0; k < 5; ++k)
            row << QStringLiteral("%1").arg(q.value(k).toInt(), 2, 10, QLatin1Char('0'));
        QVERIFY2(pages[i].contains(row.join(QLatin1Char(' '))), qPrintable(row.join(' ')));
    }
}

void TestReadyPrint::emptyRangePrintsNothingAndSaysSo()
{
    Event e;
    // Cards 21 to 30 are left unprepared, so the range 25..30 holds no prepared card.
    fillCards(*e.session.eventDatabase, 20, 30, {21, 22, 23, 24, 25, 26, 27, 28, 29, 30});
    const QString told = QStringLiteral("Nenhuma cartela preparada foi encontrada de 25 até 30. Nada foi impresso.");

    QVERIFY(!e.shown(e.side.printStandard(e.choices("1", 0, "A4", "25", "30", "30"))).printed);
    // The empty range is found before the wait notice would be shown, so the message is the only
    // dialog.
    QCOMPARE(e.services.dialogs.texts(), QStringList{told}); // no wait notice either
    QVERIFY(!e.shown(e.side.printMiniCards(e.choices("1", 0, "A4", "25", "30", "30"), true)).printed);
    QVERIFY(!e.shown(e.side.printMiniCards(e.choices("1", 0, "A4", "25", "30", "30"), false)).printed);
    // Each of the three print routes says the same thing once.
    QCOMPARE(e.services.dialogs.texts(), (QStringList{told, told, told}));
    QVERIFY(e.previews.isEmpty());

    // Até beyond the prepared total is refused before anything is looked up.
    QVERIFY(!e.shown(e.side.printStandard(e.choices("1", 0, "A4", "15", "21", "20"))).printed);
    QCOMPARE(e.services.dialogs.lastText(),
             QStringLiteral("Você está tentando imprimir uma numeração de cartela que ultrapassa ao Total Preparado para o "
                            "Bingo Ativo."));
    QVERIFY(e.previews.isEmpty());
}

void TestReadyPrint::printButtonRoutesToTheLayout_data()
{
    QTest::addColumn<QString>("prizes");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("action");     // PrintAction
    // The menu code is the item the window would pick after the action: 1, 2 and 3 come from the
    // one-prize menu, 5 and 6 from the variant menu, 0 means no menu.
    QTest::addColumn<int>("menu");     // 0 none, 5 model I, 6 model II, 1 standard, 2 mini with art, 3 numbers only
    QTest::addColumn<QString>("layout");

    QTest::newRow("one prize: the menu, standard") << "1" << 0 << "A4" << int(PrintAction::OnePrizeMenu) << 1 << "QR_IMP_COLOR_A1";
    QTest::newRow("one prize: four mini cards") << "1" << 0 << "A4" << int(PrintAction::OnePrizeMenu) << 2 << "QRP_MINE_1P";
    QTest::newRow("one prize: numbers only") << "1" << 0 << "A4" << int(PrintAction::OnePrizeMenu) << 3 << "QRP_MINE_1P_SN";
    QTest::newRow("double A4: model I") << "3" << 1 << "A4" << int(PrintAction::VariantMenu) << 5 << "QR_IMP_C2_A4_3";
    QTest::newRow("double A4: model II") << "3" << 1 << "A4" << int(PrintAction::VariantMenu) << 6 << "QR_IMP_C2_A4_3_MOD2";
    QTest::newRow("double A5: at once") << "3" << 1 << "A5" << int(PrintAction::PrintNow) << 0 << "QR_IMP_C2_A5_3";
    QTest::newRow("eight prizes, no type") << "8" << -1 << "A4" << int(PrintAction::PrintNow) << 0 << "QR_IMP_COLOR_A8";
    QTest::newRow("three prizes, no type: told") << "3" << -1 << "A4" << int(PrintAction::PrintNow) << 0 << "";
}

void TestReadyPrint::printButtonRoutesToTheLayout()
{
    QFETCH(QString, prizes);
    QFETCH(int, type);
    QFETCH(QString, format);
    QFETCH(int, action);
    QFETCH(int, menu);
    QFETCH(QString, layout);

    Event& e = sharedEvent();
    // The range 1..2 of the shared event's four cards.
    const PrintChoices c = e.choices(prizes, type, format, "1", "2", "4");
    // The button's action is checked first; the switch then makes the pick the window would make.
    QCOMPARE(int(e.shown(e.side.choosePrintAction(c)).action), action);
    switch (menu) {
    case 1: e.shown(e.side.printStandard(c)); break;
    case 2: e.shown(e.side.printMiniCards(c, true)); break;
    case 3: e.shown(e.side.printMiniCards(c, false)); break;
    case 5: e.shown(e.side.printVariant(c, 1)); break;
    case 6: e.shown(e.side.printVariant(c, 2)); break;
    default: break;
    }
    // An empty layout marks the refused row: the print button itself gives the one message and no
    // preview.
    if (layout.isEmpty()) {
        // No layout fits: said at once, without the wait notice, and nothing opens.
        QVERIFY(e.previews.isEmpty());
        QCOMPARE(e.services.dialogs.shown.size(), 1);
        QVERIFY(e.services.dialogs.lastText().startsWith(QStringLiteral("Não existe Modelo Pré-pronto para esta combinação")));
        return;
    }
    QCOMPARE(e.previews.size(), 1);
    // The report is the layout's: its grids match the layout's prizes and chances.
    const ReadyLayout* l = findReadyLayout(20, layout);
    QVERIFY(l);
    QCOMPARE(e.previews.first().page.paper, l->paper);
    // The range 1..2 gives two rows.
    QCOMPARE(e.previews.first().data->rowCount(), 2);
    // Prize pictures are named prize_p* or IMG_QR1. The numbers-only mini card shows none, and
    // every other layout shows one per prize per chance.
    int pictures = 0;
    for (const report::Item& i : e.previews.first().detail.items)
        if (i.name.startsWith(QLatin1String("prize_p")) || i.name == QLatin1String("IMG_QR1"))
            pictures += i.visible ? 1 : 0;
    QCOMPARE(pictures, layout == QLatin1String("QRP_MINE_1P_SN") ? 0 : l->prizes * l->chances);
}

void TestReadyPrint::f7LeavesTheStubNumberOut()
{
    Event& e = sharedEvent();
    // Prints card 3 as numbers-only mini cards and counts how often pdftotext finds its barcode on
    // the page.
    auto stubNumbers = [&] {
        e.previews.clear();
        e.shown(e.side.printMiniCards(e.choices("1", 0, "A4", "3", "3", "4"), false));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("sn.pdf"));
        report::writePdf(e.previews.value(0), pdf);
        return test::runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).count(cardBarcode(3));
    };
    // Before F7, the number prints twice: at the top and on the stub.
    QCOMPARE(stubNumbers(), 2); // the top number and the stub's
    // Two prizes or a double type refuse F7 without any dialog.
    QVERIFY(!told(e.side.leaveStubNumberOut(e.choices("2", 0, "A4", "3", "3", "4"))).stubNumberOut);
    QVERIFY(!told(e.side.leaveStubNumberOut(e.choices("1", 1, "A4", "3", "3", "4"))).stubNumberOut);
    QVERIFY(e.services.dialogs.shown.isEmpty());
    // One prize with the traditional type accepts F7 and says so once.
    QVERIFY(told(e.side.leaveStubNumberOut(e.choices("1", 0, "A4", "3", "3", "4"))).stubNumberOut);
    QCOMPARE(e.services.dialogs.shown.last().title, QStringLiteral("ORBALUME 5"));
    // After F7 the stub's number is gone.
    QCOMPARE(stubNumbers(), 1);
    // The choice lives only in side.state, so resetting it, as reopening the window does, brings
    // the stub number back.
    e.side.state = PrintSideState{}; // a new opening of the window
    QCOMPARE(stubNumbers(), 2);
}

void TestReadyPrint::typeChoice_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("prizes");
    QTest::addColumn<QString>("prepared");
    // An empty list means the format list is left as it was, unless it was cleared.
    QTest::addColumn<QStringList>("formats");  // offered; empty: the list is not rebuilt
    QTest::addColumn<bool>("cleared");          // formats and orientation cleared
    QTest::addColumn<bool>("backToTraditional");
    QTest::addColumn<QString>("message");

    const QStringList both{"A4", "A5"}, a4{"A4"};
    QTest::newRow("traditional, six prizes") << 0 << "6" << "4" << both << false << false << "";
    QTest::newRow("traditional, seven prizes") << 0 << "7" << "4" << a4 << false << false << "";
    QTest::newRow("triple, five prizes") << 2 << "5" << "4" << both << false << false << "";
    QTest::newRow("double, six prizes") << 1 << "6" << "4" << QStringList() << true << false
        << "Não está Disponível criar Cartelas Dupla/Tripla chances com mais de 5 prêmios. Caso queira, terá que trabalhar "
           "com no máximo 5 prêmios no Evento!";
    // The shared event holds four cards, so asking for ten double-chance cards is refused, the
    // count 4 is named, and the type falls back to traditional.
    QTest::newRow("double, too few chance-2 cards") << 1 << "3" << "10" << QStringList() << false << true
        << "Sera necessário criar mais cartelas para uso com Dupla chance. Ao lado, onde informa BANCO DE CARTELAS ATUAIS, "
           "informe a quantidade a acresentar...pois atualmente, para Dupla Chances só existe criada: 4";
}

void TestReadyPrint::typeChoice()
{
    QFETCH(int, type);
    QFETCH(QString, prizes);
    QFETCH(QString, prepared);
    QFETCH(QStringList, formats);
    QFETCH(bool, cleared);
    QFETCH(bool, backToTraditional);
    QFETCH(QString, message);
    Event& e = sharedEvent();
    // The type is judged with the prize count and prepared total of the row on the shared event.
    const TypeChoice t = told(e.side.chooseType(e.choices(prizes, type, "A4", "1", "2", prepared)));
    // The formats change whenever they are cleared or offered anew.
    QCOMPARE(t.formatsChanged, cleared || !formats.isEmpty());
    QCOMPARE(t.formats, formats);
    QCOMPARE(t.clearOrientation, cleared);
    QCOMPARE(t.typeBackToTraditional, backToTraditional);
    QCOMPARE(e.services.dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
}

void TestReadyPrint::unreadableArtNamesTheFile()
{
    Event e;
    fillCards(*e.session.eventDatabase, 20, 4);
    // A file with a picture's name holding text, so loading the header fails.
    const QString broken = e.folder.file(QStringLiteral("mod/cab5.jpg"));
    QFile f(broken);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a picture");
    f.close();
    e.bingo.bingoRecord->edit();
    e.bingo.bingoRecord->setValue(QStringLiteral("Art_cab"), broken);
    e.bingo.bingoRecord->post();
    // The bad header stops the print before the wait notice, and the message names the file in
    // brackets and calls it the header.
    QVERIFY(!e.shown(e.side.printStandard(e.choices("1", 0, "A4", "1", "4", "4"))).printed);
    QVERIFY(e.previews.isEmpty());
    QCOMPARE(e.services.dialogs.shown.size(), 1); // refused before the wait notice
    QVERIFY2(e.services.dialogs.lastText().contains(QLatin1Char('[') + broken + QLatin1Char(']')),
             qPrintable(e.services.dialogs.lastText()));
    QVERIFY(e.services.dialogs.lastText().contains(QStringLiteral("de Cabeçalho")));

    // A header browsed to but never applied stops the print before any of it.
    e.bingo.bingoRecord->edit();
    e.bingo.bingoRecord->setValue(QStringLiteral("Art_cab"), QVariant());
    e.bingo.bingoRecord->post();
    e.side.state.headerIndex = 3;
    QVERIFY(!e.shown(e.side.printStandard(e.choices("1", 0, "A4", "1", "4", "4"))).printed);
    QCOMPARE(e.services.dialogs.shown.last().title, QStringLiteral("ORBALUME 5"));
    QCOMPARE(e.services.dialogs.shown.last().icon, MsgIcon::Question);
    QVERIFY(e.services.dialogs.lastText().startsWith(QStringLiteral("Você escolheu uma Imagem de Cabeçalho mas não a ativou")));
}

void TestReadyPrint::storedArtSetsThePickers()
{
    Event e;
    // Stores the three paths in the bingo record and rereads them the way the window does on
    // opening. The header and cover indices land in side.state; the border index comes back in the
    // panel.
    auto store = [&](const QVariant& header, const QVariant& cover, const QVariant& border) {
        e.bingo.bingoRecord->edit();
        e.bingo.bingoRecord->setValue(QStringLiteral("Art_cab"), header);
        e.bingo.bingoRecord->setValue(QStringLiteral("Art_capa"), cover);
        e.bingo.bingoRecord->setValue(QStringLiteral("Art_borda"), border);
        e.bingo.bingoRecord->post();
        return e.side.readStoredArt();
    };
    // The first and the last picture of each list are found.
    ModelPanel p = store(e.side.art.headerFiles[1], e.side.art.coverFiles[1], e.side.art.borderFiles[1]);
    QCOMPARE(e.side.state.headerIndex, 1);
    QCOMPARE(e.side.state.coverIndex, 1);
    QCOMPARE(p.borderIndex, 1);
    // Header 18, cover 25 and border 10 are the last slot of each list.
    p = store(e.side.art.headerFiles[18], e.side.art.coverFiles[25], e.side.art.borderFiles[10]);
    QCOMPARE(e.side.state.headerIndex, 18);
    QCOMPARE(p.borderIndex, 10);
    p = store(e.side.art.headerFiles[17], e.side.art.coverFiles[25], e.side.art.borderFiles[3]);
    QCOMPARE(e.side.state.headerIndex, 17);
    QCOMPARE(e.side.state.coverIndex, 25);
    QCOMPARE(p.borderIndex, 3);
    // A stored path in no slot leaves the index; an own border is "Borda Personalizada".
    p = store(QStringLiteral("/elsewhere/cab.jpg"), e.side.art.coverFiles[25].toUpper(), QStringLiteral("/mine/b.jpg"));
    QCOMPARE(e.side.state.headerIndex, 17);
    QCOMPARE(e.side.state.coverIndex, 25);
    QCOMPARE(p.borderIndex, 11);
    // Nothing stored clears every picker to slot 0, and the header thumbnail is that slot's file.
    p = store(QVariant(), QVariant(), QVariant());
    QCOMPARE(e.side.state.headerIndex, 0);
    QCOMPARE(e.side.state.coverIndex, 0);
    QCOMPARE(p.borderIndex, 0);
    QCOMPARE(p.headerThumb, e.side.art.headerFiles[0]);
    // The shipped art is there for every slot the pickers offer.
    for (const QStringList* list : {&e.side.art.headerFiles, &e.side.art.coverFiles})
        for (const QString& file : *list)
            QVERIFY2(!QImage(file).isNull(), qPrintable(file));
    for (int i = 1; i <= 10; ++i)
        QVERIFY2(!QImage(e.side.art.borderFiles[i]).isNull(), qPrintable(e.side.art.borderFiles[i]));
}

void TestReadyPrint::recordOfTheModelPrints()
{
    // Two bingo records: the 75x25 reports print the first one whose 75x25 bingo is active,
    // the 75x20 ones the first whose 75x20 bingo is; what the record says of other models
    // does not count. The cards are the prepared ones of the range, from the table asked for.
    Event e(25);
    Database& db = *e.session.eventDatabase;
    // Six cards of each model; card 3 of 75x20 is left unprepared.
    fillCards(db, 25, 6);
    fillCards(db, 20, 6, {3});
    // The first record gets 75x25 inactive, while its 75x20 bingo stays active from the
    // constructor. The second has only its 75x25 bingo active.
    db.exec(QStringLiteral("UPDATE identifica SET TITULO='PRIMEIRO', Situacao25='Inativo'"));
    db.exec(QStringLiteral("INSERT INTO identifica (TITULO, Situacao, Situacao25) VALUES ('SEGUNDO', 'Inativo', 'Bingo Ativo')"));
    const QString title = QStringLiteral("TITULO");

    // The request goes straight to print, past the choices and checks, so only the record and
    // range lookup are tested.
    ReadyPrintRequest request;
    request.modelNumber = 25;
    request.tableName = e.bingo.cardTableFile;
    request.range = {2, 4};
    request.prizes = 2;
    // Model 25 takes the second record, titled SEGUNDO. Cards 2..4 give three rows, and two prizes
    // with no type give QR_IMP_COLOR_A2.
    PrintOutcome out = e.side.print(request);
    QVERIFY(out.printed);
    QCOMPARE(out.layout, QStringLiteral("QR_IMP_COLOR_A2"));
    QCOMPARE(out.report.sources.value(QString::fromLatin1(HeaderSource))->value(0, title).toString(), QStringLiteral("SEGUNDO"));
    QCOMPARE(out.report.data->rowCount(), 3);
    QCOMPARE(out.report.data->value(0, QStringLiteral("Cod_barra")).toString(), cardBarcode(2));
    QCOMPARE(out.report.data->value(2, QStringLiteral("Cod_barra")).toString(), cardBarcode(4));

    request.modelNumber = 20;
    // The 75x20 table is named from its model, not from the session's active 75x25 table.
    request.tableName = CardModel::forModel(20)->cardTable().file();
    request.mini = MiniCards::NumbersOnly;
    // Model 20 takes the first record, titled PRIMEIRO. The range 2..4 less the unprepared card 3
    // leaves two rows, the second being card 4.
    out = e.side.print(request);
    QVERIFY(out.printed);
    QCOMPARE(out.layout, QStringLiteral("QRP_MINE_1P_SN"));
    QVERIFY(out.notices.isEmpty()); // the mini cards print without the wait notice
    QCOMPARE(out.report.sources.value(QString::fromLatin1(HeaderSource))->value(0, title).toString(), QStringLiteral("PRIMEIRO"));
    QCOMPARE(out.report.data->rowCount(), 2);
    QCOMPARE(out.report.data->value(1, QStringLiteral("Cod_barra")).toString(), cardBarcode(4));
}

void TestReadyPrint::blankDateAndTimePrintNothing_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QVariant>("date");
    QTest::addColumn<QVariant>("time");
    QTest::addColumn<QString>("dateShown");
    QTest::addColumn<QString>("timeShown");

    struct Case {
        const char* name;
        QVariant date, time;
        const char *dateShown, *timeShown;
    };
    // Blank forms as the record may hold them: a lone colon, a masked edit left empty, and an
    // empty text. The filled row shows the date as dd/MM/yy: "2026-03-14" prints "14/03/26".
    const Case cases[] = {
        {"time kept as a colon", QVariant(), QStringLiteral(":"), "", ""},
        {"blank masked edits", QStringLiteral("  /  /    "), QStringLiteral("  :  "), "", ""},
        {"empty texts", QStringLiteral(""), QStringLiteral(""), "", ""},
        {"date and time", QStringLiteral("2026-03-14"), QStringLiteral("19:30"), "14/03/26", "19:30"},
        {"time only", QVariant(), QStringLiteral("19:30"), "", "19:30"},
    };
    // Each case is run on two standard layouts and one mini card.
    for (const char* layout : {"QR_IMP_COLOR_A1", "QR_IMP_COLOR2_A1", "QRP_MINE_1P"})
        for (const Case& c : cases)
            QTest::addRow("%s, %s", layout, c.name) << layout << c.date << c.time << c.dateShown << c.timeShown;
}

void TestReadyPrint::blankDateAndTimePrintNothing()
{
    // A blank date or time prints nothing after its caption, and the mini card's "às" only
    // stands before a time.
    QFETCH(QString, layout);
    QFETCH(QVariant, date);
    QFETCH(QVariant, time);
    QFETCH(QString, dateShown);
    QFETCH(QString, timeShown);
    const ReadyLayout* l = findReadyLayout(20, layout);
    QVERIFY(l);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("card.pdf"));
    // The report is built directly from one memory card and the given record, with no session.
    QVERIFY(report::writePdf(buildReadyReport(*l, {}, memoryCards(20, 1), memoryRecord(date, time)), pdf));
    const QString text = test::pdfPages(pdf).value(0);
    // No trace of a blank time may print: a double colon, a colon standing alone, or "às" followed
    // by a colon.
    QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("::|(^|\\s):(\\s|$)|às\\s*:"))), qPrintable(text));
    if (l->family == ReadyLayout::Family::Mini) {
        // The mini card's expected line is the date alone, "às" and the time, or both joined by "
        // às ". With neither, no line is looked for.
        const QString line = dateShown.isEmpty() && timeShown.isEmpty() ? QString()
                             : timeShown.isEmpty()                      ? dateShown
                             : dateShown.isEmpty()                      ? QStringLiteral("às ") + timeShown
                                                                        : dateShown + QStringLiteral(" às ") + timeShown;
        QCOMPARE(text.contains(QStringLiteral("às")), !timeShown.isEmpty());
        if (!line.isEmpty())
            QVERIFY2(text.contains(line), qPrintable(text));
        return;
    }
    // The text after a caption up to the end of its line, trimmed. A missing caption gives a text
    // naming it, which never equals an expected value, so the compare fails with the caption
    // named.
    const auto after = [&](const QString& caption) {
        const auto m = QRegularExpression(caption + QStringLiteral("(.*)$"), QRegularExpression::MultilineOption).match(text);
        return m.hasMatch() ? m.captured(1).trimmed() : QStringLiteral("(no %1)").arg(caption);
    };
    QCOMPARE(after(QStringLiteral("DATA:")), dateShown);
    QCOMPARE(after(QStringLiteral("HORA:")), timeShown);
}

void TestReadyPrint::stubNumberSitsOnItsCaptionsBaseline_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("caption");
    QTest::newRow("A4") << "QR_IMP_COLOR_A1" << "Cartela:";
    QTest::newRow("A4 landscape") << "QR_IMP_C3_A4_5_MOD2" << "Cartela:";
    QTest::newRow("A5") << "QR_IMP_COLOR2_A4" << "Cart.:";
    QTest::newRow("mini card") << "QRP_MINE_1P" << "Nº";
}

void TestReadyPrint::stubNumberSitsOnItsCaptionsBaseline()
{
    QFETCH(QString, layout);
    QFETCH(QString, caption);
    const ReadyLayout* l = findReadyLayout(20, layout);
    QVERIFY(l);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("card.pdf"));
    QVERIFY(report::writePdf(buildReadyReport(*l, {}, memoryCards(20, 1), memoryRecord()), pdf));
    // Only the first page's words are needed, because the report holds a single card.
    const QList<test::PdfWord> words = test::pdfWords(pdf).value(0).words;
    // The stub is the lowest caption of its kind; its number is the next word to its right.
    const test::PdfWord* label = nullptr;
    for (const test::PdfWord& w : words)
        if (w.text == caption && (!label || w.box.top() > label->box.top()))
            label = &w;
    QVERIFY(label);
    const test::PdfWord* number = nullptr;
    // The number is card 1's barcode to the right of the caption, with its centre within 6 points
    // of the caption's centre. The closest such word wins.
    for (const test::PdfWord& w : words)
        if (w.text == cardBarcode(1) && w.box.left() > label->box.right() && qAbs(w.box.center().y() - label->box.center().y()) < 6
            && (!number || w.box.left() < number->box.left()))
            number = &w;
    QVERIFY(number);
    // The two baselines must agree within 0.15 points.
    QVERIFY2(qAbs(test::arialBaseline(*number) - test::arialBaseline(*label)) < 0.15,
             qPrintable(QStringLiteral("%1 on %2 pt, its number on %3 pt")
                            .arg(caption)
                            .arg(test::arialBaseline(*label))
                            .arg(test::arialBaseline(*number))));
}

void TestReadyPrint::printEveryLayout()
{
    const QString file = m_pdfDir.filePath(QStringLiteral("layouts.pdf"));
    QStringList order;
    {
        // 600 dpi, so the painter's units are fine enough for the page rectangle below.
        QPdfWriter writer(file);
        writer.setResolution(600);
        QPainter painter;
        for (int modelNumber : {20, 25, 15}) {
            const auto cards = memoryCards(modelNumber, 1);
            for (const ReadyLayout& l : readyLayouts(modelNumber)) {
                // One page as writePdf paints it, on its own paper.
                const report::ReportRenderer renderer(buildReadyReport(l, {}, cards, memoryRecord()));
                // The page layout is set before begin or newPage, so each page takes its own
                // layout's paper.
                writer.setPageLayout(report::pageLayout(renderer.report()));
                // The painter is started on the first page only; later layouts open a new page.
                if (order.isEmpty())
                    QVERIFY(painter.begin(&writer));
                else
                    writer.newPage();
                // Only page 0 of each report is painted, filling the writer's whole page.
                renderer.paintPage(0, painter, QRectF(0, 0, writer.width(), writer.height()));

                LayoutPage page;
                page.size = renderer.pageSize();
                // Grid cells are placed relative to the detail band, so they are moved by that
                // band's position on page 0.
                const auto placement = std::find_if(renderer.page(0).bands.begin(), renderer.page(0).bands.end(),
                                                    [](const report::BandPlacement& b) { return b.kind == report::BandKind::Detail; });
                QVERIFY(placement != renderer.page(0).bands.end());
                for (const report::Item& i : renderer.report().detail.items)
                    if (i.name.startsWith(QLatin1String("grid_")))
                        page.cells.append(GridCell{report::formatValue(cards->value(0, i.field), i.format),
                                                   i.rect.translated(placement->pos)});
                const QString key = QStringLiteral("%1 %2").arg(modelNumber).arg(l.name);
                m_layoutPages.insert(key, page);
                order << key;
            }
        }
        // The painter ends inside the scope, so the writer is destroyed and the file is complete
        // before pdftotext reads it.
        painter.end();
    }
    const QList<test::PdfPage> pages = test::pdfWords(file);
    // One PDF page per layout, in the order printed.
    QCOMPARE(pages.size(), order.size());
    // The cells in the page's points: the PDF's paper is the report's, rounded to whole points.
    for (int i = 0; i < order.size(); ++i) {
        LayoutPage& page = m_layoutPages[order[i]];
        page.words = pages[i].words;
        // Report units are scaled to the PDF's points separately across and down. For example,
        // A4's 2100 tenths of a millimetre against 595 points gives about 0.283.
        const qreal sx = pages[i].size.width() / page.size.width(), sy = pages[i].size.height() / page.size.height();
        for (GridCell& c : page.cells)
            c.cell = QRectF(c.cell.x() * sx, c.cell.y() * sy, c.cell.width() * sx, c.cell.height() * sy);
    }
}

void TestReadyPrint::numbersSitInsideTheirCircles_data()
{
    QTest::addColumn<QString>("layout");
    for (int modelNumber : {20, 25, 15})
        for (const ReadyLayout& l : readyLayouts(modelNumber))
            QTest::addRow("%d %s", modelNumber, qPrintable(l.name)) << QStringLiteral("%1 %2").arg(modelNumber).arg(l.name);
}

void TestReadyPrint::numbersSitInsideTheirCircles()
{
    // Every number of every ready-made layout prints inside its cell and inside the light circle
    // the cover draws in that cell, with a margin, as pdftotext finds it on the page.
    QFETCH(QString, layout);
    // The first row to run prints every layout; later rows reuse the pages.
    if (m_layoutPages.isEmpty())
        printEveryLayout();
    const LayoutPage page = m_layoutPages.value(layout);
    QVERIFY(!page.cells.isEmpty());
    // 0.25/25.4*72, about 0.71 points.
    constexpr qreal margin = 0.25 / 25.4 * 72; // a quarter of a millimetre, in points
    static const QRegularExpression twoDigits(QStringLiteral("^\\d\\d$"));
    int numbers = 0;
    // Every two-digit word must be a grid number, so their count must equal the cells.
    for (const test::PdfWord& w : page.words)
        numbers += twoDigits.match(w.text).hasMatch() ? 1 : 0;
    QCOMPARE(numbers, page.cells.size()); // none printed elsewhere, none run into its neighbour

    for (const GridCell& c : page.cells) {
        QList<test::PdfWord> inCell;
        for (const test::PdfWord& w : page.words)
            if (c.cell.contains(w.box.center()))
                inCell << w;
        // Exactly one word centred in each cell, and it is the number that cell should print.
        QVERIFY2(inCell.size() == 1 && inCell.first().text == c.number,
                 qPrintable(QStringLiteral("%1 in its cell, found %2").arg(c.number).arg(inCell.size())));
        const test::PdfWord& w = inCell.first();
        const QRectF box = w.box;
        const QRectF room = c.cell.adjusted(margin, margin, -margin, -margin);
        // The word's whole box must stay inside the cell, less the margin.
        QVERIFY2(room.contains(box), qPrintable(QStringLiteral("%1: its line spills out of its cell").arg(c.number)));
        // The digits' ink: across, the advance; down, from the digits' height to the baseline.
        const qreal size = box.height() / 1.117, baseline = test::arialBaseline(w);
        const QRectF ink(QPointF(box.left(), baseline - 0.70 * size), QPointF(box.right(), baseline + 0.01 * size));
        // The circle is an ellipse centred on the cell, with half the cell's width and height
        // times CellFill as semi-axes, less the margin. Every corner of the ink must fall inside
        // it.
        const qreal a = c.cell.width() * CellFill / 2 - margin, b = c.cell.height() * CellFill / 2 - margin;
        for (const QPointF& corner : {ink.topLeft(), ink.topRight(), ink.bottomLeft(), ink.bottomRight()}) {
            const QPointF d = corner - c.cell.center();
            QVERIFY2((d.x() / a) * (d.x() / a) + (d.y() / b) * (d.y() / b) <= 1.0,
                     qPrintable(QStringLiteral("%1 at %2 pt crosses its circle").arg(c.number).arg(size, 0, 'f', 1)));
        }
    }
}

void TestReadyPrint::artIsPlainUnderThePrintedTexts_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("headerPicture");
    QTest::addColumn<QString>("borderPicture");
    QTest::newRow("A4") << "QR_IMP_COLOR_A1" << "header" << "border";
    QTest::newRow("A5") << "QR_IMP_COLOR2_A4" << "header" << "border";
    QTest::newRow("A4 landscape") << "QR_IMP_C3_A4_5_MOD2" << "header" << "border";
    QTest::newRow("mini card") << "QRP_MINE_1P" << "IMG_CAB_MINI_1" << "IMG_BORDA_MINI_1";
}

void TestReadyPrint::artIsPlainUnderThePrintedTexts()
{
    // Wherever a word prints over a shipped header or border, the picture under it is plain:
    // no pattern, stripe or line, however the picture is stretched to the paper.
    QFETCH(QString, layout);
    QFETCH(QString, headerPicture);
    QFETCH(QString, borderPicture);
    const ReadyLayout* l = findReadyLayout(20, layout);
    QVERIFY(l);
    // Date and time are filled in, so their texts print and are checked over the art too.
    const report::ReportRenderer renderer(buildReadyReport(*l, {}, memoryCards(20, 1), memoryRecord("2026-03-14", "19:30")));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("card.pdf"));
    QVERIFY(report::writePdf(renderer, pdf));
    const test::PdfPage page = test::pdfWords(pdf).value(0);
    QVERIFY(!page.words.isEmpty());

    // The pictures' boxes on the page, in the page's points.
    const qreal sx = page.size.width() / renderer.pageSize().width(), sy = page.size.height() / renderer.pageSize().height();
    // Finds the named picture in the first band of page 0 that holds it, in page points; a name
    // found nowhere gives an empty box.
    auto boxOf = [&](const QString& name) {
        for (const report::BandPlacement& b : renderer.page(0).bands)
            if (const report::Item* i = renderer.report().band(b.kind).item(name)) {
                const QRectF r = i->rect.translated(b.pos);
                return QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy);
            }
        return QRectF();
    };
    struct Art {
        QRectF box;
        QStringList files;
    };
    // Both pictures must be on the page, or nothing would be checked.
    Art header{boxOf(headerPicture), {}}, border{boxOf(borderPicture), {}};
    QVERIFY(!header.box.isEmpty() && !border.box.isEmpty());
    // Every shipped header and border is tried in the picture's box, not only the art stored in
    // the record.
    for (int i = 1; i <= 18; ++i) // cab0 stands for "no header" and never prints
        header.files << QStringLiteral(":/install/mod/cab%1.jpg").arg(i);
    for (int i = 1; i <= 10; ++i)
        border.files << QStringLiteral(":/install/mod/borda%1.jpg").arg(i);

    int checked = 0;
    for (const Art& art : {header, border}) {
        for (const QString& file : art.files) {
            const QImage img = QImage(file).convertToFormat(QImage::Format_RGB32);
            QVERIFY2(!img.isNull(), qPrintable(file));
            // Pixels per point across and down, as the picture is stretched to its box.
            const qreal kx = img.width() / art.box.width(), ky = img.height() / art.box.height();
            for (const test::PdfWord& w : page.words) {
                const QRectF under = w.box.intersected(art.box);
                if (under.isEmpty())
                    continue;
                // The part of the word over the picture is mapped to pixels. The clip stops one
                // short of the right and bottom edges, so the right and lower neighbours read
                // below stay inside the image.
                const QRect px = QRectF((under.x() - art.box.x()) * kx, (under.y() - art.box.y()) * ky, under.width() * kx,
                                        under.height() * ky)
                                     .toAlignedRect()
                                     .intersected(img.rect().adjusted(0, 0, -1, -1));
                // Plain: no step between neighbouring pixels beyond the JPEG's noise.
                int step = 0;
                // The largest change of any colour channel between a pixel and its right or lower
                // neighbour.
                for (int y = px.top(); y <= px.bottom(); ++y)
                    for (int x = px.left(); x <= px.right(); ++x) {
                        const QRgb c = img.pixel(x, y), right = img.pixel(x + 1, y), below = img.pixel(x, y + 1);
                        for (QRgb n : {right, below})
                            step = std::max({step, qAbs(qRed(c) - qRed(n)), qAbs(qGreen(c) - qGreen(n)), qAbs(qBlue(c) - qBlue(n))});
                    }
                // A step of 24 or less counts as the JPEG's noise.
                QVERIFY2(step <= 24, qPrintable(QStringLiteral("%1 under \"%2\": a step of %3").arg(file, w.text).arg(step)));
                ++checked;
            }
        }
    }
    // At least one word must lie over a picture.
    QVERIFY(checked > 0);
}

QTEST_MAIN(TestReadyPrint)
#include "tst_readyprint.moc"
