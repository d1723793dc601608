/*
 * Runs the backup and restore dialog. Two panels share one area, and the radio buttons show one at
 * a time, each with its own note. Building the window lists the event's files and then closes the
 * event connection, which also closes the main window's tables. reopenMainTables brings those back
 * after each backup or restore and when the window is destroyed. A backup writes the listed files
 * with EventBackup and then copies the archive to the chosen folder; a restore hands the selected
 * archive to restoreEvent. While either runs, m_busy keeps the dialog open and keepAlive lets it
 * repaint without taking input.
 */
#include "app/manager/windows/backuprestorewindow.h"
#include "app/manager/backup.h"
#include "app/session.h"
#include "app/programfolder.h"
#include "app/tables.h"
#include "app/windows/windowregistry.h"
#include "platform/services/notice.h"
#include "platform/storage/dataset.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/elidedlabel.h"
#include "platform/widgets/firstshow.h"
#include "platform/widgets/readonlyfield.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::app {

namespace {

const QString BackupNote = QStringLiteral(
    "Caso venha a existir alguma falha no backup ou incompatibilidade da realização do mesmo. Localize a Pasta de "
    "instalação do Programa e copie a pasta completa para um Pen-drive ou algum outro meio de Armazenamento que "
    "desejar. Lembre-se:  Não entre na Pasta, faça a cópia de fora da pasta, copiar/Colar, no Meio de Armazenamento "
    "que você possuir.");
const QString RestoreNote = QStringLiteral(
    "Se a restaução automática Falhar, você poderá abrir o arquivo compactado e descompactar seu conteúdo dentro da "
    "Pasta de Instalação do Programa, mas não esqueça de fazer isso, com o Programa fechado.");

// Each label is owned by its parent and placed at a fixed position; without a style it is bold 8pt
// Arial.
QLabel* caption(QWidget* parent, const QString& text, const QRect& r, const QString& style = QStringLiteral("font: bold 8pt 'Arial';"))
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    l->setStyleSheet(style);
    return l;
}

// The name the main window shows; without one, the event list's.
QString connectedEventName(const Session& session)
{
    if (!session.eventName.isEmpty())
        return session.eventName;
    try {
        const QString list = tables::eventGer().quoted();
        // Without an event folder, the first row of the list is used, or a fixed default when the
        // list is empty. Otherwise the name comes from the row whose CAMINHO_BD is the folder, and
        // is empty when no row matches.
        if (session.eventFolderName.isEmpty()) {
            const QVariant v = session.programDatabase->scalar(QStringLiteral("SELECT \"EVENTO_GER\" FROM %1 ORDER BY rowid LIMIT 1").arg(list));
            return v.isValid() ? v.toString() : QStringLiteral("Evento Bingo Padrão");
        }
        return session.programDatabase->scalar(QStringLiteral("SELECT \"EVENTO_GER\" FROM %1 WHERE \"CAMINHO_BD\"=?").arg(list),
                                               {session.eventFolderName}).toString();
    } catch (const DbError&) {
        return {};
    }
}

} // namespace

BackupRestoreWindow::BackupRestoreWindow(Session& session, QWidget* parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("BackupRestoreWindow"));
    setWindowTitle(QStringLiteral("Backup e Restauração de Dados"));
    // Taller than its design by the room the note needs at a size that can be read.
    setFixedSize(607, 417);

    caption(this, QStringLiteral("BINGO GERENCIADO:"), {12, 8, 130, 18});
    m_managedEvent = new ElidedLabel(this);
    m_managedEvent->setGeometry(140, 8, 455, 18);
    m_managedEvent->setStyleSheet(QStringLiteral("font: bold 9pt 'Arial'; color: #1e3c78;"));
    m_managedEvent->setObjectName(QStringLiteral("managedEvent"));

    auto* choiceGroup = new QGroupBox(QStringLiteral("Tipo de ação..."), this);
    choiceGroup->setGeometry(12, 32, 180, 78);
    m_backupChoice = new QRadioButton(QStringLiteral("Fazer Cópia Seguro"), choiceGroup);
    m_backupChoice->setObjectName(QStringLiteral("backupChoice"));
    m_backupChoice->setGeometry(10, 22, 165, 22);
    m_restoreChoice = new QRadioButton(QStringLiteral("Fazer Restauração"), choiceGroup);
    m_restoreChoice->setObjectName(QStringLiteral("restoreChoice"));
    m_restoreChoice->setGeometry(10, 48, 165, 22);
    // The dialog opens on backup; the restore panel is hidden further down.
    m_backupChoice->setChecked(true);

    caption(this, QStringLiteral("IMPORTANTE:"), {204, 32, 200, 16});
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setGeometry(204, 48, 391, 104);
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Both panels use this one rectangle, and only one is visible at a time.
    const QRect panelArea(12, 156, 583, 252);
    m_backupPanel = new QFrame(this);
    m_backupPanel->setObjectName(QStringLiteral("backupPanel"));
    m_backupPanel->setGeometry(panelArea);
    m_backupPanel->setFrameShape(QFrame::StyledPanel);
    caption(m_backupPanel, QStringLiteral("Fazer Backup (cópia de segurança)"), {10, 6, 400, 20}, QStringLiteral("font: bold 10pt 'Arial'; color: #1e3c78;"));
    caption(m_backupPanel, QStringLiteral("Lista de Arquivos a Copiar"), {10, 32, 260, 16});
    m_backupFiles = new QListWidget(m_backupPanel);
    m_backupFiles->setObjectName(QStringLiteral("backupFiles"));
    m_backupFiles->setGeometry(10, 50, 260, 190);
    m_backupFiles->setAccessibleName(QStringLiteral("Lista de Arquivos a Copiar"));
    caption(m_backupPanel, QStringLiteral("Escolha o Local para Gravar o Backup."), {284, 32, 290, 16});
    auto* destination = new ReadOnlyField(m_backupPanel);
    destination->setCaption(QStringLiteral("Local para Gravar o Backup"));
    m_backupFolder = destination;
    m_backupFolder->setObjectName(QStringLiteral("backupFolder"));
    m_backupFolder->setGeometry(284, 50, 200, 26);
    m_chooseBackupFolderButton = new QPushButton(QStringLiteral("Procurar..."), m_backupPanel);
    m_chooseBackupFolderButton->setObjectName(QStringLiteral("chooseBackupFolderButton"));
    widgets::pressOnEnter(m_chooseBackupFolderButton);
    m_chooseBackupFolderButton->setGeometry(490, 50, 84, 26);
    m_backupProgress = new QProgressBar(m_backupPanel);
    m_backupProgress->setObjectName(QStringLiteral("backupProgress"));
    m_backupProgress->setAccessibleName(QStringLiteral("Gravação do Backup"));
    m_backupProgress->setGeometry(284, 150, 290, 18);
    m_backupProgress->setRange(0, 100);
    // The bar shows only while a backup runs.
    m_backupProgress->setVisible(false);
    m_backupButton = new QPushButton(QStringLiteral("INICIAR BACKUP"), m_backupPanel);
    m_backupButton->setObjectName(QStringLiteral("backupButton"));
    widgets::pressOnEnter(m_backupButton);
    m_backupButton->setGeometry(284, 190, 290, 48);
    m_backupButton->setStyleSheet(QStringLiteral("font: bold 10pt 'Arial';"));

    m_restorePanel = new QFrame(this);
    m_restorePanel->setObjectName(QStringLiteral("restorePanel"));
    m_restorePanel->setGeometry(panelArea);
    m_restorePanel->setFrameShape(QFrame::StyledPanel);
    caption(m_restorePanel, QStringLiteral("Efetuando Restauração"), {10, 6, 400, 20}, QStringLiteral("font: bold 10pt 'Arial'; color: #a00000;"));
    caption(m_restorePanel, QStringLiteral("Arquivo backup a ser usado..."), {10, 32, 260, 16});
    m_archives = new QListWidget(m_restorePanel);
    m_archives->setObjectName(QStringLiteral("archives"));
    m_archives->setGeometry(10, 50, 260, 140);
    m_archives->setAccessibleName(QStringLiteral("Arquivo backup a ser usado"));
    caption(m_restorePanel, QStringLiteral("Informe o Local do Backup"), {284, 32, 290, 16});
    auto* source = new ReadOnlyField(m_restorePanel);
    source->setCaption(QStringLiteral("Local do Backup"));
    m_archiveFolder = source;
    m_archiveFolder->setObjectName(QStringLiteral("archiveFolder"));
    m_archiveFolder->setGeometry(284, 50, 200, 26);
    m_chooseArchiveButton = new QPushButton(QStringLiteral("Procurar..."), m_restorePanel);
    m_chooseArchiveButton->setObjectName(QStringLiteral("chooseArchiveButton"));
    widgets::pressOnEnter(m_chooseArchiveButton);
    m_chooseArchiveButton->setGeometry(490, 50, 84, 26);
    m_restoreButton = new QPushButton(QStringLiteral("&Restaurar Cópia"), m_restorePanel);
    m_restoreButton->setObjectName(QStringLiteral("restoreButton"));
    widgets::pressOnEnter(m_restoreButton);
    m_restoreButton->setGeometry(284, 142, 290, 48);
    m_restoreButton->setStyleSheet(QStringLiteral("font: bold 10pt 'Arial';"));
    caption(m_restorePanel, QStringLiteral("Evento Gerenciado que Recebera a Restauração"), {10, 200, 400, 16});
    m_restoredEvent = new ElidedLabel(m_restorePanel);
    m_restoredEvent->setGeometry(10, 218, 560, 20);
    m_restoredEvent->setStyleSheet(QStringLiteral("font: bold 10pt 'Arial'; color: #1e3c78;"));
    m_restoredEvent->setObjectName(QStringLiteral("restoredEvent"));
    m_restorePanel->setVisible(false);

    // toggled also fires when a button turns off. Acting only on true runs each switch once, for
    // the button that turned on.
    connect(m_backupChoice, &QRadioButton::toggled, this, [this](bool on) { if (on) showBackup(); });
    connect(m_restoreChoice, &QRadioButton::toggled, this, [this](bool on) { if (on) showRestore(); });
    connect(m_chooseBackupFolderButton, &QPushButton::clicked, this, &BackupRestoreWindow::chooseBackupFolder);
    connect(m_chooseArchiveButton, &QPushButton::clicked, this, &BackupRestoreWindow::chooseArchive);
    connect(m_backupButton, &QPushButton::clicked, this, &BackupRestoreWindow::startBackup);
    connect(m_restoreButton, &QPushButton::clicked, this, &BackupRestoreWindow::restoreArchive);

    // Runs last, after m_backupChoice and the file list exist, since it reads the one and fills
    // the other.
    releaseEventData();
}

BackupRestoreWindow::~BackupRestoreWindow()
{
    // The event's tables were closed for the work; the main window's own come back.
    reopenMainTables();
}

void BackupRestoreWindow::releaseEventData()
{
    // The files are listed while the connection is still open, before the close below.
    if (m_backupChoice->isChecked())
        listEventFiles();
    // Closing the connection closes every table of the event, the main window's included.
    m_session.eventDatabase->close();
}

void BackupRestoreWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // showFolders runs on the first show only, guarded by m_shown. Later shows keep the folders
    // the operator chose.
    runOnFirstShow(m_shown, [this] { showFolders(); });
}

void BackupRestoreWindow::showFolders()
{
    listEventFiles();
    // An empty backup folder defaults to the home folder. Archives are looked for in the program
    // folder until some folder has been shown.
    if (m_backupFolder->text().isEmpty())
        m_backupFolder->setText(QDir::homePath());
    if (m_archiveFolder->text().isEmpty())
        listArchives(programFolder());
    const QString eventName = connectedEventName(m_session);
    m_restoredEvent->setText(eventName);
    m_managedEvent->setText(eventName);
    // Re-applying the checked panel sets the note text and style for it.
    if (m_restoreChoice->isChecked())
        showRestore();
    else
        showBackup();
}

void BackupRestoreWindow::listEventFiles()
{
    m_backupFiles->clear();
    // The list is rebuilt from the event folder each time, so it follows a restore or a switch
    // back.
    m_backupFiles->addItems(backupFileList(m_session.eventFolderPath()));
}

void BackupRestoreWindow::listArchives(const QString& folder, const QString& selected)
{
    m_archiveFolder->setText(QDir::toNativeSeparators(folder));
    m_archives->clear();
    // Only files matching BackupArchiveMask are listed, sorted by name without regard to case.
    const QFileInfoList infos = QDir(folder).entryInfoList({QString::fromLatin1(BackupArchiveMask)}, QDir::Files,
                                                           QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fi : infos)
        m_archives->addItem(fi.fileName());
    // With no archive nothing is selected, and restoreArchive refuses.
    if (m_archives->count() == 0)
        return;
    // The selection is matched by file name alone. An empty selected, or one not in the list,
    // selects the first archive.
    const QList<QListWidgetItem*> found = m_archives->findItems(QFileInfo(selected).fileName(), Qt::MatchExactly);
    m_archives->setCurrentItem(found.isEmpty() ? m_archives->item(0) : found.first());
}

void BackupRestoreWindow::showBackup()
{
    m_backupPanel->setVisible(true);
    m_restorePanel->setVisible(false);
    listEventFiles();
    m_note->setText(BackupNote);
    m_note->setStyleSheet(QStringLiteral("color: black; font: 9pt 'Arial';"));
}

void BackupRestoreWindow::showRestore()
{
    m_backupPanel->setVisible(false);
    // The restore panel takes the backup panel's geometry before it shows.
    m_restorePanel->setGeometry(m_backupPanel->geometry());
    m_restorePanel->setVisible(true);
    m_note->setText(RestoreNote);
    m_note->setStyleSheet(QStringLiteral("color: red; font: 9pt 'Arial';"));
}

void BackupRestoreWindow::chooseBackupFolder()
{
    const QString folder = services().dialogs->chooseFolder(QStringLiteral("Escolha o Local para Gravar o Backup."),
                                                            m_backupFolder->text());
    // A cancelled dialog returns an empty path and leaves the field as it was.
    if (!folder.isEmpty())
        m_backupFolder->setText(QDir::toNativeSeparators(folder));
}

void BackupRestoreWindow::chooseArchive()
{
    // The dialog starts in the folder shown, converted back from native separators.
    const QString file = services().dialogs->chooseOpenFile(
        QStringLiteral("Arquivo backup a ser usado..."), QDir::fromNativeSeparators(m_archiveFolder->text()),
        QStringLiteral("Backup (%1)").arg(QString::fromLatin1(BackupArchiveMask)));
    if (!file.isEmpty())
        listArchives(QFileInfo(file).absolutePath(), file);
}

void BackupRestoreWindow::keepAlive()
{
    // Input events stay queued, so clicks do not reach buttons mid-work, while repaints and
    // progress updates still run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void BackupRestoreWindow::reopenMainTables()
{
    // The steps run in order, and the first that throws ends the rest.
    try {
        m_session.bingoRecord->open();
        m_session.bingoRecord->first();
        m_session.activateRecordModel();
        m_session.activeCards->open();
        // preparedTotal is recomputed from the reopened tables.
        m_session.preparedTotal = m_session.preparedTotalOfModel();
    } catch (const std::exception&) {
        // A later window reports a missing table in its own words.
    }
}

void BackupRestoreWindow::startBackup()
{
    // An empty list means the event folder had no files to back up.
    if (m_backupFiles->count() == 0) {
        showNotice(plainNotice(QStringLiteral("Não existe arquivos na lista para ser copiados, caso queira fazer outra "
                                              "cópia saia do processo de cópia e retorne novamente.")));
        return;
    }
    // The names sent are the list's items as shown.
    QStringList names;
    for (int i = 0; i < m_backupFiles->count(); ++i)
        names << m_backupFiles->item(i)->text();

    // The restore choice is disabled so the panel cannot switch while the backup runs.
    m_busy = true;
    m_backupButton->setEnabled(false);
    m_restoreChoice->setEnabled(false);
    m_backupProgress->setValue(0);
    m_backupProgress->setVisible(true);
    EventBackup backup(*m_session.eventDatabase, m_session.eventFolderPath(), programFolder());
    // Each file being written is selected in the list as feedback.
    backup.onFile = [this](int index, const QString&) {
        m_backupFiles->setCurrentRow(index);
        keepAlive();
    };
    backup.onProgress = [this](double v) {
        // v runs from 0 to 1: 0.42 shows as 42 on the 0 to 100 bar.
        m_backupProgress->setValue(static_cast<int>(v * 100));
        keepAlive();
    };
    BackupOutcome r;
    {
        // The wait cursor lasts through the write and the reopen; the main tables come back
        // whether or not the archive was written.
        WaitCursor wait;
        r = backup.writeArchive(names);
        reopenMainTables();
    }
    m_backupProgress->setVisible(false);
    m_busy = false;
    m_backupButton->setEnabled(true);
    m_restoreChoice->setEnabled(true);

    // The copy runs only after a written archive, with the controls already enabled again. Its
    // outcome replaces the write's, so only its notices are shown then.
    if (r.done)
        r = backup.copyTo(QDir::fromNativeSeparators(m_backupFolder->text()));
    showNotices(r.notices);
}

void BackupRestoreWindow::restoreArchive()
{
    // The question depends on whether the session has an event folder name. Any answer other than
    // Yes cancels with a notice.
    if (showNotice(restoreQuestion(m_session.eventFolderName.isEmpty())) != Yes) {
        showNotice(plainNotice(QStringLiteral("Restauração cancelada. Preferencialmente, feche o programa e reabra!")));
        return;
    }
    // The connection is closed here; a path that reaches the end of the method reopens it if it is
    // still closed.
    m_session.eventDatabase->close();
    if (m_archives->count() == 0) {
        showNotice(plainNotice(QStringLiteral("Não há arquivo backup a ser restaurado, na local informado.")));
        return;
    }
    // The archive list can have items with none current, which gets its own notice.
    const QListWidgetItem* item = m_archives->currentItem();
    if (!item) {
        showNotice(plainNotice(QStringLiteral("Não há arquivos no zip no meio informado!")));
    } else {
        const QString archive = QDir(QDir::fromNativeSeparators(m_archiveFolder->text())).filePath(item->text());
        m_busy = true;
        m_restoreButton->setEnabled(false);
        m_backupChoice->setEnabled(false);
        BackupRestore result;
        {
            WaitCursor wait;
            // keepAlive is passed so the restore can keep the window painting between its steps.
            result = restoreEvent(*m_session.eventDatabase, m_session.eventFolderPath(), programFolder(), archive,
                                  [this] { keepAlive(); });
            // The main tables come back whatever the restore's outcome.
            reopenMainTables();
        }
        m_busy = false;
        m_restoreButton->setEnabled(true);
        m_backupChoice->setEnabled(true);
        showNotices(result.notices);
    }
    // A restore may leave the connection open or closed. It is opened only if closed, and a
    // failure to open is ignored here.
    if (!m_session.eventDatabase->isOpen()) {
        try {
            m_session.eventDatabase->open();
        } catch (const DbError&) {
        }
    }
}

void BackupRestoreWindow::reject()
{
    // While busy, Escape does nothing.
    if (m_busy)
        return;
    QDialog::reject();
}

void BackupRestoreWindow::closeEvent(QCloseEvent* e)
{
    // While busy, closing the window is refused.
    if (m_busy) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

} // namespace orb::app
