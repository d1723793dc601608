// The print module's generate-and-print window on a package: counts by the bingo's situation,
// the card bank side inert, the refusals in their order, the range on every print path, and
// the art taken from the package folder wherever the module was started from.

#include "app/windows/windowregistry.h"
#include "cards/windows/readymodelwindows.h"
#include "moduleapp.h"
#include "platform/report/output.h"
#include "windowsupport.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::app;
using namespace orb::cards;
using namespace orb::test;

namespace {

// The notice every menu print path shows before its range check; rangeBeyondThePreparedCards
// expects it ahead of Beyond, and the plain print button never shows it.
const QString Wait = QStringLiteral(
    "Aguarde o processamento de montagem de Todas as Cartelas na Prévia...Isso pode demorar alguns Segundos/Minutos!");
// The refusal for an "Até" past the prepared total: with 30 prepared cards and "Até" 31, it is the
// only text the plain print button shows.
const QString Beyond = QStringLiteral(
    "Você está tentando imprimir uma numeração de cartela que ultrapassa ao Total Preparado para o Bingo Ativo.");
// M2 is the text expected when the bingo is inactive. modelButtonRefusals also expects focus on
// "prepareQuantity" after it, and the Enter test uses it as proof that the button was pressed.
const QString M2 = QStringLiteral(
    "ATENÇÃO... Você não Preparou Cartelas para Gerar seu Bingo. Prepare uma Quantidade que Deseja Usar!");


// setCurrentIndex emits currentIndexChanged but not activated, so activated is emitted by hand to
// reach any slot connected only to a user's pick.
void select(QComboBox* c, int index)
{
    c->setCurrentIndex(index);
    emit c->activated(index);
}

// The module's window, made as its launcher makes it.
struct Window {
    // Builds the window through the registry under "GeneratePrintWindow", with the module's
    // session and form as parent. show() is needed because the tests read isVisible on panels, and
    // that is false for children of a hidden window.
    explicit Window(ModuleApp& app) : w(createWindow(QStringLiteral("GeneratePrintWindow"), app.session, &app.form))
    {
        w->show();
    }
    // Window is declared after the ModuleApp in every test, so this delete runs before the app is
    // destroyed.
    ~Window() { delete w; }
    QWidget* w;
    QComboBox* chanceType() const { return find<QComboBox>(w, "cardType"); }
    // Type, orientation and paper as the operator picks them.
    void choose(int chanceType, int orientation, int paperIndex) const
    {
        select(find<QComboBox>(w, "cardType"), chanceType);
        select(find<QComboBox>(w, "orientation"), orientation);
        auto* paper = find<QComboBox>(w, "paperFormat");
        // Paper index 1 is A5, as used by a5StubNumber and the "triple on A5" row. Unlike type and
        // orientation, only the index is set and no activated signal is emitted.
        paper->setCurrentIndex(paperIndex);
    }
    // Fills the "DE" and "ATÉ" fields as raw text, so empty or non-numeric values reach the
    // window's own checks unchanged.
    void range(const QString& from, const QString& to) const
    {
        find<QLineEdit>(w, "rangeFrom")->setText(from);
        find<QLineEdit>(w, "rangeTo")->setText(to);
    }
    QString label(const char* name) const { return find<QLabel>(w, name)->text(); }
};

// Counts the images in a report by writing it to a PDF and listing it with the pdfimages tool. It
// returns -1 when the PDF cannot be written, which fails both branches of artFromThePackage's
// check (neither greater than 0 nor equal to 0).
int imagesIn(const report::Report& r)
{
    // The temporary folder and the PDF in it are removed when the function returns.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
    if (!report::writePdf(r, pdf))
        return -1;
    const QStringList lines = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split('\n', Qt::SkipEmptyParts);
    // pdfimages -list prints two heading lines, then one line per image. For example, five
    // non-empty lines give 3 images; SkipEmptyParts stops a trailing newline from counting.
    return int(lines.size()) - 2; // two heading lines
}

} // namespace

// Each slot with a _data partner runs once per newRow, and QFETCH reads that row's columns by
// name.
class TestModulePrint : public QObject {
    Q_OBJECT

private slots:
    // The counts show only for an active bingo; the bank side is on the screen and does nothing.
    void countsAndInertBank_data()
    {
        QTest::addColumn<QString>("cardModelName");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("modelLabel");
        // Both rows build the package with 30 prepared cards, yet only the active one expects 30
        // in the count labels; the inactive row expects 0 and "Inativo".
        QTest::newRow("active 75x25") << QStringLiteral("75x25") << true << QStringLiteral("30") << QStringLiteral("Bingo Ativo")
                                      << QStringLiteral("75 X 25");
        QTest::newRow("inactive 75x15") << QStringLiteral("75x15") << false << QStringLiteral("0") << QStringLiteral("Inativo")
                                        << QStringLiteral("75 X 15");
    }
    void countsAndInertBank()
    {
        QFETCH(QString, cardModelName);
        QFETCH(bool, active);
        QFETCH(QString, total);
        QFETCH(QString, situation);
        QFETCH(QString, modelLabel);
        // The package spec gives the model name, 30 prepared cards, 2 prizes and whether the bingo
        // is active.
        ModuleApp app({cardModelName, 30, 2, active});
        int packageWindows = 0;
        // Registered before the window is made: any opening of "PrintPackageWindow" gets a
        // ClosingDialog bound to packageWindows, which must still be 0 at the end.
        registerWindow(QStringLiteral("PrintPackageWindow"), [&packageWindows](app::Session&, QWidget* p) { return new ClosingDialog(&packageWindows, p); });
        // A snapshot of the package's entries, compared at the end to prove nothing was written to
        // the package.
        const QStringList before = app.package.entries();
        Window win(app);
        QWidget* w = win.w;
        QCOMPARE(w->windowTitle(), QStringLiteral("ORBALUME [Gerar/Imprimir] - MÓDULO COMPACTO DE IMPRESSÃO"));
        QCOMPARE(win.label("preparedTotal"), total);
        QCOMPARE(win.label("alreadyPrepared"), total);
        QCOMPARE(win.label("situation"), situation);
        QCOMPARE(win.label("bingoModel"), modelLabel);
        QCOMPARE(find<QLineEdit>(w, "generateQuantity")->text(), QStringLiteral("0"));
        QVERIFY(find<QLineEdit>(w, "bankBalance")->text().isEmpty());
        // Every bank-side control must be disabled; passing the name to QVERIFY2 reports which one
        // failed.
        for (const char* off : {"prepareButton", "releaseButton", "generateButton", "stopButton", "deleteAllButton", "useHeaderButton", "useCoverButton"})
            QVERIFY2(!find<QPushButton>(w, off)->isEnabled(), off);
        for (const char* off : {"singleChance", "doubleChance", "tripleChance"})
            QVERIFY2(!find<QRadioButton>(w, off)->isEnabled(), off);
        QVERIFY(!find<QComboBox>(w, "cardBorder")->isEnabled());
        // Index -1 means no border is selected at all.
        QCOMPARE(find<QComboBox>(w, "cardBorder")->currentIndex(), -1);
        auto* recreate = find<QPushButton>(w, "recreateButton");
        QVERIFY(recreate->isEnabled());
        // Recreate stays enabled, but clicking it must leave its panel hidden.
        recreate->click();
        QVERIFY(!find<QFrame>(w, "recreatePanel")->isVisible());
        // F5 and F12 do nothing, not even over the open model panel.
        if (active) {
            win.choose(0, 0, 0);
            find<QPushButton>(w, "readyModelsButton")->click();
            QVERIFY(find<QFrame>(w, "modelPanel")->isVisible());
        }
        for (int key : {Qt::Key_F5, Qt::Key_F12})
            QTest::keyClick(w, Qt::Key(key));
        QCOMPARE(packageWindows, 0);
        // On failure, every shown text is joined with '|' in the message.
        QVERIFY2(app.services.dialogs.shown.isEmpty(), qPrintable(app.services.dialogs.texts().join('|')));
        QCOMPARE(app.package.entries(), before);
    }

    // The model button's checks in their order: M1 before the prepared count, M2 before M3.
    void modelButtonRefusals_data()
    {
        QTest::addColumn<QString>("cardModelName");
        QTest::addColumn<int>("prepared");
        QTest::addColumn<int>("prizes");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("chanceType");
        QTest::addColumn<int>("paper");
        QTest::addColumn<QString>("told");
        // This row has 0 prepared cards yet expects the A5 triple-chance refusal, which proves
        // that check runs before the prepared count is looked at.
        QTest::newRow("triple on A5 with five prizes, none prepared")
            << QStringLiteral("75x20") << 0 << 5 << true << 2 << 1
            << QStringLiteral("Não está Disponivel em Modelos Pré-Prontos, fazer cartelas com 5 prêmios em Formato A5 e em Chance "
                              "Tripla, devido ao tamanho das fontes usadas e falta de espaço na folha...\r Mas você poderá "
                              "fazê-lo em modo PERSONALIZADOR, ajustando os espaços/fontes da forma que achar melhor.");
        // This row has an inactive bingo with 75x25 and ten prizes and expects only M2, so M2 is
        // checked before the ten-prize refusal of the next row.
        QTest::newRow("inactive bingo") << QStringLiteral("75x25") << 30 << 10 << false << 0 << 0 << M2;
        QTest::newRow("75x25 with ten prizes")
            << QStringLiteral("75x25") << 30 << 10 << true << 0 << 0
            << QStringLiteral("Não está Disponivel em Modelos Pré-Prontos, fazer cartelas TIPO 75X25 com 10 prêmios, devido ao "
                              "tamanho das fontes usadas e falta de espaço na folha, mas você poderá fazê-lo em modo "
                              "PERSONALIZADOR, ajustando os espaços/fontes da forma que achar melhor.");
    }
    void modelButtonRefusals()
    {
        QFETCH(QString, cardModelName);
        QFETCH(int, prepared);
        QFETCH(int, prizes);
        QFETCH(bool, active);
        QFETCH(int, chanceType);
        QFETCH(int, paper);
        QFETCH(QString, told);
        ModuleApp app({cardModelName, prepared, prizes, active});
        Window win(app);
        win.choose(chanceType, 0, paper);
        // Drops texts shown while opening the window and choosing, so only the button's own texts
        // are compared.
        app.services.dialogs.shown.clear();
        find<QPushButton>(win.w, "readyModelsButton")->click();
        // Exactly one text is allowed, and it must be the row's expected one.
        QCOMPARE(app.services.dialogs.texts(), QStringList{told});
        QVERIFY(!find<QFrame>(win.w, "modelPanel")->isVisible());
        // After M2 the window must move focus to the prepare quantity field.
        if (told == M2)
            QCOMPARE(win.w->focusWidget(), find<QLineEdit>(win.w, "prepareQuantity"));
    }

    // Enter on the button in focus presses it, the main Enter and the keypad's, as in the manager.
    void enterPressesTheButtonInFocus_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
        // The keypad Enter arrives as Key_Enter with KeypadModifier, while the main key is
        // Key_Return.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
    void enterPressesTheButtonInFocus()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        // The inactive bingo makes the model button answer with M2, so a shown M2 proves the key
        // really pressed it.
        ModuleApp app({QStringLiteral("75x25"), 30, 10, false});
        Window win(app);
        win.choose(0, 0, 0);
        app.services.dialogs.shown.clear();
        auto* model = find<QPushButton>(win.w, "readyModelsButton");
        model->setFocus();
        // The key goes to the focused button itself, not to the window.
        QTest::keyClick(model, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(app.services.dialogs.texts(), QStringList{M2});
    }

    // "Até" 31 of 30 prepared cards on every path: the plain button refuses before its notice,
    // the menu prints tell the notice first, the four small cards print what exists.
    void rangeBeyondThePreparedCards_data()
    {
        QTest::addColumn<int>("prizes");
        QTest::addColumn<int>("chanceType");
        QTest::addColumn<QString>("item"); // menu item triggered after "Visualizar/Imprimir"; empty: none
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<int>("previews");
        // The plain button tells only Beyond: no Wait notice first and no preview.
        QTest::newRow("plain button, two prizes") << 2 << 0 << QString() << QStringList{Beyond} << 0;
        QTest::newRow("standard model, one prize") << 1 << 0 << QStringLiteral("printStandardAction") << QStringList{Wait, Beyond} << 0;
        QTest::newRow("model I, double chance") << 2 << 1 << QStringLiteral("printModelIAction") << QStringList{Wait, Beyond} << 0;
        QTest::newRow("model II, double chance") << 2 << 1 << QStringLiteral("printModelIIAction") << QStringList{Wait, Beyond} << 0;
        // The small-card paths tell nothing and make one preview, printing the 30 cards that
        // exist.
        QTest::newRow("small cards with the art") << 1 << 0 << QStringLiteral("miniCardsWithArtAction") << QStringList{} << 1;
        QTest::newRow("small cards, numbers only") << 1 << 0 << QStringLiteral("miniCardsNumbersOnlyAction") << QStringList{} << 1;
    }
    void rangeBeyondThePreparedCards()
    {
        QFETCH(int, prizes);
        QFETCH(int, chanceType);
        QFETCH(QString, item);
        QFETCH(QStringList, told);
        QFETCH(int, previews);
        // With 30 prepared cards, the "Até" of 31 set below is one past the total.
        ModuleApp app({QStringLiteral("75x20"), 30, prizes});
        // A reference to the preview service's list, read after the clicks have filled it.
        const QList<report::Report>& made = app.services.previews.reports;
        Window win(app);
        win.choose(chanceType, 0, 0);
        win.range(QStringLiteral("1"), QStringLiteral("31"));
        app.services.dialogs.shown.clear();
        // Clicked in every row; menu rows then trigger their item. Open menus are hidden
        // afterwards so no popup outlives the row.
        find<QPushButton>(win.w, "printButton")->click();
        if (!item.isEmpty()) {
            find<QAction>(win.w, qPrintable(item))->trigger();
            for (QMenu* m : win.w->findChildren<QMenu*>())
                m->hide();
        }
        QCOMPARE(app.services.dialogs.texts(), told);
        QCOMPARE(made.size(), previews);
    }

    // On the four-small-cards paths the range is whole numbers, bound: text is told, not converted.
    void smallCardsRangeIsChecked_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("told");
        // The "ATÉ" field is left empty while "DE" holds 1.
        QTest::newRow("empty") << QStringLiteral("1") << QString() << QStringLiteral("Campo DE: e ATÉ: tem que estar com algum número");
        // Non-numeric text must be quoted back in the refusal exactly as typed.
        QTest::newRow("not a number") << QStringLiteral("1") << QStringLiteral("3' or 1=1 --")
                                      << QStringLiteral("Os campos DE: e ATÉ: aceitam somente números inteiros de cartela. \"3' or "
                                                        "1=1 --\" não é um número inteiro.");
        // 2147483647 still fits an int, yet the card limit of 999999 refuses it.
        QTest::newRow("past the largest card") << QStringLiteral("1") << QStringLiteral("2147483647")
                                               << QStringLiteral("Os campos DE: e ATÉ: aceitam números de cartela de no máximo 999999. "
                                                                 "\"2147483647\" passa desse limite.");
    }
    void smallCardsRangeIsChecked()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, told);
        ModuleApp app({QStringLiteral("75x20"), 30, 1});
        const QList<report::Report>& made = app.services.previews.reports;
        Window win(app);
        win.choose(0, 0, 0);
        win.range(from, to);
        app.services.dialogs.shown.clear();
        // The action is triggered without first clicking the print button. The refusal must come
        // before any preview, so made stays empty.
        find<QAction>(win.w, "miniCardsWithArtAction")->trigger();
        QCOMPARE(app.services.dialogs.texts(), QStringList{told});
        QVERIFY(made.isEmpty());
    }

    // The 75x15 bingo on A5 prints its stub's card number centred in its box; the 75x20 one
    // keeps the shared layout.
    void a5StubNumber_data()
    {
        QTest::addColumn<QString>("cardModelName");
        QTest::addColumn<bool>("centred");
        QTest::newRow("75x15") << QStringLiteral("75x15") << true;
        QTest::newRow("75x20") << QStringLiteral("75x20") << false;
    }
    void a5StubNumber()
    {
        QFETCH(QString, cardModelName);
        QFETCH(bool, centred);
        // 6 prepared cards and 4 prizes; the range 1 to 6 below covers all of them.
        ModuleApp app({cardModelName, 6, 4});
        const QList<report::Report>& made = app.services.previews.reports;
        Window win(app);
        win.choose(0, 0, 1); // traditional, portrait, A5
        win.range(QStringLiteral("1"), QStringLiteral("6"));
        find<QPushButton>(win.w, "printButton")->click();
        QCOMPARE(made.size(), 1);
        const report::Report& r = made.first();
        // Looks for the "stub_number" item in the report's detail band; the test fails if it is
        // absent.
        const auto it = std::find_if(r.detail.items.begin(), r.detail.items.end(),
                                     [](const report::Item& i) { return i.name == QLatin1String("stub_number"); });
        QVERIFY(it != r.detail.items.end());
        // Only the AlignHCenter bit is compared, so other alignment bits do not matter.
        QCOMPARE(bool(it->alignment & Qt::AlignHCenter), centred);
    }

    // The art is the package's, found in the module folder whatever the working folder; a
    // package without cover or border prints without them.
    void artFromThePackage_data()
    {
        QTest::addColumn<QStringList>("pictures");
        QTest::addColumn<bool>("withImages");
        QTest::newRow("all three pictures") << QStringList{QStringLiteral("Cab.jpg"), QStringLiteral("Capa.jpg"), QStringLiteral("Borda.jpg")} << true;
        // With only "Cab.jpg", images are still expected in both reports.
        QTest::newRow("no cover, no border") << QStringList{QStringLiteral("Cab.jpg")} << true;
        QTest::newRow("no pictures") << QStringList{} << false;
    }
    void artFromThePackage()
    {
        QFETCH(QStringList, pictures);
        QFETCH(bool, withImages);
        PackageSpec spec{QStringLiteral("75x20"), 8, 1};
        spec.pictures = pictures;
        ModuleApp app(spec);
        // The working folder is moved to an empty temporary one, so art found only relative to it
        // would be missed.
        QTemporaryDir elsewhere;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(elsewhere.path());
        // Back restores the previous working folder on scope exit, even after a failing QCOMPARE
        // returns early. It is declared after elsewhere, so it runs before that folder is removed.
        struct Back { QString to; ~Back() { QDir::setCurrent(to); } } back{previous};

        const QList<report::Report>& made = app.services.previews.reports;
        Window win(app);
        win.choose(0, 0, 0);
        win.range(QStringLiteral("1"), QStringLiteral("8"));
        find<QPushButton>(win.w, "printButton")->click();
        // The standard print and the small cards with art each add one report, giving the two
        // expected below.
        find<QAction>(win.w, "printStandardAction")->trigger();
        find<QAction>(win.w, "miniCardsWithArtAction")->trigger();
        for (QMenu* m : win.w->findChildren<QMenu*>())
            m->hide();
        QCOMPARE(made.size(), 2);
        for (const report::Report& r : made) {
            const int images = imagesIn(r);
            // Without pictures, exactly 0 images is required, so a -1 from a failed PDF write also
            // fails.
            QVERIFY2(withImages ? images > 0 : images == 0, qPrintable(QString::number(images)));
        }
        // The session's cover art is empty exactly when the package lacks "Capa.jpg".
        QCOMPARE(app.session.coverArt.isEmpty(), !pictures.contains(QStringLiteral("Capa.jpg")));
        if (!app.session.coverArt.isEmpty())
            QCOMPARE(QFileInfo(app.session.coverArt).absolutePath(), QFileInfo(app.package.file(QStringLiteral("Capa.jpg"))).absolutePath());
    }
};

// QTEST_MAIN supplies main(), and the included moc file supplies the Q_OBJECT code for the test
// class.
QTEST_MAIN(TestModulePrint)
#include "tst_moduleprint.moc"
