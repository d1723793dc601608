// The card bank's writes: generation, deletion, recreation with its safety copy, and the
// preparation and release of cards. They serve the manager only, so they sit in its
// library and a use from the print module fails to link.

#include "cards/cardbank.h"
#include "app/manager/cardrelease.h"
#include "app/scrambler.h"
#include "app/tables.h"
#include "cards/cardbankrecord.h"
#include "platform/storage/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

using namespace orb::platform;
using namespace orb::app;

namespace orb::cards {

using namespace bankrecord;

namespace {

// Window titles of the notices. Generation's notices use TitleOrbalume50. Deleting a chance,
// recreation and restoring the copy use TitleOrbalume5.
const QString TitleOrbalume50 = QStringLiteral("Orbalume 5.0");
const QString TitleOrbalume5 = QStringLiteral("ORBALUME 5");
// Appended to each failure notice of deletion, chance clearing and recreation, so the user learns
// that the bank was not changed.
const QString Unchanged = QStringLiteral("Nenhuma cartela foi alterada: o banco de cartelas anterior continua como estava.");

} // namespace

// Runs `run` over card numbers (from, to] in slices, so the progress bar moves while the
// caller's transaction stays whole.
int CardBank::rangeUpdate(const std::function<int(qint64 after, qint64 upTo)>& run, qint64 from, qint64 to, int total,
                          const ProgressFn& progress)
{
    int done = 0;
    // Reported before the first slice so the bar starts empty. With from >= to no slice runs, and
    // 0 comes back.
    if (progress)
        progress(0, total);
    // Each slice covers (lo, min(to, lo + m_chunk)]. For example, with from 0, to 2500 and m_chunk
    // 1000, the slices are (0,1000], (1000,2000] and (2000,2500]. m_chunk must be positive or lo
    // never advances.
    for (qint64 lo = from; lo < to; lo += m_chunk) {
        // The run's counts are summed. They are rows affected, and they can differ from the
        // caller's total, which is only the scale of the bar.
        done += run(lo, std::min(to, lo + m_chunk));
        // Clamped so the bar never passes total, even when the slices report more rows than were
        // counted beforehand.
        if (progress)
            progress(std::min(done, total), total);
    }
    return done;
}

// ---------------------------------------------------------------------------
// Generation

std::optional<Notice> CardBank::checkGenerate(int chance, int quantity)
{
    // A chance 2 is refused when the cards can't hold it. With 1000 cards and 800 already in
    // chance 2, adding 300 needs 1100 and is refused.
    const BankCounts c = MostrarSaldoDivido();
    // An empty bank is no exception: a chance 2 or 3 needs cards to sit on.
    if (chance == 2 && c.cards < quantity + c.chance2)
        return plainNotice(QStringLiteral(
            "A Chance Dupla deverá ter uma quantidade de cartelas menor ou igual à Chance Única existente. Não pode a "
            "quantidade de Cartelas em Chance Dupla ser maior que a Chance Única, para funcionar corretamente!"));
    // A chance 3 must fit under both the card count and the chance 2 count. With 1000 cards, 600
    // in chance 2 and 500 in chance 3, adding 200 gives 700 > 600 and is refused.
    if (chance == 3 && (c.cards < quantity + c.chance3 || quantity + c.chance3 > c.chance2))
        return plainNotice(QStringLiteral(
            "A Chance Tripla deverá ter uma quantidade de cartelas menor ou igual à Chance Única e Chance Dupla "
            "existente. Não pode a quantidade de Cartelas em Chance Tripla ser maior que a Chance Única, nem maior "
            "que a Chance Dupla, para funcionar corretamente!"));
    // Checked after the chance rules, so those refusals come first whatever the quantity.
    if (quantity <= 0)
        return Notice{TitleOrbalume50,
                      QStringLiteral("Por favor, preencha o campo 'ACrescentar'! com um valor maior que zero(0)"),
                      MsgIcon::Warning};
    // Only chance 1 adds card numbers, so only it is checked against the limit. The check takes
    // the highest number in use and the quantity to add.
    if (chance == 1) {
        const int last = m_db.scalar(QStringLiteral("SELECT coalesce(max(Cartela),0) FROM %1").arg(table())).toInt();
        if (const auto refusal = cardLimitRefusal(last, quantity))
            return plainNotice(*refusal);
    }
    return std::nullopt;
}

GenerationResult CardBank::generate(int chance, int quantity, int workMode, const GeneratorControl& control,
                                    RandomSource* random)
{
    // Starts empty; every exit below fills its outcome and notices.
    GenerationResult r;
    // The generic notice for failures that bring no message of their own.
    const Notice failure = plainNotice(QStringLiteral(
        "ERRO. Talvez os dados tenham corrompido se persistir reinstale o programa e gere novas cartelas e se ainda "
        "persistir, contate o fornecedor!"));
    int start = 0;
    try {
        // An out-of-range chance is treated as chance 1 rather than refused.
        if (chance < 1 || chance > 3)
            chance = 1;
        // A refusal returns before any write, carrying the check's notice.
        if (const auto refusal = checkGenerate(chance, quantity)) {
            r.outcome = RunOutcome::Refused;
            r.notices << *refusal;
            return r;
        }
        // New cards follow the highest number, so a gap left by foreign data never collides.
        start = chance == 1 ? m_db.scalar(QStringLiteral("SELECT coalesce(max(Cartela),0) FROM %1").arg(table())).toInt()
                            : countWhere(chance == 2 ? QStringLiteral("A1C2>0") : QStringLiteral("A1C3>0"));
    } catch (const DbError& e) {
        // A database error during the checks writes nothing. Its message goes to r.error and the
        // user sees the generic notice.
        r.outcome = RunOutcome::Failed;
        r.error = e.message();
        r.notices << failure;
        return r;
    }
    // The generator writes straight into the bank's table through this connection.
    CardGenerator g(m_db, cardTable(), random);
    g.setWorkMode(workMode);
    g.setControl(control);
    // Replaces r wholly with the generator's result: outcome, count made, error and notices.
    r = g.run(*m_model, quint8(chance), start, quantity);
    // A refusal from the generator keeps the generator's own notices, with nothing added.
    if (r.outcome == RunOutcome::Refused)
        return r;
    if (r.outcome == RunOutcome::Failed && !r.error.isEmpty()) {
        // What failed, in the engine's words turned Portuguese (a full disk, a damaged file),
        // and that the cards written before it stay.
        QString text = QStringLiteral("Não foi possível gravar todas as cartelas.\n\n") + r.error;
        if (r.made > 0)
            text += QStringLiteral("\n\nAs %1 cartelas gravadas antes da falha continuam no banco; as que faltam podem ser "
                                   "geradas depois de resolvido o problema.")
                        .arg(r.made);
        r.notices << plainNotice(text);
    } else if (r.outcome == RunOutcome::Failed) {
        r.notices << failure;
    } else if (r.made > 0)
        r.notices << Notice{TitleOrbalume50,
                            QStringLiteral("Cartelas geradas com Sucesso. Faça uma cópia Backup dessa Nova Base, caso já te "
                                           "concluído a Criação dos 3 TIPOS. É IMPORTANTE"),
                            MsgIcon::Information};
    return r;
}

// ---------------------------------------------------------------------------
// Deletion

BankOperationResult CardBank::excluirTodas(const ProgressFn& progress)
{
    BankOperationResult r;
    try {
        // Counted first only to scale the progress bar.
        const int total = m_db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table())).toInt();
        // The slices are open below, so they start at min - 1 to take in the lowest card.
        QSqlQuery range = m_db.exec(QStringLiteral("SELECT min(Cartela), max(Cartela) FROM %1").arg(table()));
        range.next();
        Transaction tx(m_db);
        Statement remove(m_db, QStringLiteral("DELETE FROM %1 WHERE Cartela>? AND Cartela<=?").arg(table()));
        // On an empty bank min and max are NULL, so no slices run.
        if (total > 0)
            r.rows = rangeUpdate([&](qint64 after, qint64 upTo) { return remove.exec({after, upTo}).rowsAffected(); },
                                 range.value(0).toLongLong() - 1, range.value(1).toLongLong(), total, progress);
        // A last unconditional delete removes any row the slices did not reach and adds it to the
        // count. After full slices it deletes nothing.
        r.rows += m_db.exec(QStringLiteral("DELETE FROM %1").arg(table())).numRowsAffected();
        tx.commit();
        r.done = true;
        r.notices << plainNotice(QStringLiteral("Todas as cartelas foram excluídas com sucesso!"));
    } catch (const DbError&) {
        // Reset so that neither rows nor done report work the failed transaction did not commit.
        r = {};
        r.notices << plainNotice(QStringLiteral("Não foi possível excluir as cartelas. ") + Unchanged);
    }
    return r;
}

BankOperationResult CardBank::ApagarDuplaTripla(quint8 chance, const ProgressFn& progress)
{
    BankOperationResult r;
    // Chance 1 is the cards themselves and can't be cleared alone. Only chances 2 and 3 are
    // emptied here.
    if (chance != 2 && chance != 3) {
        r.notices << Notice{TitleOrbalume5,
                            QStringLiteral("Para apagar Cartelas Base, Tipo Chance 1, terá que excluir TODAS, portanto, você "
                                           "pode Criar uma Nova Base de Dados Excluíndo TODAS ou clicando no Botão RECRIAR e "
                                           "escolhendo a quantidade que Deseja Recriar."),
                            MsgIcon::Warning};
        return r;
    }
    // A row holds this chance when the chance's first number field is above zero. The counts,
    // range and update below all go by this field.
    const QString first = quoteName(numberField(1, chance));
    QStringList sets;
    // Every number field of the chance is set to NULL, so the row loses the whole chance while its
    // card stays.
    for (const QString& f : numberFields(m_model->n, chance))
        sets << quoteName(f) + QStringLiteral("=NULL");
    try {
        // Rows holding the chance scale the bar. Their min and max bound the slices.
        const int total = countWhere(first + QStringLiteral(">0"));
        QSqlQuery range = m_db.exec(
            QStringLiteral("SELECT min(Cartela), max(Cartela) FROM %1 WHERE %2>0").arg(table(), first));
        range.next();
        Transaction tx(m_db);
        // The WHERE keeps the update to rows holding the chance, even inside a slice that spans
        // rows without it.
        Statement clear(m_db, QStringLiteral("UPDATE %1 SET %2 WHERE %3>0 AND Cartela>? AND Cartela<=?")
                                  .arg(table(), sets.join(QLatin1Char(',')), first));
        if (total > 0)
            r.rows = rangeUpdate([&](qint64 after, qint64 upTo) { return clear.exec({after, upTo}).rowsAffected(); },
                                 range.value(0).toLongLong() - 1, range.value(1).toLongLong(), total, progress);
        tx.commit();
        r.done = true;
        r.notices << plainNotice(QStringLiteral(
            "Processo concluído com sucesso. Favor, Feche dessa Tela e Volte para continuar seus Trabalhos!"));
    } catch (const DbError&) {
        r = {};
        r.notices << plainNotice(QStringLiteral("Não foi possível apagar as cartelas da chance escolhida. ") + Unchanged);
    }
    return r;
}

// ---------------------------------------------------------------------------
// Recreation

QString CardBank::safetyCopyName() const
{
    // One copy per model, so recreating one model's bank doesn't touch another model's copy.
    switch (m_model->modelo) {
    case 15: return QStringLiteral("bingo15.txt");
    case 25: return QStringLiteral("bingo25.txt");
    default: return QStringLiteral("bingo.txt");
    }
}

QString CardBank::safetyCopyFile() const
{
    // Kept in the tmp folder beside the database.
    return QDir(m_db.folder()).filePath(QStringLiteral("tmp/") + safetyCopyName());
}

void CardBank::ensureSafetyCopy()
{
    const QString file = safetyCopyFile();
    // An existing copy is kept, not refreshed, so the copy made before the first recreation is the
    // one that survives later recreations.
    if (QFileInfo::exists(file))
        return;
    const QString tmp = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(tmp))
        throw DbError(QStringLiteral("Não foi possível criar a pasta %1").arg(tmp));
    // Built aside and moved in whole: a half-written copy must never pass for the copy.
    const QString staging = QDir(tmp).filePath(QStringLiteral(".copia_") + cardTable().name());
    // Removes what an interrupted earlier attempt may have left.
    QDir(staging).removeRecursively();
    Database::createFile(staging);
    {
        // A separate connection to the staging database, closed before its file is moved.
        Database copy(QStringLiteral("copia_seguranca"));
        copy.setFolder(staging);
        // Only the card table is copied into the new file.
        copyTables(copy, m_db.filePath(), {cardTable()});
        // Folds the write-ahead log into the main file and leaves the log mode, so the one file
        // moved below holds all the data.
        copy.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        copy.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        copy.close();
    }
    // The move happens only after the copy is complete, and the destination was checked as absent
    // above.
    const bool moved = QFile::rename(QDir(staging).filePath(QString::fromLatin1(Database::FileName)), file);
    // The staging folder goes whether or not the move worked.
    QDir(staging).removeRecursively();
    if (!moved)
        throw DbError(QStringLiteral("Não foi possível gravar %1").arg(file));
}

RecreationResult CardBank::recriar(int quantidade, const RecreationControl& control, int workMode, RandomSource* random)
{
    RecreationResult r;
    // Without a caller's ask, every notice is answered with its default button, so the run never
    // waits.
    const Ask tell = control.ask ? control.ask : Ask([](const Notice& n) { return n.defaultButton; });
    // Quantities outside 1..MaxCardNumber are refused before the copy or any write.
    if (quantidade <= 0 || quantidade > MaxCardNumber) {
        r.notices << Notice{TitleOrbalume5,
                            QStringLiteral("Favor, informe a quantidade de Cartelas a Recriar, observando o Limite do Saldo do "
                                           "Seu Banco de Dados, não poderá ultrapassá-lo!"),
                            MsgIcon::Information};
        return r;
    }
    tell(plainNotice(QStringLiteral("Esse processo não pode ser paralizado, caso ocorra isso, terá que recomeçar!")));
    try {
        // The copy comes first. If it fails, recreation stops with the bank untouched.
        ensureSafetyCopy();
    } catch (const DbError&) {
        r.outcome = RunOutcome::Failed;
        r.notices << plainNotice(QStringLiteral("Não foi possível fazer a cópia de segurança do banco de cartelas na "
                                                "pasta tmp; a Recriação não foi iniciada. ") + Unchanged);
        return r;
    }
    tell(Notice{TitleOrbalume5,
                QStringLiteral("O sistema ira apagar a quantidade de cartelas atual e iniciará o processo das Novas "
                               "Cartelas... AGUARDE TODO O PROCESSO CONCLUIR... NÃO INTERROMPA!"),
                MsgIcon::Warning});

    // The new bank is built in a working table of this connection and only then takes the
    // place of the old cards, in one transaction: a stop or an error leaves the old bank whole.
    const Table staging(cardTable().name() + QStringLiteral("_recriacao"));
    // The working table lives in the temp schema of this connection, so it is visible only here.
    const QString stagingQ = QStringLiteral("temp.") + staging.quoted();
    // Card number, bar code, then the number fields of chances 1 to 3, in the order used both to
    // create the working table and to copy it back.
    QStringList columns{QStringLiteral("Cartela"), QStringLiteral("Cod_barra")};
    for (int c = 1; c <= 3; ++c)
        columns << numberFields(m_model->n, c);
    QStringList quotedColumns;
    for (const QString& c : columns)
        quotedColumns << quoteName(c);
    // Drops the working table on every exit after its creation, returns and errors alike. Its
    // destructor swallows a failing drop, since a destructor must not throw.
    struct DropStaging {
        Database& db;
        QString name;
        ~DropStaging()
        {
            try {
                db.exec(QStringLiteral("DROP TABLE IF EXISTS ") + name);
            } catch (const DbError&) {
            }
        }
    };
    const Notice stepBoxes[3] = {
        {TitleOrbalume5, QStringLiteral("Será Iniciado o Processo da Recriação da CHANCE 1. Confirme"), MsgIcon::Warning},
        {TitleOrbalume5,
         QStringLiteral("Processo de Recriação da Chance 1 foi Concluida com Sucesso...Agora Continuaremos o Processo da "
                        "Recriação da CHANCE 2. Confirme!"),
         MsgIcon::Warning},
        {TitleOrbalume5, QStringLiteral("Concluída a Chance 2...Última Etapa... Recriação da CHANCE 3. Confirme!"),
         MsgIcon::Warning},
    };
    try {
        // A working table left in this connection by an earlier run is dropped before a fresh one
        // is made.
        m_db.exec(QStringLiteral("DROP TABLE IF EXISTS ") + stagingQ);
        // From index 2 on, every column is a number field and gets INTEGER.
        QStringList defs{QStringLiteral("\"Cartela\" INTEGER PRIMARY KEY"), QStringLiteral("\"Cod_barra\" TEXT")};
        for (int i = 2; i < columns.size(); ++i)
            defs << quoteName(columns[i]) + QStringLiteral(" INTEGER");
        m_db.exec(QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(staging.quoted(), defs.join(QLatin1Char(','))));
        // Made only after the CREATE has succeeded, so the drop always has a table to remove.
        DropStaging dropper{m_db, stagingQ};

        // The generator writes only into the working table, never into the bank.
        CardGenerator g(m_db, staging, random);
        g.setWorkMode(workMode);
        g.setControl(control.generator);
        for (int chance = 1; chance <= 3; ++chance) {
            tell(stepBoxes[chance - 1]);
            if (control.chanceStarted)
                control.chanceStarted(chance);
            // Each chance starts at 0 with the full quantity in the working table, so chances 2
            // and 3 are laid on the cards chance 1 just made.
            const GenerationResult run = g.run(*m_model, quint8(chance), 0, quantidade);
            if (run.outcome == RunOutcome::Completed)
                continue;
            // Nothing of the new bank is kept: the later chances would sit on missing cards.
            r.outcome = run.outcome == RunOutcome::Refused ? RunOutcome::Failed : run.outcome;
            // When exhausted, the generator's notices are passed on, followed by the generic
            // notice from the branch below.
            if (run.outcome == RunOutcome::Exhausted)
                r.notices << run.notices;
            if (run.outcome == RunOutcome::Stopped)
                r.notices << Notice{TitleOrbalume5, QStringLiteral("A Recriação das cartelas foi interrompida. ") + Unchanged,
                                    MsgIcon::Warning};
            else
                r.notices << plainNotice(QStringLiteral("Não foi possível concluir a Recriação das cartelas. ") + Unchanged);
            return r;
        }

        Transaction tx(m_db);
        // Only cards numbered up to quantidade are replaced. With 5000 cards and a recreation of
        // 3000, cards above 3000 stay as they were.
        m_db.exec(QStringLiteral("DELETE FROM %1 WHERE Cartela<=?").arg(table()), {quantidade});
        const QString cols = quotedColumns.join(QLatin1Char(','));
        // Copies into the main schema in card order, inside the same transaction as the delete.
        m_db.exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM %3 ORDER BY Cartela").arg(table(), cols, stagingQ));
        tx.commit();
    } catch (const DbError&) {
        r.outcome = RunOutcome::Failed;
        r.notices << plainNotice(QStringLiteral("Não foi possível concluir a Recriação das cartelas. ") + Unchanged);
        return r;
    }
    // Reached only after the commit.
    r.outcome = RunOutcome::Completed;
    r.cards = quantidade;
    r.notices << Notice{TitleOrbalume5,
                        QStringLiteral("Processo Concluído com Sucesso. Analise as cartelas criadas, se gostou, ENCERRE O "
                                       "PROGRAMA É REABRA... É IMPORTANTE ENCERRAR. Depois REABRA O PROGRAMA e prepare a "
                                       "quantidade de Cartelas Desejada e Comece seu Novo Bingo."),
                        MsgIcon::Warning};
    return r;
}

SafetyCopyRestore CardBank::restaurarCopiaSeguranca()
{
    SafetyCopyRestore r;
    const QString file = safetyCopyFile();
    // Without the copy there is nothing to restore, and the bank is not touched.
    if (!QFileInfo::exists(file)) {
        r.notices << Notice{TitleOrbalume5,
                            QStringLiteral("Não foi possível localizar a base de dados ( ") + safetyCopyName()
                                + QStringLiteral(") feita automática pelo sistema no momento da Recriação de cartelas anteriores"),
                            MsgIcon::Warning};
        return r;
    }
    try {
        // A copy without the table would be skipped silently by the copy: check first.
        m_db.exec(QStringLiteral("ATTACH DATABASE ? AS copia"), {file});
        int found = 0;
        // An inner try so that the detach below runs even when the listing fails. A failure leaves
        // found at 0, which counts as no table.
        try {
            found = m_db.scalar(QStringLiteral("SELECT count(*) FROM copia.sqlite_master WHERE type='table' AND "
                                               "name=? COLLATE NOCASE"),
                                {cardTable().name()})
                        .toInt();
        } catch (const DbError&) {
        }
        // Detached before copyTables, which is given the file path.
        m_db.exec(QStringLiteral("DETACH DATABASE copia"));
        // A missing table becomes the same failure as a database error, with the same notice.
        if (found == 0)
            throw DbError(QStringLiteral("cópia sem a tabela"));
        copyTables(m_db, file, {cardTable()});
    } catch (const DbError&) {
        r.notices << plainNotice(QStringLiteral("Não foi possível restaurar a base anterior a partir de ") + safetyCopyName()
                                 + QStringLiteral(". O banco de cartelas ficou como estava."));
        return r;
    }
    r.restored = true;
    // Tells the caller to end the program after the notice.
    r.endProgram = true;
    r.notices << plainNotice(
        QStringLiteral("Base anterior restaurada...o programa será ENCERRADO para que você reabra e testar se ficou OK!"));
    return r;
}

// ---------------------------------------------------------------------------
// Preparation

void CardBank::storeRecord(int total, const QString& situacao)
{
    // The record's field names depend on the model.
    const RecordFields f = recordFields(m_model->modelo);
    // Writes the total and situation into the first record of identifica.
    const int changed = m_db.exec(QStringLiteral("UPDATE %1 SET %2=?, %3=? WHERE rowid=%4")
                                      .arg(tables::identifica().quoted(), q(f.total), q(f.situacao), firstRecord()),
                                  {storedCount(total), situacao})
                            .numRowsAffected();
    // Exactly one row must change. Otherwise the error aborts the caller's transaction.
    if (changed != 1)
        throw DbError(QStringLiteral("Cadastro do bingo não encontrado"));
}

PreparationResult CardBank::preparar(const QString& quantidade, const ProgressFn& progress)
{
    PreparationResult r;
    const auto quantity = parseQuantity(quantidade);
    // An unreadable quantity sends focus back to the field, and nothing is read from the database.
    if (!quantity) {
        r.focusQuantity = true;
        r.notices << plainNotice(QStringLiteral("Favor, informe uma quantidade de cartelas a ser preparada."));
        return r;
    }
    const QString ativo = QStringLiteral("Bingo Ativo");
    try {
        // A mark above 1 anywhere is foreign data.
        if (countWhere(QStringLiteral("Codigo_cab>1")) > 0) {
            r.notices << plainNotice(QStringLiteral(
                "Já existe um Bingo ativo, e o sistema Identificou um Cadastro de Bingo na Tabela de dados do Sistema. "
                "Reinstale o Sistema para resolver esse Problema!"));
            return r;
        }
        // The marked cards are compared with the total stored in the record.
        const int prepared = countPrepared();
        const ModelRecord rec = lerCadastro();
        const int p = rec.totalCart.toInt();
        // A gap of up to 2 is tolerated. With a recorded total of 100, 98 to 102 pass, while 97
        // makes the record say 97. Correcting prepares no cards; the user must prepare again.
        if (prepared < p - 2 || prepared > p + 2) {
            Transaction tx(m_db);
            storeRecord(prepared, ativo);
            tx.commit();
            r.outcome = PreparationResult::Outcome::Corrected;
            r.total = prepared;
            r.situacao = ativo;
            r.notices << plainNotice(QStringLiteral(
                "ATENÇÃO...\n\nO sistema encontrou divergência no Total de cartelas já preparadas com o Total do Cadastro "
                "do Bingo. O sistema vai ajustar para o Total realmente de cartelas já preparada\n\nApós essa operação, "
                "veja o Total Real de Cartelas preparadas e prepare mais quantas forem necessárias"));
            return r;
        }
        // Cards are prepared only once prizes are registered.
        if (rec.totalPremio.toInt() <= 0) {
            r.notices << plainNotice(QStringLiteral(
                "Por favor, acesse o cadastro de bingo e cadastre os prêmios para esse cliente. Você só poderá preparar "
                "cartelas para esse cliente, caso já tenha cadastrado os prêmis dele."));
            return r;
        }
        // The new recorded total. It is computed in 64 bits so the sum can't overflow before the
        // comparison.
        const qint64 t = qint64(*quantity) + p;
        const int records = m_db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table())).toInt();
        // The bank must hold at least the new total of cards.
        if (records < t) {
            r.notices << plainNotice(QStringLiteral(
                "Você informou uma quantidade superior ao existente no banco de cartelas. Se já existi cartela preparadas, "
                "você só pode acrescentar um certa quantidade que não ultrapasse o limite do banco."));
            return r;
        }
        // The cards after card number p, the next `quantity` of them in number order.
        const QVariant last = m_db.scalar(
            QStringLiteral("SELECT Cartela FROM %1 WHERE Cartela>? ORDER BY Cartela LIMIT 1 OFFSET ?").arg(table()),
            {p, *quantity - 1});
        // When fewer than quantity cards follow p, the query returns no row and the slices run to
        // the highest card number.
        const qint64 end = last.isValid()
            ? last.toLongLong()
            : m_db.scalar(QStringLiteral("SELECT coalesce(max(Cartela),0) FROM %1").arg(table())).toLongLong();
        // The marks and the new total commit together or not at all.
        Transaction tx(m_db);
        Statement prepare(m_db, QStringLiteral("UPDATE %1 SET Codigo_cab=1, Pontos_Total_Maior=0, Pontos_Total_Menor=0, "
                                               "PONTOS=0, PONTOS_C2=0, PONTOS_C3=0 WHERE Cartela>? AND Cartela<=?")
                                    .arg(table()));
        // The recorded total p is used as a card number here: cards up to p count as prepared, and
        // (p, end] is marked and has its points reset.
        rangeUpdate([&](qint64 after, qint64 upTo) { return prepare.exec({after, upTo}).rowsAffected(); }, p, end,
                    *quantity, progress);
        storeRecord(int(t), ativo);
        tx.commit();
        r.outcome = PreparationResult::Outcome::Prepared;
        r.total = int(t);
        r.situacao = ativo;
    } catch (const DbError&) {
        r = {};
        r.outcome = PreparationResult::Outcome::Failed;
        r.notices << plainNotice(QStringLiteral("Não foi possível preparar as cartelas; nenhuma cartela foi alterada. "
                                                "Feche e abra novamente o programa."));
    }
    return r;
}

PreparationResult CardBank::zerar(const ProgressFn& progress)
{
    PreparationResult r;
    const QString inativo = QStringLiteral("Inativo");
    try {
        // Counted only to scale the bar. min - 1 below makes the slices include the lowest card.
        const int total = m_db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table())).toInt();
        QSqlQuery range = m_db.exec(QStringLiteral("SELECT min(Cartela), max(Cartela) FROM %1").arg(table()));
        range.next();
        Transaction tx(m_db);
        // An empty bank has NULL bounds, so it skips the release and only resets the record.
        if (total > 0)
            rangeUpdate([&](qint64 after, qint64 upTo) { return app::releaseCards(m_db, cardTable(), after, upTo); },
                        range.value(0).toLongLong() - 1, range.value(1).toLongLong(), total, progress);
        // The record goes to zero and Inativo in the same transaction as the release.
        storeRecord(0, inativo);
        tx.commit();
        r.outcome = PreparationResult::Outcome::Released;
        r.total = 0;
        r.situacao = inativo;
    } catch (const DbError&) {
        // Reset so a failed release reports no totals, only the failure.
        r = {};
        r.outcome = PreparationResult::Outcome::Failed;
        r.notices << plainNotice(QStringLiteral("Não foi possível zerar as cartelas preparadas; nenhuma cartela foi "
                                                "alterada. Feche e abra novamente o programa."));
    }
    return r;
}

} // namespace orb::cards
