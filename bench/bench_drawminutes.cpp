// The draw's minutes ("ata do sorteio") of a night's record to PDF: read the record, lay out the
// minutes and write the PDF, the median of 7 runs. Run with QT_QPA_PLATFORM=offscreen on a
// record made by the test generator, for example a night of 20 rounds and 1,000 cards:
//   python3 tests/draw/browser/drawrecord.py night.txt --rounds 20 --cards 1000
//   bench_drawminutes night.txt [ata.pdf]
// A second argument keeps the PDF there.

#include "platform/report/output.h"
#include "record/minutes.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "timing.h"

using namespace orb;
using namespace orb::record;

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_drawminutes RECORD [PDF]\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const QByteArray record = in.readAll();
    QTemporaryDir dir;
    const QString pdf = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("ata.pdf"));
    record::MinutesHeader header;
    header.event = QStringLiteral("BINGO BENEFICENTE");
    header.date = QStringLiteral("14/12/2026");
    header.version = QStringLiteral("5.0.0");
    header.executableHash = record::fileSha256(QCoreApplication::applicationFilePath());
    header.recordAddress = QStringLiteral("http://192.168.0.10:8080/registro");
    int rounds = 0;
    bool ok = true;
    const double ms = medianMs(7, [&] {
        const record::MinutesRead read = record::readMinutes(record);
        if (!read.minutes) {
            ok = false;
            return;
        }
        rounds = int(read.minutes->night.rounds.size());
        ok = report::writePdf(record::minutesReport(*read.minutes, header), pdf) && ok;
    });
    if (!ok) {
        std::fprintf(stderr, "the minutes could not be made\n");
        return 1;
    }
    std::printf("ata do sorteio: %d rounds, %lld record bytes -> PDF in %.1f ms (median of 7)\n", rounds, qint64(record.size()), ms);
    return 0;
}
