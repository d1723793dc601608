#include "draw/windows/publicdisplaywindow.h"
#include "app/windows/art.h"
#include "draw/windows/boardpaint.h"
#include "app/programfolder.h"
#include "app/tdm.h"
#include "draw/windows/resultswindow.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/imagebutton.h"
#include "platform/widgets/valuelabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadialGradient>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::draw {

namespace {

constexpr int Ball = 68;
constexpr int Step = 70;
constexpr QSize TelaSize{1000, 640};

QFrame* sponsorPanel(QWidget* parent, const char* name, QLabel*& picture, const char* pictureName)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFixedSize(PublicDisplay::SponsorBox.width() + 10, PublicDisplay::SponsorBox.height() + 44);
    panel->setStyleSheet(QStringLiteral("QFrame#%1 { background: black; border: 1px solid #404040; }").arg(QLatin1String(name)));
    auto* head = makeLabel(panel, QStringLiteral("PATROCINADORES"), {0, 4, panel->width(), 30},
                           "color: #ffd24a; font: bold 16pt 'Arial';");
    head->setAlignment(Qt::AlignCenter);
    picture = new QLabel(panel);
    picture->setObjectName(QString::fromLatin1(pictureName));
    picture->setGeometry(5, 38, PublicDisplay::SponsorBox.width(), PublicDisplay::SponsorBox.height());
    picture->setAlignment(Qt::AlignCenter);
    picture->setAccessibleName(QStringLiteral("PATROCINADORES"));
    panel->hide();
    return panel;
}

QString publicFolder()
{
    const QString event = app::dm() ? app::dm()->eventFolderPath() : app::programFolder();
    return QDir(event).filePath(QStringLiteral("Public"));
}

} // namespace

TForm_telacheia::TForm_telacheia(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_conf(runningVerification()), m_display(publicFolder())
{
    setObjectName(QStringLiteral("TForm_telacheia"));
    setWindowTitle(QStringLiteral("ORBALUME 5.0"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    buildUi();
    // Full screen on the screen the verification window is on.
    if (parent && parent->screen())
        setScreen(parent->screen());
    if (screen())
        setGeometry(screen()->geometry());
    setWindowState(Qt::WindowFullScreen);
    if (m_conf)
        m_conf->addListener(this);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &TForm_telacheia::Timer1Timer);
    Timer1->start(1000);
}

TForm_telacheia::~TForm_telacheia()
{
    if (m_conf && runningVerification() == m_conf)
        m_conf->removeListener(this);
}

void TForm_telacheia::buildUi()
{
    Panel_tela = new QFrame(this);
    Panel_tela->setObjectName(QStringLiteral("Panel_tela"));
    Panel_tela->setFixedSize(TelaSize);

    const QPixmap ball = boardBallPixmap(Ball, QColor(80, 80, 100), QColor(10, 10, 20), QColor(80, 80, 100).darker(150));
    QFont number(QStringLiteral("Arial"));
    number.setBold(true);
    number.setPixelSize(34);
    for (int n = 1; n <= 75; ++n) {
        const int row = (n - 1) / 10;
        const int col = (n - 1) % 10;
        auto* img = new QLabel(Panel_tela);
        img->setObjectName(QStringLiteral("Image%1").arg(n));
        img->setPixmap(ball);
        img->setGeometry(10 + col * Step, 10 + row * Step, Ball, Ball);
        auto* lbl = new QLabel(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')), img);
        lbl->setObjectName(QStringLiteral("N_%1").arg(n));
        lbl->setAlignment(Qt::AlignCenter);
        lbl->setGeometry(0, 0, Ball, Ball);
        lbl->setFont(number);
        lbl->setAccessibleName(QStringLiteral("Pedra %1").arg(n, 2, 10, QLatin1Char('0')));
        setColour(lbl, boardColour(BoardColour::Grey));
        Img[size_t(n)] = img;
        N[size_t(n)] = lbl;
    }

    const int x = 730;
    Label_nome = makeLabel(Panel_tela, QStringLiteral("ORBALUME 5.0"), {x, 8, 220, 40}, "color: #ffd24a; font: bold 22pt 'Arial';",
                           "Label_nome");
    Image75 = new ImageButton(Panel_tela);
    Image75->setObjectName(QStringLiteral("Image75"));
    Image75->setPixmap(app::closePixmap({32, 32}));
    Image75->setGeometry(TelaSize.width() - 36, 4, 32, 32);
    Image75->setToolTip(QStringLiteral("Fechar"));
    Image75->setAccessibleName(QStringLiteral("Fechar"));
    Label1 = makeLabel(Panel_tela, QStringLiteral("Pedra Chamada:"), {x, 70, 260, 26}, "color: white; font: bold 14pt 'Arial';",
                       "Label1");
    Txt_pedra = new QLineEdit(Panel_tela);
    Txt_pedra->setObjectName(QStringLiteral("Txt_pedra"));
    Txt_pedra->setGeometry(x, 100, 130, 64);
    Txt_pedra->setFont(QFont(QStringLiteral("Arial"), 36, QFont::Bold));
    Txt_pedra->setMaxLength(2);
    Txt_pedra->setAlignment(Qt::AlignCenter);
    Txt_pedra->setAccessibleName(QStringLiteral("Pedra Chamada:"));
    Txt_pedra->installEventFilter(this);
    btn_incluir = makeButton(Panel_tela, "btn_incluir", QStringLiteral("&Incluir"), {x, 176, 125, 40});
    btn_excluir = makeButton(Panel_tela, "btn_excluir", QStringLiteral("&Excluir"), {x + 135, 176, 125, 40});
    btn_iniciar = makeButton(Panel_tela, "btn_iniciar", QStringLiteral("&Iniciar"), {x, 224, 260, 40});
    btn_incluir->setEnabled(false);
    for (QPushButton* b : {btn_incluir, btn_excluir, btn_iniciar}) {
        b->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
        b->setAccessibleName(b->text().remove(QLatin1Char('&')));
    }
    CheckBox1 = new QCheckBox(QStringLiteral("Ativar Publicidades"), Panel_tela);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(x, 280, 160, 24);
    CheckBox1->setStyleSheet(QStringLiteral("color: white; font: bold 9pt 'Arial';"));
    Label8 = new ImageButton(Panel_tela);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setText(QStringLiteral("[ Ajuda...leia]"));
    Label8->setGeometry(x + 165, 280, 95, 24);
    Label8->setStyleSheet(QStringLiteral("color: #9fd0ff; font: bold underline 9pt 'Arial';"));
    Label8->setAccessibleName(QStringLiteral("[ Ajuda...leia]"));
    Label8->setFocusPolicy(Qt::TabFocus);
    Label8->installEventFilter(this);
    Progresso_pontos2 = new QProgressBar(Panel_tela);
    Progresso_pontos2->setObjectName(QStringLiteral("Progresso_pontos2"));
    Progresso_pontos2->setGeometry(x, 316, 260, 18);
    Progresso_pontos2->setTextVisible(false);
    Progresso_pontos2->setAccessibleName(QStringLiteral("Progresso da Conferência"));
    Progresso_pontos2->hide();
    Label_F7 = makeLabel(Panel_tela, QStringLiteral("F7 [ Mostra Tela Resultados ]"), {x, 346, 260, 22},
                         "color: #c8d8f0; font: bold 10pt 'Arial';", "Label_F7");

    // The enlarged number, over the middle of the board.
    Panel_num_amplia = new ImageButton(Panel_tela);
    Panel_num_amplia->setObjectName(QStringLiteral("Panel_num_amplia"));
    Panel_num_amplia->setStyleSheet(QStringLiteral("QLabel#Panel_num_amplia { background: black; border: 2px solid #ffd24a; }"));
    Panel_num_amplia->setGeometry(PublicDisplay::EnlargedLeft, PublicDisplay::EnlargedTop, 420, 225);
    Panel_num_amplia->setAccessibleName(QStringLiteral("Pedra ampliada"));
    Image_bola_amplia = new QLabel(Panel_num_amplia);
    Image_bola_amplia->setObjectName(QStringLiteral("Image_bola_amplia"));
    Image_bola_amplia->setPixmap(boardBallPixmap(210, QColor(255, 255, 255), QColor(170, 150, 40), QColor(255, 255, 255).darker(150)));
    Image_bola_amplia->setGeometry(105, 8, 210, 210);
    Image_bola_amplia->setAttribute(Qt::WA_TransparentForMouseEvents);
    LBL_NUM_AMPLIA = new ImageButton(Panel_num_amplia);
    LBL_NUM_AMPLIA->setObjectName(QStringLiteral("LBL_NUM_AMPLIA"));
    LBL_NUM_AMPLIA->setGeometry(105, 8, 210, 210);
    LBL_NUM_AMPLIA->setAlignment(Qt::AlignCenter);
    LBL_NUM_AMPLIA->setStyleSheet(QStringLiteral("color: black; font: bold 96pt 'Arial';"));
    widgets::speakValue(LBL_NUM_AMPLIA, QStringLiteral("Número ampliado"));
    IMG_PUBLIC_AMPLIA = new ImageButton(Panel_num_amplia);
    IMG_PUBLIC_AMPLIA->setObjectName(QStringLiteral("IMG_PUBLIC_AMPLIA"));
    IMG_PUBLIC_AMPLIA->setGeometry(12, 226, PublicDisplay::EnlargedBox.width(), PublicDisplay::EnlargedBox.height());
    IMG_PUBLIC_AMPLIA->setAlignment(Qt::AlignCenter);
    IMG_PUBLIC_AMPLIA->setAccessibleName(QStringLiteral("Imagem do patrocinador"));
    Panel_num_amplia->hide();

    Panel_ajuda = new QFrame(Panel_tela);
    Panel_ajuda->setObjectName(QStringLiteral("Panel_ajuda"));
    Panel_ajuda->setGeometry(92, 48, 600, 480);
    Panel_ajuda->setStyleSheet(QStringLiteral("QFrame#Panel_ajuda { background: #e8e8e8; border: 2px solid #ffd24a; }"));
    RichEdit1 = new QTextBrowser(Panel_ajuda);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setGeometry(8, 8, 584, 420);
    RichEdit1->setAccessibleName(QStringLiteral("Ajuda"));
    Button6 = makeButton(Panel_ajuda, "Button6", QStringLiteral("OK"), {500, 436, 92, 34});
    Button6->setAccessibleName(QStringLiteral("OK"));
    Panel_ajuda->hide();

    Panel_public = sponsorPanel(this, "Panel_public", IMG_PUBLIC1, "IMG_PUBLIC1");
    Panel_public2 = sponsorPanel(this, "Panel_public2", IMG_PUBLIC1_1, "IMG_PUBLIC1_1");

    setTabOrder(Txt_pedra, btn_incluir);
    setTabOrder(btn_incluir, btn_excluir);
    setTabOrder(btn_excluir, btn_iniciar);
    setTabOrder(btn_iniciar, CheckBox1);
    setTabOrder(CheckBox1, Label8);

    connect(btn_incluir, &QPushButton::clicked, this, &TForm_telacheia::btn_incluirClick);
    connect(btn_excluir, &QPushButton::clicked, this, &TForm_telacheia::btn_excluirClick);
    connect(btn_iniciar, &QPushButton::clicked, this, &TForm_telacheia::btn_iniciarClick);
    connect(CheckBox1, &QCheckBox::clicked, this, &TForm_telacheia::CheckBox1MouseUp);
    connect(Image75, &ImageButton::clicked, this, &TForm_telacheia::Image75Click);
    connect(Label8, &ImageButton::clicked, this, &TForm_telacheia::Label8Click);
    connect(Button6, &QPushButton::clicked, this, &TForm_telacheia::Button6Click);
    // The window sees the keys before any of its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// ---- painting the state ----

void TForm_telacheia::syncBoard()
{
    if (!m_conf)
        return;
    const VerificationView& v = m_conf->view();
    m_display.verificationChanged(*m_conf);
    for (int n = 1; n <= 75; ++n) {
        const BoardColour c = v.board[size_t(n)];
        setColour(N[size_t(n)], boardColour(c));
    }
    const bool running = v.startCaption == QLatin1String("ZERAR");
    btn_iniciar->setText(running ? QStringLiteral("&Zerar") : QStringLiteral("&Iniciar"));
    btn_iniciar->setAccessibleName(running ? QStringLiteral("Zerar") : QStringLiteral("Iniciar"));
    // Linked to the electronic draw, the numbers, the start and the zeroing come from the draw.
    const bool own = !m_conf->linked();
    btn_excluir->setEnabled(v.takeBackEnabled && own);
    btn_incluir->setEnabled((running || v.calledCount.toInt() > 0) && own);
    btn_iniciar->setEnabled(own);
    Txt_pedra->setEnabled(own);
}

void TForm_telacheia::paintState()
{
    const PublicDisplay& d = m_display;
    Panel_num_amplia->setGeometry(PublicDisplay::EnlargedLeft, PublicDisplay::EnlargedTop, Panel_num_amplia->width(), d.enlargedHeight);
    LBL_NUM_AMPLIA->setText(d.enlargedNumber);
    if (d.enlargedPicture != m_shownAmplia) {
        m_shownAmplia = d.enlargedPicture;
        const QImage img = m_shownAmplia.isEmpty() ? QImage() : m_display.pictures().picture(m_shownAmplia, PublicDisplay::EnlargedBox);
        if (img.isNull())
            IMG_PUBLIC_AMPLIA->clear();
        else
            IMG_PUBLIC_AMPLIA->setPixmap(QPixmap::fromImage(img));
    }
    IMG_PUBLIC_AMPLIA->setVisible(d.enlargedHeight > 225);
    Panel_num_amplia->setVisible(d.enlargedShowing);
    if (d.enlargedShowing)
        Panel_num_amplia->raise();
    if (d.sponsorPicture != m_shownSponsor) {
        // A picture that does not load leaves the one on show.
        const QImage img = m_display.pictures().picture(d.sponsorPicture, PublicDisplay::SponsorBox);
        if (!img.isNull()) {
            m_shownSponsor = d.sponsorPicture;
            const QPixmap pm = QPixmap::fromImage(img);
            IMG_PUBLIC1->setPixmap(pm);
            IMG_PUBLIC1_1->setPixmap(pm);
        }
    }
    Panel_public->setVisible(d.sponsorPanelsVisible);
    Panel_public2->setVisible(d.sponsorPanelsVisible);
}

void TForm_telacheia::placePanels()
{
    // Halves toward zero, as the design centres the board.
    const QSize area = size();
    Panel_tela->move((area.width() - Panel_tela->width()) / 2, (area.height() - Panel_tela->height()) / 2);
    const int top = std::max(0, (area.height() - Panel_public->height()) / 2);
    Panel_public->move(std::max(0, Panel_tela->x() - Panel_public->width() - 10), top);
    Panel_public2->move(std::min(area.width() - Panel_public2->width(), Panel_tela->x() + Panel_tela->width() + 10), top);
}

// ---- handlers ----

void TForm_telacheia::FormShow()
{
    const QString help = QDir(app::programFolder()).filePath(QStringLiteral("Public/ajuda.html"));
    QFile f(help);
    if (f.open(QIODevice::ReadOnly))
        RichEdit1->setHtml(QString::fromUtf8(f.readAll()));
    m_display.prepareShow();
    placePanels();
    syncBoard();
    paintState();
    Txt_pedra->setFocus();
}

void TForm_telacheia::FormActivate()
{
    m_display.listFolders();
    if (windowState() != Qt::WindowFullScreen)
        setWindowState(Qt::WindowFullScreen);
    showWinnerAlert();
}

void TForm_telacheia::showWinnerAlert()
{
    if (!m_conf || m_alertOpen || !m_display.winnerAlertDue(*m_conf))
        return;
    m_alertOpen = true;
    TForm_cs alert(m_conf, this);
    alert.exec();
    m_alertOpen = false;
}

void TForm_telacheia::Image75Click() { close(); }

void TForm_telacheia::btn_incluirClick()
{
    if (!m_conf)
        return;
    Progresso_pontos2->show();
    const PublicDisplay::Entry e = m_display.enterNumber(Txt_pedra->text(), m_conf->view().board);
    if (e.registerNumber)
        Progresso_pontos2->hide();
    paintState();
    if (e.focusEdit)
        Txt_pedra->setFocus();
    showNotices(e.notices);
    if (e.registerNumber) {
        const Outcome o = m_conf->callNumber(e.number);
        showNotices(o.notices);
        showWinnerAlert();
    }
}

void TForm_telacheia::btn_excluirClick()
{
    if (m_conf)
        showNotices(m_conf->takeBackNumber(Txt_pedra->text(), askThroughDialogs()).notices);
}

void TForm_telacheia::btn_iniciarClick()
{
    if (!m_conf)
        return;
    // The verification's own start, with every check and question it asks.
    const Outcome o = m_conf->startOrZero(askThroughDialogs());
    showNotices(o.notices);
    if (o.done) {
        Txt_pedra->setFocus();
        syncBoard();
    }
}

void TForm_telacheia::CheckBox1MouseUp()
{
    m_display.setSponsors(CheckBox1->isChecked());
    if (CheckBox1->isChecked())
        Txt_pedra->setFocus();
    paintState();
}

void TForm_telacheia::Timer1Timer()
{
    m_display.tick();
    paintState();
}

void TForm_telacheia::Panel_num_ampliaClick()
{
    m_display.closeEnlarged();
    paintState();
}

void TForm_telacheia::LBL_NUM_AMPLIAClick()
{
    m_display.hideEnlargedNumber();
    paintState();
}

void TForm_telacheia::Label8Click()
{
    Panel_ajuda->move(92, 48);
    Panel_ajuda->show();
    Panel_ajuda->raise();
    Button6->setFocus();
}

void TForm_telacheia::Button6Click()
{
    Panel_ajuda->hide();
    Txt_pedra->setFocus();
}

void TForm_telacheia::F7()
{
    TForm_resultados results(m_conf, false, this);
    results.exec();
}

// ---- listener ----

void TForm_telacheia::verificationChanged() { syncBoard(); }

void TForm_telacheia::progressChanged(int value, int maximum)
{
    Progresso_pontos2->setMaximum(std::max(maximum, 1));
    Progresso_pontos2->setValue(std::clamp(value, 0, std::max(maximum, 1)));
}

void TForm_telacheia::numberEditCleared() { Txt_pedra->clear(); }

void TForm_telacheia::winnerNotice()
{
    // Heard in the middle of the verification's step: the alert opens once the step is over.
    QTimer::singleShot(0, this, &TForm_telacheia::showWinnerAlert);
}

void TForm_telacheia::beep() { QApplication::beep(); }

void TForm_telacheia::done(int r)
{
    if (m_conf)
        m_conf->setDisplayOpen(false);
    Timer1->stop();
    QDialog::done(r);
}

void TForm_telacheia::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

void TForm_telacheia::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, &TForm_telacheia::FormActivate);
}

void TForm_telacheia::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    placePanels();
}

void TForm_telacheia::keyPressEvent(QKeyEvent* e)
{
    if (!windowKey(e->key()))
        QDialog::keyPressEvent(e);
}

bool TForm_telacheia::windowKey(int key)
{
    if (key == Qt::Key_Escape) {
        Image75Click();
        return true;
    }
    if (key == Qt::Key_F7) {
        F7();
        return true;
    }
    return false;
}

bool TForm_telacheia::eventFilter(QObject* o, QEvent* e)
{
    // The enlarged number's clicks are taken where they land, so a click on the number never
    // reaches the panel beneath it.
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton
        && (o == Panel_num_amplia || o == IMG_PUBLIC_AMPLIA || o == LBL_NUM_AMPLIA)) {
        if (o == LBL_NUM_AMPLIA)
            LBL_NUM_AMPLIAClick();
        else
            Panel_num_ampliaClick();
        return true;
    }
    if (e->type() == QEvent::KeyPress && o != this && static_cast<QWidget*>(o)->window() == this
        && windowKey(static_cast<QKeyEvent*>(e)->key()))
        return true;
    if (o == Label8 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            Label8Click();
            return true;
        }
    }
    if (o == Txt_pedra && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (btn_incluir->isEnabled())
                btn_incluirClick();
            return true;
        }
        const QString typed = k->text();
        if (!typed.isEmpty() && typed.at(0).isPrint() && !typed.at(0).isDigit())
            return true; // only digits are typed here
    }
    return QDialog::eventFilter(o, e);
}

} // namespace orb::draw
