#pragma once
// The raffle window: the raffle records with a live preview of one ticket on the left, the
// block, the list of numbers to print again and printing on the right, and the hidden panel
// that rebuilds the base of ticket numbers (F10).

#include "app/session.h"
#include "platform/widgets/readonlyfield.h"
#include "raffle/numberlist.h"
#include "raffle/rafflerecords.h"
#include <QDialog>
#include <QImage>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QToolButton;

namespace orb::platform {
class Database;
class Dataset;
} // namespace orb::platform

namespace orb::widgets {
class DataLink;
class ImageButton;
} // namespace orb::widgets

namespace orb::raffle {

struct TicketLook;

// The print module's raffle window: the raffles arrive written in the package, so it makes
// and deletes none and edits only the picture, its mode and the price.
struct RaffleWindowOptions {
    // The package folder; empty for the manager. Set: pictures are found through the package
    // (a bare name in the folder, any case), there is no default picture, a picture picked
    // inside the folder is stored by bare name and the file dialogs start there.
    QString packageFolder;
    // "Novo" and "Excluir" refuse; the name, text, font, size and type are locked and the
    // ticket preview is off (so backgrounds always print stretched); F5 does nothing.
    bool recordsLocked = false;
    // Shared by every raffle window of the run; a window built without one keeps its own.
    std::shared_ptr<RaffleMemory> memory;
    bool isModule() const { return !packageFolder.isEmpty(); }
};

class RaffleWindow : public QDialog {
    Q_OBJECT
public:
    explicit RaffleWindow(app::Session& session, QWidget* parent = nullptr, RaffleWindowOptions options = {});
    ~RaffleWindow() override;

    // The list as the window holds it.
    const NumberList& numberList() const { return m_list; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // Refused while work holds the focus (see widgets::FocusHold).
    bool focusNextPrevChild(bool next) override;

private:
    // ---- the raffle record ----
    QLineEdit* m_raffleName;
    QTextEdit* m_description;
    QFrame* m_textTools;
    QComboBox* m_fontBox;
    QComboBox* m_fontSizeBox;
    QComboBox* m_colourBox;
    widgets::ImageButton* m_boldButton;
    widgets::ImageButton* m_boldLitButton;
    widgets::ImageButton* m_underlineButton;
    widgets::ImageButton* m_underlineLitButton;
    QLineEdit* m_price;
    QComboBox* m_ticketType;
    QLineEdit* m_picturePath;
    QLineEdit* m_raffleDate;             // `Data_rifa`, hidden
    QToolButton* m_choosePictureButton;
    QComboBox* m_pictureModeBox;
    QPushButton* m_tipsButton;
    QWidget* m_navigator;
    QPushButton* m_newButton;
    QPushButton* m_saveButton;
    QPushButton* m_findButton;
    QPushButton* m_deleteButton;

    // ---- the ticket preview ----
    QFrame* m_ticketPreview;
    QLabel* m_stubNumber1;
    QLabel* m_stubNumber2;
    QLabel* m_stubNameCaption;
    QLabel* m_stubPhoneCaption;
    QFrame* m_stubNameLine;
    QFrame* m_stubNameLine2;
    QFrame* m_stubPhoneLine;
    QFrame* m_stubPhoneLine2;
    QFrame* m_stubCutLine;
    QTextEdit* m_ticketText;
    widgets::ImageButton* m_basicPicture;
    QLabel* m_ticketNumber1;
    QLabel* m_ticketNumber2;
    QFrame* m_pricePanel;
    QLabel* m_ticketPrice;
    QLabel* m_ticketDate;
    QLabel* m_backgroundWithoutStub;
    QLabel* m_backgroundWithStub;
    QMenu* m_pictureModeMenu;

    // ---- printing ----
    QComboBox* m_blockBox;
    QComboBox* m_printModeBox;
    QLabel* m_blockTotal;
    QFrame* m_printPanel;
    QRadioButton* m_printBlockOption;
    QLabel* m_printBlockLabel;
    QRadioButton* m_printListOption;
    QLabel* m_printListLabel;
    QPushButton* m_prepareButton;
    QProgressBar* m_listProgress;
    QLabel* m_listProgressLabel;
    QLineEdit* m_printFrom;
    QLineEdit* m_printTo;
    QPushButton* m_printButton;
    QLabel* m_packageHint;

    // ---- the list of numbers to print again ----
    QFrame* m_listPanel;
    QLineEdit* m_numberToAdd;
    QLineEdit* m_secondNumberToAdd;
    QPushButton* m_addNumberButton;
    QListWidget* m_repeatedNumbers;
    QMenu* m_repeatedNumbersMenu;
    QPushButton* m_loadListButton;
    QPushButton* m_saveListButton;
    QPushButton* m_clearListButton;
    QLabel* m_repeatedTotal;

    // ---- the base of ticket numbers ----
    QFrame* m_basePanel;
    QToolButton* m_closeBasePanelButton;
    QComboBox* m_baseSizeBox;
    QProgressBar* m_baseProgress;
    widgets::ReadOnlyField* m_baseCounter;
    QPushButton* m_rebuildBaseButton;
    QPushButton* m_showMissingButton;

    // What the operator does, and the steps that follow it.
    void openRaffles();
    void releaseBusyCursor();
    bool functionKey(int key);
    void newRaffle();
    void saveRaffle();
    void deleteRaffle();
    void locateRaffle();
    void choosePicture();
    void takePicture(const QString& file);
    void choosePictureMode();
    void chooseTicketType();
    void applyFont();
    void applyFontSize();
    void applyColour();
    void toggleBold();
    void toggleUnderline();
    void showPictureNormal();
    void stretchPicture();
    void showTips();
    void showRaffle();
    void showPicture(int mode);
    void showTicketType(int typeIndex);
    void showTicketParts(bool stub, bool text);

    void showBlockTotal();
    void rebuildBase();
    void showMissingNumbers();
    void closeBasePanel();

    void placeNumberFields();
    void addNumber();
    void removeNumber();
    void clearList();
    void loadList();
    void saveList();
    bool prepareRepeated(bool setRangeEnd);
    void prepareList();

    void chooseBlock();
    void choosePrintMode();
    void printBlockChosen();
    void printListChosen();
    void printTickets();

    // What a ticket of the current raffle prints, as the preview shows it.
    TicketLook ticketLook() const;

    void buildRecordSide();
    void buildPreview();
    void buildPrintingSide();
    void buildListPanel();
    void buildBasePanel();
    void connectAll();
    void showRecordButtons();
    void clearPictures();
    void showPrice();
    void choosePrintBlock();
    void setOption(QRadioButton* option, bool on);
    void listChanged();
    void refillRepeatedNumbers();
    TicketType currentTicketType() const;
    void setPreviewStretch(bool stretched);
    platform::Database& db() const;
    void lockRecords();
    // The picture file shown for a stored path (empty: none).
    QString pictureFile(const QString& stored) const;
    QString dialogFolder(const QString& managerFolder) const;
    app::Session& m_session;
    RaffleWindowOptions m_options;
    RaffleRecord* m_record;

    QList<widgets::DataLink*> m_links;
    NumberList m_list;
    QImage m_picture;          // the picture showPicture loaded (null: none)
    int m_pictureMode = -1;    // the mode it was loaded for
    bool m_stretched = true;   // the background previews fill their frames
    bool m_shown = false;
    bool m_busy = false;       // a rebuild or preparation is running
};

} // namespace orb::raffle
