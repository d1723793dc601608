#include "platform/widgets/richtext.h"

#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QTextCursor>
#include <QTextEdit>

namespace orb::widgets {

bool selectionHas(QTextEdit* edit, const std::function<bool(const QTextCharFormat&)>& has)
{
    const QTextCursor c = edit->textCursor();
    if (!c.hasSelection())
        return has(edit->currentCharFormat());
    QTextCursor probe(edit->document());
    for (int pos = c.selectionStart() + 1; pos <= c.selectionEnd(); ++pos) {
        probe.setPosition(pos);
        if (!has(probe.charFormat()))
            return false;
    }
    return true;
}

void fillColourBox(QComboBox* box, bool withWindowColours)
{
    struct NamedColour {
        const char* name;
        QColor colour;
    };
    QList<NamedColour> cores{
        {"Preto", QColor(0, 0, 0)},         {"Marrom", QColor(128, 0, 0)},       {"Verde", QColor(0, 128, 0)},
        {"Oliva", QColor(128, 128, 0)},     {"Azul-marinho", QColor(0, 0, 128)}, {"Roxo", QColor(128, 0, 128)},
        {"Azul-petróleo", QColor(0, 128, 128)}, {"Cinza", QColor(128, 128, 128)}, {"Prata", QColor(192, 192, 192)},
        {"Vermelho", QColor(255, 0, 0)},    {"Verde-limão", QColor(0, 255, 0)},  {"Amarelo", QColor(255, 255, 0)},
        {"Azul", QColor(0, 0, 255)},        {"Fúcsia", QColor(255, 0, 255)},     {"Água", QColor(0, 255, 255)},
        {"Branco", QColor(255, 255, 255)},
    };
    if (withWindowColours) {
        const QPalette palette = QApplication::palette();
        cores.append({"Texto da janela", palette.color(QPalette::WindowText)});
        cores.append({"Fundo da janela", palette.color(QPalette::Window)});
        cores.append({"Destaque", palette.color(QPalette::Highlight)});
    }
    for (const NamedColour& c : cores) {
        QPixmap swatch(14, 14);
        swatch.fill(c.colour);
        box->addItem(QIcon(swatch), QString::fromUtf8(c.name), c.colour);
    }
    box->addItem(QStringLiteral("Nenhuma"), QColor(Qt::black));
    box->addItem(QStringLiteral("Padrão"), QColor(Qt::black));
    box->addItem(QStringLiteral("Personalizada..."), QVariant());
}

} // namespace orb::widgets
