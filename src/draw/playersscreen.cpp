#include "draw/playersscreen.h"
#include "platform/services/services.h"

namespace orb::draw {

// The choice, in this order:
// - one screen (or a projector mirroring the laptop's): that screen, whatever was remembered;
// - the screen the operator chose, found by its name: it wins wherever it is, even on the
//   operator's own screen, since the operator asked for it and the choice box must not lie;
//   when two screens carry that name, the one at the remembered position;
// - no screen carries that name (the projector went into another port, or the window system
//   names no screen): the screen at the remembered position, unless it is the operator's own,
//   as that is only a guess and must never cover the operator's screen;
// - otherwise the largest screen other than the operator's, by area; on a tie the first listed.
int playersScreen(const QList<ScreenInfo>& screens, const RememberedScreen& remembered)
{
    const int count = int(screens.size());
    if (count == 0)
        return -1;
    if (count == 1)
        return 0;
    if (!remembered.name.isEmpty()) {
        int byName = -1;
        for (int i = 0; i < count; ++i)
            if (screens[i].name == remembered.name && (byName < 0 || i + 1 == remembered.position))
                byName = i;
        if (byName >= 0)
            return byName;
    }
    if (remembered.position >= 1 && remembered.position <= count && !screens[remembered.position - 1].operatorScreen)
        return remembered.position - 1;
    int best = -1;
    qint64 bestArea = -1;
    for (int i = 0; i < count; ++i) {
        if (screens[i].operatorScreen)
            continue;
        const qint64 area = qint64(screens[i].geometry.width()) * screens[i].geometry.height();
        if (area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    // Every screen flagged as the operator's cannot happen with one verification window; the
    // first screen is as good as any then.
    return best >= 0 ? best : 0;
}

QString screenCaption(int position, const ScreenInfo& screen)
{
    const QString size = QStringLiteral("%1×%2").arg(screen.geometry.width()).arg(screen.geometry.height());
    if (screen.name.isEmpty())
        return QStringLiteral("%1: %2").arg(position).arg(size);
    return QStringLiteral("%1: %2, %3").arg(position).arg(screen.name, size);
}

RememberedScreen rememberedPlayersScreen(const platform::Settings& settings)
{
    RememberedScreen r;
    r.name = settings.value(QString::fromLatin1(PlayersScreenName)).toString();
    r.position = settings.value(QString::fromLatin1(PlayersScreenPosition), 0).toInt();
    return r;
}

void rememberPlayersScreen(platform::Settings& settings, const RememberedScreen& choice)
{
    settings.setValue(QString::fromLatin1(PlayersScreenName), choice.name);
    settings.setValue(QString::fromLatin1(PlayersScreenPosition), choice.position);
}

} // namespace orb::draw
