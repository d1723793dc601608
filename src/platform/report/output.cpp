#include "platform/report/output.h"
#include "platform/services/services.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace orb::report {

QPageLayout pageLayout(const Report& report)
{
    const PageSetup& ps = report.page;
    QPageSize size;
    switch (ps.paper) {
    case Paper::A4: size = QPageSize(QPageSize::A4); break;
    case Paper::A5: size = QPageSize(QPageSize::A5); break;
    case Paper::Custom: size = QPageSize(ps.portraitSize() / TenthsPerMm, QPageSize::Millimeter); break;
    }
    return QPageLayout(size, ps.orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool writePdf(const Report& report, const QString& file, QString* error, const PageProgress& progress)
{
    return writePdf(ReportRenderer(report), file, error, progress);
}

bool writePdf(const ReportRenderer& renderer, const QString& file, QString* error, const PageProgress& progress)
{
    return writePdfPages(renderer, 0, renderer.pageCount() - 1, file, error, progress);
}

bool writePdfPages(const ReportRenderer& renderer, int first, int last, const QString& file, QString* error,
                   const PageProgress& progress)
{
    const Report& report = renderer.report();
    const auto failed = [&] {
        if (error)
            *error = QStringLiteral("Não foi possível gravar o arquivo %1").arg(QFileInfo(file).absoluteFilePath());
        return false;
    };
    if (error)
        error->clear();
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return failed();
    bool stopped = false;
    {
        QPdfWriter writer(&out);
        writer.setPageLayout(pageLayout(report));
        writer.setTitle(report.caption);
        writer.setCreator(platform::Dialogs::applicationTitle());
        writer.setResolution(600);
        QPainter p;
        if (!p.begin(&writer)) {
            out.cancelWriting();
            return failed();
        }
        first = qMax(0, first);
        last = qMin(last, renderer.pageCount() - 1);
        const int total = qMax(0, last - first + 1);
        for (int i = first; i <= last && !stopped; ++i) {
            if (i > first)
                writer.newPage();
            renderer.paintPage(i, p, QRectF(0, 0, writer.width(), writer.height()));
            stopped = progress && !progress(i - first + 1, total);
        }
        if (!p.end() && !stopped) {
            out.cancelWriting();
            return failed();
        }
    }
    if (stopped) {
        out.cancelWriting();
        return false;
    }
    return out.commit() || failed();
}

} // namespace orb::report
