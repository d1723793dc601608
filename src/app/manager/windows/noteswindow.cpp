#include "app/manager/windows/noteswindow.h"
#include "app/tables.h"
#include "app/tdm.h"
#include "platform/services/services.h"
#include "platform/storage/dataset.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/choicebox.h"
#include "platform/widgets/firstshow.h"
#include "platform/widgets/imagebutton.h"
#include "platform/widgets/richtext.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::app {

namespace {

enum class Glyph { Find, Cut, Copy, Paste, Bold, Underline, Strike, Print };

QPixmap glyphPixmap(Glyph g, bool lit)
{
    QPixmap pm(40, 40);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(lit ? QColor(255, 226, 110) : QColor(226, 226, 226));
    p.drawRoundedRect(QRectF(1.5, 1.5, 37, 37), 6, 6);
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.setBrush(Qt::NoBrush);
    QFont f(QStringLiteral("Arial"));
    switch (g) {
    case Glyph::Find:
        p.drawEllipse(QRectF(9, 8, 16, 16));
        p.setPen(QPen(QColor(30, 30, 30), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(23, 22), QPointF(31, 31));
        break;
    case Glyph::Cut:
        p.drawEllipse(QRectF(8, 23, 9, 9));
        p.drawEllipse(QRectF(23, 23, 9, 9));
        p.drawLine(QPointF(15, 24), QPointF(27, 7));
        p.drawLine(QPointF(25, 24), QPointF(13, 7));
        break;
    case Glyph::Copy:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 7, 16, 20));
        p.drawRect(QRectF(16, 14, 16, 20));
        break;
    case Glyph::Paste:
        p.setBrush(QColor(200, 160, 90));
        p.drawRoundedRect(QRectF(9, 8, 22, 26), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(14, 14, 16, 18));
        p.setBrush(QColor(120, 120, 120));
        p.drawRect(QRectF(15, 5, 10, 6));
        break;
    case Glyph::Bold:
        f.setBold(true);
        f.setPixelSize(24);
        p.setFont(f);
        p.drawText(QRectF(0, 0, 40, 40), Qt::AlignCenter, QStringLiteral("N"));
        break;
    case Glyph::Underline:
        f.setUnderline(true);
        f.setPixelSize(24);
        p.setFont(f);
        p.drawText(QRectF(0, 0, 40, 40), Qt::AlignCenter, QStringLiteral("S"));
        break;
    case Glyph::Strike:
        f.setStrikeOut(true);
        f.setPixelSize(20);
        p.setFont(f);
        p.drawText(QRectF(0, 0, 40, 40), Qt::AlignCenter, QStringLiteral("abc"));
        break;
    case Glyph::Print:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(12, 6, 16, 10));
        p.setBrush(QColor(120, 120, 120));
        p.drawRoundedRect(QRectF(6, 15, 28, 13), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(12, 24, 16, 10));
        break;
    }
    return pm;
}

QPixmap savePixmap(bool lit)
{
    QPixmap pm(150, 40);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(lit ? QColor(20, 90, 20) : QColor(110, 110, 110), 1));
    p.setBrush(lit ? QColor(120, 210, 110) : QColor(190, 190, 190));
    p.drawRoundedRect(QRectF(1.5, 1.5, 147, 37), 6, 6);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(13);
    p.setFont(f);
    p.setPen(lit ? QColor(0, 50, 0) : QColor(120, 120, 120));
    p.drawText(QRectF(0, 0, 150, 40), Qt::AlignCenter, QStringLiteral("Salvar Anotações"));
    return pm;
}

ImageButton* makeButton(QWidget* parent, const char* name, const QPixmap& pm, const QPoint& at, const QString& hint = {})
{
    auto* b = new ImageButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setPixmap(pm);
    b->setGeometry(QRect(at, pm.size()));
    if (!hint.isEmpty()) {
        b->setToolTip(hint);
        b->setAccessibleName(hint);
    }
    return b;
}

} // namespace

TForm_anota::TForm_anota(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_anota"));
    setWindowTitle(QStringLiteral("Orbalume [ Anotações ]"));
    setFixedSize(803, 483);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);

    Tab_anota = new Dataset(dm()->Database2, this);
    Tab_anota->setObjectName(QStringLiteral("Tab_anota"));
    Tab_anota->setTable(tables::anot());

    auto* titulo = new QLabel(QStringLiteral("Notas Diárias"), this);
    titulo->setGeometry(12, 6, 300, 28);
    titulo->setStyleSheet(QStringLiteral("color: white; font: bold 16pt 'Arial';"));
    auto* produto = new QLabel(QStringLiteral("ORBALUME 5.0"), this);
    produto->setGeometry(590, 6, 200, 28);
    produto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    produto->setStyleSheet(QStringLiteral("color: #ffd700; font: bold 14pt 'Arial';"));

    Panel29 = new QFrame(this);
    Panel29->setObjectName(QStringLiteral("Panel29"));
    Panel29->setGeometry(8, 40, 787, 48);
    Panel29->setStyleSheet(QStringLiteral("QFrame#Panel29 { background: #3a3a3a; border-radius: 4px; }"));
    Panel29->setMouseTracking(true);
    Panel29->installEventFilter(this);

    Image14 = makeButton(Panel29, "Image14", glyphPixmap(Glyph::Find, false), {6, 4}, QStringLiteral("Pesquisar"));
    img_recortar = makeButton(Panel29, "img_recortar", glyphPixmap(Glyph::Cut, false), {60, 4}, QStringLiteral("Recortar texto"));
    img_copiar = makeButton(Panel29, "img_copiar", glyphPixmap(Glyph::Copy, false), {104, 4}, QStringLiteral("Copiar texto"));
    img_colar = makeButton(Panel29, "img_colar", glyphPixmap(Glyph::Paste, false), {148, 4}, QStringLiteral("Colar texto"));
    Img_negrito = makeButton(Panel29, "Img_negrito", glyphPixmap(Glyph::Bold, false), {204, 4}, QStringLiteral("Negrito"));
    img_negrito_acende = makeButton(Panel29, "img_negrito_acende", glyphPixmap(Glyph::Bold, true), {204, 4}, QStringLiteral("Negrito"));
    img_sublinhado = makeButton(Panel29, "img_sublinhado", glyphPixmap(Glyph::Underline, false), {248, 4}, QStringLiteral("Sublinhado"));
    img_sublinhado_amarelo = makeButton(Panel29, "img_sublinhado_amarelo", glyphPixmap(Glyph::Underline, true), {248, 4}, QStringLiteral("Sublinhado"));
    img_riscado = makeButton(Panel29, "img_riscado", glyphPixmap(Glyph::Strike, false), {292, 4}, QStringLiteral("Riscado"));
    img_riscado_amarelo = makeButton(Panel29, "img_riscado_amarelo", glyphPixmap(Glyph::Strike, true), {292, 4}, QStringLiteral("Riscado"));
    // The lit twins appear while the mouse passes over their plain picture.
    const QList<QPair<ImageButton*, ImageButton*>> twins = {
        {Img_negrito, img_negrito_acende}, {img_sublinhado, img_sublinhado_amarelo}, {img_riscado, img_riscado_amarelo}};
    for (const auto& [plain, lit] : twins) {
        lit->setVisible(false);
        plain->setMouseTracking(true);
        connect(plain, &ImageButton::mouseMoved, lit, [lit] { lit->setVisible(true); lit->raise(); });
        // Clicking the plain picture (keyboard-less pointer without a move) acts as the lit one.
        connect(plain, &ImageButton::clicked, lit, [lit] { emit lit->clicked(); });
    }
    connect(img_negrito_acende, &ImageButton::clicked, this, &TForm_anota::img_negrito_acendeClick);
    connect(img_sublinhado_amarelo, &ImageButton::clicked, this, &TForm_anota::img_sublinhado_amareloClick);
    connect(img_riscado_amarelo, &ImageButton::clicked, this, &TForm_anota::img_riscado_amareloClick);

    ColorBox1 = new QComboBox(Panel29);
    ColorBox1->setObjectName(QStringLiteral("ColorBox1"));
    widgets::speakCaption(ColorBox1, QStringLiteral("Cor do texto"));
    ColorBox1->setGeometry(348, 10, 170, 28);
    fillColourBox(ColorBox1, false);
    ColorBox1->setCurrentIndex(ColorBox1->findText(QStringLiteral("Fúcsia")));
    connect(ColorBox1, &QComboBox::activated, this, [this] { ColorBox1Select(); });

    Image19 = makeButton(Panel29, "Image19", glyphPixmap(Glyph::Print, false), {530, 4}, QStringLiteral("Imprimir"));
    img_salvar_anot = makeButton(Panel29, "img_salvar_anot", savePixmap(true), {630, 4}, QStringLiteral("Salvar Anotações"));
    img_salvar_anot_cinza = makeButton(Panel29, "img_salvar_anot_cinza", savePixmap(false), {630, 4});
    img_salvar_anot->setVisible(false);
    img_salvar_anot_cinza->setCursor(Qt::ArrowCursor);
    // Greyed while there is nothing to save; it still says what it is.
    img_salvar_anot_cinza->setAccessibleName(QStringLiteral("Salvar Anotações"));

    connect(Image14, &ImageButton::clicked, this, &TForm_anota::Image14Click);
    connect(img_recortar, &ImageButton::clicked, this, &TForm_anota::img_recortarClick);
    connect(img_copiar, &ImageButton::clicked, this, &TForm_anota::img_copiarClick);
    connect(img_colar, &ImageButton::clicked, this, &TForm_anota::img_colarClick);
    connect(Image19, &ImageButton::clicked, this, &TForm_anota::Image19Click);
    connect(img_salvar_anot, &ImageButton::clicked, this, &TForm_anota::img_salvar_anotClick);

    DB_RICH = new QTextEdit(this);
    DB_RICH->setObjectName(QStringLiteral("DB_RICH"));
    DB_RICH->setAccessibleName(QStringLiteral("Bloco de Anotações"));
    DB_RICH->setGeometry(8, 94, 787, 354);
    DB_RICH->setAcceptRichText(true);
    DB_RICH->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DB_RICH->setStyleSheet(QStringLiteral("QTextEdit { background: white; color: black; }"));
    // The selection stays visible while the find dialog has the focus.
    QPalette rp = DB_RICH->palette();
    rp.setColor(QPalette::Inactive, QPalette::Highlight, rp.color(QPalette::Active, QPalette::Highlight));
    rp.setColor(QPalette::Inactive, QPalette::HighlightedText, rp.color(QPalette::Active, QPalette::HighlightedText));
    DB_RICH->setPalette(rp);
    connect(DB_RICH->document(), &QTextDocument::contentsChanged, this, [this] {
        if (!m_loading)
            DB_RICHKeyPress();
    });

    auto* rodape = new QLabel(QStringLiteral("Faça suas anotações sobre o evento e as deixe guardada!"), this);
    rodape->setGeometry(8, 454, 787, 22);
    rodape->setStyleSheet(QStringLiteral("color: white; font: italic bold 10pt 'Arial';"));

    connect(Tab_anota, &Dataset::stateChanged, this, [this](Dataset::State s) {
        if (s == Dataset::Edit || s == Dataset::Insert)
            mostrarSalvarAceso(true);
    });

    buildFindDialog();
}

TForm_anota::~TForm_anota() = default;

void TForm_anota::buildFindDialog()
{
    FindDialog1 = new QDialog(this);
    FindDialog1->setObjectName(QStringLiteral("FindDialog1"));
    FindDialog1->setWindowTitle(QStringLiteral("Localizar"));
    FindDialog1->setModal(false);
    FindDialog1->setFixedSize(380, 100);
    auto* rotulo = new QLabel(QStringLiteral("Localizar:"), FindDialog1);
    rotulo->setGeometry(10, 14, 70, 22);
    auto* texto = new QLineEdit(FindDialog1);
    texto->setObjectName(QStringLiteral("FindText"));
    texto->setGeometry(80, 12, 180, 26);
    auto* caixa = new QCheckBox(QStringLiteral("Diferenciar maiúsculas e minúsculas"), FindDialog1);
    caixa->setGeometry(10, 56, 250, 22);
    auto* proxima = new QPushButton(QStringLiteral("Localizar Próxima"), FindDialog1);
    proxima->setGeometry(268, 12, 104, 28);
    proxima->setDefault(true);
    widgets::pressOnEnter(proxima);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), FindDialog1);
    cancelar->setGeometry(268, 50, 104, 28);
    widgets::pressOnEnter(cancelar);
    connect(proxima, &QPushButton::clicked, this, [this, texto, caixa] {
        if (!texto->text().isEmpty() && !localizar(texto->text(), caixa->isChecked()))
            QApplication::beep();
    });
    connect(cancelar, &QPushButton::clicked, FindDialog1, &QDialog::hide);
}

void TForm_anota::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_anota::FormShow()
{
    Tab_anota->open();
    Tab_anota->first();
    const QString notas = Tab_anota->text(QStringLiteral("Notas"));
    m_loading = true;
    if (Qt::mightBeRichText(notas))
        DB_RICH->setHtml(notas);
    else
        DB_RICH->setPlainText(notas);
    DB_RICH->document()->setModified(false);
    m_loading = false;
    mostrarSalvarAceso(false);
}

void TForm_anota::mostrarSalvarAceso(bool aceso)
{
    img_salvar_anot->setVisible(aceso);
    img_salvar_anot_cinza->setVisible(!aceso);
}

void TForm_anota::entrarEdicao()
{
    if (!Tab_anota->isActive())
        Tab_anota->open();
    // An empty table gets its record on the first edit.
    if (!Tab_anota->isEditing())
        Tab_anota->edit();
}

void TForm_anota::DB_RICHKeyPress()
{
    entrarEdicao();
    mostrarSalvarAceso(true);
}

void TForm_anota::img_negrito_acendeClick()
{
    entrarEdicao();
    const bool bold = selectionHas(DB_RICH, [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; });
    QTextCharFormat f;
    f.setFontWeight(bold ? QFont::Normal : QFont::Bold);
    DB_RICH->mergeCurrentCharFormat(f);
    mostrarSalvarAceso(true);
}

void TForm_anota::img_sublinhado_amareloClick()
{
    entrarEdicao();
    const bool on = selectionHas(DB_RICH, [](const QTextCharFormat& f) { return f.fontUnderline(); });
    QTextCharFormat f;
    f.setFontUnderline(!on);
    DB_RICH->mergeCurrentCharFormat(f);
}

void TForm_anota::img_riscado_amareloClick()
{
    entrarEdicao();
    const bool on = selectionHas(DB_RICH, [](const QTextCharFormat& f) { return f.fontStrikeOut(); });
    QTextCharFormat f;
    f.setFontStrikeOut(!on);
    DB_RICH->mergeCurrentCharFormat(f);
    mostrarSalvarAceso(true);
}

void TForm_anota::ColorBox1Select()
{
    QColor cor = ColorBox1->currentData().value<QColor>();
    if (!ColorBox1->currentData().isValid()) {
        cor = QColorDialog::getColor(DB_RICH->textColor(), this, QStringLiteral("Cor do texto"));
        if (!cor.isValid())
            return;
    }
    entrarEdicao();
    QTextCharFormat f;
    f.setForeground(cor);
    DB_RICH->mergeCurrentCharFormat(f);
    mostrarSalvarAceso(true);
}

void TForm_anota::img_recortarClick()
{
    DB_RICH->cut();
    entrarEdicao();
}

void TForm_anota::img_copiarClick()
{
    DB_RICH->copy();
}

void TForm_anota::img_colarClick()
{
    DB_RICH->paste();
    entrarEdicao();
}

void TForm_anota::Image14Click()
{
    FindDialog1->show();
    FindDialog1->raise();
    FindDialog1->activateWindow();
}

bool TForm_anota::localizar(const QString& text, bool caseSensitive)
{
    const QTextDocument::FindFlags flags = caseSensitive ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
    QTextCursor found = DB_RICH->document()->find(text, DB_RICH->textCursor(), flags);
    if (found.isNull())
        found = DB_RICH->document()->find(text, 0, flags);
    if (found.isNull())
        return false;
    DB_RICH->setTextCursor(found);
    return true;
}

void TForm_anota::img_salvar_anotClick()
{
    entrarEdicao();
    Tab_anota->setValue(QStringLiteral("Notas"), DB_RICH->toHtml());
    Tab_anota->post();
    DB_RICH->document()->setModified(false);
    mostrarSalvarAceso(false);
}

void TForm_anota::Image19Click()
{
    Dialogs* dialogs = services().dialogs;
    if (!dialogs->confirm(QStringLiteral("Velmora 3.0"), QStringLiteral("Deseja Imprimir as Anotações?"), MsgIcon::Information, No))
        return;
    const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
    if (padrao.isNull()) {
        dialogs->ask(Dialogs::applicationTitle(), QStringLiteral("Nenhuma impressora padrão foi encontrada."), MsgIcon::Error, Ok, Ok);
        return;
    }
    QPrinter printer(padrao, QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    WaitCursor wait;
    // The document lays the text out page by page, each page starting where the last one ended.
    DB_RICH->document()->print(&printer);
}

void TForm_anota::Panel29MouseMove()
{
    img_negrito_acende->setVisible(false);
    img_sublinhado_amarelo->setVisible(false);
    img_riscado_amarelo->setVisible(false);
}

bool TForm_anota::eventFilter(QObject* o, QEvent* e)
{
    if (o == Panel29 && e->type() == QEvent::MouseMove)
        Panel29MouseMove();
    return QDialog::eventFilter(o, e);
}

void TForm_anota::done(int r)
{
    // The notes are always saved on leaving.
    if (Tab_anota->isEditing()) {
        try {
            img_salvar_anotClick();
        } catch (const std::exception& e) {
            services().dialogs->ask(Dialogs::applicationTitle(), QString::fromStdString(e.what()), MsgIcon::Error, Ok, Ok);
        }
    }
    QDialog::done(r);
}

} // namespace orb::app
