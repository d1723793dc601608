#pragma once
// The sellers window: one seller at a time above, his hand-outs below with the line that
// appends or rewrites one.
#include "sales/sellers.h"
#include <QDialog>
#include <optional>

class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;
class QWidget;

namespace orb::platform {
class Dataset;
}

namespace orb::app {
class Session;
}

namespace orb::sales {

class SalesGridModel;

class SellersWindow : public QDialog {
    Q_OBJECT
public:
    explicit SellersWindow(app::Session& session, QWidget* parent = nullptr);
    ~SellersWindow() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildSellerPanel();
    void buildHandOutPanel();
    void connectControls();
    void openSellers();
    void newSeller();
    void saveSeller();
    void cancelSeller();
    void deleteSeller();
    void findSeller();
    void addHandOut();
    void editHandOut();
    void deleteHandOut();
    void showPrintMenu();
    void printCurrentSeller();
    void printAllSellers();
    // "Gravar" and "Cancelar" follow `editing`; "Novo", "Excluir" and "Localizar" follow `browsing`.
    void enableRecordButtons(bool editing, bool browsing);
    void followSeller();
    void printHandOuts(std::optional<int> seller);
    int currentSeller() const;    // 0 when none
    int selectedHandOut() const;  // Itens of the selected hand-out, 0 when none

    Sellers m_logic;
    platform::Dataset* m_sellers;   // cadVendedor, key order
    platform::Dataset* m_handOuts;  // cart_entre, the current seller's hand-outs

    QLineEdit* m_code;
    QLineEdit* m_name;
    QLineEdit* m_document;
    QLineEdit* m_phone;
    QLineEdit* m_address;
    QLineEdit* m_district;
    QLineEdit* m_city;
    QWidget* m_navigator;
    QToolButton* m_navButtons[4];   // first, prior, next, last
    QPushButton* m_newButton;
    QPushButton* m_saveButton;
    QPushButton* m_cancelButton;
    QPushButton* m_findButton;
    QPushButton* m_deleteButton;
    QPushButton* m_printButton;
    QMenu* m_printMenu;
    QTableView* m_handOutList;
    QMenu* m_handOutMenu;
    QLineEdit* m_handOutDate;
    QLineEdit* m_quantity;
    QLineEdit* m_commission;
    QPushButton* m_addHandOutButton;
    SalesGridModel* m_grid = nullptr;
    bool m_shown = false;
};

} // namespace orb::sales
