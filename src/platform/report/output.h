#pragma once
// Reports to PDF files; printing and the preview (platform/widgets/reportpreview.h) paint the pages through one
// ReportRenderer, so what the preview shows is what prints.

#include "platform/report/renderer.h"

#include <QPageLayout>
#include <functional>


namespace orb::report {

// Told after each page of a long output with the pages done and the pages in all; returning
// false stops the output there.
using PageProgress = std::function<bool(int done, int total)>;

// The report's paper and orientation with no margins (items carry their own).
QPageLayout pageLayout(const Report& report);

// Writes every page. The pages go to a side file that takes the file's name only when all are
// written, so an output that fails or is stopped leaves no partial file (and an older file of
// that name as it was). False with a message in `error` when the file cannot be written; false
// with an empty `error` when `progress` stopped it.
bool writePdf(const Report& report, const QString& file, QString* error = nullptr, const PageProgress& progress = {});
bool writePdf(const ReportRenderer& renderer, const QString& file, QString* error = nullptr,
              const PageProgress& progress = {});
// Pages `first` to `last` only (0-based, both included), as writePdf.
bool writePdfPages(const ReportRenderer& renderer, int first, int last, const QString& file, QString* error = nullptr,
                   const PageProgress& progress = {});

} // namespace orb::report
