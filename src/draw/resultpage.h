#pragma once
// The result page: the count of numbers called, the leading cards and the called numbers as
// a small web page in the program folder, opened in the browser.

#include "draw/verification.h"
#include "platform/services/notice.h"
#include <QByteArray>
#include <QList>
#include <QString>

namespace orb::draw {

struct PageRow {
    int card = 0;
    QString identification;   // the buyer, as typed
    QString validated;     // "Sim" when paid
};

// The page's bytes: Latin-1, lines ended by CR LF. `called` may come in any order; the page
// lists them ascending, five to a row. Buyer texts are escaped; characters outside Latin-1
// become numeric references.
QByteArray resultPage(int calledCount, const QList<PageRow>& leaders, const QList<int>& called);

// The page's file in `programFolder`.
QString resultPagePath(const QString& programFolder);

struct PageOutcome {
    bool written = false;
    QString path;
    QList<platform::Notice> notices;
};

// "Relatório do Resultado do Bingo": refuses while no number is registered; otherwise reads the leaders'
// buyers, replaces the page whole (a failed write leaves the previous page) and opens it with
// the documents service.
PageOutcome publishResultPage(Verification& verification, const QString& programFolder);

} // namespace orb::draw
