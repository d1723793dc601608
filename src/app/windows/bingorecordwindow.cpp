#include "app/windows/bingorecordwindow.h"
#include "app/bingostate.h"
#include "app/scrambler.h"
#include "app/windows/mainwindow.h"
#include "platform/services/services.h"
#include "platform/storage/dataset.h"
#include "platform/text/dates.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/choicebox.h"
#include "platform/widgets/cover.h"
#include "platform/widgets/datalink.h"
#include "platform/widgets/entermoves.h"
#include "platform/widgets/firstshow.h"
#include "platform/widgets/valuelabel.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QToolButton>
#include <QGridLayout>
#include <QKeyEvent>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::app {

static const char* const Formato20Show = "[ 75 Pedras no Globo x 20 Números para Bater ] Padrão - Mais Usado";
static const char* const Formato20Change = "[ 75 Pedras no Globo x 20 Números para Bater ] Padrão Mais Usado e Melhor Performance";
static const char* const Formato25 = "[ 75 Pedras no Globo x 25 Números para Bater ]";
static const char* const Formato15 = "[ 75 Pedras no Globo x 15 Números para Bater ]";
static const char* const PrizeFields[10] = {"pri", "seg", "ter", "qua", "qui", "sex", "Set", "Oit", "Nono", "Dez"};

TForm_cadastro::TForm_cadastro(QWidget* parent, const BingoRecordOptions& options) : QDialog(parent), m_options(options)
{
    setObjectName(QStringLiteral("Form_cadastro"));
    setWindowTitle(QStringLiteral("ORBALUME [ Cadastro ]"));
    setFixedSize(847, 540);
    ds_ident = bingo()->tabIdent;

    auto* heading = new QLabel(QStringLiteral("CADASTRO DO BINGO"), this);
    heading->setGeometry(0, 8, 847, 30);
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("font: bold 16pt 'Arial'; color: #1e3c78;"));

    // The record's controls; the prize panel opens over all of them and covers them whole.
    Panel_dados = new QWidget(this);
    Panel_dados->setObjectName(QStringLiteral("Panel_dados"));
    Panel_dados->setGeometry(0, 40, 847, 500);
    QWidget* d = Panel_dados;

    auto edit = [d](const char* name, const char* caption, QRect r, const char* accessible = nullptr) {
        auto* l = new QLabel(QString::fromUtf8(caption), d);
        l->setGeometry(r.x(), r.y() - 18, r.width(), 16);
        l->setStyleSheet(QStringLiteral("font: bold 8pt 'Arial';"));
        auto* e = new QLineEdit(d);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(r);
        e->setAccessibleName(QString::fromUtf8(accessible ? accessible : caption));
        return e;
    };
    DBEdit1 = edit("DBEdit1", "TÍTULO DO BINGO", QRect(20, 30, 600, 26));
    DBEdit2 = edit("DBEdit2", "PROMOVIDO POR", QRect(20, 80, 600, 26));
    DBEdit3 = edit("DBEdit3", "LOCAL", QRect(20, 130, 600, 26));
    DBEDIT4 = edit("DBEDIT4", "RODAPÉ", QRect(20, 180, 600, 26), "RODAPÉ (primeira linha)");
    DBEdit5 = edit("DBEdit5", "", QRect(20, 210, 600, 26), "RODAPÉ (segunda linha)");
    DBDateEdit1 = edit("DBDateEdit1", "DATA DO EVENTO", QRect(20, 260, 110, 26));
    DBDateEdit1->setInputMask(QStringLiteral("99/99/99;_"));
    DBDateEdit1Calendario = new QToolButton(d);
    DBDateEdit1Calendario->setObjectName(QStringLiteral("DBDateEdit1Calendario"));
    widgets::pressOnEnter(DBDateEdit1Calendario);
    DBDateEdit1Calendario->setGeometry(132, 260, 26, 26);
    DBDateEdit1Calendario->setText(QStringLiteral("▾"));
    DBDateEdit1Calendario->setToolTip(QStringLiteral("Escolher a data no calendário (Alt+Seta para baixo)"));
    DBDateEdit1Calendario->setAccessibleName(QStringLiteral("Calendário da DATA DO EVENTO"));
    DBEdit6 = edit("DBEdit6", "HORARIO", QRect(172, 260, 70, 26));
    DBEdit6->setInputMask(QStringLiteral("99:99;_"));
    RxDBCalcEdit1 = edit("RxDBCalcEdit1", "PREÇO", QRect(262, 260, 120, 26));
    // The price shows as money; only what money is written with can be typed.
    RxDBCalcEdit1->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("(R\\$ ?)?[0-9.]*(,[0-9]{0,2})?")), RxDBCalcEdit1));
    DBEdit7 = edit("DBEdit7", "SÉRIE", QRect(402, 260, 120, 26));

    auto* modelCaption = new QLabel(QStringLiteral("Modelo do Bingo"), d);
    modelCaption->setObjectName(QStringLiteral("LBL_MODELO"));
    LBL_MODELO = modelCaption;
    modelCaption->setGeometry(20, 300, 200, 16);
    modelCaption->setStyleSheet(QStringLiteral("font: bold 8pt 'Arial';"));
    DBComboBox1 = new QComboBox(d);
    DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    DBComboBox1->addItems({QStringLiteral("75x20"), QStringLiteral("75x25"), QStringLiteral("75x15")});
    DBComboBox1->setGeometry(20, 318, 110, 26);
    widgets::speakCaption(DBComboBox1, modelCaption->text());
    LBL_FORMATO = new QLabel(d);
    LBL_FORMATO->setObjectName(QStringLiteral("LBL_FORMATO"));
    LBL_FORMATO->setGeometry(140, 318, 560, 26);
    LBL_FORMATO->setStyleSheet(QStringLiteral("color: #a00000; font: bold 9pt 'Arial';"));
    LBL_TOTAL_PREMIOS = new QLabel(d);
    widgets::speakValue(LBL_TOTAL_PREMIOS, QStringLiteral("Nº de prêmios"));
    LBL_TOTAL_PREMIOS->setObjectName(QStringLiteral("LBL_TOTAL_PREMIOS"));
    LBL_TOTAL_PREMIOS->setGeometry(660, 40, 80, 80);
    LBL_TOTAL_PREMIOS->setAlignment(Qt::AlignCenter);
    LBL_TOTAL_PREMIOS->setStyleSheet(QStringLiteral("border: 3px solid #1e3c78; border-radius: 40px; font: bold 24pt 'Arial';"));

    BitBtn1 = new QPushButton(QStringLiteral("Premiações"), d);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    widgets::pressOnEnter(BitBtn1);
    BitBtn1->setGeometry(640, 140, 120, 32);
    BTN_GRAVARDADOS = new QPushButton(QStringLiteral("GRAVAR DADOS"), d);
    BTN_GRAVARDADOS->setObjectName(QStringLiteral("BTN_GRAVARDADOS"));
    widgets::pressOnEnter(BTN_GRAVARDADOS);
    BTN_GRAVARDADOS->setGeometry(340, 400, 170, 40);
    BTN_GRAVARDADOS->setEnabled(false);

    Panel_premios = new QFrame(this);
    Panel_premios->setObjectName(QStringLiteral("Panel_premios"));
    Panel_premios->setFrameShape(QFrame::Box);
    Panel_premios->setAutoFillBackground(true);
    Panel_premios->setGeometry(Panel_dados->geometry());
    Panel_premios->hide();
    disableBeneathWhileShown(Panel_premios, Panel_dados);
    auto* ph = new QLabel(QStringLiteral("Nº DE PRÊMIOS"), Panel_premios);
    ph->setGeometry(10, 6, 200, 20);
    ph->setStyleSheet(QStringLiteral("font: bold 10pt 'Arial';"));
    CMB_TOTALPREMIO = new QComboBox(Panel_premios);
    CMB_TOTALPREMIO->setObjectName(QStringLiteral("CMB_TOTALPREMIO"));
    for (int i = 1; i <= 10; ++i)
        CMB_TOTALPREMIO->addItem(QString::number(i));
    CMB_TOTALPREMIO->setCurrentIndex(4);
    CMB_TOTALPREMIO->setGeometry(10, 30, 60, 24);
    widgets::speakCaption(CMB_TOTALPREMIO, ph->text());
    auto* hint = new QLabel(QStringLiteral("<== Escolha Aqui o Total de Premios a Usar em seu Bingo."), Panel_premios);
    hint->setGeometry(80, 30, 400, 24);
    for (int i = 0; i < 10; ++i) {
        const int y = 64 + i * 30;
        Shp[i] = new QFrame(Panel_premios);
        Shp[i]->setObjectName(QStringLiteral("Shp%1").arg(i + 1));
        Shp[i]->setGeometry(10, y, 36, 24);
        Shp[i]->setStyleSheet(QStringLiteral("background: black;"));
        LBL_[i] = new QLabel(QStringLiteral("%1º").arg(i + 1), Panel_premios);
        LBL_[i]->setObjectName(QStringLiteral("LBL_%1").arg(i + 1));
        LBL_[i]->setGeometry(10, y, 36, 24);
        LBL_[i]->setAlignment(Qt::AlignCenter);
        LBL_[i]->setStyleSheet(QStringLiteral("color: white; font: bold 9pt 'Arial';"));
        campo[i] = new QLineEdit(Panel_premios);
        campo[i]->setObjectName(QStringLiteral("campo%1").arg(i + 1));
        campo[i]->setGeometry(52, y, 420, 24);
        campo[i]->setAccessibleName(QStringLiteral("%1º Prêmio").arg(i + 1));
        DataLink::bind(campo[i], ds_ident, QString::fromLatin1(PrizeFields[i]));
    }
    LBL_TEXTO_EXPLICA_1P_4EM1 = new QLabel(QStringLiteral("Usando apenas 1 Prêmio, poderá imprimir até 4 Mini Cartelas em 1 Folha. Essa só poderá ser feita usando Modelos Pré-prontos."), Panel_premios);
    LBL_TEXTO_EXPLICA_1P_4EM1->setObjectName(QStringLiteral("LBL_TEXTO_EXPLICA_1P_4EM1"));
    LBL_TEXTO_EXPLICA_1P_4EM1->setWordWrap(true);
    LBL_TEXTO_EXPLICA_1P_4EM1->setGeometry(10, 100, 462, 40);
    LBL_TEXTO_EXPLICA_1P_4EM1->setStyleSheet(QStringLiteral("color: #a00000;"));
    LBL_TEXTO_EXPLICA_1P_4EM1->hide();
    Label53 = new QLabel(QStringLiteral("Caso você venha a criar seu bingo personalizado, os prêmios aqui cadastrados serão apenas para controle, pois os mesmos deverão ser informados no layout da Art a ser impressa. ATÉ 5 PRÊMIOS, pode usar impressão em A4 e A5 e com Dupla e Tripla Chances. Até 6, ainda imprime em A4 ou A5.  Mais que 6 Prêmios só em A4, e sem Dupla/Tripla Chances."), Panel_premios);
    Label53->setObjectName(QStringLiteral("Label53"));
    Label53->setWordWrap(true);
    Label53->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label53->setGeometry(500, 64, 330, 200);
    Label53->setStyleSheet(QStringLiteral("font: 9pt 'Arial';"));
    btn_salvarpremios = new QPushButton(QStringLiteral("CONFIRMAR PRÊMIOS"), Panel_premios);
    btn_salvarpremios->setObjectName(QStringLiteral("btn_salvarpremios"));
    widgets::pressOnEnter(btn_salvarpremios);
    btn_salvarpremios->setGeometry(500, 390, 160, 40);
    btn_salvarpremios->setEnabled(false);
    BitBtn3 = new QPushButton(QStringLiteral("FECHAR"), Panel_premios);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    widgets::pressOnEnter(BitBtn3);
    BitBtn3->setGeometry(670, 390, 160, 40);

    DataLink::bind(DBEdit1, ds_ident, QStringLiteral("TITULO"));
    DataLink::bind(DBEdit2, ds_ident, QStringLiteral("PROMOVIDO"));
    DataLink::bind(DBEdit3, ds_ident, QStringLiteral("Local"));
    DataLink::bind(DBEDIT4, ds_ident, QString::fromUtf8("ORGANIZAÇÃO"));
    DataLink::bind(DBEdit5, ds_ident, QString::fromUtf8("RODAPÉ"));
    DataLink::bind(DBEdit6, ds_ident, QStringLiteral("HORARIO"));
    DataLink::bind(RxDBCalcEdit1, ds_ident, QStringLiteral("Valor"), m_options.plainPrice ? moneyConverter() : currencyConverter());
    DataLink::bind(DBEdit7, ds_ident, QStringLiteral("Serie"));
    DataLink::bind(DBComboBox1, ds_ident, QStringLiteral("ModeloB"));
    // The date box shows the field; what is typed reaches the field only through the main
    // window's set-text handler, which refuses a date that does not exist.
    auto* dateLink = DataLink::bind(new QLabel(d), ds_ident, QStringLiteral("REALIZAR"), shortDateConverter());
    connect(ds_ident, &Dataset::recordChanged, this, [this, dateLink] {
        if (auto* l = qobject_cast<QLabel*>(dateLink->parent()))
            if (!ds_ident->isEditing() || DBDateEdit1->text() == QLatin1String("//"))
                DBDateEdit1->setText(l->text());
    });
    dateLink->refresh();
    if (auto* l = qobject_cast<QLabel*>(dateLink->parent())) {
        l->hide();
        DBDateEdit1->setText(l->text());
    }
    connect(DBDateEdit1, &QLineEdit::textEdited, this, [this] {
        if (ds_ident->isActive() && !ds_ident->isEditing())
            ds_ident->edit();
    });
    connect(DBDateEdit1, &QLineEdit::editingFinished, this, [] {
        if (Form1())
            Form1()->tabIdentREALIZARSetText();
    });
    connect(DBDateEdit1Calendario, &QToolButton::clicked, this, &TForm_cadastro::abrirCalendario);
    auto* calendarKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Down), DBDateEdit1, nullptr, nullptr, Qt::WidgetShortcut);
    connect(calendarKey, &QShortcut::activated, this, &TForm_cadastro::abrirCalendario);

    connect(DBComboBox1, &QComboBox::activated, this, &TForm_cadastro::DBComboBox1Change);
    connect(BTN_GRAVARDADOS, &QPushButton::clicked, this, &TForm_cadastro::BTN_GRAVARDADOSClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_cadastro::BitBtn1Click);
    connect(CMB_TOTALPREMIO, &QComboBox::activated, this, &TForm_cadastro::CMB_TOTALPREMIOSelect);
    connect(btn_salvarpremios, &QPushButton::clicked, this, &TForm_cadastro::btn_salvarpremiosClick);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm_cadastro::BitBtn3Click);
    EnterMovesFocus::install(this, {DBEdit1, DBEdit2, DBEdit3, DBEDIT4, DBEdit5, DBDateEdit1, DBEdit6, RxDBCalcEdit1, DBEdit7});
    if (m_options.lockIdentity)
        lockIdentity();
}

void TForm_cadastro::lockIdentity()
{
    const QString lightGrey = QStringLiteral("QLineEdit:disabled { background: rgb(232, 232, 232); }");
    for (QLineEdit* e : {DBEdit1, DBEdit2, DBDateEdit1}) {
        e->setEnabled(false);
        e->setStyleSheet(lightGrey);
    }
    DBDateEdit1Calendario->setEnabled(false);
    DBComboBox1->setEnabled(false);
    DBComboBox1->setStyleSheet(QStringLiteral("QComboBox:disabled { background: rgb(180, 180, 180); }"));
    LBL_MODELO->setText(QStringLiteral("Formato do Bingo"));
    widgets::speakCaption(DBComboBox1, LBL_MODELO->text());
    CMB_TOTALPREMIO->setEnabled(false);
}

TForm_cadastro::~TForm_cadastro() = default;

QString TForm_cadastro::storedPrizeCount(const QString& modelo) const
{
    const char* field = modelo == QLatin1String("75x25") ? "Total_premio25"
                      : modelo == QLatin1String("75x15") ? "Total_premio15" : "Total_premio";
    return EmbaralharTexto(ds_ident->text(QString::fromLatin1(field)));
}

void TForm_cadastro::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_cadastro::FormShow()
{
    ds_ident->open();
    BingoState* b = bingo();
    const QString modelo = ds_ident->text(QStringLiteral("ModeloB"));
    const auto model = modelFromText(modelo);
    if (!model)
        return;
    b->tabcart->close();
    b->tabcart->setTable(model->tabela);
    b->ModeloCartela = model->modelo;
    LBL_TOTAL_PREMIOS->setText(storedPrizeCount(modelo));
    if (model->modelo == 20) {
        if (modelo.isEmpty())
            DBComboBox1->setCurrentIndex(0);
        LBL_FORMATO->setText(QString::fromUtf8(Formato20Show));
    } else {
        LBL_FORMATO->setText(QString::fromUtf8(model->modelo == 25 ? Formato25 : Formato15));
    }
}

void TForm_cadastro::DBComboBox1Change()
{
    const QString text = DBComboBox1->currentText();
    DBComboBox1Tag = text.mid(3, 2).toInt();
    const auto model = modelFromText(text);
    if (model) {
        BingoState* b = bingo();
        LBL_FORMATO->setText(QString::fromUtf8(model->modelo == 20 ? Formato20Change : model->modelo == 25 ? Formato25 : Formato15));
        b->tabcart->close();
        b->tabcart->setTable(model->tabela);
        LBL_TOTAL_PREMIOS->setText(storedPrizeCount(text));
    }
    BTN_GRAVARDADOS->setEnabled(true);
}

void TForm_cadastro::BTN_GRAVARDADOSClick()
{
    if (!ds_ident->isEditing())
        return;
    BingoState* b = bingo();
    if (DBComboBox1Tag != 0 && DBComboBox1Tag != b->ModeloCartela)
        ds_ident->clearField(QStringLiteral("Art_capa")); // cover pictures are chosen per model
    if (Form1() && !Form1()->tabIdentREALIZARSetText())
        return;
    ds_ident->post();
    BTN_GRAVARDADOS->setEnabled(false);
    services().dialogs->showMessage(QStringLiteral("Dados gravados com sucesso!"));
    const auto model = modelFromText(DBComboBox1->currentText());
    if (!model)
        return;
    b->tabcart->close();
    b->tabcart->setTable(model->tabela);
    b->Tab_atual_conf->close();
    b->Tab_atual_conf->setTable(model->tabela);
    b->ModeloCartela = model->modelo;
    b->TabelaCartelas = model->tabela.file();
    LBL_TOTAL_PREMIOS->setText(storedPrizeCount(DBComboBox1->currentText()));
}

void TForm_cadastro::mostrarLinhasPremio(int n)
{
    for (int i = 0; i < 10; ++i) {
        const bool show = i < n;
        campo[i]->setVisible(show);
        LBL_[i]->setVisible(show);
        Shp[i]->setVisible(show);
    }
    LBL_TEXTO_EXPLICA_1P_4EM1->setVisible(n == 1);
    if (n == 1)
        LBL_TEXTO_EXPLICA_1P_4EM1->move(10, 100);
}

void TForm_cadastro::BitBtn1Click()
{
    if (!m_options.prizesNotice.isEmpty())
        services().dialogs->showMessage(m_options.prizesNotice);
    Panel_premios->move(Panel_dados->pos());
    Panel_premios->show();
    Panel_premios->raise();
    if (modelFromText(DBComboBox1->currentText()) && !DBComboBox1->currentText().isEmpty()) {
        // A model whose prizes were never confirmed keeps the list's current choice.
        const int i = CMB_TOTALPREMIO->findText(LBL_TOTAL_PREMIOS->text().trimmed());
        if (i >= 0)
            CMB_TOTALPREMIO->setCurrentIndex(i);
    }
    mostrarLinhasPremio(CMB_TOTALPREMIO->currentText().toInt());
}

void TForm_cadastro::CMB_TOTALPREMIOSelect()
{
    mostrarLinhasPremio(CMB_TOTALPREMIO->currentText().toInt());
    btn_salvarpremios->setEnabled(true);
    if (ds_ident->isActive() && !ds_ident->isEditing())
        ds_ident->edit();
}

void TForm_cadastro::btn_salvarpremiosClick()
{
    if (ds_ident->isEditing()) {
        const QString modelo = DBComboBox1->currentText();
        const char* field = modelo == QLatin1String("75x25") ? "Total_premio25"
                          : modelo == QLatin1String("75x15") ? "Total_premio15" : "Total_premio";
        ds_ident->setValue(QString::fromLatin1(field), EmbaralharTexto(CMB_TOTALPREMIO->currentText()));
        if (ds_ident->state() == Dataset::Edit) {
            btn_salvarpremios->setEnabled(false);
            BTN_GRAVARDADOS->setEnabled(false);
            BTN_GRAVARDADOSClick();
        }
    }
    Panel_premios->hide();
}

void TForm_cadastro::BitBtn3Click()
{
    if (!m_options.closePrizesWithoutAsking && btn_salvarpremios->isEnabled()
        && !services().dialogs->confirm(QStringLiteral("Orbalume 5"),
                                        QStringLiteral("Você editou dados dos Prêmios, deseja sair sem Confirmar os Prêmios escolhidos?"),
                                        MsgIcon::Warning, No))
        return;
    Panel_premios->hide();
}

void TForm_cadastro::abrirCalendario()
{
    auto* calendar = new QCalendarWidget(this);
    calendar->setObjectName(QStringLiteral("Calendario"));
    calendar->setWindowFlags(Qt::Popup);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    calendar->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    calendar->setGridVisible(true);
    const QDate shown = parseShortDate(DBDateEdit1->text());
    calendar->setSelectedDate(shown.isValid() ? shown : services().clock->today());
    auto choose = [this, calendar](const QDate& day) {
        calendar->close();
        if (!ds_ident->isActive())
            return;
        if (!ds_ident->isEditing())
            ds_ident->edit();
        DBDateEdit1->setText(formatShortDate(day));
        DBDateEdit1->setFocus();
        if (Form1())
            Form1()->tabIdentREALIZARSetText();
    };
    connect(calendar, &QCalendarWidget::activated, this, choose);
    connect(calendar, &QCalendarWidget::clicked, this, choose);
    calendar->move(DBDateEdit1->mapToGlobal(QPoint(0, DBDateEdit1->height())));
    calendar->show();
    calendar->setFocus();
}

bool TForm_cadastro::FormClose()
{
    // Under the open prize panel the record's button reads disabled; its own state counts.
    if (btn_salvarpremios->isEnabled() || BTN_GRAVARDADOS->isEnabledTo(Panel_dados)) {
        if (!services().dialogs->confirm(QStringLiteral("Orbalume 5"),
                                         QStringLiteral("Você editou dados do Cadastro do Bingo e Não Gravou... deseja sair sem Gravar?"),
                                         MsgIcon::Warning, No))
            return false;
        Panel_premios->hide();
        // Leaving without saving really discards the edits, so another window's post cannot write them.
        ds_ident->cancel();
    }
    if (Form1())
        Form1()->img_cadastro->Tag = 0;
    return true;
}

void TForm_cadastro::closeEvent(QCloseEvent* e)
{
    if (FormClose()) {
        e->accept();
        QDialog::done(QDialog::Accepted);
    } else {
        e->ignore();
    }
}

} // namespace orb::app
