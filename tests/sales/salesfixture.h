/*
 * Builds a throwaway bingo event for the sales tests and gives them ways to seed it. The
 * constructor connects the session's program and event databases to the ProgramFolder's path; the
 * folder is a member declared before the session, so it exists before the constructor body runs.
 * db() reaches the event database, which holds sellers and hand-outs, and cash() reaches the
 * program database, which holds registers and their entries. Tests seed rows through these helpers
 * and then run the code under test against the same connections. reportText turns a report into
 * per-page text so printed lines can be compared.
 */
#pragma once
// A fresh program folder with both databases connected, and helpers that write sellers,
// hand-outs, registers and entries as the windows would leave them.

#include "app/session.h"
#include "platform/report/output.h"
#include "platform/storage/database.h"
#include "testsupport.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>
#include <optional>

namespace orb::test {

struct SalesEvent {
    TestServices services;
    ProgramFolder folder;
    app::Session session;

    SalesEvent()
    {
        // Both databases are connected to the same folder, so a test that uses only one still gets
        // both.
        app::Session::connectDatabase(session.programDatabase, folder.path());
        app::Session::connectDatabase(session.eventDatabase, folder.path());
    }

    platform::Database& db() { return *session.eventDatabase; }
    platform::Database& cash() { return *session.programDatabase; }

    void seller(int code, const QString& name)
    {
        db().exec("INSERT INTO cadVendedor (Codvend, Nome) VALUES (?, ?)", {code, name});
    }
    // A hand-out; settled when `sold` is given (commission due = sold × commission).
    int handOut(int code, int cards, qint64 commission, std::optional<int> sold = {}, std::optional<qint64> paid = {},
                const QDate& date = QDate(2026, 1, 10))
    {
        // These stay empty QVariants unless sold or paid is given, so an unsettled hand-out leaves
        // sold, due, returned and paid unset.
        QVariant soldValue, due, back, paidValue;
        if (sold) {
            soldValue = *sold;
            // The count is widened to qint64 before multiplying. For example, 30 sold at a
            // commission of 50 gives due 1500 and returned 20 out of 50 cards.
            due = qint64(*sold) * commission;
            back = cards - *sold;
        }
        if (paid)
            paidValue = *paid;
        QSqlQuery q = db().exec("INSERT INTO cart_entre (Codvend, DataEntrega, Total_cart, Comissao, Total_vend, "
                                "Total_comiss, Devolucao, Comis_paga) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                                {code, date.toString(Qt::ISODate), cards, commission, soldValue, due, back, paidValue});
        // The new row's id lets a test refer back to this hand-out.
        return q.lastInsertId().toInt();
    }
    int count(const QString& table, platform::Database* on = nullptr)
    {
        // Counts rows in the event database unless another database is passed. The table name is
        // pasted into the SQL, so it must be a plain table name.
        return (on ? on : &db())->scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
    }

    int cashRegister(const QString& name)
    {
        // Returns the new register's code, which entries and the cash book use to tell registers
        // apart.
        return cash().exec("INSERT INTO Cad_cx (Nome_evento) VALUES (?)", {name}).lastInsertId().toInt();
    }
    // A credit (`credit` true) or a debit of `cents`.
    int entry(int reg, const QString& category, const QString& description, qint64 cents, bool credit,
              const QDate& date = QDate(2026, 1, 12))
    {
        // The amount goes into Receita for a credit and into Despesas for a debit, and the other
        // column stays empty. A negative credit, such as -2000, stays in Receita.
        return cash()
            .exec("INSERT INTO Caixa (Cod_evento, Categoria, Descricao, Data, Receita, Despesas) VALUES (?, ?, ?, ?, ?, ?)",
                  {reg, category, description, date.toString(Qt::ISODate), credit ? QVariant(cents) : QVariant(),
                   credit ? QVariant() : QVariant(cents)})
            .lastInsertId()
            .toInt();
    }
};

// The report's pages as pdftotext reads them, runs of blanks squeezed to one.
inline QStringList reportText(const report::Report& r, const QString& pdf)
{
    QString error;
    // A failed write returns one pseudo-page that carries the error, so the test's comparison
    // fails and shows the reason.
    if (!report::writePdf(r, pdf, &error))
        return {QStringLiteral("<pdf failed: %1>").arg(error)};
    QStringList pages = pdfPages(pdf);
    // The pattern is static, so it is built once. It matches only spaces and tabs, which leaves
    // newlines in place for splitting pages into lines.
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    for (QString& p : pages)
        p.replace(blanks, QStringLiteral(" "));
    return pages;
}

} // namespace orb::test
