/*
 * Holds the single process-wide Services set, with the real and the test implementations behind
 * it. The real ones reach Qt and the system: QSettings files, QDesktopServices, the getrandom
 * generator and the override cursor. The test doubles pop scripted answers off the front of their
 * lists and record what would have been shown. Once a list runs dry, they fall back to a default
 * answer or to cancel. MtRandom reproduces the 32-bit Mersenne Twister, regenerating a block of
 * 624 words in place.
 */
#include "platform/services/services.h"
#include "platform/services/previews.h"
#include "platform/services/technicaldetail.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QRandomGenerator>
#include <QUrl>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/random.h>

namespace orb::platform {

Services& services()
{
    // A function-local static, built on first use; every pointer stays null until the program or a
    // test installs a service.
    static Services s;
    return s;
}

void previewReport(const report::Report& report, QWidget* parent)
{
    if (Previews* p = services().previews)
        p->show(report, parent);
}

// ---- Dialogs ----

static QString& titleOfMessages()
{
    // The default title until setApplicationTitle replaces it; as a function-local static, it
    // exists before anything first reads it.
    static QString title = QStringLiteral("Orbalume 5.0");
    return title;
}

QString Dialogs::applicationTitle()
{
    return titleOfMessages();
}

void Dialogs::setApplicationTitle(const QString& title)
{
    titleOfMessages() = title;
}

void Dialogs::showMessage(const QString& text)
{
    ask(applicationTitle(), text, MsgIcon::None, Ok, Ok);
}

bool Dialogs::confirm(const QString& title, const QString& text, MsgIcon icon, int defaultButton)
{
    // Any answer other than Yes, including a default of No, counts as a refusal.
    return ask(title, text, icon, Yes | No, defaultButton) == Yes;
}

int ScriptedDialogs::ask(const QString& title, const QString& text, MsgIcon icon, int buttons, int defaultButton)
{
    // What the real box shows: the engine's words behind the details.
    const TechnicalSplit split = splitTechnicalDetails(text);
    // The recorded entry holds the text with its technical parts split off into details; the full
    // text is not kept.
    shown.append({title, split.text, icon, buttons, split.details});
    // Scripted answers are consumed in order; once they run out, every box answers with its
    // default button.
    if (!answers.isEmpty())
        return answers.takeFirst();
    return defaultButton;
}

int ScriptedDialogs::askWithDetails(const QString& title, const QString& text, const QString& details, MsgIcon icon,
                                    int buttons, int defaultButton)
{
    // Through ask(), so a double that watches the boxes sees this one too.
    const int r = ask(title, text, icon, buttons, defaultButton);
    if (!shown.isEmpty()) {
        const QString fromText = shown.last().details;
        // The explicit details come first and any details split from the text follow after a blank
        // line, so "D" and "T" give "D\n\nT".
        shown.last().details = fromText.isEmpty() ? details : details + QStringLiteral("\n\n") + fromText;
    }
    return r;
}

QString ScriptedDialogs::input(const QString& title, const QString& prompt, const QString&, bool* ok)
{
    // Every prompt is recorded, even one that is answered by cancel.
    shown.append({title, prompt, MsgIcon::Question, Ok | Cancel});
    if (inputs.isEmpty()) {
        // ok may be null, so it is written only when given.
        if (ok) *ok = false;
        return {};
    }
    if (ok) *ok = true;
    return inputs.takeFirst();
}

QString ScriptedDialogs::chooseFolder(const QString&, const QString&)
{
    return folders.isEmpty() ? QString() : folders.takeFirst();
}

QString ScriptedDialogs::chooseOpenFile(const QString&, const QString&, const QString&)
{
    return openFiles.isEmpty() ? QString() : openFiles.takeFirst();
}

QString ScriptedDialogs::chooseSaveFile(const QString&, const QString&, const QString&)
{
    return saveFiles.isEmpty() ? QString() : saveFiles.takeFirst();
}

QStringList ScriptedDialogs::texts() const
{
    QStringList t;
    for (const Shown& s : shown)
        t << s.text;
    return t;
}

// ---- Settings ----

static const char* const RegistryGroup = "Software/Control Panel/REG_OBL5";

RegistrySettings::RegistrySettings(const QString& fileName) : m_file(fileName)
{
    if (m_file.isEmpty()) {
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        m_file = QDir(dir).filePath(QStringLiteral("Orbalume/REG_OBL5.ini"));
    }
}

bool RegistrySettings::contains(const QString& name) const
{
    // A fresh QSettings object on each call re-reads the file, so values written by another
    // process are seen.
    QSettings s(m_file, QSettings::IniFormat);
    s.beginGroup(QLatin1String(RegistryGroup));
    return s.contains(name);
}

QVariant RegistrySettings::value(const QString& name, const QVariant& fallback) const
{
    QSettings s(m_file, QSettings::IniFormat);
    s.beginGroup(QLatin1String(RegistryGroup));
    return s.value(name, fallback);
}

void RegistrySettings::setValue(const QString& name, const QVariant& value)
{
    QSettings s(m_file, QSettings::IniFormat);
    s.beginGroup(QLatin1String(RegistryGroup));
    s.setValue(name, value);
    // sync() writes the file before returning, so the value is on disk when setValue ends.
    s.sync();
}

// ---- Documents, sounds, random, cursor ----

bool DesktopDocuments::openFile(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool DesktopDocuments::openUrl(const QString& url)
{
    return QDesktopServices::openUrl(QUrl(url));
}

QByteArray systemRandomBytes(int size)
{
    QByteArray out(size, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < size) {
        const ssize_t got = ::getrandom(out.data() + filled, size_t(size - filled), 0);
        // A short read adds what it got and loops again; a -1 with EINTR falls through and is
        // retried.
        if (got > 0) {
            filled += got;
        } else if (got < 0 && errno != EINTR) {
            // A kernel without getrandom: Qt reads the same generator through /dev/urandom.
            if (errno != ENOSYS)
                throw std::runtime_error("getrandom falhou");
            // Only the missing tail comes from Qt's system generator, one byte per call.
            for (; filled < size; ++filled)
                out[filled] = char(QRandomGenerator::system()->generate() & 0xff);
        }
    }
    return out;
}

quint64 systemRandomBelow(quint64 n)
{
    if (n <= 1)
        return 0;
    // 2^64 mod n, in 64-bit arithmetic.
    const quint64 cut = (quint64(0) - n) % n;
    // For n = 3, 2^64 mod 3 = 1, so cut = 1 and only the top value 2^64-1 is redrawn. That leaves
    // 2^64-1 accepted values, an exact multiple of 3.
    for (;;) {
        const QByteArray b = systemRandomBytes(8);
        quint64 x = 0;
        // The eight bytes are read as one big-endian number.
        for (char c : b)
            x = (x << 8) | quint8(c);
        if (x <= ~quint64(0) - cut)
            return x % n;
    }
}

namespace {
std::seed_seq systemSeed()
{
    // The 32 bytes fill eight 32-bit words in the machine's byte order, giving 256 bits of seed.
    const QByteArray bits = systemRandomBytes(32);
    std::array<std::uint32_t, 8> words{};
    std::memcpy(words.data(), bits.constData(), sizeof words);
    return std::seed_seq(words.begin(), words.end());
}
} // namespace

MtRandom::MtRandom()
{
    // The seed_seq built here goes to the sequence constructor, whose result replaces this object.
    std::seed_seq seq = systemSeed();
    *this = MtRandom(seq);
}

// The engine's seeding from one number and from a sequence, as std::mersenne_twister_engine does them.
MtRandom::MtRandom(unsigned seed)
{
    m_state[0] = std::uint32_t(seed);
    // Each word is derived from the one before it plus its index, as the standard engine seeds
    // from a single number.
    for (std::uint32_t i = 1; i < StateSize; ++i)
        m_state[i] = 1812433253u * (m_state[i - 1] ^ (m_state[i - 1] >> 30)) + i;
}

MtRandom::MtRandom(std::seed_seq& seed)
{
    seed.generate(m_state.begin(), m_state.end());
    // A state of zeros (the first word's low bits aside) would give zeros for ever.
    bool zero = (m_state[0] & 0x80000000u) == 0;
    for (int i = 1; zero && i < StateSize; ++i)
        zero = m_state[size_t(i)] == 0;
    // Setting the top bit of the first word gives the engine a nonzero state.
    if (zero)
        m_state[0] = 0x80000000u;
}

void MtRandom::regenerate()
{
    constexpr int Shift = 397;
    // One twist step joins a word's top bit with the next word's low 31 bits and mixes in the word
    // Shift places ahead.
    auto twist = [](std::uint32_t word, std::uint32_t following, std::uint32_t far) {
        const std::uint32_t y = (word & 0x80000000u) | (following & 0x7fffffffu);
        return far ^ (y >> 1) ^ ((0u - (y & 1u)) & 0x9908b0dfu);
    };
    std::uint32_t* x = m_state.data();
    // Words are replaced in place. The range is split where k + Shift would pass the end, so the
    // later loops read words that the first loop has already replaced.
    for (int k = 0; k < StateSize - Shift; ++k)
        x[k] = twist(x[k], x[k + 1], x[k + Shift]);
    for (int k = StateSize - Shift; k < StateSize - 1; ++k)
        x[k] = twist(x[k], x[k + 1], x[k + Shift - StateSize]);
    x[StateSize - 1] = twist(x[StateSize - 1], x[0], x[Shift - 1]);
    // next() now reads the fresh block from its start.
    m_at = 0;
}

int ScriptedRandom::below(int n)
{
    if (!script.isEmpty()) {
        const int v = script.takeFirst();
        // Scripted values are reduced into [0, n) even when negative, so -1 with n = 6 gives 5; an
        // n of zero or less gives 0.
        return n > 0 ? ((v % n) + n) % n : 0;
    }
    // The fallback engine is made on the first unscripted call, and an n of 1 or less draws
    // nothing from it.
    if (!m_fallback)
        m_fallback = std::make_unique<std::mt19937>(fallbackSeed);
    if (n <= 1)
        return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(*m_fallback);
}

QByteArray ScriptedRandom::secretBytes(int size)
{
    // A scripted secret is padded with zero bytes, or cut, to exactly size bytes.
    if (!secrets.isEmpty())
        return secrets.takeFirst().leftJustified(size, '\0', true);
    return systemRandomBytes(size);
}

void OverrideCursor::setBusy(bool busy)
{
    // Without a GUI application, as under a plain core application, the cursor is left alone.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // Each busy call pushes an override cursor and each release pops one, so the calls must be
    // paired.
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

} // namespace orb::platform
