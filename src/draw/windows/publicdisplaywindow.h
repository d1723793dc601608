#pragma once
// The public display: the board of 75 numbers for the players, full screen on the players'
// screen (with a second screen attached, not the verification window's), with the enlarged
// number, the sponsor pictures and the help panel.
// The state lives in draw/publicdisplay.h; numbers go to the verification through its logic.

#include "draw/displaylayout.h"
#include "draw/publicdisplay.h"
#include <QDialog>
#include <QFont>
#include <QPointer>
#include <array>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QScreen;
class QPushButton;
class QTextBrowser;
class QTimer;

namespace orb::widgets {
class ImageButton;
}

namespace orb::draw {

class TForm_telacheia : public QDialog, public VerificationListener {
    Q_OBJECT
public:
    // `parent` is the verification window when it opens the display.
    explicit TForm_telacheia(QWidget* parent = nullptr);
    ~TForm_telacheia() override;

    PublicDisplay& display() { return m_display; }

    // Lays the display out for a screen of this rectangle: the board as large as it fits, the
    // sponsor panels in the margins beside it. The window's screen calls it when it changes.
    void layOutFor(const QRect& screenRect);
    const DisplayLayout& layout() const { return m_layout; }
    // Goes full screen on the players' screen among `attached` (see draw/playersscreen.h),
    // laid out for it. Screens attached or removed call it with the screens then attached.
    void followScreens(const QList<QScreen*>& attached);

    QFrame* Panel_tela;
    std::array<QLabel*, 76> Img{};
    std::array<QLabel*, 76> N{};        // N_1 .. N_75
    QLabel* Label1;                     // "Pedra Chamada:"
    QLineEdit* Txt_pedra;
    QPushButton* btn_incluir;
    QPushButton* btn_excluir;
    QPushButton* btn_iniciar;
    QCheckBox* CheckBox1;
    widgets::ImageButton* Label8;
    QLabel* Label_F7;
    QLabel* Label_nome;
    QProgressBar* Progresso_pontos2;
    widgets::ImageButton* Image75;
    widgets::ImageButton* Panel_num_amplia;
    QLabel* Image_bola_amplia;
    widgets::ImageButton* LBL_NUM_AMPLIA;
    widgets::ImageButton* IMG_PUBLIC_AMPLIA;
    QFrame* Panel_ajuda;
    QTextBrowser* RichEdit1;
    QPushButton* Button6;
    QFrame* Panel_public;
    QFrame* Panel_public2;
    QLabel* IMG_PUBLIC1;
    QLabel* IMG_PUBLIC1_1;
    QTimer* Timer1;

    // Handlers of the display, by name.
    void FormShow();
    void FormActivate();
    void Image75Click();
    void btn_incluirClick();
    void btn_excluirClick();
    void btn_iniciarClick();
    void CheckBox1MouseUp();
    void Timer1Timer();
    void Panel_num_ampliaClick();
    void LBL_NUM_AMPLIAClick();
    void Label8Click();
    void Button6Click();
    void F7();

    // VerificationListener
    void verificationChanged() override;
    void progressChanged(int value, int maximum) override;
    void numberEditCleared() override;
    void winnerNotice() override;
    void beep() override;

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildUi();
    void syncBoard();
    void paintState();
    void placePanels();
    void showWinnerAlert();
    bool windowKey(int key);
    // Every control of the board and of the sponsor panels with its design rectangle and
    // font, so a layout always starts from the design and never from the last layout.
    struct Placed {
        QWidget* widget;
        QRect design;
        QFont font;    // pixel size at the design size; none keeps the widget's
        QString style; // with "%1" for the font's pixel size, when the style sheet sets it
        bool onSponsor;
    };
    void place(QWidget* w, const QRect& design, const QFont& font = {}, const QString& style = {}, bool onSponsor = false);
    void applyLayout(const DisplayLayout& l, bool sponsors);
    bool sponsorRoom() const;
    void followScreen(QScreen* s);
    void moveToScreen(QScreen* s);
    std::vector<Placed> m_placed;
    DisplayLayout m_layout;
    bool m_layoutSponsors = false;
    bool m_laidOut = false;
    bool m_screenHooked = false;
    QPointer<QScreen> m_followed;
    Verification* m_conf;
    PublicDisplay m_display;
    QString m_shownSponsor;
    QString m_shownAmplia;
    bool m_alertOpen = false;
};

} // namespace orb::draw
