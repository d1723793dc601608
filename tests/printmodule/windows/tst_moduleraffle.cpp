// The print module's raffle window on a package: raffles are neither made nor deleted, the
// written parts are locked, a picture left on the writing computer is told and cleared (never
// the previous raffle's), re-pointing it at the package's copy stores the bare name, and only
// F10 works.

#include "app/windows/windowregistry.h"
#include "moduleapp.h"
#include "raffle/raffleblocks.h"
#include "raffle/windows/rafflewindow.h"
#include "windowsupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::app;
using namespace orb::raffle;
using namespace orb::test;

namespace {

const QString Lost = QStringLiteral("Não foi possível mais encontrar a Imagem da Rifa na pasta onde ela foi gravada (%1 )");
const QString PutPicturesBack = QStringLiteral(". Você está usando um Módulo Compacto, portanto as imagens usadas na Rifa deverão "
                                         "ser Recolocadas, e elas estão no Meio de Armazenamento que você Gravou os dados "
                                         "desse Módulo de Impressão!");

// A package with two raffles: the first's picture stayed on the writing computer, the
// second's travelled as "ImagemDaRifa1.jpg".
struct RaffleApp : ModuleApp {
    RaffleApp(int firstMode = 0)
    {
        package.addPicture(QStringLiteral("ImagemDaRifa1.jpg"), Qt::red);
        add(QStringLiteral("Rifa da Moto"), QStringLiteral("C:\\Bingo\\moto.jpg"), firstMode, QStringLiteral("5,00"));
        add(QStringLiteral("Rifa da TV"), QStringLiteral("ImagemDaRifa1.jpg"), 0, QStringLiteral("2,00"));
    }
    void add(const QString& name, const QString& picture, int mode, const QString& price)
    {
        session.eventDatabase->exec(QStringLiteral("INSERT INTO Rifa_cad (Nome_rifa, Texto_rifa, Imagem_rifa, Imagem_tipo, Valor_rifa, Tipo) "
                                           "VALUES (?, ?, ?, ?, ?, ?)"),
                            {name, QStringLiteral("<p>%1</p>").arg(name), picture, mode, price, ticketTypeItems().first()});
    }
    QVariant stored(const QString& field, const QString& name)
    {
        return session.eventDatabase->scalar(QStringLiteral("SELECT \"%1\" FROM Rifa_cad WHERE Nome_rifa=?").arg(field), {name});
    }
};

struct Window {
    explicit Window(ModuleApp& app)
        : w(qobject_cast<RaffleWindow*>(createWindow(QStringLiteral("RaffleWindow"), app.session, &app.form)))
    {
        w->show();
    }
    ~Window() { delete w; }
    RaffleWindow* w;
    template <typename T = QWidget>
    T* get(const char* name) const { return w->findChild<T*>(QString::fromLatin1(name)); }
    bool pictureShown() const { return !get<QLabel>("basicPicture")->pixmap().isNull(); }
    void next() const { get<QToolButton>("nbNext")->click(); }
    void prior() const { get<QToolButton>("nbPrior")->click(); }
};

} // namespace

class TestModuleRaffle : public QObject {
    Q_OBJECT

private slots:
    void lockedRecords()
    {
        RaffleApp app;
        int packageWindows = 0;
        registerWindow(QStringLiteral("PrintPackageWindow"), [&packageWindows](app::Session&, QWidget* p) { return new ClosingDialog(&packageWindows, p); });
        Window win(app);
        QCOMPARE(win.w->windowTitle(), QStringLiteral("Orbalume [ Rifas ] - Módulo Compacto de Impressão"));
        QVERIFY(win.get<QLabel>("moduleNotice")->text().startsWith(QStringLiteral("Usando esse MÓDULO DE IMPRESÃO")));
        for (const char* locked : {"raffleName", "description", "fontBox", "fontSizeBox", "ticketType", "ticketPreview"})
            QVERIFY2(!win.get(locked)->isEnabled(), locked);
        for (const char* open : {"picturePath", "pictureModeBox", "price", "colourBox", "choosePictureButton"})
            QVERIFY2(win.get(open)->isEnabled(), open);
        QVERIFY(!win.get<QLabel>("packageHint")->isVisible());

        ScriptedDialogs& d = app.services.dialogs;
        d.shown.clear();
        win.get<QPushButton>("newButton")->click();
        QCOMPARE(d.texts(), QStringList{QStringLiteral("Você está usando um Módulo Compacto de Impressão. Não é permitido Criar Novas Rifas")});
        QCOMPARE(win.get<QPushButton>("newButton")->text(), QStringLiteral("Novo"));
        win.get<QPushButton>("deleteButton")->click();
        QCOMPARE(d.lastText(), QStringLiteral("Não permitido usando o Módulo de Impressão!"));
        QCOMPARE(app.session.eventDatabase->scalar(QStringLiteral("SELECT count(*) FROM Rifa_cad")).toInt(), 2);

        // F5 does nothing; F10 shows the base panel, whose check says the package has no old numbers.
        d.shown.clear();
        QTest::keyClick(win.w, Qt::Key_F5);
        QCOMPARE(packageWindows, 0);
        QVERIFY(d.shown.isEmpty());
        QTest::keyClick(win.w, Qt::Key_F10);
        QVERIFY(win.get("basePanel")->isVisible());
        win.get<QPushButton>("showMissingButton")->click();
        QCOMPARE(d.texts().size(), 1);
        QVERIFY2(d.lastText().contains(QStringLiteral("Rifa_edy")), qPrintable(d.lastText()));
    }

    // A picture left behind is told by its mode and cleared; moving on shows the next raffle's
    // own picture and price, and back clears it again.
    void missingPicture_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("told");
        QTest::newRow("basic picture") << 0 << Lost.arg(QStringLiteral("C:\\Bingo\\moto.jpg")) + PutPicturesBack;
        QTest::newRow("background picture") << 1 << Lost.arg(QStringLiteral("C:\\Bingo\\moto.jpg"));
    }
    void missingPicture()
    {
        QFETCH(int, mode);
        QFETCH(QString, told);
        RaffleApp app(mode);
        Window win(app);
        ScriptedDialogs& d = app.services.dialogs;
        QCOMPARE(d.lastText(), told);
        QVERIFY(!win.pictureShown());
        QCOMPARE(win.get<QLabel>("ticketPrice")->text(), QStringLiteral("5,00"));
        d.shown.clear();
        win.next();
        QVERIFY(d.shown.isEmpty());
        QVERIFY(win.pictureShown()); // found in the package by its bare name, whatever the working folder
        QCOMPARE(win.get<QLabel>("ticketPrice")->text(), QStringLiteral("2,00"));
        win.prior();
        QCOMPARE(d.lastText(), told);
        QVERIFY(!win.pictureShown());
        QCOMPARE(win.get<QLabel>("ticketPrice")->text(), QStringLiteral("5,00"));
    }

    // Re-pointing the raffle at the package's copy stores the bare name; saving without a mode
    // stores -1; coming back shows the picture without a message.
    void repointedPicture()
    {
        RaffleApp app;
        Window win(app);
        ScriptedDialogs& d = app.services.dialogs;
        d.openFiles = {app.package.file(QStringLiteral("ImagemDaRifa1.jpg"))};
        win.get<QToolButton>("choosePictureButton")->click();
        win.get<QPushButton>("saveButton")->click();
        QCOMPARE(d.lastText(), QStringLiteral("Dados da Rifa gravados com Sucesso!"));
        QCOMPARE(app.stored(QStringLiteral("Imagem_rifa"), QStringLiteral("Rifa da Moto")).toString(), QStringLiteral("ImagemDaRifa1.jpg"));
        QCOMPARE(app.stored(QStringLiteral("Imagem_tipo"), QStringLiteral("Rifa da Moto")).toInt(), 0);
        d.shown.clear();
        win.next();
        win.prior();
        QVERIFY(d.shown.isEmpty());
        QVERIFY(win.pictureShown());

        // No mode chosen: saved as -1, no picture mode applied later.
        win.get<QLineEdit>("price")->setText(QStringLiteral("6,00"));
        emit win.get<QLineEdit>("price")->textEdited(QStringLiteral("6,00"));
        win.get<QComboBox>("pictureModeBox")->setCurrentIndex(-1);
        win.get<QPushButton>("saveButton")->click();
        QCOMPARE(app.stored(QStringLiteral("Imagem_tipo"), QStringLiteral("Rifa da Moto")).toInt(), -1);
        win.next();
        win.prior();
        QCOMPARE(win.get<QComboBox>("pictureModeBox")->currentIndex(), -1);
        QVERIFY(!win.pictureShown());
    }
};

QTEST_MAIN(TestModuleRaffle)
#include "tst_moduleraffle.moc"
