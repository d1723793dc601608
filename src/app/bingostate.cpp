/*
 * Holds the run-wide bingo state: a global pointer to the main state, the mapping from the
 * record's model text to a model number and card table, and the datasets opened on the event
 * database. The constructor creates each dataset with a private owner object as its parent; that
 * owner is held in a unique_ptr. The first state constructed registers itself as the global one,
 * and the destructor unregisters only itself. AtivarModeloBingo reads ModeloB from tabIdent,
 * points tabcart and Tab_atual_conf at the chosen card table and sets ModeloCartela.
 * avisoBaseCartelas and totalPreparadoDoModelo both depend on that value.
 */
#include "app/bingostate.h"
#include "app/scrambler.h"
#include "app/tables.h"
#include "app/tdm.h"
#include "cards/cardmodel.h"

using namespace orb::platform;

namespace orb::app {

// Null until a state is constructed or setBingo is called.
static BingoState* g_bingo = nullptr;
BingoState* bingo() { return g_bingo; }
void setBingo(BingoState* state) { g_bingo = state; }

// Example: "75x25" gives model 25 with the card table of CardModel::forModel(25), while "75X25"
// (other case) or "75x30" gives nullopt.
std::optional<ModelInfo> modelFromText(const QString& modeloB)
{
    auto model = [](int modelo) { return ModelInfo{quint8(modelo), cards::CardModel::forModel(modelo)->cardTable()}; };
    if (modeloB.isEmpty() || modeloB == QLatin1String("75x20"))
        return model(20);
    if (modeloB == QLatin1String("75x25"))
        return model(25);
    if (modeloB == QLatin1String("75x15"))
        return model(15);
    return std::nullopt;
}

BingoState::BingoState(Tdm* tdm) : dmodule(tdm), m_owner(std::make_unique<QObject>())
{
    QObject* o = m_owner.get();
    Database* db = tdm->Database1;
    auto make = [&](const char* name) {
        auto* ds = new Dataset(db, o);
        ds->setObjectName(QString::fromLatin1(name));
        return ds;
    };
    tabIdent = make("tabIdent");
    tabIdent->setTable(tables::identifica());
    tabcart = make("tabcart");
    Tab_atual_conf = make("Tab_atual_conf");
    Tab_numcart = make("Tab_numcart");
    Query1 = make("Query1");
    tab_vend = make("tab_vend");
    tab_vend->setTable(tables::cadVendedor());
    tab_entrega = make("tab_entrega");
    tab_entrega->setTable(tables::cartEntre());
    // Only the first state constructed becomes the global one; a later state stays unregistered
    // unless setBingo is called.
    if (!g_bingo)
        g_bingo = this;
}

BingoState::~BingoState()
{
    // Clears the global only when it points here, so destroying a second state never unsets the
    // first.
    if (g_bingo == this)
        g_bingo = nullptr;
}

void BingoState::AtivarModeloBingo()
{
    auto model = modelFromText(tabIdent->text(QStringLiteral("ModeloB")));
    if (!model) {
        // An unknown text keeps the active model; with none active yet it would leave
        // no card table at all, so the standard model stands in.
        if (ModeloCartela != 0)
            return;
        model = modelFromText(QString());
    }
    // Each dataset is closed before its table changes, so neither stays open on the previous
    // model's table.
    tabcart->close();
    tabcart->setTable(model->tabela);
    Tab_atual_conf->close();
    Tab_atual_conf->setTable(model->tabela);
    // The model number and table name are set only after both datasets point at the new table;
    // cardTable() rebuilds its Table from TabelaCartelas.
    ModeloCartela = model->modelo;
    TabelaCartelas = model->tabela.file();
}

std::optional<Notice> BingoState::avisoBaseCartelas() const
{
    const char* text = nullptr;
    switch (ModeloCartela) {
    case 20:
        text = "ATENÇÃO... O sistema não identificou o Banco de Cartelas Atual para o Modelo de bingo 75x20, se o sistema Aprensatar falha, Feche o Programa e Reabra Novamente!";
        break;
    case 25:
        text = "ATENÇÃO... O sistema não identificou o Banco de Cartelas Atual para o Modelo de bingo 75x25, se o sistema Aprensentar falha, Feche o Programa e Reabra Novamente!";
        break;
    case 15:
        text = "ATENÇÃO... O sistema não identificou o Banco de Cartelas Atual para o Modelo de bingo 75x15, se o sistema Aprensentar falha, Feche o Programa e Reabra Novamente!";
        break;
    default:
        // A model of 0 or any other number gives no warning and makes no database query.
        return std::nullopt;
    }
    bool exists = false;
    try {
        exists = dmodule->Database1->tableExists(cards::CardModel::forModel(ModeloCartela)->cardTable());
    } catch (const DbError&) {
        exists = false;
    }
    if (exists)
        return std::nullopt;
    return boxNotice(QStringLiteral("ORBALUME 5"), QString::fromUtf8(text), MsgIcon::Question);
}

QString BingoState::totalPreparadoDoModelo() const
{
    // Example: model 25 reads Total_cart25, model 15 reads Total_cart15, and 20 or 0 reads
    // Total_cart. The stored text is passed through EmbaralharTexto before it is returned.
    const char* field = ModeloCartela == 25 ? "Total_cart25" : ModeloCartela == 15 ? "Total_cart15" : "Total_cart";
    return EmbaralharTexto(tabIdent->text(QString::fromLatin1(field)));
}

void BingoState::closeDatasets()
{
    for (Dataset* ds : {tabcart, tab_vend, tabIdent, tab_entrega, Tab_atual_conf, Query1})
        ds->close();
    dmodule->QY_BAIXA->close();
}

} // namespace orb::app
