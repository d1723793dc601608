#pragma once
// The notes pad: one rich-text record of anot, shared by every event.
#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QTextEdit;

namespace orb::platform {
class Dataset;
}

namespace orb::widgets {
class ImageButton;
}

namespace orb::app {

class TForm_anota : public QDialog {
    Q_OBJECT
public:
    explicit TForm_anota(QWidget* parent = nullptr);
    ~TForm_anota() override;

    platform::Dataset* Tab_anota;
    QTextEdit* DB_RICH;
    QFrame* Panel29;
    widgets::ImageButton* Image14;
    widgets::ImageButton* img_recortar;
    widgets::ImageButton* img_copiar;
    widgets::ImageButton* img_colar;
    widgets::ImageButton* img_riscado;
    widgets::ImageButton* img_riscado_amarelo;
    widgets::ImageButton* Img_negrito;
    widgets::ImageButton* img_negrito_acende;
    widgets::ImageButton* img_sublinhado;
    widgets::ImageButton* img_sublinhado_amarelo;
    QComboBox* ColorBox1;
    widgets::ImageButton* Image19;
    widgets::ImageButton* img_salvar_anot;
    widgets::ImageButton* img_salvar_anot_cinza;
    QDialog* FindDialog1;

    void FormShow();
    void DB_RICHKeyPress();
    void img_negrito_acendeClick();
    void img_sublinhado_amareloClick();
    void img_riscado_amareloClick();
    void ColorBox1Select();
    void img_recortarClick();
    void img_copiarClick();
    void img_colarClick();
    void Image14Click();
    void img_salvar_anotClick();
    void Image19Click();
    void Panel29MouseMove();
    // Finds the next occurrence after the cursor, wrapping once to the start.
    bool localizar(const QString& text, bool caseSensitive);

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void entrarEdicao();
    void mostrarSalvarAceso(bool aceso);
    void buildFindDialog();
    bool m_shown = false;
    bool m_loading = false;
};

} // namespace orb::app
