/*
 * Checks the printing side's form in a fixed order and turns it into a PrintPlan. The first check
 * that fails returns a plan holding one notice with go false, and sometimes a focus telling the
 * window which range editor to select. Only when every check passes does the plan carry a
 * TicketSelection of block, ticket type, range and source, with go set. For the block option the
 * ticket base is asked whether it holds the whole range. For the list option the plan says whether
 * the list still needs preparing.
 */
#include "raffle/ticketprinting.h"
#include "raffle/numberlist.h"
#include "raffle/ticketbase.h"

using namespace orb::platform;

namespace orb::raffle {

namespace {

// Builds every refusal; go stays false and the focus defaults to None.
PrintPlan refuse(Notice notice, PrintPlan::Focus focus = PrintPlan::Focus::None)
{
    PrintPlan p;
    p.notices << std::move(notice);
    p.focus = focus;
    return p;
}

} // namespace

PrintPlan TicketPrinting::plan(const PrintForm& form, const NumberList& list, bool listPrepared)
{
    // Unsaved edits stop printing before any other check.
    if (form.editing)
        return refuse(boxNotice(TitleOrbalume5,
                                QStringLiteral("Você editou dados da Rifa mas não Gravou. Salve ou Cancele a Edição de "
                                               "Dados para poder Iniciar a Impressão!"),
                                MsgIcon::Warning));
    const Block* block = blockAt(form.block);
    if (!block)
        return refuse(plainNotice(QStringLiteral("Favor, escolha o BLOCO DE BILHETES")));
    if (form.mode < 0)
        return refuse(plainNotice(QStringLiteral("Favor, escolha o MODO DE IMPRESSÃO")));
    // The list format is checked whenever its panel shows, even when only the block option is
    // chosen.
    if (form.listPanelVisible) {
        if (auto mismatch = list.formatMismatch(form.type, MsgIcon::Error))
            return refuse(*mismatch);
    }
    if (!form.blockOption && !form.listOption)
        return refuse(boxNotice(TitleOrbalume5,
                                QStringLiteral("Favor, marque uma das Opções: \"Imprimir Bloco de Bilhetes\" ou \"Imprimir "
                                               "só a Lista de Repetidos\" "),
                                MsgIcon::Error));

    const std::optional<int> start = wholeNumber(form.start);
    const std::optional<int> end = wholeNumber(form.end);
    // Focus goes to the editor that failed first: a bad start focuses Start even when the end is
    // also bad, and a good start with a bad end focuses End.
    if (!start || !end)
        return refuse(boxNotice(TitleOrbalume5,
                                QStringLiteral("Informe o intervalo a imprimir, \"Do Bilhete:\" e \"ATÉ\", só com "
                                               "algarismos (números inteiros)."),
                                MsgIcon::Error),
                      start ? PrintPlan::Focus::End : PrintPlan::Focus::Start);
    // wholeNumber accepts digits only, so both values are already at least 0 here.
    if (*start > *end)
        return refuse(boxNotice(TitleOrbalume5,
                                QStringLiteral("O Bilhete inicial (\"Do Bilhete:\") não pode ser maior que o final (\"ATÉ\")."),
                                MsgIcon::Error),
                      PrintPlan::Focus::Start);

    const bool two = twoNumbers(form.type);
    if (form.blockOption) {
        // For a block of 1,000 numbers with half 500, two-number tickets end at 499 and one-number
        // tickets at 999.
        const int last = block->lastTicket(form.type);
        if (*end > last)
            return refuse(boxNotice(TitleOrbalume5,
                                    QStringLiteral("Você está tentado imprimir um Bilhete ACIMA do Limite do Bloco "
                                                   "Escolhido. Seu Limite para imprimir, está entre o Bilhete 0 e ")
                                        + QString::number(last),
                                    MsgIcon::Error),
                          PrintPlan::Focus::End);
    } else if (list.count() < *end) {
        // With only the list option, the end counts positions in the list: a list of 40 refuses an
        // end of 41.
        return refuse(boxNotice(TitleOrbalume5,
                                QStringLiteral("Você está tentado imprimir um Bilhete ACIMA do Limite da Lista de "
                                               "Repetidos Digitada. Seu Limite para imprimir, está entre o Bilhete 1 e ")
                                    + QString::number(list.count()),
                                MsgIcon::Error),
                      PrintPlan::Focus::End);
    }

    PrintPlan p;
    // The selection is filled before the last checks but is returned only when they pass.
    p.selection.block = block->index;
    p.selection.twoNumbers = two;
    p.selection.from = *start;
    p.selection.to = *end;
    // Only the block option queries the ticket base.
    if (form.blockOption) {
        // A smaller block rebuilt since leaves numbers or partners out: those tickets would not print.
        if (!TicketBase(m_db).holds(block->index, two, *start, *end))
            return refuse(boxNotice(TitleOrbalume5,
                                    QStringLiteral("A Base de Números da Rifa não tem todos os Bilhetes desse intervalo "
                                                   "no bloco \"%1\". Pressione F10 e Recrie a Base para esse bloco.")
                                        .arg(QString::fromUtf8(block->itemText)),
                                    MsgIcon::Error));
    } else {
        // An empty list is refused with the question icon.
        if (list.isEmpty())
            return refuse(boxNotice(TitleOrbalume5,
                                    QStringLiteral("Você marcou que Deseja Imprimir a Lista de Números Extras(Repetidos), "
                                                   "mas essa Lista Está Vazia!"),
                                    MsgIcon::Question));
        if (list.count() < *end)
            return refuse(boxNotice(TitleOrbalume5,
                                    QStringLiteral("Você está tentando imprimir uma Quantidade de Bilhetes da Lista, maior "
                                                   "que a Existente. O Total da Lista é de: ")
                                        + QString::number(list.count()),
                                    MsgIcon::Question));
        p.selection.fromList = true;
        // The caller says whether the list is already prepared; only an unprepared list asks for
        // preparation.
        p.needsPreparation = !listPrepared;
    }
    // go is set only here, after every check has passed.
    p.go = true;
    return p;
}

} // namespace orb::raffle
