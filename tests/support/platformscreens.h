#pragma once
// Screens as the window system hands them over while the program runs: a projector's cable
// plugged in and pulled out, the primary screen changed in the desktop's settings. Qt hears
// them as it hears a real window system, so every signal and every move of windows Qt makes
// on its own comes as on a desktop.

#include <QRect>
#include <QString>

class QPlatformScreen;
class QScreen;

namespace orb::test {

class PluggedScreen {
public:
    // Plugged in at once. The headless platform's own screens do not know it as one of their
    // desktop: a window moved to it takes a new native window, as on a separate X screen.
    PluggedScreen(const QString& name, const QRect& geometry);
    ~PluggedScreen();
    PluggedScreen(const PluggedScreen&) = delete;
    PluggedScreen& operator=(const PluggedScreen&) = delete;

    QScreen* screen() const;
    // Pulled out; Qt moves what is left on it to the primary screen, as it does on a desktop.
    void unplug();

private:
    QPlatformScreen* m_platform = nullptr;
};

// The window system makes `s` the primary screen (Qt then lists it first).
void makePrimary(QScreen* s);

} // namespace orb::test
