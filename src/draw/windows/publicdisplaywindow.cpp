#include "draw/windows/publicdisplaywindow.h"
#include "app/programfolder.h"
#include "app/session.h"
#include "app/windows/art.h"
#include "draw/hallboard.h"
#include "draw/windows/boardpaint.h"
#include "draw/windows/resultswindow.h"
#include "draw/windows/screenchoice.h"
#include "draw/windows/verificationwindow.h"
#include "platform/qrcode/qrcode.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/imagebutton.h"
#include "platform/widgets/spoken.h"
#include "platform/widgets/valuelabel.h"
#include "record/ledger.h"

#include <QFontMetrics>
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

// The event's pictures for the players' screen: the verification's event, or the program
// folder's default event.
QString publicFolder(Verification* verification)
{
    const QString event = verification ? verification->session().eventFolderPath() : app::programFolder();
    return QDir(event).filePath(QStringLiteral("Public"));
}

} // namespace

PublicDisplayWindow::PublicDisplayWindow(RunningRound& round, QWidget* parent, HallBoard* hallBoard)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_round(round), m_verification(round.verification()), m_hallBoard(hallBoard),
      m_display(publicFolder(m_verification))
{
    setObjectName(QStringLiteral("PublicDisplayWindow"));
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
    if (m_verification)
        m_verification->addListener(this);
    m_secondsTimer = new QTimer(this);
    m_secondsTimer->setObjectName(QStringLiteral("secondsTimer"));
    connect(m_secondsTimer, &QTimer::timeout, this, &PublicDisplayWindow::tick);
    m_secondsTimer->start(1000);
}

PublicDisplayWindow::~PublicDisplayWindow()
{
    if (m_verification && m_round.verification() == m_verification)
        m_verification->removeListener(this);
}

void PublicDisplayWindow::place(QWidget* w, const QRect& design, const QFont& font, const QString& style, bool onSponsor)
{
    w->setGeometry(design);
    m_placed.push_back({w, design, font, style, onSponsor});
}

void PublicDisplayWindow::buildUi()
{
    m_boardPanel = new QFrame(this);
    m_boardPanel->setObjectName(QStringLiteral("boardPanel"));
    m_boardPanel->setFixedSize(BoardDesignSize);

    for (int n = 1; n <= 75; ++n) {
        auto* img = new QLabel(m_boardPanel);
        img->setObjectName(QStringLiteral("ball%1").arg(n));
        auto* lbl = new QLabel(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')), img);
        lbl->setObjectName(QStringLiteral("ballNumber%1").arg(n));
        lbl->setAlignment(Qt::AlignCenter);
        showBoardCell(lbl, n, BoardColour::Grey);
        m_balls[size_t(n)] = img;
        m_ballNumbers[size_t(n)] = lbl;
    }

    // Captions carry their size in their style sheets; "%1" is the size in pixels at the
    // display's scale.
    const int x = 730;
    m_programName = makeLabel(m_boardPanel, QStringLiteral("ORBALUME 5.0"), {}, nullptr, "programName");
    place(m_programName, {x, 8, 220, 40}, boldArial(29), QStringLiteral("color: #ffd24a; font: bold %1px 'Arial';"));
    m_closeButton = new ImageButton(m_boardPanel);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    place(m_closeButton, {BoardDesignSize.width() - 36, 4, 32, 32});
    m_closeButton->setToolTip(QStringLiteral("Fechar"));
    m_closeButton->setAccessibleName(QStringLiteral("Fechar"));
    m_numberCaption = makeLabel(m_boardPanel, QStringLiteral("Pedra Chamada:"), {}, nullptr, "numberCaption");
    place(m_numberCaption, {x, 70, 260, 26}, boldArial(19), QStringLiteral("color: white; font: bold %1px 'Arial';"));
    m_numberEdit = new QLineEdit(m_boardPanel);
    m_numberEdit->setObjectName(QStringLiteral("numberEdit"));
    place(m_numberEdit, {x, 100, 130, 64}, boldArial(48));
    m_numberEdit->setMaxLength(2);
    m_numberEdit->setAlignment(Qt::AlignCenter);
    m_numberEdit->setAccessibleName(QStringLiteral("Pedra Chamada:"));
    m_numberEdit->installEventFilter(this);
    m_callButton = makeButton(m_boardPanel, "callButton", QStringLiteral("&Incluir"), {});
    m_takeBackButton = makeButton(m_boardPanel, "takeBackButton", QStringLiteral("&Excluir"), {});
    m_startButton = makeButton(m_boardPanel, "startButton", QStringLiteral("&Iniciar"), {});
    place(m_callButton, {x, 176, 125, 40}, boldArial(16));
    place(m_takeBackButton, {x + 135, 176, 125, 40}, boldArial(16));
    place(m_startButton, {x, 224, 260, 40}, boldArial(16));
    m_callButton->setEnabled(false);
    for (QPushButton* b : {m_callButton, m_takeBackButton, m_startButton}) {
        b->setAccessibleName(b->text().remove(QLatin1Char('&')));
    }
    m_sponsorsCheck = new QCheckBox(QStringLiteral("Ativar Publicidades"), m_boardPanel);
    m_sponsorsCheck->setObjectName(QStringLiteral("sponsorsCheck"));
    place(m_sponsorsCheck, {x, 280, 160, 24}, boldArial(12),
          QStringLiteral("QCheckBox { color: white; font: bold %1px 'Arial'; } "
                         "QCheckBox::indicator { width: %1px; height: %1px; }"));
    m_helpLink = new ImageButton(m_boardPanel);
    m_helpLink->setObjectName(QStringLiteral("helpLink"));
    m_helpLink->setText(QStringLiteral("[ Ajuda...leia]"));
    place(m_helpLink, {x + 165, 280, 95, 24}, boldArial(12),
          QStringLiteral("color: #9fd0ff; font: bold %1px 'Arial'; text-decoration: underline;"));
    m_helpLink->setAccessibleName(QStringLiteral("[ Ajuda...leia]"));
    m_helpLink->setFocusPolicy(Qt::TabFocus);
    m_helpLink->installEventFilter(this);
    m_scoringProgress = new QProgressBar(m_boardPanel);
    m_scoringProgress->setObjectName(QStringLiteral("scoringProgress"));
    place(m_scoringProgress, {x, 316, 260, 18});
    m_scoringProgress->setTextVisible(false);
    m_scoringProgress->setAccessibleName(QStringLiteral("Progresso da Conferência"));
    m_scoringProgress->hide();
    m_resultsHint = makeLabel(m_boardPanel, QStringLiteral("F7 [ Mostra Tela Resultados ]"), {}, nullptr, "resultsHint");
    place(m_resultsHint, {x, 346, 260, 22}, boldArial(13), QStringLiteral("color: #c8d8f0; font: bold %1px 'Arial';"));
    // The night's commitment and the newest record entry, short enough to read from the hall
    // and to photograph after every ball.
    m_recordLine = makeLabel(m_boardPanel, QString(), {}, nullptr, "recordLine");
    // Its font is fitted to the text (fitRecordLine), not scaled with the rest.
    place(m_recordLine, {x, 368, 260, 22});
    m_recordLine->setStyleSheet(QStringLiteral("color: #ffd24a;"));
    m_recordLine->setAccessibleName(QStringLiteral("Compromisso do sorteio e último registro"));
    // Under the controls, right of the last row of numbers and below the enlarged number: the
    // live board's address for the players' phones.
    m_boardQrCode = new QLabel(m_boardPanel);
    m_boardQrCode->setObjectName(QStringLiteral("boardQrCode"));
    m_boardQrCode->setScaledContents(true);
    m_boardQrCode->setAccessibleName(QStringLiteral("Código QR do placar na rede"));
    place(m_boardQrCode, {x + 40, 392, 180, 180});
    m_boardAddress = makeLabel(m_boardPanel, QString(), {}, nullptr, "boardAddress");
    m_boardAddress->setAlignment(Qt::AlignCenter);
    place(m_boardAddress, {x, 576, 260, 44}, boldArial(13), QStringLiteral("color: white; font: bold %1px 'Arial';"));
    m_boardAddress->setWordWrap(true);
    if (m_hallBoard)
        connect(m_hallBoard, &HallBoard::runningChanged, this, &PublicDisplayWindow::showBoardAddress);
    showBoardAddress();

    // The enlarged number, over the middle of the board; the panel's own rectangle follows
    // the state (its height grows with a picture under the number).
    m_enlargedPanel = new ImageButton(m_boardPanel);
    m_enlargedPanel->setObjectName(QStringLiteral("enlargedPanel"));
    m_enlargedPanel->setStyleSheet(QStringLiteral("QLabel#enlargedPanel { background: black; border: 2px solid #ffd24a; }"));
    m_enlargedPanel->setGeometry({EnlargedDesignPos, QSize(EnlargedDesignWidth, EnlargedDesignHeight)});
    m_enlargedPanel->setAccessibleName(QStringLiteral("Pedra ampliada"));
    m_enlargedBall = new QLabel(m_enlargedPanel);
    m_enlargedBall->setObjectName(QStringLiteral("enlargedBall"));
    place(m_enlargedBall, {105, 8, EnlargedBall, EnlargedBall});
    m_enlargedBall->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_enlargedNumber = new ImageButton(m_enlargedPanel);
    m_enlargedNumber->setObjectName(QStringLiteral("enlargedNumber"));
    place(m_enlargedNumber, {105, 8, EnlargedBall, EnlargedBall}, boldArial(128),
          QStringLiteral("color: black; font: bold %1px 'Arial';"));
    m_enlargedNumber->setAlignment(Qt::AlignCenter);
    widgets::speakValue(m_enlargedNumber, QStringLiteral("Número ampliado"));
    m_enlargedPicture = new ImageButton(m_enlargedPanel);
    m_enlargedPicture->setObjectName(QStringLiteral("enlargedPicture"));
    place(m_enlargedPicture, EnlargedPictureRect);
    m_enlargedPicture->setAlignment(Qt::AlignCenter);
    m_enlargedPicture->setAccessibleName(QStringLiteral("Imagem do patrocinador"));
    m_enlargedPanel->hide();

    m_helpPanel = new QFrame(m_boardPanel);
    m_helpPanel->setObjectName(QStringLiteral("helpPanel"));
    place(m_helpPanel, HelpDesignRect);
    m_helpPanel->setStyleSheet(QStringLiteral("QFrame#helpPanel { background: #e8e8e8; border: 2px solid #ffd24a; }"));
    m_helpText = new QTextBrowser(m_helpPanel);
    m_helpText->setObjectName(QStringLiteral("helpText"));
    QFont text = m_helpText->font();
    text.setPixelSize(14);
    place(m_helpText, {8, 8, 584, 420}, text);
    m_helpText->setAccessibleName(QStringLiteral("Ajuda"));
    m_helpOkButton = makeButton(m_helpPanel, "helpOkButton", QStringLiteral("OK"), {});
    QFont ok = m_helpOkButton->font();
    ok.setPixelSize(14);
    place(m_helpOkButton, {500, 436, 92, 34}, ok);
    m_helpOkButton->setAccessibleName(QStringLiteral("OK"));
    m_helpPanel->hide();

    QLabel* head = nullptr;
    const QString headStyle = QStringLiteral("color: #ffd24a; font: bold %1px 'Arial';");
    m_leftSponsors = sponsorPanel(this, "leftSponsors", head, m_leftSponsorPicture, "leftSponsorPicture");
    place(head, head->geometry(), boldArial(21), headStyle, true);
    place(m_leftSponsorPicture, SponsorPictureRect, {}, {}, true);
    m_rightSponsors = sponsorPanel(this, "rightSponsors", head, m_rightSponsorPicture, "rightSponsorPicture");
    place(head, head->geometry(), boldArial(21), headStyle, true);
    place(m_rightSponsorPicture, SponsorPictureRect, {}, {}, true);

    setTabOrder(m_numberEdit, m_callButton);
    setTabOrder(m_callButton, m_takeBackButton);
    setTabOrder(m_takeBackButton, m_startButton);
    setTabOrder(m_startButton, m_sponsorsCheck);
    setTabOrder(m_sponsorsCheck, m_helpLink);

    connect(m_callButton, &QPushButton::clicked, this, &PublicDisplayWindow::callNumber);
    connect(m_takeBackButton, &QPushButton::clicked, this, &PublicDisplayWindow::takeBackNumber);
    connect(m_startButton, &QPushButton::clicked, this, &PublicDisplayWindow::startOrZero);
    connect(m_sponsorsCheck, &QCheckBox::clicked, this, &PublicDisplayWindow::switchSponsors);
    connect(m_closeButton, &ImageButton::clicked, this, &PublicDisplayWindow::closeDisplay);
    connect(m_helpLink, &ImageButton::clicked, this, &PublicDisplayWindow::showHelp);
    connect(m_helpOkButton, &QPushButton::clicked, this, &PublicDisplayWindow::hideHelp);
    // The window sees the keys before any of its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// ---- layout ----

void PublicDisplayWindow::layOutFor(const QRect& screenRect)
{
    // Outside full screen (a test, a window system that refuses it) the window takes the
    // screen's rectangle itself; in full screen the window system sizes it and the resize
    // lays it out again for the size it really got.
    if (!(windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized)) && geometry() != screenRect)
        setGeometry(screenRect);
    const bool sponsors = sponsorRoom();
    applyLayout(displayLayout(screenRect.size(), sponsors), sponsors);
}

void PublicDisplayWindow::applyLayout(const DisplayLayout& l, bool sponsors)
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
        m_boardPanel->setFixedSize(l.board.size());
        m_boardPanel->move(l.board.topLeft());
    }
    if (sponsorChanged && !l.sponsorLeft.isEmpty()) {
        m_leftSponsors->setFixedSize(l.sponsorLeft.size());
        m_leftSponsors->move(l.sponsorLeft.topLeft());
        m_rightSponsors->setFixedSize(l.sponsorRight.size());
        m_rightSponsors->move(l.sponsorRight.topLeft());
    }
    if (scaleChanged) {
        // One ball for all 75 numbers, the same size everywhere on the board.
        const int ball = std::max(1, int(std::lround(Ball * l.scale)));
        const QPixmap pm = boardBallPixmap(ball, QColor(80, 80, 100), QColor(10, 10, 20), QColor(80, 80, 100).darker(150));
        const QFont number = boldArial(l.boardFont(34));
        for (int n = 1; n <= 75; ++n) {
            const QRect at = l.onBoard({10 + (n - 1) % 10 * Step, 10 + (n - 1) / 10 * Step, Ball, Ball});
            m_balls[size_t(n)]->setGeometry(at.x(), at.y(), ball, ball);
            m_balls[size_t(n)]->setPixmap(pm);
            m_ballNumbers[size_t(n)]->setGeometry(0, 0, ball, ball);
            m_ballNumbers[size_t(n)]->setFont(number);
        }
        const int enlargedBall = l.onBoard({105, 8, EnlargedBall, EnlargedBall}).width();
        m_enlargedBall->setPixmap(
            boardBallPixmap(enlargedBall, QColor(255, 255, 255), QColor(170, 150, 40), QColor(255, 255, 255).darker(150)));
        m_closeButton->setPixmap(app::closePixmap(l.onBoard({0, 0, 32, 32}).size()));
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
    if (scaleChanged)
        fitRecordLine();
    if (scaleChanged || sponsorScaleChanged) {
        // Pictures are fitted to their boxes at this size: the next paint loads them again.
        m_shownSponsor.clear();
        m_shownEnlarged.clear();
    }
    paintState();
}

bool PublicDisplayWindow::sponsorRoom() const
{
    // Room is kept while the sponsors are on, even while the enlarged number hides the panels,
    // so the board does not jump with every number; and whenever the panels show.
    return m_display.sponsorsOn || m_display.sponsorPanelsVisible;
}

void PublicDisplayWindow::followScreen(QScreen* s)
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

void PublicDisplayWindow::followScreens(const QList<QScreen*>& attached)
{
    moveToScreen(playersScreenFor(parentWidget(), attached));
}

void PublicDisplayWindow::moveToScreen(QScreen* s)
{
    if (!s)
        return;
    const bool wasActive = isActiveWindow();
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
    // A window manager hands the activation on when the display leaves full screen; taken
    // back, Qt returns the keyboard to the control that had it.
    if (wasActive)
        activateWindow();
}

// ---- painting the state ----

void PublicDisplayWindow::syncBoard()
{
    if (!m_verification)
        return;
    const VerificationView& v = m_verification->view();
    m_display.verificationChanged(*m_verification);
    for (int n = 1; n <= 75; ++n)
        showBoardCell(m_ballNumbers[size_t(n)], n, v.board[size_t(n)]);
    const bool running = v.phase == RoundPhase::Running;
    m_startButton->setText(running ? QStringLiteral("&Zerar") : QStringLiteral("&Iniciar"));
    m_startButton->setAccessibleName(running ? QStringLiteral("Zerar") : QStringLiteral("Iniciar"));
    // Linked to the electronic draw, the numbers, the start and the zeroing come from the draw.
    const bool own = !m_verification->linked();
    m_takeBackButton->setEnabled(v.takeBackEnabled && own);
    m_callButton->setEnabled((running || v.calledCount.toInt() > 0) && own);
    m_startButton->setEnabled(own);
    m_numberEdit->setEnabled(own);
    try {
        const record::Ledger& ledger = m_verification->ledger();
        showRecordLine(record::displayRecordLine(ledger.night(), ledger.newestHash()));
    } catch (const DbError&) {
        showRecordLine(QString());
    }
}

void PublicDisplayWindow::showRecordLine(const QString& text)
{
    if (text == m_recordLine->text())
        return;
    m_recordLine->setText(text);
    // The name says what the line is; a screen reader hears the figures themselves too.
    m_recordLine->setAccessibleDescription(text);
    fitRecordLine();
}

void PublicDisplayWindow::fitRecordLine()
{
    // A photo of the line is a checkpoint only with every digit in it: the line keeps its
    // designed size where the text fits its box, and becomes as much smaller as it must.
    const QString text = m_recordLine->text().isEmpty() ? QStringLiteral("C 0000000000000000 · registro 00000000") : m_recordLine->text();
    const QRect box = m_recordLine->contentsRect();
    QFont f(QStringLiteral("Monospace"));
    f.setStyleHint(QFont::TypeWriter);
    f.setBold(true);
    int px = m_laidOut ? m_layout.boardFont(13) : 13;
    for (; px > 6; --px) {
        f.setPixelSize(px);
        const QFontMetrics fm(f);
        if (fm.horizontalAdvance(text) <= box.width() && fm.height() <= box.height())
            break;
    }
    f.setPixelSize(px);
    m_recordLine->setFont(f);
}

void PublicDisplayWindow::paintState()
{
    const PublicDisplay& d = m_display;
    if (m_laidOut && sponsorRoom() != m_layoutSponsors) {
        const bool sponsors = sponsorRoom();
        applyLayout(displayLayout(m_layout.screen, sponsors), sponsors); // paints the state
        return;
    }
    m_enlargedPanel->setGeometry(m_layout.onBoard({EnlargedDesignPos, QSize(EnlargedDesignWidth, d.enlargedHeight)}));
    m_enlargedNumber->setText(d.enlargedNumber);
    if (d.enlargedPicture != m_shownEnlarged) {
        m_shownEnlarged = d.enlargedPicture;
        const QSize box = m_layout.onBoard(EnlargedPictureRect).size();
        const QImage img = m_shownEnlarged.isEmpty() ? QImage() : m_display.pictures().picture(m_shownEnlarged, box);
        if (img.isNull())
            m_enlargedPicture->clear();
        else
            m_enlargedPicture->setPixmap(filling(img, box));
    }
    m_enlargedPicture->setVisible(d.enlargedHeight > EnlargedDesignHeight);
    m_enlargedPanel->setVisible(d.enlargedShowing);
    if (d.enlargedShowing)
        m_enlargedPanel->raise();
    const QSize sponsorBox = m_layout.onSponsor(SponsorPictureRect).size();
    if (d.sponsorPicture != m_shownSponsor && !sponsorBox.isEmpty()) {
        // A picture that does not load leaves the one on show.
        const QImage img = m_display.pictures().picture(d.sponsorPicture, sponsorBox);
        if (!img.isNull()) {
            m_shownSponsor = d.sponsorPicture;
            const QPixmap pm = filling(img, sponsorBox);
            m_leftSponsorPicture->setPixmap(pm);
            m_rightSponsorPicture->setPixmap(pm);
        }
    }
    m_leftSponsors->setVisible(d.sponsorPanelsVisible);
    m_rightSponsors->setVisible(d.sponsorPanelsVisible);
}

void PublicDisplayWindow::placePanels()
{
    // The board is centred on the window, which covers the screen.
    layOutFor(geometry());
}

// ---- handlers ----

void PublicDisplayWindow::prepareShow()
{
    const QString help = QDir(app::programFolder()).filePath(QStringLiteral("Public/ajuda.html"));
    QFile f(help);
    if (f.open(QIODevice::ReadOnly))
        m_helpText->setHtml(QString::fromUtf8(f.readAll()));
    m_display.prepareShow();
    placePanels();
    syncBoard();
    paintState();
    m_numberEdit->setFocus();
}

void PublicDisplayWindow::refreshOnActivation()
{
    m_display.listFolders();
    if (windowState() != Qt::WindowFullScreen)
        setWindowState(Qt::WindowFullScreen);
    showWinnerAlert();
}

void PublicDisplayWindow::showWinnerAlert()
{
    if (!m_verification || m_alertOpen || !m_display.winnerAlertDue(*m_verification))
        return;
    m_alertOpen = true;
    WinnerAlert alert(m_verification, this);
    alert.exec();
    m_alertOpen = false;
}

void PublicDisplayWindow::showBoardAddress()
{
    const QString address = m_hallBoard ? m_hallBoard->mainAddress() : QString();
    const QImage code = address.isEmpty() ? QImage() : platform::qrCode(address);
    m_boardQrCode->setVisible(!code.isNull());
    m_boardAddress->setVisible(!code.isNull());
    if (code.isNull())
        return;
    // Modules stay square and sharp at any size the layout gives the label.
    m_boardQrCode->setPixmap(QPixmap::fromImage(code.scaled(code.size() * 12, Qt::KeepAspectRatio, Qt::FastTransformation)));
    m_boardAddress->setText(QStringLiteral("Placar no celular:\n%1").arg(address));
}

void PublicDisplayWindow::closeDisplay() { close(); }

void PublicDisplayWindow::callNumber()
{
    if (!m_verification)
        return;
    m_scoringProgress->show();
    const PublicDisplay::Entry e = m_display.enterNumber(m_numberEdit->text(), m_verification->view().board);
    if (e.registerNumber)
        m_scoringProgress->hide();
    paintState();
    if (e.focusEdit)
        m_numberEdit->setFocus();
    showNotices(e.notices);
    if (e.registerNumber) {
        const Outcome o = m_verification->callNumber(e.number);
        showNotices(o.notices);
        showWinnerAlert();
        // The operator stays in the field: the score is told there, as the verification's own
        // field tells it.
        auto* verification = qobject_cast<VerificationWindow*>(parentWidget());
        if (o.done && verification && !m_verification->view().calledNumbers.isEmpty())
            widgets::announce(m_numberEdit, verification->scoreWords(QStringLiteral("Pedra ") + m_verification->view().calledNumbers.last()));
    }
}

void PublicDisplayWindow::takeBackNumber()
{
    if (m_verification)
        showNotices(m_verification->takeBackNumber(m_numberEdit->text(), askThroughDialogs()).notices);
}

void PublicDisplayWindow::startOrZero()
{
    if (!m_verification)
        return;
    // The verification's own start, with every check and question it asks.
    const Outcome o = m_verification->startOrZero(askThroughDialogs());
    showNotices(o.notices);
    if (o.done) {
        m_numberEdit->setFocus();
        syncBoard();
    }
}

void PublicDisplayWindow::switchSponsors()
{
    m_display.setSponsors(m_sponsorsCheck->isChecked());
    if (m_sponsorsCheck->isChecked())
        m_numberEdit->setFocus();
    paintState();
}

void PublicDisplayWindow::tick()
{
    m_display.tick();
    paintState();
}

void PublicDisplayWindow::closeEnlarged()
{
    m_display.closeEnlarged();
    paintState();
}

void PublicDisplayWindow::hideEnlargedNumber()
{
    m_display.hideEnlargedNumber();
    paintState();
}

void PublicDisplayWindow::showHelp()
{
    m_helpPanel->setGeometry(m_layout.help);
    m_helpPanel->show();
    m_helpPanel->raise();
    m_helpOkButton->setFocus();
}

void PublicDisplayWindow::hideHelp()
{
    m_helpPanel->hide();
    m_numberEdit->setFocus();
}

void PublicDisplayWindow::showResults()
{
    ResultsWindow results(m_verification, false, this);
    results.exec();
}

// ---- listener ----

void PublicDisplayWindow::verificationChanged() { syncBoard(); }

void PublicDisplayWindow::progressChanged(int value, int maximum)
{
    m_scoringProgress->setMaximum(std::max(maximum, 1));
    m_scoringProgress->setValue(std::clamp(value, 0, std::max(maximum, 1)));
}

void PublicDisplayWindow::numberEditCleared() { m_numberEdit->clear(); }

void PublicDisplayWindow::winnerNotice()
{
    // Heard in the middle of the verification's step: the alert opens once the step is over.
    QTimer::singleShot(0, this, &PublicDisplayWindow::showWinnerAlert);
}

void PublicDisplayWindow::beep() { QApplication::beep(); }

void PublicDisplayWindow::done(int r)
{
    if (m_verification)
        m_verification->setDisplayOpen(false);
    m_secondsTimer->stop();
    QDialog::done(r);
}

void PublicDisplayWindow::showEvent(QShowEvent* e)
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
    prepareShow();
}

void PublicDisplayWindow::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, &PublicDisplayWindow::refreshOnActivation);
}

void PublicDisplayWindow::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    placePanels();
}

void PublicDisplayWindow::keyPressEvent(QKeyEvent* e)
{
    if (!windowKey(e->key()))
        QDialog::keyPressEvent(e);
}

bool PublicDisplayWindow::windowKey(int key)
{
    if (key == Qt::Key_Escape) {
        closeDisplay();
        return true;
    }
    if (key == Qt::Key_F7) {
        showResults();
        return true;
    }
    return false;
}

bool PublicDisplayWindow::eventFilter(QObject* o, QEvent* e)
{
    // The enlarged number's clicks are taken where they land, so a click on the number never
    // reaches the panel beneath it.
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton
        && (o == m_enlargedPanel || o == m_enlargedPicture || o == m_enlargedNumber)) {
        if (o == m_enlargedNumber)
            hideEnlargedNumber();
        else
            closeEnlarged();
        return true;
    }
    if (e->type() == QEvent::KeyPress && o != this && static_cast<QWidget*>(o)->window() == this
        && windowKey(static_cast<QKeyEvent*>(e)->key()))
        return true;
    if (o == m_helpLink && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            showHelp();
            return true;
        }
    }
    if (o == m_numberEdit && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (m_callButton->isEnabled())
                callNumber();
            return true;
        }
        const QString typed = k->text();
        if (!typed.isEmpty() && typed.at(0).isPrint() && !typed.at(0).isDigit())
            return true; // only digits are typed here
    }
    return QDialog::eventFilter(o, e);
}

} // namespace orb::draw
