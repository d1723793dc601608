/*
 * Keeps one list of every live ready-model window: the constructor adds the window and the
 * destructor removes it, so lookups by model and kind see only windows that exist now. The A4C1
 * window of each ready model is registered with the start-up; the other three kinds are built on
 * demand for a model and freed again by deleting them, which also drops them from the list.
 * Preview picks a parent at call time, so windows and reports never hold one.
 */
#include "cards/windows/readymodelwindows.h"
#include "app/windows/startup.h"
#include "platform/services/previews.h"
#include "platform/services/services.h"

#include <QApplication>

using namespace orb::platform;
using namespace orb::app;

namespace orb::cards {

namespace {

// Built on first use and shared by all windows. It holds plain pointers and owns nothing: the Qt
// parent or an explicit delete ends a window.
QList<ReadyModelWindow*>& windows()
{
    static QList<ReadyModelWindow*> list;
    return list;
}

// The ready-made models are the 75x20, 75x25 and 75x15; anything else has the 75x20's windows.
int readyModel(int modelNumber)
{
    // For example, 25 gives 25, 15 gives 15, and 20, 30 or 0 give 20.
    return modelNumber == 25 || modelNumber == 15 ? modelNumber : 20;
}

} // namespace

ReadyModelWindow::ReadyModelWindow(int modelNumber, ReadyKind kind, QWidget* parent)
    : QWidget(parent, Qt::Window), m_modelNumber(modelNumber), m_kind(kind)
{
    // mid(1) drops the first character of the catalogue's class name.
    setObjectName(readyWindowClass(modelNumber, kind).mid(1)); // the catalogue's class name without its T
    setWindowTitle(readyWindowCaption(modelNumber, kind));
    // Two of the 75x25 windows carry their class name as caption; a screen reader hears words.
    if (!windowTitle().contains(QLatin1Char(' ')))
        setAccessibleName(QStringLiteral("Cartelas modelos prontos 75x25 %1 chance 1")
                              .arg(kind == ReadyKind::A5C1 ? QStringLiteral("A5") : QStringLiteral("A4")));
    // The window only carries reports and is never shown itself.
    hide();
    windows().append(this);
}

ReadyModelWindow::~ReadyModelWindow()
{
    // Without this, readyModelWindow could return a deleted window.
    windows().removeAll(this);
}

QStringList ReadyModelWindow::reports() const
{
    QStringList names;
    for (const ReadyLayout& l : readyLayouts(m_modelNumber, m_kind))
        names << l.name;
    return names;
}

const ReadyLayout* ReadyModelWindow::report(const QString& name) const
{
    const ReadyLayout* l = findReadyLayout(m_modelNumber, name);
    // A name the catalogue holds for this model but under another kind gives nullptr.
    return l && l->kind == m_kind ? l : nullptr;
}

void ReadyModelWindow::preview(const report::Report& report, QWidget* parent)
{
    QWidget* active = QApplication::activeWindow();
    // The active window is preferred so the modal preview stacks over whatever the user is in;
    // parent is used only when no window is active.
    previewReport(report, active ? active : parent);
}

// ---- the set of windows ----

void registerReadyModelWindows()
{
    const std::pair<int, int> startup[] = {{80, 20}, {90, 25}, {100, 15}};
    for (const auto& [gauge, modelNumber] : startup) {
        // A plain copy for the lambda, since a structured binding cannot be captured before C++20.
        const int m = modelNumber;
        registerStartupWindow(gauge, readyWindowClass(m, ReadyKind::A4C1).mid(1),
                              [m](app::Session&, QWidget* p) { return new ReadyModelWindow(m, ReadyKind::A4C1, p); });
    }
}

ReadyModelWindow* readyModelWindow(int modelNumber, ReadyKind kind)
{
    for (ReadyModelWindow* w : windows())
        if (w->modelNumber() == modelNumber && w->kind() == kind)
            return w;
    return nullptr;
}

void createOnDemandReadyWindows(int modelNumber, QWidget* parent)
{
    WaitCursor wait;
    // Freeing any earlier set first keeps a second call from leaving two windows of one kind.
    freeOnDemandReadyWindows(modelNumber);
    for (ReadyKind kind : {ReadyKind::A5C1, ReadyKind::A4C2, ReadyKind::A4C3})
        new ReadyModelWindow(readyModel(modelNumber), kind, parent);
}

void freeOnDemandReadyWindows(int modelNumber)
{
    // Deleting a window edits windows() through its destructor, so the loop runs over a copy.
    const QList<ReadyModelWindow*> all = windows();
    for (ReadyModelWindow* w : all)
        if (w->modelNumber() == modelNumber && w->kind() != ReadyKind::A4C1)
            delete w;
}

} // namespace orb::cards
