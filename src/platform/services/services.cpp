#include "platform/services/services.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QSettings>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QUrl>

namespace orb {

Services& services()
{
    static Services s;
    return s;
}

void installRealServices(const QString& settingsFile)
{
    static MessageBoxDialogs dialogs;
    static std::unique_ptr<RegistrySettings> settings;
    static DesktopDocuments documents;
    static WaveSounds sounds;
    static MtRandom random;
    static SystemClock clock;
    static OverrideCursor cursor;
    settings = std::make_unique<RegistrySettings>(settingsFile);
    Services& s = services();
    s.dialogs = &dialogs;
    s.settings = settings.get();
    s.documents = &documents;
    s.sounds = &sounds;
    s.random = &random;
    s.clock = &clock;
    s.cursor = &cursor;
}

// ---- Dialogs ----

QString Dialogs::applicationTitle()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Orbalume 5.0") : name;
}

void Dialogs::showMessage(const QString& text)
{
    ask(applicationTitle(), text, MsgIcon::None, Ok, Ok);
}

bool Dialogs::confirm(const QString& title, const QString& text, MsgIcon icon, int defaultButton)
{
    return ask(title, text, icon, Yes | No, defaultButton) == Yes;
}

static QMessageBox::StandardButton toQt(int b)
{
    switch (b) {
    case Ok: return QMessageBox::Ok;
    case Yes: return QMessageBox::Yes;
    case No: return QMessageBox::No;
    case Cancel: return QMessageBox::Cancel;
    default: return QMessageBox::NoButton;
    }
}

int MessageBoxDialogs::ask(const QString& title, const QString& text, MsgIcon icon, int buttons, int defaultButton)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    QMessageBox::StandardButtons std;
    for (int b : {Ok, Yes, No, Cancel})
        if (buttons & b)
            std |= toQt(b);
    box.setStandardButtons(std);
    box.setDefaultButton(toQt(defaultButton));
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const int r = box.exec();
    QGuiApplication::restoreOverrideCursor();
    for (int b : {Ok, Yes, No, Cancel})
        if (r == toQt(b))
            return b;
    return (buttons & Cancel) ? Cancel : ((buttons & No) ? No : Ok);
}

QString MessageBoxDialogs::input(const QString& title, const QString& prompt, const QString& value, bool* ok)
{
    return QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal, value, ok);
}

QString MessageBoxDialogs::chooseFolder(const QString& caption, const QString& start)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, start);
}

QString MessageBoxDialogs::chooseOpenFile(const QString& caption, const QString& start, const QString& filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, start, filter);
}

QString MessageBoxDialogs::chooseSaveFile(const QString& caption, const QString& start, const QString& filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, start, filter);
}

int ScriptedDialogs::ask(const QString& title, const QString& text, MsgIcon icon, int buttons, int defaultButton)
{
    shown.append({title, text, icon, buttons});
    if (!answers.isEmpty())
        return answers.takeFirst();
    return defaultButton;
}

QString ScriptedDialogs::input(const QString& title, const QString& prompt, const QString&, bool* ok)
{
    shown.append({title, prompt, MsgIcon::Question, Ok | Cancel});
    if (inputs.isEmpty()) {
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

void WaveSounds::play(const QString& wavePath)
{
    // Sounds are asynchronous and may overlap; without an audio device they stay silent.
    if (!QFileInfo::exists(wavePath))
        return;
    auto* effect = new QSoundEffect(QCoreApplication::instance());
    effect->setSource(QUrl::fromLocalFile(wavePath));
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        if (!effect->isPlaying() && effect->status() != QSoundEffect::Loading)
            effect->deleteLater();
    });
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Error)
            effect->deleteLater();
    });
    effect->play();
}

MtRandom::MtRandom()
{
    std::random_device rd;
    m_gen.seed(rd());
}

int MtRandom::below(int n)
{
    if (n <= 1)
        return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(m_gen);
}

int ScriptedRandom::below(int n)
{
    if (!script.isEmpty()) {
        const int v = script.takeFirst();
        return n > 0 ? ((v % n) + n) % n : 0;
    }
    if (!m_fallback)
        m_fallback = std::make_unique<std::mt19937>(fallbackSeed);
    if (n <= 1)
        return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(*m_fallback);
}

void OverrideCursor::setBusy(bool busy)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

} // namespace orb
