/*
 * Builds a fixed 308 by 162 frameless splash on black with a picture, the product name, a
 * replaceable version line, a 0 to 100 gauge and a loading label that a timer makes blink. Callers
 * drive it through setVersionLine and setProgress. setProgress records each value in progressSteps
 * and repaints at once, because the blink timer only fires while the event loop runs. The window
 * centres itself on the primary screen when there is one.
 */
#include "app/windows/splashwindow.h"
#include "app/windows/art.h"

#include <QApplication>
#include <QScreen>

namespace orb::app {

SplashWindow::SplashWindow(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashWindow"));
    setAccessibleName(QStringLiteral("ORBALUME 5.0"));
    setFixedSize(308, 162);
    setStyleSheet(QStringLiteral("background: black;"));
    auto* picture = new QLabel(this);
    picture->setGeometry(8, 8, 150, 60);
    picture->setPixmap(splashPixmap(QSize(150, 60)));
    auto* product = new QLabel(QStringLiteral("ORBALUME 5.0"), this);
    product->setObjectName(QStringLiteral("productName"));
    product->setGeometry(160, 14, 140, 28);
    product->setStyleSheet(QStringLiteral("color: gold; font: bold 14pt 'Arial';"));
    m_versionLine = new QLabel(QStringLiteral(" Atualização 5.0.12 "), this);
    m_versionLine->setObjectName(QStringLiteral("versionLine"));
    m_versionLine->setGeometry(160, 44, 140, 20);
    m_versionLine->setStyleSheet(QStringLiteral("color: silver; font: 8pt 'Arial';"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setAccessibleName(QStringLiteral("Carregando"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setGeometry(8, 96, 292, 20);
    m_progress->setStyleSheet(QStringLiteral("QProgressBar { color: white; background: black; border: 1px solid white; text-align: center; }"
                                             "QProgressBar::chunk { background: white; }"));
    m_loadingText = new QLabel(QStringLiteral("Carregando..."), this);
    m_loadingText->setObjectName(QStringLiteral("loadingText"));
    m_loadingText->setGeometry(8, 126, 292, 24);
    m_loadingText->setAlignment(Qt::AlignCenter);
    m_loadingText->setStyleSheet(QStringLiteral("color: white; font: bold 10pt 'Arial';"));
    m_blinkTimer = new QTimer(this);
    m_blinkTimer->setObjectName(QStringLiteral("blinkTimer"));
    // Each timeout flips the label's visibility, so one full on-and-off cycle takes 500 ms.
    m_blinkTimer->setInterval(250);
    connect(m_blinkTimer, &QTimer::timeout, this, &SplashWindow::blink);
    m_blinkTimer->start();
    // rect().center() of a 308 by 162 widget is (153, 80), so on a 1920 by 1080 screen at the
    // origin, whose centre is (959, 539), the window moves to (806, 459).
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

void SplashWindow::blink()
{
    m_loadingText->setVisible(!m_loadingText->isVisible());
}

void SplashWindow::setVersionLine(const QString& text)
{
    m_versionLine->setText(text);
}

void SplashWindow::setProgress(int value)
{
    m_progress->setValue(value);
    // The value is recorded even when the splash is hidden, so startWindows gets the whole
    // sequence with showSplash false.
    progressSteps << value;
    // repaint paints synchronously, unlike update, so the new gauge shows during long work that
    // does not return to the event loop.
    if (isVisible())
        repaint();
}

} // namespace orb::app
