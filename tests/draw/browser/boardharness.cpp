// The manager's side of the live board's browser test: a fresh event with a prepared bank, its
// verification and the live board, driven one line at a time from standard input:
//   call N | back N | draw | zero | start | close | stop | boardstart | quit
// ("draw" calls the electronic ball the night's rule gives, as the draw window does; "close"
// closes the night and reveals its seed.)
// Each command answers one line: "ok", or "port P" for the board's port.

#include "draw/liveboard.h"
#include "draw/verification.h"
#include "../drawfixture.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <iostream>
#include <string>

using namespace orb;
using namespace orb::draw;
using namespace orb::platform;

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Cards 1..40 prepared; 1..20 with chance 2.
    test::DrawFixture f(20, 60, 40, 20, 0);
    auto conf = std::make_unique<Verification>(*f.bingo, *f.db);
    conf->readCardCounts();
    conf->prepareShow(false);
    conf->chooseChance(1);
    conf->chooseCondition(2);
    const Ask yes = [](const Notice& n) { return n.buttons == Ok ? int(Ok) : int(Yes); };
    LiveBoard board;
    board.attach(conf.get());
    if (!board.start(0))
        return 2;
    const quint16 port = board.port();
    std::cout << "port " << port << std::endl;

    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string line;
        if (!std::getline(std::cin, line) || line == "quit") {
            input.setEnabled(false);
            board.stop();
            QCoreApplication::quit();
            return;
        }
        const QString cmd = QString::fromStdString(line).trimmed();
        bool ok = true;
        if (cmd.startsWith(QLatin1String("call ")))
            ok = conf->callNumber(cmd.mid(5)).done;
        else if (cmd.startsWith(QLatin1String("back ")))
            ok = conf->takeBackNumber(cmd.mid(5), yes).done;
        else if (cmd == QLatin1String("start") || cmd == QLatin1String("zero"))
            ok = conf->startOrZero(yes).done;
        else if (cmd == QLatin1String("draw"))
            ok = conf->fromDraw([&] { return conf->callNumber(QString::number(conf->ledger().nextElectronicBall())).done; });
        else if (cmd == QLatin1String("close")) {
            ok = closeNightAsking(*f.db, yes).done;
            conf->recordChanged();
        } else if (cmd == QLatin1String("stop"))
            board.stop();
        else if (cmd == QLatin1String("boardstart"))
            ok = board.start(port);
        else
            ok = false;
        std::cout << (ok ? "ok" : "refused") << std::endl;
    });
    return app.exec();
}
