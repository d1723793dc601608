#pragma once
// Validation of sold cards: the card, barcode or batch, the type, the buyer, F7 removal, the
// default city and the list of validated cards with its filter and report. The window binds
// its controls to the validation (draw/validation.h) and calls it.

#include "app/session.h"
#include "draw/validation.h"
#include <QAbstractTableModel>
#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;

namespace orb::widgets {
class ImageButton;
}

namespace orb::draw {

class LateEnter;

// The list of validated cards as a grid.
class ValidatedModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setList(ValidatedList list);
    const ValidatedList& list() const { return m_list; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    ValidatedList m_list;
};

class ValidationWindow : public QDialog {
    Q_OBJECT
public:
    explicit ValidationWindow(app::Session& session, QWidget* parent = nullptr);
    ~ValidationWindow() override;

    Validation& validation() { return *m_val; }

    void prepareOnShow();               // the first time the window shows
    void sendEnterAfterBarcode();       // the card field changed
    void checkCards();                  // leaving the card field
    // Enter in the card field: the operator's, or the field's own after a barcode.
    void enterCardField();
    void validateCards();
    void setExtraFields(bool on);
    void fillTodayDate();
    void explainTypeLock();
    void showList();
    void showFilter();
    void chooseFilter();                // what the list is filtered by
    void applyFilter();
    void printList();
    void saveDefaultCity();
    void closeDefaultCity();
    void removeValidation();            // F7
    void useDefaultCity();              // F9 in the city field
    void editDefaultCity();             // F10 in the city field

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // ---- the card and its buyer ----
    QLabel* m_activeBingo;
    QLineEdit* m_cardField;
    QComboBox* m_typeBox;
    QFrame* m_typeLock;                         // stands over the type once it is locked
    widgets::ImageButton* m_typeLockButton;
    QGroupBox* m_extraFieldsGroup;
    QRadioButton* m_extraFieldsOn;
    QRadioButton* m_extraFieldsOff;
    QLineEdit* m_saleDate;
    QCheckBox* m_todayBox;
    QLineEdit* m_buyer;
    QLineEdit* m_phone;
    QLineEdit* m_address;
    QLineEdit* m_city;
    QPushButton* m_validateButton;
    QPushButton* m_showListButton;
    QLabel* m_lastValidated;
    // ---- the list of validated cards ----
    QFrame* m_listPanel;
    QTableView* m_validatedGrid;
    ValidatedModel* m_validated;
    QLabel* m_soldCount;
    QLabel* m_soldTotal;
    QPushButton* m_printButton;
    QPushButton* m_filterButton;
    widgets::ImageButton* m_closeListButton;
    // ---- the list's filter ----
    QFrame* m_filterPanel;
    QComboBox* m_filterByBox;
    QLineEdit* m_filterCity;
    QDateEdit* m_filterFrom;
    QDateEdit* m_filterTo;
    QPushButton* m_applyFilterButton;
    widgets::ImageButton* m_closeFilterButton;
    // ---- the default city ----
    QFrame* m_defaultCityPanel;
    QLineEdit* m_defaultCity;
    QPushButton* m_saveDefaultCityButton;
    widgets::ImageButton* m_closeDefaultCityButton;
    app::Session& m_session;
    void buildUi();
    // The parts of the window, built in this order: the order of creation is the order a
    // screen reader reviews them in.
    void buildHeading();
    void buildCardAndType();
    void buildExtraFieldsSwitch();
    void buildBuyerFields();
    void buildValidateRow();
    void buildListPanel();
    void buildFilterPanel();
    void buildDefaultCityPanel();
    void setUpKeyboard();
    void connectActions();
    void showCount();
    // The count and the sum under the list, in their captions' words.
    QString spokenTotals() const;
    void lockType();
    // The check of the typed cards: nothing to check (an empty field, or the text just refused
    // and told), refused (told, the focus kept in the field), or passed.
    enum class Checked { Nothing, Refused, Passed };
    Checked checkTyped();
    void afterCheckPassed();
    // Enter or Tab out of the card field: the check runs before the focus moves with `move`.
    void leaveCardField(const std::function<void()>& move);
    QDate dateOf(const QLineEdit* edit) const;
    ListFilter currentFilter() const;

    std::unique_ptr<Validation> m_val;
    QTimer* m_barcodeEnter;                     // the field's own Enter, after the barcode's change
    LateEnter* m_lateEnter;                     // eats the Enter typed just after the field's own
    QString m_refused;                          // the card text refused and told
    bool m_shown = false;
    bool m_leavingChecked = false;              // the focus leaves after the check already ran
    bool m_closing = false;
};

} // namespace orb::draw
