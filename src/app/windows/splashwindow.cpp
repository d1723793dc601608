#include "app/windows/splashwindow.h"
#include "app/windows/art.h"
#include "platform/services/services.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/imagebutton.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::app {

TForm_splash::TForm_splash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form_splash"));
    setAccessibleName(QStringLiteral("ORBALUME 5.0"));
    setFixedSize(308, 162);
    setStyleSheet(QStringLiteral("background: black;"));
    auto* picture = new QLabel(this);
    picture->setGeometry(8, 8, 150, 60);
    picture->setPixmap(splashPixmap(QSize(150, 60)));
    Label1 = new QLabel(QStringLiteral("ORBALUME 5.0"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(160, 14, 140, 28);
    Label1->setStyleSheet(QStringLiteral("color: gold; font: bold 14pt 'Arial';"));
    Label3 = new QLabel(QStringLiteral(" Atualização 5.0.12 "), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(160, 44, 140, 20);
    Label3->setStyleSheet(QStringLiteral("color: silver; font: 8pt 'Arial';"));
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setAccessibleName(QStringLiteral("Carregando"));
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->setGeometry(8, 96, 292, 20);
    Gauge1->setStyleSheet(QStringLiteral("QProgressBar { color: white; background: black; border: 1px solid white; text-align: center; }"
                                         "QProgressBar::chunk { background: white; }"));
    Label2 = new QLabel(QStringLiteral("Carregando..."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(8, 126, 292, 24);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setStyleSheet(QStringLiteral("color: white; font: bold 10pt 'Arial';"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(250);
    connect(Timer1, &QTimer::timeout, this, &TForm_splash::Timer1Timer);
    Timer1->start();
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

void TForm_splash::Timer1Timer()
{
    Label2->setVisible(!Label2->isVisible());
}

void TForm_splash::setProgress(int value)
{
    Gauge1->setValue(value);
    progressSteps << value;
    if (isVisible())
        repaint();
}

const char* const Tform_sobre::SiteUrl = "https://orbalume.example.com/";

Tform_sobre::Tform_sobre(QWidget* parent, const AboutOptions& options) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_sobre"));
    setWindowTitle(options.caption);
    auto* lay = new QVBoxLayout(this);
    auto* heading = new QLabel(options.heading, this);
    heading->setObjectName(QStringLiteral("LBL_TITULO"));
    heading->setStyleSheet(QStringLiteral("font: bold 16pt 'Arial';"));
    heading->setAlignment(Qt::AlignCenter);
    lay->addWidget(heading);
    auto* about = new QLabel(QStringLiteral("Gerenciador de Bingos e Rifas\n"
                                            "Geração, impressão, vendas, validação, sorteio e conferência de cartelas.\n\n"
                                            "Suporte: suporte@orbalume.example.com"), this);
    about->setAlignment(Qt::AlignCenter);
    lay->addWidget(about);
    auto* link = new ImageButton(this);
    link->setObjectName(QStringLiteral("Label1"));
    link->setText(QStringLiteral("<u>orbalume.example.com</u>"));
    link->setStyleSheet(QStringLiteral("color: blue;"));
    link->setAlignment(Qt::AlignCenter);
    link->setToolTip(QStringLiteral("Clique aqui para acessar esta página..."));
    connect(link, &ImageButton::clicked, this, &Tform_sobre::Label1Click);
    Label1 = link;
    lay->addWidget(link);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    widgets::pressOnEnter(ok);
    connect(ok, &QPushButton::clicked, this, &Tform_sobre::BitBtn1Click);
    BitBtn1 = ok;
    lay->addWidget(ok, 0, Qt::AlignCenter);
}

void Tform_sobre::Label1Click()
{
    services().documents->openUrl(QString::fromLatin1(SiteUrl));
}

} // namespace orb::app
