#include "sales/windows/settlementwindow.h"
#include "sales/windows/saleswindows.h"
#include "sales/salesreports.h"
#include "sales/sellers.h"
#include "app/bingostate.h"
#include "app/tdm.h"
#include "platform/services/notice.h"
#include "platform/storage/database.h"
#include "platform/storage/dataset.h"
#include "platform/text/dates.h"
#include "platform/text/money.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/choicebox.h"
#include "platform/widgets/datalink.h"
#include "platform/widgets/entermoves.h"
#include "platform/widgets/firstshow.h"
#include "platform/widgets/grid.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <algorithm>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::sales {

namespace {
const char* CaptionStyle = "font: bold 8pt 'Arial'; color: #1e3c78;";
const char* HeadingStyle = "font: bold 12pt 'Arial'; color: white; background: #1e3c78;";
const QString NoHeading = QStringLiteral("-------------------");

QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& accessible, const QRect& r)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setAccessibleName(accessible);
    e->setGeometry(r);
    return e;
}
} // namespace

// ---------------------------------------------------------------------------

TForm_baixa::TForm_baixa(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_baixa"));
    setWindowTitle(QStringLiteral("Orbalume [ Baixa das Cartelas Entregue aos Vendedores]"));
    setFixedSize(900, 560);

    auto* heading = makeLabel(this, QStringLiteral("BAIXA DE CARTELAS"), {10, 8, 880, 28}, HeadingStyle);
    heading->setAlignment(Qt::AlignCenter);

    makeLabel(this, QStringLiteral("BAIXAR POR:"), {16, 48, 160, 16}, CaptionStyle);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    widgets::speakCaption(ComboBox1, QStringLiteral("BAIXAR POR:"));
    ComboBox1->setGeometry(16, 64, 160, 26);
    ComboBox1->addItems({QStringLiteral("Código Vendedor"), QStringLiteral("Nome Vendedor")});
    ComboBox1->setCurrentIndex(0);

    Label3 = makeLabel(this, QStringLiteral("Informe o Codigo:"), {190, 48, 200, 16}, CaptionStyle, "Label3");
    Edit6 = lineEdit(this, "Edit6", QStringLiteral("Informe o Codigo:"), {190, 64, 120, 26});
    Label4 = makeLabel(this, QStringLiteral("Escolha o Nome do Vendedor:"), {190, 48, 300, 16}, CaptionStyle, "Label4");
    CMB_NomeVend = new QComboBox(this);
    CMB_NomeVend->setObjectName(QStringLiteral("CMB_NomeVend"));
    widgets::speakCaption(CMB_NomeVend, QStringLiteral("Escolha o Nome do Vendedor:"));
    CMB_NomeVend->setGeometry(190, 64, 300, 26);
    Label4->setVisible(false);
    CMB_NomeVend->setVisible(false);

    Button3 = makeButton(this, "Button3", QStringLiteral("&Consultar"), {500, 62, 110, 30});
    Button3->setAccessibleName(QStringLiteral("Consultar"));

    Label35 = makeLabel(this, NoHeading, {16, 104, 870, 22}, "font: bold 11pt 'Arial'; color: #a00000;", "Label35");

    const FieldConverter money = moneyConverter();
    const FieldConverter date = shortDateConverter();
    m_grid = new SalesGridModel(app::dm()->QY_BAIXA,
                                {{QStringLiteral("DataEntrega"), QStringLiteral("Entrega"), date},
                                 {QStringLiteral("Total_cart"), QStringLiteral("Nº de Carts.")},
                                 {QStringLiteral("Comissao"), QStringLiteral("Comis.P/Cart."), money},
                                 {QStringLiteral("Total_vend"), QStringLiteral("Vendidas")},
                                 {QStringLiteral("Devolucao"), QStringLiteral("Devolvidas")},
                                 {QStringLiteral("Data_dev"), QStringLiteral("Data_dev"), date},
                                 {QStringLiteral("Total_comiss"), QStringLiteral("Comiss A Pagar"), money},
                                 {QStringLiteral("Comis_paga"), QStringLiteral("Comiss. Paga"), money},
                                 {QStringLiteral("saldo_dev"), QStringLiteral("S. Devedor"), money},
                                 {QStringLiteral("Data_pag_comis"), QStringLiteral("Data Pagto"), date}},
                                {{8, QColor(Qt::red)}}, this);
    DBGrid1 = widgets::makeGrid(this, "DBGrid1", QStringLiteral("Entregas do Vendedor"), {16, 130, 868, 320}, m_grid);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    const int widths[] = {70, 86, 94, 70, 80, 72, 106, 94, 86, 80};
    for (int c = 0; c < 10; ++c)
        DBGrid1->horizontalHeader()->resizeSection(c, widths[c]);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [](const QModelIndex& i) {
        Dataset* list = app::dm()->QY_BAIXA;
        if (i.isValid() && list->isActive() && list->recNo() != i.row() + 1)
            list->setRecNo(i.row() + 1);
    });
    // A double-click on a row, or Enter on it, activates it (once).
    connect(DBGrid1, &QTableView::activated, this, [this] { DBGrid1DblClick(); });

    Label5 = makeLabel(this, QStringLiteral("Dê um Duplo Click na Entrega da Lista para dá Baixa nas Vendidas."),
                       {16, 456, 600, 18}, "font: 8pt 'Arial'; color: #1e3c78;", "Label5");
    makeLabel(this, QStringLiteral("Saldo devedor de comissão ao Cliente...........:"), {16, 486, 360, 22},
              "font: bold 10pt 'Arial';");
    Lbl_soma2 = makeLabel(this, QStringLiteral("R$ 0,00"), {376, 486, 160, 22}, "font: bold 10pt 'Arial'; color: #a00000;",
                          "Lbl_soma2");
    BitBtn17 = makeButton(this, "BitBtn17", QStringLiteral("&Imprimir"), {764, 480, 120, 34});
    BitBtn17->setAccessibleName(QStringLiteral("Imprimir"));

    setTabOrder(ComboBox1, Edit6);
    setTabOrder(Edit6, CMB_NomeVend);
    setTabOrder(CMB_NomeVend, Button3);
    setTabOrder(Button3, DBGrid1);
    setTabOrder(DBGrid1, BitBtn17);

    connect(ComboBox1, &QComboBox::activated, this, &TForm_baixa::ComboBox1Select);
    connect(CMB_NomeVend, &QComboBox::activated, this, [this] { CMB_NomeVendSelect(); });
    connect(Button3, &QPushButton::clicked, this, &TForm_baixa::Button3Click);
    connect(Edit6, &QLineEdit::returnPressed, this, &TForm_baixa::Button3Click);
    connect(BitBtn17, &QPushButton::clicked, this, &TForm_baixa::BitBtn17Click);
}

void TForm_baixa::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_baixa::FormShow()
{
    m_grid->reload();
    Edit6->setFocus();
}

void TForm_baixa::ComboBox1Select(int index)
{
    if (index == 1) {
        Edit6->setVisible(false);
        Label3->setVisible(false);
        CMB_NomeVend->setVisible(true);
        Label4->setVisible(true);
        QStringList nomes;
        Dataset* vend = app::bingo()->tab_vend;
        try {
            vend->open();
            for (vend->first(); !vend->eof(); vend->next())
                nomes << vend->text(QStringLiteral("Nome"));
            vend->close();
        } catch (const DbError& e) {
            showNotice(plainNotice(e.message()));
        }
        nomes << Todos;
        std::sort(nomes.begin(), nomes.end(),
                  [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
        CMB_NomeVend->clear();
        CMB_NomeVend->addItems(nomes);
        CMB_NomeVend->setCurrentIndex(-1);
        CMB_NomeVend->setFocus();
    } else {
        Edit6->setVisible(true);
        Label3->setVisible(true);
        Edit6->setFocus();
        CMB_NomeVend->setVisible(false);
        Label4->setVisible(false);
    }
}

void TForm_baixa::Button3Click()
{
    const BaixaCriteria criteria{ComboBox1->currentIndex(), Edit6->text(), CMB_NomeVend->currentText()};
    MostrarBusca(pesquisarBaixa(*app::dm(), criteria));
}

void TForm_baixa::MostrarBusca(const BaixaResult& r)
{
    if (r.ran) {
        m_busca = r.search;
        m_grid->reload();
        if (r.listed) {
            Label35->setText(r.heading);
            Lbl_soma2->setText(formatOwed(r.owed));
            Dataset* list = app::dm()->QY_BAIXA;
            if (!list->isEmpty())
                DBGrid1->setCurrentIndex(m_grid->index(list->recNo() - 1, 0));
        }
    }
    showNotices(r.notices);
}

void TForm_baixa::DBGrid1DblClick()
{
    Dataset* list = app::dm()->QY_BAIXA;
    // A closed or empty list has no hand-out to settle.
    if (!list->isActive() || list->isEmpty())
        return;
    const int row = list->recNo();
    TForm_BaixaTelaApoio dialog(this, lerAcerto(*list, services().clock->today()));
    dialog.exec();
    if (list->isActive() && list->recordCount() > 0) {
        list->setRecNo(row);
        DBGrid1->setCurrentIndex(m_grid->index(list->recNo() - 1, 0));
    }
}

void TForm_baixa::BitBtn17Click()
{
    report::Report r;
    try {
        WaitCursor wait;
        r = relatorioVendas(*app::dm()->Database1, m_busca);
    } catch (const DbError& e) {
        showNotice(plainNotice(e.message()));
        return;
    }
    previewReport(r, this);
}

// ---------------------------------------------------------------------------

TForm_BaixaTelaApoio::TForm_BaixaTelaApoio(TForm_baixa* baixa, const Settlement& entrega)
    : QDialog(baixa), m_baixa(baixa), m_entrega(entrega)
{
    setObjectName(QStringLiteral("TForm_BaixaTelaApoio"));
    setWindowTitle(QStringLiteral("Orbalume [ Baixa da Cartela ]"));
    setFixedSize(560, 330);

    auto* heading = makeLabel(this, QStringLiteral("CONCLUÍNDO BAIXA DA CARTELA ENTREGUE AO VENDEDOR"), {10, 8, 540, 26},
                              HeadingStyle);
    heading->setAlignment(Qt::AlignCenter);
    struct Row {
        QLineEdit** edit;
        const char* name;
        const char* caption;
    };
    const Row rows[] = {{&Rx_TOTAL_ENT, "Rx_TOTAL_ENT", "TOTAL ENTREGUE.:"}, {&Data_entrega, "Data_entrega", "DATA ENTREGA.....:"},
                        {&Rx_qut, "Rx_qut", "QUANTAS VENDEU:"},            {&Data_devolucao, "Data_devolucao", "DATA DEVOLUÇÃO:"},
                        {&C_comissao, "C_comissao", "COMISSÃO PAGA.:"},      {&Data_pagto, "Data_pagto", "DATA PAGTO........:"}};
    int y = 46;
    for (const Row& r : rows) {
        const QString caption = QString::fromUtf8(r.caption);
        makeLabel(this, caption, {60, y + 4, 190, 20}, "font: bold 10pt 'Arial';");
        *r.edit = lineEdit(this, r.name, caption, {260, y, 160, 28});
        y += 38;
    }
    for (QLineEdit* d : {Data_entrega, Data_devolucao, Data_pagto})
        d->setInputMask(QStringLiteral("99/99/99;_"));
    Rx_qut->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), Rx_qut));
    C_comissao->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9.,]*")), C_comissao));
    for (QLineEdit* e : {Rx_TOTAL_ENT, Rx_qut, C_comissao})
        e->setAlignment(Qt::AlignRight);

    Rx_TOTAL_ENT->setText(QString::number(entrega.totalCart));
    Data_entrega->setText(formatShortDate(entrega.dataEntrega));
    Rx_qut->setText(QString::number(entrega.totalVend));
    Data_devolucao->setText(formatShortDate(entrega.dataDev));
    C_comissao->setText(formatMoneyPlain(entrega.comisPaga));
    Data_pagto->setText(formatShortDate(entrega.dataPagto));
    Rx_TOTAL_ENT->setEnabled(false);
    Data_entrega->setEnabled(false);

    Btn_confirma = makeButton(this, "Btn_confirma", QStringLiteral("Con&firma"), {260, y + 4, 160, 34});
    Btn_confirma->setAccessibleName(QStringLiteral("Confirma"));
    setTabOrder(Rx_qut, Data_devolucao);
    setTabOrder(Data_devolucao, C_comissao);
    setTabOrder(C_comissao, Data_pagto);
    setTabOrder(Data_pagto, Btn_confirma);
    EnterMovesFocus::install(this, {Rx_qut, Data_devolucao, C_comissao, Data_pagto});
    Rx_qut->installEventFilter(this);
    connect(Btn_confirma, &QPushButton::clicked, this, &TForm_BaixaTelaApoio::Btn_confirmaClick);
    Rx_qut->setFocus();
}

bool TForm_BaixaTelaApoio::eventFilter(QObject* o, QEvent* e)
{
    if (o == Rx_qut && e->type() == QEvent::FocusOut) {
        // A box or menu taking the focus for a moment is no leaving of the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Rx_qutExit();
    }
    return QDialog::eventFilter(o, e);
}

void TForm_BaixaTelaApoio::Rx_qutExit()
{
    const auto vendidas = parseWholeNumber(Rx_qut->text().isEmpty() ? QStringLiteral("0") : Rx_qut->text());
    if (vendidas)
        C_comissao->setText(formatMoneyPlain(comissaoProposta(*vendidas, m_entrega.comissao)));
}

void TForm_BaixaTelaApoio::Btn_confirmaClick()
{
    const SettlementInput input{Rx_qut->text(), parseShortDate(Data_devolucao->text()), C_comissao->text(),
                                parseShortDate(Data_pagto->text())};
    const SettlementResult r = gravarBaixa(*app::dm()->Database1, m_entrega, input);
    if (!r.done) {
        showNotices(r.notices);
        return;
    }
    // The list and its total again, with the criteria on screen.
    m_baixa->Button3Click();
    showNotices(r.notices);
    accept();
}

} // namespace orb::sales
