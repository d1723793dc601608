#pragma once
// The events window: the list of events, creation, connection and deletion; reduced to its
// panel m_chooserPanel it is the chooser that start-up shows when there are several events.
#include "app/session.h"
#include "app/manager/eventlist.h"
#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QToolButton;

namespace orb::app {

class EventsWindow : public QDialog {
    Q_OBJECT
public:
    explicit EventsWindow(Session& session, QWidget* parent = nullptr);
    ~EventsWindow() override;

    // The reduced form start-up shows: left only by connecting an event.
    bool isChooser() const;
    bool connected() const { return m_connected; }

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Refused while work holds the focus (see widgets::FocusHold).
    bool focusNextPrevChild(bool next) override;

private:
    void showEvents();
    void moveThroughEvents(EventMove to);
    void connectChosenEvent();
    void newOrSaveEvent();
    void deleteOrCancelEvent();
    // Builds the event folder the list chose (copies and reset) with the progress bar, then
    // writes the new record naming it.
    EventOutcome buildNewEvent();
    void lockDefaultEventFields();
    void showBrowsing();
    void showNewEventEditing();
    void syncGrid();

    // Browsing the list, or a new event being typed in ("Gravar Evento" / "CANCELAR").
    enum class Mode { Browsing, NewEvent };
    Mode m_mode = Mode::Browsing;

    Session& m_session;
    EventList m_list;
    QLineEdit* m_eventName;
    QLineEdit* m_creationDate;
    QWidget* m_navigator;
    QToolButton* m_navButtons[4]; // first, prior, next, last
    QPushButton* m_newButton;
    QPushButton* m_deleteButton;
    QPushButton* m_connectButton;
    QProgressBar* m_creationProgress;
    QPlainTextEdit* m_advice;
    QFrame* m_chooserPanel;
    QTableView* m_eventList;
    QPushButton* m_chooserConnectButton;
    bool m_shown = false;
    bool m_connected = false;
    bool m_busy = false;
};

} // namespace orb::app
