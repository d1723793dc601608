#include "cards/windows/readymodelwindow.h"
#include "app/windows/startup.h"
#include "app/tdm.h"
#include "cards/windows/readymodelwindows.h"
#include "cards/windows/tform15_imp_mod_a4c1.h"
#include "cards/windows/tform15_imp_mod_a4c2.h"
#include "cards/windows/tform15_imp_mod_a4c3.h"
#include "cards/windows/tform15_imp_mod_a5c1.h"
#include "cards/windows/tform25_imp_mod_a4c1.h"
#include "cards/windows/tform25_imp_mod_a4c2.h"
#include "cards/windows/tform25_imp_mod_a4c3.h"
#include "cards/windows/tform25_imp_mod_a5c1.h"
#include "cards/windows/tform_imp_mod_a4c1.h"
#include "cards/windows/tform_imp_mod_a4c2.h"
#include "cards/windows/tform_imp_mod_a4c3.h"
#include "cards/windows/tform_imp_mod_a5c1.h"
#include "platform/widgets/reportpreview.h"
#include "platform/services/services.h"
#include "platform/storage/dataset.h"

#include <QApplication>
#include <QPointer>

using namespace orb::platform;
using namespace orb::widgets;
using namespace orb::app;

namespace orb::cards {

namespace {

QList<ReadyModelWindow*>& windows()
{
    static QList<ReadyModelWindow*> list;
    return list;
}

std::function<void(const report::Report&)>& previewHandler()
{
    static std::function<void(const report::Report&)> handler;
    return handler;
}

Database* eventDatabase()
{
    return dm() ? dm()->Database1 : nullptr;
}

} // namespace

ReadyModelWindow::ReadyModelWindow(int modelo, ReadyKind kind, QWidget* parent)
    : QWidget(parent, Qt::Window), m_modelo(modelo), m_kind(kind)
{
    QString name = readyWindowClass(modelo, kind);
    setObjectName(name.mid(1)); // the instance carries the class name without its T
    setWindowTitle(readyWindowCaption(modelo, kind));
    tab_cab = new Dataset(eventDatabase(), this);
    tab_cab->setObjectName(QStringLiteral("tab_cab"));
    tab_cab->setTableName(QStringLiteral("identifica.DB"));
    QR_CART = new Dataset(eventDatabase(), this);
    QR_CART->setObjectName(QStringLiteral("QR_CART"));
    hide();
    windows().append(this);
}

ReadyModelWindow::~ReadyModelWindow()
{
    windows().removeAll(this);
}

QStringList ReadyModelWindow::reports() const
{
    QStringList names;
    for (const ReadyLayout& l : readyLayouts(m_modelo, m_kind))
        names << l.name;
    return names;
}

const ReadyLayout* ReadyModelWindow::report(const QString& name) const
{
    const ReadyLayout* l = findReadyLayout(m_modelo, name);
    return l && l->kind == m_kind ? l : nullptr;
}

void ReadyModelWindow::preview(const report::Report& report)
{
    if (previewHandler()) {
        previewHandler()(report);
        return;
    }
    QWidget* parent = QApplication::activeWindow();
    widgets::showPreview(report, parent ? parent : parentWidget());
}

void ReadyModelWindow::setPreviewHandler(std::function<void(const report::Report&)> handler)
{
    previewHandler() = std::move(handler);
}

// ---- the set of windows ----

void registerReadyModelWindows()
{
    registerStartupWindow(80, QStringLiteral("FORM_IMP_MOD_A4C1"), [](QWidget* p) { return new TFORM_IMP_MOD_A4C1(p); });
    registerStartupWindow(90, QStringLiteral("FORM25_IMP_MOD_A4C1"), [](QWidget* p) { return new TFORM25_IMP_MOD_A4C1(p); });
    registerStartupWindow(100, QStringLiteral("FORM15_IMP_MOD_A4C1"), [](QWidget* p) { return new TFORM15_IMP_MOD_A4C1(p); });
}

ReadyModelHost* readyModelWindow(int modelo, ReadyKind kind)
{
    for (ReadyModelWindow* w : windows())
        if (w->modelo() == modelo && w->kind() == kind)
            return w;
    return nullptr;
}

ReadyHostFinder readyModelWindows()
{
    return [](int modelo, ReadyKind kind) { return readyModelWindow(modelo, kind); };
}

void createOnDemandReadyWindows(int modelo, QWidget* parent)
{
    WaitCursor wait;
    freeOnDemandReadyWindows(modelo);
    switch (modelo) {
    case 25:
        new TFORM25_IMP_MOD_A5C1(parent);
        new TFORM25_IMP_MOD_A4C2(parent);
        new TFORM25_IMP_MOD_A4C3(parent);
        break;
    case 15:
        new TFORM15_IMP_MOD_A5C1(parent);
        new TFORM15_IMP_MOD_A4C2(parent);
        new TFORM15_IMP_MOD_A4C3(parent);
        break;
    default:
        new TFORM_IMP_MOD_A5C1(parent);
        new TFORM_IMP_MOD_A4C2(parent);
        new TFORM_IMP_MOD_A4C3(parent);
        break;
    }
}

void freeOnDemandReadyWindows(int modelo)
{
    const QList<ReadyModelWindow*> all = windows();
    for (ReadyModelWindow* w : all)
        if (w->modelo() == modelo && w->kind() != ReadyKind::A4C1)
            delete w;
}

} // namespace orb::cards
