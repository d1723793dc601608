#pragma once
// The recorded rounds of the verification: listed, printed, deleted one by one or all at
// once, the numbers of one round shown, and the last round resumed.

#include "draw/rounds.h"
#include <QAbstractTableModel>
#include <QDialog>

class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTableView;

namespace orb::widgets {
class ImageButton;
}

namespace orb::draw {

class Verification;

// `TAB_CONF_GRAV` as the grid shows it.
class RoundsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RoundsModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void setRounds(QList<RoundRecord> rounds);
    const QList<RoundRecord>& rounds() const { return m_rounds; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    QList<RoundRecord> m_rounds;
};

class TForm_CONF_GRAVADA : public QDialog {
    Q_OBJECT
public:
    TForm_CONF_GRAVADA(Verification* verification, QWidget* parent = nullptr);

    QTableView* DBGrid1;
    RoundsModel* TAB_CONF_GRAV;
    QMenu* PopupMenu1;
    QAction* Excluir1;
    QAction* VerPedrasemLista1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QFrame* Panel_lista_pedra;
    QListWidget* ListBox1;
    widgets::ImageButton* Image2;

    void BitBtn3Click();
    void Excluir1Click();
    void BitBtn1Click();
    void VerPedrasemLista1Click();
    void Image2Click();
    void BitBtn2Click();
    // The selected round, or nothing on an empty table.
    const RoundRecord* selected() const;
    void reload();

private:
    Verification* m_conf;
};

} // namespace orb::draw
