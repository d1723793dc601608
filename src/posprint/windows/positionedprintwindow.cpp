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

QList<PositionedPrintWindow*>& holders()
{
    static QList<PositionedPrintWindow*> list;
    return list;
}

QString caption(int modelo)
{
    const QString base = QStringLiteral("Impressão de Personalização por posição manual");
    if (modelo == 15)
        return base + QStringLiteral(" - 75X15");
    if (modelo == 25)
        return base + QStringLiteral(" - 75X25");
    return base;
}

} // namespace

QString holderName(int modelo)
{
    return modelo == 15 ? QStringLiteral("positionedPrint15")
         : modelo == 25 ? QStringLiteral("positionedPrint25")
                        : QStringLiteral("positionedPrint");
}

PositionedPrintWindow::PositionedPrintWindow(app::Session& session, int modelo, QWidget* parent)
    : QWidget(parent, Qt::Window), m_session(session), m_print(modelo)
{
    setObjectName(holderName(modelo));
    setWindowTitle(caption(modelo));
    hide();
    holders().append(this);
}

PositionedPrintWindow::~PositionedPrintWindow()
{
    holders().removeAll(this);
}

void PositionedPrintWindow::enableSlots(bool enable, int count, bool usar2P)
{
    m_print.enableSlots(enable, count, usar2P);
}

void PositionedPrintWindow::printCards(const PrintRequest& request)
{
    // The build shows the hourglass; the preview opens with the arrow.
    const PrintOutcome out = m_print.build(*m_session.eventDatabase, request);
    showNotices(out.notices);
    if (!out.printed)
        return;
    QWidget* active = QApplication::activeWindow();
    previewReport(out.report, active ? active : parentWidget());
}

void registerPositionedPrintWindows()
{
    const std::pair<int, int> startup[] = {{40, 20}, {50, 15}, {60, 25}};
    for (const auto& [gauge, modelo] : startup) {
        const int m = modelo;
        app::registerStartupWindow(gauge, holderName(m),
                                   [m](app::Session& s, QWidget* p) { return new PositionedPrintWindow(s, m, p); });
    }
    designer::setPositionedPrintFinder([](int modelo) -> designer::PositionedPrinter* {
        return positionedPrintWindow(modelo);
    });
}

PositionedPrintWindow* positionedPrintWindow(int modelo)
{
    for (PositionedPrintWindow* w : holders())
        if (w->modelo() == modelo)
            return w;
    return nullptr;
}

} // namespace orb::posprint
