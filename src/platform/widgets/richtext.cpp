/*
 * Two helpers for rich-text editors. selectionHas checks a format predicate on every character of
 * a selection. fillColourBox fills a combo box with colour swatches and three special entries.
 */
#include "platform/widgets/richtext.h"
#include "platform/text/colournames.h"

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
    // With no selection, the format that typing would use is tested instead.
    if (!c.hasSelection())
        return has(edit->currentCharFormat());
    QTextCursor probe(edit->document());
    // A position's charFormat is that of the character before it, so positions start+1 through end
    // cover each selected character. For example, selection 4..7 probes 5, 6 and 7, which are
    // characters 4, 5 and 6.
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
        QString name;
        QColor colour;
    };
    QList<NamedColour> cores;
    for (const platform::NamedColour& c : platform::standardColours())
        cores.append({c.name, QColor(c.red, c.green, c.blue)});
    if (withWindowColours) {
        const QPalette palette = QApplication::palette();
        cores.append({"Texto da janela", palette.color(QPalette::WindowText)});
        cores.append({"Fundo da janela", palette.color(QPalette::Window)});
        cores.append({"Destaque", palette.color(QPalette::Highlight)});
    }
    for (const NamedColour& c : cores) {
        QPixmap swatch(14, 14);
        swatch.fill(c.colour);
        box->addItem(QIcon(swatch), c.name, c.colour);
    }
    // "Nenhuma" and "Padrão" carry black as data and "Personalizada..." carries an empty QVariant,
    // so the data alone does not tell them apart from a black swatch.
    box->addItem(QStringLiteral("Nenhuma"), QColor(Qt::black));
    box->addItem(QStringLiteral("Padrão"), QColor(Qt::black));
    box->addItem(QStringLiteral("Personalizada..."), QVariant());
}

} // namespace orb::widgets
