#include "app/manager/windows/backuprestorewindow.h"
#include "app/manager/backup.h"
#include "app/bingostate.h"
#include "app/programfolder.h"
#include "app/tables.h"
#include "app/tdm.h"
#include "app/windows/mainwindow.h"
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

const QString NotaBackup = QStringLiteral(
    "Caso venha a existir alguma falha no backup ou incompatibilidade da realização do mesmo. Localize a Pasta de "
    "instalação do Programa e copie a pasta completa para um Pen-drive ou algum outro meio de Armazenamento que "
    "desejar. Lembre-se:  Não entre na Pasta, faça a cópia de fora da pasta, copiar/Colar, no Meio de Armazenamento "
    "que você possuir.");
const QString NotaRestauracao = QStringLiteral(
    "Se a restaução automática Falhar, você poderá abrir o arquivo compactado e descompactar seu conteúdo dentro da "
    "Pasta de Instalação do Programa, mas não esqueça de fazer isso, com o Programa fechado.");

QLabel* caption(QWidget* parent, const QString& text, const QRect& r, const QString& style = QStringLiteral("font: bold 8pt 'Arial';"))
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    l->setStyleSheet(style);
    return l;
}

QString nomeDoEventoConectado()
{
    if (TForm1* main = Form1())
        return main->LBL_GER->text();
    try {
        Tdm* tdm = dm();
        const QString list = tables::eventGer().quoted();
        if (tdm->PastaEvento.isEmpty()) {
            const QVariant v = tdm->Database2->scalar(QStringLiteral("SELECT \"EVENTO_GER\" FROM %1 ORDER BY rowid LIMIT 1").arg(list));
            return v.isValid() ? v.toString() : QStringLiteral("Evento Bingo Padrão");
        }
        return tdm->Database2->scalar(QStringLiteral("SELECT \"EVENTO_GER\" FROM %1 WHERE \"CAMINHO_BD\"=?").arg(list),
                                      {tdm->PastaEvento}).toString();
    } catch (const DbError&) {
        return {};
    }
}

} // namespace

TForm_backRest::TForm_backRest(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_backRest"));
    setWindowTitle(QStringLiteral("Backup e Restauração de Dados"));
    // Taller than its design by the room the note needs at a size that can be read.
    setFixedSize(607, 417);

    caption(this, QStringLiteral("BINGO GERENCIADO:"), {12, 8, 130, 18});
    LBL_GERENC_EVENTO = new ElidedLabel(this);
    LBL_GERENC_EVENTO->setGeometry(140, 8, 455, 18);
    LBL_GERENC_EVENTO->setStyleSheet(QStringLiteral("font: bold 9pt 'Arial'; color: #1e3c78;"));
    LBL_GERENC_EVENTO->setObjectName(QStringLiteral("LBL_GERENC_EVENTO"));

    auto* grupo = new QGroupBox(QStringLiteral("Tipo de ação..."), this);
    grupo->setGeometry(12, 32, 180, 78);
    RadioButton1 = new QRadioButton(QStringLiteral("Fazer Cópia Seguro"), grupo);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setGeometry(10, 22, 165, 22);
    RadioButton2 = new QRadioButton(QStringLiteral("Fazer Restauração"), grupo);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setGeometry(10, 48, 165, 22);
    RadioButton1->setChecked(true);

    caption(this, QStringLiteral("IMPORTANTE:"), {204, 32, 200, 16});
    LBL_importante = new QLabel(this);
    LBL_importante->setObjectName(QStringLiteral("LBL_importante"));
    LBL_importante->setGeometry(204, 48, 391, 104);
    LBL_importante->setWordWrap(true);
    LBL_importante->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    const QRect painel(12, 156, 583, 252);
    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setGeometry(painel);
    Panel3->setFrameShape(QFrame::StyledPanel);
    caption(Panel3, QStringLiteral("Fazer Backup (cópia de segurança)"), {10, 6, 400, 20}, QStringLiteral("font: bold 10pt 'Arial'; color: #1e3c78;"));
    caption(Panel3, QStringLiteral("Lista de Arquivos a Copiar"), {10, 32, 260, 16});
    files = new QListWidget(Panel3);
    files->setObjectName(QStringLiteral("files"));
    files->setGeometry(10, 50, 260, 190);
    files->setAccessibleName(QStringLiteral("Lista de Arquivos a Copiar"));
    caption(Panel3, QStringLiteral("Escolha o Local para Gravar o Backup."), {284, 32, 290, 16});
    auto* destino = new ReadOnlyField(Panel3);
    destino->setCaption(QStringLiteral("Local para Gravar o Backup"));
    diretorio = destino;
    diretorio->setObjectName(QStringLiteral("diretorio"));
    diretorio->setGeometry(284, 50, 200, 26);
    btn_diretorio = new QPushButton(QStringLiteral("Procurar..."), Panel3);
    btn_diretorio->setObjectName(QStringLiteral("btn_diretorio"));
    widgets::pressOnEnter(btn_diretorio);
    btn_diretorio->setGeometry(490, 50, 84, 26);
    ProgressBar1 = new QProgressBar(Panel3);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setAccessibleName(QStringLiteral("Gravação do Backup"));
    ProgressBar1->setGeometry(284, 150, 290, 18);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setVisible(false);
    BitBtn3 = new QPushButton(QStringLiteral("INICIAR BACKUP"), Panel3);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    widgets::pressOnEnter(BitBtn3);
    BitBtn3->setGeometry(284, 190, 290, 48);
    BitBtn3->setStyleSheet(QStringLiteral("font: bold 10pt 'Arial';"));

    Panel4 = new QFrame(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setGeometry(painel);
    Panel4->setFrameShape(QFrame::StyledPanel);
    caption(Panel4, QStringLiteral("Efetuando Restauração"), {10, 6, 400, 20}, QStringLiteral("font: bold 10pt 'Arial'; color: #a00000;"));
    caption(Panel4, QStringLiteral("Arquivo backup a ser usado..."), {10, 32, 260, 16});
    Files_rest = new QListWidget(Panel4);
    Files_rest->setObjectName(QStringLiteral("Files_rest"));
    Files_rest->setGeometry(10, 50, 260, 140);
    Files_rest->setAccessibleName(QStringLiteral("Arquivo backup a ser usado"));
    caption(Panel4, QStringLiteral("Informe o Local do Backup"), {284, 32, 290, 16});
    auto* origem = new ReadOnlyField(Panel4);
    origem->setCaption(QStringLiteral("Local do Backup"));
    Directory_rest = origem;
    Directory_rest->setObjectName(QStringLiteral("Directory_rest"));
    Directory_rest->setGeometry(284, 50, 200, 26);
    btn_directory_rest = new QPushButton(QStringLiteral("Procurar..."), Panel4);
    btn_directory_rest->setObjectName(QStringLiteral("btn_directory_rest"));
    widgets::pressOnEnter(btn_directory_rest);
    btn_directory_rest->setGeometry(490, 50, 84, 26);
    BitBtn5 = new QPushButton(QStringLiteral("&Restaurar Cópia"), Panel4);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    widgets::pressOnEnter(BitBtn5);
    BitBtn5->setGeometry(284, 142, 290, 48);
    BitBtn5->setStyleSheet(QStringLiteral("font: bold 10pt 'Arial';"));
    caption(Panel4, QStringLiteral("Evento Gerenciado que Recebera a Restauração"), {10, 200, 400, 16});
    LBL_EVENTO_REST = new ElidedLabel(Panel4);
    LBL_EVENTO_REST->setGeometry(10, 218, 560, 20);
    LBL_EVENTO_REST->setStyleSheet(QStringLiteral("font: bold 10pt 'Arial'; color: #1e3c78;"));
    LBL_EVENTO_REST->setObjectName(QStringLiteral("LBL_EVENTO_REST"));
    Panel4->setVisible(false);

    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) { if (on) RadioButton1Click(); });
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) { if (on) RadioButton2Click(); });
    connect(btn_diretorio, &QPushButton::clicked, this, &TForm_backRest::btn_diretorioClick);
    connect(btn_directory_rest, &QPushButton::clicked, this, &TForm_backRest::btn_directory_restClick);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm_backRest::BitBtn3Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TForm_backRest::BitBtn5Click);

    FormCreate();
}

TForm_backRest::~TForm_backRest()
{
    // The event's tables were closed for the work; the main window's own come back.
    reabrirTabelasPrincipais();
}

void TForm_backRest::FormCreate()
{
    if (RadioButton1->isChecked())
        listarArquivos();
    // Closing the connection closes every table of the event, the main window's included.
    dm()->Database1->close();
}

void TForm_backRest::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_backRest::FormShow()
{
    listarArquivos();
    if (diretorio->text().isEmpty())
        diretorio->setText(QDir::homePath());
    if (Directory_rest->text().isEmpty())
        listarBackups(programFolder());
    const QString nome = nomeDoEventoConectado();
    LBL_EVENTO_REST->setText(nome);
    LBL_GERENC_EVENTO->setText(nome);
    if (RadioButton2->isChecked())
        RadioButton2Click();
    else
        RadioButton1Click();
}

void TForm_backRest::listarArquivos()
{
    files->clear();
    files->addItems(backupFileList(dm()->eventFolderPath()));
}

void TForm_backRest::listarBackups(const QString& folder, const QString& selected)
{
    Directory_rest->setText(QDir::toNativeSeparators(folder));
    Files_rest->clear();
    const QFileInfoList infos = QDir(folder).entryInfoList({QString::fromLatin1(BackupArchiveMask)}, QDir::Files,
                                                           QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fi : infos)
        Files_rest->addItem(fi.fileName());
    if (Files_rest->count() == 0)
        return;
    const QList<QListWidgetItem*> found = Files_rest->findItems(QFileInfo(selected).fileName(), Qt::MatchExactly);
    Files_rest->setCurrentItem(found.isEmpty() ? Files_rest->item(0) : found.first());
}

void TForm_backRest::RadioButton1Click()
{
    Panel3->setVisible(true);
    Panel4->setVisible(false);
    listarArquivos();
    LBL_importante->setText(NotaBackup);
    LBL_importante->setStyleSheet(QStringLiteral("color: black; font: 9pt 'Arial';"));
}

void TForm_backRest::RadioButton2Click()
{
    Panel3->setVisible(false);
    Panel4->setGeometry(Panel3->geometry());
    Panel4->setVisible(true);
    LBL_importante->setText(NotaRestauracao);
    LBL_importante->setStyleSheet(QStringLiteral("color: red; font: 9pt 'Arial';"));
}

void TForm_backRest::btn_diretorioClick()
{
    const QString folder = services().dialogs->chooseFolder(QStringLiteral("Escolha o Local para Gravar o Backup."),
                                                            diretorio->text());
    if (!folder.isEmpty())
        diretorio->setText(QDir::toNativeSeparators(folder));
}

void TForm_backRest::btn_directory_restClick()
{
    const QString file = services().dialogs->chooseOpenFile(
        QStringLiteral("Arquivo backup a ser usado..."), QDir::fromNativeSeparators(Directory_rest->text()),
        QStringLiteral("Backup (%1)").arg(QString::fromLatin1(BackupArchiveMask)));
    if (!file.isEmpty())
        listarBackups(QFileInfo(file).absolutePath(), file);
}

void TForm_backRest::keepAlive()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TForm_backRest::reabrirTabelasPrincipais()
{
    BingoState* state = bingo();
    if (!state)
        return;
    try {
        state->tabIdent->open();
        state->tabIdent->first();
        state->AtivarModeloBingo();
        state->tabcart->open();
        state->TotalCartelas = state->totalPreparadoDoModelo();
    } catch (const std::exception&) {
        // A later window reports a missing table in its own words.
    }
}

void TForm_backRest::BitBtn3Click()
{
    if (files->count() == 0) {
        showNotice(plainNotice(QStringLiteral("Não existe arquivos na lista para ser copiados, caso queira fazer outra "
                                              "cópia saia do processo de cópia e retorne novamente.")));
        return;
    }
    Tdm* tdm = dm();
    QStringList names;
    for (int i = 0; i < files->count(); ++i)
        names << files->item(i)->text();

    m_busy = true;
    BitBtn3->setEnabled(false);
    RadioButton2->setEnabled(false);
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    EventBackup backup(*tdm->Database1, tdm->eventFolderPath(), programFolder());
    backup.onFile = [this](int index, const QString&) {
        files->setCurrentRow(index);
        keepAlive();
    };
    backup.onProgress = [this](double v) {
        ProgressBar1->setValue(static_cast<int>(v * 100));
        keepAlive();
    };
    BackupOutcome r;
    {
        WaitCursor wait;
        r = backup.writeArchive(names);
        reabrirTabelasPrincipais();
    }
    ProgressBar1->setVisible(false);
    m_busy = false;
    BitBtn3->setEnabled(true);
    RadioButton2->setEnabled(true);

    if (r.done)
        r = backup.copyTo(QDir::fromNativeSeparators(diretorio->text()));
    showNotices(r.notices);
}

void TForm_backRest::BitBtn5Click()
{
    if (showNotice(restoreQuestion(dm()->PastaEvento.isEmpty())) != Yes) {
        showNotice(plainNotice(QStringLiteral("Restauração cancelada. Preferencialmente, feche o programa e reabra!")));
        return;
    }
    Tdm* tdm = dm();
    tdm->Database1->close();
    if (Files_rest->count() == 0) {
        showNotice(plainNotice(QStringLiteral("Não há arquivo backup a ser restaurado, na local informado.")));
        return;
    }
    const QListWidgetItem* item = Files_rest->currentItem();
    if (!item) {
        showNotice(plainNotice(QStringLiteral("Não há arquivos no zip no meio informado!")));
    } else {
        const QString archive = QDir(QDir::fromNativeSeparators(Directory_rest->text())).filePath(item->text());
        m_busy = true;
        BitBtn5->setEnabled(false);
        RadioButton1->setEnabled(false);
        BackupRestore result;
        {
            WaitCursor wait;
            result = restoreEvent(*tdm->Database1, tdm->eventFolderPath(), programFolder(), archive,
                                  [this] { keepAlive(); });
            reabrirTabelasPrincipais();
        }
        m_busy = false;
        BitBtn5->setEnabled(true);
        RadioButton1->setEnabled(true);
        showNotices(result.notices);
    }
    if (!tdm->Database1->isOpen()) {
        try {
            tdm->Database1->open();
        } catch (const DbError&) {
        }
    }
}

void TForm_backRest::reject()
{
    if (m_busy)
        return;
    QDialog::reject();
}

void TForm_backRest::closeEvent(QCloseEvent* e)
{
    if (m_busy) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

} // namespace orb::app
