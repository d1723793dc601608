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

// Shown by chooseTicketType as a warning whenever the chosen type is TicketType::Two.
const QString TwoNumbersNotice = QStringLiteral(
    "ATENÇÃO..\n\n\nA quantidade de Bilhete será Dividida por 2, economizando papel. Assim cada Bilhete conterá 2 "
    "números, e o 2º será aleatório, mas eles não se repetem nem Entre Si, nem com o 1º Número.");
// Shown by showTips as an information box.
const QString Tips = QStringLiteral(
    "Caso você queira criar uma Art em CorelDraw ou outro aplicativo, faça-o do tamanho de um Bilhete, e converta-o em "
    "imagem,e com isso, poderá usá-la aqui, definindo o TIPO como \"Imagem/Art Fundo Sem Canhoto\". Nesta imagem é ideal "
    "que já venha com todo o Texto indicando as premiações e detalhes do Canhoto, deixando apenas os espaços para o Nº "
    "DO BILHETE, que aqui o sistema coloca.");
// Shown by choosePictureMode when picture mode 1 is chosen; Mode2Notice is shown for mode 2.
const QString Mode1Notice = QStringLiteral(
    "Esse tipo de Imagem já deverá conter:\n\n- O texto informando o Prêmio e descrição de tudo, exceto detalhes do "
    "Canhoto.\n\nObs.: A Imagem e os Textos, devem ser Criadas no CorelDraw ou outro programa similar, e exportado em .JPG");
const QString Mode2Notice = QStringLiteral(
    "Esse tipo de Imagem já deverá conter:\n\n- O texto informando o Prêmio e descrição de tudo, Inclusive detalhes do "
    "Canhoto.\n\nObs.: A Imagem e os Textos, devem ser Criadas no CorelDraw ou outro programa similar, e exportado em .JPG");

} // namespace

// ---------------------------------------------------------------------------- the record

void RaffleWindow::showRecordButtons()
{
    const RecordView& view = m_record->view();
    m_saveButton->setEnabled(view.saveEnabled);
    m_deleteButton->setEnabled(view.deleteEnabled());
    m_findButton->setEnabled(view.findEnabled());
    m_newButton->setText(view.newCaption());
    // The accessible name is copied from the caption the view just gave, so the two always match.
    m_newButton->setAccessibleName(m_newButton->text());
}

void RaffleWindow::clearPictures()
{
    // The cast gives the braced list one element type, so all three labels are walked as QLabel*.
    for (QLabel* l : {static_cast<QLabel*>(m_basicPicture), m_backgroundWithoutStub, m_backgroundWithStub})
        l->clear();
    m_picture = QImage();
    // -1 means no picture is shown; showPicture and saveRaffle set a mode only once an image was
    // read.
    m_pictureMode = -1;
}

void RaffleWindow::newRaffle()
{
    // At most one branch runs, checked in this order: a new raffle, a raffle to show, then a
    // stored picture mode to restore. Notices are shown in every case.
    const RecordOutcome out = m_record->newOrCancel();
    if (out.newRaffle) {
        m_ticketType->setCurrentIndex(0);
        m_pictureModeBox->setCurrentIndex(0);
        clearPictures();
        m_raffleName->setFocus();
    } else if (out.showRaffle) {
        showRaffle();
    } else if (out.storedPictureMode) {
        const int mode = *out.storedPictureMode;
        // Only modes 0 to 2 exist: a stored 3 leaves the box empty (index -1), and showPicture
        // then only clears the previews.
        m_pictureModeBox->setCurrentIndex(mode >= 0 && mode <= 2 ? mode : -1);
        showPicture(mode);
    }
    showNotices(out.notices);
}

void RaffleWindow::saveRaffle()
{
    RaffleForm form;
    form.ticketTypeIndex = m_ticketType->currentIndex();
    form.ticketType = m_ticketType->currentText();
    form.pictureModeIndex = m_pictureModeBox->currentIndex();
    form.picturePath = m_picturePath->text();
    // The record decides what happens to the picture through out.picture; any other value leaves
    // the previews as they are.
    const RecordOutcome out = m_record->save(form);
    if (out.picture == RecordOutcome::Picture::None) {
        m_basicPicture->clear();
        m_picture = QImage();
        m_pictureMode = -1;
    } else if (out.picture == RecordOutcome::Picture::Default) {
        // An empty path shows the default picture in the basic preview.
        m_picture = report::readPicture(picturePathFor(QString()));
        // A default picture that cannot be read leaves the mode at -1 and an empty pixmap in the
        // preview.
        m_pictureMode = m_picture.isNull() ? -1 : 0;
        m_basicPicture->setPixmap(QPixmap::fromImage(m_picture));
    }
    // The price panel is redrawn from the record's fields only after a successful save.
    if (out.saved)
        showPrice();
    showNotices(out.notices);
}

void RaffleWindow::deleteRaffle()
{
    const RecordOutcome out = m_record->remove(askThroughDialogs());
    // The notices are shown before showRaffle redraws the controls.
    showNotices(out.notices);
    if (out.showRaffle)
        showRaffle();
}

void RaffleWindow::locateRaffle()
{
    bool ok = false;
    const QString text = services().dialogs->input(QStringLiteral("Informe Parte do Nome da Rifa a Localizar"),
                                                   QStringLiteral("Localizar"), QString(), &ok);
    // A cancelled dialog or an empty answer searches nothing.
    if (!ok || text.isEmpty())
        return;
    showNotices(m_record->find(text).notices);
}

void RaffleWindow::choosePicture()
{
    // Every picture type this platform reads; JPEG is the one the tips ask for.
    QStringList patterns;
    // Each reader format becomes a pattern, e.g. "png" becomes "*.png", and all of them are joined
    // with spaces into the first filter.
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    // The dialog starts from whatever dialogFolder makes of the folder of the current picture
    // path.
    const QString file = services().dialogs->chooseOpenFile(
        QStringLiteral("Abrir Imagem"), dialogFolder(QFileInfo(m_picturePath->text()).absolutePath()),
        QStringLiteral("Imagens (%1);;JPEG (*.jpg *.jpeg)").arg(patterns.join(QLatin1Char(' '))));
    if (!file.isEmpty())
        takePicture(file);
}

void RaffleWindow::takePicture(const QString& file)
{
    const QString chosen = QFileInfo(file).absoluteFilePath();
    // The record gets the file as chosen plus the name to store: in a module, whatever
    // storedPictureName makes of the absolute path for the package folder; otherwise the absolute
    // path itself.
    const RecordOutcome out = m_record->takePicture(
        file, m_options.isModule() ? app::storedPictureName(m_options.packageFolder, chosen) : chosen);
    // The previews are redrawn with the current mode only when the record took the picture.
    if (out.pictureTaken)
        choosePictureMode();
    showNotices(out.notices);
}

void RaffleWindow::choosePictureMode()
{
    const int mode = m_pictureModeBox->currentIndex();
    showPicture(mode);
    // The mode's own notice is shown before the record's notices from choosePictureMode.
    if (mode == 1)
        showNotice(plainNotice(Mode1Notice));
    else if (mode == 2)
        showNotice(plainNotice(Mode2Notice));
    showNotices(m_record->choosePictureMode().notices);
}

void RaffleWindow::showPicture(int mode)
{
    // Clearing first means that an out-of-range mode, or a file that cannot be read, leaves no
    // earlier picture on screen.
    clearPictures();
    if (mode < 0 || mode > 2)
        return;
    // The raffle's own picture, else the default one, else none: never what was shown before.
    m_picture = report::readPicture(pictureFile(m_picturePath->text()));
    // When the read fails, the layout still switches to the chosen mode but the mode kept is -1.
    m_pictureMode = m_picture.isNull() ? -1 : mode;
    const QPixmap pm = QPixmap::fromImage(m_picture);
    // Each mode shows one label. Mode 0 shows the basic picture with the stub and the ticket text.
    // Mode 1 shows the background without stub, keeps the stub and hides the text. Mode 2 shows
    // the background with stub and hides both, since that image carries them.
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

void RaffleWindow::showTicketParts(bool stub, bool text)
{
    // The list is typed explicitly because the members are widgets of different types.
    for (QWidget* w : std::initializer_list<QWidget*>{m_stubNameCaption, m_stubPhoneCaption, m_stubNameLine, m_stubNameLine2, m_stubPhoneLine,
                                                      m_stubPhoneLine2, m_stubCutLine})
        w->setVisible(stub);
    m_pricePanel->setVisible(text);
    m_ticketText->setVisible(text);
    // Even when text is wanted, the price panel stays hidden while both the price and the date
    // fields are empty.
    if (m_price->text().isEmpty() && m_raffleDate->text().isEmpty())
        m_pricePanel->hide();
}

void RaffleWindow::showTicketType(int typeIndex)
{
    // Any index but 0 puts two numbers on a ticket: the basic picture moves down from y 40 to 43
    // and the second number fields appear. The first number fields show for every type.
    const bool two = typeIndex != 0;
    m_basicPicture->move(m_basicPicture->x(), two ? 43 : 40);
    m_ticketNumber2->setVisible(two);
    m_stubNumber2->setVisible(two);
    m_ticketNumber1->show();
    m_stubNumber1->show();
}

void RaffleWindow::showPrice()
{
    const QString price = m_record->field(QStringLiteral("Valor_rifa"));
    const QString date = m_record->field(QStringLiteral("Data_rifa"));
    // priceShown decides from the record's "Valor_rifa" and "Data_rifa" values; when it says no,
    // neither label is updated.
    if (!priceShown(price, date)) {
        m_pricePanel->hide();
        return;
    }
    m_pricePanel->show();
    m_ticketDate->setText(date);
    m_ticketPrice->setText(price);
}

void RaffleWindow::showRaffle()
{
    // The controls show the new raffle before the handler reads them.
    for (DataLink* link : m_links)
        link->refresh();
    // Cleared so that m_list is not taken as prepared for the raffle now shown.
    m_list.prepared = false;
    showTicketType(m_ticketType->currentIndex());
    placeNumberFields();
    const QString path = m_record->storedPicture();
    const int mode = m_record->storedPictureMode();
    // Every raffle shows its own picture and price: a missing picture no longer leaves the
    // previous raffle's on the screen (and on its tickets).
    m_pictureModeBox->setCurrentIndex(mode >= 0 && mode <= 2 ? mode : -1);
    showPicture(mode);
    showPrice();
    // In a module, only a path that is not blank yet cannot be found gives a notice, and the
    // pictureMissing check below is skipped. In mode 0 the notice adds the text about putting the
    // images back.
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
    // The warning is shown only for the two-number type; other non-zero indexes only change the
    // layout.
    if (currentTicketType() == TicketType::Two)
        showNotice(boxNotice(TitleOrbalume5, TwoNumbersNotice, MsgIcon::Warning));
}

void RaffleWindow::applyFont()
{
    // Every text tool tells the record about the edit before it merges a format into the
    // description.
    m_record->beginEdit();
    QTextCharFormat f;
    f.setFontFamilies({m_fontBox->currentText()});
    // mergeCurrentCharFormat applies to the selection, or with no selection to the cursor's next
    // typing.
    m_description->mergeCurrentCharFormat(f);
}

void RaffleWindow::applyFontSize()
{
    m_record->beginEdit();
    QTextCharFormat f;
    // The size box text is read as a number: "12" becomes 12.0.
    f.setFontPointSize(m_fontSizeBox->currentText().toDouble());
    m_description->mergeCurrentCharFormat(f);
}

void RaffleWindow::applyColour()
{
    QColor colour = m_colourBox->currentData().value<QColor>();
    // An entry without data opens the colour dialog, which starts from the current text colour. A
    // cancel there returns before beginEdit, so nothing changes.
    if (!m_colourBox->currentData().isValid()) {
        colour = QColorDialog::getColor(m_description->textColor(), this, QStringLiteral("Cor do texto"));
        if (!colour.isValid())
            return;
    }
    m_record->beginEdit();
    QTextCharFormat f;
    f.setForeground(colour);
    m_description->mergeCurrentCharFormat(f);
}

void RaffleWindow::toggleBold()
{
    m_record->beginEdit();
    // When selectionHas finds the weight at least QFont::Bold, the tool sets normal weight;
    // otherwise it sets bold.
    const bool bold = selectionHas(m_description, [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; });
    QTextCharFormat f;
    f.setFontWeight(bold ? QFont::Normal : QFont::Bold);
    m_description->mergeCurrentCharFormat(f);
}

void RaffleWindow::toggleUnderline()
{
    m_record->beginEdit();
    // Underline is toggled by the same test, using fontUnderline.
    const bool on = selectionHas(m_description, [](const QTextCharFormat& f) { return f.fontUnderline(); });
    QTextCharFormat f;
    f.setFontUnderline(!on);
    m_description->mergeCurrentCharFormat(f);
}

void RaffleWindow::setPreviewStretch(bool stretched)
{
    // Only the two background labels scale; the basic picture always keeps the image's own size.
    m_stretched = stretched;
    for (QLabel* l : {m_backgroundWithoutStub, m_backgroundWithStub})
        l->setScaledContents(stretched);
}

void RaffleWindow::showPictureNormal() { setPreviewStretch(false); }
void RaffleWindow::stretchPicture() { setPreviewStretch(true); }

void RaffleWindow::showTips()
{
    // The tips are shown as an information box.
    showNotice(boxNotice(TitleOrbalume5, Tips, MsgIcon::Information));
}

} // namespace orb::raffle
