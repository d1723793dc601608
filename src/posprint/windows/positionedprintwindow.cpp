/*
 * Creates one hidden holder window per card model at start-up, each holding the PositionedPrint
 * for its model. On construction the window adds itself to the session's list of positioned
 * printers, and its destructor removes it. The designer reaches the holder through that list:
 * enableSlots passes straight to PositionedPrint, and printCards builds the report, shows its
 * notices and opens the preview.
 */
#include "posprint/windows/positionedprintwindow.h"
#include "app/session.h"
#include "app/windows/startup.h"
#include "platform/services/previews.h"
#include "platform/services/services.h"
#include "platform/storage/database.h"

#include <QApplication>

using namespace orb::platform;

namespace orb::posprint {

namespace {

// Only models 15 and 25 get a size suffix; every other model, including 20, gets the bare caption.
QString caption(int model)
{
    const QString base = QStringLiteral("Impressão de Personalização por posição manual");
    if (model == 15)
        return base + QStringLiteral(" - 75X15");
    if (model == 25)
        return base + QStringLiteral(" - 75X25");
    return base;
}

} // namespace

QString holderName(int model)
{
    return model == 15 ? QStringLiteral("positionedPrint15")
         : model == 25 ? QStringLiteral("positionedPrint25")
                        : QStringLiteral("positionedPrint");
}

PositionedPrintWindow::PositionedPrintWindow(app::Session& session, int model, QWidget* parent)
    : QWidget(parent, Qt::Window), m_session(session), m_print(model)
{
    setObjectName(holderName(model));
    setWindowTitle(caption(model));
    hide();
    // m_printers is a QPointer, so if the list is destroyed before this window, the destructor
    // sees null and skips the removal.
    m_printers = &designer::PositionedPrinters::of(session);
    m_printers->add(model, this);
}

PositionedPrintWindow::~PositionedPrintWindow()
{
    // The session may have gone first, with its list.
    if (m_printers)
        m_printers->remove(this);
}

void PositionedPrintWindow::enableSlots(bool enable, int count, bool twoPerSheet)
{
    m_print.enableSlots(enable, count, twoPerSheet);
}

void PositionedPrintWindow::printCards(const PrintRequest& request)
{
    // The build shows the hourglass; the preview opens with the arrow.
    const PrintOutcome out = m_print.build(*m_session.eventDatabase, request);
    // Notices are shown before the printed check, so warnings appear whether or not a report
    // follows.
    showNotices(out.notices);
    if (!out.printed)
        return;
    // The holder itself stays hidden, so the preview is parented to whatever window is active, or
    // to the holder's parent when none is.
    QWidget* active = QApplication::activeWindow();
    previewReport(out.report, active ? active : parentWidget());
}

void registerPositionedPrintWindows()
{
    const std::pair<int, int> startup[] = {{40, 20}, {50, 15}, {60, 25}};
    for (const auto& [gauge, model] : startup) {
        // This plain int copy is what the lambda captures, because a structured binding cannot be
        // captured by a lambda before C++20.
        const int m = model;
        app::registerStartupWindow(gauge, holderName(m),
                                   [m](app::Session& s, QWidget* p) { return new PositionedPrintWindow(s, m, p); });
    }
}

PositionedPrintWindow* positionedPrintWindow(app::Session& session, int model)
{
    // This is null both when no printer is listed for the model and when the listed printer is not
    // a PositionedPrintWindow.
    return dynamic_cast<PositionedPrintWindow*>(designer::PositionedPrinters::of(session).find(model));
}

} // namespace orb::posprint
