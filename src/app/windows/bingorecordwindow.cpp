/*
 * Builds and runs the dialog that edits one bingo record through a BingoRecordEditor. The record
 * panel's fields are bound to dataset fields with DataLink, and a prize panel of the same geometry
 * covers them when opened. The constructor builds the widgets, binds them and connects the
 * buttons, while the record itself is opened only on the first show. The dataset's afterEdit turns
 * saving on and its afterPost turns prize confirmation off, so the buttons follow whether edits
 * are pending. The event date goes its own way: its box is filled from a hidden bound label, typed
 * text reaches the record through the editor's takeEventDate, and closing with pending edits asks
 * before discarding them.
 */
#include "app/windows/bingorecordwindow.h"
#include "platform/services/services.h"
#include "platform/storage/dataset.h"
#include "platform/text/dates.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/choicebox.h"
#include "platform/widgets/cover.h"
#include "platform/widgets/datalink.h"
#include "platform/widgets/entermoves.h"
#include "platform/widgets/firstshow.h"
#include "platform/widgets/spoken.h"
#include "platform/widgets/valuelabel.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QToolButton>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::app {

// Dataset field names of the ten prize lines, in line order: PrizeFields[i] is bound to
// m_prizes[i].
static const char* const PrizeFields[10] = {"pri", "seg", "ter", "qua", "qui", "sex", "Set", "Oit", "Nono", "Dez"};

BingoRecordWindow::BingoRecordWindow(Session& session, QWidget* parent, const BingoRecordOptions& options) : QDialog(parent), m_editor(session), m_options(options)
{
    setObjectName(QStringLiteral("BingoRecordWindow"));
    setWindowTitle(QStringLiteral("ORBALUME [ Cadastro ]"));
    setFixedSize(847, 540);
    Dataset* record = m_editor.record();
    // A post ends the chance to confirm prizes. An edit turns saving on, and also turns on prize
    // confirmation while the prize panel shows.
    connect(record, &Dataset::afterPost, this, &BingoRecordWindow::lockPrizeConfirmation);
    connect(record, &Dataset::afterEdit, this, &BingoRecordWindow::enableRecordSaving);

    // Binding and connecting come after every build step, because they reach widgets of both
    // panels.
    buildHeading();
    buildRecordPanel();
    buildRecordFields();
    buildModelChoice();
    buildPrizeCount();
    buildRecordButtons();
    buildPrizesPanel();
    buildPrizeCountChoice();
    buildPrizeLines();
    buildPrizeNotes();
    buildPrizeButtons();
    bindRecordFields();
    bindEventDate();
    connectActions();
    // Locking comes last so it overrides the enabled states that building and binding left.
    if (m_options.lockIdentity)
        lockIdentity();
}

void BingoRecordWindow::buildHeading()
{
    auto* heading = new QLabel(QStringLiteral("CADASTRO DO BINGO"), this);
    heading->setGeometry(0, 8, 847, 30);
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("font: bold 16pt 'Arial'; color: #1e3c78;"));
}

// The record's controls; the prize panel opens over all of them and covers them whole.
void BingoRecordWindow::buildRecordPanel()
{
    m_recordPanel = new QWidget(this);
    m_recordPanel->setObjectName(QStringLiteral("recordPanel"));
    // It starts 40 pixels down, below the heading, and the prize panel copies this geometry.
    m_recordPanel->setGeometry(0, 40, 847, 500);
}

// A screen reader names each field by its caption, or by a longer name where the caption
// alone would not tell the footer's two lines apart.
void BingoRecordWindow::buildRecordFields()
{
    // Each caption sits 18 pixels above its box. The accessible name falls back to the caption, so
    // a box with an empty caption needs its own name.
    auto edit = [this](const char* name, const char* caption, QRect r, const char* accessible = nullptr) {
        auto* l = new QLabel(QString::fromUtf8(caption), m_recordPanel);
        l->setGeometry(r.x(), r.y() - 18, r.width(), 16);
        l->setStyleSheet(QStringLiteral("font: bold 8pt 'Arial';"));
        auto* e = new QLineEdit(m_recordPanel);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(r);
        e->setAccessibleName(QString::fromUtf8(accessible ? accessible : caption));
        return e;
    };
    m_title = edit("title", "TÍTULO DO BINGO", QRect(20, 30, 600, 26));
    m_promoter = edit("promoter", "PROMOVIDO POR", QRect(20, 80, 600, 26));
    m_place = edit("place", "LOCAL", QRect(20, 130, 600, 26));
    m_footerLine1 = edit("footerLine1", "RODAPÉ", QRect(20, 180, 600, 26), "RODAPÉ (primeira linha)");
    m_footerLine2 = edit("footerLine2", "", QRect(20, 210, 600, 26), "RODAPÉ (segunda linha)");
    m_eventDate = edit("eventDate", "DATA DO EVENTO", QRect(20, 260, 110, 26));
    // Three two-digit parts separated by slashes, with '_' in empty places. An empty box's text
    // reads "//", which the recordChanged handler treats as empty.
    m_eventDate->setInputMask(QStringLiteral("99/99/99;_"));
    m_calendarButton = new QToolButton(m_recordPanel);
    m_calendarButton->setObjectName(QStringLiteral("calendarButton"));
    widgets::pressOnEnter(m_calendarButton);
    m_calendarButton->setGeometry(132, 260, 26, 26);
    m_calendarButton->setText(QStringLiteral("▾"));
    m_calendarButton->setToolTip(QStringLiteral("Escolher a data no calendário (Alt+Seta para baixo)"));
    m_calendarButton->setAccessibleName(QStringLiteral("Calendário da DATA DO EVENTO"));
    m_eventTime = edit("eventTime", "HORARIO", QRect(172, 260, 70, 26));
    // Two digits, a colon and two digits.
    m_eventTime->setInputMask(QStringLiteral("99:99;_"));
    m_price = edit("price", "PREÇO", QRect(262, 260, 120, 26));
    // The price shows as money; only what money is written with can be typed.
    m_price->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("(R\\$ ?)?[0-9.]*(,[0-9]{0,2})?")), m_price));
    m_series = edit("series", "SÉRIE", QRect(402, 260, 120, 26));
}

void BingoRecordWindow::buildModelChoice()
{
    auto* modelCaption = new QLabel(QStringLiteral("Modelo do Bingo"), m_recordPanel);
    modelCaption->setObjectName(QStringLiteral("modelCaption"));
    m_modelCaption = modelCaption;
    modelCaption->setGeometry(20, 300, 200, 16);
    modelCaption->setStyleSheet(QStringLiteral("font: bold 8pt 'Arial';"));
    m_model = new QComboBox(m_recordPanel);
    m_model->setObjectName(QStringLiteral("model"));
    // These texts are the values stored in ModeloB. showRecord selects the first one when the
    // editor reports no model.
    m_model->addItems({QStringLiteral("75x20"), QStringLiteral("75x25"), QStringLiteral("75x15")});
    m_model->setGeometry(20, 318, 110, 26);
    widgets::speakCaption(m_model, modelCaption->text());
    m_modelDescription = new QLabel(m_recordPanel);
    m_modelDescription->setObjectName(QStringLiteral("modelDescription"));
    m_modelDescription->setGeometry(140, 318, 560, 26);
    m_modelDescription->setStyleSheet(QStringLiteral("color: #a00000; font: bold 9pt 'Arial';"));
}

void BingoRecordWindow::buildPrizeCount()
{
    m_prizeCount = new QLabel(m_recordPanel);
    widgets::speakValue(m_prizeCount, QStringLiteral("Nº de prêmios"));
    m_prizeCount->setObjectName(QStringLiteral("prizeCount"));
    m_prizeCount->setGeometry(660, 40, 80, 80);
    m_prizeCount->setAlignment(Qt::AlignCenter);
    m_prizeCount->setStyleSheet(QStringLiteral("border: 3px solid #1e3c78; border-radius: 40px; font: bold 24pt 'Arial';"));
}

void BingoRecordWindow::buildRecordButtons()
{
    m_prizesButton = new QPushButton(QStringLiteral("Premiações"), m_recordPanel);
    m_prizesButton->setObjectName(QStringLiteral("prizesButton"));
    widgets::pressOnEnter(m_prizesButton);
    m_prizesButton->setGeometry(640, 140, 120, 32);
    m_saveButton = new QPushButton(QStringLiteral("GRAVAR DADOS"), m_recordPanel);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    widgets::pressOnEnter(m_saveButton);
    m_saveButton->setGeometry(340, 400, 170, 40);
    // Disabled at the start; only enableRecordSaving and chooseModel turn it on.
    m_saveButton->setEnabled(false);
}

// Hidden until "Premiações"; while it shows, the record beneath it takes neither clicks nor focus.
void BingoRecordWindow::buildPrizesPanel()
{
    m_prizesPanel = new QFrame(this);
    m_prizesPanel->setObjectName(QStringLiteral("prizesPanel"));
    m_prizesPanel->setFrameShape(QFrame::Box);
    m_prizesPanel->setAutoFillBackground(true);
    // Same geometry as the record panel, so when shown it covers that panel entirely.
    m_prizesPanel->setGeometry(m_recordPanel->geometry());
    m_prizesPanel->hide();
    disableBeneathWhileShown(m_prizesPanel, m_recordPanel);
}

void BingoRecordWindow::buildPrizeCountChoice()
{
    auto* ph = new QLabel(QStringLiteral("Nº DE PRÊMIOS"), m_prizesPanel);
    ph->setGeometry(10, 6, 200, 20);
    ph->setStyleSheet(QStringLiteral("font: bold 10pt 'Arial';"));
    m_prizeCountChoice = new QComboBox(m_prizesPanel);
    m_prizeCountChoice->setObjectName(QStringLiteral("prizeCountChoice"));
    for (int i = 1; i <= 10; ++i)
        m_prizeCountChoice->addItem(QString::number(i));
    // Index 4 holds the text "5", the count shown when openPrizes finds no stored count to match.
    m_prizeCountChoice->setCurrentIndex(4);
    m_prizeCountChoice->setGeometry(10, 30, 60, 24);
    widgets::speakCaption(m_prizeCountChoice, ph->text());
    auto* hint = new QLabel(QStringLiteral("<== Escolha Aqui o Total de Premios a Usar em seu Bingo."), m_prizesPanel);
    hint->setGeometry(80, 30, 400, 24);
}

// All ten lines exist from the start; the count chosen only decides which of them show.
void BingoRecordWindow::buildPrizeLines()
{
    for (int i = 0; i < 10; ++i) {
        // Lines are 30 pixels apart from y 64, so the tenth sits at y 334.
        const int y = 64 + i * 30;
        m_prizeNumberShapes[i] = new QFrame(m_prizesPanel);
        m_prizeNumberShapes[i]->setObjectName(QStringLiteral("prizeNumberShape%1").arg(i + 1));
        m_prizeNumberShapes[i]->setGeometry(10, y, 36, 24);
        m_prizeNumberShapes[i]->setStyleSheet(QStringLiteral("background: black;"));
        // The number label has the same geometry as the black shape created just before it, so it
        // stacks on top of the shape.
        m_prizeNumbers[i] = new QLabel(QStringLiteral("%1º").arg(i + 1), m_prizesPanel);
        m_prizeNumbers[i]->setObjectName(QStringLiteral("prizeNumber%1").arg(i + 1));
        m_prizeNumbers[i]->setGeometry(10, y, 36, 24);
        m_prizeNumbers[i]->setAlignment(Qt::AlignCenter);
        m_prizeNumbers[i]->setStyleSheet(QStringLiteral("color: white; font: bold 9pt 'Arial';"));
        m_prizes[i] = new QLineEdit(m_prizesPanel);
        m_prizes[i]->setObjectName(QStringLiteral("prize%1").arg(i + 1));
        m_prizes[i]->setGeometry(52, y, 420, 24);
        m_prizes[i]->setAccessibleName(QStringLiteral("%1º Prêmio").arg(i + 1));
        // Prize boxes are bound here as they are made, unlike the record fields, which
        // bindRecordFields binds later.
        DataLink::bind(m_prizes[i], m_editor.record(), QString::fromLatin1(PrizeFields[i]));
    }
}

void BingoRecordWindow::buildPrizeNotes()
{
    m_onePrizeNote = new QLabel(QStringLiteral("Usando apenas 1 Prêmio, poderá imprimir até 4 Mini Cartelas em 1 Folha. Essa só poderá ser feita usando Modelos Pré-prontos."), m_prizesPanel);
    m_onePrizeNote->setObjectName(QStringLiteral("onePrizeNote"));
    m_onePrizeNote->setWordWrap(true);
    // It sits just under the first line (y 64 to 88), where the second line would be, since with
    // one prize only the first line shows.
    m_onePrizeNote->setGeometry(10, 100, 462, 40);
    m_onePrizeNote->setStyleSheet(QStringLiteral("color: #a00000;"));
    m_onePrizeNote->hide();
    auto* prizesAdvice = new QLabel(QStringLiteral("Caso você venha a criar seu bingo personalizado, os prêmios aqui cadastrados serão apenas para controle, pois os mesmos deverão ser informados no layout da Art a ser impressa. ATÉ 5 PRÊMIOS, pode usar impressão em A4 e A5 e com Dupla e Tripla Chances. Até 6, ainda imprime em A4 ou A5.  Mais que 6 Prêmios só em A4, e sem Dupla/Tripla Chances."), m_prizesPanel);
    prizesAdvice->setObjectName(QStringLiteral("prizesAdvice"));
    prizesAdvice->setWordWrap(true);
    prizesAdvice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    prizesAdvice->setGeometry(500, 64, 330, 200);
    prizesAdvice->setStyleSheet(QStringLiteral("font: 9pt 'Arial';"));
}

void BingoRecordWindow::buildPrizeButtons()
{
    m_confirmPrizesButton = new QPushButton(QStringLiteral("CONFIRMAR PRÊMIOS"), m_prizesPanel);
    m_confirmPrizesButton->setObjectName(QStringLiteral("confirmPrizesButton"));
    widgets::pressOnEnter(m_confirmPrizesButton);
    m_confirmPrizesButton->setGeometry(500, 390, 160, 40);
    // Disabled until a count is chosen, or until the record is edited while the panel shows.
    m_confirmPrizesButton->setEnabled(false);
    m_closePrizesButton = new QPushButton(QStringLiteral("FECHAR"), m_prizesPanel);
    m_closePrizesButton->setObjectName(QStringLiteral("closePrizesButton"));
    widgets::pressOnEnter(m_closePrizesButton);
    m_closePrizesButton->setGeometry(670, 390, 160, 40);
}

void BingoRecordWindow::bindRecordFields()
{
    Dataset* record = m_editor.record();
    DataLink::bind(m_title, record, QStringLiteral("TITULO"));
    DataLink::bind(m_promoter, record, QStringLiteral("PROMOVIDO"));
    DataLink::bind(m_place, record, QStringLiteral("Local"));
    DataLink::bind(m_footerLine1, record, QString::fromUtf8("ORGANIZAÇÃO"));
    DataLink::bind(m_footerLine2, record, QString::fromUtf8("RODAPÉ"));
    DataLink::bind(m_eventTime, record, QStringLiteral("HORARIO"));
    // plainPrice picks the converter: moneyConverter for a plain number, currencyConverter
    // otherwise.
    DataLink::bind(m_price, record, QStringLiteral("Valor"), m_options.plainPrice ? moneyConverter() : currencyConverter());
    DataLink::bind(m_series, record, QStringLiteral("Serie"));
    DataLink::bind(m_model, record, QStringLiteral("ModeloB"));
}

void BingoRecordWindow::bindEventDate()
{
    Dataset* record = m_editor.record();
    // The date box shows the field; what is typed reaches the field only through the main
    // window's set-text handler, which refuses a date that does not exist.
    auto* dateLink = DataLink::bind(new QLabel(m_recordPanel), record, QStringLiteral("REALIZAR"), shortDateConverter());
    // On each record change the box takes the label's text. While the record is being edited, only
    // an empty box ("//") is refilled, so typing is not overwritten.
    connect(record, &Dataset::recordChanged, this, [this, record, dateLink] {
        // The bound label is reached as the link's parent.
        if (auto* l = qobject_cast<QLabel*>(dateLink->parent()))
            if (!record->isEditing() || m_eventDate->text() == QLatin1String("//"))
                m_eventDate->setText(l->text());
    });
    // Refreshed at once so the box starts with the field's current value, before any recordChanged
    // arrives.
    dateLink->refresh();
    if (auto* l = qobject_cast<QLabel*>(dateLink->parent())) {
        // The label only carries the converted text and is never shown.
        l->hide();
        m_eventDate->setText(l->text());
    }
    // Any typed change asks the editor to begin an edit.
    connect(m_eventDate, &QLineEdit::textEdited, this, [this] { m_editor.beginEdit(); });
    connect(m_eventDate, &QLineEdit::editingFinished, this, &BingoRecordWindow::takeEventDate);
    connect(m_calendarButton, &QToolButton::clicked, this, &BingoRecordWindow::openCalendar);
    // A widget shortcut, so Alt+Down opens the calendar only while the date box has focus.
    auto* calendarKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Down), m_eventDate, nullptr, nullptr, Qt::WidgetShortcut);
    connect(calendarKey, &QShortcut::activated, this, &BingoRecordWindow::openCalendar);
}

void BingoRecordWindow::connectActions()
{
    connect(m_model, &QComboBox::activated, this, &BingoRecordWindow::chooseModel);
    connect(m_saveButton, &QPushButton::clicked, this, &BingoRecordWindow::saveRecord);
    connect(m_prizesButton, &QPushButton::clicked, this, &BingoRecordWindow::openPrizes);
    connect(m_prizeCountChoice, &QComboBox::activated, this, &BingoRecordWindow::choosePrizeCount);
    connect(m_confirmPrizesButton, &QPushButton::clicked, this, &BingoRecordWindow::confirmPrizes);
    connect(m_closePrizesButton, &QPushButton::clicked, this, &BingoRecordWindow::closePrizes);
    // Enter moves focus through the boxes in this list's order, which follows their layout from
    // top to bottom.
    EnterMovesFocus::install(this, {m_title, m_promoter, m_place, m_footerLine1, m_footerLine2, m_eventDate, m_eventTime, m_price, m_series});
}

void BingoRecordWindow::lockIdentity()
{
    // Only the title, promoter and date boxes, the calendar button, the model and the prize count
    // are disabled. The disabled style keeps them readable on grey.
    const QString lightGrey = QStringLiteral("QLineEdit:disabled { background: rgb(232, 232, 232); }");
    for (QLineEdit* e : {m_title, m_promoter, m_eventDate}) {
        e->setEnabled(false);
        e->setStyleSheet(lightGrey);
    }
    m_calendarButton->setEnabled(false);
    m_model->setEnabled(false);
    m_model->setStyleSheet(QStringLiteral("QComboBox:disabled { background: rgb(180, 180, 180); }"));
    // The caption is spoken again for the model box, because its spoken caption was taken from the
    // old text.
    m_modelCaption->setText(QStringLiteral("Formato do Bingo"));
    widgets::speakCaption(m_model, m_modelCaption->text());
    m_prizeCountChoice->setEnabled(false);
}

BingoRecordWindow::~BingoRecordWindow() = default;

void BingoRecordWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The record opens on the first show only; m_shown guards every later show.
    runOnFirstShow(m_shown, [this] { showRecord(); });
}

void BingoRecordWindow::showRecord()
{
    m_editor.open();
    // Only the combo is set here and the editor is not told, so the record keeps no model until
    // one is chosen or saved.
    if (m_editor.view().modelUnset)
        m_model->setCurrentIndex(0);
    showView();
}

void BingoRecordWindow::showView()
{
    // Both labels come from the editor's view, refreshed after open, model choice and save.
    m_modelDescription->setText(m_editor.view().modelDescription);
    m_prizeCount->setText(m_editor.view().prizeCount);
}

void BingoRecordWindow::chooseModel()
{
    // The choice stays pending in the editor; saveRecord activates the model only after a
    // successful save.
    m_editor.chooseModel(m_model->currentText());
    showView();
    m_saveButton->setEnabled(true);
}

void BingoRecordWindow::saveRecord()
{
    // What was typed is written back as the record keeps it ("12,5" becomes "R$ 12,50"): a
    // field shown otherwise than typed is told, where the operator is.
    QList<std::pair<QPointer<QLineEdit>, QString>> typed;
    // Only visible, editable and named boxes of the record panel are remembered, each with its
    // text before the save. The prize boxes sit on the other panel and are left out.
    for (QLineEdit* e : m_recordPanel->findChildren<QLineEdit*>())
        if (e->isVisible() && !e->isReadOnly() && !e->accessibleName().isEmpty())
            typed.append({e, e->text()});
    // An invalid date shows the notices, returns focus to the date box and leaves the save button
    // on.
    const BingoRecordOutcome outcome = m_editor.save(m_eventDate->text());
    if (outcome.invalidDate) {
        showNotices(outcome.notices);
        m_eventDate->setFocus();
        return;
    }
    // A save that did not complete returns without notices and leaves the buttons as they are.
    if (!outcome.done)
        return;
    m_saveButton->setEnabled(false);
    showNotices(outcome.notices);
    // The model is activated only after the record is saved.
    m_editor.activateModel(m_model->currentText());
    showView();
    // Deferred one event-loop turn so the bound boxes show the saved values first. QPointer skips
    // a box deleted meanwhile, and changed boxes are joined with ". " and spoken at the focused
    // widget.
    QTimer::singleShot(0, this, [this, typed] {
        QStringList changed;
        for (const auto& [e, text] : typed)
            if (e && e->text() != text)
                changed << e->accessibleName() + QStringLiteral(": ") + e->text();
        if (!changed.isEmpty())
            widgets::announce(focusWidget() ? focusWidget() : this, changed.join(QStringLiteral(". ")));
    });
}

void BingoRecordWindow::showPrizeLines(int n)
{
    for (int i = 0; i < 10; ++i) {
        const bool show = i < n;
        m_prizes[i]->setVisible(show);
        m_prizeNumbers[i]->setVisible(show);
        m_prizeNumberShapes[i]->setVisible(show);
    }
    m_onePrizeNote->setVisible(n == 1);
    if (n == 1)
        m_onePrizeNote->move(10, 100);
}

void BingoRecordWindow::openPrizes()
{
    if (!m_options.prizesNotice.isEmpty())
        services().dialogs->showMessage(m_options.prizesNotice);
    // The panel is placed over the record panel again on every open, before it is raised.
    m_prizesPanel->move(m_recordPanel->pos());
    m_prizesPanel->show();
    m_prizesPanel->raise();
    // When modelFromText accepts the chosen text, the list takes the count shown in the count
    // label, trimmed. A label text not among "1" to "10" leaves the list as it is.
    if (modelFromText(m_model->currentText()) && !m_model->currentText().isEmpty()) {
        // A model whose prizes were never confirmed keeps the list's current choice.
        const int i = m_prizeCountChoice->findText(m_prizeCount->text().trimmed());
        if (i >= 0)
            m_prizeCountChoice->setCurrentIndex(i);
    }
    // The list's text is "1" to "10", so toInt gives 1 to 10.
    showPrizeLines(m_prizeCountChoice->currentText().toInt());
}

void BingoRecordWindow::choosePrizeCount()
{
    showPrizeLines(m_prizeCountChoice->currentText().toInt());
    m_confirmPrizesButton->setEnabled(true);
    // Choosing a count counts as an edit of the record.
    m_editor.beginEdit();
}

void BingoRecordWindow::confirmPrizes()
{
    // Only when the editor accepts the count are both buttons turned off and the record saved. The
    // panel hides either way.
    if (m_editor.setPrizeCount(m_model->currentText(), m_prizeCountChoice->currentText())) {
        m_confirmPrizesButton->setEnabled(false);
        m_saveButton->setEnabled(false);
        saveRecord();
    }
    m_prizesPanel->hide();
}

void BingoRecordWindow::closePrizes()
{
    // The question comes only while confirmation is still possible, unless the options skip it.
    // Answering No keeps the panel open.
    if (!m_options.closePrizesWithoutAsking && m_confirmPrizesButton->isEnabled()
        && !services().dialogs->confirm(QStringLiteral("Orbalume 5"),
                                        QStringLiteral("Você editou dados dos Prêmios, deseja sair sem Confirmar os Prêmios escolhidos?"),
                                        MsgIcon::Warning, No))
        return;
    m_prizesPanel->hide();
}

void BingoRecordWindow::openCalendar()
{
    // A new popup calendar is made on every open and deleted when it closes.
    auto* calendar = new QCalendarWidget(this);
    calendar->setObjectName(QStringLiteral("calendar"));
    calendar->setWindowFlags(Qt::Popup);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    calendar->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    calendar->setGridVisible(true);
    const QDate shown = parseShortDate(m_eventDate->text());
    // Starts at the date in the box, or at today when the box holds no valid date.
    calendar->setSelectedDate(shown.isValid() ? shown : services().clock->today());
    // A click and an activation both choose the day. If the editor refuses to begin an edit, the
    // popup just closes; otherwise the day is written into the box as if typed and taken at once.
    auto choose = [this, calendar](const QDate& day) {
        calendar->close();
        if (!m_editor.beginEdit())
            return;
        m_eventDate->setText(formatShortDate(day));
        m_eventDate->setFocus();
        takeEventDate();
    };
    connect(calendar, &QCalendarWidget::activated, this, choose);
    connect(calendar, &QCalendarWidget::clicked, this, choose);
    // Opens just below the date box, in screen coordinates.
    calendar->move(m_eventDate->mapToGlobal(QPoint(0, m_eventDate->height())));
    calendar->show();
    calendar->setFocus();
}

void BingoRecordWindow::lockPrizeConfirmation()
{
    m_confirmPrizesButton->setEnabled(false);
}

void BingoRecordWindow::enableRecordSaving()
{
    m_saveButton->setEnabled(true);
    // The prize panel's confirm button follows edits only while that panel shows.
    if (m_prizesPanel->isVisible())
        m_confirmPrizesButton->setEnabled(true);
}

bool BingoRecordWindow::takeEventDate()
{
    const BingoRecordOutcome outcome = m_editor.takeEventDate(m_eventDate->text());
    showNotices(outcome.notices);
    if (outcome.invalidDate)
        m_eventDate->setFocus();
    // Returns done; an invalid date also puts focus back in the box.
    return outcome.done;
}

bool BingoRecordWindow::confirmClose()
{
    // Under the open prize panel the record's button reads disabled; its own state counts.
    if (m_confirmPrizesButton->isEnabled() || m_saveButton->isEnabledTo(m_recordPanel)) {
        // Unconfirmed prize edits or an unsaved record bring the question. Answering No returns
        // false and leaves everything as it is.
        if (!services().dialogs->confirm(QStringLiteral("Orbalume 5"),
                                         QStringLiteral("Você editou dados do Cadastro do Bingo e Não Gravou... deseja sair sem Gravar?"),
                                         MsgIcon::Warning, No))
            return false;
        m_prizesPanel->hide();
        // Leaving without saving really discards the edits, so another window's post cannot write them.
        m_editor.discard();
    }
    return true;
}

void BingoRecordWindow::closeEvent(QCloseEvent* e)
{
    // An accepted close also ends the dialog with Accepted, so exec() returns that result.
    if (confirmClose()) {
        e->accept();
        QDialog::done(QDialog::Accepted);
    } else {
        e->ignore();
    }
}

} // namespace orb::app
