/*
 * Holds the state of one run: the event and program databases, the bingo record dataset and the
 * active card model's dataset. The constructor reads the schema's field widths once, then makes
 * both databases and the datasets on the event database. activateRecordModel reads ModeloB from
 * the bingo record and hands the result to activateModel, which switches the card dataset and
 * records the model number and table file; missingCardBankNotice and preparedTotalOfModel then
 * depend on that model number.
 */
#include "app/session.h"
#include "app/programfolder.h"
#include "app/scrambler.h"
#include "app/tables.h"

#include "platform/storage/fieldwidths.h"

#include <QDir>
#include <QFile>

using namespace orb::platform;

namespace orb::app {

std::optional<ModelInfo> modelFromText(const QString& recordModel)
{
    // Builds the model number together with its matching card table, so the two never disagree.
    auto model = [](int numbers) { return ModelInfo{quint8(numbers), tables::cardTable(numbers)}; };
    if (recordModel.isEmpty() || recordModel == QLatin1String("75x20"))
        return model(20);
    if (recordModel == QLatin1String("75x25"))
        return model(25);
    if (recordModel == QLatin1String("75x15"))
        return model(15);
    return std::nullopt;
}

namespace {

// The static flag makes the schema be read once per process, however many sessions are built; a
// failed open still sets the flag, so it is not retried.
void readFieldWidths()
{
    // The widths the fields of the shipped tables have, as the schema gives them.
    static const bool widthsRead = [] {
        QFile schema(QStringLiteral(":/data/schema.sql"));
        if (schema.open(QIODevice::ReadOnly))
            setFieldWidths(FieldWidths::fromSchema(QString::fromUtf8(schema.readAll())));
        return true;
    }();
    (void)widthsRead;
}

// The dataset is owned by `owner` and named for lookup by object name.
Dataset* dataset(Database* db, QObject* owner, const char* name)
{
    auto* ds = new Dataset(db, owner);
    ds->setObjectName(QString::fromLatin1(name));
    return ds;
}

} // namespace

// The comma operator reads the field widths before the first Database exists; the datasets come
// after the databases in declaration order, so eventDatabase is ready when they are built.
Session::Session(QObject* parent)
    : QObject(parent),
      eventDatabase((readFieldWidths(), new Database(QStringLiteral("BingoVx"), this))),
      programDatabase(new Database(QStringLiteral("BingoVx2"), this)),
      bingoRecord(dataset(eventDatabase, this, "bingoRecord")),
      activeCards(dataset(eventDatabase, this, "activeCards"))
{
    bingoRecord->setTable(tables::identifica());
}

Session::~Session() = default;

QString Session::eventFolderPath() const
{
    return eventFolder(eventFolderName);
}

QString Session::eventFile(const QString& name) const
{
    return QDir(eventFolderPath()).filePath(name);
}

void Session::connectDatabase(Database* db, const QString& folder)
{
    db->setFolder(folder);
    db->open();
}

// Example: ModeloB "75x30" while model 25 is active keeps 25; the same text with no model yet
// (cardModel 0) activates the 20-number model.
void Session::activateRecordModel()
{
    auto model = modelFromText(bingoRecord->text(QStringLiteral("ModeloB")));
    if (!model) {
        // An unknown text keeps the active model; with none active yet it would leave
        // no card table at all, so the standard model stands in.
        if (cardModel != 0)
            return;
        model = modelFromText(QString());
    }
    activateModel(*model);
}

void Session::activateModel(const ModelInfo& model)
{
    // The dataset is closed before its table changes, so it reopens on the new card table.
    activeCards->close();
    activeCards->setTable(model.cardTable);
    cardModel = model.model;
    cardTableFile = model.cardTable.file();
}

// Only the models of 20, 25 and 15 numbers get a warning; any other cardModel, including 0, gives
// none.
std::optional<Notice> Session::missingCardBankNotice() const
{
    const char* text = nullptr;
    switch (cardModel) {
    case 20:
        text = "ATENÇÃO... O sistema não identificou o Banco de Cartelas Atual para o Modelo de bingo 75x20, se o sistema Aprensatar falha, Feche o Programa e Reabra Novamente!";
        break;
    case 25:
        text = "ATENÇÃO... O sistema não identificou o Banco de Cartelas Atual para o Modelo de bingo 75x25, se o sistema Aprensentar falha, Feche o Programa e Reabra Novamente!";
        break;
    case 15:
        text = "ATENÇÃO... O sistema não identificou o Banco de Cartelas Atual para o Modelo de bingo 75x15, se o sistema Aprensentar falha, Feche o Programa e Reabra Novamente!";
        break;
    default:
        return std::nullopt;
    }
    bool exists = false;
    try {
        exists = eventDatabase->tableExists(tables::cardTable(cardModel));
    } catch (const DbError&) {
        exists = false;
    }
    if (exists)
        return std::nullopt;
    return boxNotice(QStringLiteral("ORBALUME 5"), QString::fromUtf8(text), MsgIcon::Question);
}

QString Session::preparedTotalOfModel() const
{
    // 25 reads Total_cart25, 15 reads Total_cart15, and any other model, including 20, reads
    // Total_cart; the stored value is unscrambled.
    const char* field = cardModel == 25 ? "Total_cart25" : cardModel == 15 ? "Total_cart15" : "Total_cart";
    return scrambleText(bingoRecord->text(QString::fromLatin1(field)));
}

void Session::closeDatasets()
{
    for (Dataset* ds : {activeCards, bingoRecord})
        ds->close();
}

void Session::tellEventConnected(const QString& name)
{
    eventName = name;
    emit eventConnected(name);
}

} // namespace orb::app
