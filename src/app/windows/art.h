#pragma once
// The program's own pictures, painted at run time so nothing binary ships for them.
#include <QColor>
#include <QPixmap>
#include <QString>

namespace orb::app {

QPixmap launcherPixmap(const QString& title, const QString& glyph, QColor colour, QSize size = {180, 150});
QPixmap backgroundPixmap(QSize size);
QPixmap closePixmap(QSize size = {40, 40});
QPixmap splashPixmap(QSize size);

} // namespace orb::app
