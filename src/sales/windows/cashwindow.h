#pragma once
// The cash book window: registers shared by every event, their entries and totals.
#include "sales/cashbook.h"
#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace orb::platform {
class Dataset;
}

namespace orb::app {
class Session;
}

namespace orb::sales {

class SalesGridModel;

class CashBookWindow : public QDialog {
    Q_OBJECT
public:
    explicit CashBookWindow(app::Session& session, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Whether the panel for a new register is open ("Cancelar" on its button).
    enum class RegisterPanel { Closed, Creating };
    RegisterPanel m_registerPanel = RegisterPanel::Closed;
    void buildRegisterLine();
    void buildEntryLine();
    void buildEntryList();
    void buildTotals();
    void connectControls();
    void openRegisters();
    void chooseRegister(int index);
    void toggleNewRegister();
    void createRegister();
    void openRegister(int cashRegister);
    void addEntry();
    void editEntry();
    void deleteEntry();
    void deleteRegister();
    void printRegister();
    void clearEntryLine();
    void showTotals(qint64 credit, qint64 debit);
    // The three totals as the screen shows them, for a screen reader.
    QString spokenTotals() const;
    bool newRegisterPending() const;
    int selectedEntry() const;

    app::Session& m_session;
    CashBook m_book;
    platform::Dataset* m_entries;   // Caixa, filtered on the open register

    QComboBox* m_registerBox;       // each register item carries its code
    QPushButton* m_newRegisterButton;
    QPushButton* m_deleteRegisterButton;
    QFrame* m_newRegisterPanel;
    QLineEdit* m_registerName;
    QPushButton* m_saveRegisterButton;
    QLineEdit* m_description;
    QLineEdit* m_amount;
    QComboBox* m_typeBox;
    QComboBox* m_categoryBox;
    QPushButton* m_addEntryButton;
    QTableView* m_entryList;
    QMenu* m_entryMenu;
    QLabel* m_creditTotal;
    QLabel* m_debitTotal;
    QLabel* m_balance;
    QPushButton* m_printButton;
    SalesGridModel* m_grid = nullptr;
    int m_newItemIndex = -1;  // where "NOVO CAIXA..." was chosen
    bool m_shown = false;
};

} // namespace orb::sales
