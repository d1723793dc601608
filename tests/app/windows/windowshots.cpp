// Pictures of every window the manager can open, for comparing two builds by eye or byte:
//   windowshots OUTPUT_FOLDER
// Each window opens on the draw tests' event (a prepared bank of 60 cards), is shown on the
// screen the program runs on, and is written as "<title> <width>x<height> <n>.png" (n counts
// windows of one title and size). Pictures are named by what the operator sees, so code that changes its own names
// and nothing on screen gives the same files. Not a test: it passes nothing and fails nothing.

#include "../../draw/windows/drawapp.h"
#include "app/windows/startup.h"
#include "app/windows/windowregistry.h"
#include "cards/windows/readymodelwindows.h"
#include "main/managerwindows.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QTextStream>
#include <memory>

using namespace orb;

namespace {

QString fileNameFor(const QWidget* w, QHash<QString, int>& seen)
{
    QString name = w->windowTitle().trimmed().isEmpty() ? QStringLiteral("sem título") : w->windowTitle().trimmed();
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name += QStringLiteral(" %1x%2").arg(w->width()).arg(w->height());
    return QStringLiteral("%1 %2.png").arg(name).arg(++seen[name]);
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: windowshots OUTPUT_FOLDER\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path()))
        return 1;

    registerManagerWindows();
    test::DrawApp drawApp;
    QHash<QString, int> seen;
    const auto save = [&](QWidget* w) {
        w->show();
        settle();
        w->grab().save(out.filePath(fileNameFor(w, seen)));
    };
    save(&drawApp.form);

    QStringList names = app::registeredWindows() + app::startupWindowNames();
    // Registry order follows class names; the titles decide the files, so the order only has to
    // be the same for windows that share a title.
    for (const QString& name : names) {
        std::unique_ptr<QWidget> w(app::isWindowRegistered(name) ? app::createWindow(name, drawApp.session, &drawApp.form)
                                                                  : app::createStartupWindow(name, drawApp.session, &drawApp.form));
        if (!w)
            continue;
        save(w.get());
        w->close();
        settle();
    }

    auto owner = std::make_unique<QWidget>();
    for (int model : {20, 25, 15})
        cards::createOnDemandReadyWindows(model, owner.get());
    for (QWidget* w : owner->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        save(w);
    return 0;
}
