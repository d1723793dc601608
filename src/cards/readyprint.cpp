#include "cards/readyprint.h"
#include "app/bingostate.h"
#include "cards/cardmodel.h"
#include "platform/services/services.h"
#include "platform/storage/database.h"
#include "platform/storage/dataset.h"

#include <QFileInfo>
#include <QImageReader>

using namespace orb::platform;
using namespace orb::app;

namespace orb::cards {

namespace {

const QString TituloOrbalume = QStringLiteral("Orbalume 5");
const QString TituloORBALUME = QStringLiteral("ORBALUME 5");
const QString MsgSemCartelas = QStringLiteral(
    "ATENÇÃO... Você não Preparou Cartelas para Gerar seu Bingo. Prepare uma Quantidade que Deseja Usar!");
const QString MsgDeAteVazio = QStringLiteral("Campo DE: e ATÉ: tem que estar com algum número");
const QString MsgAteMenor = QStringLiteral("O Campo ATÉ: obrigatoriamente tem que ser igual ou superior ao campo DE:");

void box(const QString& title, const QString& text, MsgIcon icon)
{
    services().dialogs->ask(title, text, icon, Ok, Ok);
}

void plain(const QString& text)
{
    services().dialogs->showMessage(text);
}

// A label's number; anything else counts as none.
int number(const QString& text, int fallback = 0)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

// The one way a typed card number is read: a whole number, blanks around it allowed.
std::optional<qint64> wholeNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (int i = 0; i < t.size(); ++i)
        if (!t.at(i).isDigit() && !(i == 0 && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))))
            return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok || v < -MaxCardNumber * 10LL || v > MaxCardNumber * 10LL)
        return std::nullopt;
    return v;
}

QString tipoTexto(int tipo)
{
    switch (tipo) {
    case 0: return QStringLiteral("Tradicional");
    case 1: return QStringLiteral("Chance Dupla");
    case 2: return QStringLiteral("Chance Tripla");
    default: return QStringLiteral("sem Tipo escolhido");
    }
}

const CardModel& cardModel(int modelo, const QString& tabela)
{
    if (const CardModel* m = CardModel::forTable(tabela))
        return *m;
    const CardModel* m = CardModel::forModel(modelo);
    return m ? *m : *CardModel::forModel(20);
}

// Reads one picture of a print; an empty path is no picture. A file that cannot be read
// stops the print with its name, rather than a loader's error or an empty picture.
bool loadPicture(const QString& path, const QString& role, QImage* out)
{
    *out = QImage();
    if (path.isEmpty())
        return true;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    *out = reader.read();
    if (!out->isNull())
        return true;
    plain(QStringLiteral("Não foi possível ler a imagem %1, e nada foi impresso:\n[%2]\n\n"
                         "Verifique se o arquivo existe e é uma imagem JPG, ou escolha outra imagem.")
              .arg(role, path));
    return false;
}

std::shared_ptr<report::MemoryData> rowsOf(Dataset& ds, int limit = -1)
{
    auto data = std::make_shared<report::MemoryData>(ds.fieldNames());
    const QStringList fields = ds.fieldNames();
    const int n = limit < 0 ? ds.recordCount() : qMin(limit, ds.recordCount());
    for (int rec = 1; rec <= n; ++rec) {
        QVariantList row;
        row.reserve(fields.size());
        for (const QString& f : fields)
            row << ds.valueAt(rec, f);
        data->addRow(row);
    }
    return data;
}

} // namespace

// ---- free functions ----

QString cardRangeStatement(const QString& tabela)
{
    const CardModel& m = cardModel(0, tabela);
    return QStringLiteral("SELECT * FROM %1 WHERE \"Cartela\">=? AND \"Cartela\"<=? AND \"Codigo_cab\"=? ORDER BY \"Cartela\"")
        .arg(Database::quoted(Database::tableName(m.table())));
}

QVariantList cardRangeParams(const CardRange& range)
{
    return {range.de, range.ate, 1};
}

QStringList formatosOferecidos(int tipo, int premios)
{
    if ((tipo == 0 && premios <= 6) || ((tipo == 1 || tipo == 2) && premios <= 5))
        return {QStringLiteral("A4"), QStringLiteral("A5")};
    return {QStringLiteral("A4")};
}

LayoutChoice chooseReadyLayout(int modelo, const QString& formato, int premios, int tipo, int variante)
{
    LayoutChoice c;
    const int maxA4 = modelo == 25 ? 9 : 10;
    auto pick = [&](ReadyKind kind, const QString& name) {
        if (!findReadyLayout(modelo, name))
            return;
        c.found = true;
        c.kind = kind;
        c.layout = name;
    };
    if (formato == QLatin1String("A5")) {
        if (tipo == 0 && premios >= 1 && premios <= 6)
            pick(ReadyKind::A5C1, QStringLiteral("QR_IMP_COLOR2_A%1").arg(premios));
        else if (tipo == 1 && premios >= 1 && premios <= 5)
            pick(ReadyKind::A4C2, QStringLiteral("QR_IMP_C2_A5_%1").arg(premios));
        else if (tipo == 2 && premios >= 1 && premios <= 4)
            pick(ReadyKind::A4C3, QStringLiteral("QR_IMP_C3_A5_%1").arg(premios));
    } else if (formato == QLatin1String("A4")) {
        if ((tipo == 0 && premios >= 1 && premios <= maxA4) || (premios >= 6 && premios <= maxA4))
            pick(ReadyKind::A4C1, QStringLiteral("QR_IMP_COLOR_A%1").arg(premios));
        else if ((tipo == 1 || tipo == 2) && premios >= 1 && premios <= 5) {
            const ReadyKind kind = tipo == 1 ? ReadyKind::A4C2 : ReadyKind::A4C3;
            QString name = QStringLiteral("QR_IMP_C%1_A4_%2").arg(tipo + 1).arg(premios);
            if (variante == 2)
                name += modelo == 25 && tipo == 1 && premios <= 3 ? QStringLiteral("_mod2") : QStringLiteral("_MOD2");
            pick(kind, name);
        }
    }
    if (!c.found) {
        c.refusal = QStringLiteral("Não existe Modelo Pré-pronto para esta combinação: Modelo 75X%1, Formato %2, "
                                   "%3 prêmio(s), %4. Nada foi impresso.\n\n"
                                   "Escolha outra combinação, ou crie suas cartelas em modo PERSONALIZADOR.")
                        .arg(modelo)
                        .arg(formato.isEmpty() ? QStringLiteral("não escolhido") : formato)
                        .arg(premios)
                        .arg(tipoTexto(tipo));
    }
    return c;
}

void Mostrar_cartela2(Dataset& tab_cab, Dataset& QR_CART, int modelo, const QString& tabela, const CardRange& range)
{
    const QString situacao = modelo == 25 ? QStringLiteral("Situacao25")
                           : modelo == 15 ? QStringLiteral("Situacao15")
                                          : QStringLiteral("Situacao");
    tab_cab.close();
    tab_cab.setTableName(QStringLiteral("identifica.DB"));
    tab_cab.setFilter(Database::quoted(situacao) + QStringLiteral("=?"), {QStringLiteral("Bingo Ativo")});
    tab_cab.setFiltered(true);
    tab_cab.open();
    QR_CART.close();
    QR_CART.setSql(cardRangeStatement(tabela), cardRangeParams(range));
    QR_CART.open();
}

// ---- PrintSide ----

PrintSide::PrintSide(BingoState& bingo, Database& db, ReadyHostFinder hosts)
    : m_bingo(bingo), m_db(db), m_hosts(std::move(hosts))
{
}

QString PrintSide::artField(const char* field) const
{
    Dataset* t = m_bingo.tabIdent;
    if (!t->isActive())
        t->open();
    return t->text(QString::fromLatin1(field));
}

void PrintSide::setArtField(const char* field, const QVariant& value)
{
    Dataset* t = m_bingo.tabIdent;
    if (!t->isActive())
        t->open();
    if (!t->isEditing())
        t->edit();
    t->setValue(QString::fromLatin1(field), value);
}

TipoChoice PrintSide::CMB_TIPOSelect(const PrintChoices& c)
{
    TipoChoice r;
    const int premios = number(c.totalPremio);
    if (c.tipo > 0 && premios > 5) {
        r.formatsChanged = true;
        r.clearDisposicao = true;
        box(TituloORBALUME,
            QStringLiteral("Não está Disponível criar Cartelas Dupla/Tripla chances com mais de 5 prêmios. Caso queira, "
                           "terá que trabalhar com no máximo 5 prêmios no Evento!"),
            MsgIcon::Error);
        return r;
    }
    if (c.tipo > 0) {
        const QString table = Database::quoted(Database::tableName(cardModel(c.modelo, c.tabela).table()));
        const int preparadas = number(c.totalCart);
        const int duplas = m_db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE \"A1C2\">0").arg(table)).toInt();
        const int triplas = m_db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE \"A1C3\">0").arg(table)).toInt();
        const bool faltam = (c.tipo == 1 && duplas < preparadas) || (c.tipo == 2 && triplas < preparadas);
        if (faltam) {
            const QString qual = c.tipo == 1 ? QStringLiteral("Dupla") : QStringLiteral("Tripla");
            plain(QStringLiteral("Sera necessário criar mais cartelas para uso com %1 chance. Ao lado, onde informa BANCO "
                                 "DE CARTELAS ATUAIS, informe a quantidade a acresentar...pois atualmente, para %1 Chances "
                                 "só existe criada: %2")
                      .arg(qual)
                      .arg(c.tipo == 1 ? duplas : triplas));
            r.tipoBackToTradicional = true;
            return r;
        }
    }
    r.formatsChanged = true;
    r.formatos = formatosOferecidos(c.tipo, premios);
    return r;
}

void PrintSide::Cmb_formatoCloseUp(const QString& formato)
{
    m_bingo.FormatoAtual = formato;
}

DesignerOpening PrintSide::BTN_PERSONClick(const PrintChoices& c)
{
    DesignerOpening d;
    if (c.disposicao == -1) {
        box(TituloOrbalume, QStringLiteral("Favor, escolha uma Disposição da Página!"), MsgIcon::Warning);
        return d;
    }
    if (c.formato.isEmpty()) {
        d.focusFormato = true;
        box(TituloOrbalume, QStringLiteral("Favor, escolha o formato..."), MsgIcon::Warning);
        return d;
    }
    if (c.totalCart.trimmed() == QLatin1String("0")) {
        box(TituloOrbalume, MsgSemCartelas, MsgIcon::Error);
        d.focusEdit7 = true;
        return d;
    }
    d.open = true;
    d.LBL_DISP = c.disposicao == 1 ? QStringLiteral("Horizontal") : QStringLiteral("Vertical");
    d.LBL_FORMATO = c.formato;
    d.LBL_TIPOCHANCE = c.tipo == 1 ? QStringLiteral("Dupla") : c.tipo == 2 ? QStringLiteral("Tripla") : QStringLiteral("Tradicional");
    return d;
}

ModelPanel PrintSide::BTN_MODEClick(const PrintChoices& c)
{
    ModelPanel p;
    const QString premios = c.totalPremio.trimmed();
    if (c.tipo == 2 && c.formatoIndex == 1 && premios == QLatin1String("5")) {
        box(TituloOrbalume,
            QStringLiteral("Não está Disponivel em Modelos Pré-Prontos, fazer cartelas com 5 prêmios em Formato A5 e em "
                           "Chance Tripla, devido ao tamanho das fontes usadas e falta de espaço na folha desses Modelos "
                           "Prontos...\n Mas você poderá fazê-lo em modo PERSONALIZADOR, ajustando os espaços/fontes da "
                           "forma que achar melhor."),
            MsgIcon::Error);
        return p;
    }
    if (c.totalCart.trimmed() == QLatin1String("0")) {
        box(TituloOrbalume, MsgSemCartelas, MsgIcon::Error);
        p.focusEdit7 = true;
        return p;
    }
    if (c.ativo == QLatin1String("Inativo")) {
        box(TituloOrbalume, QStringLiteral("ATENÇÃO... Seu bingo está INATIVO, prepare Cartelas para Torná-lo ativo!"),
            MsgIcon::Error);
        return p;
    }
    if (c.modelo == 25 && premios == QLatin1String("10")) {
        box(TituloOrbalume,
            QStringLiteral("Não está Disponivel em Modelos Pré-Prontos, fazer cartelas TIPO 75X25 com 10 prêmios, devido "
                           "ao tamanho das fontes usadas e falta de espaço na folha, mas você poderá fazê-lo em modo "
                           "PERSONALIZADOR, ajustando os espaços/fontes da forma que achar melhor."),
            MsgIcon::Error);
        return p;
    }
    if (c.disposicao == 1) {
        box(TituloOrbalume,
            QStringLiteral("Página com Orientação Horizontal, não está Disponivel em Modelos Prontos, somente via "
                           "Personalizador.\n\nFavor, Mude para Orientação Vertical ou Crie suas Cartelas Via Personalizador"),
            MsgIcon::Error);
        return p;
    }
    if (c.formatoIndex == -1) {
        box(TituloOrbalume, QStringLiteral("Favor, escolha o formato..."), MsgIcon::Warning);
        return p;
    }

    if (state.Panel_modelo_Tag == 0 && (c.tipo > 0 || (c.tipo == 0 && c.formato == QLatin1String("A5")))) {
        p.createWindows = true;
        state.Panel_modelo_Tag = 1;
    }
    p.open = true;
    p.label98 = c.formato;
    if (c.tipo < 0 || c.tipo > 2) {
        // The panel opens without a mock-up; only six or more prizes print without a type.
        box(TituloOrbalume, QStringLiteral("Favor, escolha o Tipo da Cartela (Tradicional, Chance Dupla ou Chance Tripla)..."),
            MsgIcon::Warning);
        return p;
    }
    p.mockup = c.tipo;
    p.cabThumb = art.ArquivosCabecalho.value(1);
    p.capaThumb = art.ArquivosCapa.value(1);
    const QString cab = artField("Art_cab"), capa = artField("Art_capa"), borda = artField("Art_borda");
    if (!cab.isEmpty() && QFileInfo::exists(cab))
        p.cabThumb = p.mockHeader = cab;
    if (!capa.isEmpty() && QFileInfo::exists(capa))
        p.capaThumb = p.prizeThumbs = capa;
    if (!borda.isEmpty() && QFileInfo::exists(borda))
        p.mockBorder = borda;
    return Num_art_gravada(p);
}

ModelPanel PrintSide::Num_art_gravada(ModelPanel p)
{
    const QString cab = artField("Art_cab"), capa = artField("Art_capa"), borda = artField("Art_borda");
    if (cab.isEmpty()) {
        state.IndiceCabecalho = 0;
        p.cabThumb = art.ArquivosCabecalho.value(0);
    } else {
        const int i = art.ArquivosCabecalho.indexOf(cab);
        if (i >= 0 && i <= 18)
            state.IndiceCabecalho = i;
    }
    if (capa.isEmpty()) {
        state.IndiceCapa = 0;
        p.capaThumb = art.ArquivosCapa.value(0);
    } else {
        const int i = art.ArquivosCapa.indexOf(capa);
        if (i >= 0 && i <= 25)
            state.IndiceCapa = i;
    }
    if (borda.isEmpty()) {
        p.bordaIndex = 0;
    } else {
        p.bordaIndex = 11;
        for (int i = 1; i <= 10 && i < art.ArquivosBorda.size(); ++i) {
            if (art.ArquivosBorda.at(i) == borda) {
                p.bordaIndex = i;
                break;
            }
        }
    }
    return p;
}

bool PrintSide::Edit3KeyDownF7(const PrintChoices& c)
{
    if (c.totalPremio.trimmed() != QLatin1String("1") || c.tipo != 0)
        return false;
    box(TituloORBALUME,
        QStringLiteral("Você ativou o Recurso para Retira o Número da Cartela do Canhoto para Impressão de 4 cartela em 1, "
                       "usando a Impressão Só dos Números.\n\nTodas as vezes que sair dessa Tela de Gerar/Imprimir, terá "
                       "que Pressionar F7 novamente para Ativar essa Condição!"),
        MsgIcon::Warning);
    state.Pop_opcao_1P_Tag = 1;
    return true;
}

// ---- pickers ----

PickerStep PrintSide::stepCab(int delta)
{
    PickerStep s;
    const int next = state.IndiceCabecalho + delta;
    if (next < 0 || next > 18) {
        s.index = state.IndiceCabecalho;
        return s;
    }
    state.IndiceCabecalho = next;
    s.moved = true;
    s.index = next;
    const QString file = art.ArquivosCabecalho.value(next);
    if (!file.isEmpty() && QFileInfo::exists(file))
        s.thumbnail = file;
    return s;
}

PickerStep PrintSide::stepCapa(int delta)
{
    PickerStep s;
    const int next = state.IndiceCapa + delta;
    if (next < 0 || next > 25) {
        s.index = state.IndiceCapa;
        return s;
    }
    state.IndiceCapa = next;
    s.moved = true;
    s.index = next;
    const QString file = art.ArquivosCapa.value(next);
    if (!file.isEmpty() && QFileInfo::exists(file))
        s.thumbnail = file;
    return s;
}

PickerStep PrintSide::img_avanca_cab() { return stepCab(+1); }
PickerStep PrintSide::img_retro_cab() { return stepCab(-1); }
PickerStep PrintSide::Image18Click() { return stepCapa(+1); }
PickerStep PrintSide::Image17Click() { return stepCapa(-1); }

ArtApplied PrintSide::Button3Click()
{
    ArtApplied a;
    const QString file = art.ArquivosCabecalho.value(state.IndiceCabecalho);
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        plain(QStringLiteral("Arquivo de Imagem de Art de Cabeçalho não foi encontrado [") + file + QLatin1Char(']'));
        return a;
    }
    if (!m_bingo.tabIdent->isActive())
        m_bingo.tabIdent->open();
    if (!m_bingo.tabIdent->isEditing())
        m_bingo.tabIdent->edit();
    if (state.IndiceCabecalho == 0)
        plain(QStringLiteral("A Art do Cabeçaho será retirada da impressão!"));
    a.applied = true;
    a.picture = state.IndiceCabecalho == 0 ? QString() : file;
    setArtField("Art_cab", a.picture.isEmpty() ? QVariant() : QVariant(a.picture));
    return a;
}

ArtApplied PrintSide::Button4Click()
{
    ArtApplied a;
    const QString file = art.ArquivosCapa.value(state.IndiceCapa);
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        plain(QStringLiteral("Arquivo de Imagem de Capa não foi encontrado [") + file + QLatin1Char(']'));
        return a;
    }
    a.applied = true;
    if (state.IndiceCapa == 0) {
        setArtField("Art_capa", QVariant());
        plain(QStringLiteral("A Capa será retirada da impressão!"));
    } else {
        setArtField("Art_capa", file);
        a.picture = file;
    }
    return a;
}

ArtApplied PrintSide::cmb_bordaSelect(int index, bool* threePictures)
{
    ArtApplied a;
    if (threePictures)
        *threePictures = true;
    if (index == 11) {
        if (threePictures)
            *threePictures = false;
        const QString file = services().dialogs->chooseOpenFile(QString(), QString(), QStringLiteral("Imagens em JPG (*.JPG *.jpg)"));
        if (file.isEmpty() || !QFileInfo::exists(file))
            return a;
        setArtField("Art_borda", file);
        a.applied = true;
        a.picture = file;
        return a;
    }
    if (index < 0 || index > 10)
        return a;
    const QString file = index == 0 ? QString() : art.ArquivosBorda.value(index);
    setArtField("Art_borda", file.isEmpty() ? QVariant() : QVariant(file));
    a.applied = true;
    a.picture = file;
    return a;
}

// ---- closing ----

void PrintSide::fecharPainelModelo(int bordaIndex)
{
    Dataset* t = m_bingo.tabIdent;
    if (!t->isActive() || !t->isEditing())
        return;
    if (bordaIndex == 0)
        t->setValue(QStringLiteral("Art_borda"), QVariant());
    t->post();
}

bool PrintSide::FormClose(const PrintChoices& c)
{
    m_bingo.TotalCartelas = c.totalCart;
    if (state.Panel_modelo_Tag != 1)
        return false;
    state.Panel_modelo_Tag = 0;
    return true;
}

// ---- printing ----

VisualizarAcao PrintSide::Button1Click(const PrintChoices& c)
{
    const QString premios = c.totalPremio.trimmed();
    if (premios == QLatin1String("1") && c.tipo == 0)
        return VisualizarAcao::MenuUmPremio;
    if (number(premios, 99) <= 5 && c.tipo > 0 && c.formato == QLatin1String("A4"))
        return VisualizarAcao::MenuVariante;
    if (ChecagemImpre(c))
        IniciarImpre_mod(c);
    return VisualizarAcao::Imprimir;
}

PrintOutcome PrintSide::IMPRIMIROMODELOCRIADO1Click(const PrintChoices& c)
{
    if (!ChecagemImpre(c))
        return {};
    return IniciarImpre_mod(c);
}

PrintOutcome PrintSide::MenuItem5Click(const PrintChoices& c)
{
    state.VarianteModelo = 1;
    return IniciarImpre_mod(c);
}

PrintOutcome PrintSide::MenuItem6Click(const PrintChoices& c)
{
    state.VarianteModelo = 2;
    return IniciarImpre_mod(c);
}

std::optional<CardRange> PrintSide::ChecagemImpre(const PrintChoices& c)
{
    if (c.de.trimmed().isEmpty() || c.ate.trimmed().isEmpty()) {
        plain(MsgDeAteVazio);
        return std::nullopt;
    }
    const auto de = wholeNumber(c.de);
    const auto ate = wholeNumber(c.ate);
    if (!de || !ate) {
        plain(QStringLiteral("Os campos DE: e ATÉ: aceitam somente números inteiros de cartela. \"%1\" não é um número "
                             "inteiro.")
                  .arg((!de ? c.de : c.ate).trimmed()));
        return std::nullopt;
    }
    if (*ate < *de) {
        plain(MsgAteMenor);
        return std::nullopt;
    }
    return CardRange{*de, *ate};
}

PrintOutcome PrintSide::IniciarImpre_mod(const PrintChoices& c)
{
    if (state.IndiceCabecalho > 0 && artField("Art_cab").isEmpty()) {
        box(TituloORBALUME,
            QStringLiteral("Você escolheu uma Imagem de Cabeçalho mas não a ativou... deverá clicar no Botao ao Lado das "
                           "setas, chamado: USAR ESSE MODELO para Ativar a Imagem de Cabeçalho Escolhida!"),
            MsgIcon::Question);
        return {};
    }
    if (state.IndiceCapa > 0 && artField("Art_capa").isEmpty()) {
        box(TituloORBALUME,
            QStringLiteral("Você escolheu uma Capa mas não a ativou... deverá clicar no Botao ao Lado das setas, chamado: "
                           "USAR ESSE MODELO para Ativar a Capa Escolhida!"),
            MsgIcon::Question);
        return {};
    }
    m_bingo.ArteCapa = artField("Art_capa");
    m_bingo.ArteBorda = artField("Art_borda");
    switch (c.modelo) {
    case 25: return Imp_ModelPronto25(c);
    case 15: return Imp_ModelPronto15(c);
    default: return Imp_ModelPronto(c);
    }
}

PrintOutcome PrintSide::Imp_ModelPronto(const PrintChoices& c) { return imprimirModelo(c, 20); }
PrintOutcome PrintSide::Imp_ModelPronto25(const PrintChoices& c) { return imprimirModelo(c, 25); }
PrintOutcome PrintSide::Imp_ModelPronto15(const PrintChoices& c) { return imprimirModelo(c, 15); }

PrintOutcome PrintSide::imprimirModelo(const PrintChoices& c, int modelo)
{
    PrintOutcome out;
    const auto range = ChecagemImpre(c);
    if (!range)
        return out;
    if (range->ate > number(c.totalCart)) {
        plain(QStringLiteral("Você está tentando imprimir uma numeração de cartela que ultrapassa ao Total Preparado para o "
                             "Bingo Ativo."));
        return out;
    }
    // The layout first: a combination without one is told, not waited for.
    const LayoutChoice choice = chooseReadyLayout(modelo, c.formato, number(c.totalPremio), c.tipo,
                                                  state.VarianteModelo == 2 ? 2 : 1);
    if (!choice.found) {
        box(TituloORBALUME, choice.refusal, MsgIcon::Warning);
        return out;
    }
    ReadyArt pictures;
    if (!loadPicture(artField("Art_cab"), QStringLiteral("de Cabeçalho"), &pictures.header)
        || !loadPicture(m_bingo.ArteBorda, QStringLiteral("da Borda"), &pictures.border)
        || !loadPicture(m_bingo.ArteCapa, QStringLiteral("da Capa"), &pictures.prize))
        return out;
    ReadyModelHost* host = m_hosts ? m_hosts(modelo, choice.kind) : nullptr;
    if (!host)
        return out;
    Mostrar_cartela2(*host->headerTable(), *host->cardQuery(), modelo, c.tabela, *range);
    if (host->cardQuery()->recordCount() == 0) {
        plain(QStringLiteral("Nenhuma cartela preparada foi encontrada de %1 até %2. Nada foi impresso.")
                  .arg(range->de)
                  .arg(range->ate));
        return out;
    }
    box(TituloORBALUME,
        QStringLiteral("Aguarde o processamento de montagem de Todas as Cartelas na Prévia...Isso pode demorar alguns "
                       "Segundos/Minutos!"),
        MsgIcon::Information);
    const ReadyLayout* layout = findReadyLayout(modelo, choice.layout);
    WaitCursor wait;
    const report::Report rep = buildReadyReport(*layout, pictures, rowsOf(*host->cardQuery()), rowsOf(*host->headerTable(), 1));
    out.printed = true;
    out.kind = choice.kind;
    out.layout = choice.layout;
    out.cards = host->cardQuery()->recordCount();
    host->preview(rep);
    return out;
}

PrintOutcome PrintSide::C1Click(const PrintChoices& c) { return imprimirMini(c, true); }
PrintOutcome PrintSide::SemNdaCartelanoCanhoto1Click(const PrintChoices& c) { return imprimirMini(c, false); }

PrintOutcome PrintSide::imprimirMini(const PrintChoices& c, bool withArt)
{
    PrintOutcome out;
    const auto range = ChecagemImpre(c);
    if (!range)
        return out;
    ReadyArt pictures;
    if (withArt) {
        m_bingo.ArteCapa = artField("Art_capa");
        const QString borda = artField("Art_borda");
        m_bingo.ArteBorda = !borda.isEmpty() && QFileInfo::exists(borda) ? borda : QString();
        if (!loadPicture(artField("Art_cab"), QStringLiteral("de Cabeçalho"), &pictures.header)
            || !loadPicture(m_bingo.ArteBorda, QStringLiteral("da Borda"), &pictures.border)
            || !loadPicture(m_bingo.ArteCapa, QStringLiteral("da Capa"), &pictures.prize))
            return out;
    }
    ReadyModelHost* host = m_hosts ? m_hosts(c.modelo, ReadyKind::A4C1) : nullptr;
    if (!host)
        return out;
    Mostrar_cartela2(*host->headerTable(), *host->cardQuery(), c.modelo, c.tabela, *range);
    if (host->cardQuery()->recordCount() == 0) {
        plain(QStringLiteral("Nenhuma cartela preparada foi encontrada de %1 até %2. Nada foi impresso.")
                  .arg(range->de)
                  .arg(range->ate));
        return out;
    }
    const QString name = withArt ? QStringLiteral("QRP_MINE_1P") : QStringLiteral("QRP_MINE_1P_SN");
    ReadyReportOptions options;
    options.stubNumber = state.Pop_opcao_1P_Tag == 0;
    WaitCursor wait;
    const report::Report rep = buildReadyReport(*findReadyLayout(c.modelo, name), pictures, rowsOf(*host->cardQuery()),
                                                rowsOf(*host->headerTable(), 1), options);
    out.printed = true;
    out.kind = ReadyKind::A4C1;
    out.layout = name;
    out.cards = host->cardQuery()->recordCount();
    host->preview(rep);
    return out;
}

} // namespace orb::cards
