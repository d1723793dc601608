#pragma once
// The program reaches the operator and the machine (message boxes, settings, the shell,
// sounds, chance and time) only through these services, so tests can answer and record them.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <cstdint>
#include <memory>
#include <random>

namespace orb::platform {

enum class MsgIcon { None, Information, Warning, Error, Question };
enum MsgButton { Ok = 1, Yes = 2, No = 4, Cancel = 8 };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A message box; returns the button pressed.
    virtual int ask(const QString& title, const QString& text, MsgIcon icon, int buttons, int defaultButton) = 0;
    // A message box whose `details` show only on the operator's request.
    virtual int askWithDetails(const QString& title, const QString& text, const QString& details, MsgIcon icon, int buttons,
                               int defaultButton)
    {
        Q_UNUSED(details);
        return ask(title, text, icon, buttons, defaultButton);
    }
    // Text input; ok false when the operator cancels.
    virtual QString input(const QString& title, const QString& prompt, const QString& value, bool* ok) = 0;
    // File and folder choosers; an empty result means cancelled.
    virtual QString chooseFolder(const QString& caption, const QString& start) = 0;
    virtual QString chooseOpenFile(const QString& caption, const QString& start, const QString& filter) = 0;
    virtual QString chooseSaveFile(const QString& caption, const QString& start, const QString& filter) = 0;

    // A plain message: no icon, under the application's title.
    void showMessage(const QString& text);
    // Yes/No question; true for Yes.
    bool confirm(const QString& title, const QString& text, MsgIcon icon, int defaultButton = No);
    // The title of plain messages. It is the program's title as the operator knows it, which
    // carries the version ("Orbalume 5.0"), so it is kept apart from the application's name:
    // that one names the windows' class to the desktop and must stay the same across versions.
    static QString applicationTitle();
    static void setApplicationTitle(const QString& title);
};

class Settings {
public:
    virtual ~Settings() = default;
    virtual bool contains(const QString& name) const = 0;
    virtual QVariant value(const QString& name, const QVariant& fallback = {}) const = 0;
    virtual void setValue(const QString& name, const QVariant& value) = 0;
};

class Documents {
public:
    virtual ~Documents() = default;
    virtual bool openFile(const QString& path) = 0;
    virtual bool openUrl(const QString& url) = 0;
};

class Sounds {
public:
    virtual ~Sounds() = default;
    virtual void play(const QString& wavePath) = 0;
};

// The operating system's cryptographic generator (getrandom): the one place where anything
// that decides a prize takes its chance. Throws std::runtime_error only when the system has no
// generator at all.
QByteArray systemRandomBytes(int size);
// A whole number in [0, n) from that generator, without bias: draws that fall in the last,
// incomplete span of 2^64 are thrown away, never folded in with a bare modulo.
quint64 systemRandomBelow(quint64 n);

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A whole number in [0, n), each as likely. Cards and pictures only: nothing that decides a
    // prize comes from here.
    virtual int below(int n) = 0;
    // Secret bytes that decide prizes (the night's seed): the system's generator.
    virtual QByteArray secretBytes(int size) { return systemRandomBytes(size); }
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class Cursor {
public:
    virtual ~Cursor() = default;
    virtual void setBusy(bool busy) = 0;
};

// Report previews (platform/services/previews.h).
class Previews;

// ---- real implementations ----

// The registry key "Software\Control Panel\REG_OBL5" kept in one settings file shared by both programs.
class RegistrySettings : public Settings {
public:
    // An empty file name means the per-user default location.
    explicit RegistrySettings(const QString& fileName = {});
    bool contains(const QString& name) const override;
    QVariant value(const QString& name, const QVariant& fallback = {}) const override;
    void setValue(const QString& name, const QVariant& value) override;
    QString fileName() const { return m_file; }

private:
    QString m_file;
};

class DesktopDocuments : public Documents {
public:
    bool openFile(const QString& path) override;
    bool openUrl(const QString& url) override;
};

// One fast generator for card generation, seeded once per run with 256 bits from the system's
// generator: not the clock, not a single 32-bit value.
// Final, with below() in the header: a loop that holds an MtRandom by its own type (the card
// generator) has each number inlined instead of a call through RandomSource per number.
// The engine is the 32-bit Mersenne Twister, std::mt19937's numbers for the same seed, kept here
// in 32-bit words: the library keeps them in 64-bit ones and regenerates its block a word at a
// time, where this block is a loop the compiler vectorises (a third of a card's time went there).
class MtRandom final : public RandomSource {
public:
    MtRandom();
    explicit MtRandom(unsigned seed);
    explicit MtRandom(std::seed_seq& seed);
    // The numbers std::uniform_int_distribution<int>(0, n - 1) gives on this engine (Lemire's
    // nearly divisionless reduction of one 32-bit output, redrawn below the threshold), written
    // out: the library's operator() stays a call per number, this inlines into the draws.
    int below(int n) override
    {
        if (n <= 1)
            return 0;
        const auto range = std::uint32_t(n);
        std::uint64_t product = std::uint64_t(next()) * range;
        if (std::uint32_t(product) < range) {
            const std::uint32_t threshold = std::uint32_t(0u - range) % range;
            while (std::uint32_t(product) < threshold)
                product = std::uint64_t(next()) * range;
        }
        return int(product >> 32);
    }
    // The engine's next 32-bit output.
    std::uint32_t next()
    {
        if (m_at >= StateSize)
            regenerate();
        std::uint32_t y = m_state[size_t(m_at++)];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        return y ^ (y >> 18);
    }

private:
    static constexpr int StateSize = 624;
    void regenerate();
    std::array<std::uint32_t, StateSize> m_state{};
    int m_at = StateSize;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class OverrideCursor : public Cursor {
public:
    void setBusy(bool busy) override;
};

// ---- doubles for tests ----

class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString title;
        QString text;
        MsgIcon icon;
        int buttons;
        QString details;
    };
    QList<int> answers;          // next answers to ask(); the default button when empty
    QStringList inputs;          // next answers to input(); cancel when empty
    QStringList folders, openFiles, saveFiles;
    QList<Shown> shown;

    int ask(const QString& title, const QString& text, MsgIcon icon, int buttons, int defaultButton) override;
    int askWithDetails(const QString& title, const QString& text, const QString& details, MsgIcon icon, int buttons,
                       int defaultButton) override;
    QString input(const QString& title, const QString& prompt, const QString& value, bool* ok) override;
    QString chooseFolder(const QString& caption, const QString& start) override;
    QString chooseOpenFile(const QString& caption, const QString& start, const QString& filter) override;
    QString chooseSaveFile(const QString& caption, const QString& start, const QString& filter) override;
    QStringList texts() const;
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
};

class MemorySettings : public Settings {
public:
    QVariantMap values;
    bool contains(const QString& name) const override { return values.contains(name); }
    QVariant value(const QString& name, const QVariant& fallback = {}) const override { return values.value(name, fallback); }
    void setValue(const QString& name, const QVariant& value) override { values.insert(name, value); }
};

class RecordingDocuments : public Documents {
public:
    QStringList opened;
    bool opens = true; // false: as on a desktop with no program set up for the document
    bool openFile(const QString& path) override { opened << path; return opens; }
    bool openUrl(const QString& url) override { opened << url; return opens; }
};

class RecordingSounds : public Sounds {
public:
    QStringList played;
    void play(const QString& wavePath) override { played << wavePath; }
};

// Answers from a script, then falls back to a fixed-seed generator.
class ScriptedRandom : public RandomSource {
public:
    QList<int> script;
    unsigned fallbackSeed = 12345;
    QList<QByteArray> secrets;   // next answers to secretBytes(); the system's generator when empty
    int below(int n) override;
    QByteArray secretBytes(int size) override;

private:
    std::unique_ptr<std::mt19937> m_fallback;
};

class FixedClock : public Clock {
public:
    QDateTime at = QDateTime(QDate(2026, 1, 15), QTime(20, 0));
    QDateTime now() const override { return at; }
};

class NullCursor : public Cursor {
public:
    int busyDepth = 0;
    void setBusy(bool busy) override { busyDepth += busy ? 1 : -1; }
};

// ---- the set in use ----

struct Services {
    Dialogs* dialogs = nullptr;
    Settings* settings = nullptr;
    Documents* documents = nullptr;
    Sounds* sounds = nullptr;
    RandomSource* random = nullptr;
    Clock* clock = nullptr;
    Cursor* cursor = nullptr;
    Previews* previews = nullptr;
};

Services& services();
// The hourglass for a block of long work.
class WaitCursor {
public:
    WaitCursor() { if (services().cursor) services().cursor->setBusy(true); }
    ~WaitCursor() { if (services().cursor) services().cursor->setBusy(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace orb::platform
