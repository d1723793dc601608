#pragma once
// The public display's state without a widget. It owns the one-second ticks that rotate the
// sponsor pictures and hide the enlarged number, the picture folders of the connected event,
// the pick of the picture under each enlarged number, and the once-per-winner alert. The window
// paints this state and passes each number on to the verification.

#include "draw/verification.h"
#include "platform/services/notice.h"
#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace orb::draw {

// Seconds the enlarged number stays, from "img_tmp.ini" in `publicFolder`: [TEMPO_IMAGEM]
// TEMPO; 2 without the key (or with a value that is no whole number), 8 without the file.
int readEnlargedSeconds(const QString& publicFolder);

// The "*.JPG" files of a folder, whatever the case of the extension, sorted by name.
QStringList listPictures(const QString& folder);

// The number a per-number picture belongs to: the name starts with the number as two digits
// followed by "#" or "=" ("07#bar.jpg", "07=bar.JPG"); nothing when the name cannot be read.
std::optional<int> pictureNumber(const QString& fileName);

// Pictures decoded once, scaled to fit a box: a tick never waits on a large JPG after its
// first showing. A picture that does not load gives a null image and `errorString()`.
class PictureCache {
public:
    QImage picture(const QString& path, const QSize& box);
    QString errorString() const { return m_error; }
    int decodes() const { return m_decodes; }
    void clear() { m_images.clear(); }

private:
    QHash<QString, QImage> m_images;
    QString m_error;
    int m_decodes = 0;
};

// The public display owns the sponsor rotation, the enlarged number and its picture, and the
// winners already announced. Paths are absolute; an empty path means no picture.
class PublicDisplay {
public:
    // `publicFolder` is the connected event's "Public" folder.
    explicit PublicDisplay(QString publicFolder);

    // The box of the picture under the enlarged number at the board's design size: a picture
    // is tried there when it is picked, so one that does not load is known at once.
    static constexpr QSize EnlargedBox{396, 150};

    // ---- state ----
    int sponsorIndex = 0;               // the sponsor picture showing, in `sponsorPictures()`
    int sponsorTicks = 0;               // 0..11: the picture changes at 0 and 6
    int enlargedTicks = 0;              // seconds the enlarged number has shown
    int enlargedSeconds = 8;            // seconds it stays ("img_tmp.ini")
    int lastLargePicture = -1;          // the large picture picked last, never picked twice running
    bool sponsorsOn = false;            // "Ativar Publicidades" ticked
    bool sponsorPanelsVisible = false;  // the sponsor panels left and right of the board
    bool enlargedShowing = false;       // the enlarged number's panel
    int enlargedHeight = 225;           // its height: taller with a picture under the number
    QString enlargedNumber;             // the number it shows
    QString enlargedPicture;            // the picture under the number
    QString sponsorPicture;             // the picture of both sponsor panels

    QString publicFolder() const { return m_public; }
    const QStringList& sponsorPictures() const { return m_sponsorPictures; }   // the "imagem_menor" folder
    const QStringList& largePictures() const { return m_largePictures; }     // the "imagem_maior" folder
    const QStringList& numberPictures() const { return m_numberPictures; }   // the "Imagem_por_num" folder
    PictureCache& pictures() { return m_pictures; }

    // Show: the rotation starts at the first picture; the enlarged time is read.
    void prepareShow();
    // Activate: the three folders are listed again (the operator may have added pictures).
    void listFolders();

    // A number entered on the display. `registerNumber` tells the window to pass `number`
    // (two digits) to the verification after showing `notices`.
    struct Entry {
        QList<platform::Notice> notices;
        bool registerNumber = false;
        QString number;
        bool focusEdit = false;
    };
    Entry enterNumber(const QString& text, const std::array<BoardColour, 76>& board);

    // One tick of the one-second timer. True when the sponsor picture was (re)loaded.
    bool tick();
    // The sponsor pictures are switched on or off ("Ativar Publicidades").
    void setSponsors(bool on);
    // A click on the enlarged panel or its picture: hides it and shows the sponsor panels.
    void closeEnlarged();
    // A click on the enlarged number itself: hides the panel only.
    void hideEnlargedNumber();

    // True when the verification shows a winner whose set of cards has not been announced on
    // this display yet; the set is then taken as announced.
    bool winnerAlertDue(const Verification& verification);
    // After every change of the verification: once no winner shows (a take-back), the next
    // winner is news again.
    void verificationChanged(const Verification& verification);

private:
    QString pickPicture(int number, QList<platform::Notice>& notices);
    void reportUnreadable(const QString& path, const QString& error, QList<platform::Notice>& notices);

    QString m_public;
    QStringList m_sponsorPictures, m_largePictures, m_numberPictures;
    PictureCache m_pictures;
    QSet<QString> m_reported;
    QList<int> m_announced;
};

// What the results window shows, read from the verification.
struct ResultsView {
    QString heading;                    // the title over the lists
    bool firstTabVisible = true;
    bool secondTabVisible = true;
    int currentTab = 0;
    QString calledCount;                // "Pedras Chamadas:"
    QString highestScore, highestCards; // "Pontos:", "Cartelas Pontuadas:" of "MAIS PONTOS"
    QString lowestScore, lowestCards;   // the same of "MENOS PONTOS"
};
// `fromAlert`: opened by F7 on the winner alert rather than on the display.
ResultsView resultsView(const Verification& verification, bool fromAlert);

// The winning cards while the verification has a winner, by their numbers and nothing of
// their buyers: "Cartela 000054", "Cartelas 000054, 000101"; empty without a winner.
QString winningCards(const Verification& verification);

} // namespace orb::draw
