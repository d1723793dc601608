#pragma once
// The about box: the product, what it does, the support address and the site.
#include <QDialog>
#include <QLabel>

namespace orb::app {

// The about box's caption and heading: the print module shows its own.
struct AboutOptions {
    QString caption = QStringLiteral("ORBALUME 5.0.11");
    QString heading = QStringLiteral("ORBALUME 5.0.11");
};

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr, const AboutOptions& options = {});
    void openSite();
    static const char* const SiteUrl;

private:
    QLabel* m_siteLink;
    QWidget* m_okButton;
};

} // namespace orb::app
