// The print module's layout designer on a package: backgrounds by bare name only and never
// rewritten, the options menu without what the package cannot do, no keys, the cursor given
// back, and the print button's range checks.

#include "app/windows/windowregistry.h"
#include "cards/readyprint.h"
#include "designer/windows/designerwindow.h"
#include "moduleapp.h"
#include "platform/report/output.h"
#include "posprint/windows/positionedprintwindow.h"
#include "windowsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::app;
using namespace orb::designer;
using namespace orb::test;

namespace {

// The module's designer, made as the print window makes it, on a 75x25 package of 30 cards.
struct ModuleDesigner {
    // The designer is made through the window registry with the form as parent, and is then given
    // a 75x25, A4, single-type, two-prize choice over 30 prepared cards.
    explicit ModuleDesigner(ModuleApp& app) : app(app)
    {
        app.session.paperFormat = QStringLiteral("A4");
        cards::PrintChoices c;
        c.modelo = 25;
        c.tabela = QStringLiteral("cartelas25.DB");
        c.tipo = 0;
        c.disposicao = 0;
        c.formato = cards::PaperFormat::A4;
        c.totalCart = 30;
        c.totalPremio = 2;
        // qobject_cast gives null if the registered window is not a CardLayoutDesigner.
        w = qobject_cast<CardLayoutDesigner*>(createWindow(QStringLiteral("CardLayoutDesigner"), app.session, &app.form));
        w->setChoices(c);
    }
    // Deleting the designer here detaches it from the form before the ModuleApp goes away.
    ~ModuleDesigner() { delete w; }
    template <typename T = QWidget>
    T* find(const char* name) const { return w->findChild<T*>(QString::fromLatin1(name)); }
    // This reads one column of the pos25 row for two prizes, prize 1, A4, single type, as it is
    // stored after the designer's save. The field name is placed inside quotes as an identifier.
    QString stored(const char* field) const
    {
        return app.session.eventDatabase->scalar(QStringLiteral("SELECT \"%1\" FROM pos25 WHERE TOTAL_PREMIO=2 AND PREMIO=1 AND "
                                                        "FORMATO='A4' AND TIPO='UNICA'").arg(QString::fromLatin1(field))).toString();
    }
    ModuleApp& app;
    CardLayoutDesigner* w;
};

// Counts the pictures a report puts into a PDF. It writes the report to a temporary file, lists
// its images with pdfimages, and subtracts the two header lines of that listing. For example,
// three lines give 1 image. A failed write gives -1, which the caller's checks treat as neither
// "some" nor "none".
int imagesIn(const report::Report& r)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
    if (!report::writePdf(r, pdf))
        return -1;
    return int(runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split('\n', Qt::SkipEmptyParts).size()) - 2;
}

} // namespace

class TestModuleDesigner : public QObject {
    Q_OBJECT

private slots:
    // Only a bare name of the package shows a background; a path of the computer that wrote
    // the package, or one that climbs out of it, shows none and tells nothing.
    void backgroundFromThePackage_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("shown");
        // The stored background counts only when it is a bare name of a file in the package. Case
        // does not matter.
        QTest::newRow("package picture") << QStringLiteral("imagem_fundo1.jpg") << true;
        QTest::newRow("other case") << QStringLiteral("IMAGEM_FUNDO1.JPG") << true;
        QTest::newRow("writer's path") << QStringLiteral("C:\\Bingo\\fundo.jpg") << false;
        QTest::newRow("climbs out") << QStringLiteral("../outside.jpg") << false;
        // The @ becomes the package's parent folder, so this row stores an absolute path to the
        // file beside the package.
        QTest::newRow("absolute path") << QStringLiteral("@outside.jpg") << false;
        QTest::newRow("none") << QString() << false;
    }
    void backgroundFromThePackage()
    {
        QFETCH(QString, stored);
        QFETCH(bool, shown);
        // Each row gets a fresh module with its own package, so a stored value never carries over
        // between rows.
        ModuleApp app;
        app.package.addPicture(QStringLiteral("imagem_fundo1.jpg"), Qt::yellow);
        // The outside picture is made beside the package folder, where a climbing or absolute path
        // would reach it. The Remove guard deletes it when the test ends, even after a failed
        // check.
        const QString outside = QFileInfo(app.package.path()).absolutePath() + QStringLiteral("/outside.jpg");
        QImage(20, 20, QImage::Format_RGB32).save(outside, "JPG");
        struct Remove { QString f; ~Remove() { QFile::remove(f); } } remove{outside};
        stored.replace(QStringLiteral("@"), QFileInfo(app.package.path()).absolutePath() + QLatin1Char('/'));
        // Every pos25 row gets the stored name and the normal mode 'N', so whichever record the
        // designer reads carries it.
        app.session.eventDatabase->exec(QStringLiteral("UPDATE pos25 SET Imagem_fundo=?, Modo_imagem='N'"), {stored});

        ModuleDesigner d(app);
        d.w->show();
        // The label's visibility and its pixmap must both follow the row: both present for a
        // package picture, both absent otherwise.
        QCOMPARE(d.find<QLabel>("backgroundA4")->isVisible(), shown);
        QCOMPARE(!d.find<QLabel>("backgroundA4")->pixmap().isNull(), shown);
        // A background that is not found is dropped without telling. On failure, any dialog texts
        // shown are listed.
        QVERIFY2(app.services.dialogs.shown.isEmpty(), qPrintable(app.services.dialogs.texts().join('|')));

        // Saving a new picture mode writes the mode and leaves the stored name as it was.
        test::find<QAction>(d.w, "pictureStretchedAction")->trigger();
        // Saving in stretched mode stores 'E' and writes the name back unchanged, even when it
        // showed nothing.
        d.find<QPushButton>("saveButton")->click();
        QCOMPARE(d.stored("Modo_imagem"), QStringLiteral("E"));
        QCOMPARE(d.stored("Imagem_fundo"), stored);
    }

    void menuKeysAndCursor()
    {
        ModuleApp app;
        int packageWindows = 0;
        // Any opening of PrintPackageWindow is counted into packageWindows, so the key presses
        // below can be seen to open none.
        registerWindow(QStringLiteral("PrintPackageWindow"), [&packageWindows](app::Session&, QWidget* p) { return new ClosingDialog(&packageWindows, p); });
        app.services.cursor.setBusy(true); // as the print window leaves it
        ModuleDesigner d(app);
        d.w->show();
        // The designer gives the busy cursor back, bringing the depth from 1 to 0.
        QCOMPARE(app.services.cursor.busyDepth, 0);
        QCOMPARE(d.w->windowTitle(), QStringLiteral("PROGRAMA ORBALUME 5.0 - Personalizador [ Módulo Compacto de Impressão ] - Contato ")
                                         + printmodule::contactPhone());
        QVERIFY(!test::find<QAction>(d.w, "choosePictureAction")->isEnabled());
        QVERIFY(!test::find<QAction>(d.w, "removePictureAction")->isEnabled());
        QVERIFY(test::find<QAction>(d.w, "pictureNormalAction")->isEnabled());
        QVERIFY(test::find<QAction>(d.w, "pictureStretchedAction")->isEnabled());
        QStringList enabled, disabled;
        // The options menu's entries are sorted into enabled and disabled by their text.
        for (QAction* a : d.find<QMenu>("optionsMenu")->actions())
            (a->isEnabled() ? enabled : disabled) << a->text();
        // The transfer entry is left out of the menu altogether, not merely disabled.
        QVERIFY(!enabled.contains(QStringLiteral("Transferir Impressão p/ Outro Computador")));
        QVERIFY(!disabled.contains(QStringLiteral("Transferir Impressão p/ Outro Computador")));
        // Exactly these four help entries are disabled, in menu order.
        QCOMPARE(disabled, (QStringList{QStringLiteral("Como Converter a Art em JPG no CorelDraw (R)"),
                                        QStringLiteral("Como imprimir em uma Art já impressa"),
                                        QStringLiteral("Ajuda com Vídeo Aulas..."), QStringLiteral("Ajuda Geral do Programa")}));
        QVERIFY(enabled.contains(QStringLiteral("Sair")));

        // F5 and F10 change nothing.
        const QString col = d.find<QLineEdit>("columnPosition")->text();
        const QString row = d.find<QLineEdit>("rowPosition")->text();
        QTest::keyClick(d.w, Qt::Key_F5);
        QTest::keyClick(d.w, Qt::Key_F10);
        QCOMPARE(packageWindows, 0);
        QCOMPARE(d.find<QLineEdit>("columnPosition")->text(), col);
        QCOMPARE(d.find<QLineEdit>("rowPosition")->text(), row);
        // After F5 and F10 the positions are unchanged, so there is nothing to save.
        QVERIFY(!d.find<QPushButton>("saveButton")->isEnabled());
    }

    // The print button's checks: both fields, whole numbers, the order, and no more than the
    // prepared cards; each refusal leaves the panel open with the range as typed.
    void printRange_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("told");
        // Each row expects exactly one refusal, with this text.
        QTest::newRow("ATÉ empty") << QStringLiteral("1") << QString() << QStringLiteral("Campo DE: e ATÉ: tem que estar com algum número");
        QTest::newRow("ATÉ below DE") << QStringLiteral("5") << QStringLiteral("4")
                                      << QStringLiteral("O Campo ATÉ: obrigatoriamente tem que ser igual ou superior ao campo DE:");
        // The package has 30 prepared cards, so 31 is the first number refused.
        QTest::newRow("one beyond the prepared cards") << QStringLiteral("1") << QStringLiteral("31")
                                                       << QStringLiteral("Quantidade de cartelas socilitada é superior à quantidade preparada para o bingo");
    }
    void printRange()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, told);
        ModuleApp app;
        ModuleDesigner d(app);
        d.w->show();
        d.find<QAbstractButton>("printButton")->click();
        d.find<QLineEdit>("printFrom")->setText(from);
        d.find<QLineEdit>("printTo")->setText(to);
        // Dialogs from making the window are cleared, so only the preview's refusal is compared.
        app.services.dialogs.shown.clear();
        d.find<QPushButton>("previewButton")->click();
        QCOMPARE(app.services.dialogs.texts(), QStringList{told});
        // After a refusal the panel stays open, and the range keeps what was typed.
        QVERIFY(d.find("printPanel")->isVisible());
        QCOMPARE(d.find<QLineEdit>("printTo")->text(), to);
    }

    // Up to the last prepared card prints through the module's positioned-print window, with
    // the package's background only when the record names it by bare name.
    void printsWithThePackageBackground_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("background");
        QTest::newRow("package picture") << QStringLiteral("imagem_fundo1.jpg") << true;
        QTest::newRow("climbs out") << QStringLiteral("../outside.jpg") << false;
    }
    void printsWithThePackageBackground()
    {
        QFETCH(QString, stored);
        QFETCH(bool, background);
        ModuleApp app;
        app.package.addPicture(QStringLiteral("imagem_fundo1.jpg"), Qt::yellow);
        const QString outside = QFileInfo(app.package.path()).absolutePath() + QStringLiteral("/outside.jpg");
        QImage(20, 20, QImage::Format_RGB32).save(outside, "JPG");
        struct Remove { QString f; ~Remove() { QFile::remove(f); } } remove{outside};
        // Stretched mode 'E' is used here. The row for the climbing path must still yield no
        // image.
        app.session.eventDatabase->exec(QStringLiteral("UPDATE pos25 SET Imagem_fundo=?, Modo_imagem='E'"), {stored});
        // The holder for model 25 is made by hand with the form as parent, because the module's
        // print reaches it.
        auto* holder = new posprint::PositionedPrintWindow(app.session, 25, &app.form);
        QList<report::Report> previews;
        // The preview handler is static, so the Reset guard clears it when the test ends and later
        // tests do not collect into this list.
        posprint::PositionedPrintWindow::setPreviewHandler([&previews](const report::Report& r) { previews << r; });
        struct Reset { ~Reset() { posprint::PositionedPrintWindow::setPreviewHandler({}); } } reset;

        ModuleDesigner d(app);
        d.w->show();
        d.find<QAbstractButton>("printButton")->click();
        // 29 to 30 are the last two of the 30 prepared cards, so the upper bound itself is
        // accepted.
        d.find<QLineEdit>("printFrom")->setText(QStringLiteral("29"));
        d.find<QLineEdit>("printTo")->setText(QStringLiteral("30"));
        d.find<QPushButton>("previewButton")->click();
        QCOMPARE(previews.size(), 1);
        QVERIFY(!d.find("printPanel")->isVisible());
        const int images = imagesIn(previews.first());
        // The package picture puts at least one image into the PDF. A path that climbs out puts
        // none.
        QVERIFY2(background ? images > 0 : images == 0, qPrintable(QString::number(images)));
        delete holder;
    }
};

QTEST_MAIN(TestModuleDesigner)
#include "tst_moduledesigner.moc"
