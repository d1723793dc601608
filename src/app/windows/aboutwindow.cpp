/*
 * Builds the about dialog from AboutOptions: a caption, a bold centred heading, a fixed
 * description with the support contact, a link button that opens the program's site through the
 * documents service, and an OK button that accepts the dialog.
 */
#include "app/windows/aboutwindow.h"
#include "platform/services/services.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/imagebutton.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::app {

// The address openSite passes to the documents service; the link's shown text is written apart.
const char* const AboutWindow::SiteUrl = "https://orbalume.example.com/";

AboutWindow::AboutWindow(QWidget* parent, const AboutOptions& options) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutWindow"));
    // Caption and heading come from the caller, so each program shows its own.
    setWindowTitle(options.caption);
    auto* lay = new QVBoxLayout(this);
    auto* heading = new QLabel(options.heading, this);
    heading->setObjectName(QStringLiteral("heading"));
    heading->setStyleSheet(QStringLiteral("font: bold 16pt 'Arial';"));
    heading->setAlignment(Qt::AlignCenter);
    lay->addWidget(heading);
    auto* about = new QLabel(QStringLiteral("Gerenciador de Bingos e Rifas\n"
                                            "Geração, impressão, vendas, validação, sorteio e conferência de cartelas.\n\n"
                                            "Suporte: suporte@orbalume.example.com"), this);
    about->setAlignment(Qt::AlignCenter);
    lay->addWidget(about);
    auto* link = new ImageButton(this);
    link->setObjectName(QStringLiteral("siteLink"));
    // Underlined and blue so the button reads as a link.
    link->setText(QStringLiteral("<u>orbalume.example.com</u>"));
    link->setStyleSheet(QStringLiteral("color: blue;"));
    link->setAlignment(Qt::AlignCenter);
    link->setToolTip(QStringLiteral("Clique aqui para acessar esta página..."));
    connect(link, &ImageButton::clicked, this, &AboutWindow::openSite);
    m_siteLink = link;
    lay->addWidget(link);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    // Enter presses OK, closing the dialog with accept.
    widgets::pressOnEnter(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    m_okButton = ok;
    lay->addWidget(ok, 0, Qt::AlignCenter);
}

void AboutWindow::openSite()
{
    // Opening is left to the platform's documents service rather than done here.
    services().documents->openUrl(QString::fromLatin1(SiteUrl));
}

} // namespace orb::app
