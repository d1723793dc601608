/*
 * Runs the ready-made card print screen: PrintSide turns the user's choices (card type, paper
 * format, header, cover and border art, card range) into notices, panel states and, at the end, a
 * report built from a ready layout. The art pickers move indices in the shared state and write the
 * chosen files into the bingo record through setArtField, and storeArt posts that edit. Printing
 * goes from choosePrintAction to printStandard, printVariant or printMiniCards. These end in
 * print, which picks the layout with chooseReadyLayout, loads the pictures, queries the active
 * bingo record and the card range, and builds the report. In a module, art comes from package
 * files by bare name instead of stored paths, and the wait notice comes before the range checks.
 */
#include "cards/readyprint.h"
#include "app/session.h"
#include "cards/cardmodel.h"
#include "platform/services/services.h"
#include "platform/storage/database.h"
#include "platform/storage/dataset.h"

#include <QFileInfo>
#include <QSqlQuery>

using namespace orb::platform;
using namespace orb::app;

namespace orb::cards {

namespace {

// Both casings are kept because different notices use different ones as their box title.
const QString TitleOrbalume = QStringLiteral("Orbalume 5");
const QString TitleORBALUME = QStringLiteral("ORBALUME 5");
const QString MsgNoCards = QStringLiteral(
    "ATENÇÃO... Você não Preparou Cartelas para Gerar seu Bingo. Prepare uma Quantidade que Deseja Usar!");
const QString MsgRangeEmpty = QStringLiteral("Campo DE: e ATÉ: tem que estar com algum número");
const QString MsgToBelowFrom = QStringLiteral("O Campo ATÉ: obrigatoriamente tem que ser igual ou superior ao campo DE:");
// The situation value that bingoRecordParams binds, so only the active bingo's record is read.
const QString ActiveSituation = QStringLiteral("Bingo Ativo");

// The one way a typed card number is read: a whole number, blanks around it allowed.
// Digits, with a sign at most: a whole number, however large.
bool looksWhole(const QString& t)
{
    // An empty text is never whole, so a field holding only blanks is rejected once it has been
    // trimmed.
    if (t.isEmpty())
        return false;
    // A sign is allowed only at index 0 and only when more characters follow: "+7" passes, while
    // "-" alone and "1-2" fail.
    for (int i = 0; i < t.size(); ++i)
        if (!(t.at(i) >= QLatin1Char('0') && t.at(i) <= QLatin1Char('9'))
            && !(i == 0 && t.size() > 1 && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))))
            return false;
    return true;
}

// A card number as typed, within what a card number can be.
std::optional<qint64> wholeNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (!looksWhole(t))
        return std::nullopt;
    // toLongLong can still fail on digits that overflow qint64, so looksWhole passing does not
    // guarantee a value.
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    // The bound is symmetric, so a negative number inside the limit is still returned; checkRange
    // then only compares from and to.
    if (!ok || v < -MaxCardNumber || v > MaxCardNumber)
        return std::nullopt;
    return v;
}

QString typeText(int type)
{
    switch (type) {
    // The type index is the card type used across this file: 0 traditional, 1 double chance, 2
    // triple chance.
    case 0: return QStringLiteral("Tradicional");
    case 1: return QStringLiteral("Chance Dupla");
    case 2: return QStringLiteral("Chance Tripla");
    // Any other index, such as -1 when no type is picked, gives this text for the refusal message.
    default: return QStringLiteral("sem Tipo escolhido");
    }
}

const CardModel& cardModel(int modelNumber, const QString& tableName)
{
    // The table name wins over the model number. Passing 0 as the model, as cardRangeStatement
    // does, makes the table the only key.
    if (const CardModel* m = CardModel::forTable(tableName))
        return *m;
    const CardModel* m = CardModel::forModel(modelNumber);
    // A model number that is not known falls back to the 75x20 model.
    return m ? *m : *CardModel::forModel(20);
}

// The ready-made models are the 75x20, 75x25 and 75x15; anything else prints as the 75x20.
int readyModel(int modelNumber)
{
    // For example, 25 and 15 are kept, while 20, 0 or 30 all give 20.
    return modelNumber == 25 || modelNumber == 15 ? modelNumber : 20;
}

// Reads one picture of a print; an empty path is no picture. A file that cannot be read
// stops the print with its name, rather than a loader's error or an empty picture.
std::optional<Notice> loadPicture(const QString& path, const QString& role, QImage* out)
{
    *out = report::readPicture(path);
    // The image is read before the check, so *out is always overwritten. An empty path returns no
    // notice whatever the reader gives, and a non-empty path fails only when the image comes back
    // null.
    if (path.isEmpty() || !out->isNull())
        return std::nullopt;
    return plainNotice(QStringLiteral("Não foi possível ler a imagem %1, e nada foi impresso:\n[%2]\n\n"
                                      "Verifique se o arquivo existe e é uma imagem JPG, ou escolha outra imagem.")
                           .arg(role, path));
}

PrintOutcome refused(QList<Notice> notices)
{
    // An outcome that carries only notices; printed and the report keep their defaults, so the
    // caller shows the notices and prints nothing.
    PrintOutcome out;
    out.notices = std::move(notices);
    return out;
}

} // namespace

// ---- free functions ----

QString paperFormatName(PaperFormat format)
{
    switch (format) {
    case PaperFormat::A4: return QStringLiteral("A4");
    case PaperFormat::A5: return QStringLiteral("A5");
    // None falls through to the empty string, which is also what chooseFormat stores in the
    // session when no format is chosen.
    case PaperFormat::None: break;
    }
    return {};
}

// The inverse of paperFormatName: only the exact texts "A4" and "A5" match, and everything else,
// including the empty string, gives None.
PaperFormat paperFormatOf(const QString& name)
{
    if (name == QLatin1String("A4"))
        return PaperFormat::A4;
    if (name == QLatin1String("A5"))
        return PaperFormat::A5;
    return PaperFormat::None;
}

QString cardRangeStatement(const QString& tableName)
{
    const CardModel& m = cardModel(0, tableName);
    // Three positional parameters, bound by cardRangeParams in the same order: from, to, then the
    // header code.
    return QStringLiteral("SELECT * FROM %1 WHERE \"Cartela\">=? AND \"Cartela\"<=? AND \"Codigo_cab\"=? ORDER BY \"Cartela\"")
        .arg(m.cardTable().quoted());
}

QVariantList cardRangeParams(const CardRange& range)
{
    // The third value pins Codigo_cab to 1, so only cards of header code 1 are selected, inclusive
    // of both range ends.
    return {range.from, range.to, 1};
}

QString bingoRecordStatement(int modelNumber)
{
    // Each model keeps its active flag in its own column of the identifica table: 25 and 15 have
    // their own, and every other number uses the plain one.
    const QString situation = modelNumber == 25 ? QStringLiteral("Situacao25")
                           : modelNumber == 15 ? QStringLiteral("Situacao15")
                                          : QStringLiteral("Situacao");
    // Key order, as the record is browsed everywhere else.
    return QStringLiteral("SELECT * FROM %1 WHERE %2=? ORDER BY rowid LIMIT 1")
        .arg(quoteName(QStringLiteral("identifica")), quoteName(situation));
}

QVariantList bingoRecordParams()
{
    return {ActiveSituation};
}

QStringList offeredFormats(int type, int prizes)
{
    // A5 is offered for traditional cards up to 6 prizes and for double or triple up to 5. A prize
    // count of 0 passes the check too, while a type outside 0..2 gets only A4.
    if ((type == 0 && prizes <= 6) || ((type == 1 || type == 2) && prizes <= 5))
        return {QStringLiteral("A4"), QStringLiteral("A5")};
    return {QStringLiteral("A4")};
}

LayoutChoice chooseReadyLayout(int modelNumber, PaperFormat format, int prizes, int type, int variant)
{
    LayoutChoice c;
    // The 75x25 stops at 9 prizes on A4, so with that model 10 prizes finds no layout and gets the
    // refusal below.
    const int maxA4 = modelNumber == 25 ? 9 : 10;
    // pick marks the choice found only when the model really has a layout of that name, so a
    // missing name ends in the refusal rather than a dangling choice.
    auto pick = [&](ReadyKind kind, const QString& name) {
        if (!findReadyLayout(modelNumber, name))
            return;
        c.found = true;
        c.kind = kind;
        c.layout = name;
    };
    if (format == PaperFormat::A5) {
        if (type == 0 && prizes >= 1 && prizes <= 6)
            pick(ReadyKind::A5C1, QStringLiteral("QR_IMP_COLOR2_A%1").arg(prizes));
        else if (type == 1 && prizes >= 1 && prizes <= 5)
            pick(ReadyKind::A4C2, QStringLiteral("QR_IMP_C2_A5_%1").arg(prizes));
        else if (type == 2 && prizes >= 1 && prizes <= 4)
            pick(ReadyKind::A4C3, QStringLiteral("QR_IMP_C3_A5_%1").arg(prizes));
    } else if (format == PaperFormat::A4) {
        // The second clause lets 6..maxA4 prizes use the single-chance A4 layout whatever the
        // type, even with no type chosen. For example, 8 prizes with type -1 on the 75x20 gives
        // "QR_IMP_COLOR_A8".
        if ((type == 0 && prizes >= 1 && prizes <= maxA4) || (prizes >= 6 && prizes <= maxA4))
            pick(ReadyKind::A4C1, QStringLiteral("QR_IMP_COLOR_A%1").arg(prizes));
        else if ((type == 1 || type == 2) && prizes >= 1 && prizes <= 5) {
            const ReadyKind kind = type == 1 ? ReadyKind::A4C2 : ReadyKind::A4C3;
            // The chance count is type + 1. For example, type 1 with 3 prizes gives
            // "QR_IMP_C2_A4_3", and variant 2 adds a suffix, "_MOD2" in general.
            QString name = QStringLiteral("QR_IMP_C%1_A4_%2").arg(type + 1).arg(prizes);
            if (variant == 2)
                name += modelNumber == 25 && type == 1 && prizes <= 3 ? QStringLiteral("_mod2") : QStringLiteral("_MOD2");
            pick(kind, name);
        }
    }
    // The refusal names every input, so a user can see which combination lacks a ready layout.
    if (!c.found) {
        c.refusal = QStringLiteral("Não existe Modelo Pré-pronto para esta combinação: Modelo 75X%1, Formato %2, "
                                   "%3 prêmio(s), %4. Nada foi impresso.\n\n"
                                   "Escolha outra combinação, ou crie suas cartelas em modo PERSONALIZADOR.")
                        .arg(modelNumber)
                        .arg(format == PaperFormat::None ? QStringLiteral("não escolhido") : paperFormatName(format))
                        .arg(prizes)
                        .arg(typeText(type));
    }
    return c;
}

// ---- PrintSide ----

PrintSide::PrintSide(Session& session, Database& db, PrintSideOptions options)
    : m_session(session), m_db(db), m_options(std::move(options))
{
}

QString PrintSide::packageArt(const QString& bareName) const
{
    // Without a package resolver every bare name resolves to an empty path, which means no
    // picture.
    return m_options.packageFile ? m_options.packageFile(bareName) : QString();
}

ModelPanel PrintSide::packageArt(ModelPanel p) const
{
    // The package's three pictures stand for the art; a missing one leaves the built-in sample.
    const QString header = packageArt(QStringLiteral("cab.jpg"));
    const QString cover = packageArt(QStringLiteral("capa.jpg"));
    // The header fills both its thumbnail and the mock-up, and the cover fills its thumbnail and
    // the prize thumbnails.
    p.headerThumb = p.mockHeader = header;
    p.coverThumb = p.prizeThumbs = cover;
    p.mockBorder = packageArt(QStringLiteral("borda.jpg"));
    // -1 selects none of the stored border choices (0..11), since the package border is not one of
    // them.
    p.borderIndex = -1;
    return p;
}

QString PrintSide::artField(const char* field) const
{
    // The bingo record is opened on first use. Reading does not start an edit.
    Dataset* t = m_session.bingoRecord;
    if (!t->isActive())
        t->open();
    return t->text(QString::fromLatin1(field));
}

void PrintSide::setArtField(const char* field, const QVariant& value)
{
    Dataset* t = m_session.bingoRecord;
    if (!t->isActive())
        t->open();
    // Edit mode is entered only once and left open. The value reaches the database only when
    // storeArt posts it.
    if (!t->isEditing())
        t->edit();
    t->setValue(QString::fromLatin1(field), value);
}

TypeChoice PrintSide::chooseType(const PrintChoices& c)
{
    TypeChoice r;
    // An unknown prize total counts as 0, so it never trips the five-prize limit below.
    const int prizes = c.prizeTotal.value_or(0);
    if (c.type > 0 && prizes > 5) {
        r.formatsChanged = true;
        // On this refusal formatsChanged is set while formats stays empty, so the offered formats
        // are cleared along with the orientation.
        r.clearOrientation = true;
        r.notices << boxNotice(TitleORBALUME,
                               QStringLiteral("Não está Disponível criar Cartelas Dupla/Tripla chances com mais de 5 prêmios. "
                                              "Caso queira, terá que trabalhar com no máximo 5 prêmios no Evento!"),
                               MsgIcon::Error);
        return r;
    }
    if (c.type > 0) {
        const QString table = cardModel(c.modelNumber, c.tableName).cardTable().quoted();
        // A card has a second chance when A1C2 is above 0, and a third when A1C3 is. Every card in
        // the table is counted, not only the range to print.
        const int doubles = m_db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE \"A1C2\">0").arg(table)).toInt();
        const int triples = m_db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE \"A1C3\">0").arg(table)).toInt();
        // For example, 500 prepared cards with only 300 double-chance ones refuses type 1, names
        // 300 in the notice and asks the screen to reset to traditional.
        const bool missing = (c.type == 1 && doubles < c.preparedTotal) || (c.type == 2 && triples < c.preparedTotal);
        if (missing) {
            const QString which = c.type == 1 ? QStringLiteral("Dupla") : QStringLiteral("Tripla");
            r.notices << plainNotice(QStringLiteral("Sera necessário criar mais cartelas para uso com %1 chance. Ao lado, onde "
                                                    "informa BANCO DE CARTELAS ATUAIS, informe a quantidade a acresentar...pois "
                                                    "atualmente, para %1 Chances só existe criada: %2")
                                         .arg(which)
                                         .arg(c.type == 1 ? doubles : triples));
            r.typeBackToTraditional = true;
            return r;
        }
    }
    r.formatsChanged = true;
    r.formats = offeredFormats(c.type, prizes);
    return r;
}

void PrintSide::chooseFormat(PaperFormat format)
{
    m_session.paperFormat = paperFormatName(format);
}

DesignerOpening PrintSide::openDesigner(const PrintChoices& c) const
{
    DesignerOpening d;
    // The checks run in screen order: orientation, then format, then prepared cards. Only the
    // first missing choice is reported.
    if (c.orientation == -1) {
        d.notices << boxNotice(TitleOrbalume, QStringLiteral("Favor, escolha uma Disposição da Página!"), MsgIcon::Warning);
        return d;
    }
    if (c.format == PaperFormat::None) {
        d.focusFormat = true;
        d.notices << boxNotice(TitleOrbalume, QStringLiteral("Favor, escolha o formato..."), MsgIcon::Warning);
        return d;
    }
    if (c.preparedTotal == 0) {
        d.notices << boxNotice(TitleOrbalume, MsgNoCards, MsgIcon::Error);
        d.focusPrepareQuantity = true;
        return d;
    }
    d.open = true;
    return d;
}

ModelPanel PrintSide::openModelPanel(const PrintChoices& c)
{
    ModelPanel p;
    auto refuse = [&p](const QString& text, MsgIcon icon) {
        p.notices << boxNotice(TitleOrbalume, text, icon);
        return p;
    };
    // The refusals are tried in a fixed order, and the first that matches returns with the panel
    // closed. Only the module and the stand-alone screen word this message differently.
    if (c.type == 2 && c.format == PaperFormat::A5 && c.prizeTotal == 5)
        return refuse(m_options.isModule()
                          ? QStringLiteral("Não está Disponivel em Modelos Pré-Prontos, fazer cartelas com 5 prêmios em Formato A5 "
                                           "e em Chance Tripla, devido ao tamanho das fontes usadas e falta de espaço na folha...\r "
                                           "Mas você poderá fazê-lo em modo PERSONALIZADOR, ajustando os espaços/fontes da forma "
                                           "que achar melhor.")
                          : QStringLiteral("Não está Disponivel em Modelos Pré-Prontos, fazer cartelas com 5 prêmios em Formato A5 e "
                                           "em Chance Tripla, devido ao tamanho das fontes usadas e falta de espaço na folha desses "
                                           "Modelos Prontos...\n Mas você poderá fazê-lo em modo PERSONALIZADOR, ajustando os "
                                           "espaços/fontes da forma que achar melhor."),
                      MsgIcon::Error);
    if (c.preparedTotal == 0) {
        p.focusPrepareQuantity = true;
        return refuse(MsgNoCards, MsgIcon::Error);
    }
    // In a package an inactive bingo already shows no prepared cards.
    if (!c.bingoActive && !m_options.isModule())
        return refuse(QStringLiteral("ATENÇÃO... Seu bingo está INATIVO, prepare Cartelas para Torná-lo ativo!"), MsgIcon::Error);
    if (c.modelNumber == 25 && c.prizeTotal == 10)
        return refuse(QStringLiteral("Não está Disponivel em Modelos Pré-Prontos, fazer cartelas TIPO 75X25 com 10 prêmios, "
                                     "devido ao tamanho das fontes usadas e falta de espaço na folha, mas você poderá fazê-lo "
                                     "em modo PERSONALIZADOR, ajustando os espaços/fontes da forma que achar melhor."),
                      MsgIcon::Error);
    if (c.orientation == 1)
        return refuse(QStringLiteral("Página com Orientação Horizontal, não está Disponivel em Modelos Prontos, somente via "
                                     "Personalizador.\n\nFavor, Mude para Orientação Vertical ou Crie suas Cartelas Via "
                                     "Personalizador"),
                      MsgIcon::Error);
    if (c.format == PaperFormat::None)
        return refuse(QStringLiteral("Favor, escolha o formato..."), MsgIcon::Warning);

    // The extra report windows are requested only once per screen. windowClosing clears the flag
    // so the next opening asks again, and only double or triple chance, or traditional on A5,
    // needs them.
    if (state.onDemandWindows == 0 && (c.type > 0 || (c.type == 0 && c.format == PaperFormat::A5))) {
        p.createWindows = true;
        state.onDemandWindows = 1;
    }
    p.open = true;
    p.formatCaption = paperFormatName(c.format);
    // The panel still opens here, only without a mock-up, because 6 or more prizes can print with
    // no type.
    if (c.type < 0 || c.type > 2) {
        // The panel opens without a mock-up; only six or more prizes print without a type.
        p.notices << boxNotice(TitleOrbalume,
                               QStringLiteral("Favor, escolha o Tipo da Cartela (Tradicional, Chance Dupla ou Chance Tripla)..."),
                               MsgIcon::Warning);
        return p;
    }
    p.mockup = c.type;
    if (m_options.isModule())
        return packageArt(p);
    // Entry 1 of each list is the default thumbnail. It is replaced only by a stored art file that
    // still exists on disk.
    p.headerThumb = art.headerFiles.value(1);
    p.coverThumb = art.coverFiles.value(1);
    const QString header = artField("Art_cab"), cover = artField("Art_capa"), border = artField("Art_borda");
    if (!header.isEmpty() && QFileInfo::exists(header))
        p.headerThumb = p.mockHeader = header;
    if (!cover.isEmpty() && QFileInfo::exists(cover))
        p.coverThumb = p.prizeThumbs = cover;
    if (!border.isEmpty() && QFileInfo::exists(border))
        p.mockBorder = border;
    // readStoredArt then syncs the picker indices and the border choice with the record.
    return readStoredArt(p);
}

ModelPanel PrintSide::readStoredArt(ModelPanel p)
{
    const QString header = artField("Art_cab"), cover = artField("Art_capa"), border = artField("Art_borda");
    // An empty field resets the picker to 0, the no-picture entry. A stored file outside entries
    // 0..18 leaves the index unchanged.
    if (header.isEmpty()) {
        state.headerIndex = 0;
        p.headerThumb = art.headerFiles.value(0);
    } else {
        const int i = art.headerFiles.indexOf(header);
        if (i >= 0 && i <= 18)
            state.headerIndex = i;
    }
    if (cover.isEmpty()) {
        state.coverIndex = 0;
        p.coverThumb = art.coverFiles.value(0);
    } else {
        const int i = art.coverFiles.indexOf(cover);
        if (i >= 0 && i <= 25)
            state.coverIndex = i;
    }
    // Border choices: 0 is no border, 1..10 are list entries, and 11 means a file not in the list.
    // For example, a stored path not found among entries 1..10 gives 11.
    if (border.isEmpty()) {
        p.borderIndex = 0;
    } else {
        p.borderIndex = 11;
        for (int i = 1; i <= 10 && i < art.borderFiles.size(); ++i) {
            if (art.borderFiles.at(i) == border) {
                p.borderIndex = i;
                break;
            }
        }
    }
    return p;
}

StubNumberChoice PrintSide::leaveStubNumberOut(const PrintChoices& c)
{
    StubNumberChoice r;
    // The option exists only for one-prize traditional cards; any other case returns an empty
    // result with no notice.
    if (c.prizeTotal != 1 || c.type != 0)
        return r;
    r.notices << boxNotice(TitleORBALUME,
                           QStringLiteral("Você ativou o Recurso para Retira o Número da Cartela do Canhoto para Impressão de 4 "
                                          "cartela em 1, usando a Impressão Só dos Números.\n\nTodas as vezes que sair dessa "
                                          "Tela de Gerar/Imprimir, terá que Pressionar F7 novamente para Ativar essa Condição!"),
                           MsgIcon::Warning);
    // printMiniCards reads this flag: while it is 1 the stub number is left out of the
    // numbers-only mini cards.
    state.stubNumberOut = 1;
    r.stubNumberOut = true;
    return r;
}

// ---- pickers ----

PickerStep PrintSide::step(Picker picker, int delta)
{
    // One routine serves both pickers: the header picker has entries 0..18, the cover picker
    // 0..25.
    int& index = picker == Picker::Header ? state.headerIndex : state.coverIndex;
    const QStringList& files = picker == Picker::Header ? art.headerFiles : art.coverFiles;
    const int last = picker == Picker::Header ? 18 : 25;
    PickerStep s;
    const int next = index + delta;
    // A step past either end leaves the index where it is and reports moved false. For example,
    // header 18 plus one stays at 18.
    if (next < 0 || next > last) {
        s.index = index;
        return s;
    }
    index = next;
    s.moved = true;
    s.index = next;
    const QString file = files.value(next);
    // A missing file still moves the index, but no thumbnail is shown.
    if (!file.isEmpty() && QFileInfo::exists(file))
        s.thumbnail = file;
    return s;
}

PickerStep PrintSide::nextHeader() { return step(Picker::Header, +1); }
PickerStep PrintSide::previousHeader() { return step(Picker::Header, -1); }
PickerStep PrintSide::nextCover() { return step(Picker::Cover, +1); }
PickerStep PrintSide::previousCover() { return step(Picker::Cover, -1); }

ArtApplied PrintSide::applyHeaderArt()
{
    ArtApplied a;
    const QString file = art.headerFiles.value(state.headerIndex);
    // Entry 0 must also exist on disk, even though choosing it stores no picture.
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        a.notices << plainNotice(QStringLiteral("Arquivo de Imagem de Art de Cabeçalho não foi encontrado [") + file
                                 + QLatin1Char(']'));
        return a;
    }
    // The record is opened and put in edit mode before the change, matching setArtField.
    if (!m_session.bingoRecord->isActive())
        m_session.bingoRecord->open();
    if (!m_session.bingoRecord->isEditing())
        m_session.bingoRecord->edit();
    if (state.headerIndex == 0)
        a.notices << plainNotice(QStringLiteral("A Art do Cabeçaho será retirada da impressão!"));
    a.applied = true;
    // Index 0 removes the header: the field is stored as null and no picture is returned.
    a.picture = state.headerIndex == 0 ? QString() : file;
    setArtField("Art_cab", a.picture.isEmpty() ? QVariant() : QVariant(a.picture));
    return a;
}

ArtApplied PrintSide::applyCoverArt()
{
    ArtApplied a;
    const QString file = art.coverFiles.value(state.coverIndex);
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        a.notices << plainNotice(QStringLiteral("Arquivo de Imagem de Capa não foi encontrado [") + file + QLatin1Char(']'));
        return a;
    }
    a.applied = true;
    // Index 0 stores null, so the cover is left out of the print.
    if (state.coverIndex == 0) {
        setArtField("Art_capa", QVariant());
        a.notices << plainNotice(QStringLiteral("A Capa será retirada da impressão!"));
    } else {
        setArtField("Art_capa", file);
        a.picture = file;
    }
    return a;
}

ArtApplied PrintSide::applyBorder(int index, const QString& chosenFile)
{
    ArtApplied a;
    // 11 is a file the user picked outside the list. It changes only the current mock-up, and a
    // missing file changes nothing.
    if (index == 11) {
        a.allMockups = false;
        if (chosenFile.isEmpty() || !QFileInfo::exists(chosenFile))
            return a;
        setArtField("Art_borda", chosenFile);
        a.applied = true;
        a.picture = chosenFile;
        return a;
    }
    // Indices outside 0..11 leave the record and the result untouched.
    if (index < 0 || index > 10)
        return a;
    // Index 0 stores null, and so does a list entry that is empty.
    const QString file = index == 0 ? QString() : art.borderFiles.value(index);
    setArtField("Art_borda", file.isEmpty() ? QVariant() : QVariant(file));
    a.applied = true;
    a.picture = file;
    return a;
}

// ---- closing ----

void PrintSide::storeArt(int borderIndex)
{
    Dataset* t = m_session.bingoRecord;
    // Only an edit started by setArtField or the apply methods is posted; otherwise nothing is
    // written.
    if (!t->isActive() || !t->isEditing())
        return;
    // Border choice 0 is written as null just before the post.
    if (borderIndex == 0)
        t->setValue(QStringLiteral("Art_borda"), QVariant());
    t->post();
}

bool PrintSide::windowClosing(const PrintChoices& c)
{
    // The prepared total is kept in the session as text whether or not windows were created.
    m_session.preparedTotal = QString::number(c.preparedTotal);
    if (state.onDemandWindows != 1)
        return false;
    // True only when openModelPanel asked for the extra windows, so the caller can close them. The
    // flag is cleared so it is reported once.
    state.onDemandWindows = 0;
    return true;
}

// ---- printing ----

PrintButtonResult PrintSide::choosePrintAction(const PrintChoices& c)
{
    PrintButtonResult v;
    // One-prize traditional cards go to their own menu of mini-card and standard prints.
    if (c.prizeTotal == 1 && c.type == 0) {
        v.action = PrintAction::OnePrizeMenu;
        return v;
    }
    // An unknown prize total counts as 99 here, so it never opens the variant menu.
    if (c.prizeTotal.value_or(99) <= 5 && c.type > 0 && c.format == PaperFormat::A4) {
        v.action = PrintAction::VariantMenu;
        return v;
    }
    // The module checks the range and the prepared total here, before printModel shows its wait
    // notice. printModel then checks both again.
    if (m_options.isModule()) {
        // The module checks the range against the prepared cards before its notice.
        RangeCheck range = checkRange(c);
        if (!range.range)
            v.print = refused(std::move(range.notices));
        else if (range.range->to > c.preparedTotal)
            v.print = refused({plainNotice(QStringLiteral("Você está tentando imprimir uma numeração de cartela que ultrapassa "
                                                          "ao Total Preparado para o Bingo Ativo."))});
        else
            v.print = printModel(c);
        return v;
    }
    v.print = printStandard(c);
    return v;
}

PrintOutcome PrintSide::printStandard(const PrintChoices& c)
{
    // Inside a module printModel does its own checks after the wait notice, so none are done here.
    if (m_options.isModule())
        return printModel(c); // the filler's own checks, after the notice
    // Outside a module a bad range is refused here. printModel repeats the check, so the result is
    // the same.
    RangeCheck range = checkRange(c);
    if (!range.range)
        return refused(std::move(range.notices));
    return printModel(c);
}

PrintOutcome PrintSide::printVariant(const PrintChoices& c, int variant)
{
    // The variant stays in the shared state. printModel maps any value other than 2 to 1.
    state.modelVariant = variant;
    return printModel(c);
}

RangeCheck PrintSide::checkRange(const PrintChoices& c) const
{
    RangeCheck r;
    // Either field blank, after trimming, gives the same message.
    if (c.from.trimmed().isEmpty() || c.to.trimmed().isEmpty()) {
        r.notices << plainNotice(MsgRangeEmpty);
        return r;
    }
    const auto from = wholeNumber(c.from);
    const auto to = wholeNumber(c.to);
    if (!from || !to) {
        // Only the first bad field is named: from is checked before to.
        const QString typed = (!from ? c.from : c.to).trimmed();
        // A number beyond a card's six digits is a number all the same: the limit is what to say.
        r.notices << plainNotice(looksWhole(typed)
                                     ? QStringLiteral("Os campos DE: e ATÉ: aceitam números de cartela de no máximo %1. \"%2\" passa "
                                                      "desse limite.")
                                           .arg(MaxCardNumber)
                                           .arg(typed)
                                     : QStringLiteral("Os campos DE: e ATÉ: aceitam somente números inteiros de cartela. \"%1\" "
                                                      "não é um número inteiro.")
                                           .arg(typed));
        return r;
    }
    // Equal ends are allowed: from 7 to 7 prints one card.
    if (*to < *from) {
        r.notices << plainNotice(MsgToBelowFrom);
        return r;
    }
    r.range = CardRange{*from, *to};
    return r;
}

PrintOutcome PrintSide::printModel(const PrintChoices& c)
{
    const bool module = m_options.isModule();
    QList<Notice> notices;
    // In a module the wait notice goes first in the list, so it shows before any refusal that
    // follows.
    if (module) {
        // The notice comes first, then the package's art and the range.
        notices << boxNotice(TitleORBALUME,
                             QStringLiteral("Aguarde o processamento de montagem de Todas as Cartelas na Prévia...Isso pode "
                                            "demorar alguns Segundos/Minutos!"),
                             MsgIcon::Information);
        m_session.coverArt = packageArt(QStringLiteral("capa.jpg"));
        m_session.borderArt = packageArt(QStringLiteral("borda.jpg"));
    } else {
        // A header or cover picked in the picker but not applied has no stored path yet, so
        // printing is refused until it is applied.
        if (state.headerIndex > 0 && artField("Art_cab").isEmpty())
            return refused({boxNotice(TitleORBALUME,
                                      QStringLiteral("Você escolheu uma Imagem de Cabeçalho mas não a ativou... deverá clicar no "
                                                     "Botao ao Lado das setas, chamado: USAR ESSE MODELO para Ativar a Imagem de "
                                                     "Cabeçalho Escolhida!"),
                                      MsgIcon::Question)});
        if (state.coverIndex > 0 && artField("Art_capa").isEmpty())
            return refused({boxNotice(TitleORBALUME,
                                      QStringLiteral("Você escolheu uma Capa mas não a ativou... deverá clicar no Botao ao Lado das "
                                                     "setas, chamado: USAR ESSE MODELO para Ativar a Capa Escolhida!"),
                                      MsgIcon::Question)});
        m_session.coverArt = artField("Art_capa");
        m_session.borderArt = artField("Art_borda");
    }

    RangeCheck range = checkRange(c);
    // The notices gathered so far are kept ahead of the refusal, so in a module the wait notice
    // still comes first.
    if (!range.range)
        return refused(notices + range.notices);
    // A range that reaches past the prepared total is refused. Only the upper end is compared.
    if (range.range->to > c.preparedTotal)
        return refused(notices << plainNotice(QStringLiteral("Você está tentando imprimir uma numeração de cartela que "
                                                             "ultrapassa ao Total Preparado para o Bingo Ativo.")));
    ReadyPrintRequest request;
    request.modelNumber = readyModel(c.modelNumber);
    request.tableName = c.tableName;
    request.range = *range.range;
    request.format = c.format;
    request.type = c.type;
    request.prizes = c.prizeTotal.value_or(0);
    // Anything but an explicit 2 prints variant 1. Only chooseReadyLayout reads this value, and
    // only for double and triple chance on A4.
    request.variant = state.modelVariant == 2 ? 2 : 1;
    // In a module the record's header is a bare name, resolved through the package.
    request.header = module ? packageArt(artField("Art_cab")) : artField("Art_cab");
    request.border = m_session.borderArt;
    request.cover = m_session.coverArt;
    if (module) {
        // The module already put its wait notice first, so print must not add a second one.
        request.waitNotice = false; // told above, before the art
        request.stubNumberCentred = true;
    }
    PrintOutcome out = print(request);
    // printModel's notices come before those of print.
    out.notices = notices + out.notices;
    return out;
}

PrintOutcome PrintSide::printMiniCards(const PrintChoices& c, bool withArt)
{
    // No check against the prepared total is made for mini cards. Cards missing from the range
    // just come back empty from the query in print.
    RangeCheck range = checkRange(c);
    if (!range.range)
        return refused(std::move(range.notices));
    ReadyPrintRequest request;
    request.modelNumber = readyModel(c.modelNumber);
    request.tableName = c.tableName;
    request.range = *range.range;
    request.mini = withArt ? MiniCards::WithArt : MiniCards::NumbersOnly;
    // The stub number prints unless leaveStubNumberOut was used on this screen.
    request.stubNumber = state.stubNumberOut == 0;
    if (withArt && m_options.isModule()) {
        // The record names the package's pictures by bare name; a missing one prints without it.
        m_session.coverArt = packageArt(artField("Art_capa"));
        m_session.borderArt = packageArt(artField("Art_borda"));
        request.header = packageArt(artField("Art_cab"));
        request.border = m_session.borderArt;
        request.cover = m_session.coverArt;
    } else if (withArt) {
        m_session.coverArt = artField("Art_capa");
        const QString border = artField("Art_borda");
        // Outside a module only the border is checked on disk. A header or cover path that cannot
        // be read is refused later in print.
        m_session.borderArt = !border.isEmpty() && QFileInfo::exists(border) ? border : QString();
        request.header = artField("Art_cab");
        request.border = m_session.borderArt;
        request.cover = m_session.coverArt;
    }
    return print(request);
}

PrintOutcome PrintSide::print(const ReadyPrintRequest& request) const
{
    const int modelNumber = readyModel(request.modelNumber);
    const bool mini = request.mini != MiniCards::None;
    // The layout first: a combination without one is told, not waited for.
    LayoutChoice choice;
    // Mini cards use fixed layout names, so their kind stays at its default value.
    if (mini) {
        choice.found = true;
        choice.layout = request.mini == MiniCards::WithArt ? QStringLiteral("QRP_MINE_1P") : QStringLiteral("QRP_MINE_1P_SN");
    } else {
        choice = chooseReadyLayout(modelNumber, request.format, request.prizes, request.type, request.variant);
        if (!choice.found)
            return refused({boxNotice(TitleORBALUME, choice.refusal, MsgIcon::Warning)});
    }
    // chooseReadyLayout reports found only for a name findReadyLayout knows. For mini cards the
    // model must carry both fixed names.
    const ReadyLayout* layout = findReadyLayout(modelNumber, choice.layout);
    Q_ASSERT(layout);

    ReadyArt pictures;
    // Numbers-only mini cards load no pictures at all.
    if (request.mini != MiniCards::NumbersOnly) {
        const std::pair<const QString*, QImage*> files[] = {
            {&request.header, &pictures.header}, {&request.border, &pictures.border}, {&request.cover, &pictures.prize}};
        const QString roles[] = {QStringLiteral("de Cabeçalho"), QStringLiteral("da Borda"), QStringLiteral("da Capa")};
        // Pictures load in the order header, border, cover. The first unreadable file stops the
        // print with its role and path.
        for (int i = 0; i < 3; ++i)
            if (auto refusal = loadPicture(*files[i].first, roles[i], files[i].second))
                return refused({*refusal});
    }

    // The bingo record comes from the model's active-situation column, and the cards come from the
    // table chosen by tableName.
    QSqlQuery record = m_db.exec(bingoRecordStatement(modelNumber), bingoRecordParams());
    const std::shared_ptr<report::MemoryData> bingoRecord = report::MemoryData::fromQuery(record);
    QSqlQuery cardRows = m_db.exec(cardRangeStatement(request.tableName), cardRangeParams(request.range));
    const std::shared_ptr<report::MemoryData> cards = report::MemoryData::fromQuery(cardRows);
    // A range with no matching prepared cards is refused with its bounds, for example "de 600 até
    // 700", and no report is built.
    if (cards->rowCount() == 0)
        return refused({plainNotice(QStringLiteral("Nenhuma cartela preparada foi encontrada de %1 até %2. Nada foi impresso.")
                                        .arg(request.range.from)
                                        .arg(request.range.to))});

    PrintOutcome out;
    // The wait notice is added only for standard prints that did not already show it.
    if (!mini && request.waitNotice)
        out.notices << boxNotice(TitleORBALUME,
                                 QStringLiteral("Aguarde o processamento de montagem de Todas as Cartelas na Prévia...Isso pode "
                                                "demorar alguns Segundos/Minutos!"),
                                 MsgIcon::Information);
    ReadyReportOptions options;
    options.stubNumber = request.stubNumber;
    options.stubNumberCentred = request.stubNumberCentred;
    // The scoped wait object lives until the function returns, so it covers the report build.
    WaitCursor wait;
    out.report = buildReadyReport(*layout, pictures, cards, bingoRecord, options);
    out.printed = true;
    out.kind = choice.kind;
    out.layout = choice.layout;
    // The count is the number of rows the range query returned, which can be fewer than to - from
    // + 1 when cards are missing.
    out.cards = cards->rowCount();
    return out;
}

} // namespace orb::cards
