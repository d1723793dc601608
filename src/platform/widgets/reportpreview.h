#pragma once
// The report preview: one page at a time, painted when it is shown, so a run of thousands of
// cards opens at once. The operator pages through, zooms, prints or saves a PDF from here.
// Beside the picture, the page's words in a text to read (line by line with a screen reader),
// so a report can be checked by ear before it is printed.

#include "platform/report/output.h"
#include "platform/report/renderer.h"
#include "platform/services/previews.h"

#include <QDialog>
#include <QPrinter>
#include <QImage>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressDialog;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace orb::widgets {


class ReportPageView;

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    enum class Zoom { FitPage, Actual };

    explicit ReportPreview(const report::Report& report, QWidget* parent = nullptr);
    ~ReportPreview() override;

    const report::ReportRenderer& renderer() const { return *m_renderer; }
    int pageCount() const { return m_renderer->pageCount(); }
    int currentPage() const { return m_page; } // 0-based
    Zoom zoom() const { return m_zoom; }
    // The page as it is on the screen, painted now if it was not yet.
    QImage currentImage();

public slots:
    void setPage(int index);
    // The paging keys and buttons: the page reached is told where the operator is (a screen
    // reader would say only the new page's first line), or that there is no page further.
    // Ctrl+Home and Ctrl+End also put the page's text at its start or end.
    void firstPage();
    void priorPage() { turnTo(m_page - 1); }
    void nextPage() { turnTo(m_page + 1); }
    void lastPage();
    void setZoom(Zoom zoom);
    void printReport();
    void savePdf();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void turnTo(int index);
    QString pageWords() const;
    void scheduleRender();
    void render();
    void updateControls();
    qreal scale() const; // screen pixels per tenth of a millimetre

    std::unique_ptr<report::ReportRenderer> m_renderer;
    int m_page = 0;
    Zoom m_zoom = Zoom::FitPage;
    bool m_dirty = true;
    bool m_renderQueued = false;
    QImage m_image;

    QScrollArea* m_scroll = nullptr;
    ReportPageView* m_view = nullptr;
    QToolButton* m_first = nullptr;
    QToolButton* m_prior = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_last = nullptr;
    QSpinBox* m_pageBox = nullptr;
    QLabel* m_pageTotal = nullptr;
    QPlainTextEdit* m_pageText = nullptr; // the page's words, for a screen reader and a check by eye
    QToolButton* m_fit = nullptr;
    QToolButton* m_actual = nullptr;
};

// Prints on a printer set up by the caller (printer name, copies, page range of a print dialog);
// the paper, orientation and job name come from the report. `progress` is told after each page
// and may stop the printing: the job is aborted, though a printer may still print what it was
// sent. Printing to a PDF file goes through report::writePdf, so a stopped one leaves no file.
// False when the printer cannot start or the printing was stopped.
bool print(const report::Report& report, QPrinter& printer, const report::PageProgress& progress = {});
bool print(const report::ReportRenderer& renderer, QPrinter& printer, const report::PageProgress& progress = {});

// A progress window for long output over `parent`: it shows after a moment with the pages done
// and a "Cancelar" button, and keeps the program painting meanwhile. `stop()` is the progress to
// pass to the output; it answers false once the operator cancelled.
class OutputProgress {
public:
    OutputProgress(QWidget* parent, const QString& title, const QString& doing, int pages);
    ~OutputProgress();
    OutputProgress(const OutputProgress&) = delete;
    OutputProgress& operator=(const OutputProgress&) = delete;

    report::PageProgress stop();
    bool cancelled() const;

private:
    QProgressDialog* m_dialog;
    QString m_doing;
};

// The modal preview window, captioned with Report::caption; returns when the operator closes it.
// Pages are painted when they are shown, so thousands of pages open at once.
void showPreview(const report::Report& report, QWidget* parent = nullptr);

// The previews service as the operator meets it: the window above, through showPreview.
class WindowPreviews : public platform::Previews {
public:
    void show(const report::Report& report, QWidget* parent) override { showPreview(report, parent); }
};

} // namespace orb::widgets
