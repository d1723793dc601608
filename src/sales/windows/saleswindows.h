#pragma once
// The sellers, settlement and cash windows, registered with the launcher; the grid model they
// share. Their reports open through platform::previewReport.

#include "platform/report/report.h"
#include "platform/services/previews.h"
#include "platform/widgets/datalink.h"
#include <QColor>
#include <QHash>

class QWidget;

namespace orb::sales {

// Registers "SellersWindow", "SettlementWindow" and "CashBookWindow" with the window registry.
void registerSalesWindows();

// A read-only grid over a dataset whose columns may carry a colour; reload() after the
// dataset's rows change without an open, post or delete (a new filter, a new statement).
class SalesGridModel : public widgets::DatasetModel {
    Q_OBJECT
public:
    SalesGridModel(platform::Dataset* ds, QList<Column> columns, QHash<int, QColor> colours, QObject* parent = nullptr);
    QVariant data(const QModelIndex& index, int role) const override;
    void reload();

private:
    QHash<int, QColor> m_colours;
};

} // namespace orb::sales
