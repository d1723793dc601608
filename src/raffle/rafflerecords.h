#pragma once
// The raffle records (Rifa_cad): the record the raffle window browses and edits, finding one by
// the start of its name, and the picture and price a raffle shows and prints.

#include "platform/services/notice.h"
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

namespace orb::platform {
class Database;
class Dataset;
} // namespace orb::platform

namespace orb::raffle {

// The installed default picture: program folder + "Rifa/SemImagem.jpg".
QString defaultPicturePath();

// The picture a raffle shows for the path in its editor: that file when it exists, else the
// default picture when that exists, else none (empty). Never another raffle's picture.
QString picturePathFor(const QString& storedPath);

// The stored picture is named but gone.
bool pictureMissing(const QString& storedPath);
platform::Notice missingPictureNotice(const QString& storedPath);

// The price panel shows unless both the price and the date are blank.
bool priceShown(const QString& price, const QString& date);

// `Codigo` of the first raffle, in table order, whose `Nome_rifa` begins with `start`
// (letter case counting).
std::optional<qint64> findRaffle(platform::Database& db, const QString& start);

// Browsing: the record's first button makes a raffle ("Novo"). Editing: a raffle is being
// made or changed, and the same button drops the change ("Cancelar").
enum class RecordMode { Browsing, Editing };

// What the record's buttons show.
struct RecordView {
    RecordMode mode = RecordMode::Browsing;
    bool saveEnabled = false;          // "Gravar Dados"
    bool deleteEnabled() const { return mode == RecordMode::Browsing; }   // "Excluir"
    bool findEnabled() const { return mode == RecordMode::Browsing; }     // "Localizar"
    QString newCaption() const
    {
        return mode == RecordMode::Editing ? QStringLiteral("Cancelar") : QStringLiteral("Novo");
    }
};

// What the window shows after a step of the record, besides the notices, in order.
struct RecordOutcome {
    QList<platform::Notice> notices;
    bool newRaffle = false;            // a blank raffle to fill: type and picture mode preset, no picture
    bool showRaffle = false;           // show the current raffle afresh (another one may be current now)
    std::optional<int> storedPictureMode;   // a dropped change: show the stored picture mode again
    bool saved = false;                // the raffle was written
    // What the basic preview shows once a raffle without a picture path is saved.
    enum class Picture { Unchanged, None, Default } picture = Picture::Unchanged;
    bool pictureTaken = false;         // the picture file was stored: its mode applies now
};

// What the window's editors hold when "Gravar Dados" is pressed.
struct RaffleForm {
    int ticketTypeIndex = -1;          // "Tipo"
    QString ticketType;                // its text, as stored
    int pictureModeIndex = -1;         // "Posição"
    QString picturePath;               // "Caminho da Imagem a Usar"
};

// The raffle record of the raffle window: the raffles (Rifa_cad) in table order, the current
// one, whether the operator browses or edits, and every change written to the table. The window
// binds its editors to dataset(), shows view() and calls these steps; viewChanged() tells it
// when the buttons change, also when typing in a bound editor starts an edit.
class RaffleRecord : public QObject {
    Q_OBJECT
public:
    struct Options {
        // The print module: raffles are neither made nor deleted.
        bool recordsLocked = false;
        // A package's raffle may be saved without a picture mode, and never shows the default picture.
        bool module = false;
    };
    RaffleRecord(platform::Database& db, Options options, QObject* parent = nullptr);

    platform::Dataset* dataset() const { return m_raffles; }
    const RecordView& view() const { return m_view; }

    // A raffle is current (the table is open and not empty).
    bool hasRaffle() const;
    // A field of the current raffle; empty while the table is closed.
    QString field(const QString& name) const;
    // The current raffle's stored picture path and mode (-1: none).
    QString storedPicture() const;
    int storedPictureMode() const;

    // Opens the table at its first raffle; a database error is thrown.
    void open();
    // The navigator's buttons.
    enum class Move { First, Prior, Next, Last };
    RecordOutcome move(Move to);
    // "Novo" makes a raffle; "Cancelar" drops the change, or the new raffle.
    RecordOutcome newOrCancel();
    // "Gravar Dados".
    RecordOutcome save(const RaffleForm& form);
    // "Excluir", after asking.
    RecordOutcome remove(const platform::Ask& ask);
    // "Localizar": the first raffle whose name begins with `start`.
    RecordOutcome find(const QString& start);
    // A picture chosen from the disk, stored as `storedPath` when it is a file.
    RecordOutcome takePicture(const QString& file, const QString& storedPath);
    // A picture mode chosen: the raffle is being edited.
    RecordOutcome choosePictureMode();
    // An editor is about to change the raffle (the text tools): starts the edit. A database
    // error is thrown.
    void beginEdit();

signals:
    void viewChanged();

private:
    void setView(RecordMode mode, bool saveEnabled);

    platform::Database& m_db;
    platform::Dataset* m_raffles;
    Options m_options;
    RecordView m_view;
};

} // namespace orb::raffle
