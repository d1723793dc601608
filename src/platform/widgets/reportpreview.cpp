/*
 * Shows a report one page at a time in a modal dialog, and prints it or saves it as a PDF. The
 * dialog owns a ReportRenderer and keeps a single painted image of the current page, next to a
 * read-only text holding that page's words. Every way of paging (buttons, page box, shortcuts)
 * ends in setPage, which clamps the index, refreshes the controls and schedules a render. Renders
 * are coalesced through a zero-delay timer, so several changes in one event turn paint once.
 * OutputProgress supplies the cancellable progress callback that the free print function and
 * writePdf call after each page.
 */
#include "platform/widgets/reportpreview.h"
#include "platform/report/output.h"
#include "platform/services/services.h"
#include "platform/widgets/spoken.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace orb::platform;

namespace orb::widgets {

using namespace orb::report;

namespace {
// Used both for the view's fixed size and for the room that scale() subtracts from the viewport,
// so the fitted sheet keeps this border on every side.
constexpr int PageGap = 12; // grey border around the sheet, pixels
}

// Shows one painted sheet on grey, centred.
class ReportPageView : public QWidget {
public:
    explicit ReportPageView(QWidget* parent) : QWidget(parent)
    {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(128, 128, 128));
        setPalette(pal);
    }
    // Sizes the widget in logical pixels so the non-resizable scroll area can scroll it. For
    // example, a 1200×1700 image at ratio 2 is 600×850 logical, so the widget becomes 624×874.
    void setImage(const QImage& image)
    {
        m_image = image;
        const QSize logical = (QSizeF(image.size()) / image.devicePixelRatio()).toSize();
        setFixedSize(logical + QSize(2 * PageGap, 2 * PageGap));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_image.isNull())
            return;
        QPainter p(this);
        const QSize logical = (QSizeF(m_image.size()) / m_image.devicePixelRatio()).toSize();
        // Centres the sheet in the widget and paints a dark copy offset by 3 pixels first, which
        // shows as a shadow behind the page.
        const QRect sheet(QPoint((width() - logical.width()) / 2, (height() - logical.height()) / 2), logical);
        p.fillRect(sheet.translated(3, 3), QColor(60, 60, 60));
        p.drawImage(sheet, m_image);
    }

private:
    QImage m_image;
};

ReportPreview::ReportPreview(const Report& report, QWidget* parent)
    : QDialog(parent), m_renderer(std::make_unique<ReportRenderer>(report))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(report.caption);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setModal(true);

    // SP_CustomBase serves as the "no icon" marker, giving a text-only button. NoFocus keeps
    // keyboard focus on the page box and the page text.
    auto makeButton = [this](const char* name, const QString& text, QStyle::StandardPixmap icon, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        if (icon != QStyle::SP_CustomBase)
            b->setIcon(style()->standardIcon(icon));
        b->setToolTip(tip);
        b->setToolButtonStyle(icon != QStyle::SP_CustomBase ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextOnly);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    m_first = makeButton("btn_primeira", QString(), QStyle::SP_MediaSkipBackward, QStringLiteral("Primeira página"));
    m_prior = makeButton("btn_anterior", QString(), QStyle::SP_MediaSeekBackward, QStringLiteral("Página anterior"));
    m_next = makeButton("btn_proxima", QString(), QStyle::SP_MediaSeekForward, QStringLiteral("Próxima página"));
    m_last = makeButton("btn_ultima", QString(), QStyle::SP_MediaSkipForward, QStringLiteral("Última página"));
    // The paging buttons have empty text, so they switch to icon-only after makeButton gave them
    // text-beside-icon.
    m_first->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_prior->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_next->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_last->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_pageBox = new QSpinBox(this);
    m_pageBox->setObjectName(QStringLiteral("ed_pagina"));
    // qMax keeps the range valid when the report has no pages.
    m_pageBox->setRange(1, qMax(1, pageCount()));
    // Without tracking, typing "12" does not jump to page 1 first: the value is taken on Enter or
    // when focus leaves the box.
    m_pageBox->setKeyboardTracking(false);
    // eventFilter catches Up and Down at the ends of the range, which the spin box alone would
    // ignore silently.
    m_pageBox->installEventFilter(this);
    m_pageBox->setToolTip(QStringLiteral("Página"));
    // Width of the largest page number plus three extra digits' worth and 24 pixels, so the number
    // is not clipped.
    m_pageBox->setMinimumWidth(m_pageBox->fontMetrics().horizontalAdvance(QString::number(pageCount()) + QStringLiteral("000")) + 24);
    m_pageTotal = new QLabel(QStringLiteral("de %1").arg(pageCount()), this);
    m_pageTotal->setObjectName(QStringLiteral("lbl_total"));
    m_fit = makeButton("btn_pagina_inteira", QStringLiteral("Página inteira"), QStyle::SP_CustomBase, QStringLiteral("Mostra a página inteira"));
    m_actual = makeButton("btn_100", QStringLiteral("100%"), QStyle::SP_CustomBase, QStringLiteral("Tamanho real"));
    m_fit->setCheckable(true);
    m_actual->setCheckable(true);
    auto* printButton = makeButton("btn_imprimir", QStringLiteral("Imprimir"), QStyle::SP_FileIcon, QStringLiteral("Imprimir o relatório"));
    auto* pdfButton = makeButton("btn_pdf", QStringLiteral("Salvar PDF"), QStyle::SP_DialogSaveButton, QStringLiteral("Salvar o relatório em um arquivo PDF"));
    auto* closeButton = makeButton("btn_fechar", QStringLiteral("Fechar"), QStyle::SP_DialogCloseButton, QStringLiteral("Fechar a visualização"));

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 4);
    for (QWidget* w : {static_cast<QWidget*>(m_first), static_cast<QWidget*>(m_prior)})
        bar->addWidget(w);
    bar->addWidget(m_pageBox);
    bar->addWidget(m_pageTotal);
    bar->addWidget(m_next);
    bar->addWidget(m_last);
    bar->addSpacing(16);
    bar->addWidget(m_fit);
    bar->addWidget(m_actual);
    bar->addSpacing(16);
    bar->addWidget(printButton);
    bar->addWidget(pdfButton);
    bar->addStretch();
    bar->addWidget(closeButton);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scroll_pagina"));
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new ReportPageView(m_scroll);
    m_scroll->setWidget(m_view);
    // The view keeps the fixed size that setImage gives it, so a page larger than the viewport
    // scrolls rather than shrinking.
    m_scroll->setWidgetResizable(false);
    // The picture is read through the text beside it; the keyboard pages with the page box.
    m_scroll->setFocusPolicy(Qt::NoFocus);

    m_pageText = new QPlainTextEdit(this);
    m_pageText->setObjectName(QStringLiteral("texto_pagina"));
    m_pageText->setReadOnly(true);
    m_pageText->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    m_pageText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_pageText->setTabChangesFocus(true);
    // Arrow keys at the first or last line of the page text are announced.
    tellEdges(m_pageText);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("divisao_pagina"));
    split->setChildrenCollapsible(false);
    split->addWidget(m_scroll);
    split->addWidget(m_pageText);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 1);
    split->setSizes({600, 300});
    m_pageText->setMinimumWidth(200);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(split, 1);
    // Tab goes from the page box to the page text; every button has NoFocus, so these are the only
    // two stops.
    setTabOrder(m_pageBox, m_pageText);

    connect(m_first, &QToolButton::clicked, this, &ReportPreview::firstPage);
    connect(m_prior, &QToolButton::clicked, this, &ReportPreview::priorPage);
    connect(m_next, &QToolButton::clicked, this, &ReportPreview::nextPage);
    connect(m_last, &QToolButton::clicked, this, &ReportPreview::lastPage);
    // The box is 1-based and setPage 0-based. updateControls blocks this signal when it writes the
    // box back, so the connection does not loop.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) { setPage(v - 1); });
    connect(m_fit, &QToolButton::clicked, this, [this] { setZoom(Zoom::FitPage); });
    connect(m_actual, &QToolButton::clicked, this, [this] { setZoom(Zoom::Actual); });
    connect(printButton, &QToolButton::clicked, this, &ReportPreview::printReport);
    connect(pdfButton, &QToolButton::clicked, this, &ReportPreview::savePdf);
    connect(closeButton, &QToolButton::clicked, this, &QDialog::reject);

    // Paging keys work wherever the focus is, the page box included.
    auto key = [this](QKeySequence seq, void (ReportPreview::*slot)()) {
        // Each shortcut is parented to the dialog, so it lives as long as the dialog and fires
        // whichever child has focus.
        connect(new QShortcut(seq, this), &QShortcut::activated, this, slot);
    };
    key(QKeySequence(Qt::Key_PageDown), &ReportPreview::nextPage);
    key(QKeySequence(Qt::Key_PageUp), &ReportPreview::priorPage);
    key(QKeySequence(Qt::CTRL | Qt::Key_Home), &ReportPreview::firstPage);
    key(QKeySequence(Qt::CTRL | Qt::Key_End), &ReportPreview::lastPage);

    resize(900, 700);
    // Only the controls are set here. The first render is scheduled by showEvent, when the
    // viewport has its real size.
    updateControls();
}

ReportPreview::~ReportPreview() = default;

QString ReportPreview::pageWords() const
{
    // With an empty report this reads "Página 1 de 1" rather than "de 0".
    return QStringLiteral("Página %1 de %2").arg(m_page + 1).arg(qMax(1, pageCount()));
}

// setPage clamps the index, so an unchanged page means a step past an end. For example, on page 9
// of a 10-page report (index 9), nextPage calls turnTo(10), which clamps to 9; since 10 > 9, ",
// última página" is added. The announcement goes to the focused widget, or to the dialog when
// nothing has focus.
void ReportPreview::turnTo(int index)
{
    const int was = m_page;
    setPage(index);
    QWidget* at = focusWidget() ? focusWidget() : this;
    if (m_page != was)
        announce(at, pageWords());
    else
        announce(at, pageWords() + (index > m_page ? QStringLiteral(", última página") : QStringLiteral(", primeira página")));
}

// When already on the first page, nothing is announced; only the text caret moves, if the text has
// focus.
void ReportPreview::firstPage()
{
    if (m_page != 0)
        turnTo(0);
    if (m_pageText->hasFocus())
        m_pageText->moveCursor(QTextCursor::Start);
}

void ReportPreview::lastPage()
{
    if (m_page != pageCount() - 1)
        turnTo(pageCount() - 1);
    // In the text, the key's own meaning too: the caret at the end, its line read.
    if (m_pageText->hasFocus())
        m_pageText->moveCursor(QTextCursor::End);
}

// Runs before the spin box sees the key. Because the filter returns QDialog's answer, the box
// still receives the key afterwards.
bool ReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    // The page box's arrows past the first or last page move nothing, and nothing is said.
    if (watched == m_pageBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Up && m_pageBox->value() >= m_pageBox->maximum())
            || (key == Qt::Key_Down && m_pageBox->value() <= m_pageBox->minimum()))
            turnTo(key == Qt::Key_Up ? m_page + 1 : m_page - 1);
    }
    return QDialog::eventFilter(watched, event);
}

void ReportPreview::setPage(int index)
{
    // Clamps into 0..pageCount−1; a report without pages stays at 0.
    index = qBound(0, index, qMax(0, pageCount() - 1));
    // A repeat of the current page is skipped only once an image exists, so the first call still
    // schedules a render.
    if (index == m_page && !m_image.isNull())
        return;
    m_page = index;
    updateControls();
    // A new page starts at its top, not at the previous page's scroll position.
    m_scroll->verticalScrollBar()->setValue(0);
    scheduleRender();
}

// No early return for an unchanged zoom: clicking a checked zoom button re-renders and re-checks
// it.
void ReportPreview::setZoom(Zoom zoom)
{
    m_zoom = zoom;
    updateControls();
    scheduleRender();
}

void ReportPreview::updateControls()
{
    // Stops setValue from emitting valueChanged, which would call setPage again.
    const QSignalBlocker block(m_pageBox);
    m_pageBox->setValue(m_page + 1);
    const QString page = pageWords();
    m_pageBox->setAccessibleName(page);
    m_pageText->setAccessibleName(QStringLiteral("Texto da ") + page.toLower());
    const QString words = m_renderer->pageText(m_page);
    // Rewriting unchanged text would move the caret and scroll the text back to the start, for
    // instance on a zoom change.
    if (m_pageText->toPlainText() != words)
        m_pageText->setPlainText(words);
    m_first->setEnabled(m_page > 0);
    m_prior->setEnabled(m_page > 0);
    // With zero pages, pageCount()−1 is −1, so next and last stay disabled.
    m_next->setEnabled(m_page < pageCount() - 1);
    m_last->setEnabled(m_page < pageCount() - 1);
    m_fit->setChecked(m_zoom == Zoom::FitPage);
    m_actual->setChecked(m_zoom == Zoom::Actual);
}

// Works in the renderer's tenths of a millimetre.
qreal ReportPreview::scale() const
{
    const QSizeF page = m_renderer->pageSize();
    // There are 254 tenths of a millimetre in an inch. At 96 dpi that gives 0.378 pixels per unit,
    // so a 2100-unit-wide sheet is about 794 pixels.
    if (m_zoom == Zoom::Actual)
        return logicalDpiX() / 254.0;
    const QSize room = m_scroll->viewport()->size() - QSize(2 * PageGap, 2 * PageGap);
    // Takes the smaller of the two ratios so the whole sheet fits. Example: a room of 600×850 and
    // a page of 2100×2970 give min(0.2857, 0.2862) = 0.2857. The 0.02 floor keeps the scale
    // positive in a tiny or not-yet-laid-out viewport.
    return qMax(0.02, qMin(room.width() / page.width(), room.height() / page.height()));
}

// Marks the image stale and queues at most one timer, so a page change plus a zoom change in the
// same turn renders once.
void ReportPreview::scheduleRender()
{
    m_dirty = true;
    if (m_renderQueued)
        return;
    m_renderQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_renderQueued = false;
        // currentImage may have rendered synchronously meanwhile and cleared m_dirty, in which
        // case there is nothing left to do.
        if (m_dirty)
            render();
    });
}

void ReportPreview::render()
{
    m_dirty = false;
    const qreal dpr = devicePixelRatioF();
    // Device pixels are page units × screen pixels per unit × device pixel ratio, so the image is
    // sharp on high-density screens.
    const QSizeF page = m_renderer->pageSize() * scale() * dpr;
    // RGB32 images start uninitialised, hence the white fill. qMax keeps a degenerate scale from
    // producing an empty image.
    QImage img(qMax(1, qRound(page.width())), qMax(1, qRound(page.height())), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The painter is scoped so it finishes before the image is copied into m_image and the
        // view.
        QPainter p(&img);
        m_renderer->paintPage(m_page, p, QRectF(img.rect()));
    }
    // The ratio tells ReportPageView to draw the image at its logical size.
    img.setDevicePixelRatio(dpr);
    m_image = img;
    m_view->setImage(img);
}

// Callers get the current page at the current zoom even before the deferred render has run.
QImage ReportPreview::currentImage()
{
    if (m_dirty || m_image.isNull())
        render();
    return m_image;
}

void ReportPreview::printReport()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pageLayout(m_renderer->report()));
    printer.setDocName(m_renderer->report().caption);
    QPrintDialog dialog(&printer, this);
    // Limits the dialog's page range to the report's pages; PrintPageRange lets the operator
    // choose a range, which print() then reads from the printer.
    dialog.setMinMax(1, pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    OutputProgress progress(this, QStringLiteral("Imprimir"), QStringLiteral("Imprimindo"), pageCount());
    const bool ok = print(*m_renderer, printer, progress.stop());
    // A cancel is not reported as a failure, and without a dialogs service the failure goes
    // unreported.
    if (!ok && !progress.cancelled() && services().dialogs)
        services().dialogs->showMessage(QStringLiteral("Não foi possível imprimir. Verifique a impressora."));
}

void ReportPreview::savePdf()
{
    // Saving needs the service's file chooser; without it, the function does nothing.
    if (!services().dialogs)
        return;
    QString name = m_renderer->report().caption.trimmed();
    // Replaces characters that file names may not contain. For example, "Vendas 1/2" suggests
    // "Vendas 1_2.pdf" in the home folder.
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    if (name.isEmpty())
        name = QStringLiteral("relatorio");
    QString file = services().dialogs->chooseSaveFile(QStringLiteral("Salvar PDF"),
                                                      QDir::home().filePath(name + QStringLiteral(".pdf")),
                                                      QStringLiteral("Arquivos PDF (*.pdf)"));
    if (file.isEmpty())
        return;
    // The chooser may return a name without the extension; comparing case-insensitively avoids
    // doubling ".PDF".
    if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    QString error;
    OutputProgress progress(this, QStringLiteral("Salvar PDF"), QStringLiteral("Gravando o PDF"), pageCount());
    // Only a failure that comes with a message is shown.
    if (!writePdf(*m_renderer, file, &error, progress.stop()) && !error.isEmpty())
        services().dialogs->showMessage(error);
}

void ReportPreview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Only the fitted zoom depends on the viewport size; at 100% the image is unchanged by a
    // resize.
    if (m_zoom == Zoom::FitPage)
        scheduleRender();
}

void ReportPreview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    scheduleRender();
}

// The window is created hidden, parented to `parent`, and deleted in the destructor.
OutputProgress::OutputProgress(QWidget* parent, const QString& title, const QString& doing, int pages)
    : m_dialog(new QProgressDialog(parent)), m_doing(doing)
{
    m_dialog->setObjectName(QStringLiteral("progresso_saida"));
    m_dialog->setWindowTitle(title);
    m_dialog->setLabelText(QStringLiteral("%1: página 0 de %2").arg(doing).arg(pages));
    m_dialog->setCancelButtonText(QStringLiteral("Cancelar"));
    m_dialog->setRange(0, qMax(1, pages));
    m_dialog->setWindowModality(Qt::WindowModal);
    // QProgressDialog shows itself only if the work is still going 400 ms after the count starts;
    // setting the value to 0 starts that count.
    m_dialog->setMinimumDuration(400);
    // Without auto close and auto reset, reaching the maximum neither hides nor resets the window,
    // so it stays until this object is destroyed.
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setValue(0);
}

OutputProgress::~OutputProgress()
{
    delete m_dialog;
}

bool OutputProgress::cancelled() const
{
    return m_dialog->wasCanceled();
}

PageProgress OutputProgress::stop()
{
    // The callback captures this, so the OutputProgress must outlive the output that calls it;
    // both callers keep it as a local around the call.
    return [this](int done, int total) {
        // The total comes from the output, which may cover only a page range, so the maximum
        // follows it rather than the page count given to the constructor.
        m_dialog->setMaximum(qMax(1, total));
        m_dialog->setLabelText(QStringLiteral("%1: página %2 de %3").arg(m_doing).arg(done).arg(total));
        // Once shown the window is modal and takes the events itself; until then the program
        // keeps painting, but the operator's clicks wait.
        const bool shown = m_dialog->isVisible();
        m_dialog->setValue(done);
        if (!shown)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Answers false once Cancelar is pressed, which stops the output.
        return !m_dialog->wasCanceled();
    };
}

void showPreview(const Report& report, QWidget* parent)
{
    ReportPreview preview(report, parent);
    // exec() blocks until the dialog is closed, and the dialog is destroyed when this function
    // returns.
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    preview.exec();
}

bool print(const Report& report, QPrinter& printer, const PageProgress& progress)
{
    // The temporary renderer lives until print returns, which covers the whole job.
    return print(ReportRenderer(report), printer, progress);
}

bool print(const ReportRenderer& renderer, QPrinter& printer, const PageProgress& progress)
{
    const Report& report = renderer.report();
    // Full-page mode makes the paper rectangle the painting area, so the renderer lays out the
    // entire sheet, margins included.
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(report));
    printer.setDocName(report.caption);
    int from = 0, to = renderer.pageCount() - 1;
    // The printer's pages are 1-based, and fromPage 0 means no range was set. Example: pages 3 to
    // 5 of 10 give from 2 and to 4. A toPage of 0 means "to the end", and a toPage past the last
    // page is cut to the last page.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = printer.fromPage() - 1;
        to = qMin(to, printer.toPage() > 0 ? printer.toPage() - 1 : to);
    }
    // Printing to a file is writing a PDF: the same side file, so a stopped one leaves none.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // No error text is requested here; the caller only learns false.
        return writePdfPages(renderer, from, to, printer.outputFileName(), nullptr, progress);
    }
    QPainter p;
    if (!p.begin(&printer))
        return false;
    const QRectF target(QPointF(0, 0), printer.paperRect(QPrinter::DevicePixel).size());
    const int total = to - from + 1;
    for (int i = from; i <= to; ++i) {
        // A new page is started before each page except the first, so no blank sheet comes out.
        if (i > from)
            printer.newPage();
        renderer.paintPage(i, p, target);
        // If the callback answers false, the job is aborted and the painter ended before returning
        // false.
        if (progress && !progress(i - from + 1, total)) {
            printer.abort();
            p.end();
            return false;
        }
    }
    return p.end();
}

} // namespace orb::widgets
