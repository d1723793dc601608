/*
 * Registers the three sales windows with the window registry under fixed names, each paired with a
 * factory that builds the window on a session and parent. It also implements the grid model those
 * windows share. The model takes text colours from a per-column map, drops alignment, and passes
 * every other role to the dataset model.
 */
#include "sales/windows/saleswindows.h"
#include "sales/windows/cashwindow.h"
#include "sales/windows/sellerswindow.h"
#include "sales/windows/settlementwindow.h"
#include "app/windows/windowregistry.h"

namespace orb::sales {

void registerSalesWindows()
{
    app::registerWindow(QStringLiteral("SellersWindow"), [](app::Session& s, QWidget* p) { return new SellersWindow(s, p); });
    app::registerWindow(QStringLiteral("SettlementWindow"), [](app::Session& s, QWidget* p) { return new SettlementWindow(s, p); });
    app::registerWindow(QStringLiteral("CashBookWindow"), [](app::Session& s, QWidget* p) { return new CashBookWindow(s, p); });
}

SalesGridModel::SalesGridModel(platform::Dataset* ds, QList<Column> columns, QHash<int, QColor> colours, QObject* parent)
    : DatasetModel(ds, std::move(columns), parent), m_colours(std::move(colours))
{
}

QVariant SalesGridModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::ForegroundRole && index.isValid() && m_colours.contains(index.column()))
        return m_colours.value(index.column());
    // An empty variant drops whatever alignment the base model would give, so each cell falls back
    // to the view's default.
    if (role == Qt::TextAlignmentRole)
        return {};
    return DatasetModel::data(index, role);
}

void SalesGridModel::reload()
{
    // Nothing changes between the two calls. The reset alone makes attached views discard their
    // state and re-read row counts and data from the dataset.
    beginResetModel();
    endResetModel();
}

} // namespace orb::sales
