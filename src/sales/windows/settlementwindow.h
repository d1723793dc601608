#pragma once
// The settlement windows: the search of hand-outs with what each still owes, and the
// dialog that settles one of them.
#include "sales/settlement.h"
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace orb::sales {

class SalesGridModel;

class TForm_baixa : public QDialog {
    Q_OBJECT
public:
    explicit TForm_baixa(QWidget* parent = nullptr);

    QComboBox* ComboBox1;
    QLabel* Label3;
    QLineEdit* Edit6;
    QLabel* Label4;
    QComboBox* CMB_NomeVend;
    QPushButton* Button3;
    QLabel* Label35;
    QTableView* DBGrid1;
    QLabel* Label5;
    QLabel* Lbl_soma2;
    QPushButton* BitBtn17;

    void FormShow();
    void ComboBox1Select(int index);
    void Button3Click();
    void CMB_NomeVendSelect() { Button3Click(); }
    void MostrarBusca(const BaixaResult& result);
    void DBGrid1DblClick();
    void BitBtn17Click();

    // What the list on screen shows; the heading and "&Imprimir" follow it.
    const BaixaSearch& buscaAtual() const { return m_busca; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    SalesGridModel* m_grid = nullptr;
    BaixaSearch m_busca;
    bool m_shown = false;
};

class TForm_BaixaTelaApoio : public QDialog {
    Q_OBJECT
public:
    TForm_BaixaTelaApoio(TForm_baixa* baixa, const Settlement& entrega);

    QLineEdit* Rx_TOTAL_ENT;
    QLineEdit* Data_entrega;
    QLineEdit* Rx_qut;
    QLineEdit* Data_devolucao;
    QLineEdit* C_comissao;
    QLineEdit* Data_pagto;
    QPushButton* Btn_confirma;

    void Rx_qutExit();
    void Btn_confirmaClick();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TForm_baixa* m_baixa;
    Settlement m_entrega;
};

} // namespace orb::sales
