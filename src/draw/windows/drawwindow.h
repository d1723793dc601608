#pragma once
// The electronic ball draw with its lucky-card spin. The window binds its controls to the draw
// (draw/balldraw.h) and calls it; its timers only step it.

#include "draw/balldraw.h"
#include "draw/verification.h"
#include <QDialog>
#include <QPointer>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

namespace orb::widgets {
class ImageButton;
}

namespace orb::draw {

class BoardGrid;
class VerificationWindow;

class TForm_sorteio : public QDialog, public VerificationListener {
    Q_OBJECT
public:
    explicit TForm_sorteio(QWidget* parent = nullptr);
    ~TForm_sorteio() override;

    BallDraw& draw() { return *m_draw; }
    LuckySpin& spin() { return *m_spin; }
    // The linked verification window, nullptr while unlinked.
    VerificationWindow* verification() const { return m_verification; }

    QLabel* Label_titulo;
    QLabel* Image_globo;
    widgets::ImageButton* Lbl_liga;
    QLabel* Image11;
    QLabel* image15;
    QLabel* cai1;
    QLabel* cai2;
    QLabel* cai3;
    QLabel* cai_pedra;
    QLabel* Lbl_pedra0;
    QLabel* Lbl_pedra;
    QTimer* Timer1;
    QListWidget* ListBox1;
    QLabel* Label106;
    QPushButton* B_sorteio;
    QPushButton* B_exc_sorteio;
    QFrame* Shape2;
    QCheckBox* CheckBox1;
    QLabel* Label_confere;
    QPushButton* btn_confer;
    QLabel* LBL_TIPO_CONF;
    QProgressBar* Progresso_pontosSorteio;
    QLabel* Lbl_Avisa_ganha;
    QCheckBox* Check_amplia;
    QLabel* Img_amplia;
    QLabel* Lbl_pedra_MAIOR;
    QPushButton* btn_ok;
    QPushButton* BitBtn22;
    QFrame* Panel17;
    QLabel* Label65;
    QLabel* Label67;
    QPushButton* BitBtn23;
    widgets::ImageButton* Image2;
    QCheckBox* Check_pagas;
    QFrame* Panel_ampliar_sort;
    QLabel* LBL_NUM_SORT_AMPLIAR;
    QLabel* LBL_PAGO_AMPLI;
    QPushButton* BitBtn1;
    widgets::ImageButton* Image3;
    QTimer* Timer3;
    QLabel* LBL_MODELOBINGO;
    BoardGrid* Board;

    // What the window's controls, timers and keys call, each named for its control and event.
    void Lbl_ligaClick();
    void Lbl_ligaMouseMove();
    void Timer1Timer();
    void B_sorteioClick();
    void B_exc_sorteioClick();
    void CheckBox1MouseUp();
    void btn_conferClick();
    void Check_ampliaMouseUp();
    void btn_okClick();
    void BitBtn22Click();
    void BitBtn23Click();
    void Timer3Timer();
    void Image2Click();
    void Image3Click();
    void FormShow();

    // VerificationListener
    void progressChanged(int value, int maximum) override;
    void winnerBanner(bool blinking) override;

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildUi();
    void sync();
    void syncSpin();
    void tell(const DrawOutcome& o);
    // Every box of the window opens here, so what a screen reader is told waits for it.
    void showBoxes(const QList<platform::Notice>& notices);
    // Tells a screen reader, on `control`, what it did: once the outcome's boxes are closed
    // (`tell`), and no other box is open.
    void say(QWidget* control, const QString& words);
    void sayPending();
    void unlink();
    void setFullPanel(bool on);

    std::unique_ptr<BallDraw> m_draw;
    std::unique_ptr<LuckySpin> m_spin;
    VerificationWindow* m_verification = nullptr;
    QTimer* m_blink;
    bool m_shown = false;
    int m_boxesOpen = 0;
    struct Words {
        QPointer<QWidget> control;
        QString words;
    };
    Words m_pending;
};

} // namespace orb::draw
