/*
 * A QPlatformScreen subclass with a fixed 32-bit format and 96 dpi is reported to Qt through
 * QWindowSystemInterface as a newly added screen. PluggedScreen keeps that pointer until unplug
 * reports the screen's removal; after that, screen() returns null and further unplugs do nothing.
 * makePrimary reports a primary-screen change through the same interface.
 */
#include "platformscreens.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtGui/qpa/qplatformscreen.h>
#include <QtGui/qpa/qwindowsysteminterface.h>

namespace orb::test {

namespace {

class Screen : public QPlatformScreen {
public:
    Screen(const QString& name, const QRect& geometry) : m_name(name), m_geometry(geometry) {}
    QRect geometry() const override { return m_geometry; }
    int depth() const override { return 32; }
    QImage::Format format() const override { return QImage::Format_RGB32; }
    QString name() const override { return m_name; }
    QDpi logicalDpi() const override { return {96, 96}; }
    QDpi logicalBaseDpi() const override { return {96, 96}; }
    // Size in millimetres from the pixel size at 96 dpi and 25.4 mm per inch; a 1920-pixel-wide
    // screen gives 1920 * 25.4 / 96 = 508 mm.
    QSizeF physicalSize() const override { return QSizeF(m_geometry.size()) * 25.4 / 96; }
private:
    QString m_name;
    QRect m_geometry;
};

} // namespace

PluggedScreen::PluggedScreen(const QString& name, const QRect& geometry) : m_platform(new Screen(name, geometry))
{
    QWindowSystemInterface::handleScreenAdded(m_platform);
}

PluggedScreen::~PluggedScreen()
{
    unplug();
}

QScreen* PluggedScreen::screen() const
{
    return m_platform ? m_platform->screen() : nullptr;
}

void PluggedScreen::unplug()
{
    if (!m_platform)
        return;
    QWindowSystemInterface::handleScreenRemoved(m_platform); // deletes it
    // Clearing the pointer makes a later unplug, or the destructor after an explicit unplug,
    // return early instead of reporting the same screen twice.
    m_platform = nullptr;
}

void makePrimary(QScreen* s)
{
    QWindowSystemInterface::handlePrimaryScreenChanged(s->handle());
}

} // namespace orb::test
