#include "sales/windows/saleswindows.h"
#include "sales/windows/cashwindow.h"
#include "sales/windows/sellerswindow.h"
#include "sales/windows/settlementwindow.h"
#include "app/windows/windowregistry.h"
#include "platform/widgets/reportpreview.h"

#include <QApplication>

namespace orb::sales {

namespace {
std::function<void(const report::Report&)>& handler()
{
    static std::function<void(const report::Report&)> h;
    return h;
}
} // namespace

void registerSalesWindows()
{
    app::registerWindow(QStringLiteral("SellersWindow"), [](app::Session& s, QWidget* p) { return new SellersWindow(s, p); });
    app::registerWindow(QStringLiteral("SettlementWindow"), [](app::Session& s, QWidget* p) { return new SettlementWindow(s, p); });
    app::registerWindow(QStringLiteral("CashBookWindow"), [](app::Session& s, QWidget* p) { return new CashBookWindow(s, p); });
}

void previewReport(const report::Report& report, QWidget* parent)
{
    if (handler()) {
        handler()(report);
        return;
    }
    widgets::showPreview(report, parent ? parent : QApplication::activeWindow());
}

void setPreviewHandler(std::function<void(const report::Report&)> h)
{
    handler() = std::move(h);
}

SalesGridModel::SalesGridModel(platform::Dataset* ds, QList<Column> columns, QHash<int, QColor> colours, QObject* parent)
    : DatasetModel(ds, std::move(columns), parent), m_colours(std::move(colours))
{
}

QVariant SalesGridModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::ForegroundRole && index.isValid() && m_colours.contains(index.column()))
        return m_colours.value(index.column());
    if (role == Qt::TextAlignmentRole)
        return {};
    return DatasetModel::data(index, role);
}

void SalesGridModel::reload()
{
    beginResetModel();
    endResetModel();
}

} // namespace orb::sales
