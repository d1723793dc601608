#include "platform/widgets/grid.h"

#include <QTableView>

namespace orb::widgets {

QTableView* makeGrid(QWidget* parent, const char* name, const QString& spokenName, const QRect& r,
                     QAbstractItemModel* model)
{
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setAccessibleName(spokenName);
    g->setGeometry(r);
    g->setModel(model);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setTabKeyNavigation(false);
    return g;
}

} // namespace orb::widgets
