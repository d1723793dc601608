#pragma once
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace orb::app {

class TForm_splash : public QWidget {
    Q_OBJECT
public:
    explicit TForm_splash(QWidget* parent = nullptr);
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QProgressBar* Gauge1;
    QTimer* Timer1;
    void Timer1Timer();
    // Moves the gauge and lets the window paint (the blink runs only while messages run).
    void setProgress(int value);
    QList<int> progressSteps; // every value the gauge took, in order
};

// The about box's caption and heading: the print module shows its own.
struct AboutOptions {
    QString caption = QStringLiteral("ORBALUME 5.0.11");
    QString heading = QStringLiteral("ORBALUME 5.0.11");
};

class Tform_sobre : public QDialog {
    Q_OBJECT
public:
    explicit Tform_sobre(QWidget* parent = nullptr, const AboutOptions& options = {});
    QLabel* Label1;
    QWidget* BitBtn1;
    void Label1Click();
    void BitBtn1Click() { accept(); }
    static const char* const SiteUrl;
};

} // namespace orb::app
