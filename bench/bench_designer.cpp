// Layout designer figures on 75x25, triple chance, 5 prizes (15 grids, 375 labels), A4:
// the designer shown with every prize loaded and saved, one drag step of a whole grid, and
// a save. Run with QT_QPA_PLATFORM=offscreen; each figure is the median of several runs.

#include "app/session.h"
#include "app/programfolder.h"
#include "cards/readyprint.h"
#include "designer/windows/designerwindow.h"
#include "platform/services/services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include "timing.h"

using namespace orb;
using namespace orb::platform;

namespace {

// The event carries the widget-local point and its global position; sendEvent delivers it
// synchronously, so the handler has finished when this returns and the timing covers it.
void send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    QTemporaryDir dir;
    // The home variable points at the temporary directory before the installation and the session
    // use it.
    qputenv("ORBALUME_HOME", dir.path().toUtf8());
    if (!app::installProgramFolder(dir.path())) {
        std::printf("installation failed\n");
        return 1;
    }
    ScriptedDialogs dialogs;
    MemorySettings settings;
    RecordingDocuments documents;
    NullCursor cursor;
    // The shared services are replaced before the Session is built, so the designer meets scripted
    // dialogs, settings in memory and recorded documents.
    services().dialogs = &dialogs;
    services().settings = &settings;
    services().documents = &documents;
    services().cursor = &cursor;
    app::Session session;
    // Both the program and the event databases connect to the same installed folder.
    app::Session::connectDatabase(session.programDatabase, dir.path());
    app::Session::connectDatabase(session.eventDatabase, dir.path());
    session.cardModel = 25;
    session.cardTableFile = QStringLiteral("cartelas25.DB");
    session.paperFormat = QStringLiteral("A4");

    // The choices repeat the session's model and card table file.
    cards::PrintChoices c;
    c.modelo = 25;
    c.tabela = session.cardTableFile;
    c.tipo = 2;
    c.disposicao = 0;
    c.formato = cards::PaperFormat::A4;
    c.totalCart = 100;
    c.totalPremio = 5;
    std::printf("designer bench: 75x25, triple chance, 5 prizes (15 grids, 375 labels), A4\n");

    std::unique_ptr<designer::CardLayoutDesigner> w;
    // Each of the 5 runs builds a new designer and destroys the previous one; processEvents lets
    // the show finish inside the timing.
    const double open = medianMs(5, [&] {
        w = std::make_unique<designer::CardLayoutDesigner>(session);
        w->setChoices(c);
        w->show();
        QApplication::processEvents();
    });
    // w is the designer built by the last run.
    std::printf("designer shown, every prize loaded and saved: %.1f ms (target < 1 s), %d slots\n", open,
                w->designer()->gridCount);

    // A right press on the grid frame switches both choosers to "TD"; each move is one step.
    QWidget* frame = w->findChild<QWidget*>(QStringLiteral("gridFrame"));
    // The press happens before timing, so only the moves are measured.
    send(frame, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
    int x = 5;
    // x alternates between 5 and 6, so every move is one pixel away from the last.
    const double step = medianMs(201, [&] {
        x = x == 5 ? 6 : 5;
        send(frame, QEvent::MouseMove, {x, 5}, Qt::NoButton, Qt::RightButton);
    });
    // Released at the last x so the drag ends where it stands.
    send(frame, QEvent::MouseButtonRelease, {x, 5}, Qt::RightButton, Qt::NoButton);
    std::printf("one drag step of a whole grid: %.3f ms (target < 5 ms)\n", step);

    auto* salvar = w->findChild<QPushButton*>(QStringLiteral("saveButton"));
    const double save = medianMs(51, [&] {
        // The save button is enabled again before each of the 51 calls.
        salvar->setEnabled(true);
        w->save();
    });
    std::printf("a save (card-level and grid records): %.2f ms (target < 20 ms)\n", save);
    w->hide();
    return 0;
}
