#pragma once
// The data module: the two database connections, the connected event, the event list,
// the shared ad-hoc query and the settlement query.

#include "platform/storage/database.h"
#include "platform/storage/dataset.h"
#include <QObject>

namespace orb::app {

class Tdm : public QObject {
    Q_OBJECT
public:
    explicit Tdm(QObject* parent = nullptr);
    ~Tdm() override;

    platform::Database* Database1;   // alias BingoVx: the connected event's folder
    platform::Database* Database2;   // alias BingoVx2: the program folder
    QString PastaEvento;   // empty = the default event
    platform::Dataset* TAB_GER;      // Event_ger on BingoVx2
    platform::Dataset* Qy_consultas; // shared ad-hoc query on BingoVx
    platform::Dataset* QY_BAIXA;     // hand-outs with the seller's name and the balance still owed

    // The connected event's folder: program folder + PastaEvento.
    QString eventFolderPath() const;
    // A file of the connected event.
    QString eventFile(const QString& name) const;

    // Points a connection at a folder; every dataset on it closes and reopens on demand.
    static void connectTo(platform::Database* db, const QString& folder);

    // Replaces the ad-hoc query's statement and opens it (values always bound).
    platform::Dataset* consultar(const QString& statement, const QVariantList& params = {});

    // The settlement query's statement; `where` narrows it (bound values only).
    void abrirBaixa(const QString& where = {}, const QVariantList& params = {});
    static const char* const BaixaSql;
};

// The one data module of the run.
Tdm* dm();
void setDm(Tdm* module);

} // namespace orb::app
