#pragma once
// One run of the program: the two open databases, the connected event, the bingo record and
// the card model it names. The main window holds one; every window that reads the event is
// built with it.

#include "platform/services/notice.h"
#include "platform/storage/database.h"
#include "platform/storage/dataset.h"
#include <QObject>
#include <optional>

namespace orb::app {

struct ModelInfo {
    quint8 model = 0;             // 20, 25 or 15 numbers a card
    platform::Table cardTable;    // the model's card table
};

// The model a bingo record's `ModeloB` names: exact and case-sensitive; empty is "75x20";
// anything else is nothing.
std::optional<ModelInfo> modelFromText(const QString& recordModel);

class Session : public QObject {
    Q_OBJECT
public:
    explicit Session(QObject* parent = nullptr);
    ~Session() override;

    platform::Database* const eventDatabase;    // the connected event's folder
    platform::Database* const programDatabase;  // the program folder
    QString eventFolderName;                    // empty: the default event
    QString eventName;                          // as the main window shows it

    platform::Dataset* const bingoRecord;       // identifica
    platform::Dataset* const activeCards;       // the active model's card table

    quint8 cardModel = 0;
    QString cardTableFile;
    QString preparedTotal;                      // as the bingo record stores it, unscrambled
    QString paperFormat;                        // "A4" or "A5": the paper chosen last
    QString borderArt;
    QString coverArt;

    // The connected event's folder: program folder + eventFolderName.
    QString eventFolderPath() const;
    // A file of the connected event.
    QString eventFile(const QString& name) const;
    // Points a connection at a folder; every dataset on it closes and reopens on demand.
    static void connectDatabase(platform::Database* db, const QString& folder);

    // Chooses the active card table from the record's ModeloB; an unknown text keeps the previous model.
    void activateRecordModel();
    // Makes `model` the active one: its card table, number and table file.
    void activateModel(const ModelInfo& model);
    // The warning when the active model's card table is missing from the connected event.
    std::optional<platform::Notice> missingCardBankNotice() const;
    // The prepared total of the active model, read back from the bingo record.
    QString preparedTotalOfModel() const;
    // The active card table.
    platform::Table cardTable() const { return platform::Table(cardTableFile); }

    void closeDatasets();

    // Another event is connected: `eventName` holds its name.
    void tellEventConnected(const QString& name);
    // What the work done at the event's opening has to tell the operator; the main window shows it.
    void tell(const platform::Notice& notice) { emit told(notice); }

signals:
    void eventConnected(const QString& name);
    void told(const platform::Notice& notice);
    // A window asks the program to end (after a recreated bank, which must be reopened).
    void quitRequested();
};

} // namespace orb::app
