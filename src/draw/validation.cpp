/*
 * Sells (validates) and unsells the prepared cards of the active bingo and lists the cards sold.
 * activeTitle records whether a bingo is active, and check and remove rely on that. check parses
 * the typed card or batch and makes sure prepared cards exist there and none is sold yet; only
 * then does write have a range to act on. write stores the sale and the night's ledger entries in
 * one transaction, then says which cards now play and from which round. list reads the sold cards,
 * and validatedReport lays them out in three columns through ListData.
 */
#include "draw/validation.h"
#include "draw/refusedwrite.h"
#include "app/session.h"
#include "cards/cardmodel.h"
#include "platform/storage/database.h"
#include "platform/text/utf8.h"
#include "record/ledger.h"

#include <QSqlQuery>

using namespace orb::platform;
using namespace orb::report;

namespace orb::draw {

namespace {

// Caption of every boxed notice in this file.
const QString Orbalume5 = QStringLiteral("ORBALUME 5");

// A prepared card of the active bingo has a `Codigo_cab`.
const char* const Prepared = "Codigo_cab IS NOT NULL AND Codigo_cab<>''";

// Digits 0-9 only: the conversion stops at a NUL, so "2\0..." would read as card 2, and
// other scripts' digits are no card number.
std::optional<int> wholeNumber(const QString& part)
{
    // Trimming lets the parts of "110 - 120" read as numbers.
    const QString digits = part.trimmed();
    // An empty part, as in "-5" or "5-", is no number, so the whole text is refused.
    if (digits.isEmpty())
        return std::nullopt;
    // Rejects signs and inner spaces too: "+5" or "1 2" pass toInt but are refused here.
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    // toInt still fails on overflow: "99999999999" passes the digit loop but not this.
    const int n = digits.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

// Used for no active bingo and for a range with no prepared card, in both check and remove.
Notice notExisting()
{
    return boxNotice(Orbalume5, t("Cartela não existente ou não faz parte do Bingo em Andamento(Ativo)."), MsgIcon::Error);
}

// Card numbers as runs: "110-120, 125".
QString runs(const QList<int>& sorted)
{
    // Expects ascending numbers. Example: {110, 111, 112, 125} gives j running 110→112, so
    // "110-112", then "125". A repeated number breaks a run: {5, 5} gives "5, 5".
    QStringList parts;
    for (qsizetype i = 0; i < sorted.size();) {
        qsizetype j = i;
        while (j + 1 < sorted.size() && sorted[j + 1] == sorted[j] + 1)
            ++j;
        parts << (j == i ? QString::number(sorted[i]) : QStringLiteral("%1-%2").arg(sorted[i]).arg(sorted[j]));
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

// The numbers of first..last that are not in `sorted`, as runs. Worked out between the
// cards found, never number by number: a batch may be typed up to the largest card number,
// and only the prepared cards may cost time or memory.
QString gaps(int first, int last, const QList<int>& sorted)
{
    QStringList parts;
    // qint64 keeps n-1 and n+1 from overflowing at the ends of int. from > to means no gap, so
    // nothing is added.
    const auto add = [&parts](qint64 from, qint64 to) {
        if (from < to)
            parts << QStringLiteral("%1-%2").arg(from).arg(to);
        else if (from == to)
            parts << QString::number(from);
    };
    // Example: first 110, last 126, sorted {110, 111, 112, 125}. The first three add nothing,
    // since each n-1 is below next. Then 125 adds "113-124", and the end adds "126". Result:
    // "113-124, 126". The numbers must be ascending and within first..last.
    qint64 next = first;
    for (const int n : sorted) {
        add(next, qint64(n) - 1);
        next = qint64(n) + 1;
    }
    add(next, last);
    return parts.join(QStringLiteral(", "));
}

// Each fault its own words: the operator's next step differs, and the typing was not at fault.
Notice writeFailure(const DbError& e, const QString& what)
{
    // An empty text means refusedWriteText had nothing specific to say, and the general failure
    // message is shown instead.
    const QString text = refusedWriteText(e, t("%1 não foi gravada").arg(what), t("tente de novo"));
    if (!text.isEmpty())
        return errorNotice(text);
    return plainNotice(t("Houve falha na Gravação, Veja o que foi digitado, se persisti tente indexar os arquivos ou contate "
                         "o fornecedor."));
}

} // namespace

// Splits at the first dash only, and a second dash refuses the text. "110-120" gives {110, 120,
// batch}, "7" gives {7, 7, single}. "120-110" is accepted as it stands; the BETWEEN queries then
// match no card, so check reports a missing card.
std::optional<CardRange> parseCardText(const QString& text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    const int dash = s.indexOf(QLatin1Char('-'));
    if (dash < 0) {
        const auto n = wholeNumber(s);
        if (!n)
            return std::nullopt;
        return CardRange{*n, *n, false};
    }
    const auto a = wholeNumber(s.left(dash));
    const auto b = wholeNumber(s.mid(dash + 1));
    if (!a || !b || s.mid(dash + 1).contains(QLatin1Char('-')))
        return std::nullopt;
    return CardRange{*a, *b, true};
}

// Kinds 1–3 give the stored `Valid_tipo` codes. Any other value gives a null QString.
QString validationKindCode(int kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral("Unc");
    case 2:
        return QStringLiteral("Ch2");
    case 3:
        return QStringLiteral("Ch3");
    }
    return {};
}

Validation::Validation(app::Session& session, Database& db) : m_session(session), m_db(db) {}

// check and remove read m_active as this call last left it, so it must run before them to reflect
// the current bingo.
QString Validation::activeTitle()
{
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT TITULO FROM identifica WHERE Situacao=?"), {QStringLiteral("Bingo Ativo")});
    m_active = q.next();
    return m_active ? q.value(0).toString() : t("Sem Bingo ativo no momento");
}

// Clearing m_ready means a refused step leaves nothing for write to store.
void Validation::fail(ValidationOutcome& out, const Notice& n)
{
    m_ready = false;
    out.notices << n;
}

ValidationOutcome Validation::check(const QString& text)
{
    ValidationOutcome out;
    // Blank text returns at once: no notice, done false.
    if (text.trimmed().isEmpty())
        return out;
    // Cleared before parsing so that a refused check cannot leave an earlier range for write.
    m_ready = false;
    const auto range = parseCardText(text);
    if (!range) {
        fail(out, plainNotice(t("Dados inválido para baixa da cartela")));
        return out;
    }
    // A number past a card's six digits is no card at all: that is what to say, not that the
    // card is missing from the bingo. A batch that starts within them goes on, told in runs.
    if (range->first > cards::MaxCardNumber) {
        fail(out, boxNotice(Orbalume5,
                            t("O número da cartela tem no máximo 6 dígitos (até %1): %2 não é número de cartela.")
                                .arg(cards::MaxCardNumber)
                                .arg(range->first),
                            MsgIcon::Error));
        return out;
    }
    // Without an active bingo the card table is not queried.
    if (!m_active) {
        fail(out, notExisting());
        return out;
    }
    try {
        // One query gives both the prepared cards in range and how many are sold. A NULL
        // `Validado` adds nothing to the sum, and coalesce turns an empty sum into 0.
        QSqlQuery q = m_db.exec(QStringLiteral("SELECT count(*), coalesce(sum(Validado='Sim'),0) FROM %1 WHERE Cartela BETWEEN ? AND ? "
                                               "AND %2")
                                    .arg(m_session.cardTable().quoted(), QLatin1String(Prepared)),
                                {range->first, range->last});
        q.next();
        const int found = q.value(0).toInt();
        const int validated = q.value(1).toInt();
        if (found == 0) {
            fail(out, notExisting());
            return out;
        }
        // A single sold card cancels the whole range, so no card is sold twice. Batch and single
        // get different wording.
        if (validated > 0) {
            fail(out, range->batch ? boxNotice(Orbalume5,
                                               t("Processo Cancelado. Alguma Cartela do LOTE já foi Validada. Verifiquei isso, "
                                                 "e informe números no Lote que não Foi Validada ainda."),
                                               MsgIcon::Error)
                                   : boxNotice(Orbalume5, t("Cartela não Disponível para Validação. A mesma já foi validada"),
                                               MsgIcon::Error));
            return out;
        }
    } catch (const DbError&) {
        fail(out, plainNotice(t("Dados inválido para baixa da cartela")));
        return out;
    }
    // The range is what write updates. The typed text is echoed in write's success notice.
    m_range = *range;
    m_text = text;
    m_ready = true;
    out.done = true;
    return out;
}

ValidationOutcome Validation::write(int kind, bool extraFields, const BuyerFields& buyer)
{
    ValidationOutcome out;
    // Only a successful check since the last write, remove or failure enables this.
    if (!m_ready)
        return out;
    // The same kinds validationKindCode maps: 1, 2 and 3.
    if (kind < 1 || kind > 3) {
        out.notices << boxNotice(Orbalume5, t("Informe o Tipo de Cartela a Validar"), MsgIcon::Warning);
        return out;
    }
    const QString table = m_session.cardTable().quoted();
    QList<int> validated;   // of a batch
    int lateRound = 0;      // the round under way when the sale came after it opened
    int renewed = 0;        // the night closed because its prepared cards changed before any round
    try {
        // A card sold with a chance it does not carry would score a grid it does not have.
        if (kind >= 2) {
            // Kind 2 tests the A1C2 column and kind 3 tests A1C3, each needing a value above 0.
            // min(Cartela) names the lowest card lacking it, and NULL means every card has it.
            const QString first = kind == 2 ? QStringLiteral("A1C2") : QStringLiteral("A1C3");
            const QVariant lacking = m_db.scalar(QStringLiteral("SELECT min(Cartela) FROM %1 WHERE Cartela BETWEEN ? AND ? AND %2 "
                                                                "AND NOT coalesce(%3,0)>0")
                                                     .arg(table, QLatin1String(Prepared), first),
                                                 {m_range.first, m_range.last});
            if (!lacking.isNull()) {
                fail(out, boxNotice(Orbalume5,
                                    t("A Cartela [ %1 ] não tem Chance %2. Valide com o Tipo correto!")
                                        .arg(cards::cardBarcode(lacking.toInt()), kind == 2 ? t("Dupla") : t("Tripla")),
                                    MsgIcon::Error));
                return out;
            }
        }
        // SET text and parameters grow together so the placeholders line up: the kind, then the
        // five buyer fields when asked, then the range bounds last for the WHERE.
        QString set = QStringLiteral("Validado='Sim', Valid_tipo=?");
        QVariantList params{validationKindCode(kind)};
        if (extraFields) {
            set += QStringLiteral(", Pago=?, Identifica=?, Endereco=?, Cidade=?, Fone=?");
            // An invalid paid date is written as NULL, and each text is cut to its column width.
            params << (buyer.paid.isValid() ? QVariant(buyer.paid.toString(Qt::ISODate)) : QVariant())
                   << buyer.buyer.left(BuyerWidth) << buyer.address.left(AddressWidth)
                   << buyer.city.left(CityWidth) << buyer.phone.left(PhoneWidth);
        }
        params << m_range.first << m_range.last;
        // A batch may reach past the prepared cards: what is told is what was validated.
        if (m_range.batch) {
            // Read before the transaction, only to name in the notice which cards of the batch
            // were sold.
            QSqlQuery q = m_db.exec(QStringLiteral("SELECT Cartela FROM %1 WHERE Cartela BETWEEN ? AND ? AND %2 ORDER BY Cartela")
                                        .arg(table, QLatin1String(Prepared)),
                                    {m_range.first, m_range.last});
            while (q.next())
                validated << q.value(0).toInt();
        }
        // The update and the ledger entries below commit together at tx.commit().
        Transaction tx(m_db);
        lateRound = 0;
        m_db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE Cartela BETWEEN ? AND ? AND %3").arg(table, set, QLatin1String(Prepared)),
                  params);
        // Each card sold enters the night's record with the sale. The first sale opens the night
        // (its commitment to the prepared cards and every card validated so far), so that the
        // night's heavy work is done at the counter, not at the first ball. A night of version 1
        // still open goes on taking sales until the next round closes it.
        record::Ledger ledger(m_db);
        // A night is (re)opened when there is none, it is closed, or it is version 2 or later. An
        // open version-1 night is left as it is. opened is set only when the night number is new.
        // Example: an open version-2 night 7 returns 7, so opened stays 0, and these cards go to
        // cardsValidated below instead.
        const auto before = ledger.night();
        int opened = 0;
        if (!before || before->closed || before->version >= 2) {
            // A card model of 0 is passed as 20.
            const int night = ledger.openNight(m_session.cardTable().file(), m_session.cardModel ? m_session.cardModel : 20);
            if (!before || before->closed || night != before->night)
                opened = night;
            // Read only when openNight ran. Otherwise it stays 0 and no renewal notice is given.
            renewed = ledger.takeNightRenewed();
        }
        if (ledger.nightOpen()) {
            QList<int> cardNumbers;
            // Read inside the transaction, after the update, for the ledger.
            QSqlQuery q = m_db.exec(QStringLiteral("SELECT Cartela FROM %1 WHERE Cartela BETWEEN ? AND ? AND %2 ORDER BY Cartela")
                                        .arg(table, QLatin1String(Prepared)),
                                    {m_range.first, m_range.last});
            while (q.next())
                cardNumbers << q.value(0).toInt();
            // Finished before the ledger writes so this query holds nothing open while they run.
            q.finish();
            // A night opened just now already wrote these among the cards validated before it.
            if (opened == 0)
                ledger.cardsValidated(cardNumbers, validationKindCode(kind));
            // The open round froze its cards when it opened: a sale now plays from the next one.
            if (const auto n = ledger.night(); n && n->version >= 2 && n->roundOpen && !cardNumbers.isEmpty())
                lateRound = n->round;
        }
        tx.commit();
    } catch (const DbError& e) {
        fail(out, writeFailure(e, t("a validação")));
        return out;
    }
    m_typeLocked = true;
    m_last = m_text;
    m_ready = false;
    // qint64 keeps last - first + 1 from overflowing. Example: 110-126 with 110, 111, 112 and 125
    // prepared sells 4 of 17, so the notice reads "[110-112, 125] … [113-124, 126]".
    if (m_range.batch && validated.size() < qint64(m_range.last) - m_range.first + 1) {
        out.notices << plainNotice(t("Cartela(s) [") + runs(validated) + t(" ] validada(s) e concorrendo ao Prêmio. Não validada(s), "
                                                                        "por não estarem preparadas: [")
                                   + gaps(m_range.first, m_range.last, validated) + t(" ]."));
    } else {
        // Otherwise every number asked for was sold, and the typed text is echoed.
        out.notices << plainNotice(t("Cartela(s) [") + m_text + t(" ] validada(s) e concorrendo ao Prêmio."));
    }
    if (renewed > 0) {
        // A new Ledger reads the night after the commit, for its number.
        if (const auto n = record::Ledger(m_db).night())
            out.notices << plainNotice(record::nightRenewedText(renewed, n->night));
    }
    if (lateRound > 0)
        out.notices << plainNotice(t("A rodada %1 já está em andamento: a(s) cartela(s) validada(s) agora concorre(m) a partir "
                                     "da próxima rodada.")
                                       .arg(lateRound));
    out.done = true;
    return out;
}

// Any removal voids a pending check, so write cannot follow it. An empty answer is the operator
// cancelling.
ValidationOutcome Validation::remove(const QString& answer)
{
    ValidationOutcome out;
    m_ready = false;
    if (answer.isEmpty()) {
        out.notices << plainNotice(t("Invalidação Cancelada"));
        return out;
    }
    const auto range = parseCardText(answer);
    if (!range) {
        out.notices << plainNotice(t("Dados inválido para baixa da cartela"));
        return out;
    }
    if (!m_active) {
        out.notices << notExisting();
        return out;
    }
    const QString table = m_session.cardTable().quoted();
    try {
        // Same count as check. The range must hold prepared cards and at least one of them must be
        // sold.
        QSqlQuery q = m_db.exec(QStringLiteral("SELECT count(*), coalesce(sum(Validado='Sim'),0) FROM %1 WHERE Cartela BETWEEN ? AND ? "
                                               "AND %2")
                                    .arg(table, QLatin1String(Prepared)),
                                {range->first, range->last});
        q.next();
        if (q.value(0).toInt() == 0) {
            out.notices << notExisting();
            return out;
        }
        if (q.value(1).toInt() == 0) {
            out.notices << plainNotice(t("Nenhuma cartela validada em [ %1 ]. Nada foi retirado.").arg(answer));
            return out;
        }
        // Finished before the transaction opens.
        q.finish();
        Transaction tx(m_db);
        // While the night's draw is open, the record learns which cards stop competing, in
        // the same transaction as the removal.
        record::Ledger ledger(m_db);
        QList<int> removed;
        // The removed list is filled only while the night is open. Otherwise validationsRemoved
        // below receives an empty list.
        if (ledger.nightOpen()) {
            QSqlQuery c = m_db.exec(QStringLiteral("SELECT Cartela FROM %1 WHERE Cartela BETWEEN ? AND ? AND %2 AND Validado='Sim' "
                                                   "ORDER BY Cartela")
                                        .arg(table, QLatin1String(Prepared)),
                                    {range->first, range->last});
            while (c.next())
                removed << c.value(0).toInt();
            c.finish();
        }
        // Only sold rows are touched, and the buyer fields are cleared along with the sale.
        m_db.exec(QStringLiteral("UPDATE %1 SET Validado=NULL, Valid_tipo=NULL, Pago=NULL, Identifica=NULL, Endereco=NULL, "
                                 "Cidade=NULL, Fone=NULL WHERE Cartela BETWEEN ? AND ? AND %2 AND Validado='Sim'")
                      .arg(table, QLatin1String(Prepared)),
                  {range->first, range->last});
        ledger.validationsRemoved(removed);
        tx.commit();
    } catch (const DbError& e) {
        out.notices << writeFailure(e, t("a retirada da validação"));
        return out;
    }
    m_typeLocked = true;
    // Echoes the answer as typed, not the cards actually cleared.
    out.notices << plainNotice(t("Foi Retirada a validação da(s) cartela(s) [ ") + answer + t(" ] informada com sucesso!"));
    out.done = true;
    return out;
}

// Only sold cards joined to their bingo's identifica row, by card number.
ValidatedList Validation::list(ListFilter filter, const QString& city, const QDate& from, const QDate& to)
{
    ValidatedList result;
    QString sql = QStringLiteral("SELECT C.Cartela, C.Identifica, C.Cidade, C.Fone, C.Validado, C.Pago, I.Valor, C.Valid_tipo, "
                                 "I.TITULO FROM %1 C, identifica I WHERE C.Codigo_cab=I.\"CÓDIGO\" AND C.Validado='Sim'")
                      .arg(m_session.cardTable().quoted());
    QVariantList params;
    // City compares with the upper-cased city, so only cities stored in upper case match. Dates
    // compares the ISO text write stores, both ends inclusive, since ISO text sorts as dates do.
    // Any other filter adds no condition.
    if (filter == ListFilter::City) {
        sql += QStringLiteral(" AND C.Cidade=?");
        params << city.toUpper();
    } else if (filter == ListFilter::Dates) {
        sql += QStringLiteral(" AND C.Pago>=? AND C.Pago<=?");
        params << from.toString(Qt::ISODate) << to.toString(Qt::ISODate);
    }
    sql += QStringLiteral(" ORDER BY C.Cartela");
    // Forward only: 100,000 rows are read once, none cached behind the cursor.
    Statement q(m_db, sql);
    q.exec(params);
    while (q.next()) {
        ValidatedRow r;
        r.card = q.value(0).toInt();
        r.identification = q.value(1).toString();
        r.city = q.value(2).toString();
        r.phone = q.value(3).toString();
        r.validated = q.value(4).toString();
        r.paid = q.value(5).toString();
        r.amount = q.value(6).toLongLong();
        r.validationKind = q.value(7).toString();
        // The title comes from the first row. With no rows, the bingo with `CÓDIGO` 1 names the
        // list.
        if (result.title.isEmpty())
            result.title = q.value(8).toString();
        // The total adds each row's `Valor` from its bingo.
        result.total += r.amount;
        result.rows.push_back(std::move(r));
    }
    if (result.title.isEmpty())
        result.title = m_db.scalar(QStringLiteral("SELECT TITULO FROM identifica WHERE \"CÓDIGO\"=1")).toString();
    return result;
}

// ---- the report ----

namespace {

// The rows as the report reads them, straight from the list: no copy of 100,000 rows.
class ListData : public ReportData {
public:
    explicit ListData(ValidatedList list) : m_list(std::move(list)) {}
    int rowCount() const override { return m_list.count(); }
    // Field names match in any case. Out-of-range rows and any field other than these five give an
    // empty QVariant.
    QVariant value(int row, const QString& field) const override
    {
        if (row < 0 || row >= m_list.count())
            return {};
        const ValidatedRow& r = m_list.rows[size_t(row)];
        const QString f = field.toLower();
        if (f == QLatin1String("cartela"))
            return r.card;
        if (f == QLatin1String("validado"))
            return r.validated;
        if (f == QLatin1String("valid_tipo"))
            return r.validationKind;
        if (f == QLatin1String("valor"))
            return r.amount;
        if (f == QLatin1String("titulo"))
            return m_list.title;
        return {};
    }

private:
    ValidatedList m_list;
};

} // namespace

// A4 portrait with 10 mm margins. Rows flow down three columns 4 mm apart, and each column's items
// fit within its first 58 mm.
Report validatedReport(const ValidatedList& list)
{
    Report rep;
    rep.caption = t("Relatório de Cartelas Validadas");
    rep.page.paper = Paper::A4;
    rep.page.orientation = Orientation::Portrait;
    rep.page.setMargins(mm(10));
    rep.page.columns = 3;
    rep.page.columnSpacing = mm(4);
    rep.data = std::make_shared<ListData>(list);

    const QFont bold = font(QStringLiteral("Arial"), 9, true);
    const QFont body = font(QStringLiteral("Arial"), 9);

    // A black 190 mm box with the heading and the bingo title in white over it.
    rep.pageHeader.height = mm(20);
    Item box = shape(mmRect(0, 1, 190, 17), ShapeKind::Rectangle);
    box.brush = Qt::black;
    rep.pageHeader.add(box);
    Item heading = label(mmRect(2, 2.5, 186, 7), t("RELATÓRIO GERAL DE CARTELAS VALIDADAS DO BINGO"),
                         font(QStringLiteral("Arial"), 12, true), Qt::AlignCenter);
    heading.color = Qt::white;
    rep.pageHeader.add(heading);
    Item title = label(mmRect(2, 10, 186, 6), list.title, font(QStringLiteral("Arial"), 10, true), Qt::AlignCenter);
    title.color = Qt::white;
    rep.pageHeader.add(title);

    // A column is 60.67 mm wide: three across the 190 mm between the margins.
    rep.columnHeader.height = mm(7);
    rep.columnHeader.add(label(mmRect(0, 1, 20, 5), t("Cart. Nº"), bold));
    rep.columnHeader.add(label(mmRect(21, 1, 16, 5), QStringLiteral("Validado"), bold));
    rep.columnHeader.add(label(mmRect(38, 1, 20, 5), QStringLiteral("Valor"), bold, Qt::AlignRight | Qt::AlignTop));
    rep.columnHeader.add(shape(mmRect(0, 6.5, 58, 0.1), ShapeKind::HorizontalLine));

    rep.detail.height = mm(5);
    // The card number is bound to "Cartela" with the mask "000000". The report asks ListData for
    // it, and ListData lower-cases the name.
    rep.detail.add(field(mmRect(0, 0.5, 20, 4.5), QStringLiteral("Cartela"), QStringLiteral("000000"), body));
    rep.detail.add(field(mmRect(21, 0.5, 16, 4.5), QStringLiteral("Validado"), {}, body));
    Item amount = field(mmRect(38, 0.5, 20, 4.5), QStringLiteral("valor"), QStringLiteral(",#0.00"), body,
                       Qt::AlignRight | Qt::AlignTop);
    amount.cents = true;
    rep.detail.add(amount);

    rep.summary.height = mm(10);
    // The summary rule spans the full 190 mm, unlike the 58 mm rule under each column header.
    rep.summary.add(shape(mmRect(0, 1, 190, 0.1), ShapeKind::HorizontalLine));
    rep.summary.add(label(mmRect(0, 3, 22, 5), QStringLiteral("Total...:"), bold));
    // COUNT and SUM(valor) give the number of rows and the sum of their amounts.
    rep.summary.add(expression(mmRect(24, 3, 30, 5), QStringLiteral("COUNT"), {}, bold));
    Item sum = expression(mmRect(60, 3, 50, 5), QStringLiteral("SUM(valor)"), QStringLiteral("R$ #,##0.00"), bold);
    sum.cents = true;
    rep.summary.add(sum);

    rep.pageFooter.height = mm(8);
    rep.pageFooter.add(label(mmRect(0, 2, 120, 5), QStringLiteral("SOFTWARE GERADOR: Orbalume Versão 5.0"), body));
    rep.pageFooter.add(label(mmRect(150, 2, 18, 5), t("Página:"), body, Qt::AlignRight | Qt::AlignTop));
    // PAGENUMBER prints the current page at the right of the footer.
    rep.pageFooter.add(expression(mmRect(170, 2, 20, 5), QStringLiteral("PAGENUMBER"), {}, body, Qt::AlignRight | Qt::AlignTop));
    return rep;
}

} // namespace orb::draw
