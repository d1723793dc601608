#include "posprint/windows/positionedprintwindow.h"
#include "app/session.h"
#include "app/windows/startup.h"
#include "platform/services/services.h"
#include "platform/storage/database.h"
#include "platform/widgets/reportpreview.h"

#include <QApplication>

using namespace orb::platform;

namespace orb::posprint {

namespace {

QList<PositionedPrintWindow*>& holders()
{
    static QList<PositionedPrintWindow*> list;
    return list;
}

std::function<void(const report::Report&)>& previewHandler()
{
    static std::function<void(const report::Report&)> handler;
    return handler;
}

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
    holders().append(this);
}

PositionedPrintWindow::~PositionedPrintWindow()
{
    holders().removeAll(this);
}

void PositionedPrintWindow::enableSlots(bool enable, int count, bool twoPerSheet)
{
    m_print.enableSlots(enable, count, twoPerSheet);
}

void PositionedPrintWindow::printCards(const PrintRequest& request)
{
    // The build shows the hourglass; the preview opens with the arrow.
    const PrintOutcome out = m_print.build(*m_session.eventDatabase, request);
    showNotices(out.notices);
    if (!out.printed)
        return;
    if (previewHandler()) {
        previewHandler()(out.report);
        return;
    }
    QWidget* active = QApplication::activeWindow();
    widgets::showPreview(out.report, active ? active : parentWidget());
}

void PositionedPrintWindow::setPreviewHandler(std::function<void(const report::Report&)> handler)
{
    previewHandler() = std::move(handler);
}

void registerPositionedPrintWindows()
{
    const std::pair<int, int> startup[] = {{40, 20}, {50, 15}, {60, 25}};
    for (const auto& [gauge, model] : startup) {
        const int m = model;
        app::registerStartupWindow(gauge, holderName(m),
                                   [m](app::Session& s, QWidget* p) { return new PositionedPrintWindow(s, m, p); });
    }
    designer::setPositionedPrintFinder([](int model) -> designer::PositionedPrinter* {
        return positionedPrintWindow(model);
    });
}

PositionedPrintWindow* positionedPrintWindow(int model)
{
    for (PositionedPrintWindow* w : holders())
        if (w->model() == model)
            return w;
    return nullptr;
}

} // namespace orb::posprint
