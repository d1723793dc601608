#pragma once
// Which attached screen the players watch: the public display opens full screen there, and its
// small windows (the winner alert, the results) open over it. With a laptop and a projector the
// desktop usually spans both, and the operator's own screen is the one to keep free.

#include <QList>
#include <QRect>
#include <QString>

namespace orb::platform {
class Settings;
}

namespace orb::draw {

// One attached screen, in the order the window system lists them.
struct ScreenInfo {
    QString name;          // "HDMI-1"; may be empty where the window system names none
    QRect geometry;        // on the desktop, in pixels
    bool operatorScreen = false; // the verification window is on it
};

// The screen the operator chose last time, as kept in the settings.
struct RememberedScreen {
    QString name;
    int position = 0; // 1-based, in the window system's order; 0 when none was chosen

    bool isEmpty() const { return name.isEmpty() && position <= 0; }
};

// The index in `screens` of the players' screen, or -1 when there is no screen at all.
int playersScreen(const QList<ScreenInfo>& screens, const RememberedScreen& remembered);

// How a screen is listed for the operator: "2: HDMI-1, 1920×1080" (`position` 1-based).
QString screenCaption(int position, const ScreenInfo& screen);

// The settings' values that keep the choice, by name and by position.
inline constexpr const char* PlayersScreenName = "TelaJogadores";
inline constexpr const char* PlayersScreenPosition = "TelaJogadoresPos";
RememberedScreen rememberedPlayersScreen(const platform::Settings& settings);
void rememberPlayersScreen(platform::Settings& settings, const RememberedScreen& choice);

} // namespace orb::draw
