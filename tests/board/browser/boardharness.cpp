// The manager's side of the live board's browser test: a fresh event with a prepared bank, its
// verification and the live board, driven one line at a time from standard input:
//   call N | back N | draw | zero | start | close | stop | boardstart | resume | quit
// ("draw" calls the electronic ball the night's rule gives, as the draw window does; "close"
// closes the night and reveals its seed.)
// Each command answers one line: "ok", or "port P" for the board's port, then "folder F" for
// the event's folder.
//
// `boardharness --restart F P` is the program started again after a kill, on the event in F
// with the board remembered on at port P: the board comes back from the round's journal, and
// the verification opens only at "resume", which resumes the last round as the operator would.

#include "../../draw/drawfixture.h"
#include "board/liveboard.h"
#include "draw/verification.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <iostream>
#include <string>

using namespace orb;
using namespace orb::draw;
using namespace orb::platform;

namespace {

// An event made before, as a restarted program finds it.
struct ReopenedEvent {
    test::TestServices services;
    app::Session session;
    app::Session* bingo = nullptr;
    explicit ReopenedEvent(const QString& folder)
    {
        qputenv("ORBALUME_HOME", folder.toUtf8());
        app::Session::connectDatabase(session.eventDatabase, folder);
        bingo = &session;
        bingo->bingoRecord->open();
        bingo->activateRecordModel();
        bingo->preparedTotal = QStringLiteral("40");
        services.settings.values.insert(QStringLiteral("MENOSPONTOS"), 1);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool restart = args.size() >= 4 && args[1] == QLatin1String("--restart");
    std::unique_ptr<test::DrawFixture> fresh;
    std::unique_ptr<ReopenedEvent> reopened;
    test::TestServices* services = nullptr;
    Database* db = nullptr;
    app::Session* bingo = nullptr;
    QString folder;
    if (restart) {
        folder = args[2];
        reopened = std::make_unique<ReopenedEvent>(folder);
        services = &reopened->services;
        db = reopened->session.eventDatabase;
        bingo = reopened->bingo;
    } else {
        // Cards 1..40 prepared; 1..20 with chance 2.
        fresh = std::make_unique<test::DrawFixture>(20, 60, 40, 20, 0);
        services = fresh->services.get();
        db = fresh->db;
        bingo = fresh->bingo;
        folder = fresh->folder.path();
    }
    // Versions follow the real clock, as in the program: a run after a kill starts above.
    services->clock.at = QDateTime::currentDateTime();
    const Ask yes = [](const Notice& n) { return n.buttons == Ok ? int(Ok) : int(Yes); };
    board::LiveBoard board;
    std::unique_ptr<Verification> verification;
    auto openVerification = [&] {
        verification = std::make_unique<Verification>(*bingo, *db);
        verification->readCardCounts();
        verification->prepareShow(false);
        board.attach(verification.get());
    };
    if (restart) {
        services->settings.values.insert(QString::fromLatin1(board::BoardChoiceKey), 1);
        services->settings.values.insert(QString::fromLatin1(board::BoardPortKey), args[3].toInt());
        board.resumeAfterStart(*db);
        if (!board.running())
            return 2;
    } else {
        openVerification();
        verification->chooseChance(1);
        verification->chooseCondition(2);
        if (!board.start(0))
            return 2;
    }
    const quint16 port = board.port();
    std::cout << "port " << port << std::endl;
    std::cout << "folder " << folder.toStdString() << std::endl;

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
        if (cmd == QLatin1String("resume")) {
            openVerification();
            const QList<RoundRecord> rounds = verification->rounds().all();
            ok = !rounds.isEmpty() && verification->resumeRound(rounds.last(), true, yes).done;
        } else if (!verification) {
            ok = false;
        } else if (cmd.startsWith(QLatin1String("call "))) {
            ok = verification->callNumber(cmd.mid(5)).done;
        } else if (cmd.startsWith(QLatin1String("back "))) {
            ok = verification->takeBackNumber(cmd.mid(5), yes).done;
        } else if (cmd == QLatin1String("start") || cmd == QLatin1String("zero")) {
            ok = verification->startOrZero(yes).done;
        } else if (cmd == QLatin1String("draw")) {
            ok = verification->fromDraw([&] { return verification->callNumber(QString::number(verification->ledger().nextElectronicBall())).done; });
        } else if (cmd == QLatin1String("close")) {
            ok = record::closeNightAsking(*db, yes).done;
            verification->recordChanged();
        } else if (cmd == QLatin1String("stop")) {
            board.stop();
        } else if (cmd == QLatin1String("boardstart")) {
            ok = board.start(port);
        } else {
            ok = false;
        }
        std::cout << (ok ? "ok" : "refused") << std::endl;
    });
    return app.exec();
}
