#pragma once
// Reports to PDF files; printing and the preview (platform/widgets/reportpreview.h) paint the pages through one
// ReportRenderer, so what the preview shows is what prints.

#include "platform/report/renderer.h"

#include <QPageLayout>


namespace orb::report {

// The report's paper and orientation with no margins (items carry their own).
QPageLayout pageLayout(const Report& report);

// Writes every page; false with a message in `error` when the file cannot be written.
bool writePdf(const Report& report, const QString& file, QString* error = nullptr);
bool writePdf(const ReportRenderer& renderer, const QString& file, QString* error = nullptr);

} // namespace orb::report
