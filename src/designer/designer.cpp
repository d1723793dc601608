/*
 * Holds the layout designer's editing state and turns window actions into reads and writes of the
 * layout table, handing results back as small structs that carry notices instead of showing
 * anything itself. A Designer is built from a DesignerSetup and keeps a LayoutTable for the model
 * plus the prize entry list. selectPrize sets the current entry and chance set, which cardKey and
 * gridKey then use to find the card-level record and the record of the grid. The column and row
 * choosers share the position arrays: chooseColumn and chooseRow decide which item later edits
 * touch, and applyColumnEdit and applyRowEdit move one position or shift them all by the distance
 * from the chooser's tag.
 */
#include "designer/designer.h"

#include "app/tables.h"
#include "cards/readyprint.h"
#include "platform/services/services.h"
#include "platform/storage/database.h"
#include "platform/storage/dataset.h"
#include "platform/text/colournames.h"

#include <QFileInfo>
#include <QImageReader>
#include <algorithm>

namespace orb::designer {

using namespace orb::platform;

const QString SavedMessage = QStringLiteral("Dados gravados com sucesso!");
const QString ResetMessage = QStringLiteral(
    "Numeros reposicionados no Inicio da Página de Montagem. Verifique e volte a ajustar como Desejar");
const QString TwoPerSheetChancesMessage = QStringLiteral(
    "Você está usando impressão em Dupla ou Tripla Chances. Nessa Modalidde, não está disponível impressão em 2 "
    "folhas, mas poderá recortar uma Folha A4 ao meio e imprimir todas, e nesta forma, será muito mais fácil a "
    "ordenação das cartelas, fato que oomplica na maioria das vezes ao imprimir 2 cartelas em 1 folha!");

namespace {
// Shown both when a field is blank and when it does not parse as a whole number.
const QString EmptyRangeMessage = QStringLiteral("Campo DE: e ATÉ: tem que estar com algum número");

// Error notice naming the key's five fields and the table file; used wherever select finds no row,
// so the operator learns that nothing was written.
Notice missingRecord(const LayoutKey& key, const QString& table)
{
    return boxNotice(QStringLiteral("Orbalume 5.0"),
                     QStringLiteral("O registro de posições (%1) não existe na tabela %2. Nada foi gravado.")
                         .arg(key.describe(), table),
                     MsgIcon::Error);
}

// Trims first, so " 12 " gives 12; "", "12a" and text too large for an int all give nullopt,
// because toInt reports failure for each of them.
std::optional<int> wholeNumber(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}
} // namespace

// Negative tipo or disposicao fall back to 0 (single chance, portrait); an absent totalPremio
// becomes 0 prizes, which leaves the entry list empty.
DesignerSetup setupFrom(const cards::PrintChoices& c, const QString& currentPaper)
{
    DesignerSetup s;
    s.model = c.modelo;
    s.chanceType = std::max(0, c.tipo);
    s.orientation = std::max(0, c.disposicao);
    s.paper = currentPaper;
    s.preparedCards = c.totalCart;
    s.prizeCount = c.totalPremio.value_or(0);
    return s;
}

int highlightColour(int numberColour) { return numberColour == Red ? Maroon : Red; }

const std::array<int, 16>& standardColours()
{
    // Built once on first call, from the first 16 entries of the platform list, packed as red |
    // green<<8 | blue<<16; e.g. red 255, green 0, blue 0 gives 255.
    static const std::array<int, 16> colours = [] {
        std::array<int, 16> bgr{};
        for (size_t i = 0; i < bgr.size(); ++i) {
            const platform::NamedColour& c = platform::standardColours()[i];
            bgr[i] = c.red | c.green << 8 | c.blue << 16;
        }
        return bgr;
    }();
    return colours;
}

const QStringList& standardColourNames()
{
    static const QStringList names = [] {
        QStringList n;
        for (const platform::NamedColour& c : platform::standardColours())
            n << c.name;
        return n;
    }();
    return names;
}

// Inset 2 pixels on each side and 10 at the bottom; e.g. first (10,20,30x15) and last
// (150,80,30x15) give left 12, top 20, width 150+30-10-4 = 166, height 80+15-20-10 = 65.
QRect gridFrame(const QRect& first, const QRect& last)
{
    return QRect(first.left() + 2, first.top(), last.left() + last.width() - first.left() - 4,
                 last.top() + last.height() - first.top() - 10);
}

// Same span without the side insets and 6 off the bottom: the example above gives width 170,
// height 69.
QRect selectionFrame(const QRect& first, const QRect& last)
{
    return QRect(first.left(), first.top(), last.left() + last.width() - first.left(),
                 last.top() + last.height() - first.top() - 6);
}

// Any model other than 25 or 15 gets 4 rows.
int rowsOfModel(int model) { return model == 25 ? 5 : model == 15 ? 3 : 4; }

// ---------------------------------------------------------------------------

Designer::Designer(Database& db, const DesignerSetup& setup, QObject* owner)
    : m_setup(setup), m_table(db, setup.model, owner), m_entries(prizeEntries(setup.prizeCount, setup.chanceType))
{
}

QString Designer::currentEntry() const
{
    // Before any selectPrize the index is -1, so the entry is empty and prizeNumber gives 0.
    return currentIndex >= 0 && currentIndex < m_entries.size() ? m_entries.at(currentIndex) : QString();
}

int Designer::prizeNumber() const { return designer::prizeNumber(currentEntry()); }

// The card-level record always sits on prize 1 of the event's prize count.
LayoutKey Designer::cardKey() const { return cardLevelKey(m_setup.prizeCount, m_setup.paper, m_setup.chanceType); }

std::optional<LayoutKey> Designer::gridKey(int prize) const
{
    // Empty when chanceSet does not name one of the sets of the chance type, e.g. an empty
    // chanceSet with double chance.
    return prizeKey(m_setup.prizeCount, prize, m_setup.paper, m_setup.chanceType, chanceSet);
}

PictureChoice Designer::openBackground()
{
    PictureChoice r;
    const std::optional<CardLevel> card = m_table.readCard(cardKey());
    if (!card)
        return r;
    // The stored path and mode stay as they are even when the file cannot be shown now: the
    // picture may come back (a drive mounted again), and the save must not wipe it.
    backgroundFile = card->backgroundFile;
    // Copied before the emptiness check so that a record without a picture still clears any
    // earlier path held here.
    backgroundMode = card->backgroundMode;
    if (backgroundFile.isEmpty())
        return r;
    // With a resolver, only the resolved file is tried; no warning is raised either way.
    if (m_setup.backgroundFile) {
        // A package names its pictures by bare name; a path of the computer that wrote it
        // (or one that climbs out of the package) shows no background, without a word.
        const QString file = m_setup.backgroundFile(backgroundFile);
        if (file.isEmpty() || !QImageReader(file).canRead())
            return r;
        r.taken = true;
        r.picture = file;
        return r;
    }
    // Without a resolver, the stored path is used as is, and a missing or unreadable file is
    // reported as a warning while the stored values remain.
    if (!QFileInfo::exists(backgroundFile)) {
        r.notices << boxNotice(QStringLiteral("Orbalume 5.0"),
                               QStringLiteral("A imagem de fundo não foi encontrada: %1").arg(backgroundFile),
                               MsgIcon::Warning);
        return r;
    }
    QImageReader reader(backgroundFile);
    if (!reader.canRead()) {
        r.notices << boxNotice(QStringLiteral("Orbalume 5.0"),
                               QStringLiteral("A imagem de fundo não pôde ser lida: %1").arg(backgroundFile),
                               MsgIcon::Warning);
        return r;
    }
    r.taken = true;
    r.picture = backgroundFile;
    return r;
}

int Designer::twoPerSheetFromSettings() const
{
    // The flag comes back only when all four conditions match; any stored choice for another prize
    // count or paper gives 0.
    Settings& s = *services().settings;
    // Two per sheet exists for single chance on A5 only; the stored choice must not come back
    // for double and triple chance, whose print would show first-grid numbers only.
    return m_setup.chanceType == 0 && s.value(QStringLiteral("USAR_2P")).toString() == QLatin1String("S")
                   && s.value(QStringLiteral("Premio_2P")).toInt() == m_setup.prizeCount
                   && m_setup.paper == QLatin1String("A5")
               ? 1
               : 0;
}

PrizeLoad Designer::selectPrize(int index, bool firstUse)
{
    PrizeLoad r;
    // An out-of-range index changes nothing and returns loaded = false.
    if (index < 0 || index >= m_entries.size())
        return r;
    currentIndex = index;
    // The chance set follows the entry's suffix (plain, D, T); under single chance it is left as
    // it was.
    chanceSet = chanceSetOf(currentEntry(), m_setup.chanceType, chanceSet);
    gridCount = int(m_entries.size());
    if (firstUse) {
        // Card and barcodes are read only on the first selection; later selections change just the
        // grid.
        r.card = m_table.readCard(cardKey());
        r.barcodes = m_table.readBarcodes(cardKey());
    }
    // With no key or no row, r.grid stays empty and the current positions are kept.
    if (const auto key = gridKey(prizeNumber()))
        r.grid = m_table.readGrid(*key);
    if (r.grid) {
        columnPositions = r.grid->col;
        rowPositions = r.grid->row;
    }
    // Recomputed on each selection so the box reflects the stored choice for this event.
    twoPerSheet = twoPerSheetFromSettings();
    r.loaded = true;
    return r;
}

Saved Designer::save(const CardLevel& card, int fontSize, int colour)
{
    Saved r;
    const QString table = app::tables::layoutTable(m_setup.model).file();
    const LayoutKey ck = cardKey();
    const std::optional<LayoutKey> gk = gridKey(prizeNumber());
    // Both records must exist before anything is written, so a missing one leaves the table
    // untouched.
    if (!m_table.select(ck)) {
        r.notices << missingRecord(ck, table);
        return r;
    }
    if (!gk || !m_table.select(*gk)) {
        // With no grid key, a key is built only to name in the notice, its chance set left empty.
        LayoutKey shown = gk.value_or(LayoutKey{m_setup.prizeCount, prizeNumber(), m_setup.paper, chanceTypeWord(m_setup.chanceType), {}});
        r.notices << missingRecord(shown, table);
        return r;
    }
    GridLayout g;
    g.fontSize = fontSize;
    g.col = columnPositions;
    g.row = rowPositions;
    g.colour = colour;
    // Card and grid are written inside one transaction and committed together.
    Transaction t(*m_table.dataset()->database());
    // The background path is written only when no resolver is set, so a package's bare names are
    // never replaced.
    m_table.writeCard(ck, card, !m_setup.backgroundFile);
    m_table.writeGrid(*gk, g);
    t.commit();
    r.ok = true;
    return r;
}

void Designer::resetToTopLeft()
{
    // Item 5 is the columns' "TD" and item rows() the rows' "TD", so both choosers land on all.
    col.item = 5;
    row.item = rows();
    // Index 0 of both arrays is unused; positions live at 1..5.
    columnPositions = {0, 18, 64, 100, 136, 172};
    rowPositions = {0, 18, 54, 90, 0, 0};
    // A 3-row model keeps rows 4 and 5 at 0, a 4-row model keeps row 5 at 0.
    if (rows() >= 4)
        rowPositions[4] = 126;
    if (rows() >= 5)
        rowPositions[5] = 162;
    // The tags hold the first position, the base from which an all-columns or all-rows edit
    // measures its shift.
    col.tag = columnPositions[1];
    row.tag = rowPositions[1];
}

int Designer::applyColumnEdit(int value)
{
    // The returned position is held within 0..1200.
    const int position = std::clamp(value, 0, 1200);
    if (!allColumns()) {
        columnPositions[col.item + 1] = value;
    } else {
        // All columns move by the distance from the tag: tag 18 and value 30 shift columns 1..5 by
        // 12, so 18, 64, 100, 136, 172 become 30, 76, 112, 148, 184.
        const int d = position - col.tag;
        for (int k = 1; k <= 5; ++k)
            columnPositions[k] += d;
        // The tag follows the first column, so the next edit is measured from the new place.
        col.tag = columnPositions[1];
    }
    return position;
}

int Designer::applyRowEdit(int value)
{
    const int position = std::clamp(value, 0, 1200);
    if (!allRows()) {
        rowPositions[row.item + 1] = value;
    } else {
        const int d = position - row.tag;
        // Only the model's rows move; the unused ones stay as they are.
        for (int r = 1; r <= rows(); ++r)
            rowPositions[r] += d;
        row.tag = rowPositions[1];
    }
    return position;
}

int Designer::chooseColumn(int item)
{
    // Choosing a column clears the row chooser's tag and marks its own with 1; for "TD" the tag
    // then takes the first column's position.
    col.item = item;
    row.tag = 0;
    col.tag = 1;
    if (allColumns()) {
        col.tag = columnPositions[1];
        return columnPositions[1];
    }
    // Item k shows position k+1, e.g. "B-1" (item 0) shows columnPositions[1].
    return columnPositions[item + 1];
}

int Designer::chooseRow(int item)
{
    // Mirrors chooseColumn: the column tag is cleared and the row tag set.
    row.item = item;
    col.tag = 0;
    row.tag = 1;
    if (allRows()) {
        row.tag = rowPositions[1];
        return rowPositions[1];
    }
    return rowPositions[item + 1];
}

TwoPerSheet Designer::pressTwoPerSheet(bool ticked)
{
    TwoPerSheet r;
    Settings& s = *services().settings;
    // Only single chance off A4 may tick; the tick flips, and the settings store "S" or "N" with
    // the prize count so twoPerSheetFromSettings matches this event alone.
    if (m_setup.chanceType < 1 && m_setup.paper != QLatin1String("A4")) {
        r.ticked = !ticked;
        twoPerSheet = r.ticked ? 1 : 0;
        s.setValue(QStringLiteral("USAR_2P"), r.ticked ? QStringLiteral("S") : QStringLiteral("N"));
        s.setValue(QStringLiteral("Premio_2P"), r.ticked ? m_setup.prizeCount : 0);
        return r;
    }
    // Refused: two per sheet is off and the box stays unticked.
    twoPerSheet = 0;
    if (m_setup.chanceType < 1) {
        r.notices << plainNotice(QStringLiteral(
            "Caso queira imprimir 2 folhas em uma página A4, antes de entrar no Personalizador você terá que escolher "
            "Outro Formato compatível, como o A5"));
        return r;
    }
    // Double or triple chance also turns the caption to its warning colour.
    r.warnLabel = true;
    r.notices << plainNotice(TwoPerSheetChancesMessage);
    return r;
}

// Checks run in order and the first failure alone is returned; an empty list means the range may
// print. E.g. from 5 to 3 fails the order check; 1 to 120 with 100 prepared fails the last.
QList<Notice> Designer::checkPrintRange(const QString& from, const QString& to) const
{
    if (from.trimmed().isEmpty() || to.trimmed().isEmpty())
        return {plainNotice(EmptyRangeMessage)};
    const std::optional<int> d = wholeNumber(from), a = wholeNumber(to);
    if (!d || !a)
        return {plainNotice(EmptyRangeMessage)};
    if (*a < *d)
        return {plainNotice(QStringLiteral("O Campo ATÉ: obrigatoriamente tem que ser igual ou superior ao campo DE:"))};
    if (*a > m_setup.preparedCards)
        return {plainNotice(
            QStringLiteral("Quantidade de cartelas socilitada é superior à quantidade preparada para o bingo"))};
    return {};
}

PictureChoice Designer::takePicture(const QString& path)
{
    PictureChoice r;
    // An empty or missing path returns taken = false with no notice.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return r;
    // Read before storing: a file the reader refuses would break every later opening.
    QImageReader reader(path);
    // The whole image is decoded, so a file whose header reads but whose data fails is refused
    // too.
    const QImage image = reader.read();
    if (image.isNull()) {
        r.notices << boxNotice(QStringLiteral("Orbalume 5.0"),
                               QStringLiteral("Não foi possível ler a imagem %1. A imagem de fundo não foi alterada.").arg(path),
                               MsgIcon::Warning);
        return r;
    }
    backgroundFile = path;
    // A new picture resets the mode to "N".
    backgroundMode = QStringLiteral("N");
    r.taken = true;
    r.picture = path;
    return r;
}

Saved Designer::saveBarcodes(const std::array<BarcodeChoice, 2>& b, bool silent)
{
    Saved r;
    const LayoutKey ck = cardKey();
    if (!m_table.select(ck)) {
        r.notices << missingRecord(ck, app::tables::layoutTable(m_setup.model).file());
        return r;
    }
    std::array<BarcodePlace, 2> places;
    // Both are checked before either is written: a refusal stores nothing at all.
    for (int i = 0; i < 2; ++i) {
        // An unused barcode keeps a default-constructed place and is still written below.
        if (!b[i].used)
            continue;
        if (!b[i].height33 && !b[i].height25) {
            r.notices << plainNotice(
                QStringLiteral("Favor, informe a opção ALTURA desejada ( 33 ou 25 ) do Código de Barra %1").arg(i + 1));
            return r;
        }
        const std::optional<int> top = wholeNumber(b[i].top), left = wholeNumber(b[i].left);
        if (!top || !left) {
            r.notices << plainNotice(QStringLiteral("Favor, informe a posição do Código de Barra %1").arg(i + 1));
            return r;
        }
        // When both heights are ticked, 33 wins.
        places[i] = {*left, *top, b[i].height33 ? 33 : 25};
    }
    Transaction t(*m_table.dataset()->database());
    m_table.writeBarcode(ck, 1, places[0]);
    m_table.writeBarcode(ck, 2, places[1]);
    t.commit();
    // silent drops only the confirmation; refusals are still reported.
    if (!silent)
        r.notices << plainNotice(SavedMessage);
    r.ok = true;
    return r;
}

Saved Designer::saveCheckLine(const CheckLine& c)
{
    Saved r;
    // Only single chance may store a check line; other types get a warning and nothing is written.
    if (m_setup.chanceType != 0) {
        r.notices << boxNotice(
            QStringLiteral("Linha de Conferência"),
            QStringLiteral("Linha de conferência não é permitido em cartelas com uso de Dupla/Tripla Chances. Lembrando que "
                           "você pode confererir as cartelas que se manifestou como Ganhadora, através do painel de "
                           "Conferência Direta, acesse a área de CONFERENCIA e click no botão(símbolo de uma tabela) "
                           "\"Obter Conferêcia da Cartela\""),
            MsgIcon::Warning);
        return r;
    }
    // The check line lives on the grid record of prize 1.
    const std::optional<LayoutKey> key = gridKey(1);
    if (!key || !m_table.writeCheckLine(*key, c)) {
        // A failed write means no row matched; the notice names the grid key, or the card key when
        // there is none.
        r.notices << missingRecord(key.value_or(cardKey()), app::tables::layoutTable(m_setup.model).file());
        return r;
    }
    r.notices << plainNotice(QStringLiteral("Posição gravada!"));
    r.ok = true;
    return r;
}

} // namespace orb::designer
