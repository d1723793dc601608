/*
 * Builds and runs the frameless main window. It holds a painted background, a grid of ten
 * launchers that open other windows by class name, a painted menu bar backed by a hidden QMenuBar
 * for screen readers, the event line and a close picture. The constructor builds the widgets,
 * switches to the print module's variant when the options ask for it, follows the session's
 * signals, and connects the databases last in connectData. The bingo record opens on the first
 * show. Launchers whose window is not registered are disabled and described as missing, and the
 * window is dragged by its background.
 */
#include "app/windows/mainwindow.h"
#include "app/programfolder.h"
#include "app/session.h"
#include "app/tables.h"
#include "app/windows/art.h"
#include "app/windows/windowregistry.h"
#include "platform/services/notice.h"
#include "platform/text/dates.h"
#include "platform/widgets/elidedlabel.h"
#include "platform/widgets/firstshow.h"
#include "platform/widgets/menubutton.h"
#include "platform/widgets/spoken.h"
#include "platform/widgets/textfields.h"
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
#include <QTimer>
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
    // Reports the widget with the Window role in place of the default.
    explicit MainWindowAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Window) {}

    QString text(QAccessible::Text t) const override
    {
        // An accessible name set on the widget still wins; the title is only the fallback.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return widget()->windowTitle();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* mainWindowAccessible(const QString&, QObject* o)
{
    // Answers only for a MainWindow and returns nullptr for any other object.
    if (auto* w = qobject_cast<MainWindow*>(o))
        return new MainWindowAccessible(w);
    return nullptr;
}

} // namespace

static const char* const VideoLessonsUrl = "https://orbalume.example.com/video-aulas";
static const char* const DownloadUrl = "https://orbalume.example.com/download";

MainWindow::MainWindow(Session& session, QWidget* parent, MainWindowOptions options)
    : QWidget(parent), m_session(session), m_options(std::move(options))
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("ORBALUME 5.0"));
    answerWith<MainWindowAccessible>(this, mainWindowAccessible);
    // Every window opened from here is heard by its title and focus, not read whole, and
    // every value in its fields to the last character.
    widgets::hearWorkWindowsAsWindows();
    widgets::hearTextFieldsWhole();
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(1015, 688);
    // Closing does not delete the window.
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildUi();
    // The module variant runs after the full build, because it changes and removes pieces that
    // buildUi made.
    if (m_options.isModule())
        buildModuleVariant();
    // The session starts with the event line's default text as its event name.
    m_session.eventName = m_eventName->text();
    connect(&m_session, &Session::eventConnected, this, [this](const QString& name) {
        m_eventName->setText(name);
        repaint();
        // Heard once the main window is active again, after the events window and its boxes.
        tellEvent();
    });
    connect(&m_session, &Session::quitRequested, this, &MainWindow::closeProgram);
    connect(&m_session, &Session::told, this, [](const Notice& notice) { showNotice(notice); });
    // Told the moment it happens, before whatever the opening was for goes on.
    for (platform::Database* db : {m_session.programDatabase, m_session.eventDatabase})
        connect(db, &platform::Database::journalSetAside, this, [](const QString& message) {
            showNotice(boxNotice(QString(), message, MsgIcon::Warning));
        });
    // Data is connected last, once every widget and connection exists. A failure here shows a
    // message, and several events open the events window.
    connectData();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildUi()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    // The black fill is the base that the background picture is laid over.
    setAutoFillBackground(true);

    // Creation order is stacking order: the background comes first and stays beneath everything.
    // The screen-reader bar needs the menus and titles built before it.
    buildBackground();
    buildLaunchers();
    buildMenuTitles();
    buildEventLine();
    buildCloseButton();
    setUpTabOrder();
    setUpMenuKeys();
    buildMenus();
    buildScreenReaderMenuBar();
    connectActions();
    refreshLaunchers();
}

// The picture lets the mouse through: a press on it is a press on the window, which drags it.
void MainWindow::buildBackground()
{
    auto* background = new QLabel(this);
    background->setObjectName(QStringLiteral("background"));
    background->setGeometry(rect());
    // Painted at the window's fixed 1015x688 size, so it covers the window exactly.
    background->setPixmap(backgroundPixmap(size()));
    background->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MainWindow::buildLaunchers()
{
    auto* launcherPanel = new QWidget(this);
    launcherPanel->setObjectName(QStringLiteral("launcherPanel"));
    launcherPanel->setGeometry(20, 120, 975, 540);

    // Each entry writes its button back through the member pointer, so every launcher member is
    // set once the loop ends.
    struct L { ImageButton** ptr; const char* name; const char* title; const char* glyph; QColor colour; };
    const L launchers[] = {
        {&m_bingoRecordLauncher, "bingoRecordLauncher", "Cadastro do Bingo", "B", QColor(30, 110, 200)},
        {&m_generateCardsLauncher, "generateCardsLauncher", "Gerar e Imprimir Cartelas", "75", QColor(20, 150, 90)},
        {&m_verificationLauncher, "verificationLauncher", "Conferência", "✓", QColor(200, 120, 20)},
        {&m_validationLauncher, "validationLauncher", "Validar Cartelas Vendidas", "V", QColor(140, 60, 180)},
        {&m_drawLauncher, "drawLauncher", "Sorteio Eletrônico", "?", QColor(200, 40, 60)},
        {&m_sellersLauncher, "sellersLauncher", "Vendedores", "☺", QColor(40, 140, 160)},
        {&m_settlementLauncher, "settlementLauncher", "Baixa das Cartelas", "↩", QColor(120, 120, 40)},
        {&m_cashLauncher, "cashLauncher", "Controle de Caixa", "$", QColor(30, 130, 60)},
        {&m_raffleLauncher, "raffleLauncher", "Rifas", "R", QColor(170, 80, 40)},
        {&m_notesLauncher, "notesLauncher", "Anotações", "✎", QColor(90, 90, 140)},
    };
    auto* grid = new QGridLayout(launcherPanel);
    grid->setContentsMargins(0, 40, 0, 0);
    grid->setSpacing(12);
    int i = 0;
    for (const L& l : launchers) {
        auto* b = new ImageButton(launcherPanel);
        b->setObjectName(QString::fromLatin1(l.name));
        b->setPixmap(launcherPixmap(QString::fromUtf8(l.title), QString::fromUtf8(l.glyph), l.colour));
        b->setAlignment(Qt::AlignCenter);
        b->setFocusPolicy(Qt::StrongFocus);
        b->setAccessibleName(QString::fromUtf8(l.title));
        *l.ptr = b;
        // Five per row: i = 7 goes to row 1, column 2.
        grid->addWidget(b, i / 5, i % 5);
        ++i;
    }
    m_notesLauncher->setToolTip(QStringLiteral("Abrir Bloco de Anotações"));
    // The tooltip is kept in a property so refreshLaunchers can restore it. Launchers without that
    // property get an empty tooltip when available.
    m_notesLauncher->setProperty("toolTipDisponivel", m_notesLauncher->toolTip());

    auto* rafflesCaption = new QLabel(QStringLiteral("&& Rifas"), launcherPanel);
    rafflesCaption->setObjectName(QStringLiteral("rafflesCaption"));
    rafflesCaption->setTextFormat(Qt::PlainText);
    rafflesCaption->setText(QStringLiteral("& Rifas")); // the doubled ampersand of the caption shows as one
    rafflesCaption->setStyleSheet(QStringLiteral("color: white; font: bold 10pt 'Liberation Sans';"));
    // Row 2, column 3 is the cell under the raffle launcher (index 8 gives row 1, column 3).
    grid->addWidget(rafflesCaption, 2, 3, Qt::AlignHCenter | Qt::AlignTop);
}

// The menu bar the eye sees: two labels on black rounded shapes.
void MainWindow::buildMenuTitles()
{
    auto makeShape = [this](const char* name, QRect r) {
        auto* s = new ShapeFrame(this);
        s->setObjectName(QString::fromLatin1(name));
        s->setGeometry(r);
        s->setMouseTracking(true);
        s->setStyleSheet(QStringLiteral("background: black; border-radius: 8px;"));
        return s;
    };
    // The shapes are made before the labels so the labels stack above them. Mouse tracking lets
    // plain moves over a shape reset the titles' colours.
    m_menuBarShape = makeShape("menuBarShape", QRect(680, 76, 320, 36));
    m_maintenanceShape = makeShape("maintenanceShape", QRect(690, 80, 130, 28));
    m_helpShape = makeShape("helpShape", QRect(840, 80, 90, 28));
    // The titles are focusable ImageButtons, so the keyboard and a screen reader reach them like
    // buttons.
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
    // Each title takes exactly its shape's geometry.
    m_maintenanceMenuTitle = makeMenuLabel("maintenanceMenuTitle", QStringLiteral("Manutenção"), QRect(690, 80, 130, 28));
    m_helpMenuTitle = makeMenuLabel("helpMenuTitle", QStringLiteral("Ajuda"), QRect(840, 80, 90, 28));
}

void MainWindow::buildEventLine()
{
    auto* eventCaption = new QLabel(QStringLiteral("Gerenciando:"), this);
    eventCaption->setObjectName(QStringLiteral("eventCaption"));
    eventCaption->setGeometry(20, 82, 100, 24);
    eventCaption->setStyleSheet(QStringLiteral("color: silver; font: bold 10pt 'Liberation Sans';"));
    m_eventName = new ElidedLabel(QStringLiteral("Evento Bingo Padrão"), this);
    m_eventName->setObjectName(QStringLiteral("eventName"));
    m_eventName->setGeometry(120, 82, 540, 24);
    m_eventName->setStyleSheet(QStringLiteral("color: yellow; font: bold 10pt 'Liberation Sans';"));
}

void MainWindow::buildCloseButton()
{
    auto* closeFrame = new QWidget(this);
    closeFrame->setObjectName(QStringLiteral("closeFrame"));
    closeFrame->setGeometry(955, 12, 48, 48);
    // The 40x40 picture sits 4 pixels inside a 48x48 frame.
    m_closeButton = new ImageButton(closeFrame);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setPixmap(closePixmap());
    m_closeButton->setGeometry(4, 4, 40, 40);
    m_closeButton->setToolTip(QStringLiteral("Fechar Programa"));
    m_closeButton->setAccessibleName(m_closeButton->toolTip());
    m_closeButton->setFocusPolicy(Qt::StrongFocus);
}

void MainWindow::setUpTabOrder()
{
    // The launchers in the order they are seen, then the menu bar and the close picture.
    QWidget* previous = nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_bingoRecordLauncher, m_generateCardsLauncher, m_verificationLauncher, m_validationLauncher, m_drawLauncher,
             m_sellersLauncher, m_settlementLauncher, m_cashLauncher, m_raffleLauncher, m_notesLauncher,
             m_maintenanceMenuTitle, m_helpMenuTitle, m_closeButton}) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
}

// The menu bar is reached as a menu bar is: F10 opens its first menu, Alt and the initial each.
void MainWindow::setUpMenuKeys()
{
    // F10 and Alt+M both open the maintenance menu; Alt+A opens help.
    const std::pair<QKeySequence, void (MainWindow::*)()> keys[] = {
        {QKeySequence(Qt::Key_F10), &MainWindow::openMaintenanceMenu},
        {QKeySequence(Qt::ALT | Qt::Key_M), &MainWindow::openMaintenanceMenu},
        {QKeySequence(Qt::ALT | Qt::Key_A), &MainWindow::openHelpMenu}};
    for (const auto& [key, handler] : keys) {
        // In the module, F10 and Alt+M are never created, so only Alt+A remains.
        if (m_options.isModule() && handler == &MainWindow::openMaintenanceMenu)
            continue; // the module has no maintenance menu
        // With the default window context, each shortcut works from any child of the window.
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, handler);
    }
}

void MainWindow::buildMenus()
{
    m_maintenanceMenu = new QMenu(this);
    m_maintenanceMenu->setObjectName(QStringLiteral("maintenanceMenu"));
    auto addItem = [](QMenu* m, const char* name, const QString& text) {
        QAction* a = m->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    connect(addItem(m_maintenanceMenu, "backupAction", QStringLiteral("Efetur Backup ( Cópia Seguro )")),
            &QAction::triggered, this, &MainWindow::openBackup);
    connect(addItem(m_maintenanceMenu, "restoreAction", QStringLiteral("Efetuar Restauração ( Via cópia Seguro )")),
            &QAction::triggered, this, &MainWindow::openRestore);
    m_maintenanceMenu->addSeparator();
    // The caption assumes the setting is on; openBingo sets it from the stored value.
    m_fewestPointsAction = addItem(m_maintenanceMenu, "menosPontosAction", QStringLiteral("Desabilitar uso de Menos Pontos"));
    connect(m_fewestPointsAction, &QAction::triggered, this, &MainWindow::toggleFewestPoints);
    QAction* removeUnvalidated = addItem(m_maintenanceMenu, "removeUnvalidatedAction", QStringLiteral("Retirar Cartelas Não Validadas do Sorteio"));
    removeUnvalidated->setVisible(false);
    m_maintenanceMenu->addSeparator();
    connect(addItem(m_maintenanceMenu, "eventsAction", QStringLiteral("Gerenciar mais de um  Bingo")),
            &QAction::triggered, this, &MainWindow::openEvents);
    m_maintenanceMenu->addSeparator();
    connect(addItem(m_maintenanceMenu, "quitAction", QStringLiteral("Sair")), &QAction::triggered, this, &MainWindow::quit);

    m_helpMenu = new QMenu(this);
    m_helpMenu->setObjectName(QStringLiteral("helpMenu"));
    // A screen reader names the menu it enters by the label of the bar that opened it.
    m_maintenanceMenu->setAccessibleName(m_maintenanceMenuTitle->text());
    m_helpMenu->setAccessibleName(m_helpMenuTitle->text());
    connect(addItem(m_helpMenu, "helpManualAction", QStringLiteral("Manual de Ajuda")), &QAction::triggered, this, &MainWindow::openHelpManual);
    connect(addItem(m_helpMenu, "videoLessonsAction", QStringLiteral("Ajuda com Video Aulas")), &QAction::triggered, this, &MainWindow::openVideoLessons);
    connect(addItem(m_helpMenu, "aboutAction", QStringLiteral("Sobre")), &QAction::triggered, this, &MainWindow::openAbout);
}

// The painted labels are the bar the eye sees; this bar, out of sight, is the one a screen
// reader finds: a popup belongs to no window of its own, and only a menu hung on a menu bar
// is reported inside the main window. Without it, the main window's reactivation as the
// popup opens is heard as leaving the menu.
void MainWindow::buildScreenReaderMenuBar()
{
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    // The titles also name the menus, so the hidden bar reports the same words as the painted one.
    m_maintenanceMenu->setTitle(m_maintenanceMenuTitle->text());
    m_helpMenu->setTitle(m_helpMenuTitle->text());
    bar->addMenu(m_maintenanceMenu);
    bar->addMenu(m_helpMenu);
    // With zero size and lowered, the bar exists for accessibility only and can be neither seen
    // nor clicked.
    bar->setGeometry(0, 0, 0, 0);
    bar->lower();
}

void MainWindow::connectActions()
{
    connect(m_bingoRecordLauncher, &ImageButton::clicked, this, &MainWindow::openBingoRecord);
    connect(m_generateCardsLauncher, &ImageButton::clicked, this, &MainWindow::openCardGeneration);
    connect(m_verificationLauncher, &ImageButton::clicked, this, &MainWindow::openVerification);
    connect(m_validationLauncher, &ImageButton::clicked, this, &MainWindow::openValidation);
    connect(m_settlementLauncher, &ImageButton::clicked, this, &MainWindow::openSettlement);
    connect(m_cashLauncher, &ImageButton::clicked, this, &MainWindow::openCashControl);
    connect(m_sellersLauncher, &ImageButton::clicked, this, &MainWindow::openSellers);
    connect(m_drawLauncher, &ImageButton::clicked, this, &MainWindow::openDraw);
    connect(m_notesLauncher, &ImageButton::clicked, this, &MainWindow::openNotes);
    connect(m_raffleLauncher, &ImageButton::clicked, this, &MainWindow::openRaffles);
    // The close picture goes through quit, which closes the session's datasets first.
    connect(m_closeButton, &ImageButton::clicked, this, &MainWindow::quit);
    connect(m_maintenanceMenuTitle, &ImageButton::clicked, this, &MainWindow::openMaintenanceMenu);
    connect(m_helpMenuTitle, &ImageButton::clicked, this, &MainWindow::openHelpMenu);
    // Moving over a title lights it. Moving over a shape, which surrounds the titles, turns them
    // white again.
    connect(m_maintenanceMenuTitle, &ImageButton::mouseMoved, this, &MainWindow::highlightMaintenanceMenu);
    connect(m_helpMenuTitle, &ImageButton::mouseMoved, this, &MainWindow::highlightHelpMenu);
    for (ShapeFrame* s : {m_menuBarShape, m_maintenanceShape, m_helpShape})
        connect(s, &ShapeFrame::mouseMoved, this, &MainWindow::restoreMenuColours);
}

void MainWindow::buildModuleVariant()
{
    // "Manutenção" stays in the bar, dark and deaf: the module keeps no backups or events.
    m_maintenanceMenuTitle->disconnect(this);
    // With its connections to the window dropped, the title takes no clicks or hover and no focus.
    m_maintenanceMenuTitle->setFocusPolicy(Qt::NoFocus);
    m_maintenanceMenuTitle->setCursor(Qt::ArrowCursor);
    m_maintenanceMenuTitle->setAccessibleDescription(QStringLiteral("Não disponível no Módulo Compacto de Impressão"));
    setLabelColour(m_maintenanceMenuTitle, QColor(InertMenuColour));
    setLabelColour(m_helpMenuTitle, QColor(Qt::lightGray)); // as designed; the first pass over the bar whitens it
    // Only the manual and video entries go, and "Sobre" stays. Deleting an action removes it from
    // its menu.
    for (const char* name : {"helpManualAction", "videoLessonsAction"})
        delete m_helpMenu->findChild<QAction*>(QString::fromLatin1(name));
    // No events here: the event line gives way to the contact line.
    m_eventName->hide();
    if (auto* caption = m_eventName->parentWidget()->findChild<QLabel*>(QStringLiteral("eventCaption")))
        caption->hide();
    // The contact line sits at the window's bottom, y 662 to 682 of 688.
    m_contactLine = new QLabel(m_options.contactLine, this);
    m_contactLine->setObjectName(QStringLiteral("contactLine"));
    m_contactLine->setGeometry(20, 662, 400, 20);
    m_contactLine->setStyleSheet(QStringLiteral("color: silver; font: bold 9pt 'Arial';"));
}

void MainWindow::connectModuleFolder()
{
    // The package folder is the module's only data: the program folder's database stays shut.
    if (const auto problem = dataFileProblem(m_options.moduleFolder, DataRole::Package))
        throw *problem;
    // Only the event database is connected, to the package folder, after the check above found no
    // problem.
    Session::connectDatabase(m_session.eventDatabase, m_options.moduleFolder);
}

void MainWindow::refreshLaunchers()
{
    const std::pair<ImageButton*, const char*> map[] = {
        {m_bingoRecordLauncher, "BingoRecordWindow"},
        {m_generateCardsLauncher, "GeneratePrintWindow"},
        {m_verificationLauncher, "VerificationWindow"},
        {m_validationLauncher, "ValidationWindow"},
        {m_settlementLauncher, "SettlementWindow"},
        {m_cashLauncher, "CashBookWindow"},
        {m_sellersLauncher, "SellersWindow"},
        {m_drawLauncher, "DrawWindow"},
        {m_notesLauncher, "NotesWindow"},
        {m_raffleLauncher, "RaffleWindow"}};
    for (const auto& [button, name] : map) {
        // A launcher works only when its window class is registered. The names here must match
        // those its open method passes to launch.
        const bool available = isWindowRegistered(QString::fromLatin1(name));
        button->setEnabled(available);
        // Any graphics effect on a launcher is cleared on each refresh.
        button->setGraphicsEffect(nullptr);
        // A launcher that does nothing here says which feature is missing.
        const QString missing = button->accessibleName() + QStringLiteral(": Recurso não disponível nesta versão");
        // An available launcher gets back its stored tooltip. A missing one shows its name and the
        // missing-feature text, both as tooltip and as description.
        button->setToolTip(available ? button->property("toolTipDisponivel").toString() : missing);
        button->setAccessibleDescription(available ? QString() : missing);
    }
    // Actions are found anywhere under the window, including inside the menus. A name that is not
    // found, such as an action deleted by the module variant, is skipped.
    const auto setAction = [this](const char* name, const char* window) {
        if (auto* a = findChild<QAction*>(QString::fromLatin1(name)))
            a->setEnabled(isWindowRegistered(QString::fromLatin1(window)));
    };
    setAction("backupAction", "BackupRestoreWindow");
    setAction("restoreAction", "BackupRestoreWindow");
    setAction("eventsAction", "EventsWindow");
}

void MainWindow::setLabelColour(QLabel* label, QColor c)
{
    // A palette, not a style sheet, carries the colour, so restoreMenuColours can read it back.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, c);
    label->setPalette(p);
}

QString MainWindow::fewestPointsCaption(bool enabled)
{
    return enabled ? QStringLiteral("Desabilitar uso de Menos Pontos") : QStringLiteral("Habilitar uso de Menos Pontos");
}

void MainWindow::connectData()
{
    // The module centres itself, connects only the package folder, and ends any error with the
    // reinstall-and-download hint.
    if (m_options.isModule()) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect s = screen->geometry();
            // The window sits 20 pixels above the middle of the screen. On a 1920x1080 screen at
            // the origin it goes to (452, 176).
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
        // A damaged or foreign database is told before anything opens it, so nothing is
        // written to it.
        if (const auto problem = dataFileProblem(program, DataRole::ProgramFolder))
            throw *problem;
        // The event folder is checked only when the session names one.
        if (!m_session.eventFolderName.isEmpty())
            if (const auto problem = dataFileProblem(eventFolder(m_session.eventFolderName), DataRole::Event))
                throw *problem;
        // The program database connects first, then the window is centred, then the event database
        // connects.
        Session::connectDatabase(m_session.programDatabase, program);
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect s = screen->geometry();
            move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2 - 20);
        }
        Session::connectDatabase(m_session.eventDatabase, eventFolder(m_session.eventFolderName));
        // More than one row in the events table means several bingos. The events window then opens
        // first in a cut-down form: frameless, 230 high, with its chooser panel shown at the
        // top-left.
        if (m_session.programDatabase->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(tables::eventGer().quoted())).toInt() > 1) {
            launch(QStringLiteral("EventsWindow"), [](QWidget* w) {
                if (QWidget* panel = w->findChild<QWidget*>(QStringLiteral("chooserPanel"))) {
                    panel->move(2, 1);
                    panel->setVisible(true);
                }
                w->setWindowFlag(Qt::FramelessWindowHint);
                w->resize(w->width(), 230);
            });
        }
    } catch (const DbError& e) {
        // Nothing can be written to a read-only folder: the program stops at this message
        // rather than open windows whose every step would fail. A damaged file goes on, so
        // that the backup can be restored from here.
        if (e.fault() == DbError::Fault::ReadOnly) {
            // The refusal is remembered and the message shown without the reinstall advice that
            // other database errors get.
            m_dataRefused = true;
            services().dialogs->showMessage(e.message());
            return;
        }
        services().dialogs->showMessage(e.message()
                                        + QStringLiteral("\n\nReinstale o programa e Restaure os Dados com a Cópia de Segurança(Backup)"));
    } catch (const std::exception& e) {
        services().dialogs->showMessage(QString::fromStdString(e.what())
                                        + QStringLiteral("\n\nReinstale o programa e Restaure os Dados com a Cópia de Segurança(Backup)"));
    }
}

void MainWindow::openBingo()
{
    // The record opens before its model is activated and the active cards are opened. first() then
    // moves to the first row before the prepared total is taken.
    m_session.bingoRecord->open();
    m_session.activateRecordModel();
    m_session.activeCards->open();
    m_session.bingoRecord->first();
    m_session.preparedTotal = m_session.preparedTotalOfModel();
    Settings* settings = services().settings;
    // A missing MENOSPONTOS setting is created as 0 and the caption offers to enable. Otherwise
    // any non-zero value counts as enabled.
    if (!settings->contains(QStringLiteral("MENOSPONTOS"))) {
        settings->setValue(QStringLiteral("MENOSPONTOS"), 0);
        m_fewestPointsAction->setText(fewestPointsCaption(false));
    } else {
        m_fewestPointsAction->setText(fewestPointsCaption(settings->value(QStringLiteral("MENOSPONTOS")).toInt() != 0));
    }
}

void MainWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    runOnFirstShow(m_shown, [this] {
        openBingo();
        // Deferred one turn so the event is spoken after the show completes.
        QTimer::singleShot(0, this, &MainWindow::tellEvent);
    });
}

void MainWindow::tellEvent()
{
    // The print module manages no event: its line is hidden.
    if (m_eventName->isHidden())
        return;
    // Spoken at the focused widget, or at the event line when nothing has focus.
    QWidget* at = focusWidget() ? focusWidget() : m_eventName;
    announce(at, QStringLiteral("Gerenciando: ") + m_eventName->text());
}

bool MainWindow::launch(const QString& className, const std::function<void(QWidget*)>& before)
{
    // Returns launchWindow's result; callers that set a busy cursor clear it on false.
    return launchWindow(className, m_session, this, before);
}

void MainWindow::openBingoRecord()
{
    launch(QStringLiteral("BingoRecordWindow"));
}

void MainWindow::openCardGeneration()
{
    // The busy cursor is cleared here only when the window did not show; when it did, the cursor
    // is left as it is.
    services().cursor->setBusy(true);
    // The window is set to a height of 560 before it shows.
    const bool shown = launch(QStringLiteral("GeneratePrintWindow"), [](QWidget* w) { w->resize(w->width(), 560); });
    if (!shown)
        services().cursor->setBusy(false);
}

void MainWindow::openVerification() { launch(QStringLiteral("VerificationWindow")); }
void MainWindow::openValidation() { launch(QStringLiteral("ValidationWindow")); }

void MainWindow::openSettlement() { launch(QStringLiteral("SettlementWindow")); }

void MainWindow::openCashControl() { launch(QStringLiteral("CashBookWindow")); }
void MainWindow::openSellers() { launch(QStringLiteral("SellersWindow")); }

void MainWindow::openDraw()
{
    launch(QStringLiteral("DrawWindow"));
}

void MainWindow::openNotes() { launch(QStringLiteral("NotesWindow")); }

void MainWindow::openRaffles()
{
    services().cursor->setBusy(true);
    if (!launch(QStringLiteral("RaffleWindow")))
        services().cursor->setBusy(false);
}

void MainWindow::quit()
{
    // Datasets close here and again in closeEvent, which also closes the event database.
    m_session.closeDatasets();
    close();
}

void MainWindow::closeProgram()
{
    // No dataset closing happens first, unlike quit; closeEvent still closes them.
    close();
}

void MainWindow::closeEvent(QCloseEvent* e)
{
    m_session.closeDatasets();
    // Only the event database is closed here.
    m_session.eventDatabase->close();
    e->accept();
    QWidget::closeEvent(e);
}

void MainWindow::openMaintenanceMenu()
{
    // The menu opens at the title's bottom-left corner, mapped to screen coordinates.
    widgets::popupReady(m_maintenanceMenu, mapToGlobal(m_maintenanceMenuTitle->geometry().bottomLeft()));
}

void MainWindow::openHelpMenu()
{
    // The help title is lit before its menu opens.
    setLabelColour(m_helpMenuTitle, QColor(HoverColour));
    widgets::popupReady(m_helpMenu, mapToGlobal(m_helpMenuTitle->geometry().bottomLeft()));
}

void MainWindow::highlightMaintenanceMenu() { setLabelColour(m_maintenanceMenuTitle, QColor(HoverColour)); }
void MainWindow::highlightHelpMenu() { setLabelColour(m_helpMenuTitle, QColor(HoverColour)); }

void MainWindow::restoreMenuColours()
{
    QList<QLabel*> labels{m_helpMenuTitle};
    // In the module the maintenance title keeps its inert colour, so only the help title goes back
    // to white.
    if (!m_options.isModule())
        labels.prepend(m_maintenanceMenuTitle);
    // Only titles that are not already white are repainted.
    for (QLabel* l : labels)
        if (l->palette().color(QPalette::WindowText) != QColor(Qt::white))
            setLabelColour(l, Qt::white);
}

void MainWindow::openBackup()
{
    launch(QStringLiteral("BackupRestoreWindow"));
}

void MainWindow::openRestore()
{
    // The restore choice is checked before the window shows, so the same window opens set for
    // restoring.
    launch(QStringLiteral("BackupRestoreWindow"), [](QWidget* w) {
        if (auto* r = w->findChild<QRadioButton*>(QStringLiteral("restoreChoice")))
            r->setChecked(true);
    });
}

void MainWindow::toggleFewestPoints()
{
    Settings* settings = services().settings;
    // A missing setting reads as 0, so the first toggle turns it on.
    if (settings->value(QStringLiteral("MENOSPONTOS"), 0).toInt() == 0) {
        settings->setValue(QStringLiteral("MENOSPONTOS"), 1);
        m_fewestPointsAction->setText(fewestPointsCaption(true));
    } else {
        settings->setValue(QStringLiteral("MENOSPONTOS"), 0);
        m_fewestPointsAction->setText(fewestPointsCaption(false));
    }
}

void MainWindow::openEvents()
{
    launch(QStringLiteral("EventsWindow"));
}

void MainWindow::openHelpManual()
{
    // The help ships as HTML under the help file's base name.
    const QString help = QDir(programFolder()).filePath(QStringLiteral("Ajuda.html"));
    // A missing file and a failed open get different messages, each naming the file by its native
    // path.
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

void MainWindow::openVideoLessons()
{
    if (!services().documents->openUrl(QString::fromLatin1(VideoLessonsUrl)))
        services().dialogs->showMessage(QStringLiteral("Não foi possível abrir as Video Aulas: nenhum navegador de internet "
                                                       "está configurado para abrir páginas. Configure um navegador padrão, "
                                                       "ou acesse o endereço %1 em um navegador.")
                                            .arg(QString::fromLatin1(VideoLessonsUrl)));
}

void MainWindow::openAbout()
{
    launch(QStringLiteral("AboutWindow"));
}

bool MainWindow::isBackground(const QWidget* hit) const
{
    // Walks from the hit widget up to the window: any ImageButton or focusable widget on the way
    // means it is not background. Nothing hit (null) counts as background.
    for (const QWidget* w = hit; w && w != this; w = w->parentWidget())
        if (qobject_cast<const ImageButton*>(w) || w->focusPolicy() != Qt::NoFocus)
            return false;
    return true;
}

void MainWindow::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && isBackground(childAt(e->position().toPoint()))) {
        // The borderless window is dragged by its own background. A system move holds the
        // mouse and the keyboard until it ends, so a press on a launcher (even a disabled one,
        // whose press comes here) must stay a press.
        if (windowHandle() && windowHandle()->startSystemMove())
            return;
        m_dragging = true;
        // Manual fallback: the press keeps its offset from the window's corner, and each move
        // places the window at the cursor minus that offset. A press at global (500, 300) on a
        // window at (400, 200) keeps (100, 100).
        m_dragOffset = e->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    QWidget::mousePressEvent(e);
}

void MainWindow::mouseMoveEvent(QMouseEvent* e)
{
    if (m_dragging)
        move(e->globalPosition().toPoint() - m_dragOffset);
    QWidget::mouseMoveEvent(e);
}

void MainWindow::mouseReleaseEvent(QMouseEvent* e)
{
    // Any release ends the manual drag.
    m_dragging = false;
    QWidget::mouseReleaseEvent(e);
}

} // namespace orb::app
