#include "platform/widgets/grid.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTableView>

namespace orb::widgets {

namespace {

// A grid chooses whole rows, so Home and End go to the first and last record, as they do in a
// list; the view alone would move to the first or last column of the same row, which looks
// like nothing happened.
class RecordKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() != Qt::Key_Home && k->key() != Qt::Key_End) || k->modifiers() != Qt::NoModifier)
            return false;
        QKeyEvent toRecord(QEvent::KeyPress, k->key(), Qt::ControlModifier, k->text(), k->isAutoRepeat(), k->count());
        QCoreApplication::sendEvent(watched, &toRecord);
        return true;
    }
};

} // namespace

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
    g->installEventFilter(new RecordKeys(g));
    return g;
}

} // namespace orb::widgets
