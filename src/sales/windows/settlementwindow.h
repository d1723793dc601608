#pragma once
// The settlement windows: the search of hand-outs with what each still owes, and the
// dialog that settles one of them.
#include "sales/settlement.h"
#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace orb::app {
class Session;
}

namespace orb::sales {

class SalesGridModel;

class SettlementWindow : public QDialog {
    Q_OBJECT
public:
    explicit SettlementWindow(app::Session& session, QWidget* parent = nullptr);
    ~SettlementWindow() override;

    // "&Consultar" with the criteria on screen.
    void search();
    // A double-click or Enter on the list: the settlement of the current hand-out.
    void settleHandOut();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildSearchLine();
    void buildList();
    void connectControls();
    void openList();
    void chooseSearchBy(int index);
    void showSearch(const SettlementSearchResult& result);
    void printSales();

    platform::Database& m_eventDb;
    std::unique_ptr<SettlementList> m_list;
    QComboBox* m_searchByBox;
    QLabel* m_codeCaption;
    QLineEdit* m_sellerCode;
    QLabel* m_nameCaption;
    QComboBox* m_sellerNameBox;
    QPushButton* m_searchButton;
    QLabel* m_listHeading;
    QTableView* m_handOutList;
    QLabel* m_owedTotal;
    QPushButton* m_printButton;
    SalesGridModel* m_grid = nullptr;
    SettlementSearch m_search;  // what the list on screen shows; the heading and "&Imprimir" follow it
    bool m_shown = false;
};

class SettlementDialog : public QDialog {
    Q_OBJECT
public:
    SettlementDialog(SettlementWindow* owner, platform::Database& eventDb, const Settlement& handOut);

    // Leaving "QUANTAS VENDEU": the commission paid proposed for the cards sold.
    void proposeCommission();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void confirm();

    QLineEdit* m_handedOut;
    QLineEdit* m_handOutDate;
    QLineEdit* m_sold;
    QLineEdit* m_returnDate;
    QLineEdit* m_commissionPaid;
    QLineEdit* m_paymentDate;
    QPushButton* m_confirmButton;
    SettlementWindow* m_settlementWindow;
    platform::Database& m_eventDb;
    Settlement m_handOut;
};

} // namespace orb::sales
