#include "designer/windows/designerwindow.h"

#include "app/bingostate.h"
#include "app/programfolder.h"
#include "app/tdm.h"
#include "app/windows/mainwindow.h"
#include "app/windows/windowregistry.h"
#include "cards/readyprint.h"
#include "designer/windows/barcodewidget.h"
#include "designer/windows/designercontrols.h"
#include "platform/services/notice.h"
#include "platform/storage/database.h"
#include "platform/storage/dataset.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/choice.h"
#include "platform/widgets/choicebox.h"
#include "platform/widgets/menubutton.h"
#include "platform/widgets/spoken.h"
#include "platform/widgets/valuelabel.h"
#include "posprint/positionedprint.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImageReader>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBrowser>
#include <QToolButton>
#include <QWheelEvent>

namespace orb::designer {

using namespace orb::platform;
using widgets::onChosen;
using app::bingo;

namespace {

PositionedPrintFinder& printFinder()
{
    static PositionedPrintFinder finder;
    return finder;
}

constexpr const char* VideoAulasPagina = "https://www.orbalume.com.br/videoaulas/personalizador";
constexpr int GridLineColour = 15593454;

template <typename W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLabel* label(QWidget* parent, const QString& text, const QRect& r, const char* name = nullptr)
{
    auto* l = new QLabel(text, parent);
    if (name)
        named(l, name);
    l->setGeometry(r);
    return l;
}

QLineEdit* numberEdit(QWidget* parent, const char* name, const QString& text, const QRect& r)
{
    auto* e = named(new QLineEdit(text, parent), name);
    e->setGeometry(r);
    // Whole numbers only, a leading minus allowed: positions may go past the page's edges.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,5}")), e));
    return e;
}

QComboBox* sizeBox(QWidget* parent, const char* name, const QStringList& sizes, const QString& text, const QRect& r)
{
    auto* c = named(new QComboBox(parent), name);
    c->setEditable(true);
    c->addItems(sizes);
    c->setEditText(text);
    c->lineEdit()->setValidator(new QIntValidator(0, 999, c));
    c->setGeometry(r);
    return c;
}

std::optional<int> number(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

QToolButton* pictureButton(QWidget* parent, const char* name, const QString& text, const QString& hint, const QRect& r)
{
    auto* b = named(new QToolButton(parent), name);
    widgets::pressOnEnter(b);
    b->setText(text);
    b->setToolTip(hint);
    // Spoken as the word on it, which voice control users say, with the hint after it where
    // the hint adds to it; a symbol is spoken by its hint alone.
    if (!widgets::hasWords(text) || hint.contains(text, Qt::CaseInsensitive))
        b->setAccessibleName(hint.isEmpty() ? text : hint);
    else
        b->setAccessibleName(hint.isEmpty() ? text : text + QStringLiteral(": ") + hint);
    b->setGeometry(r);
    return b;
}

const QStringList GridSizes = {"0", "8", "10", "11", "12", "13", "14", "16", "18", "20", "22"};

} // namespace

void setPositionedPrintFinder(PositionedPrintFinder finder) { printFinder() = std::move(finder); }

// ---------------------------------------------------------------------------

TForm_pos::TForm_pos(QWidget* parent, DesignerOptions options) : QDialog(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("TForm_pos"));
    setWindowTitle(m_options.caption);
    setAccessibleName(windowTitle());
    resize(1160, 760);
    setStyleSheet(QStringLiteral("TForm_pos { background: #d4d0c8; }"));
    buildToolbar();
    buildSurface();
    buildGuides();
    buildPanels();
    buildMenu();
    if (m_options.isModule())
        moduleMenu();
}

TForm_pos::~TForm_pos() = default;

void TForm_pos::moduleMenu()
{
    // The package's pictures cannot be replaced or removed, and its help travels elsewhere.
    ObterImagem1->setEnabled(false);
    RemoverImagem1->setEnabled(false);
    const QList<QAction*> items = Pop->actions();
    for (int i = 0; i < items.size(); ++i) {
        QAction* a = items.at(i);
        const QString text = a->text();
        if (text.startsWith(QLatin1String("Como ")) || text.startsWith(QLatin1String("Ajuda ")))
            a->setEnabled(false);
        if (text == QStringLiteral("Transferir Impressão p/ Outro Computador")) {
            if (i + 1 < items.size() && items.at(i + 1)->isSeparator())
                Pop->removeAction(items.at(i + 1));
            Pop->removeAction(a);
            delete a;
        }
    }
}

void TForm_pos::buildToolbar()
{
    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setGeometry(0, 0, 1160, 56);
    Panel1->setFrameShape(QFrame::StyledPanel);
    QWidget* p = Panel1;
    label(p, QStringLiteral("Prêmios:"), {4, 4, 60, 16});
    LBL_PREMIO = label(p, QString(), {64, 4, 30, 16}, "LBL_PREMIO");
    widgets::speakValue(LBL_PREMIO, QStringLiteral("Prêmios"));
    label(p, QStringLiteral("Grade:"), {4, 26, 40, 20});
    CMB_PREMIO = named(new QComboBox(p), "CMB_PREMIO");
    CMB_PREMIO->setGeometry(44, 26, 56, 24);
    CMB_PREMIO->installEventFilter(this);

    label(p, QStringLiteral("Cor Nº Cartela"), {106, 2, 90, 14});
    ColorBox2 = new ColorBox(p, "ColorBox2");
    ColorBox2->setGeometry(106, 26, 90, 24);

    label(p, QStringLiteral("Cabeçalho"), {202, 2, 70, 14});
    cmb_fontecab = sizeBox(p, "cmb_fontecab", GridSizes + QStringList{"24"}, QStringLiteral("0"), {202, 26, 46, 24});
    ED_POS_CAB_LIN = numberEdit(p, "ED_POS_CAB_LIN", QStringLiteral("000"), {250, 26, 40, 24});
    up_cab2 = named(new UpDown(Qt::Vertical, 0, 1128, -1, p), "up_cab2");
    up_cab2->setGeometry(290, 26, 14, 24);
    ED_POS_CAB_COL = numberEdit(p, "ED_POS_CAB_COL", QStringLiteral("000"), {306, 26, 40, 24});
    up_cab = named(new UpDown(Qt::Horizontal, 0, 800, 1, p), "up_cab");
    up_cab->setGeometry(346, 26, 28, 24);

    label(p, QStringLiteral("Rodapé"), {380, 2, 70, 14});
    cmb_fonterod = sizeBox(p, "cmb_fonterod", GridSizes + QStringList{"24"}, QStringLiteral("0"), {380, 26, 46, 24});
    ED_POS_ROD_LIN = numberEdit(p, "ED_POS_ROD_LIN", QStringLiteral("000"), {428, 26, 40, 24});
    UP_ROD2 = named(new UpDown(Qt::Vertical, 0, 1128, -1, p), "UP_ROD2");
    UP_ROD2->setGeometry(468, 26, 14, 24);
    ED_POS_ROD_COL = numberEdit(p, "ED_POS_ROD_COL", QStringLiteral("000"), {484, 26, 40, 24});
    up_rod = named(new UpDown(Qt::Horizontal, 0, 800, 1, p), "up_rod");
    up_rod->setGeometry(524, 26, 28, 24);

    label(p, QStringLiteral("Coluna"), {560, 2, 60, 14});
    CMB_COL = named(new QComboBox(p), "CMB_COL");
    CMB_COL->addItems({"B-1", "I-2", "N-3", "G-4", "O-5", "TD"});
    CMB_COL->setGeometry(560, 26, 52, 24);
    ED_COL = numberEdit(p, "ED_COL", QStringLiteral("000"), {614, 26, 40, 24});
    UpDown1 = named(new UpDown(Qt::Horizontal, 0, 1200, 1, p), "UpDown1");
    UpDown1->setGeometry(654, 26, 28, 24);
    label(p, QStringLiteral("Linha"), {688, 2, 60, 14});
    CMB_LIN = named(new QComboBox(p), "CMB_LIN");
    CMB_LIN->setGeometry(688, 26, 46, 24);
    ED_LIN = numberEdit(p, "ED_LIN", QStringLiteral("000"), {736, 26, 40, 24});
    UpDown2 = named(new UpDown(Qt::Vertical, 0, 1200, -1, p), "UpDown2");
    UpDown2->setGeometry(776, 26, 14, 24);

    label(p, QStringLiteral("Fonte / Cor"), {796, 2, 90, 14});
    cmb_fonte = sizeBox(p, "cmb_fonte", GridSizes, QStringLiteral("0"), {796, 26, 46, 24});
    ColorBox1 = new ColorBox(p, "ColorBox1");
    ColorBox1->setGeometry(844, 26, 90, 24);

    LBL_DISP = label(p, QString(), {940, 2, 80, 16}, "LBL_DISP");
    LBL_FORMATO = label(p, QString(), {940, 18, 80, 16}, "LBL_FORMATO");
    LBL_TIPOCHANCE = label(p, QString(), {940, 34, 80, 16}, "LBL_TIPOCHANCE");
    Image58 = pictureButton(p, "Image58", QStringLiteral("Imprimir"), QStringLiteral("INICIAR IMPRESSÃO"), {1020, 4, 60, 24});
    BTn_SALVAR = widgets::makeButton(p, "BTn_SALVAR", QStringLiteral("Salvar"), {1020, 30, 60, 24});
    BTn_SALVAR->setEnabled(false);
    btn_opcao = widgets::makeButton(p, "btn_opcao", QStringLiteral("Opções"), {1084, 4, 60, 24});
    btn_opcao->setToolTip(QStringLiteral("Veja outros recursos e Ajuda aqui...."));
    Image54 = pictureButton(p, "Image54", QStringLiteral("Sair"), QStringLiteral("Sair do Personalizador"), {1084, 30, 60, 24});

    // The captions above the toolbar say what each box is; a screen reader hears the same.
    const std::pair<QWidget*, const char*> spoken[] = {
        {CMB_PREMIO, "Grade"}, {ColorBox2, "Cor Nº Cartela"},
        {cmb_fontecab, "Tamanho da fonte do cabeçalho"}, {ED_POS_CAB_LIN, "Cabeçalho: linha"}, {up_cab2, "Cabeçalho: mover na vertical"},
        {ED_POS_CAB_COL, "Cabeçalho: coluna"}, {up_cab, "Cabeçalho: mover na horizontal"},
        {cmb_fonterod, "Tamanho da fonte do rodapé"}, {ED_POS_ROD_LIN, "Rodapé: linha"}, {UP_ROD2, "Rodapé: mover na vertical"},
        {ED_POS_ROD_COL, "Rodapé: coluna"}, {up_rod, "Rodapé: mover na horizontal"},
        {CMB_COL, "Coluna"}, {ED_COL, "Coluna: posição"}, {UpDown1, "Coluna: mover na horizontal"},
        {CMB_LIN, "Linha"}, {ED_LIN, "Linha: posição"}, {UpDown2, "Linha: mover na vertical"},
        {cmb_fonte, "Fonte dos números"}, {ColorBox1, "Cor dos números"}, {BTn_SALVAR, "Salvar"}, {btn_opcao, "Opções"}};
    for (const auto& [w, name] : spoken) {
        if (auto* box = qobject_cast<QComboBox*>(w))
            widgets::speakCaption(box, QString::fromUtf8(name));
        else
            w->setAccessibleName(QString::fromUtf8(name));
    }

    // Disabled until the first prize is loaded.
    for (QWidget* w : std::initializer_list<QWidget*>{btn_opcao, cmb_fonte, cmb_fontecab, cmb_fonterod, ED_POS_CAB_LIN,
                                                      ED_POS_CAB_COL, ED_POS_ROD_LIN, ED_POS_ROD_COL, up_cab, up_cab2,
                                                      up_rod, UP_ROD2, CMB_COL, CMB_LIN, ED_COL, ED_LIN, UpDown1, UpDown2})
        w->setEnabled(false);

    connect(CMB_PREMIO, &QComboBox::activated, this, [this] {
        // The prize being left is saved first, whether picked by mouse or keyboard.
        if (salvarPendente() && m_d && m_d->currentIndex >= 0)
            BTn_SALVARClick();
        CMB_PREMIOSelect();
        CMB_PREMIOCloseUp();
    });
    connect(BTn_SALVAR, &QPushButton::clicked, this, &TForm_pos::BTn_SALVARClick);
    connect(ColorBox1, &QComboBox::activated, this, &TForm_pos::ColorBox1Select);
    connect(ColorBox2, &QComboBox::activated, this, &TForm_pos::ColorBox2Select);
    connect(cmb_fonte, &QComboBox::activated, this, &TForm_pos::CMB_FONTESelect);
    connect(cmb_fonte, &QComboBox::editTextChanged, this, [this] { enableSave(); });
    connect(cmb_fontecab, &QComboBox::activated, this, &TForm_pos::cmb_fontecabSelect);
    connect(cmb_fonterod, &QComboBox::activated, this, &TForm_pos::cmb_fonterodSelect);
    connect(cmb_fontecab, &QComboBox::editTextChanged, this, [this] { enableSave(); });
    connect(cmb_fonterod, &QComboBox::editTextChanged, this, [this] { enableSave(); });
    connect(CMB_COL, &QComboBox::activated, this, [this] {
        CMB_COLSelect();
        const QSignalBlocker b(CMB_LIN);
        CMB_LIN->setCurrentIndex(0);   // CMB_COLCloseUp
    });
    connect(CMB_LIN, &QComboBox::activated, this, [this] {
        CMB_LINSelect();
        const QSignalBlocker b(CMB_COL);
        CMB_COL->setCurrentIndex(0);   // CMB_LINCloseUp
    });
    connect(ED_COL, &QLineEdit::textChanged, this, &TForm_pos::ED_COLChange);
    connect(ED_LIN, &QLineEdit::textChanged, this, &TForm_pos::ED_LINChange);
    connect(UpDown1, &UpDown::clicked, this, &TForm_pos::UpDown1Click);
    connect(UpDown2, &UpDown::clicked, this, &TForm_pos::UpDown2Click);
    const std::pair<UpDown*, QLineEdit*> cardUpDowns[] = {
        {up_cab, ED_POS_CAB_COL}, {up_cab2, ED_POS_CAB_LIN}, {up_rod, ED_POS_ROD_COL}, {UP_ROD2, ED_POS_ROD_LIN}};
    for (auto [u, e] : cardUpDowns) {
        connect(u, &UpDown::clicked, this, [u, e] { e->setText(QString::number(u->position())); });
        connect(e, &QLineEdit::textChanged, this, [this, u, e] {
            enableSave();
            if (const auto v = number(e->text())) {
                u->setPosition(*v);
                Ativa_cab_rod();
            }
        });
    }
    connect(Image58, &QToolButton::clicked, this, &TForm_pos::Image58Click);
    connect(Image54, &QToolButton::clicked, this, &TForm_pos::close);
}

void TForm_pos::buildSurface()
{
    ScrollBox1 = named(new QScrollArea(this), "ScrollBox1");
    ScrollBox1->setGeometry(-2, 76, 1150, 620);
    ScrollBox1->setAccessibleName(QStringLiteral("Folha da cartela"));
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->verticalScrollBar()->setSingleStep(10);
    ScrollBox1->viewport()->installEventFilter(this);
    Panel3 = named(new QWidget, "Panel3");
    Panel3->setFixedSize(1150, 1180);
    Panel3->setAutoFillBackground(true);
    QPalette pal = Panel3->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Panel3->setPalette(pal);
    ScrollBox1->setWidget(Panel3);
    Panel3->installEventFilter(this);

    IMG_FUNDOA4 = label(Panel3, QString(), {0, 0, 794, 1123}, "IMG_FUNDOA4");
    img_fundoA5 = label(Panel3, QString(), {0, 0, 559, 794}, "img_fundoA5");
    IMG_FUNDOA4->hide();
    img_fundoA5->hide();

    // The design grid: a screen aid, never printed.
    gradeNota = label(Panel3,
                      QStringLiteral("Essa seqüência numérica, como também seu formato numérico são apenas elementos visuais e "
                                     "não sairão impressos."),
                      {40, 2, 700, 14});
    gradeNota->setStyleSheet(QStringLiteral("color: grey;"));
    auto line = [this](const QString& name, const QRect& r) {
        auto* s = new Shape(Panel3, "", QColor(), Qt::NoPen, fromBgr(GridLineColour));
        s->setObjectName(name);
        s->setGeometry(r);
        s->setAttribute(Qt::WA_TransparentForMouseEvents);
        gradeLinhas << s;
    };
    for (int i = 0, x = 38; x <= 1121; ++i, x += 19)
        line(i < 41 ? QStringLiteral("SH%1").arg(i + 1) : QStringLiteral("Shape%1").arg(130 + i - 41), {x, 0, 1, 1180});
    for (int i = 0; i < 58; ++i)
        line(QStringLiteral("SV%1").arg(i + 1), {0, 37 + i * 19, 1150, 1});

    Shape_linha1 = new Shape(Panel3, "Shape_linha1", Qt::red, Qt::NoPen, Qt::red);
    shape_linha2 = new Shape(Panel3, "shape_linha2", Qt::red, Qt::NoPen, Qt::red);
    ShapeFundo_dir = new Shape(Panel3, "ShapeFundo_dir", Qt::gray, Qt::NoPen, QColor(0xd4, 0xd0, 0xc8));
    ShapeFundo_inf = new Shape(Panel3, "ShapeFundo_inf", Qt::gray, Qt::NoPen, QColor(0xd4, 0xd0, 0xc8));
    Shape_limite_regua_a4Hor = new Shape(this, "Shape_limite_regua_a4Hor", Qt::gray, Qt::NoPen, QColor(0xd4, 0xd0, 0xc8));
    Shape_limite_regua_a4Hor->setGeometry(807, 57, 341, 20);

    // The fifteen grids, one label per column and row; rows the model does not use stay hidden.
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(27);
    for (int g = 1; g <= 15; ++g)
        for (int k = 1; k <= 5; ++k)
            for (int r = 1; r <= 5; ++r) {
                const QString name = g == 1 ? QStringLiteral("LBL_C%1_%2").arg(k).arg(r)
                                            : QStringLiteral("LBL%1_C%2_%3").arg(g).arg(k).arg(r);
                auto* l = new QLabel(QStringLiteral("%1").arg((k - 1) * rowsOfModel(20) + r, 2, 10, QLatin1Char('0')), Panel3);
                l->setObjectName(name);
                l->setGeometry(0, 0, 30, 30);
                l->setAlignment(Qt::AlignCenter);
                l->setFont(arial);
                l->setAttribute(Qt::WA_TransparentForMouseEvents);
                l->hide();
                m_labels[size_t(g)][size_t(k)][size_t(r)] = l;
            }

    QFont cab(QStringLiteral("Arial"));
    cab.setPixelSize(29);
    Cartela_cab = named(new DragLabel(QStringLiteral("000000"), Panel3), "Cartela_cab");
    Cartela_cab->setFont(cab);
    cab.setPixelSize(27);
    Cartela_rod = named(new DragLabel(QStringLiteral("000000"), Panel3), "Cartela_rod");
    Cartela_rod->setFont(cab);
    widgets::speakValue(Cartela_cab, QStringLiteral("Cabeçalho"));
    widgets::speakValue(Cartela_rod, QStringLiteral("Rodapé"));
    for (DragLabel* l : {Cartela_cab, Cartela_rod}) {
        l->setAlignment(Qt::AlignCenter);
        l->setCursor(Qt::SizeAllCursor);
        l->adjustSize();
        l->hide();
    }
    auto cardDrag = [this](DragLabel* l, int* flag, QLineEdit* left, QLineEdit* top) {
        l->handlers.press = [this, flag](Qt::MouseButton, QPoint at) {
            m_mouseAnterior = at;
            *flag = 1;
        };
        l->handlers.move = [this, flag, left, top](QPoint at) {
            if (*flag != 1)
                return;
            if (at.x() != m_mouseAnterior.x())
                left->setText(QString::number(number(left->text()).value_or(0) + at.x() - m_mouseAnterior.x()));
            if (at.y() != m_mouseAnterior.y())
                top->setText(QString::number(number(top->text()).value_or(0) + at.y() - m_mouseAnterior.y()));
            m_mouseAnterior = at;
        };
        l->handlers.release = [flag](QPoint) { *flag = 0; };
    };
    cardDrag(Cartela_cab, &m_arrastandoCab, ED_POS_CAB_COL, ED_POS_CAB_LIN);
    cardDrag(Cartela_rod, &m_arrastandoRod, ED_POS_ROD_COL, ED_POS_ROD_LIN);

    IMG_CODBARRA1 = label(Panel3, QString(), {0, 0, 66, 33}, "IMG_CODBARRA1");
    IMG_CODBARRA2 = label(Panel3, QString(), {0, 0, 66, 25}, "IMG_CODBARRA2");
    {
        // The pictures stand for a barcode of a six-digit card number.
        BarcodeProperties p;
        p.setTipo(TBarCodeTipo::btCode2e5I);
        p.Texto = QStringLiteral("000001");
        p.Esquerda = 0;
        p.Superior = 0;
        p.Altura = 33;
        QImage img(63, 33, QImage::Format_RGB32);
        QPainter painter(&img);
        drawBarcode(painter, p, 33);
        painter.end();
        for (QLabel* l : {IMG_CODBARRA1, IMG_CODBARRA2}) {
            l->setPixmap(QPixmap::fromImage(img));
            l->setScaledContents(true);
            l->hide();
        }
    }
    QFont conf(QStringLiteral("Arial"));
    for (int i = 1; i <= 25; ++i) {
        L_A[size_t(i)] = label(Panel3, QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), {0, 0, 24, 18},
                               QStringLiteral("L_A%1").arg(i).toLatin1().constData());
        L_A[size_t(i)]->setAlignment(Qt::AlignCenter);
        L_A[size_t(i)]->setFont(conf);
        L_A[size_t(i)]->hide();
    }

    LBL_NOMETIPO = label(Panel3, QString(), {0, 0, 200, 14}, "LBL_NOMETIPO");
    LBL_NOMETIPO->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    LBL_NOMETIPO->hide();

    shp_quadroC = new Shape(Panel3, "shp_quadroC", Qt::red, Qt::DotLine);
    shp_quadroC2 = new Shape(Panel3, "shp_quadroC2", fromBgr(15000804), Qt::DotLine);
    shp_quadroC2->setCursor(Qt::SizeAllCursor);
    shp_quadroC->hide();
    shp_quadroC2->hide();

    shp_quadroC->handlers.press = [this](Qt::MouseButton button, QPoint at) {
        if (button == Qt::RightButton) {
            {
                const QSignalBlocker b1(CMB_COL), b2(CMB_LIN);
                CMB_COL->setCurrentIndex(5);
                CMB_LIN->setCurrentIndex(CMB_LIN->count() - 1);
            }
            m_d->col.item = 5;
            m_d->lin.item = m_d->rows();
            Ativar_cor_col(m_d->IndicePremio());
            recordHighlight();
            primeColumnTD();
            primeRowTD();
            CMB_COL->setFocus();
        }
        m_mouseAnterior = at;
        m_arrastandoQuadro = 1;
    };
    shp_quadroC->handlers.move = [this](QPoint at) {
        if (!m_d || (!m_d->colTD() && !m_d->linTD())) {
            shp_quadroC->unsetCursor();
            return;
        }
        shp_quadroC->setCursor(Qt::SizeAllCursor);
        if (m_arrastandoQuadro != 1)
            return;
        if (!m_d->colTD()) {
            const QSignalBlocker b(CMB_COL);
            CMB_COL->setCurrentIndex(5);
            m_d->col.item = 5;
            primeColumnTD();
        }
        if (!m_d->linTD()) {
            const QSignalBlocker b(CMB_LIN);
            CMB_LIN->setCurrentIndex(CMB_LIN->count() - 1);
            m_d->lin.item = m_d->rows();
            primeRowTD();
        }
        MoverPremio(at);
    };
    shp_quadroC->handlers.release = [this](QPoint) {
        m_arrastandoQuadro = 0;
        shp_quadroC->unsetCursor();
    };
    shp_quadroC2->handlers.press = [this](Qt::MouseButton, QPoint at) {
        m_mouseAnterior = at;
        m_arrastandoQuadro = 1;
    };
    shp_quadroC2->handlers.move = [this](QPoint at) {
        if (m_d && !(m_d->colTD() && m_d->linTD()))
            MoverPremio2(at);
    };
    shp_quadroC2->handlers.release = [this](QPoint) { m_arrastandoQuadro = 0; };
}

void TForm_pos::buildGuides()
{
    Regua_hor = new Ruler(this, "Regua_hor", Qt::Horizontal, topRulerTicks(), topRulerLabels());
    Regua_hor->setGeometry(0, 57, 1148, 20);
    Shape_limite_regua_a4Hor->raise();
    sh_ponte = new Shape(this, "sh_ponte", Qt::red, Qt::DotLine);
    sh_ponte->setGeometry(0, 59, 1, 18);
    sh_ponte->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The covers paint nothing (a white mask leaves what lies below as it is); they take the
    // mouse, and the keyboard pulls a guide out of them.
    const QString pullHint = QStringLiteral("Enter: puxar a linha guia");
    const QString guideHint = QStringLiteral("Setas: mover a linha guia; Delete: remover");
    SH_COBERTURA_MOVER_LINHAGUIA = new Shape(this, "SH_COBERTURA_MOVER_LINHAGUIA", QColor(), Qt::NoPen);
    SH_COBERTURA_MOVER_LINHAGUIA->setGeometry(0, 56, 1089, 20);
    SH_COBERTURA_MOVER_LINHAGUIA->setAccessibleDescription(pullHint);
    SH_COBERTURA_MOVER_LINHAGUIA->setAccessibleName(QStringLiteral("Régua horizontal"));

    Regua_ver = new Ruler(Panel3, "Regua_ver", Qt::Vertical, leftRulerTicks(), leftRulerLabels());
    Regua_ver->setGeometry(0, 0, 20, 1128);
    sv_ponte = new Shape(Panel3, "sv_ponte", Qt::red, Qt::DotLine);
    sv_ponte->setGeometry(2, 0, 18, 1);
    sv_ponte->setAttribute(Qt::WA_TransparentForMouseEvents);
    SH_QUADRO_PONTE = new Shape(Panel3, "SH_QUADRO_PONTE", QColor(), Qt::NoPen);
    SH_QUADRO_PONTE->setGeometry(0, 0, 1130, 1129);
    SH_QUADRO_PONTE->setAccessibleDescription(pullHint);
    SH_QUADRO_PONTE->setAccessibleName(QStringLiteral("Régua vertical"));
    // Above the page's pictures, lines and numbers; below the frames, card numbers and guides.
    SH_QUADRO_PONTE->stackUnder(m_labels[1][1][1]);
    Regua_ver->stackUnder(SH_QUADRO_PONTE);
    sv_ponte->stackUnder(SH_QUADRO_PONTE);

    SH_VERTICAL = new Shape(Panel3, "SH_VERTICAL", Qt::blue, Qt::NoPen, Qt::blue);
    SH_VERTICAL->setGeometry(10, 7, 2, 1120);
    SH_HORIZONTAL2 = new Shape(this, "SH_HORIZONTAL2", Qt::blue, Qt::NoPen, Qt::blue);
    SH_HORIZONTAL2->setGeometry(3, 65, 1140, 2);
    for (Shape* g : {SH_VERTICAL, SH_HORIZONTAL2}) {
        g->setCursor(Qt::SizeAllCursor);
        g->setAccessibleDescription(guideHint);
        g->setAccessibleName(g == SH_VERTICAL ? QStringLiteral("Linha guia vertical") : QStringLiteral("Linha guia horizontal"));
        g->hide();
    }

    using Handler = void (TForm_pos::*)(QPoint);
    auto bind = [this](Shape* s, Handler down, Handler move, Handler up) {
        s->setMouseTracking(true);
        s->setFocusPolicy(Qt::TabFocus);
        s->installEventFilter(this);
        s->handlers.press = [this, down](Qt::MouseButton, QPoint at) { (this->*down)(at); };
        s->handlers.move = [this, move](QPoint at) { (this->*move)(at); };
        s->handlers.release = [this, up](QPoint at) { (this->*up)(at); };
    };
    bind(SH_COBERTURA_MOVER_LINHAGUIA, &TForm_pos::SH_COBERTURA_MOVER_LINHAGUIAMouseDown,
         &TForm_pos::SH_COBERTURA_MOVER_LINHAGUIAMouseMove, &TForm_pos::SH_COBERTURA_MOVER_LINHAGUIAMouseUp);
    bind(SH_QUADRO_PONTE, &TForm_pos::SH_QUADRO_PONTEMouseDown, &TForm_pos::SH_QUADRO_PONTEMouseMove,
         &TForm_pos::SH_QUADRO_PONTEMouseUp);
    bind(SH_VERTICAL, &TForm_pos::SH_VERTICALMouseDown, &TForm_pos::SH_VERTICALMouseMove, &TForm_pos::SH_VERTICALMouseUp);
    bind(SH_HORIZONTAL2, &TForm_pos::SH_HORIZONTAL2MouseDown, &TForm_pos::SH_HORIZONTAL2MouseMove,
         &TForm_pos::SH_HORIZONTAL2MouseUp);
}

void TForm_pos::Ativa_guias()
{
    SH_VERTICAL->move(m_guias.verticalLeft, SH_VERTICAL->y());
    SH_VERTICAL->setVisible(m_guias.verticalVisible);
    SH_HORIZONTAL2->move(SH_HORIZONTAL2->x(), m_guias.horizontalTop);
    SH_HORIZONTAL2->setVisible(m_guias.horizontalVisible);
    sh_ponte->move(m_guias.markerLeft, sh_ponte->y());
    sv_ponte->move(sv_ponte->x(), m_guias.markerTop);
}

void TForm_pos::guideEvent(void (Guides::*handler)(QPoint), QPoint at)
{
    (m_guias.*handler)(screenFrame(at));
    Ativa_guias();
}

// The markers follow every move; the left one takes the height relative to the control under
// the cursor.
void TForm_pos::guideMove(QWidget* control, void (Guides::*handler)(QPoint), QPoint at)
{
    m_guias.moveMarkers(screenFrame(at), control->mapFrom(this, at).y());
    guideEvent(handler, at);
}

void TForm_pos::SH_QUADRO_PONTEMouseDown(QPoint at) { guideEvent(&Guides::pagePress, at); }
void TForm_pos::SH_QUADRO_PONTEMouseMove(QPoint at) { guideMove(SH_QUADRO_PONTE, &Guides::pageMove, at); }
void TForm_pos::SH_QUADRO_PONTEMouseUp(QPoint at) { guideEvent(&Guides::pageRelease, at); }
void TForm_pos::SH_VERTICALMouseDown(QPoint at) { guideEvent(&Guides::verticalPress, at); }
void TForm_pos::SH_VERTICALMouseMove(QPoint at) { guideMove(SH_VERTICAL, &Guides::verticalMove, at); }
void TForm_pos::SH_VERTICALMouseUp(QPoint at) { guideEvent(&Guides::verticalRelease, at); }
void TForm_pos::SH_COBERTURA_MOVER_LINHAGUIAMouseDown(QPoint at) { guideEvent(&Guides::rulerPress, at); }
void TForm_pos::SH_COBERTURA_MOVER_LINHAGUIAMouseMove(QPoint at) { guideMove(SH_COBERTURA_MOVER_LINHAGUIA, &Guides::rulerMove, at); }
void TForm_pos::SH_COBERTURA_MOVER_LINHAGUIAMouseUp(QPoint at) { guideEvent(&Guides::rulerRelease, at); }
void TForm_pos::SH_HORIZONTAL2MouseDown(QPoint at) { guideEvent(&Guides::horizontalPress, at); }
void TForm_pos::SH_HORIZONTAL2MouseMove(QPoint at) { guideMove(SH_HORIZONTAL2, &Guides::horizontalMove, at); }
void TForm_pos::SH_HORIZONTAL2MouseUp(QPoint at) { guideEvent(&Guides::horizontalRelease, at); }

// Keyboard: Enter on a cover pulls its guide onto the page; arrows move a guide that has the
// focus (Shift: ten pixels), Delete takes it away.
bool TForm_pos::guideKey(QObject* watched, QKeyEvent* e)
{
    const int key = e->key();
    const bool pull = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    const bool remove = key == Qt::Key_Delete || key == Qt::Key_Backspace;
    const int step = e->modifiers() & Qt::ShiftModifier ? 10 : 1;
    Shape* focus = nullptr;
    if (watched == SH_COBERTURA_MOVER_LINHAGUIA && pull) {
        m_guias.pullHorizontal();
        focus = SH_HORIZONTAL2;
    } else if (watched == SH_QUADRO_PONTE && pull) {
        m_guias.pullVertical();
        focus = SH_VERTICAL;
    } else if (watched == SH_VERTICAL && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        m_guias.nudgeVertical(key == Qt::Key_Left ? -step : step);
    } else if (watched == SH_HORIZONTAL2 && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        m_guias.nudgeHorizontal(key == Qt::Key_Up ? -step : step);
    } else if (watched == SH_VERTICAL && remove) {
        m_guias.removeVertical();
        focus = SH_QUADRO_PONTE;
    } else if (watched == SH_HORIZONTAL2 && remove) {
        m_guias.removeHorizontal();
        focus = SH_COBERTURA_MOVER_LINHAGUIA;
    } else {
        return false;
    }
    Ativa_guias();
    if (focus)
        focus->setFocus(Qt::TabFocusReason);
    return true;
}

void TForm_pos::buildPanels()
{
    // Print panel.
    Panel_impre_pos = named(new QFrame(this), "Panel_impre_pos");
    Panel_impre_pos->setFrameShape(QFrame::Box);
    Panel_impre_pos->setAutoFillBackground(true);
    Panel_impre_pos->setGeometry(882, 55, 260, 200);
    auto* de = label(Panel_impre_pos, QStringLiteral("De:"), {10, 12, 30, 20});
    Edit_DE = numberEdit(Panel_impre_pos, "Edit_DE", QStringLiteral("1"), {44, 10, 70, 24});
    de->setBuddy(Edit_DE);
    auto* ate = label(Panel_impre_pos, QStringLiteral("Até:"), {124, 12, 30, 20});
    Edit_ATE = numberEdit(Panel_impre_pos, "Edit_ATE", QStringLiteral("20"), {158, 10, 70, 24});
    ate->setBuddy(Edit_ATE);
    BitBtn10 = widgets::makeButton(Panel_impre_pos, "BitBtn10", QStringLiteral("Visualizar/Imprimir"), {10, 44, 150, 30});
    check_2P = named(new PressCheckBox(QStringLiteral("Imprimir 2 páginas"), Panel_impre_pos), "check_2P");
    check_2P->setGeometry(10, 82, 150, 20);
    Label_2P = label(Panel_impre_pos, QStringLiteral("por Folha"), {30, 102, 100, 16}, "Label_2P");
    Image55 = pictureButton(Panel_impre_pos, "Image55", QStringLiteral("✕"), QStringLiteral("Fechar esse aviso!"), {230, 4, 24, 24});
    auto* aviso = label(Panel_impre_pos,
                        QStringLiteral("Antes de iniciar o programa, configure a impressora para o papel A4, "
                                       "qualquer que seja o formato escolhido."),
                        {10, 124, 240, 70});
    aviso->setWordWrap(true);
    aviso->setStyleSheet(QStringLiteral("background: #ffff80;"));
    Panel_impre_pos->hide();
    connect(BitBtn10, &QPushButton::clicked, this, &TForm_pos::BitBtn10Click);
    connect(Image55, &QToolButton::clicked, this, &TForm_pos::Image55Click);
    check_2P->pressed = [this] { check_2PMouseDown(); };

    // Help panel.
    Panel_ajuda = named(new QFrame(this), "Panel_ajuda");
    Panel_ajuda->setFrameShape(QFrame::Box);
    Panel_ajuda->setAutoFillBackground(true);
    Panel_ajuda->setGeometry(128, 39, 700, 520);
    label(Panel_ajuda, QStringLiteral("Criando Cartelas Personalizadas"), {10, 6, 400, 20});
    RichEdit1 = named(new QTextBrowser(Panel_ajuda), "RichEdit1");
    Panel_ajuda->setAccessibleName(QStringLiteral("Criando Cartelas Personalizadas"));
    RichEdit1->setAccessibleName(QStringLiteral("Ajuda"));
    RichEdit1->setGeometry(10, 30, 680, 480);
    Image50 = pictureButton(Panel_ajuda, "Image50", QStringLiteral("✕"), QStringLiteral("Fechar esse aviso!"), {670, 4, 24, 24});
    connect(Image50, &QToolButton::clicked, Panel_ajuda, &QWidget::hide);
    Panel_ajuda->hide();

    // Barcode panel.
    PANEL_CODBARRA = named(new QFrame(this), "PANEL_CODBARRA");
    PANEL_CODBARRA->setFrameShape(QFrame::Box);
    PANEL_CODBARRA->setAutoFillBackground(true);
    PANEL_CODBARRA->setGeometry(244, 202, 520, 300);
    label(PANEL_CODBARRA, QStringLiteral("CONTROLE DE CÓDIGO DE BARRAS"), {10, 6, 300, 18});
    Image56 = pictureButton(PANEL_CODBARRA, "Image56", QStringLiteral("✕"), QStringLiteral("Fechar esse aviso!"), {490, 4, 24, 24});
    struct BarGroup {
        QGroupBox*& box;
        QCheckBox*& check;
        QRadioButton*& r33;
        QRadioButton*& r25;
        QLineEdit*& top;
        QLineEdit*& left;
        UpDown*& upTop;
        UpDown*& upLeft;
        QLabel* picture;
        int n;
    };
    BarGroup groups[] = {{GroupBox1, CheckBox1, RadioButton1, RadioButton2, ed_barra1_1, ed_barra1_2, Up_barra1_1, Up_barra1_2, IMG_CODBARRA1, 1},
                         {GroupBox2, CheckBox2, RadioButton3, RadioButton4, ed_barra2_1, ed_barra2_2, Up_barra2_1, Up_barra2_2, IMG_CODBARRA2, 2}};
    for (BarGroup& b : groups) {
        const int x = 10 + (b.n - 1) * 255;
        const QByteArray n = QByteArray::number(b.n);
        b.box = named(new QGroupBox(QStringLiteral("Código de Barra %1 ").arg(b.n), PANEL_CODBARRA),
                      ("GroupBox" + n).constData());
        b.box->setGeometry(x, 30, 245, 190);
        label(b.box, QStringLiteral("DEFINA A POSIÇÃO"), {10, 20, 150, 16});
        b.top = numberEdit(b.box, ("ed_barra" + n + "_1").constData(), QStringLiteral("000"), {10, 40, 50, 24});
        b.upTop = named(new UpDown(Qt::Vertical, 0, 1128, -1, b.box), ("Up_barra" + n + "_1").constData());
        b.upTop->setGeometry(60, 40, 14, 24);
        b.left = numberEdit(b.box, ("ed_barra" + n + "_2").constData(), QStringLiteral("000"), {84, 40, 50, 24});
        b.upLeft = named(new UpDown(Qt::Horizontal, 0, 800, 1, b.box), ("Up_barra" + n + "_2").constData());
        b.upLeft->setGeometry(134, 40, 28, 24);
        b.top->setAccessibleName(QStringLiteral("Código de Barra %1: linha").arg(b.n));
        b.left->setAccessibleName(QStringLiteral("Código de Barra %1: coluna").arg(b.n));
        label(b.box, QStringLiteral("ALTURA"), {10, 72, 80, 16});
        b.r33 = named(new QRadioButton(QStringLiteral("33"), b.box), ("RadioButton" + QByteArray::number(2 * b.n - 1)).constData());
        b.r25 = named(new QRadioButton(QStringLiteral("25"), b.box), ("RadioButton" + QByteArray::number(2 * b.n)).constData());
        b.r33->setGeometry(10, 150, 50, 20);
        b.r25->setGeometry(120, 150, 50, 20);
        for (int h : {33, 25}) {
            auto* bar = new TCJVBarCode(b.box);
            const int index = 2 * (b.n - 1) + (h == 33 ? 1 : 2);
            bar->setObjectName(QStringLiteral("CJVBarCode%1").arg(index));
            bar->props.setTipo(TBarCodeTipo::btCode2e5I);
            bar->props.Texto = QStringLiteral("000001");
            bar->props.Esquerda = 2;
            bar->props.Superior = 0;
            bar->props.Altura = h;
            bar->setGeometry(h == 33 ? 10 : 120, 110 - h + 30, 67, h);
            CJVBarCode[size_t(index)] = bar;
        }
        b.check = named(new QCheckBox(QStringLiteral("Usá-lo na Cartela"), PANEL_CODBARRA), ("CheckBox" + n).constData());
        b.check->setGeometry(x, 224, 200, 20);
        QLabel* picture = b.picture;
        QGroupBox* box = b.box;
        QLineEdit* top = b.top;
        QLineEdit* left = b.left;
        UpDown* upTop = b.upTop;
        UpDown* upLeft = b.upLeft;
        QCheckBox* check = b.check;
        connect(check, &QCheckBox::clicked, this, [this, check, box, top, left, picture] {
            box->setEnabled(check->isChecked());
            top->setEnabled(check->isChecked());
            left->setEnabled(check->isChecked());
            picture->setVisible(check->isChecked());
            if (check->isChecked())
                BTN_SALVAR_BARRA->setEnabled(true);
        });
        onChosen(b.r33, this, [picture] { picture->resize(66, 33); });
        onChosen(b.r25, this, [picture] { picture->resize(66, 25); });
        connect(top, &QLineEdit::textChanged, this, [top, upTop, picture] {
            if (const auto v = number(top->text())) {
                upTop->setPosition(*v);
                picture->move(picture->x(), *v);
            }
        });
        connect(left, &QLineEdit::textChanged, this, [left, upLeft, picture] {
            if (const auto v = number(left->text())) {
                upLeft->setPosition(*v);
                picture->move(*v, picture->y());
            }
        });
        connect(upTop, &UpDown::clicked, this, [upTop, top] { top->setText(QString::number(upTop->position())); });
        connect(upLeft, &UpDown::clicked, this, [upLeft, left] { left->setText(QString::number(upLeft->position())); });
    }
    label(PANEL_CODBARRA,
          QStringLiteral("Você poderá utilizar 2 códigos de barras nas cartelas, normalmente Canhonto/Cartela"),
          {10, 246, 400, 34})->setWordWrap(true);
    BTN_SALVAR_BARRA = widgets::makeButton(PANEL_CODBARRA, "BTN_SALVAR_BARRA", QStringLiteral("Salvar"), {420, 264, 90, 28});
    BTN_SALVAR_BARRA->setEnabled(false);
    connect(BTN_SALVAR_BARRA, &QPushButton::clicked, this, &TForm_pos::BTN_SALVAR_BARRAClick);
    PANEL_CODBARRA->setAccessibleName(QStringLiteral("CONTROLE DE CÓDIGO DE BARRAS"));
    connect(Image56, &QToolButton::clicked, this, &TForm_pos::Image56Click);
    PANEL_CODBARRA->hide();

    // Check-line panel.
    Panel_conferencia = named(new QFrame(this), "Panel_conferencia");
    Panel_conferencia->setFrameShape(QFrame::Box);
    Panel_conferencia->setAutoFillBackground(true);
    Panel_conferencia->setGeometry(244, 202, 460, 250);
    QWidget* c = Panel_conferencia;
    label(c, QStringLiteral("POSICIONAR LINHA DE CONFERÊNCIA"), {10, 6, 300, 18});
    Image57 = pictureButton(c, "Image57", QStringLiteral("✕"), QStringLiteral("Fechar esse aviso!"), {430, 4, 24, 24});
    RadioButton5 = named(new QRadioButton(QStringLiteral("Usar linha p/ todos os números *"), c), "RadioButton5");
    RadioButton5->setGeometry(10, 30, 260, 20);
    RadioButton7 = named(new QRadioButton(QStringLiteral("NÃO usar linha de conferência"), c), "RadioButton7");
    RadioButton7->setGeometry(10, 52, 260, 20);
    RadioButton7->setChecked(true);
    label(c, QStringLiteral("DEFINA A POSIÇÃO"), {10, 80, 140, 16});
    Ed_Linha_top = numberEdit(c, "Ed_Linha_top", QStringLiteral("000"), {10, 98, 50, 24});
    UpDown3 = named(new UpDown(Qt::Vertical, 0, 1128, -1, c), "UpDown3");
    UpDown3->setGeometry(60, 98, 14, 24);
    Ed_Linha_left = numberEdit(c, "Ed_Linha_left", QStringLiteral("000"), {84, 98, 50, 24});
    UpDown4 = named(new UpDown(Qt::Horizontal, 0, 800, 1, c), "UpDown4");
    UpDown4->setGeometry(134, 98, 28, 24);
    label(c, QStringLiteral("ESPAÇAMENTO"), {180, 80, 100, 16});
    Ed_esp_linha = numberEdit(c, "Ed_esp_linha", QStringLiteral("000"), {180, 98, 50, 24});
    UpDown6 = named(new UpDown(Qt::Horizontal, 0, 1128, 1, c), "UpDown6");
    UpDown6->setGeometry(230, 98, 28, 24);
    label(c, QStringLiteral("TAM. DA FONTE"), {290, 80, 100, 16});
    cmb_fontepos = sizeBox(c, "cmb_fontepos", {"0", "8", "10", "11", "12", "13", "14", "16"}, QStringLiteral("11"), {290, 98, 50, 24});
    btn_salvarconf = widgets::makeButton(c, "btn_salvarconf", QStringLiteral("Salvar"), {360, 210, 90, 28});
    auto* n1 = label(c, QStringLiteral("Se não estiver vendo as linhas com os números de conferência, role na Barra de Rolagem "
                                       "até o Rodapé da Cartela"),
                     {10, 130, 440, 34});
    n1->setWordWrap(true);
    label(c, QStringLiteral("( * ) Linha de conferência só está disponivel para Chance Única."), {10, 170, 440, 16});
    for (QWidget* w : std::initializer_list<QWidget*>{Ed_Linha_top, Ed_Linha_left, Ed_esp_linha, btn_salvarconf})
        w->setEnabled(false);
    Panel_conferencia->setAccessibleName(QStringLiteral("POSICIONAR LINHA DE CONFERÊNCIA"));
    Ed_Linha_top->setAccessibleName(QStringLiteral("Linha de conferência: linha"));
    Ed_Linha_left->setAccessibleName(QStringLiteral("Linha de conferência: coluna"));
    Ed_esp_linha->setAccessibleName(QStringLiteral("Espaçamento"));
    widgets::speakCaption(cmb_fontepos, QStringLiteral("Tamanho da fonte"));
    auto drawFromControls = [this] {
        Ativa_conf(number(Ed_esp_linha->text()).value_or(0), number(Ed_Linha_top->text()).value_or(0),
                   number(Ed_Linha_left->text()).value_or(0), true, number(cmb_fontepos->currentText()).value_or(0));
    };
    const std::pair<QLineEdit*, UpDown*> confEdits[] = {{Ed_Linha_top, UpDown3}, {Ed_Linha_left, UpDown4}, {Ed_esp_linha, UpDown6}};
    for (auto [e, u] : confEdits) {
        connect(e, &QLineEdit::textChanged, this, [e, u, drawFromControls] {
            if (const auto v = number(e->text()))
                u->setPosition(*v);
            drawFromControls();
        });
        // Only typing marks the line as changed.
        connect(e, &QLineEdit::textEdited, this, [this] { btn_salvarconf->setEnabled(true); });
        connect(u, &UpDown::clicked, this, [this, e, u] {
            e->setText(QString::number(u->position()));
            btn_salvarconf->setEnabled(true);
        });
    }
    connect(cmb_fontepos, &QComboBox::activated, this, [this, drawFromControls] {
        drawFromControls();
        btn_salvarconf->setEnabled(true);
    });
    auto fillFromRecord = [this] {
        const std::optional<LayoutKey> k = m_d->gridKey(1);
        const std::optional<CheckLine> line = k ? m_d->table().readCheckLine(*k) : std::nullopt;
        if (!line)
            return;
        Ed_Linha_top->setText(QString::number(line->top));
        Ed_Linha_left->setText(QString::number(line->left));
        cmb_fontepos->setEditText(QString::number(line->fonte));
        Ed_esp_linha->setText(QString::number(line->spacing));
    };
    // Loading a record checks these options quietly; the operator's choice, however made, redraws.
    onChosen(RadioButton5, this, [this, fillFromRecord, drawFromControls] {
        fillFromRecord();
        drawFromControls();
        btn_salvarconf->setEnabled(true);
    });
    onChosen(RadioButton7, this, [this, fillFromRecord] {
        fillFromRecord();
        Ativa_conf(number(Ed_esp_linha->text()).value_or(0), number(Ed_Linha_top->text()).value_or(0),
                   number(Ed_Linha_left->text()).value_or(0), false, number(cmb_fontepos->currentText()).value_or(0));
        btn_salvarconf->setEnabled(true);
    });
    connect(btn_salvarconf, &QPushButton::clicked, this, &TForm_pos::btn_salvarconfClick);
    connect(Image57, &QToolButton::clicked, this, &TForm_pos::Image57Click);
    Panel_conferencia->hide();
}

void TForm_pos::buildMenu()
{
    Pop = named(new QMenu(this), "Pop");
    Pop->setTitle(QStringLiteral("Opções"));
    Pop->setAccessibleName(Pop->title());
    widgets::openMenuFrom(btn_opcao, Pop);
    QMenu* art = Pop->addMenu(QStringLiteral("Art de Fundo ( Imagem convertida em JPG )"));
    ObterImagem1 = art->addAction(QStringLiteral("Obter Imagem..."), this, &TForm_pos::ObterImagem1Click);
    QMenu* modo = art->addMenu(QStringLiteral("Modo da Imagem..."));
    EmModoNormal1 = modo->addAction(QStringLiteral("Em Modo Normal"), this, &TForm_pos::EmModoNormal1Click);
    EmModoExtendido1 = modo->addAction(QStringLiteral("Em Modo Extendido"), this, &TForm_pos::EmModoExtendido1Click);
    RemoverImagem1 = art->addAction(QStringLiteral("Remover Imagem"), this, &TForm_pos::RemoverImagem1Click);
    QMenu* posicao = art->addMenu(QStringLiteral("Posição"));
    for (const char* t : {"Centro", "Esquerda", "Direito"})
        posicao->addAction(QString::fromUtf8(t));
    posicao->menuAction()->setVisible(false);
    posicao->menuAction()->setEnabled(false);
    Pop->addAction(QStringLiteral("Como Converter a Art em JPG no CorelDraw (R)"), this,
                   [this] { showHelp(QStringLiteral("Ajuda_per.html")); });
    Pop->addAction(QStringLiteral("Como imprimir em uma Art já impressa"), this,
                   [this] { showHelp(QStringLiteral("Ajuda_per2.html")); });
    OcultarGrades1 = Pop->addAction(QStringLiteral("&Ocultar Grades"), this, &TForm_pos::OcultarGrades1Click);
    OcultarGrades1->setObjectName(QStringLiteral("OcultarGrades1"));
    Pop->addAction(QStringLiteral("Usar Código de Barras"), this, &TForm_pos::UsarCdigodeBarras1Click);
    Pop->addAction(QStringLiteral("Usar Linha de Conferência"), this, &TForm_pos::UsarLinhadeConferncia1Click);
    Pop->addAction(QStringLiteral("Ajuda com Vídeo Aulas..."), this,
                   [] { services().documents->openUrl(QString::fromLatin1(VideoAulasPagina)); });
    Pop->addAction(QStringLiteral("Ajuda Geral do Programa"));
    Pop->addAction(QStringLiteral("Transferir Impressão p/ Outro Computador"), this, [this] { FormKeyDown(Qt::Key_F5); });
    Pop->addAction(QStringLiteral("Sair"), this, &TForm_pos::close);
}

// ---------------------------------------------------------------------------
// Creation and showing

void TForm_pos::setChoices(const cards::PrintChoices& choices)
{
    DesignerSetup setup = setupFrom(choices, bingo()->FormatoAtual);
    setup.backgroundFile = m_options.packageFile;
    m_d = std::make_unique<Designer>(*app::dm()->Database1, setup, this);
    FormCreate();
}

void TForm_pos::FormCreate()
{
    const DesignerSetup& s = m_d->setup();
    LBL_PREMIO->setText(QString::number(s.totalPremio));
    {
        const QSignalBlocker b(CMB_LIN);
        CMB_LIN->clear();
        for (int r = 1; r <= m_d->rows(); ++r)
            CMB_LIN->addItem(QString::number(r));
        CMB_LIN->addItem(QStringLiteral("TD"));
    }
    {
        const QSignalBlocker b(CMB_PREMIO);
        CMB_PREMIO->clear();
        CMB_PREMIO->addItems(m_d->entries());
        CMB_PREMIO->setCurrentIndex(-1);
    }
    // Sample numbers of the model: (column - 1) x rows + row.
    for (int g = 1; g <= 15; ++g)
        for (int k = 1; k <= 5; ++k)
            for (int r = 1; r <= 5; ++r)
                m_labels[size_t(g)][size_t(k)][size_t(r)]->setText(
                    QStringLiteral("%1").arg((k - 1) * m_d->rows() + r, 2, 10, QLatin1Char('0')));
    AtivaPos_Disposicao();
    const PictureChoice bg = m_d->openBackground();
    showNotices(bg.notices);
    if (bg.taken) {
        placeBackground(bg.picture);
        setBackgroundStretched(m_d->ModoImagemFundo == QLatin1String("E"));
    }
}

void TForm_pos::AtivaPos_Disposicao()
{
    const bool a5 = m_d->setup().formato == QLatin1String("A5");
    const bool landscape = m_d->setup().disposicao == 1;
    if (!a5 && !landscape) {
        Shape_linha1->setGeometry(807, 16, 2, 1113);
        shape_linha2->setGeometry(0, 1126, 810, 2);
        ShapeFundo_dir->setGeometry(810, 18, 340, 1162);
        ShapeFundo_inf->setGeometry(0, 1129, 1150, 51);
        Shape_limite_regua_a4Hor->setGeometry(807, 57, 341, 20);
        Shape_linha1->show();
        ShapeFundo_dir->show();
        Shape_limite_regua_a4Hor->show();
    } else if (!a5) {
        Shape_linha1->hide();
        shape_linha2->setGeometry(0, 794, 1117, 2);
        ShapeFundo_dir->hide();
        ShapeFundo_inf->setGeometry(1, 795, 1150, 385);
        Shape_limite_regua_a4Hor->hide();
    } else if (!landscape) {
        Shape_linha1->setGeometry(561, 16, 2, 782);
        shape_linha2->setGeometry(19, 794, 547, 2);
        ShapeFundo_dir->setGeometry(563, 18, 587, 1162);
        ShapeFundo_inf->setGeometry(16, 795, 1140, 567);
        Shape_limite_regua_a4Hor->setGeometry(563, 57, 586, 20);
        Shape_linha1->show();
        ShapeFundo_dir->show();
        Shape_limite_regua_a4Hor->show();
    } else {
        Shape_linha1->setGeometry(807, 16, 2, 545);
        shape_linha2->setGeometry(19, 558, 786, 2);
        ShapeFundo_dir->setGeometry(810, 18, 340, 1162);
        ShapeFundo_inf->setGeometry(1, 560, 1150, 620);
        Shape_limite_regua_a4Hor->setGeometry(807, 57, 348, 20);
        Shape_linha1->show();
        ShapeFundo_dir->show();
        Shape_limite_regua_a4Hor->show();
    }
    const QSize page = a5 ? (landscape ? QSize(794, 559) : QSize(559, 794)) : (landscape ? QSize(1123, 794) : QSize(794, 1123));
    IMG_FUNDOA4->resize(page);
    img_fundoA5->resize(page);
}

void TForm_pos::applySetup()
{
    if (m_d)
        return;
    // Reached without the print window's choices: the active bingo's model, single chance.
    cards::PrintChoices c;
    c.modelo = bingo()->ModeloCartela;
    c.tipo = 0;
    c.disposicao = 0;
    c.totalPremio = 1;
    setChoices(c);
}

void TForm_pos::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        setWindowState(windowState() | Qt::WindowMaximized);
        FormShow();
        // The print window set the hourglass before showing the module's designer.
        if (m_options.isModule() && services().cursor)
            services().cursor->setBusy(false);
    }
}

void TForm_pos::FormShow()
{
    applySetup();
    if (!m_options.isModule())
        bingo()->VerificarBaseCartelas();
    ScrollBox1->verticalScrollBar()->setValue(0);
    m_guias.clearFlags();
    SH_QUADRO_PONTE->move(0, 0);
    if (const QScreen* screen = this->screen(); screen && screen->geometry().height() > 600)
        ScrollBox1->resize(ScrollBox1->width(), 635);
    Settings& settings = *services().settings;
    try {
        if (!settings.contains(QStringLiteral("Grade"))) {
            settings.setValue(QStringLiteral("Grade"), true);
            settings.setValue(QStringLiteral("Premio"), 0);
        }
    } catch (...) {
        showNotice(plainNotice(QStringLiteral("Falha na criação de informações do Regedit do Windows")));
    }
    const bool grade = settings.value(QStringLiteral("Grade"), true).toBool();
    Mostrar_grade(grade);
    OcultarGrades1->setText(grade ? QStringLiteral("&Ocultar Grades") : QStringLiteral("&Exibir Grades"));

    // Every prize loaded (and saved) in turn places every grid of the sheet: one transaction.
    try {
        Transaction t(*m_d->table().tab_pos()->database());
        for (int i = 0; i < CMB_PREMIO->count(); ++i) {
            CMB_PREMIO->setCurrentIndex(i);
            CMB_PREMIOCloseUp();
        }
        BTn_SALVAR->setEnabled(false);
        CMB_PREMIO->setCurrentIndex(0);
        CMB_PREMIOCloseUp();
        t.commit();
    } catch (const DbError& e) {
        showNotice(plainNotice(QStringLiteral("Não foi possível gravar a personalização: ") + e.message()));
    }
    BTn_SALVAR->setEnabled(false);
}

// ---------------------------------------------------------------------------
// Prize selection and saving

bool TForm_pos::salvarPendente() const { return BTn_SALVAR->isEnabled(); }

void TForm_pos::enableSave()
{
    if (!BTn_SALVAR->isEnabled())
        BTn_SALVAR->setEnabled(true);
}

void TForm_pos::setEditText(QLineEdit* e, int value) { e->setText(QString::number(value)); }

void TForm_pos::CMB_PREMIOSelect()
{
    Cor_padrao(m_d->CorGradeDestacada);
    m_d->CorGradeDestacada = -1;
    shp_quadroC2->hide();
}

void TForm_pos::CMB_PREMIOCloseUp()
{
    const int index = CMB_PREMIO->currentIndex();
    if (index < 0)
        return;
    const bool firstUse = ED_POS_ROD_COL->text() == QLatin1String("000");
    const PrizeLoad l = m_d->selectPrize(index, firstUse);
    showNotices(l.notices);
    BTn_SALVAR->setEnabled(true);
    if (l.card) {
        const CardLevel& c = *l.card;
        if (c.cabCol)
            setEditText(ED_POS_CAB_COL, *c.cabCol);
        if (c.rodCol)
            setEditText(ED_POS_ROD_COL, *c.rodCol);
        setEditText(ED_POS_CAB_LIN, c.cabLin);
        setEditText(ED_POS_ROD_LIN, c.rodLin);
        if (c.tfonte)
            cmb_fontecab->setEditText(QString::number(*c.tfonte));
        if (c.tfonte2)
            cmb_fonterod->setEditText(QString::number(*c.tfonte2));
        ColorBox2->setColour(c.corCr);
        cmb_fontecabSelect();
        cmb_fonterodSelect();
    }
    if (l.barcodes) {
        const std::pair<QLabel*, BarcodePlace> bars[] = {{IMG_CODBARRA1, (*l.barcodes)[0]}, {IMG_CODBARRA2, (*l.barcodes)[1]}};
        for (auto [img, b] : bars)
            if (b.altura > 0) {
                img->setGeometry(b.col, b.lin, 66, b.altura);
                img->show();
            }
    }
    if (l.grid)
        ColorBox1->setColour(l.grid->cor);
    Ativa_np1();
    if (l.grid && l.grid->fonte >= 0)
        cmb_fonte->setEditText(QString::number(l.grid->fonte));
    CMB_FONTESelect();
    {
        const QSignalBlocker b1(CMB_COL), b2(CMB_LIN);
        CMB_COL->setCurrentIndex(0);
        CMB_LIN->setCurrentIndex(0);
    }
    m_d->col.item = 0;
    m_d->lin.item = 0;
    setEditText(ED_COL, m_d->PosColuna[1]);
    UpDown1->setPosition(m_d->PosColuna[1]);
    setEditText(ED_LIN, m_d->PosLinha[1]);
    UpDown2->setPosition(m_d->PosLinha[1]);
    if (!cmb_fonte->isEnabled())
        for (QWidget* w : std::initializer_list<QWidget*>{btn_opcao, cmb_fonte, cmb_fontecab, cmb_fonterod, ED_POS_CAB_LIN,
                                                          ED_POS_CAB_COL, ED_POS_ROD_LIN, ED_POS_ROD_COL, up_cab, up_cab2,
                                                          up_rod, UP_ROD2, CMB_COL, CMB_LIN, ED_COL, ED_LIN, UpDown1, UpDown2})
            w->setEnabled(true);
    if (L_A[1]->isHidden()) {
        Panel_conferenciaTag = true;
        loadCheckLine(false);
        Panel_conferenciaTag = false;
        Panel_conferencia->hide();
    }
    PosicaoNomeTipo();
}

void TForm_pos::CMB_PREMIOEnter()
{
    if (CMB_PREMIO->currentIndex() >= 0 && BTn_SALVAR->isEnabled())
        BTn_SALVARClick();
}

std::optional<CardLevel> TForm_pos::cardValues()
{
    CardLevel c;
    const auto cabCol = number(ED_POS_CAB_COL->text()), cabLin = number(ED_POS_CAB_LIN->text()),
               rodCol = number(ED_POS_ROD_COL->text()), rodLin = number(ED_POS_ROD_LIN->text()),
               tfonte = number(cmb_fontecab->currentText()), tfonte2 = number(cmb_fonterod->currentText());
    if (!cabCol || !cabLin || !rodCol || !rodLin || !tfonte || !tfonte2)
        return std::nullopt;
    c.cabCol = *cabCol;
    c.cabLin = *cabLin;
    c.rodCol = *rodCol;
    c.rodLin = *rodLin;
    c.tfonte = *tfonte;
    c.tfonte2 = *tfonte2;
    c.corCr = ColorBox2->colour();
    c.imagemFundo = m_d->ArquivoImagemFundo;
    c.modoImagem = m_d->ModoImagemFundo;
    return c;
}

void TForm_pos::BTn_SALVARClick()
{
    const std::optional<CardLevel> card = cardValues();
    const std::optional<int> fonte = number(cmb_fonte->currentText());
    if (!card || !fonte) {
        showNotice(plainNotice(QStringLiteral("As posições e os tamanhos têm que ser números inteiros.")));
        return;
    }
    Saved s;
    try {
        s = m_d->save(*card, *fonte, ColorBox1->colour());
    } catch (const DbError& e) {
        showNotice(plainNotice(QStringLiteral("Não foi possível gravar a personalização: ") + e.message()));
        return;
    }
    showNotices(s.notices);
    BTn_SALVAR->setEnabled(false);
}

void TForm_pos::PosicaoNomeTipo()
{
    if (CMB_PREMIO->currentIndex() < 0)
        return;
    const QString entry = m_d->currentEntry();
    QString text = QString::number(m_d->NumeroPremio()) + QStringLiteral("º");
    if (m_d->setup().tipo == 0)
        text += QStringLiteral(" Prêmio");
    else if (entry.endsWith(QLatin1Char('D')))
        text += QStringLiteral(" Prêmio-Chance 2");
    else if (entry.endsWith(QLatin1Char('T')))
        text += QStringLiteral(" Prêmio-Chance 3");
    else
        text += QStringLiteral(" Prêmio-Chance 1");
    LBL_NOMETIPO->setText(text);
    LBL_NOMETIPO->move(shp_quadroC->x(), shp_quadroC->y() - 13);
    LBL_NOMETIPO->show();
    LBL_NOMETIPO->raise();
}

// ---------------------------------------------------------------------------
// Grid placement

void TForm_pos::Ativa_np1()
{
    const int g = m_d->IndicePremio();
    if (g < 1 || g > 15)
        return;
    const int rows = m_d->rows();
    if (m_labels[size_t(g)][1][1]->isHidden())
        for (int k = 1; k <= 5; ++k)
            for (int r = 1; r <= rows; ++r)
                m_labels[size_t(g)][size_t(k)][size_t(r)]->show();
    for (int k = 1; k <= 5; ++k)
        for (int r = 1; r <= rows; ++r)
            m_labels[size_t(g)][size_t(k)][size_t(r)]->move(m_d->PosColuna[size_t(k)], m_d->PosLinha[size_t(r)]);
    shp_quadroC->setGeometry(gridFrame(m_labels[size_t(g)][1][1]->geometry(), m_labels[size_t(g)][5][size_t(rows)]->geometry()));
    shp_quadroC->show();
    shp_quadroC->raise();
    MoverQuadro2(g);
}

void TForm_pos::MoverQuadro2(int g)
{
    if (g < 1 || g > 15)
        return;
    QLabel* first = nullptr;
    QLabel* last = nullptr;
    if (m_d->col.tag == 1 && !m_d->colTD()) {
        const int k = m_d->col.item + 1;
        first = m_labels[size_t(g)][size_t(k)][1];
        last = m_labels[size_t(g)][size_t(k)][size_t(m_d->rows())];
    }
    if (m_d->lin.tag == 1 && !m_d->linTD()) {
        const int r = m_d->lin.item + 1;
        first = m_labels[size_t(g)][1][size_t(r)];
        last = m_labels[size_t(g)][5][size_t(r)];
    }
    if (!first || m_d->colTD() || m_d->linTD())
        return;
    shp_quadroC2->setGeometry(selectionFrame(first->geometry(), last->geometry()));
    shp_quadroC2->show();
    shp_quadroC2->raise();
}

void TForm_pos::recordHighlight()
{
    m_d->CorGradeDestacada = ColorBox1->colour();
    m_d->GradeDestacada = m_d->IndicePremio();
}

void TForm_pos::primeColumnTD()
{
    m_d->col.tag = m_d->PosColuna[1];
    setEditText(ED_COL, m_d->PosColuna[1]);
}

void TForm_pos::primeRowTD()
{
    m_d->lin.tag = m_d->PosLinha[1];
    setEditText(ED_LIN, m_d->PosLinha[1]);
}

void TForm_pos::CMB_COLSelect()
{
    const int g = m_d->IndicePremio();
    m_d->col.item = CMB_COL->currentIndex();
    Ativar_cor_col(g);
    recordHighlight();
    const int value = m_d->chooseColumn(CMB_COL->currentIndex());
    MoverQuadro2(g);
    if (m_d->colTD())
        shp_quadroC2->hide();
    setEditText(ED_COL, value);
}

void TForm_pos::CMB_LINSelect()
{
    const int g = m_d->IndicePremio();
    m_d->lin.item = CMB_LIN->currentIndex();
    Ativar_cor_lin(g);
    recordHighlight();
    const int value = m_d->chooseRow(CMB_LIN->currentIndex());
    MoverQuadro2(g);
    if (m_d->linTD())
        shp_quadroC2->hide();
    setEditText(ED_LIN, value);
}

void TForm_pos::ED_COLChange()
{
    enableSave();
    if (!m_d || ED_COL->text().isEmpty())
        return;
    const std::optional<int> v = number(ED_COL->text());
    if (!v)
        return;   // a lone minus sign: nothing to place yet
    m_d->col.item = CMB_COL->currentIndex();
    UpDown1->setPosition(m_d->applyColumnEdit(*v));
    Ativa_np1();
    PosicaoNomeTipo();
}

void TForm_pos::ED_LINChange()
{
    enableSave();
    if (!m_d || ED_LIN->text().isEmpty())
        return;
    const std::optional<int> v = number(ED_LIN->text());
    if (!v)
        return;
    m_d->lin.item = CMB_LIN->currentIndex();
    UpDown2->setPosition(m_d->applyRowEdit(*v));
    Ativa_np1();
    PosicaoNomeTipo();
}

void TForm_pos::UpDown1Click()
{
    Ativar_cor_col(m_d->IndicePremio());
    setEditText(ED_COL, UpDown1->position());
}

void TForm_pos::UpDown2Click()
{
    Ativar_cor_lin(m_d->IndicePremio());
    setEditText(ED_LIN, UpDown2->position());
}

void TForm_pos::MoverPremio(QPoint at)
{
    if (m_arrastandoQuadro != 1)
        return;
    if (at.x() != m_mouseAnterior.x())
        setEditText(ED_COL, number(ED_COL->text()).value_or(0) + at.x() - m_mouseAnterior.x());
    if (at.y() != m_mouseAnterior.y())
        setEditText(ED_LIN, number(ED_LIN->text()).value_or(0) + at.y() - m_mouseAnterior.y());
    m_mouseAnterior = at;
}

void TForm_pos::MoverPremio2(QPoint at)
{
    if (m_arrastandoQuadro != 1)
        return;
    if (m_d->col.tag == 1 && at.x() != m_mouseAnterior.x())
        setEditText(ED_COL, number(ED_COL->text()).value_or(0) + at.x() - m_mouseAnterior.x());
    if (m_d->lin.tag == 1 && at.y() != m_mouseAnterior.y())
        setEditText(ED_LIN, number(ED_LIN->text()).value_or(0) + at.y() - m_mouseAnterior.y());
    m_mouseAnterior = at;
}

// ---------------------------------------------------------------------------
// Fonts and highlight

int TForm_pos::fontSize() const { return number(cmb_fonte->currentText()).value_or(0); }

void TForm_pos::CMB_FONTESelect()
{
    enableSave();
    const std::optional<int> size = number(cmb_fonte->currentText());
    if (!size) {
        showNotice(plainNotice(QStringLiteral("O tamanho da fonte tem que ser um número inteiro.")));
        return;
    }
    const int g = m_d->IndicePremio();
    if (g >= 1 && g <= 15) {
        const int lastRow = m_d->setup().modelo == 25 ? 5 : 4;
        const QColor colour = fromBgr(ColorBox1->colour());
        for (int k = 1; k <= 5; ++k)
            for (int r = 1; r <= lastRow; ++r) {
                QLabel* l = m_labels[size_t(g)][size_t(k)][size_t(r)];
                QFont f = l->font();
                if (*size > 0)
                    f.setPointSize(*size);
                else
                    f.setPixelSize(27);
                l->setFont(f);
                QPalette p = l->palette();
                p.setColor(QPalette::WindowText, colour);
                l->setPalette(p);
            }
    }
    BTn_SALVARClick();
}

void TForm_pos::ColorBox1Select()
{
    CMB_FONTESelect();
    BTn_SALVARClick();
}

void TForm_pos::paintGrid(int g, int colour)
{
    const QColor c = fromBgr(colour);
    for (int k = 1; k <= 5; ++k)
        for (int r = 1; r <= 5; ++r) {
            QLabel* l = m_labels[size_t(g)][size_t(k)][size_t(r)];
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, c);
            l->setPalette(p);
        }
}

void TForm_pos::Cor_padrao(int colour)
{
    if (m_d->CorGradeDestacada < 0)
        return;
    if (m_d->GradeDestacada == 0 || m_d->GradeDestacada > 15)
        return;
    paintGrid(m_d->GradeDestacada, colour);
}

void TForm_pos::Ativar_cor_col(int g)
{
    Cor_padrao(m_d->CorGradeDestacada);
    const QColor c = fromBgr(highlightColour(ColorBox1->colour()));
    if (g < 1 || g > 15)
        return;
    const int item = CMB_COL->currentIndex();
    for (int k = 1; k <= 5; ++k) {
        if (item != 5 && item != k - 1)
            continue;
        for (int r = 1; r <= 5; ++r) {
            QLabel* l = m_labels[size_t(g)][size_t(k)][size_t(r)];
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, c);
            l->setPalette(p);
        }
    }
}

void TForm_pos::Ativar_cor_lin(int g)
{
    Cor_padrao(ColorBox1->colour());
    const QColor c = fromBgr(highlightColour(ColorBox1->colour()));
    if (g < 1 || g > 15)
        return;
    const bool td = CMB_LIN->currentText() == QLatin1String("TD");
    const int row = CMB_LIN->currentIndex() + 1;
    for (int r = 1; r <= 5; ++r) {
        if (!td && r != row)
            continue;
        for (int k = 1; k <= 5; ++k) {
            QLabel* l = m_labels[size_t(g)][size_t(k)][size_t(r)];
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, c);
            l->setPalette(p);
        }
    }
}

// ---------------------------------------------------------------------------
// Card numbers

void TForm_pos::Ativa_cab_rod()
{
    Cartela_cab->move(number(ED_POS_CAB_COL->text()).value_or(Cartela_cab->x()),
                      number(ED_POS_CAB_LIN->text()).value_or(Cartela_cab->y()));
    Cartela_rod->move(number(ED_POS_ROD_COL->text()).value_or(Cartela_rod->x()),
                      number(ED_POS_ROD_LIN->text()).value_or(Cartela_rod->y()));
    Cartela_cab->show();
    Cartela_rod->show();
    Cartela_cab->raise();
    Cartela_rod->raise();
}

void TForm_pos::cmb_fontecabSelect()
{
    QFont f = Cartela_cab->font();
    const int size = number(cmb_fontecab->currentText()).value_or(0);
    if (size > 0)
        f.setPointSize(size);
    Cartela_cab->setFont(f);
    Cartela_cab->adjustSize();
    for (QLabel* l : {static_cast<QLabel*>(Cartela_cab), static_cast<QLabel*>(Cartela_rod)}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, fromBgr(ColorBox2->colour()));
        l->setPalette(p);
    }
    enableSave();
}

void TForm_pos::cmb_fonterodSelect()
{
    QFont f = Cartela_rod->font();
    const int size = number(cmb_fonterod->currentText()).value_or(0);
    if (size > 0)
        f.setPointSize(size);
    Cartela_rod->setFont(f);
    Cartela_rod->adjustSize();
    enableSave();
}

void TForm_pos::ColorBox2Select()
{
    cmb_fontecabSelect();
    BTn_SALVARClick();
}

// ---------------------------------------------------------------------------
// Design grid, keys, panels, help, closing

void TForm_pos::Mostrar_grade(bool show)
{
    gradeNota->setVisible(show);
    for (QWidget* w : std::as_const(gradeLinhas))
        w->setVisible(show);
}

void TForm_pos::OcultarGrades1Click()
{
    const bool hide = OcultarGrades1->text().contains(QLatin1String("cultar"));
    Mostrar_grade(!hide);
    services().settings->setValue(QStringLiteral("Grade"), !hide);
    // The original caption reads "Grandes" after showing the grid again; "Grades" is meant.
    OcultarGrades1->setText(hide ? QStringLiteral("&Exibir Grades") : QStringLiteral("&Ocultar Grades"));
}

void TForm_pos::keyPressEvent(QKeyEvent* e)
{
    if (!m_options.isModule() && (e->key() == Qt::Key_F5 || e->key() == Qt::Key_F10)) {
        FormKeyDown(e->key());
        return;
    }
    // Escape closes through the closing question, as "Sair" does.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TForm_pos::FormKeyDown(int key)
{
    if (key == Qt::Key_F5) {
        if (app::TForm1* main = app::Form1())
            main->launch(QStringLiteral("TForm_ModuloImpressao"));
        return;
    }
    if (key != Qt::Key_F10 || !m_d || m_d->currentIndex < 0)
        return;
    const int g = m_d->IndicePremio();
    {
        const QSignalBlocker b1(CMB_COL), b2(CMB_LIN);
        CMB_COL->setCurrentIndex(5);
        CMB_LIN->setCurrentIndex(CMB_LIN->count() - 1);
    }
    m_d->resetToTopLeft();
    setEditText(ED_COL, 18);
    setEditText(ED_LIN, 18);
    shp_quadroC2->hide();
    MoverQuadro2(g);
    ScrollBox1->verticalScrollBar()->setValue(0);
    Ativar_cor_col(g);
    recordHighlight();
    Ativa_np1();
    showNotice(plainNotice(MsgF10));
}

void TForm_pos::mousePressEvent(QMouseEvent* e)
{
    // FormClick: a click on the window's own background closes the print panel.
    if (Panel_impre_pos->isVisible())
        Panel_impre_pos->hide();
    QDialog::mousePressEvent(e);
}

bool TForm_pos::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && guideKey(watched, static_cast<QKeyEvent*>(e)))
        return true;
    if (watched == CMB_PREMIO && e->type() == QEvent::FocusIn)
        CMB_PREMIOEnter();
    if (ScrollBox1 && watched == ScrollBox1->viewport() && e->type() == QEvent::Wheel) {
        auto* w = static_cast<QWheelEvent*>(e);
        QScrollBar* bar = ScrollBox1->verticalScrollBar();
        const int notches = w->angleDelta().y() / 120;
        bar->setValue(bar->value() - notches * bar->singleStep());
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TForm_pos::Image58Click()
{
    if (Panel_conferencia->isVisible() && btn_salvarconf->isEnabled())
        btn_salvarconfClick();
    if (BTn_SALVAR->isEnabled())
        BTn_SALVARClick();
    Panel_impre_pos->move(882, 55);
    Panel_impre_pos->show();
    Panel_impre_pos->raise();
    if (m_d->Usar2P == 1)
        check_2P->setChecked(true);
    Edit_DE->setFocus();
}

void TForm_pos::Image55Click()
{
    Panel_impre_pos->hide();
    services().cursor->setBusy(false);
}

void TForm_pos::BitBtn10Click()
{
    const QList<Notice> refused = m_d->checkPrintRange(Edit_DE->text(), Edit_ATE->text());
    if (!refused.isEmpty()) {
        showNotices(refused);
        return;
    }
    PositionedPrinter* printer = printFinder() ? printFinder()(m_d->setup().modelo) : nullptr;
    if (!printer) {
        showNotice(plainNotice(QStringLiteral("A impressão personalizada não está disponível nesta versão.")));
        return;
    }
    const posprint::PrintRequest request = printRequest();
    printer->Exibir_quadros(false, 15, request.usar2P);
    printer->Exibir_quadros(true, request.quadros, request.usar2P);
    printer->Imprimir_cart(request);
    Panel_impre_pos->hide();
    services().cursor->setBusy(false);
}

posprint::PrintRequest TForm_pos::printRequest() const
{
    const DesignerSetup& s = m_d->setup();
    posprint::PrintRequest r;
    r.modelo = s.modelo;
    r.quadros = m_d->QtdeQuadros;
    r.usar2P = m_d->Usar2P == 1;
    r.premios = s.totalPremio;
    r.tipo = s.tipo;
    r.disposicao = s.disposicao;
    // One paper for the sheet and the records: the one the designer works on.
    r.formato = s.formato;
    r.range = {Edit_DE->text().trimmed().toLongLong(), Edit_ATE->text().trimmed().toLongLong()};
    // In a package the stored name is bare: the picture is the package's file of that name.
    const QString fundo = m_options.isModule() ? m_options.packageFile(m_d->ArquivoImagemFundo) : m_d->ArquivoImagemFundo;
    r.fundoA4 = IMG_FUNDOA4->isHidden() ? QString() : fundo;
    r.fundoA5 = img_fundoA5->isHidden() ? QString() : fundo;
    r.modoImagem = m_d->ModoImagemFundo;
    return r;
}

void TForm_pos::check_2PMouseDown()
{
    const TwoPerSheet r = m_d->pressTwoPerSheet(check_2P->isChecked());
    if (r.warnLabel)
        Label_2P->setStyleSheet(QStringLiteral("color: %1;").arg(fromBgr(2306607).name()));
    showNotices(r.notices);
    check_2P->setChecked(r.ticked);
}

void TForm_pos::showHelp(const QString& file)
{
    Panel_ajuda->move(128, 39);
    Panel_ajuda->show();
    Panel_ajuda->raise();
    const QString path = QDir(app::programFolder()).filePath(file);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        showNotice(boxNotice(QStringLiteral("ORBALUME 5"), QStringLiteral("Não foi possível localizar o arquivo de ajuda ") + path,
                             MsgIcon::Warning));
        return;
    }
    RichEdit1->setHtml(QString::fromUtf8(f.readAll()));
}

void TForm_pos::closeEvent(QCloseEvent* e)
{
    if (BTn_SALVAR->isEnabled()) {
        const int answer = showNotice(question(QStringLiteral("Orbalume 5.0"),
                                               QStringLiteral("Você fez alterações na personalização da cartela e não "
                                                              "salvou, deseja salvar agora?"),
                                               MsgIcon::Question, Yes));
        if (answer == Yes)
            BTn_SALVARClick();
    }
    // The print window's designer button is free again.
    if (parentWidget())
        if (auto* b = parentWidget()->window()->findChild<QWidget*>(QStringLiteral("BTN_PERSON")))
            b->setProperty("Tag", 0);
    QDialog::closeEvent(e);
}

// ---------------------------------------------------------------------------
// Background picture

void TForm_pos::placeBackground(const QString& file)
{
    QLabel* target = m_d->setup().formato == QLatin1String("A5") ? img_fundoA5 : IMG_FUNDOA4;
    target->setPixmap(QPixmap(file));
    target->setScaledContents(false);
    target->setAlignment(Qt::AlignCenter);
    target->show();
    target->lower();
}

void TForm_pos::setBackgroundStretched(bool stretched)
{
    IMG_FUNDOA4->setScaledContents(stretched);
    img_fundoA5->setScaledContents(stretched);
}

void TForm_pos::ObterImagem1Click()
{
    const QString file = services().dialogs->chooseOpenFile(QStringLiteral("Obter Imagem"), app::programFolder(),
                                                            QStringLiteral("Imagens (*.jpg *.jpeg *.png *.bmp)"));
    if (file.isEmpty())
        return;
    const PictureChoice r = m_d->takePicture(file);
    showNotices(r.notices);
    if (!r.taken)
        return;
    enableSave();
    BTn_SALVARClick();
    placeBackground(r.picture);
}

void TForm_pos::EmModoExtendido1Click()
{
    setBackgroundStretched(true);
    m_d->ModoImagemFundo = QStringLiteral("E");
    enableSave();
    BTn_SALVARClick();
}

void TForm_pos::EmModoNormal1Click()
{
    setBackgroundStretched(false);
    m_d->ModoImagemFundo = QStringLiteral("N");
    enableSave();
    BTn_SALVARClick();
}

void TForm_pos::RemoverImagem1Click()
{
    for (QLabel* l : {IMG_FUNDOA4, img_fundoA5}) {
        l->setScaledContents(false);
        l->clear();
        l->hide();
    }
    m_d->ArquivoImagemFundo.clear();
    m_d->ModoImagemFundo.clear();
    enableSave();
    BTn_SALVARClick();
}

// ---------------------------------------------------------------------------
// Barcodes

void TForm_pos::UsarCdigodeBarras1Click()
{
    PANEL_CODBARRA->move(m_d->setup().formato == QLatin1String("A5") ? 123 : 244, 202);
    const std::optional<std::array<BarcodePlace, 2>> bars = m_d->table().readBarcodes(m_d->cardKey());
    if (!bars) {
        showNotice(plainNotice(QStringLiteral("O registro de posições (%1) não existe na tabela %2.")
                                   .arg(m_d->cardKey().describe(), layoutTable(m_d->setup().modelo).file())));
        return;
    }
    struct Ui {
        QLineEdit* top;
        QLineEdit* left;
        UpDown* upTop;
        UpDown* upLeft;
        QLabel* img;
        QCheckBox* check;
        QGroupBox* box;
        QRadioButton* r33;
        QRadioButton* r25;
        int idleHeight;
    };
    const Ui ui[] = {{ed_barra1_1, ed_barra1_2, Up_barra1_1, Up_barra1_2, IMG_CODBARRA1, CheckBox1, GroupBox1, RadioButton1, RadioButton2, 33},
                     {ed_barra2_1, ed_barra2_2, Up_barra2_1, Up_barra2_2, IMG_CODBARRA2, CheckBox2, GroupBox2, RadioButton3, RadioButton4, 25}};
    for (int i = 0; i < 2; ++i) {
        const BarcodePlace& b = (*bars)[size_t(i)];
        const Ui& u = ui[i];
        setEditText(u.top, b.lin);
        setEditText(u.left, b.col);
        u.upTop->setPosition(b.lin);
        u.upLeft->setPosition(b.col);
        u.img->move(b.col, b.lin);
        if (b.altura <= 0) {
            u.check->setChecked(false);
            u.box->setEnabled(false);
            u.img->resize(66, u.idleHeight);
        } else {
            u.check->setChecked(true);
            u.box->setEnabled(true);
            u.img->show();
            BTN_SALVAR_BARRA->setEnabled(true);
            u.top->setEnabled(true);
            u.left->setEnabled(true);
            QRadioButton* height = b.altura == 33 ? u.r33 : u.r25;
            const QSignalBlocker quiet(height);
            height->setChecked(true);
            u.img->resize(66, b.altura == 33 ? 33 : 25);
        }
    }
    PANEL_CODBARRA->show();
    PANEL_CODBARRA->raise();
}

void TForm_pos::BTN_SALVAR_BARRAClick()
{
    const std::array<BarcodeChoice, 2> choice = {
        BarcodeChoice{CheckBox1->isChecked(), RadioButton1->isChecked(), RadioButton2->isChecked(), ed_barra1_1->text(), ed_barra1_2->text()},
        BarcodeChoice{CheckBox2->isChecked(), RadioButton3->isChecked(), RadioButton4->isChecked(), ed_barra2_1->text(), ed_barra2_2->text()}};
    Saved s;
    try {
        s = m_d->saveBarcodes(choice, m_barraSilenciosa);
    } catch (const DbError& e) {
        showNotice(plainNotice(QStringLiteral("Não foi possível gravar os códigos de barras: ") + e.message()));
        return;
    }
    showNotices(s.notices);
    if (!s.ok)
        return;
    IMG_CODBARRA1->setVisible(CheckBox1->isChecked());
    IMG_CODBARRA2->setVisible(CheckBox2->isChecked());
    PANEL_CODBARRA->hide();
    m_barraSilenciosa = false;
}

void TForm_pos::Image56Click()
{
    m_barraSilenciosa = true;
    BTN_SALVAR_BARRAClick();
    if (!m_barraSilenciosa)
        PANEL_CODBARRA->hide();
}

// ---------------------------------------------------------------------------
// Check line

void TForm_pos::Ativa_conf(int spacing, int top, int left, bool visible, int size)
{
    spacing &= 0xFF;
    size &= 0xFF;
    const int count = m_d->setup().modelo >= 25 ? 25 : m_d->setup().modelo >= 20 ? 20 : 15;
    if (L_A[1]->isHidden() == visible) {
        for (int i = 1; i <= 25; ++i)
            L_A[size_t(i)]->setVisible(visible && i <= count);
        for (QWidget* w : std::initializer_list<QWidget*>{Ed_Linha_top, Ed_Linha_left, Ed_esp_linha, btn_salvarconf})
            w->setEnabled(visible);
    }
    for (int i = 1; i <= count; ++i) {
        L_A[size_t(i)]->move(left + (i - 1) * spacing, top);
        L_A[size_t(i)]->raise();
    }
    for (int i = 1; i <= 25; ++i) {
        QFont f = L_A[size_t(i)]->font();
        if (size > 0)
            f.setPointSize(size);
        L_A[size_t(i)]->setFont(f);
    }
}

void TForm_pos::loadCheckLine(bool showPanel)
{
    Panel_conferencia->move(m_d->setup().formato == QLatin1String("A5") ? 123 : 244, 202);
    const std::optional<LayoutKey> k = m_d->gridKey(1);
    const std::optional<CheckLine> line = k ? m_d->table().readCheckLine(*k) : std::nullopt;
    if (!line)
        return;
    const int size = number(cmb_fontepos->currentText()).value_or(0);
    if (line->tipoLinha == 1) {
        const QSignalBlocker quiet(RadioButton5);
        RadioButton5->setChecked(true);
        Ativa_conf(line->spacing, line->top, line->left, true, size);
    } else {
        const QSignalBlocker quiet(RadioButton7);
        RadioButton7->setChecked(true);
        Ativa_conf(line->spacing, line->top, line->left, false, size);
    }
    {
        const QSignalBlocker b1(Ed_Linha_top), b2(Ed_Linha_left), b3(Ed_esp_linha);
        setEditText(Ed_Linha_top, line->top);
        setEditText(Ed_Linha_left, line->left);
        setEditText(Ed_esp_linha, line->spacing);
    }
    if (showPanel && !Panel_conferenciaTag) {
        Panel_conferencia->show();
        Panel_conferencia->raise();
    }
}

void TForm_pos::UsarLinhadeConferncia1Click() { loadCheckLine(true); }

void TForm_pos::btn_salvarconfClick()
{
    const auto top = number(Ed_Linha_top->text()), left = number(Ed_Linha_left->text()),
               spacing = number(Ed_esp_linha->text()), fonte = number(cmb_fontepos->currentText());
    if (m_d->setup().tipo == 0 && (!top || !left || !spacing || !fonte)) {
        showNotice(plainNotice(QStringLiteral("As posições e os tamanhos têm que ser números inteiros.")));
        return;
    }
    Saved s;
    try {
        s = m_d->saveCheckLine({RadioButton5->isChecked() ? 1 : 0, top.value_or(0), left.value_or(0), spacing.value_or(0),
                                fonte.value_or(0)});
    } catch (const DbError& e) {
        showNotice(plainNotice(QStringLiteral("Não foi possível gravar a linha de conferência: ") + e.message()));
        return;
    }
    showNotices(s.notices);
    if (!s.ok)
        return;
    btn_salvarconf->setEnabled(false);
    Panel_conferencia->hide();
}

void TForm_pos::Image57Click()
{
    if (btn_salvarconf->isEnabled())
        btn_salvarconfClick();
    Panel_conferencia->hide();
}

// ---------------------------------------------------------------------------

void registerDesignerWindows()
{
    app::registerWindow(QStringLiteral("TForm_pos"), [](QWidget* p) { return new TForm_pos(p); });
}

} // namespace orb::designer
