#pragma once
// The bingo record editor with its prize panel.
#include "app/bingorecord.h"
#include "app/session.h"
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace orb::platform {
class Dataset;
}

namespace orb::app {


// The print module's editor: what travels in a package was printed already, so some of it
// cannot change there.
struct BingoRecordOptions {
    // Title, promoter, date, model and number of prizes are shown but cannot be edited.
    bool lockIdentity = false;
    // The price shows as a plain number instead of "R$ ...".
    bool plainPrice = false;
    // Told every time before the prize panel opens; empty tells nothing.
    QString prizesNotice;
    // The prize panel's "FECHAR" hides it without asking (its texts stay for "GRAVAR DADOS").
    bool closePrizesWithoutAsking = false;
};

class BingoRecordWindow : public QDialog {
    Q_OBJECT
public:
    explicit BingoRecordWindow(Session& session, QWidget* parent = nullptr, const BingoRecordOptions& options = {});
    ~BingoRecordWindow() override;

    void showRecord();
    void chooseModel();
    void saveRecord();
    void openPrizes();
    void choosePrizeCount();
    void confirmPrizes();
    void closePrizes();
    // The date box's calendar: a chosen day goes into the box as if typed.
    void openCalendar();
    // The close question; false keeps the window open.
    bool confirmClose();
    // The date box's text becomes REALIZAR; false (after "Data inválida!") when it is no date.
    bool takeEventDate();
    // The record saved or being edited: the buttons follow.
    void lockPrizeConfirmation();
    void enableRecordSaving();

    // The edits and model choices of this window.
    const BingoRecordEditor& editor() const { return m_editor; }

    void reject() override { close(); }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QWidget* m_recordPanel;      // the record's controls, all under the prize panel when it opens
    QLineEdit *m_title, *m_promoter, *m_place, *m_footerLine1, *m_footerLine2, *m_eventDate, *m_eventTime, *m_price,
        *m_series;
    QToolButton* m_calendarButton; // the date box's calendar
    QComboBox* m_model;
    QLabel* m_modelDescription;
    QLabel* m_prizeCount;
    QPushButton* m_prizesButton;
    QPushButton* m_saveButton;
    QFrame* m_prizesPanel;
    QComboBox* m_prizeCountChoice;
    QLineEdit* m_prizes[10];          // the prizes' texts
    QLabel* m_prizeNumbers[10];       // "1º" ... beside each
    QFrame* m_prizeNumberShapes[10];  // the black shape under each number
    QPushButton* m_confirmPrizesButton;
    QPushButton* m_closePrizesButton;
    QLabel* m_onePrizeNote; // shown with a single prize: four mini cards to a sheet
    QLabel* m_modelCaption; // caption of m_model

    BingoRecordEditor m_editor;
    // The parts of the window, built in this order: the order of creation is the order a
    // screen reader reviews them in.
    void buildHeading();
    void buildRecordPanel();
    void buildRecordFields();
    void buildModelChoice();
    void buildPrizeCount();
    void buildRecordButtons();
    void buildPrizesPanel();
    void buildPrizeCountChoice();
    void buildPrizeLines();
    void buildPrizeNotes();
    void buildPrizeButtons();
    void bindRecordFields();
    void bindEventDate();
    void connectActions();
    void showView();
    void showPrizeLines(int n);
    void lockIdentity();
    bool m_shown = false;
    BingoRecordOptions m_options;
};

} // namespace orb::app
