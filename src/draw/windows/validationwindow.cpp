#include "draw/windows/validationwindow.h"
#include "app/bingostate.h"
#include "app/tdm.h"
#include "app/windows/art.h"
#include "cards/cardmodel.h"
#include "platform/report/format.h"
#include "platform/storage/database.h"
#include "platform/text/money.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/choicebox.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/imagebutton.h"
#include "platform/widgets/reportpreview.h"
#include "platform/widgets/spoken.h"
#include "platform/widgets/valuelabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTableView>
#include <utility>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::draw {

namespace {

QString t(const char* utf8) { return QString::fromUtf8(utf8); }

const QColor Off(195, 195, 195);

QLineEdit* edit(QWidget* parent, const char* name, const QRect& r, int maxLength, const QString& accessible)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(r);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->setAccessibleName(accessible);
    return e;
}

ImageButton* closeButton(QWidget* parent, const char* name, const QRect& r)
{
    auto* b = new ImageButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setPixmap(app::closePixmap(r.size()));
    b->setGeometry(r);
    b->setToolTip(QStringLiteral("Fechar"));
    b->setAccessibleName(QStringLiteral("Fechar"));
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QPixmap lockPixmap(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 3));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(size.width() * 0.3, 2, size.width() * 0.4, size.height() * 0.6), 0, 180 * 16);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(230, 180, 40));
    p.drawRoundedRect(QRectF(size.width() * 0.2, size.height() * 0.38, size.width() * 0.6, size.height() * 0.56), 3, 3);
    return pm;
}

// Typed letters a to z become capitals.
void capitals(QLineEdit* e)
{
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int at = e->cursorPosition();
            e->setText(upper);
            e->setCursorPosition(at);
        }
    });
}

void setBase(QLineEdit* e, const QColor& c)
{
    QPalette p = e->palette();
    p.setColor(QPalette::Base, c);
    e->setPalette(p);
}

} // namespace

// ---- the list ----

void ValidatedModel::setList(ValidatedList list)
{
    beginResetModel();
    m_list = std::move(list);
    endResetModel();
}

int ValidatedModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_list.count(); }

int ValidatedModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 8; }

QVariant ValidatedModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_list.count())
        return {};
    const ValidatedRow& r = m_list.rows[size_t(index.row())];
    switch (index.column()) {
    case 0:
        return cards::cardBarcode(r.cartela);
    case 1:
        return r.identifica;
    case 2:
        return r.cidade;
    case 3:
        return r.fone;
    case 4:
        return r.validado;
    case 5:
        return report::formatValue(r.pago, QStringLiteral("dd/mm/yy"));
    case 6:
        return formatMoney(r.valor);
    case 7:
        return r.validTipo;
    }
    return {};
}

QVariant ValidatedModel::headerData(int section, Qt::Orientation o, int role) const
{
    static const char* const titles[] = {"CART. Nº", "COMPRADOR", "CIDADE", "FONE", "VALIDOU?", "DATA", "VALOR", "TIPO"};
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= 8)
        return QAbstractTableModel::headerData(section, o, role);
    return QString::fromUtf8(titles[section]);
}

// ---- the window ----

TForm_validar::TForm_validar(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_validar"));
    setWindowTitle(QStringLiteral("ORBALUME 5.0 [ VALIDAR ]"));
    setFixedSize(660, 560);
    m_val = std::make_unique<Validation>(*app::bingo(), *app::dm()->Database1);
    Qy_consulta_validada = new ValidatedModel(this);
    buildUi();
    Ativa_campos_extra(false);
}

TForm_validar::~TForm_validar() = default;

void TForm_validar::buildUi()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(228, 236, 246));
    setPalette(pal);
    const char* label = "color: #102040; font: 9pt 'Arial';";
    const char* bold = "color: #102040; font: bold 9pt 'Arial';";

    makeLabel(this, QStringLiteral("VALIDANDO CARTELAS"), {10, 6, 640, 28}, "color: #1a3a8a; font: bold 16pt 'Arial';", "Label_titulo")
        ->setAlignment(Qt::AlignCenter);
    Label58 = makeLabel(this, QString(), {10, 36, 640, 24}, "color: #a01010; font: bold 11pt 'Arial';", "Label58");
    Label58->setAlignment(Qt::AlignCenter);

    makeLabel(this, QStringLiteral("Nº da Cartela....:"), {20, 80, 120, 18}, bold, "Label_cartela");
    makeLabel(this, QStringLiteral("ou código barra"), {20, 96, 120, 16}, label, "Label_barra");
    ED_CARTELA = edit(this, "ED_CARTELA", {140, 80, 160, 28}, 0, QStringLiteral("Nº da Cartela ou código barra"));
    ED_CARTELA->setToolTip(t("Informe o Nº da Cartela ou Utilize o sinal '-' para validar um lote de Cartela ( 10-40 )"));
    ED_CARTELA->setStyleSheet(QStringLiteral("font: bold 13pt 'Arial';"));
    makeLabel(this, QStringLiteral("Digite e Tecle Enter *"), {306, 86, 150, 18}, label, "Label_enter");

    makeLabel(this, QStringLiteral("Tipo de Cartela:"), {20, 120, 120, 18}, bold, "Label_tipo");
    CMB_TIPO = new QComboBox(this);
    CMB_TIPO->setObjectName(QStringLiteral("CMB_TIPO"));
    CMB_TIPO->addItems({t("ÚNICA"), QStringLiteral("DUPLA"), QStringLiteral("TRIPLA")});
    CMB_TIPO->setCurrentIndex(-1);
    CMB_TIPO->setGeometry(140, 116, 160, 26);
    widgets::speakCaption(CMB_TIPO, QStringLiteral("Tipo de Cartela"));
    Panel_apoio_tipo = new QFrame(this);
    Panel_apoio_tipo->setObjectName(QStringLiteral("Panel_apoio_tipo"));
    Panel_apoio_tipo->setGeometry(302, 114, 32, 30);
    Image2 = new ImageButton(Panel_apoio_tipo);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(lockPixmap({30, 28}));
    Image2->setGeometry(1, 1, 30, 28);
    Image2->setToolTip(t("Tipo bloqueado"));
    Image2->setAccessibleName(t("Tipo bloqueado"));
    Image2->setFocusPolicy(Qt::TabFocus);
    Panel_apoio_tipo->hide();

    GroupBox1 = new QGroupBox(QStringLiteral("Ativar Campos Extras:"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(460, 76, 180, 56);
    RadioButton1 = new QRadioButton(QStringLiteral("Sim"), GroupBox1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setGeometry(12, 24, 60, 22);
    RadioButton1->setAccessibleName(QStringLiteral("Ativar Campos Extras: Sim"));
    RadioButton2_1 = new QRadioButton(t("Não"), GroupBox1);
    RadioButton2_1->setObjectName(QStringLiteral("RadioButton2_1"));
    RadioButton2_1->setGeometry(90, 24, 60, 22);
    RadioButton2_1->setAccessibleName(t("Ativar Campos Extras: Não"));
    RadioButton2_1->setChecked(true);

    struct Row {
        const char* caption;
        const char* labelName;
        int y;
    };
    const Row rows[] = {{"Data Venda......:", "Label_data", 160}, {"Comprador........:", "Label_comprador", 192},
                        {"Telefone...........:", "Label_telefone", 224}, {"Endereço..........:", "Label_endereco", 256},
                        {"Cidade/UF........:", "Label_cidade", 288}};
    for (const Row& r : rows)
        makeLabel(this, t(r.caption), {20, r.y + 4, 120, 18}, bold, r.labelName);
    DateEdit1 = edit(this, "DateEdit1", {140, 160, 110, 26}, 10, QStringLiteral("Data Venda"));
    DateEdit1->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    CheckBox2 = new QCheckBox(t("Usar a Data de Hoje Automática"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setGeometry(260, 162, 260, 22);
    CheckBox2->setAccessibleName(CheckBox2->text());
    ed_comprador = edit(this, "ed_comprador", {140, 192, 330, 26}, CompradorWidth, QStringLiteral("Comprador"));
    ed_telefone = edit(this, "ed_telefone", {140, 224, 160, 26}, TelefoneWidth, QStringLiteral("Telefone"));
    ed_endereco = edit(this, "ed_endereco", {140, 256, 420, 26}, EnderecoWidth, t("Endereço"));
    ed_cidade = edit(this, "ed_cidade", {140, 288, 280, 26}, CidadeWidth, QStringLiteral("Cidade/UF"));
    capitals(ed_cidade);
    makeLabel(this, QStringLiteral("F9 - Obter Cidade/UF"), {428, 286, 200, 16}, label, "Label_f9");
    makeLabel(this, t(" Padrão. F10 (alterar)"), {428, 302, 200, 16}, label, "Label_f10");

    Button7 = makeButton(this, "Button7", QStringLiteral("Validar"), {140, 330, 140, 34});
    Btn_ver = makeButton(this, "Btn_ver", QStringLiteral("Ver validadas"), {290, 330, 140, 34});
    makeLabel(this, t("Última Validada:"), {20, 380, 110, 20}, bold, "Label_ultima");
    LBL_ULTIMA_VALID = makeLabel(this, QStringLiteral("00"), {130, 378, 300, 24}, "color: #0a7a0a; font: bold 12pt 'Arial';",
                                 "LBL_ULTIMA_VALID");
    widgets::speakValue(LBL_ULTIMA_VALID, QStringLiteral("Última Validada"));
    makeLabel(this, t("( * ) Para Validar um lote em seqüência, use '-' entre os números. Ex.: [ 1-30 ]"), {20, 420, 620, 18},
              label, "Label_lote");
    makeLabel(this, QStringLiteral("Tecle F7 P/ Retirar a validação"), {20, 440, 620, 18}, bold, "Label_f7");

    // ---- the list ----
    Panel8 = new QFrame(this);
    Panel8->setObjectName(QStringLiteral("Panel8"));
    Panel8->setGeometry(4, 69, 652, 486);
    Panel8->setAutoFillBackground(true);
    Panel8->setFrameShape(QFrame::Box);
    makeLabel(Panel8, QStringLiteral("LISTA DE CARTELAS VALIDADAS"), {8, 6, 560, 22}, "color: #1a3a8a; font: bold 12pt 'Arial';",
              "Label_lista");
    Image4 = closeButton(Panel8, "Image4", {616, 4, 30, 30});
    DBGrid3 = widgets::makeGrid(Panel8, "DBGrid3", QStringLiteral("Lista de cartelas validadas"), {8, 36, 636, 376},
                                Qy_consulta_validada);
    DBGrid3->verticalHeader()->hide();
    DBGrid3->verticalHeader()->setDefaultSectionSize(20);
    const int widths[] = {62, 140, 100, 86, 60, 62, 70, 40};
    for (int c = 0; c < 8; ++c)
        DBGrid3->setColumnWidth(c, widths[c]);
    makeLabel(Panel8, QStringLiteral("Total de Cartelas Vendidas..:"), {8, 420, 200, 20}, bold, "Label_total");
    Lbl_N_Total = makeLabel(Panel8, QStringLiteral("0"), {210, 420, 80, 20}, "color: #a01010; font: bold 10pt 'Arial';", "Lbl_N_Total");
    widgets::speakValue(Lbl_N_Total, QStringLiteral("Total de Cartelas Vendidas"));
    Lbl_TotalVend = makeLabel(Panel8, QStringLiteral("R$ 0,00"), {290, 420, 160, 20}, "color: #a01010; font: bold 10pt 'Arial';",
                              "Lbl_TotalVend");
    Button5 = makeButton(Panel8, "Button5", QStringLiteral("&Imprimir"), {8, 448, 120, 30});
    Button5->setAccessibleName(QStringLiteral("Imprimir"));
    Button2 = makeButton(Panel8, "Button2", QStringLiteral("Filtrar por..."), {136, 448, 120, 30});
    Panel8->hide();

    // ---- the filter ----
    Panel_FiltroValidar = new QFrame(this);
    Panel_FiltroValidar->setObjectName(QStringLiteral("Panel_FiltroValidar"));
    Panel_FiltroValidar->setGeometry(252, 243, 300, 150);
    Panel_FiltroValidar->setAutoFillBackground(true);
    Panel_FiltroValidar->setFrameShape(QFrame::Box);
    makeLabel(Panel_FiltroValidar, QStringLiteral("Filtrar Por:"), {8, 6, 100, 20}, bold, "Label_filtrar");
    Image3 = closeButton(Panel_FiltroValidar, "Image3", {266, 4, 28, 28});
    cmb_PesqValidada = new QComboBox(Panel_FiltroValidar);
    cmb_PesqValidada->setObjectName(QStringLiteral("cmb_PesqValidada"));
    cmb_PesqValidada->addItems({QStringLiteral("Cidade"), t("Data Validação")});
    cmb_PesqValidada->setCurrentIndex(-1);
    cmb_PesqValidada->setGeometry(8, 32, 180, 26);
    widgets::speakCaption(cmb_PesqValidada, QStringLiteral("Filtrar Por"));
    makeLabel(Panel_FiltroValidar, QStringLiteral("DE"), {8, 68, 30, 20}, bold, "Label_de");
    date_valid1 = new QDateEdit(Panel_FiltroValidar);
    date_valid1->setObjectName(QStringLiteral("date_valid1"));
    date_valid1->setGeometry(36, 66, 110, 26);
    date_valid1->setCalendarPopup(true);
    date_valid1->setDate(services().clock ? services().clock->today() : QDate::currentDate());
    date_valid1->setAccessibleName(QStringLiteral("Data de"));
    makeLabel(Panel_FiltroValidar, QStringLiteral("ATE"), {152, 68, 30, 20}, bold, "Label_ate");
    date_valid2 = new QDateEdit(Panel_FiltroValidar);
    date_valid2->setObjectName(QStringLiteral("date_valid2"));
    date_valid2->setGeometry(184, 66, 110, 26);
    date_valid2->setCalendarPopup(true);
    date_valid2->setDate(date_valid1->date());
    date_valid2->setAccessibleName(t("Data até"));
    Ed_CidVal = edit(Panel_FiltroValidar, "Ed_CidVal", {8, 66, 286, 26}, CidadeWidth, QStringLiteral("Cidade"));
    capitals(Ed_CidVal);
    Ed_CidVal->hide();
    BitBtn1 = makeButton(Panel_FiltroValidar, "BitBtn1", QStringLiteral("Filtrar"), {8, 108, 120, 30});
    Panel_FiltroValidar->hide();

    // ---- the default city ----
    Panel_CidPadrao = new QFrame(this);
    Panel_CidPadrao->setObjectName(QStringLiteral("Panel_CidPadrao"));
    Panel_CidPadrao->setGeometry(140, 226, 340, 130);
    Panel_CidPadrao->setAutoFillBackground(true);
    Panel_CidPadrao->setFrameShape(QFrame::Box);
    makeLabel(Panel_CidPadrao, t("CIDADE PADRÃO"), {8, 6, 200, 20}, bold, "Label_cidpadrao");
    makeLabel(Panel_CidPadrao, t("Informer a Cidade ( em letras Maíusculas )"), {8, 28, 320, 18}, label, "Label_informe");
    Img_x_baixo = closeButton(Panel_CidPadrao, "Img_x_baixo", {306, 4, 28, 28});
    ed_cidpadrao = edit(Panel_CidPadrao, "ed_cidpadrao", {8, 52, 324, 26}, CidadeWidth, t("Cidade padrão"));
    capitals(ed_cidpadrao);
    Button3 = makeButton(Panel_CidPadrao, "Button3", QStringLiteral("Confirmar"), {8, 90, 120, 30});
    Panel_CidPadrao->hide();

    for (QPushButton* b : {Button7, Btn_ver, Button2, BitBtn1, Button3})
        b->setAccessibleName(b->text());

    // Tab follows the screen, row by row: the card field and the extra fields' switch beside
    // it, the card type (and its lock while it is locked), then the fields below. The switch's
    // two choices are one stop, its checked choice, as a group of choices is; the arrows move
    // between them.
    for (auto [on, off] : {std::pair{RadioButton1, RadioButton2_1}, std::pair{RadioButton2_1, RadioButton1}})
        connect(on, &QRadioButton::toggled, this, [on, off](bool checked) {
            if (!checked)
                return;
            on->setFocusPolicy(Qt::FocusPolicy(on->focusPolicy() | Qt::TabFocus));
            off->setFocusPolicy(Qt::FocusPolicy(off->focusPolicy() & ~Qt::TabFocus));
        });
    RadioButton1->setFocusPolicy(Qt::FocusPolicy(RadioButton1->focusPolicy() & ~Qt::TabFocus));
    setTabOrder(ED_CARTELA, RadioButton1);
    setTabOrder(RadioButton1, RadioButton2_1);
    setTabOrder(RadioButton2_1, CMB_TIPO);
    setTabOrder(CMB_TIPO, Image2);
    setTabOrder(Image2, DateEdit1);
    setTabOrder(DateEdit1, CheckBox2);
    setTabOrder(CheckBox2, ed_comprador);
    setTabOrder(ed_comprador, ed_telefone);
    setTabOrder(ed_telefone, ed_endereco);
    setTabOrder(ed_endereco, ed_cidade);
    setTabOrder(ed_cidade, Button7);
    setTabOrder(Button7, Btn_ver);

    connect(ED_CARTELA, &QLineEdit::textChanged, this, &TForm_validar::ED_CARTELAChange);
    connect(Button7, &QPushButton::clicked, this, &TForm_validar::Button7Click);
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { Ativa_campos_extra(true); });
    connect(RadioButton2_1, &QRadioButton::clicked, this, [this] { Ativa_campos_extra(false); });
    connect(CheckBox2, &QCheckBox::clicked, this, &TForm_validar::CheckBox2MouseUp);
    connect(Image2, &ImageButton::clicked, this, &TForm_validar::Image2Click);
    connect(Btn_ver, &QPushButton::clicked, this, &TForm_validar::Btn_verClick);
    connect(Button2, &QPushButton::clicked, this, &TForm_validar::Button2Click);
    connect(cmb_PesqValidada, &QComboBox::activated, this, &TForm_validar::cmb_PesqValidadaCloseUp);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_validar::BitBtn1Click);
    connect(Image3, &ImageButton::clicked, Panel_FiltroValidar, &QWidget::hide);
    connect(Image4, &ImageButton::clicked, Panel8, &QWidget::hide);
    connect(Button5, &QPushButton::clicked, this, &TForm_validar::Button5Click);
    connect(Button3, &QPushButton::clicked, this, &TForm_validar::Button3Click);
    connect(Img_x_baixo, &ImageButton::clicked, this, &TForm_validar::Img_x_baixoClick);
    for (QWidget* w : std::initializer_list<QWidget*>{ED_CARTELA, DateEdit1, ed_comprador, ed_telefone, ed_endereco, ed_cidade,
                                                      Image2, Image3, Image4, Img_x_baixo})
        w->installEventFilter(this);
}

void TForm_validar::FormShow()
{
    if (services().settings && services().settings->contains(QStringLiteral("CidPadrao")))
        ed_cidpadrao->setText(services().settings->value(QStringLiteral("CidPadrao")).toString());
    if (app::bingo())
        app::bingo()->VerificarBaseCartelas();
    try {
        Label58->setText(m_val->activeTitle());
    } catch (const DbError& e) {
        showNotice(boxNotice(QString(), e.message(), MsgIcon::Error));
    }
    ED_CARTELA->setFocus();
}

void TForm_validar::ED_CARTELAChange()
{
    // A barcode reader types the six digits without an Enter of its own: send one, after this
    // change is handled, to this window only.
    const QString text = ED_CARTELA->text();
    if (!text.trimmed().contains(QLatin1Char('-')) && text.size() > 5)
        QCoreApplication::postEvent(ED_CARTELA, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
}

void TForm_validar::ED_CARTELAExit()
{
    m_exitRan = true;
    if (ED_CARTELA->text().trimmed().isEmpty())
        return;
    const ValidationOutcome o = m_val->check(ED_CARTELA->text());
    showNotices(o.notices);
    if (!o.done) {
        ED_CARTELA->setFocus();
        return;
    }
    if (!RadioButton1->isChecked())
        Button7Click();
    if (CheckBox2->isChecked())
        DateEdit1->setText((services().clock ? services().clock->today() : QDate::currentDate()).toString(QStringLiteral("dd/MM/yyyy")));
    else
        DateEdit1->clear();
}

QDate TForm_validar::dateOf(const QLineEdit* e) const
{
    const QString s = e->text().trimmed();
    QDate d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("dd/MM/yy")).addYears(100);
    return d;
}

void TForm_validar::Button7Click()
{
    if (!m_val->ready())
        return;
    const bool extra = RadioButton1->isChecked();
    BuyerFields buyer;
    if (extra)
        buyer = {dateOf(DateEdit1), ed_comprador->text(), ed_telefone->text(), ed_endereco->text(), ed_cidade->text()};
    const ValidationOutcome o = m_val->write(CMB_TIPO->currentIndex() + 1, extra, buyer);
    lockType();
    LBL_ULTIMA_VALID->setText(m_val->lastValidated());
    showNotices(o.notices);
    if (!o.done)
        return;
    ED_CARTELA->clear();
    if (extra)
        for (QLineEdit* e : {ed_comprador, ed_telefone, ed_endereco, ed_cidade})
            e->clear();
    ED_CARTELA->setFocus();
    // The operator goes on from the card field, which tells what was just validated.
    announce(ED_CARTELA, t("Última Validada: ") + LBL_ULTIMA_VALID->text());
}

void TForm_validar::lockType()
{
    if (!m_val->typeLocked())
        return;
    CMB_TIPO->setEnabled(false);
    // The lock stands where the box was: it says which type is kept.
    const QString kept = CMB_TIPO->currentText();
    Image2->setAccessibleName(kept.isEmpty() ? t("Tipo bloqueado") : t("Tipo bloqueado: ") + kept);
    Panel_apoio_tipo->show();
    Panel_apoio_tipo->raise();
}

void TForm_validar::Ativa_campos_extra(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{DateEdit1, CheckBox2, ed_comprador, ed_telefone, ed_endereco, ed_cidade})
        w->setEnabled(on);
    for (const char* name : {"Label_data", "Label_comprador", "Label_telefone", "Label_endereco", "Label_cidade"})
        if (auto* l = findChild<QLabel*>(QString::fromLatin1(name)))
            l->setEnabled(on);
    for (QLineEdit* e : {DateEdit1, ed_comprador, ed_telefone, ed_endereco, ed_cidade})
        setBase(e, on ? QColor(Qt::white) : Off);
    ED_CARTELA->setFocus();
}

void TForm_validar::CheckBox2MouseUp()
{
    if (CheckBox2->isChecked())
        DateEdit1->setText((services().clock ? services().clock->today() : QDate::currentDate()).toString(QStringLiteral("dd/MM/yyyy")));
    else
        DateEdit1->clear();
}

void TForm_validar::Image2Click()
{
    showNotice(boxNotice(QStringLiteral("Orbalume 5"),
                         t("Por Segurança, só será possível mudar o TIPO, se você SAIR dessa Tela e Retornar. Sempre procure "
                           "Validar Agrupando cada TIPO"),
                         MsgIcon::Warning));
}

ListFilter TForm_validar::currentFilter() const
{
    switch (cmb_PesqValidada->currentIndex()) {
    case 0:
        return ListFilter::City;
    case 1:
        return ListFilter::Dates;
    }
    return ListFilter::None;
}

void TForm_validar::showCount()
{
    const ValidatedList& l = Qy_consulta_validada->list();
    Lbl_N_Total->setText(QString::number(l.count()));
    Lbl_TotalVend->setText(formatMoney(l.total));
}

void TForm_validar::Btn_verClick()
{
    cmb_PesqValidada->setCurrentIndex(-1);
    Ed_CidVal->hide();
    try {
        WaitCursor wait;
        Qy_consulta_validada->setList(m_val->list());
    } catch (const DbError& e) {
        showNotice(boxNotice(QString(), e.message(), MsgIcon::Error));
        return;
    }
    showCount();
    Panel8->move(4, 69);
    Panel8->show();
    Panel8->raise();
    DBGrid3->setFocus();
}

void TForm_validar::Button2Click()
{
    Panel_FiltroValidar->move(252, 243);
    Panel_FiltroValidar->show();
    Panel_FiltroValidar->raise();
    cmb_PesqValidada->setFocus();
}

void TForm_validar::cmb_PesqValidadaCloseUp()
{
    const bool city = cmb_PesqValidada->currentIndex() == 0;
    Ed_CidVal->setVisible(city);
    if (city) {
        Ed_CidVal->raise();
        Ed_CidVal->setFocus();
    }
}

void TForm_validar::BitBtn1Click()
{
    // Any choice but the city, none included, filters by the dates.
    const ListFilter f = currentFilter() == ListFilter::City ? ListFilter::City : ListFilter::Dates;
    try {
        WaitCursor wait;
        Qy_consulta_validada->setList(m_val->list(f, Ed_CidVal->text(), date_valid1->date(), date_valid2->date()));
    } catch (const DbError& e) {
        showNotice(boxNotice(QString(), e.message(), MsgIcon::Error));
        return;
    }
    showCount();
    Panel_FiltroValidar->hide();
}

void TForm_validar::Button5Click()
{
    try {
        const ListFilter f = currentFilter();
        ValidatedList list;
        {
            WaitCursor wait;
            list = m_val->list(f, Ed_CidVal->text(), date_valid1->date(), date_valid2->date());
        }
        ReportPreview preview(validatedReport(list), this);
        preview.exec();
    } catch (const DbError& e) {
        showNotice(boxNotice(QString(), e.message(), MsgIcon::Error));
    }
}

void TForm_validar::Button3Click()
{
    if (services().settings)
        services().settings->setValue(QStringLiteral("CidPadrao"), ed_cidpadrao->text());
    showNotice(plainNotice(t("Cidade Padrão Criada com Sucesso. Pressione F9 toda vez que desejar usar essa cidade!")));
    ed_cidade->setFocus();
    Panel_CidPadrao->hide();
}

void TForm_validar::Img_x_baixoClick()
{
    Panel_CidPadrao->hide();
    ed_cidade->setFocus();
}

void TForm_validar::F7()
{
    bool ok = false;
    const QString answer = services().dialogs->input(t("Retirar validação de cartela"), t("Qual o Nº da cartela a Invalidar (ou lote)?"),
                                                     QString(), &ok);
    {
        // The answer shows in the edit, without the barcode rule's Enter.
        const QSignalBlocker quiet(ED_CARTELA);
        ED_CARTELA->setText(ok ? answer : QString());
    }
    const ValidationOutcome o = m_val->remove(ok ? answer.trimmed() : QString());
    lockType();
    showNotices(o.notices);
    ED_CARTELA->clear();
    ED_CARTELA->setFocus();
}

void TForm_validar::F9()
{
    if (!ed_cidpadrao->text().trimmed().isEmpty())
        ed_cidade->setText(ed_cidpadrao->text());
    else
        showNotice(boxNotice(QStringLiteral("Orbalume"),
                             t("Você não tem Cidade Padrão Definida. Pressione a tecla F10 para Alterar/Cadastrar uma Cidade!"),
                             MsgIcon::Warning));
}

void TForm_validar::F10()
{
    Panel_CidPadrao->move(140, 226);
    Panel_CidPadrao->show();
    Panel_CidPadrao->raise();
    ed_cidpadrao->setFocus();
}

void TForm_validar::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm_validar::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F7) {
        F7();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return; // no default button here
    QDialog::keyPressEvent(e);
}

bool TForm_validar::eventFilter(QObject* o, QEvent* e)
{
    if (auto* b = qobject_cast<ImageButton*>(o); b && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && b->isEnabled()) {
            emit b->clicked();
            return true;
        }
    }
    if (o == ED_CARTELA && e->type() == QEvent::FocusOut) {
        // A dialog opening over the window is not the operator leaving the edit.
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !m_closing)
            ED_CARTELAExit();
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // Enter moves on along the card and buyer fields and validates; Tab only moves, in tab
    // order (leaving the card field still runs its check).
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (o == ED_CARTELA) {
        if (enter) {
            // Leaving the edit runs the check; where the focus cannot move (the window is not
            // active) it runs here.
            m_exitRan = false;
            (RadioButton1->isChecked() ? static_cast<QWidget*>(DateEdit1) : Button7)->setFocus(Qt::TabFocusReason);
            // Leaving validates the card too: one Enter writes once and tells once.
            if (!m_exitRan)
                ED_CARTELAExit();
            return true;
        }
        const QString typed = k->text();
        if (!typed.isEmpty() && typed.at(0).isPrint() && !typed.at(0).isDigit() && typed.at(0) != QLatin1Char('-'))
            return true;
        return false;
    }
    const std::array<QLineEdit*, 5> chain{DateEdit1, ed_comprador, ed_telefone, ed_endereco, ed_cidade};
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        if (o == chain[i] && enter) {
            chain[i + 1]->setFocus(Qt::TabFocusReason);
            return true;
        }
    if (o == ed_cidade) {
        if (enter) {
            if (Button7->isEnabled()) {
                Button7->setFocus(Qt::TabFocusReason);
                Button7Click();
            }
            return true;
        }
        if (k->key() == Qt::Key_F9) {
            F9();
            return true;
        }
        if (k->key() == Qt::Key_F10) {
            F10();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TForm_validar::done(int r)
{
    if (Panel8->isVisible()) {
        Panel8->hide();
        return;
    }
    // Closing is not leaving the card edit: nothing is checked or written on the way out.
    m_closing = true;
    QDialog::done(r);
}

} // namespace orb::draw
