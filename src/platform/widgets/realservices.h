#pragma once
// The services as the operator meets them: Qt's message boxes and file choosers. Tests
// install doubles instead.

#include "platform/services/services.h"

#include <QFileDialog>
#include <memory>

class QCoreApplication;

namespace orb::widgets {

class MessageBoxDialogs : public platform::Dialogs {
public:
    int ask(const QString& title, const QString& text, platform::MsgIcon icon, int buttons, int defaultButton) override;
    int askWithDetails(const QString& title, const QString& text, const QString& details, platform::MsgIcon icon, int buttons,
                       int defaultButton) override;
    QString input(const QString& title, const QString& prompt, const QString& value, bool* ok) override;
    QString chooseFolder(const QString& caption, const QString& start) override;
    QString chooseOpenFile(const QString& caption, const QString& start, const QString& filter) override;
    QString chooseSaveFile(const QString& caption, const QString& start, const QString& filter) override;
};

// Sounds stay silent unless the program installs a player (installWaveSounds()).
class SilentSounds : public platform::Sounds {
public:
    void play(const QString&) override {}
};

// The file and folder choosers of the program: Qt's own dialog, which never opens the files it
// lists (see the icon provider in the source).
std::unique_ptr<QFileDialog> fileDialog(QWidget* parent, const QString& caption, const QString& start,
                                        const QString& filter, QFileDialog::FileMode mode,
                                        QFileDialog::AcceptMode accept = QFileDialog::AcceptOpen);

// Installs the real services (owned by the process).
void installRealServices(const QString& settingsFile = {});

// Qt's own texts (Yes and No, the file, print and input dialogs) in Brazilian Portuguese and
// the pt_BR locale for numbers and dates, whatever the desktop's language. False when the
// translation files are not installed; the program then runs with Qt's English texts.
bool installPortugueseTexts(QCoreApplication& app);

} // namespace orb::widgets
