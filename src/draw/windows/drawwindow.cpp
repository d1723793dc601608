#include "draw/windows/drawwindow.h"
#include "app/bingostate.h"
#include "app/programfolder.h"
#include "app/tdm.h"
#include "app/windows/art.h"
#include "draw/windows/boardgrid.h"
#include "draw/windows/boardpaint.h"
#include "draw/windows/verificationwindow.h"
#include "platform/storage/database.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/imagebutton.h"
#include "platform/widgets/spoken.h"
#include "platform/widgets/valuelabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QRadialGradient>
#include <QTimer>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::draw {

namespace {

QString t(const char* utf8) { return QString::fromUtf8(utf8); }

// ---- pictures, painted at run time ----

void paintBall(QPainter& p, const QRectF& r, const QColor& colour)
{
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
    paintBall(p, QRectF(1, 1, size - 2, size - 2), colour);
    p.setBrush(QColor(255, 255, 255, 235));
    p.setPen(Qt::NoPen);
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
    paintBall(p, QRectF(2, 2, size - 4, size - 4), lit ? QColor(255, 170, 40) : QColor(180, 30, 30));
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
    int n = 1;
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 9; ++col) {
            const QPointF at(c.x() - 100 + col * 25 + (row % 2) * 12, c.y() + 90 - row * 22);
            if (QLineF(at, c).length() > 112)
                continue;
            const QRectF r(at.x() - 11, at.y() - 11, 22, 22);
            paintBall(p, r, colours[(n - 1) % 5]);
            p.setPen(Qt::white);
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
    p.drawText(QRectF(190, 330, 130, 20), Qt::AlignCenter, QStringLiteral("CLIQUE AQUI"));
    p.drawLine(QPointF(255, 352), QPointF(255, 378));
    QPainterPath arrow;
    arrow.moveTo(247, 372);
    arrow.lineTo(255, 384);
    arrow.lineTo(263, 372);
    p.drawPath(arrow);
    return pm;
}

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

QLabel* picture(QWidget* parent, const char* name, const QPixmap& pm, const QRect& r)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setPixmap(pm);
    l->setScaledContents(true);
    l->setGeometry(r);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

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
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        if (hasFocus())
            QListWidget::currentChanged(current, previous);
        else
            QAbstractItemView::currentChanged(current, previous);
    }
};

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
    std::array<BoardColour, 76> board{};
    for (const QString& item : drawnBalls)
        if (const int n = item.trimmed().toInt(); n >= 1 && n <= 75)
            board[size_t(n)] = &item == &drawnBalls.last() ? BoardColour::Yellow : BoardColour::Lime;
    return board;
}

} // namespace

TForm_sorteio::TForm_sorteio(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_sorteio"));
    setWindowTitle(QStringLiteral("Orbalume [ SORTEIO ]"));
    // The board of the numbers runs along the bottom, under the design of the draw.
    setFixedSize(820, 694);
    app::BingoState* bingo = app::bingo();
    m_draw = std::make_unique<BallDraw>(*bingo, app::programFolder());
    m_spin = std::make_unique<LuckySpin>(*bingo, *app::dm()->Database1);
    buildUi();
    sync();
    syncSpin();
}

TForm_sorteio::~TForm_sorteio()
{
    unlink();
}

void TForm_sorteio::buildUi()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(16, 36, 72));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    const char* white = "color: white; font: bold 10pt 'Arial';";

    Label_titulo = makeLabel(this, t("SORTEIO ELETRÔNICO DE PEDRAS"), {10, 6, 800, 32},
                             "color: #ffd24a; font: bold 18pt 'Arial';", "Label_titulo");
    Label_titulo->setAlignment(Qt::AlignCenter);

    Image_globo = picture(this, "Image_globo", globePixmap({320, 520}), {10, 45, 320, 520});
    cai1 = picture(this, "cai1", ballPixmap(40, QColor(40, 90, 220)), {140, 335, 40, 40});
    cai2 = picture(this, "cai2", ballPixmap(40, QColor(40, 90, 220)), {140, 380, 40, 40});
    cai3 = picture(this, "cai3", ballPixmap(40, QColor(40, 90, 220)), {140, 425, 40, 40});
    Lbl_pedra0 = numberOn(cai3, "Lbl_pedra0", 16);
    cai_pedra = picture(this, "cai_pedra", ballPixmap(72, QColor(40, 90, 220)), {124, 478, 72, 72});
    Lbl_pedra = numberOn(cai_pedra, "Lbl_pedra", 28);
    widgets::speakValue(Lbl_pedra, t("Pedra sorteada"));
    image15 = picture(this, "image15", knobPixmap(60, false, true), {230, 435, 60, 60});
    Image11 = picture(this, "Image11", knobPixmap(60, true, false), {230, 435, 60, 60});
    Lbl_liga = new ImageButton(this);
    Lbl_liga->setObjectName(QStringLiteral("Lbl_liga"));
    Lbl_liga->setPixmap(knobPixmap(60, false, false));
    Lbl_liga->setGeometry(230, 435, 60, 60);
    Lbl_liga->setMouseTracking(true);
    Lbl_liga->setToolTip(t("Clique para sortear uma pedra"));
    Lbl_liga->setAccessibleName(t("Sortear pedra"));
    Lbl_liga->setFocusPolicy(Qt::StrongFocus);
    // The highlighted and turned knobs sit over the plain one and let its clicks through.
    Image11->raise();
    image15->raise();

    ListBox1 = new DrawnBallsList(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setAccessibleName(QStringLiteral("Pedras sorteadas"));
    ListBox1->setGeometry(345, 45, 150, 530);
    ListBox1->setStyleSheet(QStringLiteral("QListWidget { background: black; color: yellow; font: bold 34px 'Arial'; }"
                                           "QListWidget::item { height: 56px; }"
                                           "QListWidget::item:selected { background: #3050a0; color: yellow; }"));

    makeLabel(this, QStringLiteral("PEDRAS SORTEADAS"), {510, 45, 150, 18}, white, "Label_qtd");
    Label106 = makeLabel(this, QStringLiteral("00"), {510, 63, 130, 64}, "color: #7CFC00; font: bold 44pt 'Arial';", "Label106");
    widgets::speakValue(Label106, QStringLiteral("Pedras sorteadas"));
    makeLabel(this, QStringLiteral("Modelo:"), {660, 70, 60, 18}, white, "Label_modelo");
    LBL_MODELOBINGO = makeLabel(this, QString(), {720, 70, 90, 18}, "color: #ffd24a; font: bold 10pt 'Arial';", "LBL_MODELOBINGO");

    B_sorteio = makeButton(this, "B_sorteio", QStringLiteral("&Voltar Pedra"), {510, 135, 140, 32});
    B_sorteio->setAccessibleName(QStringLiteral("Voltar Pedra"));
    B_exc_sorteio = makeButton(this, "B_exc_sorteio", QStringLiteral("Zerar Sorteio"), {660, 135, 140, 32});
    B_exc_sorteio->setToolTip(t("Zera todas as pedras sorteadas para começar novo sorteio!"));
    B_exc_sorteio->setAccessibleName(QStringLiteral("Zerar Sorteio"));

    Shape2 = new QFrame(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setStyleSheet(QStringLiteral("QFrame#Shape2 { border: 2px solid #ffd24a; border-radius: 4px; }"));
    Shape2->setGeometry(506, 178, 298, 35);
    CheckBox1 = checkBox(this, "CheckBox1", QString(), {516, 186, 20, 20});
    CheckBox1->setAccessibleName(t("Fazer Conferência"));
    Label_confere = makeLabel(this, t("Fazer Conferência"), {538, 186, 130, 20}, white, "Label_confere");
    btn_confer = makeButton(this, "btn_confer", t("Ver Conferência"), {668, 183, 130, 26});
    btn_confer->setAccessibleName(t("Ver Conferência"));
    LBL_TIPO_CONF = makeLabel(this, QStringLiteral("---"), {516, 214, 280, 20}, "color: #ff8080; font: bold 9pt 'Arial';",
                              "LBL_TIPO_CONF");
    Progresso_pontosSorteio = new QProgressBar(this);
    Progresso_pontosSorteio->setObjectName(QStringLiteral("Progresso_pontosSorteio"));
    Progresso_pontosSorteio->setAccessibleName(t("Progresso da Conferência"));
    Progresso_pontosSorteio->setGeometry(516, 238, 280, 18);
    Progresso_pontosSorteio->setValue(0);
    Lbl_Avisa_ganha = makeLabel(this, t("Já Há Ganhador..."), {506, 276, 298, 26}, "color: #ff4040; font: bold 14pt 'Arial';",
                                "Lbl_Avisa_ganha");
    Lbl_Avisa_ganha->setAlignment(Qt::AlignCenter);
    Check_amplia = checkBox(this, "Check_amplia", t("Ampliar Nº Sorteado"), {510, 306, 290, 22});
    Check_amplia->setStyleSheet(QString::fromLatin1(white));

    BitBtn22 = makeButton(this, "BitBtn22", QStringLiteral("GIRO DA SORTE"), {510, 334, 290, 32});
    Panel17 = new QFrame(this);
    Panel17->setObjectName(QStringLiteral("Panel17"));
    Panel17->setGeometry(510, 372, 290, 200);
    Panel17->setStyleSheet(QStringLiteral("QFrame#Panel17 { background: #0a1a38; border: 1px solid #5a7bb0; }"));
    makeLabel(Panel17, QStringLiteral("Cartela Sorteada:"), {10, 6, 200, 18}, white, "Label64");
    Label65 = makeLabel(Panel17, QStringLiteral("0"), {10, 24, 270, 54}, "color: yellow; font: bold 36pt 'Arial';", "Label65");
    widgets::speakValue(Label65, t("Cartela sorteada no giro"));
    makeLabel(Panel17, QStringLiteral("Pago:"), {10, 82, 50, 22}, white, "Label66");
    Label67 = makeLabel(Panel17, QString(), {60, 82, 100, 22}, "color: #7CFC00; font: bold 12pt 'Arial';", "Label67");
    widgets::speakValue(Label67, QStringLiteral("Pago"));
    BitBtn23 = makeButton(Panel17, "BitBtn23", QStringLiteral("S O R T E A R"), {10, 112, 180, 34});
    Image2 = new ImageButton(Panel17);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(magnifierPixmap({78, 40}));
    Image2->setGeometry(200, 108, 78, 40);
    Image2->setToolTip(QStringLiteral("Ampliar"));
    Image2->setAccessibleName(QStringLiteral("Ampliar"));
    Image2->setFocusPolicy(Qt::TabFocus);
    Check_pagas = checkBox(Panel17, "Check_pagas", QStringLiteral("Só Cartelas Pagas"), {10, 156, 200, 22});
    Check_pagas->setStyleSheet(QString::fromLatin1(white));

    Img_amplia = picture(this, "Img_amplia", ballPixmap(300, QColor(220, 40, 40)), {357, 67, 300, 300});
    Lbl_pedra_MAIOR = new QLabel(this);
    Lbl_pedra_MAIOR->setObjectName(QStringLiteral("Lbl_pedra_MAIOR"));
    Lbl_pedra_MAIOR->setGeometry(407, 126, 200, 170);
    Lbl_pedra_MAIOR->setAlignment(Qt::AlignCenter);
    Lbl_pedra_MAIOR->setStyleSheet(QStringLiteral("color: black; font: bold 133px 'Arial';"));
    widgets::speakValue(Lbl_pedra_MAIOR, t("Pedra sorteada ampliada"));
    btn_ok = makeButton(this, "btn_ok", QStringLiteral("OK!"), {475, 295, 64, 28});
    btn_ok->setAccessibleName(QStringLiteral("OK!"));

    Panel_ampliar_sort = new QFrame(this);
    Panel_ampliar_sort->setObjectName(QStringLiteral("Panel_ampliar_sort"));
    Panel_ampliar_sort->setGeometry(rect());
    Panel_ampliar_sort->setStyleSheet(QStringLiteral("QFrame#Panel_ampliar_sort { background: black; }"));
    const char* big = "color: white; font: bold 26pt 'Arial';";
    makeLabel(Panel_ampliar_sort, QStringLiteral("ACOMPANHE O"), {0, 30, 820, 44}, big, "Label_acompanhe")->setAlignment(Qt::AlignCenter);
    makeLabel(Panel_ampliar_sort, QStringLiteral("GIRO DA SORTE"), {0, 76, 820, 50}, "color: #ffd24a; font: bold 32pt 'Arial';",
              "Label_giro")
        ->setAlignment(Qt::AlignCenter);
    makeLabel(Panel_ampliar_sort, QStringLiteral("Cartela Sorteada"), {0, 150, 820, 36}, "color: white; font: bold 20pt 'Arial';",
              "Label_sorteada")
        ->setAlignment(Qt::AlignCenter);
    LBL_NUM_SORT_AMPLIAR = makeLabel(Panel_ampliar_sort, QStringLiteral("0"), {0, 190, 820, 150},
                                     "color: yellow; font: bold 120px 'Arial';", "LBL_NUM_SORT_AMPLIAR");
    widgets::speakValue(LBL_NUM_SORT_AMPLIAR, QStringLiteral("Cartela Sorteada"));
    LBL_NUM_SORT_AMPLIAR->setAlignment(Qt::AlignCenter);
    makeLabel(Panel_ampliar_sort, QStringLiteral("Pago:"), {250, 360, 140, 50}, big, "Label_pago");
    LBL_PAGO_AMPLI = makeLabel(Panel_ampliar_sort, QString(), {400, 360, 200, 50}, "color: #7CFC00; font: bold 26pt 'Arial';",
                               "LBL_PAGO_AMPLI");
    BitBtn1 = makeButton(Panel_ampliar_sort, "BitBtn1", QStringLiteral("S O R T E A R"), {310, 440, 200, 44});
    Image3 = new ImageButton(Panel_ampliar_sort);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setPixmap(app::closePixmap());
    Image3->setGeometry(770, 10, 40, 40);
    Image3->setToolTip(QStringLiteral("Fechar"));
    Image3->setAccessibleName(QStringLiteral("Fechar"));
    Image3->setFocusPolicy(Qt::TabFocus);
    Panel_ampliar_sort->hide();

    // Which numbers came out, asked from the keyboard as in the verification; read-only here.
    Board = new BoardGrid(this, 25, QStringLiteral("Quadro de pedras"));
    Board->move(10, 594);
    {
        QFont number(QStringLiteral("Arial"));
        number.setBold(true);
        number.setPixelSize(14);
        Board->arrange(30, 32, boardBallPixmap(30, QColor(90, 90, 110), QColor(10, 10, 25), QColor(60, 60, 80)), number);
    }
    Panel_ampliar_sort->raise();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    m_blink = new QTimer(this);

    for (QPushButton* b : {BitBtn22, BitBtn23, BitBtn1})
        b->setAccessibleName(b->text());
    setTabOrder(Lbl_liga, B_sorteio);
    setTabOrder(B_sorteio, B_exc_sorteio);
    setTabOrder(B_exc_sorteio, CheckBox1);
    setTabOrder(CheckBox1, btn_confer);
    setTabOrder(btn_confer, Check_amplia);
    setTabOrder(Check_amplia, BitBtn22);
    setTabOrder(BitBtn22, BitBtn23);
    setTabOrder(BitBtn23, Image2);
    setTabOrder(Image2, Check_pagas);
    setTabOrder(Check_pagas, ListBox1);
    setTabOrder(ListBox1, Board);

    connect(Lbl_liga, &ImageButton::clicked, this, &TForm_sorteio::Lbl_ligaClick);
    connect(Lbl_liga, &ImageButton::mouseMoved, this, &TForm_sorteio::Lbl_ligaMouseMove);
    connect(Timer1, &QTimer::timeout, this, &TForm_sorteio::Timer1Timer);
    connect(Timer3, &QTimer::timeout, this, &TForm_sorteio::Timer3Timer);
    connect(m_blink, &QTimer::timeout, this, [this] { Lbl_Avisa_ganha->setVisible(!Lbl_Avisa_ganha->isVisible()); });
    connect(B_sorteio, &QPushButton::clicked, this, &TForm_sorteio::B_sorteioClick);
    connect(B_exc_sorteio, &QPushButton::clicked, this, &TForm_sorteio::B_exc_sorteioClick);
    connect(CheckBox1, &QCheckBox::clicked, this, &TForm_sorteio::CheckBox1MouseUp);
    connect(btn_confer, &QPushButton::clicked, this, &TForm_sorteio::btn_conferClick);
    connect(Check_amplia, &QCheckBox::clicked, this, &TForm_sorteio::Check_ampliaMouseUp);
    connect(btn_ok, &QPushButton::clicked, this, &TForm_sorteio::btn_okClick);
    connect(BitBtn22, &QPushButton::clicked, this, &TForm_sorteio::BitBtn22Click);
    connect(BitBtn23, &QPushButton::clicked, this, &TForm_sorteio::BitBtn23Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_sorteio::BitBtn23Click);
    connect(Image2, &ImageButton::clicked, this, &TForm_sorteio::Image2Click);
    connect(Image3, &ImageButton::clicked, this, &TForm_sorteio::Image3Click);
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) { m_draw->select(row); });
    for (ImageButton* b : {Lbl_liga, Image2, Image3})
        b->installEventFilter(this);
}

void TForm_sorteio::sync()
{
    const DrawView& v = m_draw->view();
    QStringList shown;
    for (int i = 0; i < ListBox1->count(); ++i)
        shown << ListBox1->item(i)->text();
    if (shown != v.drawnBalls) {
        const QSignalBlocker block(ListBox1);
        ListBox1->clear();
        ListBox1->addItems(v.drawnBalls);
        for (int i = 0; i < ListBox1->count(); ++i)
            ListBox1->item(i)->setSizeHint(QSize(0, 56));
    }
    if (ListBox1->currentRow() != v.selected) {
        const QSignalBlocker block(ListBox1);
        ListBox1->setCurrentRow(v.selected);
        if (v.selected >= 0)
            ListBox1->scrollToItem(ListBox1->item(v.selected));
    }
    Board->showBoard(boardOf(v.drawnBalls));
    Label106->setText(v.drawnCount);
    Lbl_pedra->setText(v.ball);
    Lbl_pedra->setVisible(v.ballVisible);
    Lbl_pedra0->setText(v.fallingBall);
    Lbl_pedra0->setVisible(v.fallingBallVisible);
    cai1->setVisible(v.fall1);
    cai2->setVisible(v.fall2);
    cai3->setVisible(v.fall3);
    cai_pedra->setVisible(v.ballLanded);
    image15->setVisible(v.knobTurned);
    Image11->setVisible(v.knobHighlighted && !v.knobTurned);
    Img_amplia->setVisible(v.enlargedShown);
    Lbl_pedra_MAIOR->setVisible(v.enlargedShown);
    btn_ok->setVisible(v.enlargedShown);
    Lbl_pedra_MAIOR->setText(v.enlargedBall);
    if (v.enlargedShown) {
        Img_amplia->raise();
        Lbl_pedra_MAIOR->raise();
        btn_ok->raise();
    }
    Check_amplia->setChecked(v.enlargeOn);
    if (v.fallInterval > 0 && !Timer1->isActive())
        Timer1->start(v.fallInterval);
    else if (v.fallInterval == 0)
        Timer1->stop();
    CheckBox1->setChecked(v.linked);
    CheckBox1->setEnabled(v.linkEnabled);
    LBL_TIPO_CONF->setText(v.controlType);
    LBL_TIPO_CONF->setVisible(v.controlTypeVisible);
    btn_confer->setVisible(v.verificationButtonVisible);
    Progresso_pontosSorteio->setVisible(v.progressVisible);
    Shape2->resize(Shape2->width(), v.linkPanelHeight);
    if (!m_blink->isActive())
        Lbl_Avisa_ganha->setVisible(v.winnerBannerVisible);
    LBL_MODELOBINGO->setText(v.modelText);
}

void TForm_sorteio::syncSpin()
{
    const SpinView& s = m_spin->view();
    Panel17->setVisible(s.panelVisible);
    BitBtn22->setText(s.toggleCaption);
    BitBtn22->setAccessibleName(s.toggleCaption);
    Label65->setText(s.cardNumber);
    Label67->setText(s.paidText);
    LBL_NUM_SORT_AMPLIAR->setText(s.cardNumber);
    LBL_PAGO_AMPLI->setText(s.paidText);
    if (s.spinInterval > 0 && !Timer3->isActive())
        Timer3->start(s.spinInterval);
    else if (s.spinInterval == 0)
        Timer3->stop();
    if (s.fullPanel != Panel_ampliar_sort->isVisible())
        setFullPanel(s.fullPanel);
}

void TForm_sorteio::setFullPanel(bool on)
{
    Panel_ampliar_sort->setGeometry(rect());
    Panel_ampliar_sort->setVisible(on);
    if (on)
        Panel_ampliar_sort->raise();
    // Without its border the window is all panel; a flag change hides it, so show it again.
    const bool visible = isVisible();
    setWindowFlag(Qt::FramelessWindowHint, on);
    if (visible)
        show();
}

void TForm_sorteio::tell(const DrawOutcome& o)
{
    sync();
    showBoxes(o.notices);
    sync();
}

void TForm_sorteio::showBoxes(const QList<Notice>& notices)
{
    ++m_boxesOpen;
    showNotices(notices);
    --m_boxesOpen;
    sayPending();
}

void TForm_sorteio::say(QWidget* control, const QString& words)
{
    m_pending = {control, words};
}

void TForm_sorteio::sayPending()
{
    // A screen reader would speak over the box the operator is reading; the words wait for it
    // to close. The ball lands on a timer, so a box opened meanwhile may still be open.
    const QWidget* modal = QApplication::activeModalWidget();
    if (!m_pending.control || m_boxesOpen > 0 || (modal && modal != this))
        return;
    announce(m_pending.control, m_pending.words);
    m_pending = {};
}

// ---- handlers ----

void TForm_sorteio::Lbl_ligaClick()
{
    tell(m_draw->turnKnob(askThroughDialogs()));
}

void TForm_sorteio::Lbl_ligaMouseMove()
{
    m_draw->highlightKnob();
    sync();
}

void TForm_sorteio::Timer1Timer()
{
    const DrawOutcome o = m_draw->fallStep();
    if (o.done) {
        // The ball has landed: told on the knob that drew it, as the screen shows it.
        sync();
        say(Lbl_liga, spokenValue(Lbl_pedra) + QStringLiteral(". ") + spokenValue(Label106));
    }
    tell(o);
}

void TForm_sorteio::B_sorteioClick()
{
    const DrawView& v = m_draw->view();
    const QString ball = v.selected >= 0 && v.selected < v.drawnBalls.size() ? v.drawnBalls.at(v.selected).trimmed() : QString();
    const DrawOutcome o = m_draw->takeBackSelected(askThroughDialogs());
    if (o.done) {
        sync();
        say(B_sorteio, QStringLiteral("Pedra retirada: ") + ball + QStringLiteral(". ") + spokenValue(Label106));
    }
    tell(o);
}

void TForm_sorteio::B_exc_sorteioClick()
{
    tell(m_draw->zeroDraw(askThroughDialogs()));
    if (!m_draw->view().winnerBannerVisible) {
        m_blink->stop();
        Lbl_Avisa_ganha->hide();
    }
}

void TForm_sorteio::CheckBox1MouseUp()
{
    if (CheckBox1->isChecked() && !m_verification) {
        m_verification = new VerificationWindow(this);
        Verification* conf = m_verification->verification();
        if (!conf || draw::runningVerification() != conf) {
            // Without its own verification the draw cannot link.
            delete m_verification;
            m_verification = nullptr;
            sync();
            return;
        }
        conf->addListener(this);
        const DrawOutcome on = m_draw->linkOn();
        tell(on);
        if (on.showVerification) {
            m_verification->exec();
            tell(m_draw->afterOptions(false));
        }
    } else if (!CheckBox1->isChecked()) {
        unlink();
    }
    sync();
}

void TForm_sorteio::unlink()
{
    if (!m_verification)
        return;
    m_draw->linkOff();
    if (Verification* conf = m_verification->verification())
        conf->removeListener(this);
    m_blink->stop();
    delete m_verification;
    m_verification = nullptr;
}

void TForm_sorteio::btn_conferClick()
{
    if (!m_verification)
        return;
    m_verification->exec();
    tell(m_draw->afterOptions(true));
}

void TForm_sorteio::Check_ampliaMouseUp()
{
    tell(m_draw->setEnlarge(Check_amplia->isChecked()));
}

void TForm_sorteio::btn_okClick()
{
    m_draw->closeEnlarged();
    sync();
}

void TForm_sorteio::BitBtn22Click()
{
    const DrawOutcome o = m_spin->togglePanel();
    showBoxes(o.notices);
    syncSpin();
}

void TForm_sorteio::BitBtn23Click()
{
    const DrawOutcome o = m_spin->startSpin(Check_pagas->isChecked());
    syncSpin();
    showBoxes(o.notices);
}

void TForm_sorteio::Timer3Timer()
{
    const DrawOutcome o = m_spin->spinTick(Check_pagas->isChecked());
    syncSpin();
    showBoxes(o.notices);
}

void TForm_sorteio::Image2Click()
{
    m_spin->enlargePanel();
    syncSpin();
}

void TForm_sorteio::Image3Click() { close(); }

void TForm_sorteio::FormShow()
{
    if (app::bingo())
        app::bingo()->VerificarBaseCartelas();
    m_draw->prepareShow();
    sync();
    Lbl_liga->setFocus();
}

// ---- listener ----

void TForm_sorteio::progressChanged(int value, int maximum)
{
    Progresso_pontosSorteio->setMaximum(std::max(maximum, 1));
    Progresso_pontosSorteio->setValue(std::clamp(value, 0, std::max(maximum, 1)));
    if (Progresso_pontosSorteio->isVisible())
        Progresso_pontosSorteio->repaint();
}

void TForm_sorteio::winnerBanner(bool blinking)
{
    m_draw->winnerShown(blinking);
    if (blinking) {
        Lbl_Avisa_ganha->show();
        if (!m_blink->isActive())
            m_blink->start(300);
    } else {
        m_blink->stop();
        Lbl_Avisa_ganha->hide();
    }
}

// ---- window ----

void TForm_sorteio::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

bool TForm_sorteio::eventFilter(QObject* o, QEvent* e)
{
    if (auto* b = qobject_cast<ImageButton*>(o); b && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && b->isEnabled()) {
            emit b->clicked();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TForm_sorteio::done(int r)
{
    if (m_spin->foldPanel()) {
        syncSpin();
        return;
    }
    QList<Notice> notices;
    if (!m_draw->mayClose(notices)) {
        showBoxes(notices);
        return;
    }
    Timer1->stop();
    Timer3->stop();
    unlink();
    QDialog::done(r);
}

} // namespace orb::draw
