/*
 * Shows the draw dialog: the globe with its knob, the list and board of drawn balls, the link to
 * the verification, the night's commitment and the lucky-card spin. The drawing is done by a
 * BallDraw and a LuckySpin. Their views are copied onto the widgets by sync and syncSpin, and each
 * handler calls one of their methods and then shows the DrawOutcome through tell or showBoxes. Two
 * timers repeat fallStep and spinTick until the views set their intervals to 0. Screen-reader
 * words wait in m_pending and are spoken by sayPending once no message box is open. While the
 * verification is linked, its window reports progress and winners back through progressChanged and
 * winnerBanner.
 */
#include "draw/windows/drawwindow.h"
#include "app/programfolder.h"
#include "app/session.h"
#include "app/windows/art.h"
#include "app/windows/cardbankwarning.h"
#include "draw/publicdisplay.h"
#include "draw/windows/boardgrid.h"
#include "draw/windows/commitmentfield.h"
#include "draw/windows/boardpaint.h"
#include "draw/windows/verificationwindow.h"
#include "platform/storage/database.h"
#include "platform/text/utf8.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/imagebutton.h"
#include "platform/widgets/spoken.h"
#include "platform/widgets/valuelabel.h"
#include "record/ledger.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QRadialGradient>
#include <QTimer>
#include <array>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::draw {

namespace {

// ---- pictures, painted at run time ----

void paintBall(QPainter& p, const QRectF& r, const QColor& colour)
{
    // The gradient's centre sits up and to the left of the ball (35% across, 30% down), with a
    // radius of 0.7 of its width. This gives a lit spot that fades from white to a dark rim. For
    // the 72-pixel landed ball the rect runs from 1 to 71, so the spot falls near (25.5, 22).
    QRadialGradient g(r.left() + r.width() * 0.35, r.top() + r.height() * 0.3, r.width() * 0.7);
    g.setColorAt(0, Qt::white);
    g.setColorAt(0.25, colour.lighter(130));
    g.setColorAt(1, colour.darker(220));
    p.setBrush(g);
    p.setPen(QPen(colour.darker(300), 1));
    p.drawEllipse(r);
}

// A ball with a white face for its number.
QPixmap ballPixmap(int size, const QColor& colour)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel on each side so the one-pixel outline is not clipped at the pixmap's
    // edge.
    paintBall(p, QRectF(1, 1, size - 2, size - 2), colour);
    p.setBrush(QColor(255, 255, 255, 235));
    p.setPen(Qt::NoPen);
    // The face is 60% of the ball, centred. For size 72 it runs from 14.4 to 57.6, which leaves
    // room for the 28-pixel number that numberOn lays over it.
    p.drawEllipse(QRectF(size * 0.2, size * 0.2, size * 0.6, size * 0.6));
    return pm;
}

// The knob beside the tube: plain, lit while the mouse is over it, or turned.
QPixmap knobPixmap(int size, bool lit, bool turned)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by two pixels for the outline. It is orange while lit and dark red otherwise.
    paintBall(p, QRectF(2, 2, size - 4, size - 4), lit ? QColor(255, 170, 40) : QColor(180, 30, 30));
    // Moving the origin to the centre makes the rotation turn the bar about the knob's middle. The
    // bar spans ±0.42 of the size, so for 60 pixels it is 50.4 by 9.6, upright when plain and
    // level when turned.
    p.translate(size / 2.0, size / 2.0);
    p.rotate(turned ? 90 : 0);
    p.setBrush(QColor(240, 240, 240));
    p.setPen(QPen(Qt::black, 1));
    p.drawRoundedRect(QRectF(-size * 0.08, -size * 0.42, size * 0.16, size * 0.84), 3, 3);
    return pm;
}

// The globe full of balls, the tube below it and the pointer to the knob.
QPixmap globePixmap(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Every coordinate below is an absolute pixel for the 320×520 pixmap buildGlobe asks for. The
    // glass is centred here with radius 130, and a different `size` would not rescale the drawing.
    const QPointF c(150, 150);
    // The stand, the tube and the tray the balls land on.
    p.setPen(QPen(QColor(60, 60, 70), 2));
    p.setBrush(QColor(90, 60, 30));
    p.drawRect(QRectF(60, 250, 12, 258));
    p.drawRect(QRectF(228, 250, 12, 258));
    p.setBrush(QColor(120, 120, 135));
    p.drawRect(QRectF(125, 270, 50, 172));
    p.setBrush(QColor(30, 30, 40));
    p.drawRect(QRectF(131, 280, 38, 162));
    p.setBrush(QColor(90, 60, 30));
    p.drawRoundedRect(QRectF(40, 505, 220, 14), 5, 5);
    // The glass.
    QRadialGradient glass(c, 130);
    glass.setColorAt(0, QColor(200, 230, 255, 60));
    glass.setColorAt(1, QColor(120, 170, 230, 150));
    p.setBrush(glass);
    p.setPen(QPen(QColor(200, 220, 240), 3));
    p.drawEllipse(c, 130, 130);
    // Balls inside, numbered, in the lower half where they settle.
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(10);
    p.setFont(f);
    const QColor colours[] = {QColor(40, 90, 220), QColor(220, 40, 40), QColor(240, 200, 20), QColor(40, 170, 60),
                              QColor(230, 120, 20)};
    // Numbers the decorative balls in the order they are actually painted. Balls skipped by the
    // distance check take no number.
    int n = 1;
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 9; ++col) {
            // A staggered grid of 9 columns and 6 rows: odd rows shift 12 pixels right, and rows
            // climb 22 pixels each from 90 below the centre, so the balls settle in the glass's
            // lower half.
            const QPointF at(c.x() - 100 + col * 25 + (row % 2) * 12, c.y() + 90 - row * 22);
            // A ball whose centre is more than 112 from the centre is dropped. Its 11-pixel radius
            // then ends by 123, inside the 130-pixel glass.
            if (QLineF(at, c).length() > 112)
                continue;
            const QRectF r(at.x() - 11, at.y() - 11, 22, 22);
            paintBall(p, r, colours[(n - 1) % 5]);
            p.setPen(Qt::white);
            // Labels only: n*7 % 75 + 1 always lands in 1..75 (n=1 gives 8, n=2 gives 15, n=11
            // gives 3), so the globe shows plausible ball numbers.
            p.drawText(r, Qt::AlignCenter, QString::number(n * 7 % 75 + 1));
            ++n;
        }
    // Highlight on the glass.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawEllipse(QRectF(60, 50, 70, 40));
    // Pointer to the knob.
    p.setPen(QPen(QColor(255, 230, 0), 3));
    QFont hint(QStringLiteral("Arial"));
    hint.setBold(true);
    hint.setPixelSize(14);
    p.setFont(hint);
    // The pixmap sits at (10, 45) in the window, so the arrow tip at (255, 384) lands at (265,
    // 429), just above the knob button placed at (230, 435).
    p.drawText(QRectF(190, 330, 130, 20), Qt::AlignCenter, QStringLiteral("CLIQUE AQUI"));
    p.drawLine(QPointF(255, 352), QPointF(255, 378));
    QPainterPath arrow;
    arrow.moveTo(247, 372);
    arrow.lineTo(255, 384);
    arrow.lineTo(263, 372);
    p.drawPath(arrow);
    return pm;
}

// The lens and its handle are sized from the height, and the caption fills the width left over.
// For {78, 40} the lens is a 24-pixel circle at (6, 4), the handle runs from (28, 26) to (38, 36),
// and the text takes x 36 to 78.
QPixmap magnifierPixmap(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 220, 0), 4));
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawEllipse(QRectF(6, 4, size.height() - 16, size.height() - 16));
    p.drawLine(QPointF(size.height() - 12, size.height() - 14), QPointF(size.height() - 2, size.height() - 4));
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(11);
    p.setFont(f);
    p.drawText(QRectF(size.height() - 4, 0, size.width() - size.height() + 4, size.height()), Qt::AlignCenter,
               QStringLiteral("Ampliar"));
    return pm;
}

// A static picture. Mouse events pass through it to the widgets beneath, which lets the lit and
// turned knob pictures lie over the knob button without taking its clicks or mouse moves. `name`
// may be null for pictures nothing looks up by name.
QLabel* picture(QWidget* parent, const char* name, const QPixmap& pm, const QRect& r)
{
    auto* l = new QLabel(parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    l->setPixmap(pm);
    l->setScaledContents(true);
    l->setGeometry(r);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

// A child label covering the whole ball, so centred text lands on the ball's white face. The
// colour goes through the palette's WindowText rather than a style sheet.
QLabel* numberOn(QLabel* ball, const char* name, int pixelSize, const QColor& colour = Qt::black)
{
    auto* l = new QLabel(ball);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(ball->rect());
    l->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(pixelSize);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

// The drawn balls. Each new ball becomes the current item, the one "Voltar Pedra" takes back;
// Qt tells a screen reader that item has the focus even while the keyboard is on the knob, and
// two controls focused at once are both read. Only while the list has the focus is it so.
class DrawnBallsList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    // With focus, the full QListWidget chain runs. Without it, the call jumps straight to
    // QAbstractItemView, keeping the view's own current-item bookkeeping and skipping what the
    // list classes add on top.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        if (hasFocus())
            QListWidget::currentChanged(current, previous);
        else
            QAbstractItemView::currentChanged(current, previous);
    }
};

// The text doubles as the accessible name. Callers that pass an empty text (the link box) must set
// a name afterwards.
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text, const QRect& r)
{
    auto* b = new QCheckBox(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(r);
    b->setAccessibleName(text);
    return b;
}

// The board of the draw: a listed ball was called; the last listed, the one that landed last,
// was called last. A ball still falling is not on the list yet, so not on the board either.
std::array<BoardColour, 76> boardOf(const QStringList& drawnBalls)
{
    // Indexed by ball number, so 76 entries: slot 0 is never written and keeps the default colour.
    std::array<BoardColour, 76> board{};
    for (const QString& item : drawnBalls)
        if (const int n = item.trimmed().toInt(); n >= 1 && n <= 75)
            board[size_t(n)] = &item == &drawnBalls.last() ? BoardColour::Yellow : BoardColour::Lime;
    return board;
}

} // namespace

// m_session.eventDatabase is dereferenced here, so the session must already hold the event
// database.
DrawWindow::DrawWindow(app::Session& session, RunningRound& round, QWidget* parent)
    : QDialog(parent), m_session(session), m_round(round)
{
    setObjectName(QStringLiteral("DrawWindow"));
    setWindowTitle(QStringLiteral("Orbalume [ SORTEIO ]"));
    // The board of the numbers runs along the bottom, under the design of the draw.
    setFixedSize(820, 694);
    // Both models are made before buildUi because connectActions and the first sync/syncSpin read
    // them.
    m_draw = std::make_unique<BallDraw>(m_session, app::programFolder(), m_round);
    m_spin = std::make_unique<LuckySpin>(m_session, *m_session.eventDatabase);
    buildUi();
    sync();
    syncSpin();
}

DrawWindow::~DrawWindow()
{
    // Detaches from the verification before the dialog's children are destroyed. unlink returns at
    // once when nothing is linked, so this is harmless after done has already unlinked.
    unlink();
}

namespace {

// The captions in white on the window's blue.
constexpr const char* WhiteCaptionStyle = "color: white; font: bold 10pt 'Arial';";

} // namespace

// Later siblings paint over earlier ones, so the build order sets the stacking. The enlarged ball
// is built after the list it covers, and the board after the whole-window panel, which is why that
// panel is raised afterwards. The timers, tab order and connections come last because they need
// every control to exist.
void DrawWindow::buildUi()
{
    setAutoFillBackground(true);
    // Window colour plus autoFillBackground gives the dark blue field that the white captions
    // assume.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(16, 36, 72));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    makeLabel(this, t("SORTEIO ELETRÔNICO DE PEDRAS"), {10, 6, 800, 32}, "color: #ffd24a; font: bold 18pt 'Arial';")
        ->setAlignment(Qt::AlignCenter);

    buildGlobe();
    buildDrawnBalls();
    buildDrawButtons();
    buildVerificationLink();
    buildEnlargeSwitch();
    buildNightRecord();
    buildLuckyPanel();
    buildEnlargedBall();
    buildFullLuckyPanel();
    buildBoard();
    // The full spin panel covers the whole window, the board made after it too.
    m_fullLuckyPanel->raise();
    buildTimers();
    setUpKeyboard();
    connectActions();
}

// The globe with its falling balls, the landed ball and the knob that draws.
void DrawWindow::buildGlobe()
{
    // Placed at its drawn size, so the scaled-contents picture is not stretched.
    picture(this, nullptr, globePixmap({320, 520}), {10, 45, 320, 520});
    // Three copies of the ball stacked 45 pixels apart down the tube; sync shows them one by one
    // through fall1..fall3. Only the lowest carries the falling number.
    m_fallingBall1 = picture(this, "fallingBall1", ballPixmap(40, QColor(40, 90, 220)), {140, 335, 40, 40});
    m_fallingBall2 = picture(this, "fallingBall2", ballPixmap(40, QColor(40, 90, 220)), {140, 380, 40, 40});
    m_fallingBall3 = picture(this, "fallingBall3", ballPixmap(40, QColor(40, 90, 220)), {140, 425, 40, 40});
    m_fallingNumber = numberOn(m_fallingBall3, "fallingNumber", 16);
    // The landed ball's centre (124 + 36 = 160) lines up with the falling balls' (140 + 20 = 160),
    // so the ball appears to drop straight into the tray.
    m_landedBall = picture(this, "landedBall", ballPixmap(72, QColor(40, 90, 220)), {124, 478, 72, 72});
    m_lastBall = numberOn(m_landedBall, "lastBall", 28);
    widgets::speakValue(m_lastBall, t("Pedra sorteada"));
    // Same rect as the knob button. Both overlays ignore the mouse, and sync shows at most one of
    // them, the turned one taking precedence.
    m_turnedKnob = picture(this, "turnedKnob", knobPixmap(60, false, true), {230, 435, 60, 60});
    m_litKnob = picture(this, "litKnob", knobPixmap(60, true, false), {230, 435, 60, 60});
    m_drawButton = new ImageButton(this);
    m_drawButton->setObjectName(QStringLiteral("drawButton"));
    m_drawButton->setPixmap(knobPixmap(60, false, false));
    m_drawButton->setGeometry(230, 435, 60, 60);
    // Tracking lets move events arrive without a button held. The connection to highlightKnob
    // depends on them to light the knob on hover.
    m_drawButton->setMouseTracking(true);
    m_drawButton->setToolTip(t("Clique para sortear uma pedra"));
    m_drawButton->setAccessibleName(t("Sortear pedra"));
    // Reachable by both Tab and click. Enter, Return and Space on it are turned into clicks by
    // eventFilter.
    m_drawButton->setFocusPolicy(Qt::StrongFocus);
    // The highlighted and turned knobs sit over the plain one and let its clicks through.
    m_litKnob->raise();
    m_turnedKnob->raise();
}

// The balls drawn, their count and the card model.
void DrawWindow::buildDrawnBalls()
{
    m_drawnBalls = new DrawnBallsList(this);
    m_drawnBalls->setObjectName(QStringLiteral("drawnBalls"));
    m_drawnBalls->setAccessibleName(QStringLiteral("Pedras sorteadas"));
    m_drawnBalls->setGeometry(345, 45, 150, 530);
    // The 56-pixel item height here matches the size hint sync gives each item after rebuilding
    // the list.
    m_drawnBalls->setStyleSheet(QStringLiteral("QListWidget { background: black; color: yellow; font: bold 34px 'Arial'; }"
                                               "QListWidget::item { height: 56px; }"
                                               "QListWidget::item:selected { background: #3050a0; color: yellow; }"));

    makeLabel(this, QStringLiteral("PEDRAS SORTEADAS"), {510, 45, 150, 18}, WhiteCaptionStyle);
    m_drawnCount =
        makeLabel(this, QStringLiteral("00"), {510, 63, 130, 64}, "color: #7CFC00; font: bold 44pt 'Arial';", "drawnCount");
    widgets::speakValue(m_drawnCount, QStringLiteral("Pedras sorteadas"));
    makeLabel(this, QStringLiteral("Modelo:"), {660, 70, 60, 18}, WhiteCaptionStyle);
    m_cardModel = makeLabel(this, QString(), {720, 70, 90, 18}, "color: #ffd24a; font: bold 10pt 'Arial';", "cardModel");
}

void DrawWindow::buildDrawButtons()
{
    // The ampersand makes Alt+V a shortcut. The accessible name is set without it so the caption
    // is read cleanly.
    m_takeBackButton = makeButton(this, "takeBackButton", QStringLiteral("&Voltar Pedra"), {510, 135, 140, 32});
    m_takeBackButton->setAccessibleName(QStringLiteral("Voltar Pedra"));
    m_zeroButton = makeButton(this, "zeroButton", QStringLiteral("Zerar Sorteio"), {660, 135, 140, 32});
    m_zeroButton->setToolTip(t("Zera todas as pedras sorteadas para começar novo sorteio!"));
    m_zeroButton->setAccessibleName(QStringLiteral("Zerar Sorteio"));
}

// The link to the verification: the switch, its window, its progress and the winner banner.
void DrawWindow::buildVerificationLink()
{
    m_linkFrame = new QFrame(this);
    m_linkFrame->setObjectName(QStringLiteral("linkFrame"));
    m_linkFrame->setStyleSheet(QStringLiteral("QFrame#linkFrame { border: 2px solid #ffd24a; border-radius: 4px; }"));
    // Its height is not fixed here: sync resizes it to the view's linkPanelHeight.
    m_linkFrame->setGeometry(506, 178, 298, 35);
    // The box has no text of its own. Its caption is a separate label, so its accessible name is
    // set by hand.
    m_linkBox = checkBox(this, "linkBox", QString(), {516, 186, 20, 20});
    m_linkBox->setAccessibleName(t("Fazer Conferência"));
    makeLabel(this, t("Fazer Conferência"), {538, 186, 130, 20}, WhiteCaptionStyle);
    m_verificationButton = makeButton(this, "verificationButton", t("Ver Conferência"), {668, 183, 130, 26});
    m_verificationButton->setAccessibleName(t("Ver Conferência"));
    m_controlType = makeLabel(this, QStringLiteral("---"), {516, 214, 280, 20}, "color: #ff8080; font: bold 9pt 'Arial';",
                              "controlType");
    m_verificationProgress = new QProgressBar(this);
    m_verificationProgress->setObjectName(QStringLiteral("verificationProgress"));
    m_verificationProgress->setAccessibleName(t("Progresso da Conferência"));
    m_verificationProgress->setGeometry(516, 238, 280, 18);
    // Range and value are set later by progressChanged from the verification.
    m_verificationProgress->setValue(0);
    m_winnerBanner = makeLabel(this, t("Já Há Ganhador..."), {506, 276, 298, 26}, "color: #ff4040; font: bold 11pt 'Arial';",
                               "winnerBanner");
    m_winnerBanner->setAlignment(Qt::AlignCenter);
}

void DrawWindow::buildEnlargeSwitch()
{
    m_enlargeBox = checkBox(this, "enlargeBox", t("Ampliar Nº Sorteado"), {510, 306, 150, 22});
    m_enlargeBox->setStyleSheet(QString::fromLatin1(WhiteCaptionStyle));
}

void DrawWindow::buildNightRecord()
{
    m_closeNightButton = makeButton(this, "closeNightButton", QStringLiteral("Encerrar Noite"), {664, 304, 136, 26});
    // Starts with the hint for no night. sync replaces it with the hint for the ledger's night
    // once it can be read.
    m_closeNightButton->setToolTip(record::closeNightHint(std::nullopt));
    m_closeNightButton->setAccessibleName(QStringLiteral("Encerrar Noite"));
    // C, where the keyboard and a screen reader reach it: read-only, selectable.
    m_commitment = new CommitmentField(this);
    m_commitment->setObjectName(QStringLiteral("commitment"));
    // Sits between the list, which ends at y 575, and the board at y 594.
    m_commitment->setGeometry(10, 574, 800, 18);
    m_commitment->setFrame(false);
    m_commitment->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: #c8d8f0; font: 8pt 'Monospace'; }"));
    m_commitment->setAccessibleName(QStringLiteral("Compromisso do sorteio"));
}

// The spin of the lucky card, beside the draw.
void DrawWindow::buildLuckyPanel()
{
    m_luckyPanelButton = makeButton(this, "luckyPanelButton", QStringLiteral("GIRO DA SORTE"), {510, 334, 290, 32});
    m_luckyPanel = new QFrame(this);
    m_luckyPanel->setObjectName(QStringLiteral("luckyPanel"));
    // Named, so a screen reader's review of the panel finds what it is.
    m_luckyPanel->setAccessibleName(QStringLiteral("Giro da Sorte"));
    m_luckyPanel->setGeometry(510, 372, 290, 200);
    m_luckyPanel->setStyleSheet(QStringLiteral("QFrame#luckyPanel { background: #0a1a38; border: 1px solid #5a7bb0; }"));
    makeLabel(m_luckyPanel, QStringLiteral("Cartela Sorteada:"), {10, 6, 200, 18}, WhiteCaptionStyle);
    m_luckyCard =
        makeLabel(m_luckyPanel, QStringLiteral("0"), {10, 24, 270, 54}, "color: yellow; font: bold 36pt 'Arial';", "luckyCard");
    widgets::speakValue(m_luckyCard, t("Cartela sorteada no giro"));
    makeLabel(m_luckyPanel, QStringLiteral("Pago:"), {10, 82, 50, 22}, WhiteCaptionStyle);
    m_luckyCardPaid =
        makeLabel(m_luckyPanel, QString(), {60, 82, 100, 22}, "color: #7CFC00; font: bold 12pt 'Arial';", "luckyCardPaid");
    widgets::speakValue(m_luckyCardPaid, QStringLiteral("Pago"));
    m_spinButton = makeButton(m_luckyPanel, "spinButton", QStringLiteral("S O R T E A R"), {10, 112, 180, 34});
    m_enlargeLuckyButton = new ImageButton(m_luckyPanel);
    m_enlargeLuckyButton->setObjectName(QStringLiteral("enlargeLuckyButton"));
    m_enlargeLuckyButton->setPixmap(magnifierPixmap({78, 40}));
    m_enlargeLuckyButton->setGeometry(200, 108, 78, 40);
    m_enlargeLuckyButton->setToolTip(QStringLiteral("Ampliar"));
    m_enlargeLuckyButton->setAccessibleName(QStringLiteral("Ampliar"));
    // Tab reaches it but a click does not move focus to it, so the focus stays where the operator
    // was.
    m_enlargeLuckyButton->setFocusPolicy(Qt::TabFocus);
    m_paidOnlyBox = checkBox(m_luckyPanel, "paidOnlyBox", QStringLiteral("Só Cartelas Pagas"), {10, 156, 200, 22});
    m_paidOnlyBox->setStyleSheet(QString::fromLatin1(WhiteCaptionStyle));
}

// The drawn number enlarged over the list.
void DrawWindow::buildEnlargedBall()
{
    // Covers the list area. The number label below sits over the ball's face, whose 180-pixel
    // white disc runs from about (417, 127) to (597, 307).
    m_enlargedBallPicture = picture(this, "enlargedBallPicture", ballPixmap(300, QColor(220, 40, 40)), {357, 67, 300, 300});
    m_enlargedBall = new QLabel(this);
    m_enlargedBall->setObjectName(QStringLiteral("enlargedBall"));
    m_enlargedBall->setGeometry(407, 126, 200, 170);
    m_enlargedBall->setAlignment(Qt::AlignCenter);
    m_enlargedBall->setStyleSheet(QStringLiteral("color: black; font: bold 133px 'Arial';"));
    widgets::speakValue(m_enlargedBall, t("Pedra sorteada ampliada"));
    // Below the number, still on the ball. sync shows and raises these three together.
    m_enlargedOkButton = makeButton(this, "enlargedOkButton", QStringLiteral("OK!"), {475, 295, 64, 28});
    m_enlargedOkButton->setAccessibleName(QStringLiteral("OK!"));
}

// The spin of the lucky card over the whole window.
void DrawWindow::buildFullLuckyPanel()
{
    m_fullLuckyPanel = new QFrame(this);
    m_fullLuckyPanel->setObjectName(QStringLiteral("fullLuckyPanel"));
    m_fullLuckyPanel->setAccessibleName(QStringLiteral("Giro da Sorte ampliado"));
    // The whole window. setFullPanel resets it each time it opens.
    m_fullLuckyPanel->setGeometry(rect());
    m_fullLuckyPanel->setStyleSheet(QStringLiteral("QFrame#fullLuckyPanel { background: black; }"));
    const char* big = "color: white; font: bold 26pt 'Arial';";
    makeLabel(m_fullLuckyPanel, QStringLiteral("ACOMPANHE O"), {0, 30, 820, 44}, big)->setAlignment(Qt::AlignCenter);
    makeLabel(m_fullLuckyPanel, QStringLiteral("GIRO DA SORTE"), {0, 76, 820, 50}, "color: #ffd24a; font: bold 32pt 'Arial';")
        ->setAlignment(Qt::AlignCenter);
    makeLabel(m_fullLuckyPanel, QStringLiteral("Cartela Sorteada"), {0, 150, 820, 36}, "color: white; font: bold 20pt 'Arial';")
        ->setAlignment(Qt::AlignCenter);
    m_fullLuckyCard = makeLabel(m_fullLuckyPanel, QStringLiteral("0"), {0, 190, 820, 150}, "color: yellow; font: bold 120px 'Arial';",
                                "fullLuckyCard");
    widgets::speakValue(m_fullLuckyCard, QStringLiteral("Cartela Sorteada"));
    m_fullLuckyCard->setAlignment(Qt::AlignCenter);
    makeLabel(m_fullLuckyPanel, QStringLiteral("Pago:"), {250, 360, 140, 50}, big);
    m_fullLuckyCardPaid = makeLabel(m_fullLuckyPanel, QString(), {400, 360, 200, 50}, "color: #7CFC00; font: bold 26pt 'Arial';",
                                    "fullLuckyCardPaid");
    widgets::speakValue(m_fullLuckyCardPaid, QStringLiteral("Pago"));
    m_fullSpinButton = makeButton(m_fullLuckyPanel, "fullSpinButton", QStringLiteral("S O R T E A R"), {310, 440, 200, 44});
    m_closeFullPanelButton = new ImageButton(m_fullLuckyPanel);
    m_closeFullPanelButton->setObjectName(QStringLiteral("closeFullPanelButton"));
    m_closeFullPanelButton->setPixmap(app::closePixmap());
    m_closeFullPanelButton->setGeometry(770, 10, 40, 40);
    m_closeFullPanelButton->setToolTip(QStringLiteral("Fechar"));
    m_closeFullPanelButton->setAccessibleName(QStringLiteral("Fechar"));
    m_closeFullPanelButton->setFocusPolicy(Qt::TabFocus);
    // Hidden until syncSpin finds the view's fullPanel set.
    m_fullLuckyPanel->hide();
}

void DrawWindow::buildBoard()
{
    // Which numbers came out, asked from the keyboard as in the verification; read-only here.
    m_board = new BoardGrid(this, 25, QStringLiteral("Quadro de pedras"));
    // Below the commitment line, at the bottom of the 694-pixel window.
    m_board->move(10, 594);
    {
        QFont number(QStringLiteral("Arial"));
        number.setBold(true);
        number.setPixelSize(14);
        m_board->arrange(30, 32, boardBallPixmap(30, QColor(90, 90, 110), QColor(10, 10, 25), QColor(60, 60, 80)), number);
    }
}

// The clocks of the falling ball, the spin and the blinking winner banner.
void DrawWindow::buildTimers()
{
    // Created stopped. sync and syncSpin start them with the views' intervals, and winnerBanner
    // starts the blink clock.
    m_fallTimer = new QTimer(this);
    m_fallTimer->setObjectName(QStringLiteral("fallTimer"));
    m_spinTimer = new QTimer(this);
    m_spinTimer->setObjectName(QStringLiteral("spinTimer"));
    m_blinkTimer = new QTimer(this);
    m_blinkTimer->setObjectName(QStringLiteral("blinkTimer"));
}

void DrawWindow::setUpKeyboard()
{
    // These captions are the buttons' names. syncSpin renames the panel button whenever its
    // caption changes.
    for (QPushButton* b : {m_luckyPanelButton, m_spinButton, m_fullSpinButton})
        b->setAccessibleName(b->text());
    // One chain over the main window's controls. The enlarged ball's OK and the whole-window
    // panel's buttons are not in it and keep Qt's default order.
    setTabOrder(m_drawButton, m_takeBackButton);
    setTabOrder(m_takeBackButton, m_zeroButton);
    setTabOrder(m_zeroButton, m_linkBox);
    setTabOrder(m_linkBox, m_verificationButton);
    setTabOrder(m_verificationButton, m_enlargeBox);
    setTabOrder(m_enlargeBox, m_closeNightButton);
    setTabOrder(m_closeNightButton, m_luckyPanelButton);
    setTabOrder(m_luckyPanelButton, m_spinButton);
    setTabOrder(m_spinButton, m_enlargeLuckyButton);
    setTabOrder(m_enlargeLuckyButton, m_paidOnlyBox);
    setTabOrder(m_paidOnlyBox, m_commitment);
    setTabOrder(m_commitment, m_drawnBalls);
    setTabOrder(m_drawnBalls, m_board);
}

void DrawWindow::connectActions()
{
    connect(m_drawButton, &ImageButton::clicked, this, &DrawWindow::drawBall);
    connect(m_drawButton, &ImageButton::mouseMoved, this, &DrawWindow::highlightKnob);
    connect(m_fallTimer, &QTimer::timeout, this, &DrawWindow::stepFall);
    connect(m_spinTimer, &QTimer::timeout, this, &DrawWindow::stepSpin);
    // Each tick flips the banner, so at the 300 ms winnerBanner uses it shows for 300 ms and hides
    // for 300 ms.
    connect(m_blinkTimer, &QTimer::timeout, this, [this] { m_winnerBanner->setVisible(!m_winnerBanner->isVisible()); });
    connect(m_takeBackButton, &QPushButton::clicked, this, &DrawWindow::takeBackBall);
    connect(m_zeroButton, &QPushButton::clicked, this, &DrawWindow::zeroDraw);
    connect(m_closeNightButton, &QPushButton::clicked, this, &DrawWindow::closeNight);
    connect(m_linkBox, &QCheckBox::clicked, this, &DrawWindow::toggleLink);
    connect(m_verificationButton, &QPushButton::clicked, this, &DrawWindow::showVerification);
    connect(m_enlargeBox, &QCheckBox::clicked, this, &DrawWindow::toggleEnlarged);
    connect(m_enlargedOkButton, &QPushButton::clicked, this, &DrawWindow::closeEnlarged);
    connect(m_luckyPanelButton, &QPushButton::clicked, this, &DrawWindow::toggleLuckyPanel);
    connect(m_spinButton, &QPushButton::clicked, this, &DrawWindow::spinLuckyCard);
    connect(m_fullSpinButton, &QPushButton::clicked, this, &DrawWindow::spinLuckyCard);
    connect(m_enlargeLuckyButton, &ImageButton::clicked, this, &DrawWindow::enlargeLuckyPanel);
    connect(m_closeFullPanelButton, &ImageButton::clicked, this, &DrawWindow::closeFullLuckyPanel);
    // Only the operator's row changes reach the model: sync blocks the list's signals whenever it
    // changes rows itself.
    connect(m_drawnBalls, &QListWidget::currentRowChanged, this, [this](int row) { m_draw->select(row); });
    // ImageButton takes no keys on its own here; eventFilter turns Enter, Return and Space into
    // clicks.
    for (ImageButton* b : {m_drawButton, m_enlargeLuckyButton, m_closeFullPanelButton})
        b->installEventFilter(this);
}

void DrawWindow::sync()
{
    const DrawView& v = m_draw->view();
    // The list is rebuilt only when its text differs from the view. Clearing it on every sync
    // would drop the current row and scroll position at each timer tick.
    QStringList shown;
    for (int i = 0; i < m_drawnBalls->count(); ++i)
        shown << m_drawnBalls->item(i)->text();
    if (shown != v.drawnBalls) {
        // clear and addItems change the current row. Blocked, that change is not echoed back to
        // m_draw->select.
        const QSignalBlocker block(m_drawnBalls);
        m_drawnBalls->clear();
        m_drawnBalls->addItems(v.drawnBalls);
        for (int i = 0; i < m_drawnBalls->count(); ++i)
            m_drawnBalls->item(i)->setSizeHint(QSize(0, 56));
    }
    if (m_drawnBalls->currentRow() != v.selected) {
        const QSignalBlocker block(m_drawnBalls);
        // A selected of -1 clears the current row and skips scrolling.
        m_drawnBalls->setCurrentRow(v.selected);
        if (v.selected >= 0)
            m_drawnBalls->scrollToItem(m_drawnBalls->item(v.selected));
    }
    m_board->showBoard(boardOf(v.drawnBalls));
    // The ledger read can fail with DbError. The field then shows nothing, and the close-night
    // hint keeps whatever it last held.
    try {
        const auto night = m_draw->ledger().night();
        m_commitment->showNight(night);
        // Set only on change, so an unchanged hint is not rewritten at every tick.
        if (const QString hint = record::closeNightHint(night); m_closeNightButton->toolTip() != hint)
            m_closeNightButton->setToolTip(hint);
    } catch (const DbError&) {
        m_commitment->showNothing();
    }
    m_drawnCount->setText(v.drawnCount);
    m_lastBall->setText(v.ball);
    m_lastBall->setVisible(v.ballVisible);
    m_fallingNumber->setText(v.fallingBall);
    m_fallingNumber->setVisible(v.fallingBallVisible);
    m_fallingBall1->setVisible(v.fall1);
    m_fallingBall2->setVisible(v.fall2);
    m_fallingBall3->setVisible(v.fall3);
    m_landedBall->setVisible(v.ballLanded);
    m_turnedKnob->setVisible(v.knobTurned);
    // The turned knob wins over the lit one; showing both would stack two pictures.
    m_litKnob->setVisible(v.knobHighlighted && !v.knobTurned);
    m_enlargedBallPicture->setVisible(v.enlargedShown);
    m_enlargedBall->setVisible(v.enlargedShown);
    m_enlargedOkButton->setVisible(v.enlargedShown);
    m_enlargedBall->setText(v.enlargedBall);
    // Raised every time it shows, so it stays above the list and any widget raised since.
    if (v.enlargedShown) {
        m_enlargedBallPicture->raise();
        m_enlargedBall->raise();
        m_enlargedOkButton->raise();
    }
    m_enlargeBox->setChecked(v.enlargeOn);
    // A running timer keeps its interval, so a new positive interval waits until the view reports
    // 0 and the timer stops. A negative interval matches neither branch and leaves the timer as it
    // is.
    if (v.fallInterval > 0 && !m_fallTimer->isActive())
        m_fallTimer->start(v.fallInterval);
    else if (v.fallInterval == 0)
        m_fallTimer->stop();
    m_linkBox->setChecked(v.linked);
    m_linkBox->setEnabled(v.linkEnabled);
    m_controlType->setText(v.controlType);
    m_controlType->setVisible(v.controlTypeVisible);
    m_verificationButton->setVisible(v.verificationButtonVisible);
    m_verificationProgress->setVisible(v.progressVisible);
    m_linkFrame->resize(m_linkFrame->width(), v.linkPanelHeight);
    // While the banner blinks, the blink clock owns its visibility; only a stopped banner follows
    // the view.
    if (!m_blinkTimer->isActive())
        m_winnerBanner->setVisible(v.winnerBannerVisible);
    m_cardModel->setText(v.modelText);
}

void DrawWindow::syncSpin()
{
    // The two card labels and the two paid labels get the same texts, so the small panel and the
    // whole-window panel always agree.
    const SpinView& s = m_spin->view();
    m_luckyPanel->setVisible(s.panelVisible);
    m_luckyPanelButton->setText(s.toggleCaption());
    m_luckyPanelButton->setAccessibleName(s.toggleCaption());
    m_luckyCard->setText(s.cardNumber);
    m_luckyCardPaid->setText(s.paidText);
    m_fullLuckyCard->setText(s.cardNumber);
    m_fullLuckyCardPaid->setText(s.paidText);
    // The card shown (0 before the first spin) is heard where the operator spins. Not while the
    // numbers roll: a change a tick on the focused button would bury the card the spin stops on.
    if (s.spinInterval == 0) {
        // Written only on change so the focused button is not re-announced with the same card.
        if (const QString d = spokenValue(m_luckyCard); m_spinButton->accessibleDescription() != d)
            m_spinButton->setAccessibleDescription(d);
        if (const QString d = spokenValue(m_fullLuckyCard); m_fullSpinButton->accessibleDescription() != d)
            m_fullSpinButton->setAccessibleDescription(d);
    }
    // Same rule as the fall timer: start only when idle, stop on 0.
    if (s.spinInterval > 0 && !m_spinTimer->isActive())
        m_spinTimer->start(s.spinInterval);
    else if (s.spinInterval == 0)
        m_spinTimer->stop();
    // Only on a real change, because setFullPanel toggles the window flag and that hides and
    // re-shows the window.
    if (s.fullPanel != m_fullLuckyPanel->isVisible())
        setFullPanel(s.fullPanel);
}

void DrawWindow::setFullPanel(bool on)
{
    // Resized each time so the panel covers the whole window.
    m_fullLuckyPanel->setGeometry(rect());
    m_fullLuckyPanel->setVisible(on);
    if (on)
        m_fullLuckyPanel->raise();
    // Without its border the window is all panel; a flag change hides it, so show it again.
    const bool visible = isVisible();
    setWindowFlag(Qt::FramelessWindowHint, on);
    if (visible)
        show();
}

void DrawWindow::tell(const DrawOutcome& o)
{
    // The first sync puts on screen the state the notices speak of. The message boxes run their
    // own event loop, in which the fall timer can move the draw on, so the screen is synced again
    // after them.
    sync();
    showBoxes(o.notices);
    sync();
}

void DrawWindow::showBoxes(const QList<Notice>& notices)
{
    // A counter rather than a flag: a timer tick during an open box can call showBoxes again, and
    // the words must wait until the outermost box has closed.
    ++m_boxesOpen;
    showNotices(notices);
    --m_boxesOpen;
    sayPending();
}

void DrawWindow::say(QWidget* control, const QString& words)
{
    // Only stores the words. A newer say replaces words not yet spoken, so just the latest is
    // heard, and the caller's next showBoxes gives sayPending its chance.
    m_pending = {control, words};
}

void DrawWindow::sayPending()
{
    // A screen reader would speak over the box the operator is reading; the words wait for it
    // to close. The ball lands on a timer, so a box opened meanwhile may still be open.
    const QWidget* modal = QApplication::activeModalWidget();
    // Also waits when another window, such as the verification, is modal. The words stay pending
    // for the next showBoxes.
    if (!m_pending.control || m_boxesOpen > 0 || (modal && modal != this))
        return;
    announce(m_pending.control, m_pending.words);
    m_pending = {};
}

// ---- handlers ----

void DrawWindow::drawBall()
{
    // The model asks its questions through dialogs and returns an outcome that tell shows. The
    // falling steps then come from the fall timer.
    tell(m_draw->turnKnob(askThroughDialogs()));
}

void DrawWindow::highlightKnob()
{
    m_draw->highlightKnob();
    sync();
}

void DrawWindow::stepFall()
{
    // One tick of the fall. `done` marks the tick on which the ball lands.
    const DrawOutcome o = m_draw->fallStep();
    if (o.done) {
        // The ball has landed: told on the knob that drew it, as the screen shows it.
        sync();
        say(m_drawButton, spokenValue(m_lastBall) + QStringLiteral(". ") + spokenValue(m_drawnCount));
    }
    tell(o);
}

void DrawWindow::takeBackBall()
{
    const DrawView& v = m_draw->view();
    // Read before taking back, since the selection and list change with it. An out-of-range or -1
    // selection gives an empty ball text.
    const QString ball = v.selected >= 0 && v.selected < v.drawnBalls.size() ? v.drawnBalls.at(v.selected).trimmed() : QString();
    const DrawOutcome o = m_draw->takeBackSelected(askThroughDialogs());
    if (o.done) {
        sync();
        say(m_takeBackButton, QStringLiteral("Pedra retirada: ") + ball + QStringLiteral(". ") + spokenValue(m_drawnCount));
    }
    tell(o);
}

void DrawWindow::zeroDraw()
{
    const DrawOutcome o = m_draw->zeroDraw(askThroughDialogs());
    if (o.done) {
        sync();
        say(m_zeroButton, spokenValue(m_drawnCount));
    }
    tell(o);
    // sync leaves the banner alone while it blinks, so a zeroed draw that no longer wants the
    // banner has to stop the blink here.
    if (!m_draw->view().winnerBannerVisible) {
        m_blinkTimer->stop();
        m_winnerBanner->hide();
    }
}

void DrawWindow::closeNight()
{
    // No closing while a ball is falling; only the notice is shown.
    if (m_draw->falling()) {
        showBoxes({plainNotice(t("Calma!!! Aguarde a pedra aparecer."))});
        return;
    }
    const record::CloseOutcome closed = record::closeNightAsking(*m_session.eventDatabase, askThroughDialogs());
    // An open verification re-reads the record once the night has closed.
    if (closed.done)
        if (Verification* verification = m_round.verification())
            verification->recordChanged();
    // Refreshes the commitment line and the close-night hint for the closed night.
    sync();
    showBoxes(closed.notices);
}

void DrawWindow::toggleLink()
{
    // The click has already flipped the box. Ticking while linked and unticking while unlinked
    // fall through to the final sync.
    if (m_linkBox->isChecked() && !m_verification) {
        m_verification = new VerificationWindow(m_session, m_round, this);
        Verification* verification = m_verification->verification();
        // The link needs a verification that is the round's own. Anything else means it could not
        // open or belongs to another screen.
        if (!verification || m_round.verification() != verification) {
            // Without its own verification the draw cannot link (a verification that could not
            // open has said why).
            delete m_verification;
            m_verification = nullptr;
            sync();
            if (verification)
                showBoxes({boxNotice(QStringLiteral("Orbalume 5.0"),
                                     t("A Conferência já está aberta em outra tela: feche-a e marque Fazer Conferência de novo."),
                                     MsgIcon::Warning)});
            return;
        }
        // Registered as a listener so the progress and winner reports reach this window while
        // linked.
        verification->addListener(this);
        const DrawOutcome on = m_draw->linkOn();
        if (!on.done) {
            // The round under way cannot be taken up: the box stays unticked, and says why.
            unlink();
            tell(on);
            return;
        }
        tell(on);
        if (on.showVerification) {
            // Modal. Once it closes, the model gets the chosen options with false, where
            // showVerification passes true.
            m_verification->exec();
            tell(m_draw->afterOptions(false));
        }
    } else if (!m_linkBox->isChecked()) {
        unlink();
    }
    sync();
}

void DrawWindow::unlink()
{
    // A no-op when not linked, so the destructor, done and toggleLink can each call it.
    if (!m_verification)
        return;
    m_draw->linkOff();
    // The listener is removed and the blink stopped before the verification's window is deleted.
    if (Verification* verification = m_verification->verification())
        verification->removeListener(this);
    m_blinkTimer->stop();
    delete m_verification;
    m_verification = nullptr;
}

void DrawWindow::showVerification()
{
    // Does nothing unless the verification is linked.
    if (!m_verification)
        return;
    m_verification->exec();
    tell(m_draw->afterOptions(true));
}

void DrawWindow::toggleEnlarged()
{
    tell(m_draw->setEnlarge(m_enlargeBox->isChecked()));
}

void DrawWindow::closeEnlarged()
{
    m_draw->closeEnlarged();
    sync();
}

void DrawWindow::toggleLuckyPanel()
{
    // Read before the toggle so the direction of the change can be told afterwards.
    const bool wasShown = m_spin->view().panelVisible;
    const DrawOutcome o = m_spin->togglePanel();
    showBoxes(o.notices);
    syncSpin();
    // The button the operator pressed stays in focus under its other caption: what changed
    // around it is told.
    if (wasShown && !m_spin->view().panelVisible)
        announce(m_luckyPanelButton, t("Giro da Sorte ocultado"));
    // The panel opens on the card of the last spin: heard now, not at the next Tab.
    if (!wasShown && m_spin->view().panelVisible) {
        QString words = t("Giro da Sorte aberto. ") + spokenValue(m_luckyCard);
        if (!m_luckyCardPaid->text().isEmpty())
            words += QStringLiteral(". ") + spokenValue(m_luckyCardPaid);
        announce(m_luckyPanelButton, words);
    }
}

void DrawWindow::spinLuckyCard()
{
    // The timer starts in syncSpin from the view's spinInterval; the notices follow.
    const DrawOutcome o = m_spin->startSpin(m_paidOnlyBox->isChecked());
    syncSpin();
    showBoxes(o.notices);
}

void DrawWindow::stepSpin()
{
    const DrawOutcome o = m_spin->spinTick(m_paidOnlyBox->isChecked());
    syncSpin();
    if (o.done) {
        // The card the spin stopped on, told where the operator pressed "S O R T E A R".
        QWidget* at = focusWidget() && focusWidget()->isVisible() ? focusWidget()
                      : m_fullLuckyPanel->isVisible()                 ? m_fullSpinButton
                                                                      : m_spinButton;
        // Either card label works for the number, and m_luckyCardPaid carries the same paid text
        // as the full panel's.
        say(at, spokenValue(m_fullLuckyPanel->isVisible() ? m_fullLuckyCard : m_luckyCard) + QStringLiteral(". ")
                    + spokenValue(m_luckyCardPaid));
    }
    showBoxes(o.notices);
}

void DrawWindow::enlargeLuckyPanel()
{
    m_spin->enlargePanel();
    syncSpin();
}

// Closing folds the whole-window panel back first (`done`).
void DrawWindow::closeFullLuckyPanel() { close(); }

void DrawWindow::prepareOnShow()
{
    // Runs once, on first show (see showEvent), before the draw is prepared and the knob takes
    // focus.
    app::warnIfCardBankMissing(m_session);
    m_draw->prepareShow();
    sync();
    m_drawButton->setFocus();
}

// ---- listener ----

void DrawWindow::progressChanged(int value, int maximum)
{
    // A maximum of 0 is raised to 1, because a QProgressBar whose range is 0..0 shows a busy
    // indicator. Value 5 with maximum 0 becomes 1 of 1.
    m_verificationProgress->setMaximum(std::max(maximum, 1));
    m_verificationProgress->setValue(std::clamp(value, 0, std::max(maximum, 1)));
    // repaint paints at once rather than waiting for the event loop, and only when the bar is
    // shown.
    if (m_verificationProgress->isVisible())
        m_verificationProgress->repaint();
}

void DrawWindow::winnerBanner(bool blinking)
{
    // The model is told first so that sync, which reads winnerBannerVisible, agrees with what is
    // shown here.
    m_draw->winnerShown(blinking);
    if (blinking) {
        // Which card won, by its number, on the banner itself.
        Verification* verification = m_verification ? m_verification->verification() : nullptr;
        const QString cards = verification ? winningCards(*verification) : QString();
        m_winnerBanner->setText(cards.isEmpty() ? t("Já Há Ganhador...") : t("Já Há Ganhador: ") + cards);
        m_winnerBanner->show();
        // A running blink clock is left as it is, so repeated reports do not reset its phase.
        if (!m_blinkTimer->isActive())
            m_blinkTimer->start(300);
    } else {
        m_blinkTimer->stop();
        m_winnerBanner->hide();
    }
}

// ---- window ----

void DrawWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The first show only. Later shows of the same window skip the preparation and keep the focus
    // where it was.
    if (!m_shown) {
        m_shown = true;
        prepareOnShow();
    }
}

bool DrawWindow::eventFilter(QObject* o, QEvent* e)
{
    // Only key presses on the ImageButtons this filter is installed on. Everything else goes on to
    // QDialog.
    if (auto* b = qobject_cast<ImageButton*>(o); b && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // A disabled button swallows nothing, and its keys pass on.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && b->isEnabled()) {
            emit b->clicked();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void DrawWindow::done(int r)
{
    // Closing first folds the whole-window spin panel; only a close with it already folded goes
    // on.
    if (m_spin->foldPanel()) {
        syncSpin();
        return;
    }
    QList<Notice> notices;
    // The model may refuse, for instance mid-draw, and its notices say why.
    if (!m_draw->mayClose(notices)) {
        showBoxes(notices);
        return;
    }
    // Timers stop and the verification is unlinked before the dialog finishes, so no tick or
    // listener call reaches a closed window.
    m_fallTimer->stop();
    m_spinTimer->stop();
    unlink();
    QDialog::done(r);
}

} // namespace orb::draw
