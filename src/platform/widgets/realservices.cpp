/*
 * Points each of the program's service slots at a real desktop implementation and supplies the
 * dialogs behind them. installRealServices aims every member of services() at a function-local
 * static object, so each lives until the program ends, and rebuilds only the settings object from
 * the given file on every call. MessageBoxDialogs maps the program's own button flags onto a Qt
 * message box and back, and opens its file pickers through fileDialog, which always uses Qt's own
 * dialog with icons and types taken from file names alone. installPortugueseTexts makes Brazilian
 * Portuguese the default locale and loads Qt's own texts for it.
 */
#include "platform/widgets/realservices.h"
#include "platform/widgets/reportpreview.h"
#include "platform/services/technicaldetail.h"

#include <QApplication>
#include <QCoreApplication>
#include <QAbstractFileIconProvider>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <QUrl>
#include <memory>

using namespace orb::platform;

namespace orb::widgets {

using namespace orb::platform;

void installRealServices(const QString& settingsFile)
{
    // Built on the first call; later calls reuse the same objects, so the pointers stored below
    // stay valid for the program's life.
    static MessageBoxDialogs dialogs;
    static std::unique_ptr<RegistrySettings> settings;
    static DesktopDocuments documents;
    static SilentSounds sounds;
    static MtRandom random;
    static SystemClock clock;
    static OverrideCursor cursor;
    static WindowPreviews previews;
    // Each call builds a new settings object from settingsFile and destroys the one before it;
    // services().settings is set to the new one just below.
    settings = std::make_unique<RegistrySettings>(settingsFile);
    Services& s = services();
    s.dialogs = &dialogs;
    s.settings = settings.get();
    s.documents = &documents;
    s.sounds = &sounds;
    s.random = &random;
    s.clock = &clock;
    s.cursor = &cursor;
    s.previews = &previews;
}

// Maps one of the program's button flags to Qt's; any other value, a combination of flags
// included, gives NoButton.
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
    return askWithDetails(title, text, QString(), icon, buttons, defaultButton);
}

int MessageBoxDialogs::askWithDetails(const QString& title, const QString& text, const QString& details, MsgIcon icon,
                                      int buttons, int defaultButton)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    // The operator reads our words; the engine's English and its statement, wherever the
    // message picked them up, go behind the details with the rest.
    const TechnicalSplit split = splitTechnicalDetails(text);
    box.setText(split.text);
    // Details passed in come first, then those split off the text, with a blank line between; when
    // only one of them has anything, it is used alone.
    const QString allDetails = split.details.isEmpty() ? details
        : details.isEmpty()                             ? split.details
                                                        : details + QStringLiteral("\n\n") + split.details;
    // Behind the box's own "details" button: read only when asked for.
    if (!allDetails.isEmpty())
        box.setDetailedText(allDetails);
    switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    // Only the four known flags are read and other bits are ignored: buttons = Yes|No shows a Yes
    // and a No button.
    QMessageBox::StandardButtons std;
    for (int b : {Ok, Yes, No, Cancel})
        if (buttons & b)
            std |= toQt(b);
    box.setStandardButtons(std);
    box.setDefaultButton(toQt(defaultButton));
    // The arrow shows over the box whatever override cursor was in force, such as a wait cursor,
    // and that cursor comes back once exec returns.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const int r = box.exec();
    QGuiApplication::restoreOverrideCursor();
    // exec returns the standard button pressed, and it is turned back into the program's flag.
    for (int b : {Ok, Yes, No, Cancel})
        if (r == toQt(b))
            return b;
    // The box closed without one of those buttons: the answer is Cancel if offered, else No, else
    // Ok. With buttons = Yes|No, closing the box answers No.
    return (buttons & Cancel) ? Cancel : ((buttons & No) ? No : Ok);
}

QString MessageBoxDialogs::input(const QString& title, const QString& prompt, const QString& value, bool* ok)
{
    return QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal, value, ok);
}

namespace {

// Qt's own icon provider reads the start of every file it lists to guess its type. Reading
// and closing the program's database file releases every lock SQLite holds on it in this
// process, and another program opening the file then takes it for unused and removes our
// journal. Icons and types here come from names only, so no listed file is ever opened.
class NameOnlyIconProvider : public QAbstractFileIconProvider {
public:
    // Standard icons come from Qt's provider and only the kind of entry is chosen here.
    QIcon icon(IconType type) const override { return m_standard.icon(type); }
    QIcon icon(const QFileInfo& info) const override
    {
        return m_standard.icon(info.isDir() ? QAbstractFileIconProvider::Folder : QAbstractFileIconProvider::File);
    }
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QStringLiteral("Pasta");
        // "relatorio.pdf" gives "Arquivo PDF"; a name with no suffix gives "Arquivo".
        return info.suffix().isEmpty() ? QStringLiteral("Arquivo") : QStringLiteral("Arquivo ") + info.suffix().toUpper();
    }

private:
    QFileIconProvider m_standard;
};

QString chosen(std::unique_ptr<QFileDialog> dialog)
{
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    QGuiApplication::restoreOverrideCursor();
    // Empty when the dialog was cancelled or nothing was selected, otherwise the first selected
    // path; the dialog is destroyed when this returns.
    return accepted && !dialog->selectedFiles().isEmpty() ? dialog->selectedFiles().constFirst() : QString();
}

} // namespace

std::unique_ptr<QFileDialog> fileDialog(QWidget* parent, const QString& caption, const QString& start,
                                        const QString& filter, QFileDialog::FileMode mode, QFileDialog::AcceptMode accept)
{
    // One provider for every dialog, kept alive for the whole program so each dialog can keep
    // pointing at it.
    static NameOnlyIconProvider provider;
    auto dialog = std::make_unique<QFileDialog>(parent, caption, start, filter);
    // Qt's own dialog rather than the platform's, so that the icon provider set next is the one
    // used.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setIconProvider(&provider);
    dialog->setFileMode(mode);
    dialog->setAcceptMode(accept);
    // In folder mode only folders are listed.
    if (mode == QFileDialog::Directory)
        dialog->setOption(QFileDialog::ShowDirsOnly);
    return dialog;
}

QString MessageBoxDialogs::chooseFolder(const QString& caption, const QString& start)
{
    return chosen(fileDialog(QApplication::activeWindow(), caption, start, {}, QFileDialog::Directory));
}

QString MessageBoxDialogs::chooseOpenFile(const QString& caption, const QString& start, const QString& filter)
{
    return chosen(fileDialog(QApplication::activeWindow(), caption, start, filter, QFileDialog::ExistingFile));
}

QString MessageBoxDialogs::chooseSaveFile(const QString& caption, const QString& start, const QString& filter)
{
    return chosen(fileDialog(QApplication::activeWindow(), caption, start, filter, QFileDialog::AnyFile,
                             QFileDialog::AcceptSave));
}

bool installPortugueseTexts(QCoreApplication& app)
{
    // Made the default before the translations load, so numbers and dates follow the Brazilian
    // form even when no translation is found.
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brazil);
    auto* translator = new QTranslator(&app);
    if (!translator->load(brazil, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // When the file cannot be loaded, nothing is installed and Qt's own texts stay in English.
        delete translator;
        return false;
    }
    app.installTranslator(translator);
    return true;
}

} // namespace orb::widgets
