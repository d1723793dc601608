#pragma once
// The verification window with its options chosen, and the public display opened over it as
// the verification's "TELA CHEIA" opens it (here without waiting for it to close).

#include "app/windows/windowregistry.h"
#include "draw/hallboard.h"
#include "draw/windows/publicdisplaywindow.h"
#include "draw/windows/verificationwindow.h"
#include "windowsupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QtTest>
#include <memory>

namespace orb::test {

struct DisplaySession {
    ManagerApp& app;
    std::unique_ptr<draw::VerificationWindow> verification;
    std::unique_ptr<draw::PublicDisplayWindow> display;
    // `operatorScreen`: where the operator put the verification window; left alone, shown, it
    // centres itself over the main window.
    explicit DisplaySession(ManagerApp& a, const char* chance = "singleChance", const char* condition = "allCards",
                            QScreen* operatorScreen = nullptr)
        : app(a)
    {
        verification.reset(static_cast<draw::VerificationWindow*>(createWindow(QStringLiteral("VerificationWindow"), app.session, &app.form)));
        verification->show();
        if (operatorScreen) {
            verification->setScreen(operatorScreen);
            verification->move(operatorScreen->geometry().topLeft() + QPoint(40, 40));
        }
        find<QRadioButton>(verification.get(), chance)->click();
        find<QRadioButton>(verification.get(), condition)->click();
    }
    draw::PublicDisplayWindow* open()
    {
        display.reset(new draw::PublicDisplayWindow(verification->round(), verification.get(), draw::HallBoard::of(app.session)));
        verification->verification()->setDisplayOpen(true);
        display->show();
        return display.get();
    }
    ~DisplaySession()
    {
        display.reset();
        if (verification) {
            app.services.dialogs.answers = {platform::Yes};
            verification->close();
        }
    }
    void start()
    {
        app.services.dialogs.answers = {platform::Yes};
        find<QPushButton>(display.get(), "startButton")->click();
    }
    // A number in the display's own field and Enter.
    void type(const QString& digits)
    {
        auto* edit = find<QLineEdit>(display.get(), "numberEdit");
        edit->setText(digits);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Typed as the operator types: into whatever has the keyboard.
    static void typeOnKeyboard(const QString& digits, bool enter = true)
    {
        QTest::keyClicks(QApplication::focusWidget(), digits);
        if (enter)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
};

} // namespace orb::test
