#pragma once
// The verification window: the board of 75 numbers, the options, the counters and the two
// ranking grids. It binds its controls to the verification (draw/verification.h) and calls it;
// nothing is decided here.

#include "draw/verification.h"
#include <QAbstractTableModel>
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScreen;
class QTabWidget;
class QTableView;
class QTextEdit;
class QTimer;

namespace orb::widgets {
class ImageButton;
}

namespace orb::draw {

class BoardGrid;

// A ranking list of the verification (most or fewest points) as a grid. The scores come from
// the verification; the buyer's data of a row is read when the row is shown.
class RankingModel : public QAbstractTableModel {
    Q_OBJECT
public:
    RankingModel(Verification* conf, bool fewest, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    void reload();
    // The verification goes away before the grids do.
    void detach();
    int cartela(int row) const;

private:
    const std::vector<int>& rows() const;
    Verification* m_conf;
    bool m_fewest;
    mutable QHash<int, Buyer> m_buyers;
};

class TForm_conferencia : public QDialog, public VerificationListener {
    Q_OBJECT
public:
    explicit TForm_conferencia(QWidget* parent = nullptr);
    ~TForm_conferencia() override;

    Verification* verification() const { return m_conf.get(); }

    // The board: Img1, img2 .. img75 with their labels N_1 .. N_75, indexed by number.
    BoardGrid* Board;
    std::array<QLabel*, 76> Img{};
    std::array<QLabel*, 76> Lbl_pedras{};
    QLineEdit* Txt_pedra;
    QPushButton* BitBtn14;
    QPushButton* BitBtn9;
    QPushButton* bitbtn15;
    QLabel* Label5;
    QRadioButton* RDB_C1;
    QRadioButton* RDB_C2;
    QRadioButton* RDB_C3;
    QLabel* LBL_CONF1;
    QLabel* LBL_CONF2;
    QLabel* LBL_CONF3;
    QLabel* Label16;
    QFrame* Panel_COND;
    QRadioButton* RDB_COND1;
    QRadioButton* RDB_COND2;
    QLabel* LBL_COND1;
    QLabel* LBL_COND2;
    QLabel* LBL_COND2_1;
    widgets::ImageButton* Label17;
    QCheckBox* check_quina;
    QFrame* Shp_quina;
    QLabel* Label78;
    QFrame* Panel16;
    QLabel* Label109;
    QLabel* Lbl_maiorponto;
    QLabel* Label77;
    QLabel* LBL_NUM_CART_PONTUADAS;
    QLabel* Label87;
    QLabel* LBL_TOTALPEDRAS_CHAM;
    QLabel* Label7;
    QProgressBar* Progresso_pontos;
    QTabWidget* PageControl2;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QTableView* DBGrid5;
    QTableView* DBGrid1;
    QFrame* Panel_desat_menosPonto;
    QLabel* Image3;
    widgets::ImageButton* Img_ativar;
    widgets::ImageButton* Panel_apoio_menospontos;
    widgets::ImageButton* Image20;
    widgets::ImageButton* IMG_REL_PEDRA;
    widgets::ImageButton* Image21;
    widgets::ImageButton* Label14;
    QLabel* Label15;
    QLabel* Label_telajogadores;        // "Tela dos jogadores"
    QComboBox* CMB_TELAJOGADORES;
    QLabel* Label11;
    QLabel* LBL_MODELOBINGO;
    QLabel* Label12;
    QLabel* Label8;
    QLabel* LBL_TOTAL_PREP;
    QLabel* Label18;
    QLabel* LBL_TOTAL_VAL;
    QLabel* Label13;
    QLabel* Label19;
    QCheckBox* m_boardCheck;       // "Placar na rede"
    QLabel* m_boardAddresses;      // the addresses to open while it runs
    QListWidget* ListBox2;
    QTimer* Timer2;
    QTextEdit* Memo_html;
    RankingModel* Qry_Conf_maior;
    RankingModel* Qry_Conf_menor;

    // What the window's controls, timers and keys call, each named for its control and event.
    void bitbtn15Click();
    void BitBtn14Click();
    void BitBtn9Click();
    void RDB_CClick(int chance);
    void RDB_CMouseUp();
    void RDB_CONDClick(int condition);
    void check_quinaMouseUp();
    void Label17Click();
    void TabSheet1Show();
    void TabSheet2Show();
    void Panel_apoio_menospontosClick();
    void Img_ativarClick();
    void Image20Click();
    void Image21Click();
    void IMG_REL_PEDRAClick();
    void Timer2Timer();
    void FormShow();
    void F10();
    void CMB_TELAJOGADORESChange(int index);
    // "Placar na rede" ticked or unticked.
    void switchBoard(bool on);
    // The choice and the addresses as the board runs.
    void showBoard();
    // Lists `attached` in the players' screen box, the rule's pick chosen; the box shows only
    // with more than one screen. Screens attached or removed call it with the screens then
    // attached.
    void listScreens(const QList<QScreen*>& attached);

    // VerificationListener
    void verificationChanged() override;
    void progressChanged(int value, int maximum) override;
    void numberEditCleared() override;
    void winnerBanner(bool blinking) override;
    void beep() override;
    void focusNumber() override;
    void closeRequested() override;
    void quinaAlert(const QList<int>& cartelas) override;

    void done(int r) override;

    // What is told after a number: `number`, then the score counters beside the field in their
    // captions' words, and a winner as the banner says it. The public display tells its own
    // field's numbers in these words too.
    QString scoreWords(const QString& number) const;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildUi();
    void sync();
    void tell(const Outcome& o);
    // A number typed in `Txt_pedra` registered or taken back; what it did is told on `control`,
    // where the operator is.
    void callTyped(QWidget* control);
    void takeBackTyped(QWidget* control);
    std::unique_ptr<Verification> m_conf;
    bool m_syncing = false;
    // A chance being chosen: the operator stays on the choice, as in any group of choices.
    bool m_choosingChance = false;
    bool m_listingScreens = false;
    std::function<void()> m_screensChanged;
    bool m_screenHooked = false;
    QList<QPointer<QScreen>> m_listedScreens;
};

} // namespace orb::draw
