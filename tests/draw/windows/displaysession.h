#pragma once
// The verification window with its options chosen, and the public display opened over it as
// the verification's "TELA CHEIA" opens it (here without waiting for it to close).

#include "app/windows/windowregistry.h"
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
    std::unique_ptr<draw::VerificationWindow> conf;
    std::unique_ptr<draw::PublicDisplayWindow> tela;
    // `operatorScreen`: where the operator put the verification window; left alone, shown, it
    // centres itself over the main window.
    explicit DisplaySession(ManagerApp& a, const char* chance = "singleChance", const char* condition = "allCards",
                            QScreen* operatorScreen = nullptr)
        : app(a)
    {
        conf.reset(static_cast<draw::VerificationWindow*>(createWindow(QStringLiteral("VerificationWindow"), app.session, &app.form)));
        conf->show();
        if (operatorScreen) {
            conf->setScreen(operatorScreen);
            conf->move(operatorScreen->geometry().topLeft() + QPoint(40, 40));
        }
        find<QRadioButton>(conf.get(), chance)->click();
        find<QRadioButton>(conf.get(), condition)->click();
    }
    draw::PublicDisplayWindow* open()
    {
        tela.reset(new draw::PublicDisplayWindow(conf.get()));
        conf->verification()->setDisplayOpen(true);
        tela->show();
        return tela.get();
    }
    ~DisplaySession()
    {
        tela.reset();
        if (conf) {
            app.services.dialogs.answers = {platform::Ok, platform::Yes};
            conf->close();
        }
    }
    void start()
    {
        app.services.dialogs.answers = {platform::Yes};
        find<QPushButton>(tela.get(), "startButton")->click();
    }
    // A number in the display's own field and Enter.
    void type(const QString& digits)
    {
        auto* edit = find<QLineEdit>(tela.get(), "numberEdit");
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
