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
    QLabel* m_versionLine;
    QLabel* m_loadingText; // blinks while the programs load
    QProgressBar* m_progress;
    QTimer* m_blinkTimer;
    void blink();
    // Moves the gauge and lets the window paint (the blink runs only while messages run).
    void setProgress(int value);
    QList<int> progressSteps; // every value the gauge took, in order
};

} // namespace orb::app
