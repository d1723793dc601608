#pragma once
// The hall's board as the draw sees it: the verification window switches it and hands it the
// verification to publish, the public display and the minutes show its address. The board sits
// above the draw and implements this; the manager puts one on its session at start-up, and a
// session without one (most tests) simply has no board on the network.

#include "draw/verification.h"
#include "platform/services/notice.h"

#include <QObject>
#include <QStringList>

namespace orb::app {
class Session;
}
namespace orb::platform {
class Database;
}

namespace orb::draw {

class HallBoard : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The board the session carries; nullptr when it has none.
    static HallBoard* of(app::Session& session);

    // The operator left it on at an earlier run (the settings remember the choice).
    virtual bool remembered() const = 0;
    virtual Outcome turnOn(const platform::Ask& ask) = 0;
    virtual void turnOff() = 0;
    virtual bool running() const = 0;
    virtual quint16 port() const = 0;
    virtual QStringList addresses() const = 0;
    virtual QString mainAddress() const = 0;
    // Where a printed page sends its reader: the running board's main address, or the one the
    // remembered port will have.
    virtual QString printedAddress() const = 0;

    // The verification of the open event is published while it lives.
    virtual void attach(Verification* verification) = 0;
    virtual void detach(Verification* verification) = 0;
    // The event's database opened at start-up with the board remembered on.
    virtual void resumeAfterStart(platform::Database& db) = 0;

signals:
    void runningChanged(bool running);
};

} // namespace orb::draw
