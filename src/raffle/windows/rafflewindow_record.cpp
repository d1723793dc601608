// The raffle window's record side: the buttons of the raffle record, its picture and how the
// picture shows, the ticket type, the text tools and the ticket preview that follows the record.
#include "raffle/windows/rafflewindow.h"
#include "app/packagefiles.h"
#include "app/programfolder.h"
#include "app/session.h"
#include "app/windows/windowregistry.h"
#include "platform/services/notice.h"
#include "platform/services/services.h"
#include "platform/storage/dataset.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/choicebox.h"
#include "platform/widgets/closebutton.h"
#include "platform/widgets/datalink.h"
#include "platform/widgets/entermoves.h"
#include "platform/widgets/firstshow.h"
#include "platform/widgets/focushold.h"
#include "platform/widgets/imagebutton.h"
#include "platform/widgets/readonlyfield.h"
#include "platform/widgets/richtext.h"
#include "platform/widgets/spoken.h"
#include "platform/widgets/valuelabel.h"
#include "raffle/rafflerecords.h"
#include "app/tables.h"
#include "raffle/ticketbase.h"
#include "raffle/ticketprinting.h"
#include "raffle/windows/ticketreportwindow.h"
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QMenu>
#include <QShortcut>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTextEdit>
#include <QToolButton>
#include <tuple>
#include <type_traits>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::raffle {

namespace {

const QString TwoNumbersNotice = QStringLiteral(
    "ATENÇÃO..\n\n\nA quantidade de Bilhete será Dividida por 2, economizando papel. Assim cada Bilhete conterá 2 "
    "números, e o 2º será aleatório, mas eles não se repetem nem Entre Si, nem com o 1º Número.");
const QString Tips = QStringLiteral(
    "Caso você queira criar uma Art em CorelDraw ou outro aplicativo, faça-o do tamanho de um Bilhete, e converta-o em "
    "imagem,e com isso, poderá usá-la aqui, definindo o TIPO como \"Imagem/Art Fundo Sem Canhoto\". Nesta imagem é ideal "
    "que já venha com todo o Texto indicando as premiações e detalhes do Canhoto, deixando apenas os espaços para o Nº "
    "DO BILHETE, que aqui o sistema coloca.");
const QString Mode1Notice = QStringLiteral(
    "Esse tipo de Imagem já deverá conter:\n\n- O texto informando o Prêmio e descrição de tudo, exceto detalhes do "
    "Canhoto.\n\nObs.: A Imagem e os Textos, devem ser Criadas no CorelDraw ou outro programa similar, e exportado em .JPG");
const QString Mode2Notice = QStringLiteral(
    "Esse tipo de Imagem já deverá conter:\n\n- O texto informando o Prêmio e descrição de tudo, Inclusive detalhes do "
    "Canhoto.\n\nObs.: A Imagem e os Textos, devem ser Criadas no CorelDraw ou outro programa similar, e exportado em .JPG");

} // namespace

// ---------------------------------------------------------------------------- the record

void RaffleWindow::enableRecordButtons(bool editing)
{
    m_saveButton->setEnabled(editing);
    m_deleteButton->setEnabled(!editing);
    m_findButton->setEnabled(!editing);
    m_newButton->setText(editing ? QStringLiteral("Cancelar") : QStringLiteral("Novo"));
    m_newButton->setAccessibleName(m_newButton->text());
}

void RaffleWindow::startEditing()
{
    if (!m_raffles->isActive())
        m_raffles->open();
    if (!m_raffles->isEditing())
        m_raffles->edit();
    m_saveButton->setEnabled(true);
}

void RaffleWindow::newRaffle()
{
    if (m_options.recordsLocked) {
        showNotice(boxNotice(TitleOrbalume5Caps,
                             QStringLiteral("Você está usando um Módulo Compacto de Impressão. Não é permitido Criar Novas Rifas"),
                             MsgIcon::Warning));
        return;
    }
    try {
        if (m_newButton->text() == QLatin1String("Novo")) {
            m_raffles->insert();
            m_newButton->setText(QStringLiteral("Cancelar"));
            m_ticketType->setCurrentIndex(0);
            m_pictureModeBox->setCurrentIndex(0);
            for (QLabel* l : {static_cast<QLabel*>(m_basicPicture), m_backgroundWithoutStub, m_backgroundWithStub})
                l->clear();
            m_picture = QImage();
            m_pictureMode = -1;
            m_raffleName->setFocus();
            return;
        }
        m_newButton->setText(QStringLiteral("Novo"));
        enableRecordButtons(false);
        const bool wasInsert = m_raffles->state() == Dataset::Insert;
        m_raffles->cancel();
        if (wasInsert) {
            showRaffle(); // cancelling an insert moves to another raffle
        } else {
            const int mode = m_raffles->isNull(QStringLiteral("Imagem_tipo")) ? -1 : m_raffles->integer(QStringLiteral("Imagem_tipo"));
            m_pictureModeBox->setCurrentIndex(mode >= 0 && mode <= 2 ? mode : -1);
            showPicture(mode);
        }
    } catch (const DbError& e) {
        showNotice({QString(), e.message(), MsgIcon::Error});
    }
}

void RaffleWindow::saveRaffle()
{
    if (m_ticketType->currentIndex() < 0) {
        showNotice(boxNotice(TitleOrbalume50, QStringLiteral("Favor, informe o TIPO"), MsgIcon::Warning));
        return;
    }
    // The module saves without a picture mode (stored as -1).
    if (m_pictureModeBox->currentIndex() < 0 && !m_options.isModule()) {
        showNotice(boxNotice(TitleOrbalume50, QStringLiteral("Favor, informe a posição da Imagem"), MsgIcon::Warning));
        return;
    }
    try {
        startEditing();
        m_raffles->setValue(QStringLiteral("Imagem_tipo"), m_pictureModeBox->currentIndex());
        m_raffles->setValue(QStringLiteral("Tipo"), m_ticketType->currentText());
        if (m_options.isModule() && m_picturePath->text().isEmpty()) {
            m_basicPicture->clear(); // no default picture in a package
            m_picture = QImage();
            m_pictureMode = -1;
        } else if (m_picturePath->text().isEmpty() && m_pictureModeBox->currentIndex() == 0) {
            // An empty path shows the default picture in the basic preview.
            m_picture = report::readPicture(picturePathFor(QString()));
            m_pictureMode = m_picture.isNull() ? -1 : 0;
            m_basicPicture->setPixmap(QPixmap::fromImage(m_picture));
        }
        m_raffles->post();
    } catch (const DbError& e) {
        showNotice({QString(), e.message(), MsgIcon::Error});
        return;
    }
    showPrice();
    enableRecordButtons(false);
    showNotice(plainNotice(QStringLiteral("Dados da Rifa gravados com Sucesso!")));
}

void RaffleWindow::deleteRaffle()
{
    if (m_options.recordsLocked) {
        showNotice(plainNotice(QStringLiteral("Não permitido usando o Módulo de Impressão!")));
        return;
    }
    if (!m_raffles->isActive() || m_raffles->isEmpty())
        return;
    const Notice ask = question(QStringLiteral("Exclusão de Rifa"), QStringLiteral("Deseja Excluir esse Cadastro de Rifa?"),
                                MsgIcon::Question);
    if (showNotice(ask) != Yes) {
        showNotice(plainNotice(QStringLiteral("Processo Cancelado!")));
        return;
    }
    try {
        m_raffles->remove();
    } catch (const DbError& e) {
        showNotice({QString(), e.message(), MsgIcon::Error});
        return;
    }
    showNotice(plainNotice(QStringLiteral("Rifa Excluída com Sucesso!")));
    showRaffle();
}

void RaffleWindow::locateRaffle()
{
    bool ok = false;
    const QString text = services().dialogs->input(QStringLiteral("Informe Parte do Nome da Rifa a Localizar"),
                                                   QStringLiteral("Localizar"), QString(), &ok);
    if (!ok || text.isEmpty())
        return;
    try {
        const std::optional<qint64> codigo = findRaffle(db(), text);
        if (!codigo || !m_raffles->locate(QStringLiteral("Codigo"), *codigo))
            showNotice(plainNotice(QStringLiteral("Rifa não localizada!")));
    } catch (const DbError& e) {
        showNotice({QString(), e.message(), MsgIcon::Error});
    }
}

void RaffleWindow::choosePicture()
{
    // Every picture type this platform reads; JPEG is the one the tips ask for.
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    const QString file = services().dialogs->chooseOpenFile(
        QStringLiteral("Abrir Imagem"), dialogFolder(QFileInfo(m_picturePath->text()).absolutePath()),
        QStringLiteral("Imagens (%1);;JPEG (*.jpg *.jpeg)").arg(patterns.join(QLatin1Char(' '))));
    if (!file.isEmpty())
        takePicture(file);
}

void RaffleWindow::takePicture(const QString& file)
{
    try {
        startEditing();
        if (!QFileInfo(file).isFile())
            return;
        const QString chosen = QFileInfo(file).absoluteFilePath();
        m_raffles->setValue(QStringLiteral("Imagem_rifa"),
                              m_options.isModule() ? app::storedPictureName(m_options.packageFolder, chosen) : chosen);
        enableRecordButtons(true);
        choosePictureMode();
    } catch (const DbError& e) {
        showNotice({QString(), e.message(), MsgIcon::Error});
    }
}

void RaffleWindow::choosePictureMode()
{
    const int mode = m_pictureModeBox->currentIndex();
    showPicture(mode);
    if (mode == 1)
        showNotice(plainNotice(Mode1Notice));
    else if (mode == 2)
        showNotice(plainNotice(Mode2Notice));
    try {
        startEditing();
    } catch (const DbError& e) {
        showNotice({QString(), e.message(), MsgIcon::Error});
    }
    enableRecordButtons(true);
}

void RaffleWindow::showPicture(int mode)
{
    for (QLabel* l : {static_cast<QLabel*>(m_basicPicture), m_backgroundWithoutStub, m_backgroundWithStub})
        l->clear();
    m_picture = QImage();
    m_pictureMode = -1;
    if (mode < 0 || mode > 2)
        return;
    // The raffle's own picture, else the default one, else none: never what was shown before.
    m_picture = report::readPicture(pictureFile(m_picturePath->text()));
    m_pictureMode = m_picture.isNull() ? -1 : mode;
    const QPixmap pm = QPixmap::fromImage(m_picture);
    switch (mode) {
    case 0:
        m_backgroundWithoutStub->hide();
        m_backgroundWithStub->hide();
        m_basicPicture->move(m_basicPicture->x(), 40);
        m_basicPicture->show();
        showTicketParts(true, true);
        m_basicPicture->setPixmap(pm);
        break;
    case 1:
        m_backgroundWithStub->hide();
        m_backgroundWithoutStub->move(142, 6);
        m_backgroundWithoutStub->show();
        m_basicPicture->hide();
        showTicketParts(true, false);
        m_backgroundWithoutStub->setPixmap(pm);
        break;
    case 2:
        m_backgroundWithStub->move(3, 7);
        m_backgroundWithStub->show();
        m_backgroundWithoutStub->hide();
        m_basicPicture->hide();
        showTicketParts(false, false);
        m_backgroundWithStub->setPixmap(pm);
        break;
    }
}

void RaffleWindow::showTicketParts(bool canhoto, bool texto)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_stubNameCaption, m_stubPhoneCaption, m_stubNameLine, m_stubNameLine2, m_stubPhoneLine,
                                                      m_stubPhoneLine2, m_stubCutLine})
        w->setVisible(canhoto);
    m_pricePanel->setVisible(texto);
    m_ticketText->setVisible(texto);
    if (m_price->text().isEmpty() && m_raffleDate->text().isEmpty())
        m_pricePanel->hide();
}

void RaffleWindow::showTicketType(int typeIndex)
{
    const bool two = typeIndex != 0;
    m_basicPicture->move(m_basicPicture->x(), two ? 43 : 40);
    m_ticketNumber2->setVisible(two);
    m_stubNumber2->setVisible(two);
    m_ticketNumber1->show();
    m_stubNumber1->show();
}

void RaffleWindow::showPrice()
{
    const QString valor = m_raffles->isActive() ? m_raffles->text(QStringLiteral("Valor_rifa")) : QString();
    const QString data = m_raffles->isActive() ? m_raffles->text(QStringLiteral("Data_rifa")) : QString();
    if (!priceShown(valor, data)) {
        m_pricePanel->hide();
        return;
    }
    m_pricePanel->show();
    m_ticketDate->setText(data);
    m_ticketPrice->setText(valor);
}

void RaffleWindow::showRaffle()
{
    // The controls show the new raffle before the handler reads them.
    for (DataLink* link : m_links)
        link->refresh();
    raffleState().ListaPreparada = false;
    showTicketType(m_ticketType->currentIndex());
    placeNumberFields();
    const bool active = m_raffles->isActive() && !m_raffles->isEmpty();
    const QString path = active ? m_raffles->text(QStringLiteral("Imagem_rifa")) : QString();
    const int mode = active && !m_raffles->isNull(QStringLiteral("Imagem_tipo"))
        ? m_raffles->integer(QStringLiteral("Imagem_tipo")) : -1;
    // Every raffle shows its own picture and price: a missing picture no longer leaves the
    // previous raffle's on the screen (and on its tickets).
    m_pictureModeBox->setCurrentIndex(mode >= 0 && mode <= 2 ? mode : -1);
    showPicture(mode);
    showPrice();
    if (m_options.isModule()) {
        // A picture that stayed on the computer that wrote the package has to be put back.
        if (!path.trimmed().isEmpty() && pictureFile(path).isEmpty())
            showNotice(mode == 0 ? plainNotice(missingPictureNotice(path).text
                                               + QStringLiteral(". Você está usando um Módulo Compacto, portanto as imagens usadas "
                                                                "na Rifa deverão ser Recolocadas, e elas estão no Meio de "
                                                                "Armazenamento que você Gravou os dados desse Módulo de Impressão!"))
                                 : missingPictureNotice(path));
        return;
    }
    if (pictureMissing(path))
        showNotice(missingPictureNotice(path));
}

void RaffleWindow::chooseTicketType()
{
    showTicketType(m_ticketType->currentIndex());
    placeNumberFields();
    if (currentTicketType() == TicketType::Two)
        showNotice(boxNotice(TitleOrbalume5, TwoNumbersNotice, MsgIcon::Warning));
}

void RaffleWindow::applyFont()
{
    startEditing();
    QTextCharFormat f;
    f.setFontFamilies({m_fontBox->currentText()});
    m_description->mergeCurrentCharFormat(f);
}

void RaffleWindow::applyFontSize()
{
    startEditing();
    QTextCharFormat f;
    f.setFontPointSize(m_fontSizeBox->currentText().toDouble());
    m_description->mergeCurrentCharFormat(f);
}

void RaffleWindow::applyColour()
{
    QColor cor = m_colourBox->currentData().value<QColor>();
    if (!m_colourBox->currentData().isValid()) {
        cor = QColorDialog::getColor(m_description->textColor(), this, QStringLiteral("Cor do texto"));
        if (!cor.isValid())
            return;
    }
    startEditing();
    QTextCharFormat f;
    f.setForeground(cor);
    m_description->mergeCurrentCharFormat(f);
}

void RaffleWindow::toggleBold()
{
    startEditing();
    const bool bold = selectionHas(m_description, [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; });
    QTextCharFormat f;
    f.setFontWeight(bold ? QFont::Normal : QFont::Bold);
    m_description->mergeCurrentCharFormat(f);
}

void RaffleWindow::toggleUnderline()
{
    startEditing();
    const bool on = selectionHas(m_description, [](const QTextCharFormat& f) { return f.fontUnderline(); });
    QTextCharFormat f;
    f.setFontUnderline(!on);
    m_description->mergeCurrentCharFormat(f);
}

void RaffleWindow::setPreviewStretch(bool stretched)
{
    m_stretched = stretched;
    for (QLabel* l : {m_backgroundWithoutStub, m_backgroundWithStub})
        l->setScaledContents(stretched);
}

void RaffleWindow::showPictureNormal() { setPreviewStretch(false); }
void RaffleWindow::stretchPicture() { setPreviewStretch(true); }

void RaffleWindow::showTips()
{
    showNotice(boxNotice(TitleOrbalume5, Tips, MsgIcon::Information));
}

} // namespace orb::raffle
