#include "platform/report/output.h"
#include "platform/services/services.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orb::report {

namespace {

// Qt's PDF writer compresses every page through two fresh 10 MB buffers and a new zlib state.
// With glibc's default heap policy each page's buffers are taken from the kernel and handed back
// when the page is done, and the pages are faulted in again on the next one: that churn was most
// of the time of a thousand-page output. While pages are written the heap keeps what is freed
// (up to 64 MB) and serves those buffers from it; afterwards the free memory goes back.
class PageBufferReuse {
public:
    PageBufferReuse()
    {
#if defined(__GLIBC__)
        static std::once_flag once;
        std::call_once(once, [] {
            mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
            mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        });
#endif
    }
    ~PageBufferReuse()
    {
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    }
    PageBufferReuse(const PageBufferReuse&) = delete;
    PageBufferReuse& operator=(const PageBufferReuse&) = delete;
};

} // namespace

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
    const PageBufferReuse reuse;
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
