#pragma once
// The settlement windows: the search of hand-outs with what each still owes, and the
// dialog that settles one of them.
#include "app/session.h"
#include "sales/settlement.h"
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace orb::sales {

class SalesGridModel;

class SettlementWindow : public QDialog {
    Q_OBJECT
public:
    explicit SettlementWindow(app::Session& session, QWidget* parent = nullptr);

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

    void openList();
    void chooseSearchBy(int index);
    void search();
    void showSearch(const BaixaResult& result);
    void settleHandOut();
    void printSales();

    // What the list on screen shows; the heading and "&Imprimir" follow it.
    const BaixaSearch& currentSearch() const { return m_search; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    app::Session& m_session;
    SalesGridModel* m_grid = nullptr;
    BaixaSearch m_search;
    bool m_shown = false;
};

class SettlementDialog : public QDialog {
    Q_OBJECT
public:
    SettlementDialog(SettlementWindow* owner, platform::Database& db, const Settlement& handOut);

    QLineEdit* m_handedOut;
    QLineEdit* m_handOutDate;
    QLineEdit* m_sold;
    QLineEdit* m_returnDate;
    QLineEdit* m_commissionPaid;
    QLineEdit* m_paymentDate;
    QPushButton* m_confirmButton;

    void proposeCommission();
    void confirm();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    SettlementWindow* m_settlementWindow;
    platform::Database& m_db;
    Settlement m_handOut;
};

} // namespace orb::sales
