#pragma once
// The manager on an event whose card bank (see drawfixture.h) holds 60 cards of the model, the
// first 40 prepared for an active bingo, so the draw's windows open on something to score. A
// test that needs long lists asks for a bigger bank.

#include "../drawfixture.h"
#include "draw/windows/verificationwindow.h"
#include "windowsupport.h"

#include <QApplication>
#include <QDialog>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace orb::test {

struct BankSize {
    int cards = 60;
    int prepared = 40;
};

struct DrawApp : ManagerApp {
    // `chance2` and `chance3`: how many of the first cards also carry those grids.
    explicit DrawApp(int model = 20, int chance2 = 0, int chance3 = 0, BankSize bank = {})
    {
        makeBank(*session.eventDatabase, model, bank.cards, bank.prepared, chance2, chance3);
        session.bingoRecord->close();
        session.bingoRecord->open();
        session.activateRecordModel();
        session.preparedTotal = QStringLiteral("500");
        services.settings.values.insert(QStringLiteral("MENOSPONTOS"), 1);
    }
};

// The card on the first row of the verification's ranking shown in `grid`.
inline int leadingCard(draw::VerificationWindow* verification, const char* grid = "mostPointsGrid")
{
    return qobject_cast<draw::RankingModel*>(find<QTableView>(verification, grid)->model())->card(0);
}

// Runs `inspect` on the next modal window, then closes it, so the test goes on.
template <typename T>
void onModal(bool& ran, std::function<void(T*)> inspect)
{
    QTimer::singleShot(0, [&ran, inspect] {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        QVERIFY(w);
        QTimer::singleShot(3000, w, &QDialog::reject);
        inspect(w);
        ran = true;
        w->reject();
    });
}

} // namespace orb::test
