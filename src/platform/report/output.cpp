#include "platform/report/output.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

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

bool print(const Report& report, QPrinter& printer)
{
    return print(ReportRenderer(report), printer);
}

bool print(const ReportRenderer& renderer, QPrinter& printer)
{
    const Report& report = renderer.report();
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(report));
    printer.setDocName(report.caption);
    int from = 0, to = renderer.pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = printer.fromPage() - 1;
        to = qMin(to, printer.toPage() > 0 ? printer.toPage() - 1 : to);
    }
    QPainter p;
    if (!p.begin(&printer))
        return false;
    const QRectF target(QPointF(0, 0), printer.paperRect(QPrinter::DevicePixel).size());
    for (int i = from; i <= to; ++i) {
        if (i > from)
            printer.newPage();
        renderer.paintPage(i, p, target);
    }
    return p.end();
}

} // namespace orb::report
