// The windows as the keyboard and assistive tools reach them: the main window's launchers
// and menu labels take focus, answer Enter and Space and name what they open, and panels that
// open over others hide and disable what they cover. What every widget of every window is
// called is walked in tst_spokennames.

#include "app/manager/windows/eventwindows.h"
#include "app/windows/bingorecordwindow.h"
#include "app/windows/startup.h"
#include "app/windows/windowregistry.h"
#include "cards/windows/cardwindows.h"
#include "platform/widgets/cover.h"
#include "heardevents.h"
#include "windowsupport.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::app;

namespace {

// Every result told, whichever control it was told for.
QStringList announced(const test::HeardEvents& heard)
{
    QStringList words;
    for (const auto& h : heard.all())
        if (h.type == QAccessible::ObjectShow && h.announcedFor)
            words << h.name;
    return words;
}

QString accessibleName(QWidget* w)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name) : QString();
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerSharedWindows();
        registerEventWindows();
        cards::registerCardWindows();
    }

    void mainWindowFromTheKeyboard()
    {
        test::ManagerApp app;
        int notesOpened = 0;
        registerWindow(QStringLiteral("NotesWindow"), [&](app::Session&, QWidget* p) { return new test::ClosingDialog(&notesOpened, p); });
        app.form.refreshLaunchers();
        app.form.show();
        app.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&app.form));

        // Tab walks the launchers that work here, then the menu bar and the close picture.
        test::find<widgets::ImageButton>(&app.form, "bingoRecordLauncher")->setFocus();
        QStringList walked{accessibleName(QApplication::focusWidget())};
        for (int i = 0; i < 12 && QApplication::focusWidget() != test::find<widgets::ImageButton>(&app.form, "closeButton"); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << accessibleName(QApplication::focusWidget());
        }
        QCOMPARE(walked, (QStringList{"Cadastro do Bingo", "Gerar e Imprimir Cartelas", "Anotações", "Manutenção", "Ajuda",
                                      "Fechar Programa"}));

        // Enter and Space open what the launcher names; so does an assistive tool's press.
        test::find<widgets::ImageButton>(&app.form, "notesLauncher")->setFocus();
        QTest::keyClick(test::find<widgets::ImageButton>(&app.form, "notesLauncher"), Qt::Key_Return);
        QTest::keyClick(test::find<widgets::ImageButton>(&app.form, "notesLauncher"), Qt::Key_Space);
        QAccessibleInterface* notes = QAccessible::queryAccessibleInterface(test::find<widgets::ImageButton>(&app.form, "notesLauncher"));
        QCOMPARE(notes->role(), QAccessible::Button);
        QVERIFY(notes->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        notes->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(notesOpened, 3);

        // A launcher of a feature this program lacks says which one.
        QAccessibleInterface* draw = QAccessible::queryAccessibleInterface(test::find<widgets::ImageButton>(&app.form, "drawLauncher"));
        QVERIFY(draw->state().disabled);
        QCOMPARE(draw->text(QAccessible::Name), QStringLiteral("Sorteio Eletrônico"));
        QCOMPARE(draw->text(QAccessible::Description),
                 QStringLiteral("Sorteio Eletrônico: Recurso não disponível nesta versão"));
        QCOMPARE(test::find<widgets::ImageButton>(&app.form, "drawLauncher")->toolTip(), draw->text(QAccessible::Description));

        // The menu labels open their menus from the keyboard, as a menu bar does, and the
        // menu is told by its name: a screen reader speaks only the item in it.
        app.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&app.form));
        test::HeardEvents heard;
        QTest::keyClick(&app.form, Qt::Key_F10);
        QTRY_VERIFY(test::find<QMenu>(&app.form, "maintenanceMenu")->isVisible());
        QVERIFY(test::find<QMenu>(&app.form, "maintenanceMenu")->activeAction());
        QTRY_COMPARE(heard.descriptionsOf(&app.form), QStringList{QStringLiteral("Menu Manutenção")});
        test::find<QMenu>(&app.form, "maintenanceMenu")->close();
        heard.clear();
        QTest::keyClick(&app.form, Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(test::find<QMenu>(&app.form, "helpMenu")->isVisible());
        QTRY_COMPARE(heard.descriptionsOf(&app.form), QStringList{QStringLiteral("Menu Ajuda")});
        test::find<QMenu>(&app.form, "helpMenu")->close();
        test::find<widgets::ImageButton>(&app.form, "maintenanceMenuTitle")->setFocus();
        QTest::keyClick(test::find<widgets::ImageButton>(&app.form, "maintenanceMenuTitle"), Qt::Key_Return);
        QTRY_VERIFY(test::find<QMenu>(&app.form, "maintenanceMenu")->isVisible());
        test::find<QMenu>(&app.form, "maintenanceMenu")->close();
    }

    // The event being managed is told once the main window opens, where the keyboard is.
    void managedEventToldOnOpening()
    {
        test::ManagerApp app;
        test::HeardEvents heard;
        app.form.show();
        app.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&app.form));
        QStringList told;
        QTRY_VERIFY(!(told = announced(heard)).isEmpty());
        QCOMPARE(told, QStringList{QStringLiteral("Gerenciando: ") + test::find<QLabel>(&app.form, "eventName")->text()});
        QCOMPARE(test::find<QLabel>(&app.form, "eventName")->text(), QStringLiteral("Evento Bingo Padrão"));
    }

    // The backup window's note reads at a normal size and fits its place; the folder fields
    // the operator only picks with a button say that they are read-only.
    void backupWindowReads()
    {
        test::ManagerApp app;
        std::unique_ptr<QWidget> w(createWindow(QStringLiteral("BackupRestoreWindow"), app.session, &app.form));
        w->show();
        auto* note = w->findChild<QLabel*>(QStringLiteral("note"));
        for (const char* radio : {"restoreChoice", "backupChoice"}) {
            w->findChild<QRadioButton*>(QString::fromLatin1(radio))->setChecked(true);
            note->ensurePolished();
            QVERIFY2(QFontInfo(note->font()).pixelSize() >= 11, qPrintable(note->font().toString()));
            const QRect needed = note->fontMetrics().boundingRect(QRect(0, 0, note->width(), 10000),
                                                                 Qt::TextWordWrap, note->text());
            QVERIFY2(needed.height() <= note->height(), radio);
        }
        for (const char* name : {"backupFolder", "archiveFolder"}) {
            auto* field = w->findChild<QLineEdit*>(QString::fromLatin1(name));
            QAccessibleInterface* i = QAccessible::queryAccessibleInterface(field);
            QVERIFY(i->state().readOnly && !i->state().editable);
            QCOMPARE(i->text(QAccessible::Value), field->text());
        }
    }

    void prizePanelCoversTheRecordWhole()
    {
        test::ManagerApp app;
        BingoRecordWindow editor(app.session);
        editor.show();
        QTest::keyClicks(test::find<QLineEdit>(&editor, "title"), "X"); // a pending edit: saving is on
        QVERIFY(test::find<QPushButton>(&editor, "saveButton")->isEnabled());
        editor.openPrizes();
        QVERIFY(test::find<QFrame>(&editor, "prizesPanel")->isVisible());
        QCOMPARE(widgets::controlsCutBy(test::find<QFrame>(&editor, "prizesPanel")), QList<QWidget*>());
        QCOMPARE(widgets::enabledControlsUnder(test::find<QFrame>(&editor, "prizesPanel")), QList<QWidget*>());
        // What is under the panel still counts when the window closes: leaving asks.
        app.services.dialogs.answers = {No};
        QVERIFY(!editor.confirmClose());
        editor.closePrizes();
        QVERIFY(!test::find<QFrame>(&editor, "prizesPanel")->isVisible());
        QVERIFY(test::find<QPushButton>(&editor, "saveButton")->isEnabled() && test::find<QLineEdit>(&editor, "title")->isEnabled());
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
