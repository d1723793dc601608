#include "platform/services/services.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace orb::platform {

Services& services()
{
    static Services s;
    return s;
}

// ---- Dialogs ----

static QString& titleOfMessages()
{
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
    return ask(title, text, icon, Yes | No, defaultButton) == Yes;
}

int ScriptedDialogs::ask(const QString& title, const QString& text, MsgIcon icon, int buttons, int defaultButton)
{
    shown.append({title, text, icon, buttons});
    if (!answers.isEmpty())
        return answers.takeFirst();
    return defaultButton;
}

int ScriptedDialogs::askWithDetails(const QString& title, const QString& text, const QString& details, MsgIcon icon,
                                    int buttons, int defaultButton)
{
    // Through ask(), so a double that watches the boxes sees this one too.
    const int r = ask(title, text, icon, buttons, defaultButton);
    if (!shown.isEmpty())
        shown.last().details = details;
    return r;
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

} // namespace orb::platform
