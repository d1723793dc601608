/*
 * Builds and writes the printable winners page. publishResultPage gathers the leaders' buyer data
 * from the event's table and the called numbers from the board, resultPage renders them as Latin-1
 * HTML with CRLF line ends, and QSaveFile stores the page in the program folder. Nothing is
 * written when no number has been called or the database read fails; each failure comes back as a
 * notice in PageOutcome.
 */
#include "draw/resultpage.h"
#include "platform/services/services.h"
#include "platform/storage/database.h"
#include "platform/storage/table.h"

#include <QDir>
#include <QSaveFile>
#include <algorithm>

using namespace orb::platform;

namespace orb::draw {

namespace {

// A buyer's text as page text: markup characters escaped, anything Latin-1 cannot hold as a
// numeric character reference.
QByteArray escaped(const QString& text)
{
    // E.g. "Ana & Zé" keeps é as one Latin-1 byte and becomes "Ana &amp; Zé", while "€" (U+20AC)
    // becomes "&#8364;".
    QByteArray out;
    out.reserve(text.size() + 8);
    // toUcs4 joins surrogate pairs, so a character beyond U+FFFF yields one reference, not two.
    const QList<uint> codes = text.toUcs4();
    for (uint c : codes) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            if (c < 0x20 && c != '\t')
                out += ' '; // a line break typed into the buyer would split the page's line
            else if (c <= 0xFF)
                out += char(c);
            else
                out += "&#" + QByteArray::number(c) + ';';
        }
    }
    return out;
}

} // namespace

// The page declares iso-8859-1, so every byte appended must already be Latin-1: fixed text is
// written that way, and buyers' text goes through escaped.
QByteArray resultPage(int calledCount, const QList<PageRow>& leaders, const QList<int>& called)
{
    QByteArray page;
    // The reserve is only a size guess: about 2 KB of fixed markup plus 200 bytes for each winner.
    page.reserve(2048 + leaders.size() * 200);
    auto line = [&page](const QByteArray& l) {
        page += l;
        page += "\r\n";
    };
    line("<html>");
    line("<head>");
    line("<title>Orbalume 5.0</title>");
    line(R"(<meta http-equiv="Content-Type" content="text/html; charset=iso-8859-1">)");
    line("</head>");
    line(R"(<body bgcolor="#FFFFFF" text="#000000" marginwidth="50" leftmargin="100">)");
    line(R"(<p align="left"><img src="img_barra_bingo.jpg" width="371" height="47"> </p>)");
    line(R"(<p align="left"><b>N&ordm; DE PEDRAS CHAMADAS: <font size="4" face="Verdana, Arial, Helvetica, sans-serif">)"
         + QByteArray::number(calledCount) + "</font></b><br>");
    line("<br>");
    line("</p>");
    line(R"(<table width="55%" border="1" cellspacing="0" cellpadding="0">)");
    line(R"(<tr bgcolor="#000000">)");
    line(R"(<td colspan="3">)");
    line(R"(<div align="center"><b><font color="#FFFFFF" face="Verdana, Arial, Helvetica, sans-serif" size="4">LISTA DE GANHADORES</font></b> </div>)");
    line("</td>");
    line("</tr>");
    line(R"(<tr bgcolor="#000000">)");
    line(R"(<td width="21%">)");
    line(R"(<div align="center"><font color="#FFFFFF"><b><font face="Verdana, Arial, Helvetica, sans-serif"><div align="center">CARTELA</div></font></b></font></div>)");
    line("</td>");
    line(R"(<td width="79%"><font color="#FFFFFF"><b><font face="Verdana, Arial, Helvetica, sans-serif"><div align="center">IDENTIFICA&Ccedil;&Atilde;O</div></font></b></font></td>)");
    line(R"(<td width="79%">)");
    line(R"(<div align="center"><font color="#FFFFFF"><b><div align="center">PAGO</div></b></font></div>)");
    line("</td>");
    line("</tr>");
    for (const PageRow& r : leaders) {
        line("<tr>");
        line(R"(<td width="21%"><div align="center">)" + QByteArray::number(r.card) + "</Div></td>");
        line(R"(<td width="79%">&nbsp;)" + escaped(r.identification) + "</td>");
        // Any stored value other than exactly "Sim" prints the other form, including the empty
        // value of a card with no sale row.
        if (r.validated == QLatin1String("Sim"))
            line(R"(<td width="79%"><div align="center">Sim</div></td>)");
        else
            line(R"(<td width="79%"><div align="center">N)" "\xE3" R"(o</Div></td>)");
        line("</tr>");
    }
    line("</table>");
    line("<br>");
    line(R"(<table width="34%" border="1" cellspacing="0" cellpadding="0">)");
    line(R"(<tr bgcolor="#000000">)");
    line(R"(<td colspan="5">)");
    line(R"(<div align="center"><font color="#FFFFFF"><b><font face="Verdana, Arial, Helvetica, sans-serif">PEDRAS SORTEADAS </font></b></font></div>)");
    line("</td>");
    line("</tr>");
    // A copy is sorted and stripped of repeats, so each called number appears once in ascending
    // order whatever order `called` had.
    QList<int> numbers = called;
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    int inRow = 0;
    for (int n : numbers) {
        // Five numbers per row: a row opens before the 1st, 6th, 11th number and so on, so 12
        // numbers make rows of 5, 5 and 2.
        if (inRow == 0 || inRow == 5) {
            line("<tr>");
            inRow = 0;
        }
        ++inRow;
        // Numbers print as two digits, 7 as "07".
        line(R"(<td width="19%"><div align="center">)" + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')).toLatin1()
             + "</div></td>");
    }
    line("</tr>");
    line("</table>");
    line("</body>");
    line("</html>");
    return page;
}

// The page is written to the program's folder under a fixed name, so each publish replaces the
// previous page.
QString resultPagePath(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("Pedras_bingo.htm"));
}

PageOutcome publishResultPage(Verification& verification, const QString& programFolder)
{
    PageOutcome out;
    out.path = resultPagePath(programFolder);
    // A start shows "0" points, so the count of numbers tells whether there is a result.
    const int balls = verification.view().calledCount.toInt();
    // calledCount is text; toInt gives 0 for empty or non-numeric text, which also counts as no
    // result.
    if (balls <= 0) {
        out.notices << plainNotice(QString::fromUtf8(
            "Não há restultado de conferência disponível para impressão. Quando a conferência estiver sendo realizada, você "
            "poderá usar esta opção para impremir o resultado."));
        return out;
    }
    QList<PageRow> rows;
    const ScoringEngine& e = verification.engine();
    try {
        // Only the sale columns are read: they never wait for the pending scores.
        Statement buyer(verification.database(), QStringLiteral("SELECT Identifica, Validado FROM %1 WHERE Cartela=?")
                                             .arg(Table(verification.tableFile()).quoted()));
        rows.reserve(qsizetype(e.leaders().size()));
        for (int i : e.leaders()) {
            PageRow r;
            r.card = e.card(i);
            // One prepared statement is rebound for each leader, and reset() lets it run again; a
            // card with no sale row keeps an empty identification and validated value.
            buyer.bind(0, r.card).exec();
            if (buyer.next()) {
                r.identification = buyer.value(0).toString();
                r.validated = buyer.value(1).toString();
            }
            buyer.reset();
            rows << r;
        }
    } catch (const DbError& err) {
        out.notices << errorNotice(err.message());
        return out;
    }
    QList<int> called;
    // The called numbers come from the board's colours: every square from 1 to 75 that is not
    // grey.
    const auto& board = verification.view().board;
    for (int n = 1; n <= 75; ++n)
        if (board[size_t(n)] != BoardColour::Grey)
            called << n;
    const QByteArray page = resultPage(balls, rows, called);

    QSaveFile file(out.path);
    // QSaveFile replaces the old page only on commit, so a failed or short write leaves the
    // previous page in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(page) != page.size() || !file.commit()) {
        out.notices << errorNotice(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                       .arg(QDir::toNativeSeparators(out.path), file.errorString()));
        return out;
    }
    out.written = true;
    // The page is opened only when a documents service is present; `written` stays true either
    // way.
    if (services().documents)
        services().documents->openFile(out.path);
    return out;
}

} // namespace orb::draw
