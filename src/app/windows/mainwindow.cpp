#include "app/windows/mainwindow.h"
#include "app/programfolder.h"
#include "app/tdm.h"
#include "app/windows/art.h"
#include "app/windows/windowregistry.h"
#include "platform/services/notice.h"
#include "platform/text/dates.h"
#include "platform/widgets/elidedlabel.h"
#include "platform/widgets/firstshow.h"
#include "platform/widgets/menubutton.h"
#include "platform/widgets/spoken.h"
#include "platform/widgets/windowrole.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QMenuBar>
#include <QShortcut>
#include <QWindow>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::app {

namespace {

// The main window is a plain widget drawn without a frame, which Qt presents as a nameless
// filler: a screen reader would not say which window the operator is in. It is a window, named
// by its title.
class MainWindowAccessible : public QAccessibleWidget {
public:
    explicit MainWindowAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Window) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return widget()->windowTitle();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* mainWindowAccessible(const QString&, QObject* o)
{
    if (auto* w = qobject_cast<TForm1*>(o))
        return new MainWindowAccessible(w);
    return nullptr;
}

} // namespace

static TForm1* g_form1 = nullptr;
TForm1* Form1() { return g_form1; }

static const char* const VideoAulasUrl = "https://orbalume.example.com/video-aulas";
static const char* const DownloadUrl = "https://orbalume.example.com/download";

TForm1::TForm1(Tdm* tdm, QWidget* parent, MainWindowOptions options)
    : QWidget(parent), BingoState(tdm), m_options(std::move(options))
{
    g_form1 = this;
    setBingo(this);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("ORBALUME 5.0"));
    answerWith<MainWindowAccessible>(this, mainWindowAccessible);
    // Every window opened from here is heard by its title and focus, not read whole.
    widgets::hearWorkWindowsAsWindows();
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(1015, 688);
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildUi();
    if (m_options.isModule())
        buildModuleVariant();
    connect(tabIdent, &Dataset::afterPost, this, &TForm1::tabIdentAfterPost);
    connect(tabIdent, &Dataset::afterEdit, this, &TForm1::tabIdentAfterEdit);
    connect(tab_vend, &Dataset::beforeScroll, this, &TForm1::tab_vendBeforeScroll);
    connect(Query1, &Dataset::afterPost, this, &TForm1::Query1AfterPost);
    connect(Query1, &Dataset::editError, this, &TForm1::Query1EditError);
    connect(tab_entrega, &Dataset::afterDelete, this, &TForm1::tab_entregaAfterDelete);
    FormCreate();
}

TForm1::~TForm1()
{
    if (g_form1 == this)
        g_form1 = nullptr;
    if (bingo() == this)
        setBingo(nullptr);
}

void TForm1::buildUi()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    IMG_FUNDO = new QLabel(this);
    IMG_FUNDO->setObjectName(QStringLiteral("IMG_FUNDO"));
    IMG_FUNDO->setGeometry(rect());
    IMG_FUNDO->setPixmap(backgroundPixmap(size()));
    IMG_FUNDO->setAttribute(Qt::WA_TransparentForMouseEvents);

    Panel1_fundo = new QWidget(this);
    Panel1_fundo->setObjectName(QStringLiteral("Panel1_fundo"));
    Panel1_fundo->setGeometry(20, 120, 975, 540);

    struct L { ImageButton** ptr; const char* name; const char* title; const char* glyph; QColor colour; };
    const L launchers[] = {
        {&img_cadastro, "img_cadastro", "Cadastro do Bingo", "B", QColor(30, 110, 200)},
        {&img_gerar, "img_gerar", "Gerar e Imprimir Cartelas", "75", QColor(20, 150, 90)},
        {&img_confe, "img_confe", "Conferência", "✓", QColor(200, 120, 20)},
        {&img_validar, "img_validar", "Validar Cartelas Vendidas", "V", QColor(140, 60, 180)},
        {&img_sorteio, "img_sorteio", "Sorteio Eletrônico", "?", QColor(200, 40, 60)},
        {&img_vendedores, "img_vendedores", "Vendedores", "☺", QColor(40, 140, 160)},
        {&img_baixa, "img_baixa", "Baixa das Cartelas", "↩", QColor(120, 120, 40)},
        {&img_caixa, "img_caixa", "Controle de Caixa", "$", QColor(30, 130, 60)},
        {&img_rifa, "img_rifa", "Rifas", "R", QColor(170, 80, 40)},
        {&img_anota, "img_anota", "Anotações", "✎", QColor(90, 90, 140)},
    };
    auto* grid = new QGridLayout(Panel1_fundo);
    grid->setContentsMargins(0, 40, 0, 0);
    grid->setSpacing(12);
    int i = 0;
    for (const L& l : launchers) {
        auto* b = new ImageButton(Panel1_fundo);
        b->setObjectName(QString::fromLatin1(l.name));
        b->setPixmap(launcherPixmap(QString::fromUtf8(l.title), QString::fromUtf8(l.glyph), l.colour));
        b->setAlignment(Qt::AlignCenter);
        b->setFocusPolicy(Qt::StrongFocus);
        b->setAccessibleName(QString::fromUtf8(l.title));
        *l.ptr = b;
        grid->addWidget(b, i / 5, i % 5);
        ++i;
    }
    img_anota->setToolTip(QStringLiteral("Abrir Bloco de Anotações"));
    img_anota->setProperty("toolTipDisponivel", img_anota->toolTip());

    Label1 = new QLabel(QStringLiteral("&& Rifas"), Panel1_fundo);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setText(QStringLiteral("& Rifas")); // the doubled ampersand of the caption shows as one
    Label1->setStyleSheet(QStringLiteral("color: white; font: bold 10pt 'Liberation Sans';"));
    grid->addWidget(Label1, 2, 3, Qt::AlignHCenter | Qt::AlignTop);

    // Menu bar: two labels on black rounded shapes.
    auto makeShape = [this](const char* name, QRect r) {
        auto* s = new ShapeFrame(this);
        s->setObjectName(QString::fromLatin1(name));
        s->setGeometry(r);
        s->setMouseTracking(true);
        s->setStyleSheet(QStringLiteral("background: black; border-radius: 8px;"));
        return s;
    };
    sh_lbl_manu = makeShape("sh_lbl_manu", QRect(680, 76, 320, 36));
    Shape13 = makeShape("Shape13", QRect(690, 80, 130, 28));
    Shape15 = makeShape("Shape15", QRect(840, 80, 90, 28));
    auto makeMenuLabel = [this](const char* name, const QString& text, QRect r) {
        auto* l = new ImageButton(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setText(text);
        l->setGeometry(r);
        l->setAlignment(Qt::AlignCenter);
        l->setMouseTracking(true);
        l->setFocusPolicy(Qt::StrongFocus);
        l->setAccessibleName(text);
        QFont f(QStringLiteral("Arial"), 11, QFont::Bold);
        l->setFont(f);
        setLabelColour(l, Qt::white);
        return l;
    };
    LBL_MANUT = makeMenuLabel("LBL_MANUT", QStringLiteral("Manutenção"), QRect(690, 80, 130, 28));
    LBL_AJUDA = makeMenuLabel("LBL_AJUDA", QStringLiteral("Ajuda"), QRect(840, 80, 90, 28));

    auto* gerCaption = new QLabel(QStringLiteral("Gerenciando:"), this);
    gerCaption->setObjectName(QStringLiteral("LBL_GER_CAPTION"));
    gerCaption->setGeometry(20, 82, 100, 24);
    gerCaption->setStyleSheet(QStringLiteral("color: silver; font: bold 10pt 'Liberation Sans';"));
    LBL_GER = new ElidedLabel(QStringLiteral("Evento Bingo Padrão"), this);
    LBL_GER->setObjectName(QStringLiteral("LBL_GER"));
    LBL_GER->setGeometry(120, 82, 540, 24);
    LBL_GER->setStyleSheet(QStringLiteral("color: yellow; font: bold 10pt 'Liberation Sans';"));

    Panel18 = new QWidget(this);
    Panel18->setObjectName(QStringLiteral("Panel18"));
    Panel18->setGeometry(955, 12, 48, 48);
    IMG_FECHAR = new ImageButton(Panel18);
    IMG_FECHAR->setObjectName(QStringLiteral("IMG_FECHAR"));
    IMG_FECHAR->setPixmap(closePixmap());
    IMG_FECHAR->setGeometry(4, 4, 40, 40);
    IMG_FECHAR->setToolTip(QStringLiteral("Fechar Programa"));
    IMG_FECHAR->setAccessibleName(IMG_FECHAR->toolTip());
    IMG_FECHAR->setFocusPolicy(Qt::StrongFocus);
    // The launchers in the order they are seen, then the menu bar and the close picture.
    QWidget* previous = nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{img_cadastro, img_gerar, img_confe, img_validar, img_sorteio,
                                                      img_vendedores, img_baixa, img_caixa, img_rifa, img_anota, LBL_MANUT,
                                                      LBL_AJUDA, IMG_FECHAR}) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    // The menu bar is reached as a menu bar is: F10 opens its first menu, Alt and the initial each.
    const std::pair<QKeySequence, void (TForm1::*)()> keys[] = {{QKeySequence(Qt::Key_F10), &TForm1::LBL_MANUTClick},
                                                                {QKeySequence(Qt::ALT | Qt::Key_M), &TForm1::LBL_MANUTClick},
                                                                {QKeySequence(Qt::ALT | Qt::Key_A), &TForm1::LBL_AJUDAClick}};
    for (const auto& [key, handler] : keys) {
        if (m_options.isModule() && handler == &TForm1::LBL_MANUTClick)
            continue; // the module has no maintenance menu
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, handler);
    }

    RxPopupMenu1 = new QMenu(this);
    RxPopupMenu1->setObjectName(QStringLiteral("RxPopupMenu1"));
    auto addItem = [](QMenu* m, const char* name, const QString& text) {
        QAction* a = m->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    connect(addItem(RxPopupMenu1, "BackupRestaurao1", QStringLiteral("Efetur Backup ( Cópia Seguro )")),
            &QAction::triggered, this, &TForm1::BackupRestaurao1Click);
    connect(addItem(RxPopupMenu1, "EfetuarRestauraoViacpiaSeguro1", QStringLiteral("Efetuar Restauração ( Via cópia Seguro )")),
            &QAction::triggered, this, &TForm1::EfetuarRestauraoViacpiaSeguro1Click);
    RxPopupMenu1->addSeparator();
    DesabilitarusodeMenosPontos1 = addItem(RxPopupMenu1, "DesabilitarusodeMenosPontos1", QStringLiteral("Desabilitar uso de Menos Pontos"));
    connect(DesabilitarusodeMenosPontos1, &QAction::triggered, this, &TForm1::DesabilitarusodeMenosPontos1Click);
    QAction* retirar = addItem(RxPopupMenu1, "RetirarCartelasNoValidadasdoSorteio1", QStringLiteral("Retirar Cartelas Não Validadas do Sorteio"));
    retirar->setVisible(false);
    RxPopupMenu1->addSeparator();
    connect(addItem(RxPopupMenu1, "GerenciarmaisdeumBingo1", QStringLiteral("Gerenciar mais de um  Bingo")),
            &QAction::triggered, this, &TForm1::GerenciarmaisdeumBingo1Click);
    RxPopupMenu1->addSeparator();
    connect(addItem(RxPopupMenu1, "Sair1", QStringLiteral("Sair")), &QAction::triggered, this, &TForm1::Sair1Click);

    RxPopupMenu3 = new QMenu(this);
    RxPopupMenu3->setObjectName(QStringLiteral("RxPopupMenu3"));
    // A screen reader names the menu it enters by the label of the bar that opened it.
    RxPopupMenu1->setAccessibleName(LBL_MANUT->text());
    RxPopupMenu3->setAccessibleName(LBL_AJUDA->text());
    connect(addItem(RxPopupMenu3, "Comousar1", QStringLiteral("Manual de Ajuda")), &QAction::triggered, this, &TForm1::Comousar1Click);
    connect(addItem(RxPopupMenu3, "BaixarVideoAulas1", QStringLiteral("Ajuda com Video Aulas")), &QAction::triggered, this, &TForm1::BaixarVideoAulas1Click);
    connect(addItem(RxPopupMenu3, "Sobre1", QStringLiteral("Sobre")), &QAction::triggered, this, &TForm1::Sobre1Click);
    // The painted labels are the bar the eye sees; this bar, out of sight, is the one a screen
    // reader finds: a popup belongs to no window of its own, and only a menu hung on a menu bar
    // is reported inside the main window. Without it, the main window's reactivation as the
    // popup opens is heard as leaving the menu.
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("BarraMenus"));
    RxPopupMenu1->setTitle(LBL_MANUT->text());
    RxPopupMenu3->setTitle(LBL_AJUDA->text());
    bar->addMenu(RxPopupMenu1);
    bar->addMenu(RxPopupMenu3);
    bar->setGeometry(0, 0, 0, 0);
    bar->lower();

    connect(img_cadastro, &ImageButton::clicked, this, &TForm1::img_cadastroClick);
    connect(img_gerar, &ImageButton::clicked, this, &TForm1::img_gerarClick);
    connect(img_confe, &ImageButton::clicked, this, &TForm1::img_confeClick);
    connect(img_validar, &ImageButton::clicked, this, &TForm1::img_validarClick);
    connect(img_baixa, &ImageButton::clicked, this, &TForm1::img_baixaClick);
    connect(img_caixa, &ImageButton::clicked, this, &TForm1::img_caixaClick);
    connect(img_vendedores, &ImageButton::clicked, this, &TForm1::img_vendedoresClick);
    connect(img_sorteio, &ImageButton::clicked, this, &TForm1::img_sorteioClick);
    connect(img_anota, &ImageButton::clicked, this, &TForm1::img_anotaClick);
    connect(img_rifa, &ImageButton::clicked, this, &TForm1::img_rifaClick);
    connect(IMG_FECHAR, &ImageButton::clicked, this, &TForm1::IMG_FECHARClick);
    connect(LBL_MANUT, &ImageButton::clicked, this, &TForm1::LBL_MANUTClick);
    connect(LBL_AJUDA, &ImageButton::clicked, this, &TForm1::LBL_AJUDAClick);
    connect(LBL_MANUT, &ImageButton::mouseMoved, this, &TForm1::LBL_MANUTMouseMove);
    connect(LBL_AJUDA, &ImageButton::mouseMoved, this, &TForm1::LBL_AJUDAMouseMove);
    for (ShapeFrame* s : {sh_lbl_manu, Shape13, Shape15})
        connect(s, &ShapeFrame::mouseMoved, this, &TForm1::RestaurarCorMenus);
    refreshLaunchers();
}

void TForm1::buildModuleVariant()
{
    // "Manutenção" stays in the bar, dark and deaf: the module keeps no backups or events.
    LBL_MANUT->disconnect(this);
    LBL_MANUT->setFocusPolicy(Qt::NoFocus);
    LBL_MANUT->setCursor(Qt::ArrowCursor);
    LBL_MANUT->setAccessibleDescription(QStringLiteral("Não disponível no Módulo Compacto de Impressão"));
    setLabelColour(LBL_MANUT, QColor(InertMenuColour));
    setLabelColour(LBL_AJUDA, QColor(Qt::lightGray)); // as designed; the first pass over the bar whitens it
    for (const char* name : {"Comousar1", "BaixarVideoAulas1"})
        delete RxPopupMenu3->findChild<QAction*>(QString::fromLatin1(name));
    // No events here: the event line gives way to the contact line.
    LBL_GER->hide();
    if (auto* caption = LBL_GER->parentWidget()->findChild<QLabel*>(QStringLiteral("LBL_GER_CAPTION")))
        caption->hide();
    LBL_CONTATO = new QLabel(m_options.contactLine, this);
    LBL_CONTATO->setObjectName(QStringLiteral("LBL_CONTATO"));
    LBL_CONTATO->setGeometry(20, 662, 400, 20);
    LBL_CONTATO->setStyleSheet(QStringLiteral("color: silver; font: bold 9pt 'Arial';"));
}

void TForm1::connectModuleFolder()
{
    // The package folder is the module's only data: the program folder's database stays shut.
    Tdm::connectTo(dmodule->Database1, m_options.moduleFolder);
}

void TForm1::refreshLaunchers()
{
    const std::pair<ImageButton*, const char*> map[] = {
        {img_cadastro, "TForm_cadastro"}, {img_gerar, "TForm_gerar_imp"}, {img_confe, "VerificationWindow"},
        {img_validar, "TForm_validar"}, {img_baixa, "TForm_baixa"}, {img_caixa, "TForm_caixa"},
        {img_vendedores, "TForm_vendedor"}, {img_sorteio, "TForm_sorteio"}, {img_anota, "TForm_anota"},
        {img_rifa, "RaffleWindow"}};
    for (const auto& [button, name] : map) {
        const bool available = isWindowRegistered(QString::fromLatin1(name));
        button->setEnabled(available);
        button->setGraphicsEffect(nullptr);
        // A launcher that does nothing here says which feature is missing.
        const QString missing = button->accessibleName() + QStringLiteral(": Recurso não disponível nesta versão");
        button->setToolTip(available ? button->property("toolTipDisponivel").toString() : missing);
        button->setAccessibleDescription(available ? QString() : missing);
    }
    const auto setAction = [this](const char* name, const char* window) {
        if (auto* a = findChild<QAction*>(QString::fromLatin1(name)))
            a->setEnabled(isWindowRegistered(QString::fromLatin1(window)));
    };
    setAction("BackupRestaurao1", "TForm_backRest");
    setAction("EfetuarRestauraoViacpiaSeguro1", "TForm_backRest");
    setAction("GerenciarmaisdeumBingo1", "TForm_Gerencia");
}

void TForm1::setLabelColour(QLabel* label, QColor c)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, c);
    label->setPalette(p);
}

QString TForm1::menosPontosCaption(bool enabled)
{
    return enabled ? QStringLiteral("Desabilitar uso de Menos Pontos") : QStringLiteral("Habilitar uso de Menos Pontos");
}

void TForm1::FormCreate()
{
    if (m_options.isModule()) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect s = screen->geometry();
            move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2 - 20);
        }
        try {
            connectModuleFolder();
        } catch (const std::exception& e) {
            services().dialogs->showMessage(QString::fromStdString(e.what()) + QStringLiteral(". Se necessário Reinstale o programa, baixando em ")
                                            + QString::fromLatin1(DownloadUrl));
        }
        return;
    }
    try {
        const QString program = programFolder();
        Tdm::connectTo(dmodule->Database2, program);
        dmodule->TAB_GER->open();
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect s = screen->geometry();
            move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2 - 20);
        }
        Tdm::connectTo(dmodule->Database1, eventFolder(dmodule->PastaEvento));
        dmodule->TAB_GER->close();
        dmodule->TAB_GER->open();
        if (dmodule->TAB_GER->recordCount() > 1) {
            launch(QStringLiteral("TForm_Gerencia"), [](QWidget* w) {
                if (QWidget* panel = w->findChild<QWidget*>(QStringLiteral("Panel_GER"))) {
                    panel->move(2, 1);
                    panel->setVisible(true);
                }
                w->setWindowFlag(Qt::FramelessWindowHint);
                w->resize(w->width(), 230);
            });
        }
    } catch (const std::exception& e) {
        services().dialogs->showMessage(QString::fromStdString(e.what())
                                        + QStringLiteral("Reinstale o programa e Restaure os Dados com a Cópia de Segurança(Backup)"));
    }
}

void TForm1::FormShow()
{
    tabIdent->open();
    AtivarModeloBingo();
    tabcart->open();
    tabIdent->first();
    TotalCartelas = totalPreparadoDoModelo();
    PassoAnimacao = 0;
    UltimaPedra = 0;
    SorteioIniciado = false;
    Settings* settings = services().settings;
    if (!settings->contains(QStringLiteral("MENOSPONTOS"))) {
        settings->setValue(QStringLiteral("MENOSPONTOS"), 0);
        DesabilitarusodeMenosPontos1->setText(menosPontosCaption(false));
    } else {
        DesabilitarusodeMenosPontos1->setText(menosPontosCaption(settings->value(QStringLiteral("MENOSPONTOS")).toInt() != 0));
    }
}

void TForm1::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

bool TForm1::launch(const QString& className, const std::function<void(QWidget*)>& before)
{
    QWidget* w = createWindow(className, this);
    if (!w)
        return false;
    QPointer<QWidget> guard(w);
    if (before)
        before(w);
    if (auto* dlg = qobject_cast<QDialog*>(w)) {
        dlg->exec();
    } else {
        // A plain window is shown modally and waited for, as a dialog would be.
        w->setWindowFlag(Qt::Window);
        w->setWindowModality(Qt::ApplicationModal);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QEventLoop loop;
        while (guard && guard->isVisible())
            loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    delete guard.data();
    return true;
}

void TForm1::img_cadastroClick()
{
    img_cadastro->Tag = 1;
    launch(QStringLiteral("TForm_cadastro"));
}

void TForm1::img_gerarClick()
{
    services().cursor->setBusy(true);
    const bool shown = launch(QStringLiteral("TForm_gerar_imp"), [](QWidget* w) { w->resize(w->width(), 560); });
    if (!shown)
        services().cursor->setBusy(false);
}

void TForm1::img_confeClick() { launch(QStringLiteral("VerificationWindow")); }
void TForm1::img_validarClick() { launch(QStringLiteral("TForm_validar")); }

void TForm1::img_baixaClick()
{
    dmodule->QY_BAIXA->close();
    launch(QStringLiteral("TForm_baixa"));
}

void TForm1::img_caixaClick() { launch(QStringLiteral("TForm_caixa")); }
void TForm1::img_vendedoresClick() { launch(QStringLiteral("TForm_vendedor")); }

void TForm1::img_sorteioClick()
{
    img_sorteio->Tag = 1;
    struct Reset { ImageButton* b; ~Reset() { b->Tag = 0; } } reset{img_sorteio};
    launch(QStringLiteral("TForm_sorteio"));
}

void TForm1::img_anotaClick() { launch(QStringLiteral("TForm_anota")); }

void TForm1::img_rifaClick()
{
    services().cursor->setBusy(true);
    if (!launch(QStringLiteral("RaffleWindow")))
        services().cursor->setBusy(false);
}

void TForm1::IMG_FECHARClick()
{
    closeDatasets();
    close();
}

void TForm1::closeProgram()
{
    close();
}

void TForm1::closeEvent(QCloseEvent* e)
{
    closeDatasets();
    dmodule->Database1->close();
    e->accept();
    QWidget::closeEvent(e);
}

void TForm1::LBL_MANUTClick()
{
    widgets::popupReady(RxPopupMenu1, mapToGlobal(LBL_MANUT->geometry().bottomLeft()));
}

void TForm1::LBL_AJUDAClick()
{
    setLabelColour(LBL_AJUDA, QColor(HoverColour));
    widgets::popupReady(RxPopupMenu3, mapToGlobal(LBL_AJUDA->geometry().bottomLeft()));
}

void TForm1::LBL_MANUTMouseMove() { setLabelColour(LBL_MANUT, QColor(HoverColour)); }
void TForm1::LBL_AJUDAMouseMove() { setLabelColour(LBL_AJUDA, QColor(HoverColour)); }

void TForm1::RestaurarCorMenus()
{
    QList<QLabel*> labels{LBL_AJUDA};
    if (!m_options.isModule())
        labels.prepend(LBL_MANUT);
    for (QLabel* l : labels)
        if (l->palette().color(QPalette::WindowText) != QColor(Qt::white))
            setLabelColour(l, Qt::white);
}

void TForm1::BackupRestaurao1Click()
{
    launch(QStringLiteral("TForm_backRest"));
}

void TForm1::EfetuarRestauraoViacpiaSeguro1Click()
{
    launch(QStringLiteral("TForm_backRest"), [](QWidget* w) {
        if (auto* r = w->findChild<QRadioButton*>(QStringLiteral("RadioButton2")))
            r->setChecked(true);
    });
}

void TForm1::DesabilitarusodeMenosPontos1Click()
{
    Settings* settings = services().settings;
    if (settings->value(QStringLiteral("MENOSPONTOS"), 0).toInt() == 0) {
        settings->setValue(QStringLiteral("MENOSPONTOS"), 1);
        DesabilitarusodeMenosPontos1->setText(menosPontosCaption(true));
    } else {
        settings->setValue(QStringLiteral("MENOSPONTOS"), 0);
        DesabilitarusodeMenosPontos1->setText(menosPontosCaption(false));
    }
}

void TForm1::GerenciarmaisdeumBingo1Click()
{
    launch(QStringLiteral("TForm_Gerencia"));
}

void TForm1::Comousar1Click()
{
    // The help ships as HTML under the help file's base name.
    const QString help = QDir(programFolder()).filePath(QStringLiteral("Ajuda.html"));
    if (!QFileInfo::exists(help)) {
        services().dialogs->showMessage(QStringLiteral("O Manual de Ajuda não foi encontrado na pasta do programa (%1). "
                                                       "Reinstale o programa para recuperá-lo.")
                                            .arg(QDir::toNativeSeparators(help)));
        return;
    }
    if (!services().documents->openFile(help))
        services().dialogs->showMessage(QStringLiteral("Não foi possível abrir o Manual de Ajuda: nenhum navegador de "
                                                       "internet está configurado para abrir páginas. Configure um "
                                                       "navegador padrão, ou abra o arquivo %1 em um navegador.")
                                            .arg(QDir::toNativeSeparators(help)));
}

void TForm1::BaixarVideoAulas1Click()
{
    if (!services().documents->openUrl(QString::fromLatin1(VideoAulasUrl)))
        services().dialogs->showMessage(QStringLiteral("Não foi possível abrir as Video Aulas: nenhum navegador de internet "
                                                       "está configurado para abrir páginas. Configure um navegador padrão, "
                                                       "ou acesse o endereço %1 em um navegador.")
                                            .arg(QString::fromLatin1(VideoAulasUrl)));
}

void TForm1::Sobre1Click()
{
    launch(QStringLiteral("Tform_sobre"));
}

void TForm1::VerificarBaseCartelas()
{
    if (const auto aviso = avisoBaseCartelas())
        showNotice(*aviso);
}

void TForm1::tabIdentAfterPost()
{
    if (img_cadastro->Tag == 1) {
        if (QWidget* editor = QApplication::activeModalWidget()) {
            if (auto* b = editor->findChild<QWidget*>(QStringLiteral("btn_salvarpremios")))
                b->setEnabled(false);
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("Form_cadastro"))
                if (auto* b = w->findChild<QWidget*>(QStringLiteral("btn_salvarpremios")))
                    b->setEnabled(false);
    }
}

void TForm1::tabIdentAfterEdit()
{
    if (img_cadastro->Tag != 1)
        return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() != QLatin1String("Form_cadastro"))
            continue;
        if (auto* b = w->findChild<QWidget*>(QStringLiteral("BTN_GRAVARDADOS")))
            b->setEnabled(true);
        auto* panel = w->findChild<QWidget*>(QStringLiteral("Panel_premios"));
        if (panel && panel->isVisible())
            if (auto* b = w->findChild<QWidget*>(QStringLiteral("btn_salvarpremios")))
                b->setEnabled(true);
    }
}

bool TForm1::tabIdentREALIZARSetText()
{
    QLineEdit* box = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Form_cadastro"))
            box = w->findChild<QLineEdit*>(QStringLiteral("DBDateEdit1"));
    if (!box || !tabIdent->isEditing())
        return true;
    const QString text = box->text();
    QString bare = text;
    bare.remove(QLatin1Char('/')).remove(QLatin1Char('_')).remove(QLatin1Char(' '));
    if (bare.isEmpty())
        return true; // the empty mask leaves the date as it was
    const QDate d = parseShortDate(text);
    if (!d.isValid()) {
        services().dialogs->ask(QStringLiteral("Atenção"), QStringLiteral("Data inválida!"), MsgIcon::Error, Ok, Ok);
        box->setFocus();
        return false;
    }
    tabIdent->setDate(QStringLiteral("REALIZAR"), d);
    return true;
}

void TForm1::tab_vendBeforeScroll()
{
    if (!tab_vend->isActive())
        services().dialogs->showMessage(QStringLiteral("A tabela não está aberta"));
}

void TForm1::Query1AfterPost()
{
    // A post commits with synchronous writes: it is on disk when post() returns, so the flush
    // that belonged here has nothing left to write.
}

void TForm1::Query1EditError()
{
    services().dialogs->showMessage(QStringLiteral("Caractere digitado inválido"));
}

void TForm1::tab_entregaAfterDelete()
{
    // A delete is applied and committed by remove() itself: no change waits in a cache.
}

bool TForm1::isBackground(const QWidget* hit) const
{
    for (const QWidget* w = hit; w && w != this; w = w->parentWidget())
        if (qobject_cast<const ImageButton*>(w) || w->focusPolicy() != Qt::NoFocus)
            return false;
    return true;
}

void TForm1::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && isBackground(childAt(e->position().toPoint()))) {
        // The borderless window is dragged by its own background. A system move holds the
        // mouse and the keyboard until it ends, so a press on a launcher (even a disabled one,
        // whose press comes here) must stay a press.
        if (windowHandle() && windowHandle()->startSystemMove())
            return;
        m_dragging = true;
        m_dragOffset = e->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    QWidget::mousePressEvent(e);
}

void TForm1::mouseMoveEvent(QMouseEvent* e)
{
    if (m_dragging)
        move(e->globalPosition().toPoint() - m_dragOffset);
    QWidget::mouseMoveEvent(e);
}

void TForm1::mouseReleaseEvent(QMouseEvent* e)
{
    m_dragging = false;
    QWidget::mouseReleaseEvent(e);
}

} // namespace orb::app
