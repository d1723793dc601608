/*
 * Lets the operator pick a writable mounted drive and a folder on it, then builds the print
 * package there through PrintPackage while a bar shows its progress. The drive box and the folder
 * tree share one QFileSystemModel. Choosing a drive roots the tree at that drive, and showFolder
 * roots it at a folder's drive and selects the folder. chosenFolder prefers a selected folder and
 * falls back to the drive only after chooseDrive. While preparePackage runs, the controls are
 * disabled, m_building blocks a second build and closing, and the progress callback lets the bar
 * repaint.
 */
#include "app/manager/windows/printpackagewindow.h"
#include "app/session.h"
#include "app/manager/printpackage.h"
#include "platform/services/notice.h"
#include "platform/services/services.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/choicebox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>

using namespace orb::platform;

namespace orb::app {

namespace {

// Places a word-wrapped, top-left label at a fixed geometry; the window has a fixed size, so no
// layout positions these. An empty style keeps the dialog's own look.
QLabel* text(QWidget* parent, const QString& t, const QRect& r, const QString& style = {})
{
    auto* l = new QLabel(t, parent);
    l->setGeometry(r);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (!style.isEmpty())
        l->setStyleSheet(style);
    return l;
}

// Bold is prefixed to other rules as well: Bold + "color: #a00000;" forms one style sheet with
// both declarations.
const QString Bold = QStringLiteral("font: bold 8pt 'Arial';");

} // namespace

PrintPackageWindow::PrintPackageWindow(Session& session, QWidget* parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("PrintPackageWindow"));
    setWindowTitle(QStringLiteral("ORBALUME 5.0 - Transferir Dados Para Módulo Compacto de Impressão"));
    setFixedSize(573, 465);
    // preparePackage reads moduleProgram only when a build starts, so a caller may still replace
    // it after construction.
    moduleProgram = defaultPrintModuleProgram();

    text(this, QStringLiteral("PREPARAR GERAÇÃO DO MÓDULO COMPACTO DE IMPRESSÃO"), {12, 10, 549, 20},
         QStringLiteral("font: bold 11pt 'Arial'; color: #1e3c78;"))
        ->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    text(this, QStringLiteral("1 - Use este recurso para imprimir as cartelas ou as rifas em outro computador, longe de onde "
                              "tudo foi preparado."), {12, 40, 549, 30});
    text(this, QStringLiteral("2 - Os dados preparados são gravados num Pen-drive ou em outro Meio de Armazenamento, e uma "
                              "versão compacta do programa faz a impressão."), {12, 72, 549, 30});
    text(this, QStringLiteral("3 - Escolha a unidade e a pasta de gravação e clique no botão \"Prepara Módulo Compacto de "
                              "Impressão\"."), {12, 104, 549, 30});
    // The file and folder names stand out in the sentence that names them.
    auto* stepFourRow = new QWidget(this);
    stepFourRow->setGeometry(12, 136, 549, 18);
    // Zero margins keep the row's pieces aligned with the labels above at x = 12; the stretch
    // added last packs them to the left.
    auto* rowLayout = new QHBoxLayout(stepFourRow);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(4);
    rowLayout->addWidget(new QLabel(QStringLiteral("4 - Para abrir o Módulo, execute"), stepFourRow));
    auto* programName = new QLabel(QStringLiteral("prelora"), stepFourRow);
    programName->setObjectName(QStringLiteral("programName"));
    programName->setStyleSheet(Bold + QStringLiteral("color: #a00000;"));
    rowLayout->addWidget(programName);
    rowLayout->addWidget(new QLabel(QStringLiteral("na pasta"), stepFourRow));
    auto* packageFolderName = new QLabel(QStringLiteral("/Orbalume_Print"), stepFourRow);
    packageFolderName->setObjectName(QStringLiteral("packageFolderName"));
    packageFolderName->setStyleSheet(Bold + QStringLiteral("color: #a00000;"));
    rowLayout->addWidget(packageFolderName);
    rowLayout->addWidget(new QLabel(QStringLiteral("do local escolhido."), stepFourRow));
    rowLayout->addStretch(1);
    text(this, QStringLiteral("Obs.: o Módulo trabalha mais rápido quando a pasta é copiada para o disco do computador que vai "
                              "imprimir."), {12, 166, 549, 30}, QStringLiteral("color: #505050;"));

    auto* driveCaption = text(this, QStringLiteral("Unidade da Gravação"), {12, 212, 260, 16}, Bold);
    m_driveBox = new QComboBox(this);
    m_driveBox->setObjectName(QStringLiteral("driveBox"));
    m_driveBox->setGeometry(12, 230, 260, 24);
    widgets::speakCaption(m_driveBox, driveCaption->text());
    // Invalid, not-ready and read-only volumes are skipped, so only writable drives are listed,
    // sorted by root path. Each item keeps its root path as data, which findData in showFolder and
    // currentData in chooseDrive and chosenFolder rely on.
    QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    std::sort(volumes.begin(), volumes.end(), [](const QStorageInfo& a, const QStorageInfo& b) { return a.rootPath() < b.rootPath(); });
    for (const QStorageInfo& v : volumes) {
        if (!v.isValid() || !v.isReady() || v.isReadOnly())
            continue;
        const QString root = v.rootPath();
        const QString name = v.displayName();
        // When the display name equals the root, only the root is shown. Otherwise both appear,
        // e.g. root "D:/" named "Data" shows as "D:/  [Data]".
        m_driveBox->addItem(name == root ? root : QStringLiteral("%1  [%2]").arg(root, name), root);
    }

    auto* folderCaption = text(this, QStringLiteral("Pasta da Gravação"), {284, 212, 277, 16}, Bold);
    m_folders = new QFileSystemModel(this);
    // Lists folders only, without "." and "..". The model is read-only, so the tree cannot rename
    // or delete anything.
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_folders->setReadOnly(true);
    m_folderList = new QTreeView(this);
    m_folderList->setObjectName(QStringLiteral("folderList"));
    m_folderList->setGeometry(284, 230, 277, 150);
    m_folderList->setAccessibleName(QStringLiteral("Pasta da Gravação"));
    m_folderList->setModel(m_folders);
    // Hides every column after the name column, so only folder names remain.
    for (int c = 1; c < m_folders->columnCount(); ++c)
        m_folderList->hideColumn(c);
    m_folderList->header()->hide();
    folderCaption->setBuddy(m_folderList);

    m_prepareButton = new QPushButton(QStringLiteral("Prepara Módulo Compacto de Impressão"), this);
    m_prepareButton->setObjectName(QStringLiteral("prepareButton"));
    widgets::pressOnEnter(m_prepareButton);
    m_prepareButton->setGeometry(12, 268, 260, 48);
    m_prepareButton->setStyleSheet(QStringLiteral("font: bold 9pt 'Arial';"));
    m_prepareButton->setDefault(true);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setGeometry(12, 400, 549, 22);
    // The bar reads the values passed to onProgress on a 0–100 scale.
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setAccessibleName(QStringLiteral("Preparação do Módulo Compacto de Impressão"));

    // The folder list is read and sorted in the background, moving the chosen folder down as
    // the folders above it arrive: it is brought back into view each time, until the operator
    // touches the list.
    const auto keepInView = [this] {
        if (!m_follow.isEmpty())
            m_folderList->scrollTo(m_folders->index(m_follow));
    };
    connect(m_folders, &QFileSystemModel::directoryLoaded, this, keepInView);
    connect(m_folders, &QAbstractItemModel::rowsInserted, this, keepInView);
    connect(m_folders, &QAbstractItemModel::layoutChanged, this, keepInView);
    // The filter is installed on both the view and its viewport because mouse and wheel events
    // arrive at the viewport while key presses arrive at the view.
    m_folderList->installEventFilter(this);
    m_folderList->viewport()->installEventFilter(this);
    // activated fires only on the operator's choice, not on the setCurrentIndex in showFolder, so
    // showing a folder does not re-root the tree through chooseDrive.
    connect(m_driveBox, &QComboBox::activated, this, [this] { chooseDrive(); });
    connect(m_prepareButton, &QPushButton::clicked, this, &PrintPackageWindow::preparePackage);
    setTabOrder(m_driveBox, m_folderList);
    setTabOrder(m_folderList, m_prepareButton);

    // Starts where the operator's own files are.
    showFolder(QDir::homePath());
}

QString PrintPackageWindow::chosenFolder() const
{
    const QModelIndex i = m_folderList->currentIndex();
    // A current index is returned only while it is also selected. With nothing selected, the drive
    // root is returned, but only if chooseDrive ran since the last showFolder. For example, after
    // choosing "D:/" and clicking no folder, the result is "D:/".
    if (i.isValid() && m_folderList->selectionModel()->isSelected(i))
        return m_folders->filePath(i);
    return m_driveChosen ? m_driveBox->currentData().toString() : QString();
}

void PrintPackageWindow::showFolder(const QString& folder)
{
    // If the folder's mount root is not listed (for example a read-only volume), the tree is
    // rooted at the file-system root and the drive box keeps its current item.
    const QString root = QStorageInfo(folder).rootPath();
    const int at = m_driveBox->findData(root);
    if (at >= 0)
        m_driveBox->setCurrentIndex(at);
    const QString shownRoot = at >= 0 ? root : QDir::rootPath();
    m_folders->setRootPath(shownRoot);
    m_folderList->setRootIndex(m_folders->index(shownRoot));
    const QString path = QDir::cleanPath(folder);
    const QModelIndex i = m_folders->index(path);
    // Resets the drive fallback so an earlier drive choice cannot stand in for this folder. The
    // path is followed only when the model already has an index for it.
    m_driveChosen = false;
    m_follow = i.isValid() ? path : QString();
    m_folderList->setCurrentIndex(i);
    m_folderList->scrollTo(i);
}

void PrintPackageWindow::chooseDrive()
{
    const QString root = m_driveBox->currentData().toString();
    // An empty drive box yields empty data; the tree then stays as it was.
    if (root.isEmpty())
        return;
    m_folders->setRootPath(root);
    m_folderList->setRootIndex(m_folders->index(root));
    // Clearing the current index and the followed folder makes chosenFolder return the drive root
    // until a folder is clicked.
    m_folderList->setCurrentIndex(QModelIndex());
    m_follow.clear();
    m_driveChosen = true;
}

void PrintPackageWindow::preparePackage()
{
    // The progress callback runs the event loop during a build, so this guard keeps a second build
    // from starting inside the first.
    if (m_building)
        return;
    const QString folder = chosenFolder();
    if (folder.isEmpty()) {
        showNotices({boxNotice(QStringLiteral("ORBALUME 5"),
                               QStringLiteral("Escolha a Unidade ou a Pasta da Gravação antes de preparar o Módulo. "
                                              "Nada foi gravado."),
                               MsgIcon::Warning)});
        return;
    }
    // The build runs synchronously on this thread, using the session's event database and card
    // model.
    PrintPackage package(*m_session.eventDatabase, m_session.cardModel);
    package.moduleProgram = moduleProgram;
    package.onProgress = [this](int value) {
        m_progress->setValue(value);
        // Excluding user input lets the bar repaint while clicks and keys wait until the build
        // ends.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    m_building = true;
    m_prepareButton->setEnabled(false);
    m_driveBox->setEnabled(false);
    m_folderList->setEnabled(false);
    m_progress->setValue(0);
    if (services().cursor)
        services().cursor->setBusy(true);
    // Blocks until the package is written or given up; askThroughDialogs lets the build put
    // questions to the operator.
    const PrintPackageResult r = package.build(folder, askThroughDialogs());
    if (services().cursor)
        services().cursor->setBusy(false);
    m_building = false;
    m_prepareButton->setEnabled(true);
    m_driveBox->setEnabled(true);
    m_folderList->setEnabled(true);
    // When the build does not finish, the bar drops back to 0 so it shows no partial progress;
    // after a finished build it keeps its last value.
    if (!r.done)
        m_progress->setValue(0);
    showNotices(r.notices);
}

bool PrintPackageWindow::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        // Any press, key or wheel in the list ends the following, so the view stops jumping. The
        // event is still passed on and is never consumed here.
        m_follow.clear();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(o, e);
}

void PrintPackageWindow::reject()
{
    // Closing mid-build would leave the work without its window.
    if (!m_building)
        QDialog::reject();
}

} // namespace orb::app
