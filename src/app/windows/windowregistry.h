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

using WindowFactory = std::function<QWidget*(QWidget* parent)>;

void registerWindow(const QString& className, WindowFactory factory);
bool isWindowRegistered(const QString& className);
// The class names registered so far, sorted.
QStringList registeredWindows();
// Creates the window, or nullptr when no such window is part of this program.
QWidget* createWindow(const QString& className, QWidget* parent);

} // namespace orb::app
