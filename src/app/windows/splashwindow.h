#pragma once
// The splash shown while the programs start: the product, the version line and the gauge.
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace orb::app {

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* parent = nullptr);
    // The print module's line in place of the version.
    void setVersionLine(const QString& text);
    void blink();
    // Moves the gauge and lets the window paint (the blink runs only while messages run).
    void setProgress(int value);
    QList<int> progressSteps; // every value the gauge took, in order

private:
    QLabel* m_versionLine;
    QLabel* m_loadingText; // blinks while the programs load
    QProgressBar* m_progress;
    QTimer* m_blinkTimer;
};

} // namespace orb::app
