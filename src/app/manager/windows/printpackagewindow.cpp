#include "app/manager/windows/printpackagewindow.h"
#include "app/bingostate.h"
#include "app/manager/printpackage.h"
#include "app/tdm.h"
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

const QString Bold = QStringLiteral("font: bold 8pt 'Arial';");

} // namespace

TForm_ModuloImpressao::TForm_ModuloImpressao(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_ModuloImpressao"));
    setWindowTitle(QStringLiteral("ORBALUME 5.0 - Transferir Dados Para Módulo Compacto de Impressão"));
    setFixedSize(573, 465);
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
    auto* passo4 = new QWidget(this);
    passo4->setGeometry(12, 136, 549, 18);
    auto* linha = new QHBoxLayout(passo4);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(4);
    linha->addWidget(new QLabel(QStringLiteral("4 - Para abrir o Módulo, execute"), passo4));
    Label8 = new QLabel(QStringLiteral("prelora"), passo4);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setStyleSheet(Bold + QStringLiteral("color: #a00000;"));
    linha->addWidget(Label8);
    linha->addWidget(new QLabel(QStringLiteral("na pasta"), passo4));
    Label9 = new QLabel(QStringLiteral("/Orbalume_Print"), passo4);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->setStyleSheet(Bold + QStringLiteral("color: #a00000;"));
    linha->addWidget(Label9);
    linha->addWidget(new QLabel(QStringLiteral("do local escolhido."), passo4));
    linha->addStretch(1);
    text(this, QStringLiteral("Obs.: o Módulo trabalha mais rápido quando a pasta é copiada para o disco do computador que vai "
                              "imprimir."), {12, 166, 549, 30}, QStringLiteral("color: #505050;"));

    auto* unidade = text(this, QStringLiteral("Unidade da Gravação"), {12, 212, 260, 16}, Bold);
    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DriveComboBox1->setGeometry(12, 230, 260, 24);
    widgets::speakCaption(DriveComboBox1, unidade->text());
    QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    std::sort(volumes.begin(), volumes.end(), [](const QStorageInfo& a, const QStorageInfo& b) { return a.rootPath() < b.rootPath(); });
    for (const QStorageInfo& v : volumes) {
        if (!v.isValid() || !v.isReady() || v.isReadOnly())
            continue;
        const QString root = v.rootPath();
        const QString name = v.displayName();
        DriveComboBox1->addItem(name == root ? root : QStringLiteral("%1  [%2]").arg(root, name), root);
    }

    auto* pasta = text(this, QStringLiteral("Pasta da Gravação"), {284, 212, 277, 16}, Bold);
    m_folders = new QFileSystemModel(this);
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_folders->setReadOnly(true);
    DirectoryListBox1 = new QTreeView(this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setGeometry(284, 230, 277, 150);
    DirectoryListBox1->setAccessibleName(QStringLiteral("Pasta da Gravação"));
    DirectoryListBox1->setModel(m_folders);
    for (int c = 1; c < m_folders->columnCount(); ++c)
        DirectoryListBox1->hideColumn(c);
    DirectoryListBox1->header()->hide();
    pasta->setBuddy(DirectoryListBox1);

    BitBtn1 = new QPushButton(QStringLiteral("Prepara Módulo Compacto de Impressão"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    widgets::pressOnEnter(BitBtn1);
    BitBtn1->setGeometry(12, 268, 260, 48);
    BitBtn1->setStyleSheet(QStringLiteral("font: bold 9pt 'Arial';"));
    BitBtn1->setDefault(true);
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setGeometry(12, 400, 549, 22);
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->setAccessibleName(QStringLiteral("Preparação do Módulo Compacto de Impressão"));

    // The folder list is read and sorted in the background, moving the chosen folder down as
    // the folders above it arrive: it is brought back into view each time, until the operator
    // touches the list.
    const auto keepInView = [this] {
        if (!m_follow.isEmpty())
            DirectoryListBox1->scrollTo(m_folders->index(m_follow));
    };
    connect(m_folders, &QFileSystemModel::directoryLoaded, this, keepInView);
    connect(m_folders, &QAbstractItemModel::rowsInserted, this, keepInView);
    connect(m_folders, &QAbstractItemModel::layoutChanged, this, keepInView);
    DirectoryListBox1->installEventFilter(this);
    DirectoryListBox1->viewport()->installEventFilter(this);
    connect(DriveComboBox1, &QComboBox::activated, this, [this] { DriveComboBox1Change(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_ModuloImpressao::BitBtn1Click);
    setTabOrder(DriveComboBox1, DirectoryListBox1);
    setTabOrder(DirectoryListBox1, BitBtn1);

    // Starts where the operator's own files are.
    setDirectory(QDir::homePath());
}

QString TForm_ModuloImpressao::Directory() const
{
    const QModelIndex i = DirectoryListBox1->currentIndex();
    if (i.isValid() && DirectoryListBox1->selectionModel()->isSelected(i))
        return m_folders->filePath(i);
    return m_driveChosen ? DriveComboBox1->currentData().toString() : QString();
}

void TForm_ModuloImpressao::setDirectory(const QString& folder)
{
    const QString root = QStorageInfo(folder).rootPath();
    const int at = DriveComboBox1->findData(root);
    if (at >= 0)
        DriveComboBox1->setCurrentIndex(at);
    const QString shownRoot = at >= 0 ? root : QDir::rootPath();
    m_folders->setRootPath(shownRoot);
    DirectoryListBox1->setRootIndex(m_folders->index(shownRoot));
    const QString path = QDir::cleanPath(folder);
    const QModelIndex i = m_folders->index(path);
    m_driveChosen = false;
    m_follow = i.isValid() ? path : QString();
    DirectoryListBox1->setCurrentIndex(i);
    DirectoryListBox1->scrollTo(i);
}

void TForm_ModuloImpressao::DriveComboBox1Change()
{
    const QString root = DriveComboBox1->currentData().toString();
    if (root.isEmpty())
        return;
    m_folders->setRootPath(root);
    DirectoryListBox1->setRootIndex(m_folders->index(root));
    DirectoryListBox1->setCurrentIndex(QModelIndex());
    m_follow.clear();
    m_driveChosen = true;
}

void TForm_ModuloImpressao::BitBtn1Click()
{
    if (m_building)
        return;
    const QString folder = Directory();
    if (folder.isEmpty()) {
        showNotices({boxNotice(QStringLiteral("ORBALUME 5"),
                               QStringLiteral("Escolha a Unidade ou a Pasta da Gravação antes de preparar o Módulo. "
                                              "Nada foi gravado."),
                               MsgIcon::Warning)});
        return;
    }
    BingoState* state = bingo();
    PrintPackage package(*dm()->Database1, state ? state->ModeloCartela : 0);
    package.moduleProgram = moduleProgram;
    package.onProgress = [this](int value) {
        Gauge1->setValue(value);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    m_building = true;
    BitBtn1->setEnabled(false);
    DriveComboBox1->setEnabled(false);
    DirectoryListBox1->setEnabled(false);
    Gauge1->setValue(0);
    if (services().cursor)
        services().cursor->setBusy(true);
    const PrintPackageResult r = package.build(folder, askThroughDialogs());
    if (services().cursor)
        services().cursor->setBusy(false);
    m_building = false;
    BitBtn1->setEnabled(true);
    DriveComboBox1->setEnabled(true);
    DirectoryListBox1->setEnabled(true);
    if (!r.done)
        Gauge1->setValue(0);
    showNotices(r.notices);
}

bool TForm_ModuloImpressao::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        m_follow.clear();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(o, e);
}

void TForm_ModuloImpressao::reject()
{
    // Closing mid-build would leave the work without its window.
    if (!m_building)
        QDialog::reject();
}

} // namespace orb::app
