/*
 * Feeds Qt's screen list into the players' screen rule and reports screen changes. screenInfos
 * describes each screen and flags the operator's one. playersScreenFor combines those with the
 * choice remembered in the settings and maps the chosen index back to a QScreen.
 * followScreenChanges turns a burst of screen signals into one deferred call.
 */
#include "draw/windows/screenchoice.h"
#include "platform/services/services.h"

#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace orb::draw {

QList<ScreenInfo> screenInfos(const QList<QScreen*>& screens, const QWidget* operatorWindow)
{
    const QScreen* own = operatorWindow ? operatorWindow->window()->screen() : nullptr;
    QList<ScreenInfo> infos;
    for (QScreen* s : screens)
        infos.append({s->name(), s->geometry(), s == own});
    return infos;
}

QScreen* playersScreenFor(const QWidget* operatorWindow, const QList<QScreen*>& screens)
{
    const platform::Settings* settings = platform::services().settings;
    const RememberedScreen remembered = settings ? rememberedPlayersScreen(*settings) : RememberedScreen{};
    const int i = playersScreen(screenInfos(screens, operatorWindow), remembered);
    return i < 0 ? nullptr : screens[i];
}

std::function<void()> followScreenChanges(QObject* owner, std::function<void(const QList<QScreen*>&)> settled)
{
    auto pending = std::make_shared<bool>(false);
    auto changed = [owner, pending, settled] {
        // The flag is shared by every copy of the lambda. While a call is queued, further signals
        // are dropped. The flag clears just before settled runs, so a change signalled during
        // settled queues another call.
        if (*pending)
            return;
        *pending = true;
        QTimer::singleShot(0, owner, [pending, settled] {
            *pending = false;
            settled(QGuiApplication::screens());
        });
    };
    QObject::connect(qApp, &QGuiApplication::screenAdded, owner, changed);
    QObject::connect(qApp, &QGuiApplication::screenRemoved, owner, changed);
    QObject::connect(qApp, &QGuiApplication::primaryScreenChanged, owner, changed);
    return changed;
}

} // namespace orb::draw
