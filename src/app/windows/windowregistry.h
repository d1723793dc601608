#pragma once
// Feature windows register here so the launcher knows them without linking to them:
// the print module carries only some of them, and the manager's own windows sit in a
// library above the main window.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class QDialog;

namespace orb::app {

class Session;

// Builds a window with what it needs: the run's session and its parent.
using WindowFactory = std::function<QWidget*(Session& session, QWidget* parent)>;

void registerWindow(const QString& className, WindowFactory factory);
bool isWindowRegistered(const QString& className);
// The class names registered so far, sorted.
QStringList registeredWindows();
// Creates the window, or nullptr when no such window is part of this program.
QWidget* createWindow(const QString& className, Session& session, QWidget* parent);
// Shows a registered window modally over `owner` and frees it; `before` prepares it. False
// when the window is not part of this program.
bool launchWindow(const QString& className, Session& session, QWidget* owner,
                  const std::function<void(QWidget*)>& before = {});
// The outermost window `w` sits in: the main window for every window opened from it.
QWidget* outermostWindow(QWidget* w);

} // namespace orb::app
