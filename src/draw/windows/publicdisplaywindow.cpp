#include "draw/windows/publicdisplaywindow.h"
#include "app/windows/art.h"
#include "draw/windows/boardpaint.h"
#include "app/programfolder.h"
#include "app/tdm.h"
#include "draw/windows/resultswindow.h"
#include "draw/windows/screenchoice.h"
#include "draw/windows/verificationwindow.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/imagebutton.h"
#include "platform/widgets/spoken.h"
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
#include <QWindow>
#include <cmath>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::draw {

namespace {

// Design sizes, at the board's design size of 1000x640; the layout scales them all.
constexpr int Ball = 68;
constexpr int Step = 70;
constexpr int EnlargedBall = 210;
constexpr QRect EnlargedPictureRect{QPoint(12, 226), PublicDisplay::EnlargedBox};
constexpr QRect SponsorPictureRect{5, 38, 300, 400};

QFont boldArial(int pixels)
{
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(pixels);
    return f;
}

// A picture grown to fill its box on a large screen, keeping its shape (the cache only ever
// shrinks pictures).
QPixmap filling(const QImage& img, const QSize& box)
{
    if (img.width() < box.width() && img.height() < box.height())
        return QPixmap::fromImage(img.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return QPixmap::fromImage(img);
}

QFrame* sponsorPanel(QWidget* parent, const char* name, QLabel*& head, QLabel*& picture, const char* pictureName)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFixedSize(SponsorPanelDesignSize);
    panel->setStyleSheet(QStringLiteral("QFrame#%1 { background: black; border: 1px solid #404040; }").arg(QLatin1String(name)));
    head = makeLabel(panel, QStringLiteral("PATROCINADORES"), {0, 4, panel->width(), 30}, nullptr);
    head->setAlignment(Qt::AlignCenter);
    picture = new QLabel(panel);
    picture->setObjectName(QString::fromLatin1(pictureName));
    picture->setGeometry(SponsorPictureRect);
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
    // Full screen on the players' screen: with one screen the verification window's, with
    // more another one, so the board never covers the operator's own screen.
    moveToScreen(playersScreenFor(parent));
    setWindowState(Qt::WindowFullScreen);
    // A projector plugged in or out while the display is open: it goes where the players are.
    followScreenChanges(this, [this](const QList<QScreen*>& attached) { followScreens(attached); });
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

void TForm_telacheia::place(QWidget* w, const QRect& design, const QFont& font, const QString& style, bool onSponsor)
{
    w->setGeometry(design);
    m_placed.push_back({w, design, font, style, onSponsor});
}

void TForm_telacheia::buildUi()
{
    Panel_tela = new QFrame(this);
    Panel_tela->setObjectName(QStringLiteral("Panel_tela"));
    Panel_tela->setFixedSize(BoardDesignSize);

    for (int n = 1; n <= 75; ++n) {
        auto* img = new QLabel(Panel_tela);
        img->setObjectName(QStringLiteral("Image%1").arg(n));
        auto* lbl = new QLabel(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')), img);
        lbl->setObjectName(QStringLiteral("N_%1").arg(n));
        lbl->setAlignment(Qt::AlignCenter);
        showBoardCell(lbl, n, BoardColour::Grey);
        Img[size_t(n)] = img;
        N[size_t(n)] = lbl;
    }

    // Captions carry their size in their style sheets; "%1" is the size in pixels at the
    // display's scale.
    const int x = 730;
    Label_nome = makeLabel(Panel_tela, QStringLiteral("ORBALUME 5.0"), {}, nullptr, "Label_nome");
    place(Label_nome, {x, 8, 220, 40}, boldArial(29), QStringLiteral("color: #ffd24a; font: bold %1px 'Arial';"));
    Image75 = new ImageButton(Panel_tela);
    Image75->setObjectName(QStringLiteral("Image75"));
    place(Image75, {BoardDesignSize.width() - 36, 4, 32, 32});
    Image75->setToolTip(QStringLiteral("Fechar"));
    Image75->setAccessibleName(QStringLiteral("Fechar"));
    Label1 = makeLabel(Panel_tela, QStringLiteral("Pedra Chamada:"), {}, nullptr, "Label1");
    place(Label1, {x, 70, 260, 26}, boldArial(19), QStringLiteral("color: white; font: bold %1px 'Arial';"));
    Txt_pedra = new QLineEdit(Panel_tela);
    Txt_pedra->setObjectName(QStringLiteral("Txt_pedra"));
    place(Txt_pedra, {x, 100, 130, 64}, boldArial(48));
    Txt_pedra->setMaxLength(2);
    Txt_pedra->setAlignment(Qt::AlignCenter);
    Txt_pedra->setAccessibleName(QStringLiteral("Pedra Chamada:"));
    Txt_pedra->installEventFilter(this);
    btn_incluir = makeButton(Panel_tela, "btn_incluir", QStringLiteral("&Incluir"), {});
    btn_excluir = makeButton(Panel_tela, "btn_excluir", QStringLiteral("&Excluir"), {});
    btn_iniciar = makeButton(Panel_tela, "btn_iniciar", QStringLiteral("&Iniciar"), {});
    place(btn_incluir, {x, 176, 125, 40}, boldArial(16));
    place(btn_excluir, {x + 135, 176, 125, 40}, boldArial(16));
    place(btn_iniciar, {x, 224, 260, 40}, boldArial(16));
    btn_incluir->setEnabled(false);
    for (QPushButton* b : {btn_incluir, btn_excluir, btn_iniciar}) {
        b->setAccessibleName(b->text().remove(QLatin1Char('&')));
    }
    CheckBox1 = new QCheckBox(QStringLiteral("Ativar Publicidades"), Panel_tela);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    place(CheckBox1, {x, 280, 160, 24}, boldArial(12),
          QStringLiteral("QCheckBox { color: white; font: bold %1px 'Arial'; } "
                         "QCheckBox::indicator { width: %1px; height: %1px; }"));
    Label8 = new ImageButton(Panel_tela);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setText(QStringLiteral("[ Ajuda...leia]"));
    place(Label8, {x + 165, 280, 95, 24}, boldArial(12),
          QStringLiteral("color: #9fd0ff; font: bold %1px 'Arial'; text-decoration: underline;"));
    Label8->setAccessibleName(QStringLiteral("[ Ajuda...leia]"));
    Label8->setFocusPolicy(Qt::TabFocus);
    Label8->installEventFilter(this);
    Progresso_pontos2 = new QProgressBar(Panel_tela);
    Progresso_pontos2->setObjectName(QStringLiteral("Progresso_pontos2"));
    place(Progresso_pontos2, {x, 316, 260, 18});
    Progresso_pontos2->setTextVisible(false);
    Progresso_pontos2->setAccessibleName(QStringLiteral("Progresso da Conferência"));
    Progresso_pontos2->hide();
    Label_F7 = makeLabel(Panel_tela, QStringLiteral("F7 [ Mostra Tela Resultados ]"), {}, nullptr, "Label_F7");
    place(Label_F7, {x, 346, 260, 22}, boldArial(13), QStringLiteral("color: #c8d8f0; font: bold %1px 'Arial';"));

    // The enlarged number, over the middle of the board; the panel's own rectangle follows
    // the state (its height grows with a picture under the number).
    Panel_num_amplia = new ImageButton(Panel_tela);
    Panel_num_amplia->setObjectName(QStringLiteral("Panel_num_amplia"));
    Panel_num_amplia->setStyleSheet(QStringLiteral("QLabel#Panel_num_amplia { background: black; border: 2px solid #ffd24a; }"));
    Panel_num_amplia->setGeometry({EnlargedDesignPos, QSize(EnlargedDesignWidth, EnlargedDesignHeight)});
    Panel_num_amplia->setAccessibleName(QStringLiteral("Pedra ampliada"));
    Image_bola_amplia = new QLabel(Panel_num_amplia);
    Image_bola_amplia->setObjectName(QStringLiteral("Image_bola_amplia"));
    place(Image_bola_amplia, {105, 8, EnlargedBall, EnlargedBall});
    Image_bola_amplia->setAttribute(Qt::WA_TransparentForMouseEvents);
    LBL_NUM_AMPLIA = new ImageButton(Panel_num_amplia);
    LBL_NUM_AMPLIA->setObjectName(QStringLiteral("LBL_NUM_AMPLIA"));
    place(LBL_NUM_AMPLIA, {105, 8, EnlargedBall, EnlargedBall}, boldArial(128),
          QStringLiteral("color: black; font: bold %1px 'Arial';"));
    LBL_NUM_AMPLIA->setAlignment(Qt::AlignCenter);
    widgets::speakValue(LBL_NUM_AMPLIA, QStringLiteral("Número ampliado"));
    IMG_PUBLIC_AMPLIA = new ImageButton(Panel_num_amplia);
    IMG_PUBLIC_AMPLIA->setObjectName(QStringLiteral("IMG_PUBLIC_AMPLIA"));
    place(IMG_PUBLIC_AMPLIA, EnlargedPictureRect);
    IMG_PUBLIC_AMPLIA->setAlignment(Qt::AlignCenter);
    IMG_PUBLIC_AMPLIA->setAccessibleName(QStringLiteral("Imagem do patrocinador"));
    Panel_num_amplia->hide();

    Panel_ajuda = new QFrame(Panel_tela);
    Panel_ajuda->setObjectName(QStringLiteral("Panel_ajuda"));
    place(Panel_ajuda, HelpDesignRect);
    Panel_ajuda->setStyleSheet(QStringLiteral("QFrame#Panel_ajuda { background: #e8e8e8; border: 2px solid #ffd24a; }"));
    RichEdit1 = new QTextBrowser(Panel_ajuda);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    QFont text = RichEdit1->font();
    text.setPixelSize(14);
    place(RichEdit1, {8, 8, 584, 420}, text);
    RichEdit1->setAccessibleName(QStringLiteral("Ajuda"));
    Button6 = makeButton(Panel_ajuda, "Button6", QStringLiteral("OK"), {});
    QFont ok = Button6->font();
    ok.setPixelSize(14);
    place(Button6, {500, 436, 92, 34}, ok);
    Button6->setAccessibleName(QStringLiteral("OK"));
    Panel_ajuda->hide();

    QLabel* head = nullptr;
    const QString headStyle = QStringLiteral("color: #ffd24a; font: bold %1px 'Arial';");
    Panel_public = sponsorPanel(this, "Panel_public", head, IMG_PUBLIC1, "IMG_PUBLIC1");
    place(head, head->geometry(), boldArial(21), headStyle, true);
    place(IMG_PUBLIC1, SponsorPictureRect, {}, {}, true);
    Panel_public2 = sponsorPanel(this, "Panel_public2", head, IMG_PUBLIC1_1, "IMG_PUBLIC1_1");
    place(head, head->geometry(), boldArial(21), headStyle, true);
    place(IMG_PUBLIC1_1, SponsorPictureRect, {}, {}, true);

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

// ---- layout ----

void TForm_telacheia::layOutFor(const QRect& screenRect)
{
    // Outside full screen (a test, a window system that refuses it) the window takes the
    // screen's rectangle itself; in full screen the window system sizes it and the resize
    // lays it out again for the size it really got.
    if (!(windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized)) && geometry() != screenRect)
        setGeometry(screenRect);
    const bool sponsors = sponsorRoom();
    applyLayout(displayLayout(screenRect.size(), sponsors), sponsors);
}

void TForm_telacheia::applyLayout(const DisplayLayout& l, bool sponsors)
{
    // The first layout sets every size and font; later ones only what the new scale moves.
    const bool first = !m_laidOut;
    const bool boardChanged = first || l.scale != m_layout.scale || l.board != m_layout.board;
    const bool sponsorChanged = first || l.sponsorScale != m_layout.sponsorScale || l.sponsorLeft != m_layout.sponsorLeft
                                || l.sponsorRight != m_layout.sponsorRight;
    const bool scaleChanged = first || l.scale != m_layout.scale;
    const bool sponsorScaleChanged = first || l.sponsorScale != m_layout.sponsorScale;
    m_layout = l;
    m_layoutSponsors = sponsors;
    m_laidOut = true;
    if (boardChanged) {
        Panel_tela->setFixedSize(l.board.size());
        Panel_tela->move(l.board.topLeft());
    }
    if (sponsorChanged && !l.sponsorLeft.isEmpty()) {
        Panel_public->setFixedSize(l.sponsorLeft.size());
        Panel_public->move(l.sponsorLeft.topLeft());
        Panel_public2->setFixedSize(l.sponsorRight.size());
        Panel_public2->move(l.sponsorRight.topLeft());
    }
    if (scaleChanged) {
        // One ball for all 75 numbers, the same size everywhere on the board.
        const int ball = std::max(1, int(std::lround(Ball * l.scale)));
        const QPixmap pm = boardBallPixmap(ball, QColor(80, 80, 100), QColor(10, 10, 20), QColor(80, 80, 100).darker(150));
        const QFont number = boldArial(l.boardFont(34));
        for (int n = 1; n <= 75; ++n) {
            const QRect at = l.onBoard({10 + (n - 1) % 10 * Step, 10 + (n - 1) / 10 * Step, Ball, Ball});
            Img[size_t(n)]->setGeometry(at.x(), at.y(), ball, ball);
            Img[size_t(n)]->setPixmap(pm);
            N[size_t(n)]->setGeometry(0, 0, ball, ball);
            N[size_t(n)]->setFont(number);
        }
        const int ampliaBall = l.onBoard({105, 8, EnlargedBall, EnlargedBall}).width();
        Image_bola_amplia->setPixmap(
            boardBallPixmap(ampliaBall, QColor(255, 255, 255), QColor(170, 150, 40), QColor(255, 255, 255).darker(150)));
        Image75->setPixmap(app::closePixmap(l.onBoard({0, 0, 32, 32}).size()));
    }
    for (const Placed& p : m_placed) {
        if (p.onSponsor ? !sponsorScaleChanged || l.sponsorScale <= 0 : !scaleChanged)
            continue;
        p.widget->setGeometry(p.onSponsor ? l.onSponsor(p.design) : l.onBoard(p.design));
        const int px = p.onSponsor ? l.sponsorFont(p.font.pixelSize()) : l.boardFont(p.font.pixelSize());
        if (!p.style.isEmpty()) {
            p.widget->setStyleSheet(p.style.arg(px));
        } else if (p.font.pixelSize() > 0) {
            QFont f = p.font;
            f.setPixelSize(px);
            p.widget->setFont(f);
        }
    }
    if (scaleChanged || sponsorScaleChanged) {
        // Pictures are fitted to their boxes at this size: the next paint loads them again.
        m_shownSponsor.clear();
        m_shownAmplia.clear();
    }
    paintState();
}

bool TForm_telacheia::sponsorRoom() const
{
    // Room is kept while the sponsors are on, even while the enlarged number hides the panels,
    // so the board does not jump with every number; and whenever the panels show.
    return m_display.sponsorsOn || m_display.sponsorPanelsVisible;
}

void TForm_telacheia::followScreen(QScreen* s)
{
    if (m_followed == s)
        return;
    if (m_followed)
        disconnect(m_followed, nullptr, this, nullptr);
    m_followed = s;
    if (!s)
        return;
    // A new resolution, a projector taking over the desktop: the board is laid out again.
    // The display covers the whole screen, task bars included, so a task bar moving changes
    // nothing here.
    connect(s, &QScreen::geometryChanged, this, [this](const QRect& g) { layOutFor(g); });
}

void TForm_telacheia::followScreens(const QList<QScreen*>& attached)
{
    moveToScreen(playersScreenFor(parentWidget(), attached));
}

void TForm_telacheia::moveToScreen(QScreen* s)
{
    if (!s)
        return;
    const bool wasActive = isActiveWindow();
    QWidget* focus = focusWidget();
    // A window system keeps a full-screen window on its screen: the display leaves full
    // screen, takes the new screen's rectangle (an X11 window manager puts a full-screen
    // window on the screen it stands on) and goes full screen there.
    const Qt::WindowStates state = windowState();
    const bool full = state & Qt::WindowFullScreen;
    if (full && s == screen() && geometry() == s->geometry())
        return;
    if (full)
        setWindowState(state & ~Qt::WindowFullScreen);
    const bool wasVisible = isVisible();
    setScreen(s);
    setGeometry(s->geometry());
    layOutFor(s->geometry());
    if (full)
        setWindowState(state);
    // A screen outside the desktop the window was on (a separate X screen) takes a new native
    // window, which comes up hidden; the dialog itself still counts as shown, so only the
    // native window is shown again (hiding the dialog would end its modal run).
    if (wasVisible && !isVisible() && windowHandle())
        windowHandle()->setVisible(true);
    // The small windows open over the display go with it.
    for (QDialog* d : findChildren<QDialog*>())
        if (d->isVisible())
            placeOverDisplay(d, d->parentWidget());
    if (wasActive) {
        activateWindow();
        if (focus)
            focus->setFocus();
    }
}

// ---- painting the state ----

void TForm_telacheia::syncBoard()
{
    if (!m_conf)
        return;
    const VerificationView& v = m_conf->view();
    m_display.verificationChanged(*m_conf);
    for (int n = 1; n <= 75; ++n)
        showBoardCell(N[size_t(n)], n, v.board[size_t(n)]);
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
    if (m_laidOut && sponsorRoom() != m_layoutSponsors) {
        const bool sponsors = sponsorRoom();
        applyLayout(displayLayout(m_layout.screen, sponsors), sponsors); // paints the state
        return;
    }
    Panel_num_amplia->setGeometry(m_layout.onBoard({EnlargedDesignPos, QSize(EnlargedDesignWidth, d.enlargedHeight)}));
    LBL_NUM_AMPLIA->setText(d.enlargedNumber);
    if (d.enlargedPicture != m_shownAmplia) {
        m_shownAmplia = d.enlargedPicture;
        const QSize box = m_layout.onBoard(EnlargedPictureRect).size();
        const QImage img = m_shownAmplia.isEmpty() ? QImage() : m_display.pictures().picture(m_shownAmplia, box);
        if (img.isNull())
            IMG_PUBLIC_AMPLIA->clear();
        else
            IMG_PUBLIC_AMPLIA->setPixmap(filling(img, box));
    }
    IMG_PUBLIC_AMPLIA->setVisible(d.enlargedHeight > EnlargedDesignHeight);
    Panel_num_amplia->setVisible(d.enlargedShowing);
    if (d.enlargedShowing)
        Panel_num_amplia->raise();
    const QSize sponsorBox = m_layout.onSponsor(SponsorPictureRect).size();
    if (d.sponsorPicture != m_shownSponsor && !sponsorBox.isEmpty()) {
        // A picture that does not load leaves the one on show.
        const QImage img = m_display.pictures().picture(d.sponsorPicture, sponsorBox);
        if (!img.isNull()) {
            m_shownSponsor = d.sponsorPicture;
            const QPixmap pm = filling(img, sponsorBox);
            IMG_PUBLIC1->setPixmap(pm);
            IMG_PUBLIC1_1->setPixmap(pm);
        }
    }
    Panel_public->setVisible(d.sponsorPanelsVisible);
    Panel_public2->setVisible(d.sponsorPanelsVisible);
}

void TForm_telacheia::placePanels()
{
    // The board is centred on the window, which covers the screen.
    layOutFor(geometry());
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
        // The operator stays in the field: the score is told there, as the verification's own
        // field tells it.
        auto* verification = qobject_cast<TForm_conferencia*>(parentWidget());
        if (o.done && verification && !m_conf->view().calledNumbers.isEmpty())
            widgets::announce(Txt_pedra, verification->scoreWords(QStringLiteral("Pedra ") + m_conf->view().calledNumbers.last()));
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
    Panel_ajuda->setGeometry(m_layout.help);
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
    if (windowHandle() && !m_screenHooked) {
        m_screenHooked = true;
        connect(windowHandle(), &QWindow::screenChanged, this, [this](QScreen* s) {
            followScreen(s);
            if (s)
                layOutFor(s->geometry());
        });
    }
    followScreen(screen());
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
