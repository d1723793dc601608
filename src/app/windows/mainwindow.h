#pragma once
// The main window: a borderless launcher over the session every feature window is built with.

#include "app/session.h"
#include "platform/widgets/imagebutton.h"
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace orb::app {

// What the print module's main window does otherwise than the manager's.
struct MainWindowOptions {
    // Empty for the manager (program folder, events, maintenance menu). Otherwise the print
    // package folder, the only data the window connects: no second database, no events,
    // an inert "Manutenção", "Sobre" alone in the help menu and the contact line.
    QString moduleFolder;
    // The contact line at the bottom left (module only).
    QString contactLine;
    bool isModule() const { return !moduleFolder.isEmpty(); }
};

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(Session& session, QWidget* parent = nullptr, MainWindowOptions options = {});
    ~MainWindow() override;


    static constexpr QRgb HoverColour = qRgb(255, 255, 128);
    static constexpr QRgb InertMenuColour = qRgb(44, 44, 44);
    const MainWindowOptions& options() const { return m_options; }

    // Start-up: connect the program folder and the default event; show the chooser when needed.
    void connectData();
    // The program folder could not be written: its message was shown, and the program ends.
    bool dataRefused() const { return m_dataRefused; }
    void openBingo();
    // Tells the event being managed ("Gerenciando: …") where the keyboard is: on opening and
    // after another event is connected.
    void tellEvent();

    void openBingoRecord();
    void openCardGeneration();
    void openVerification();
    void openValidation();
    void openSettlement();
    void openCashControl();
    void openSellers();
    void openDraw();
    void openNotes();
    void openRaffles();
    // Closes the data and the program ("Sair" and the close picture).
    void quit();
    void openMaintenanceMenu();
    void openHelpMenu();
    void highlightMaintenanceMenu();
    void highlightHelpMenu();
    void restoreMenuColours();
    void openBackup();
    void openRestore();
    void toggleFewestPoints();
    void openEvents();
    void openHelpManual();
    void openVideoLessons();
    void openAbout();

    // Shows a registered window modally and frees it; false when the window is not part of this program.
    bool launch(const QString& className, const std::function<void(QWidget*)>& before = {});
    void refreshLaunchers();

    static QString fewestPointsCaption(bool enabled);

    // Asked through the session by the closing window of another part (the generate-and-print
    // window after a recreation).
    void closeProgram();
    Session& session() { return m_session; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    // Tests reach these by objectName.
    widgets::ImageButton* m_bingoRecordLauncher;
    widgets::ImageButton* m_generateCardsLauncher;
    widgets::ImageButton* m_verificationLauncher;
    widgets::ImageButton* m_validationLauncher;
    widgets::ImageButton* m_settlementLauncher;
    widgets::ImageButton* m_cashLauncher;
    widgets::ImageButton* m_sellersLauncher;
    widgets::ImageButton* m_drawLauncher;
    widgets::ImageButton* m_notesLauncher;
    widgets::ImageButton* m_raffleLauncher;
    widgets::ImageButton* m_closeButton;
    widgets::ImageButton* m_maintenanceMenuTitle;
    widgets::ImageButton* m_helpMenuTitle;
    // The rounded shapes under the menu bar; passing over them restores the titles' colour.
    widgets::ShapeFrame* m_menuBarShape;
    widgets::ShapeFrame* m_maintenanceShape;
    widgets::ShapeFrame* m_helpShape;
    QLabel* m_eventName; // the connected event
    QLabel* m_contactLine = nullptr; // print module only
    QMenu* m_maintenanceMenu;
    QMenu* m_helpMenu;
    QAction* m_fewestPointsAction;
    // Whether a press on `hit` (nullptr: the window itself) is a press on the window's bare
    // background, the one place that drags it.
    bool isBackground(const QWidget* hit) const;
    void buildUi();
    // The parts of the window, built in this order: the order of creation is the order a
    // screen reader reviews them in.
    void buildBackground();
    void buildLaunchers();
    void buildMenuTitles();
    void buildEventLine();
    void buildCloseButton();
    void setUpTabOrder();
    void setUpMenuKeys();
    void buildMenus();
    void buildScreenReaderMenuBar();
    void connectActions();
    void buildModuleVariant();
    void connectModuleFolder();
    Session& m_session;
    MainWindowOptions m_options;
    void setLabelColour(QLabel* label, QColor c);
    bool m_shown = false;
    bool m_dataRefused = false;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

} // namespace orb::app
