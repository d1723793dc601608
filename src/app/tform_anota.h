/*
 * Declares the notes pad dialog, whose text box, formatting buttons, save buttons and colour box
 * are public members alongside their click handlers. It overrides showEvent, eventFilter and done,
 * and keeps two private flags, m_shown and m_loading.
 */
#pragma once
// The notes pad: one rich-text record of anot, shared by every event.
#include <QDialog>

// Forward declarations suffice because only pointers to these widgets are held.
class QComboBox;
class QFrame;
class QLabel;
class QTextEdit;

namespace orb {

class Dataset;
class ImageButton;

class TForm_anota : public QDialog {
    Q_OBJECT
public:
    explicit TForm_anota(QWidget* parent = nullptr);
    ~TForm_anota() override;

    Dataset* Tab_anota;
    QTextEdit* DB_RICH;
    QFrame* Panel29;
    ImageButton* Image14;
    ImageButton* img_recortar;
    ImageButton* img_copiar;
    ImageButton* img_colar;
    ImageButton* img_riscado;
    ImageButton* img_riscado_amarelo;
    // Bold, underline and strike each have two buttons; only img_negrito_acende,
    // img_sublinhado_amarelo and img_riscado_amarelo have click handlers here.
    ImageButton* Img_negrito;
    ImageButton* img_negrito_acende;
    ImageButton* img_sublinhado;
    ImageButton* img_sublinhado_amarelo;
    QComboBox* ColorBox1;
    ImageButton* Image19;
    // Two save buttons, one ordinary and one grey; mostrarSalvarAceso takes a bool that chooses
    // between lit and unlit.
    ImageButton* img_salvar_anot;
    ImageButton* img_salvar_anot_cinza;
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

} // namespace orb
