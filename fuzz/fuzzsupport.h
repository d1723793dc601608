#pragma once
// What every fuzz target shares: one Qt application for the whole run, Qt's own warnings kept
// quiet (a hostile input makes many, and printing them would slow the run to a crawl), and a
// check that stops the run, so a broken promise counts as a crash the fuzzer keeps.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace orb::fuzz {

inline void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        std::abort();
    }
}

// The application the targets' code expects (settings, SQL drivers, fonts for the reports),
// on the offscreen platform.
inline void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessages);
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

inline QString text(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace orb::fuzz

// A promise of the code under test: when broken, the input is a finding.
#define FUZZ_CHECK(condition)                                                                   \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "FUZZ_CHECK failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (false)
