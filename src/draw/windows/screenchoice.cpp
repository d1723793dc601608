#include "draw/windows/screenchoice.h"
#include "platform/services/services.h"

#include <QScreen>
#include <QWidget>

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

} // namespace orb::draw
