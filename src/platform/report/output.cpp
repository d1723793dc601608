#include "platform/report/output.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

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

bool writePdf(const Report& report, const QString& file, QString* error)
{
    return writePdf(ReportRenderer(report), file, error);
}

bool writePdf(const ReportRenderer& renderer, const QString& file, QString* error)
{
    const Report& report = renderer.report();
    QPdfWriter writer(file);
    writer.setPageLayout(pageLayout(report));
    writer.setTitle(report.caption);
    writer.setCreator(QCoreApplication::applicationName());
    writer.setResolution(600);
    QPainter p;
    if (!p.begin(&writer)) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar o arquivo %1").arg(QFileInfo(file).absoluteFilePath());
        return false;
    }
    for (int i = 0; i < renderer.pageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        renderer.paintPage(i, p, QRectF(0, 0, writer.width(), writer.height()));
    }
    if (!p.end()) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar o arquivo %1").arg(QFileInfo(file).absoluteFilePath());
        return false;
    }
    return true;
}

} // namespace orb::report
