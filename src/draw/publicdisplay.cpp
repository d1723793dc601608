/*
 * Reads the public folder's pictures and enlarged time, and drives the display state that the
 * window paints. prepareShow and listFolders load the timing and the three picture lists.
 * enterNumber checks a typed number against the board and opens the enlarged panel; with sponsors
 * on, it picks a picture through pickPicture, which decodes each candidate in the shared
 * PictureCache and reports a bad file once. tick advances the sponsor rotation and closes the
 * enlarged panel after enlargedSeconds ticks. The free functions read a Verification to decide the
 * winner alert, the winning cards' text and the results window's fields.
 */
#include "draw/publicdisplay.h"
#include "draw/displaylayout.h"
#include "cards/cardmodel.h"
#include "platform/services/services.h"
#include "platform/text/utf8.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>

using namespace orb::platform;

namespace orb::draw {

namespace {

// Title of the error box shown for a number outside 1..75.
const QString Orbalume5 = QStringLiteral("ORBALUME 5");

} // namespace

// Scans line by line: a line starting with "[" opens or closes the section, and the first TEMPO
// key inside it decides. E.g. "[tempo_imagem]" then " tempo = 5 " gives 5, "TEMPO=abc" gives 2,
// and a TEMPO before any section header is ignored.
int readEnlargedSeconds(const QString& publicFolder)
{
    QFile f(QDir(publicFolder).filePath(QStringLiteral("img_tmp.ini")));
    // A missing or unreadable file gives the longer default of 8, while a file present without the
    // key gives 2.
    if (!f.open(QIODevice::ReadOnly))
        return 8;
    // Sections and keys compare without regard to case, as the settings files of the
    // installation's origin do.
    bool inSection = false;
    QByteArray text = f.readAll();
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3); // saved by an editor that marks UTF-8
    const QList<QByteArray> lines = text.split('\n');
    // Lines are split on '\n' only; trimmed() drops a trailing '\r', so both line endings read
    // alike.
    for (QByteArray line : lines) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            inSection = line.toUpper() == "[TEMPO_IMAGEM]";
            continue;
        }
        if (!inSection)
            continue;
        const int eq = line.indexOf('=');
        if (eq < 0 || line.left(eq).trimmed().toUpper() != "TEMPO")
            continue;
        bool ok = false;
        const int value = line.mid(eq + 1).trimmed().toInt(&ok);
        // The first TEMPO line in the section ends the search, even when its value fails to parse.
        return ok ? value : 2;
    }
    return 2;
}

// Returns full paths, not bare names; a missing folder lists no files and gives an empty list.
QStringList listPictures(const QString& folder)
{
    QDir dir(folder);
    // "x.JPG", "x.jpg" and "x.Jpg" all count, as on the file systems the folders come from.
    QStringList names = dir.entryList(QDir::Files);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString& n) { return !n.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive); }),
                names.end());
    // Ignoring case gives "a.jpg", "B.JPG", "c.jpg" rather than a byte order that would put
    // "B.JPG" first.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QStringList paths;
    paths.reserve(names.size());
    for (const QString& n : names)
        paths << dir.filePath(n);
    return paths;
}

// Only the name part is read, so the folder path does not matter. E.g. "07=bar.jpg" gives 7, while
// "7=bar.jpg" gives nothing because its second character is no digit.
std::optional<int> pictureNumber(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    if (name.size() < 3 || !name.at(0).isDigit() || !name.at(1).isDigit())
        return std::nullopt;
    if (name.at(2) != QLatin1Char('#') && name.at(2) != QLatin1Char('='))
        return std::nullopt;
    if (name.at(0).unicode() > '9' || name.at(1).unicode() > '9')
        return std::nullopt; // digits of other scripts
    // Two ASCII digits give 0..99; a value above 75 is returned as is and simply matches no
    // entered number.
    return (name.at(0).unicode() - '0') * 10 + (name.at(1).unicode() - '0');
}

// ---- pictures ----

QImage PictureCache::picture(const QString& path, const QSize& box)
{
    // The box is part of the key, so "a.jpg" at 396×150 keys as "a.jpg|396x150", and the same file
    // at another box is decoded and kept again.
    const QString key = path + QLatin1Char('|') + QString::number(box.width()) + QLatin1Char('x') + QString::number(box.height());
    auto it = m_images.constFind(key);
    if (it != m_images.constEnd()) {
        // A hit clears the last error so errorString() speaks only of this call.
        m_error.clear();
        return *it;
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // Only the header is read here; when the size is unknown the picture is read whole and left to
    // the smooth pass below.
    const QSize full = reader.size();
    // The decoder scales while it reads (a JPEG at an eighth of its size costs a fraction of
    // the whole), then a smooth pass fits the box.
    if (full.isValid() && (full.width() > box.width() || full.height() > box.height()))
        reader.setScaledSize(full.scaled(box, Qt::KeepAspectRatio));
    QImage img = reader.read();
    // Every decode attempt counts, failures included, so decodes() shows how often the cache
    // missed.
    ++m_decodes;
    if (img.isNull()) {
        m_error = reader.errorString();
        // A file that fails is tried again next time: the operator may replace it meanwhile.
        return {};
    }
    m_error.clear();
    // Catches an image still larger than the box, e.g. when its size could not be read before
    // decoding.
    if (img.width() > box.width() || img.height() > box.height())
        img = img.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Past 200 entries the whole cache is dropped rather than one entry, and the new picture
    // starts it over.
    if (m_images.size() > 200)
        m_images.clear();
    m_images.insert(key, img);
    return img;
}

// ---- the display ----

PublicDisplay::PublicDisplay(QString publicFolder) : m_public(std::move(publicFolder)) {}

// Rereads img_tmp.ini on every show, so an edited time takes effect at the next show; the folders
// are listed separately by listFolders.
void PublicDisplay::prepareShow()
{
    sponsorIndex = 0;
    enlargedSeconds = readEnlargedSeconds(m_public);
}

// A missing subfolder gives an empty list. An empty "Imagem_por_num" makes pickPicture fall back
// to the large pictures, and an empty sponsor list keeps tick from loading any sponsor picture.
void PublicDisplay::listFolders()
{
    const QDir dir(m_public);
    m_sponsorPictures = listPictures(dir.filePath(QStringLiteral("imagem_menor")));
    m_largePictures = listPictures(dir.filePath(QStringLiteral("imagem_maior")));
    m_numberPictures = listPictures(dir.filePath(QStringLiteral("Imagem_por_num")));
}

// Checks run in order: empty text, not a number in 1..75, a number already on the board; only then
// does the panel open. E.g. " 7 " on a grey square returns number "07" with registerNumber true.
PublicDisplay::Entry PublicDisplay::enterNumber(const QString& text, const std::array<BoardColour, 76>& board)
{
    Entry out;
    if (text.trimmed().isEmpty()) {
        out.notices << plainNotice(t("Informe uma Pedra..."));
        out.focusEdit = true;
        return out;
    }
    // The countdown restarts for any non-empty entry, including one rejected below.
    enlargedTicks = 0;
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // Only digits reach the edit; a pasted text that is no number is outside the grid too.
    if (!ok || n < 1 || n > 75) {
        out.notices << boxNotice(Orbalume5, t("Pedra inválida, fora da grade(1..75)!"), MsgIcon::Error);
        return out;
    }
    // The panel keeps the text as typed, while the number handed on is the two-digit form.
    enlargedNumber = text;
    // The board is indexed by the number itself, with slot 0 unused; any colour but grey means the
    // number was already called.
    if (board[size_t(n)] != BoardColour::Grey) {
        out.notices << plainNotice(t("Esta pedra já foi Chamada, confira as pedras que já foram chamadas!"));
        return out;
    }
    enlargedPicture.clear();
    out.focusEdit = true;
    // The taller height leaves room for a picture; with sponsors off no picture is picked and the
    // panel stays short.
    enlargedHeight = sponsorsOn ? EnlargedDesignHeightTall : EnlargedDesignHeight;
    enlargedShowing = true;
    sponsorPanelsVisible = false;
    // An empty result (no pictures, no match, unreadable file) shows the number alone.
    if (sponsorsOn)
        enlargedPicture = pickPicture(n, out.notices);
    out.registerNumber = true;
    out.number = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return out;
}

// When the per-number folder has any file, it takes over completely: the first readable file
// carrying the number wins, and no match gives no picture rather than a random large one.
QString PublicDisplay::pickPicture(int number, QList<Notice>& notices)
{
    if (!m_numberPictures.isEmpty()) {
        for (const QString& path : std::as_const(m_numberPictures)) {
            const std::optional<int> owner = pictureNumber(path);
            if (!owner) {
                // A file whose name carries no number is reported and skipped; files after the
                // match are never looked at.
                reportUnreadable(path, QStringLiteral("'%1' não é um valor inteiro válido").arg(QFileInfo(path).fileName().left(2)),
                                 notices);
                continue;
            }
            if (*owner != number)
                continue;
            // Decoding at the enlarged box both checks the file and fills the cache for the paint.
            if (m_pictures.picture(path, EnlargedBox).isNull()) {
                reportUnreadable(path, m_pictures.errorString(), notices);
                continue;
            }
            return path;
        }
        return {};
    }
    if (m_largePictures.isEmpty())
        return {};
    const int count = int(m_largePictures.size());
    int pick = 0;
    // With one picture there is nothing else to pick: it shows with every number.
    if (count > 1) {
        RandomSource* random = services().random;
        // Draws again until the pick differs from the last one. Without a random source the loop
        // runs once and the step below moves on, e.g. count 3, last 0: pick 0 becomes 1.
        do
            pick = random ? random->below(count) : 0;
        while (pick == lastLargePicture && random);
        if (pick == lastLargePicture)
            pick = (pick + 1) % count;
    }
    lastLargePicture = pick;
    const QString path = m_largePictures.at(pick);
    // An unreadable large picture gives no picture this time, still counts as the last pick, and
    // is not reported.
    return m_pictures.picture(path, EnlargedBox).isNull() ? QString() : path;
}

void PublicDisplay::reportUnreadable(const QString& path, const QString& error, QList<Notice>& notices)
{
    // Told once per file while the display is open; the timer keeps running.
    if (m_reported.contains(path))
        return;
    m_reported.insert(path);
    notices << plainNotice(error + QLatin1Char('\n') + t("Falha na Leitura de uma arquivo de imagem com esse nome:") + QLatin1Char(' ')
                           + QDir::toNativeSeparators(path)
                           + t(". Lembre-se: Todos os arquivos que forem colocados dentro da subpasta \\public\\Imagem_por_num "
                               "deverão sempre iniciar com um número de uma pedra + sinal de igual, caso contrário, dá falha a "
                               "Leitura pelo programa"));
}

// Called once a second. sponsorTicks cycles 0..11, so the sponsor picture is reconsidered every
// six ticks; the enlarged panel closes once enlargedTicks reaches enlargedSeconds, e.g. after 8
// ticks when enterNumber has zeroed it.
bool PublicDisplay::tick()
{
    bool loaded = false;
    if ((sponsorTicks == 0 || sponsorTicks == 6) && sponsorsOn && !m_sponsorPictures.isEmpty()) {
        // The rotation holds while a number is enlarged, but still wraps to the first picture.
        if (sponsorIndex >= int(m_sponsorPictures.size()) - 1)
            sponsorIndex = 0;
        else if (!enlargedShowing)
            ++sponsorIndex;
        // With three pictures and no number showing, the index goes 0 to 1 to 2 and then wraps to
        // 0; with one picture it stays 0.
        sponsorPicture = m_sponsorPictures.at(sponsorIndex);
        loaded = true;
    }
    ++enlargedTicks;
    sponsorTicks = sponsorTicks >= 11 ? 0 : sponsorTicks + 1;
    // Closing by time brings the sponsor panels back only when sponsors are on, whereas
    // closeEnlarged sets them visible unconditionally.
    if (enlargedShowing && enlargedTicks >= enlargedSeconds) {
        enlargedShowing = false;
        enlargedTicks = 0;
        if (sponsorsOn)
            sponsorPanelsVisible = true;
    }
    return loaded;
}

// Switching on shows the current rotation picture at once rather than at the next sixth tick;
// switching off hides the panels but keeps the index.
void PublicDisplay::setSponsors(bool on)
{
    sponsorsOn = on;
    sponsorPanelsVisible = on;
    if (on && sponsorIndex >= 0 && sponsorIndex < int(m_sponsorPictures.size()))
        sponsorPicture = m_sponsorPictures.at(sponsorIndex);
}

void PublicDisplay::closeEnlarged()
{
    enlargedShowing = false;
    enlargedTicks = 0;
    sponsorPanelsVisible = true;
}

// Unlike closeEnlarged, this leaves enlargedTicks and the sponsor panels as they are.
void PublicDisplay::hideEnlargedNumber() { enlargedShowing = false; }

// The winner is recognised by the translated heading text the verification shows.
void PublicDisplay::verificationChanged(const Verification& verification)
{
    if (verification.view().scoreHeading != t("JÁ EXISTE GANHADOR..."))
        m_announced.clear();
}

// The announced set is the leaders' card numbers in leaders() order. A card joining or leaving the
// leaders makes the list differ and alerts again, while the same list on later calls stays quiet.
bool PublicDisplay::winnerAlertDue(const Verification& verification)
{
    if (verification.view().scoreHeading != t("JÁ EXISTE GANHADOR...")) {
        m_announced.clear();
        return false;
    }
    QList<int> winners;
    const ScoringEngine& e = verification.engine();
    for (int i : e.leaders())
        winners << e.card(i);
    if (winners == m_announced)
        return false;
    m_announced = winners;
    return true;
}

QString winningCards(const Verification& verification)
{
    if (verification.view().scoreHeading != t("JÁ EXISTE GANHADOR..."))
        return {};
    QStringList cards;
    const ScoringEngine& e = verification.engine();
    for (int i : e.leaders())
        cards << orb::cards::cardBarcode(e.card(i));
    // A winner heading with no leaders gives empty text rather than a bare plural prefix.
    if (cards.isEmpty())
        return {};
    return (cards.size() == 1 ? t("Cartela ") : t("Cartelas ")) + cards.join(QStringLiteral(", "));
}

// The status heading appears only when the window is opened from the display while scoring is in
// progress; opened from the alert, the window always lists the winners.
ResultsView resultsView(const Verification& verification, bool fromAlert)
{
    const VerificationView& v = verification.view();
    ResultsView r;
    r.heading = !fromAlert && v.scoreHeading == t("PONTUAÇÃO DAS CARTELAS") ? t("STATUS DA PONTUAÇÃO DAS CARTELAS")
                                                                       : t("RELAÇÃO DE CARTELA(S) GANHADORA(S)");
    // E.g. with the verification on tab 1: when fewestPointsCovered is false, only tab 1 shows and
    // is current; when it is true, only tab 0 shows and is current.
    r.secondTabVisible = !v.fewestPointsCovered;
    // The verification's tab shows; a hidden second tab leaves the first.
    r.firstTabVisible = v.tab == 0 || !r.secondTabVisible;
    r.currentTab = r.firstTabVisible ? 0 : 1;
    r.calledCount = v.calledCount;
    r.highestScore = QString::number(verification.figures().highestScore);
    r.highestCards = QString::number(verification.figures().highestCount);
    r.lowestScore = QString::number(verification.figures().lowestScore);
    r.lowestCards = QString::number(verification.figures().lowestCount);
    return r;
}

} // namespace orb::draw
