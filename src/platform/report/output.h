#pragma once
// Reports to paper, to PDF files and to the screen. All three paint the pages through one
// ReportRenderer, so what the preview shows is what prints.

#include "platform/report/renderer.h"

#include <QPageLayout>

class QPrinter;
class QWidget;

namespace orb::report {

// The report's paper and orientation with no margins (items carry their own).
QPageLayout pageLayout(const Report& report);

// Writes every page; false with a message in `error` when the file cannot be written.
bool writePdf(const Report& report, const QString& file, QString* error = nullptr);
bool writePdf(const ReportRenderer& renderer, const QString& file, QString* error = nullptr);

// Prints on a printer set up by the caller (printer name, copies, page range of a print dialog);
// the paper, orientation and job name come from the report. False when the printer cannot start.
bool print(const Report& report, QPrinter& printer);
bool print(const ReportRenderer& renderer, QPrinter& printer);

// The modal preview window, captioned with Report::caption; returns when the operator closes it.
// Pages are painted when they are shown, so thousands of pages open at once.
void showPreview(const Report& report, QWidget* parent = nullptr);

} // namespace orb::report
