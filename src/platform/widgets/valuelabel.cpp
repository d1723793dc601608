/*
 * Makes a label that shows a value be heard by a screen reader as its caption and value in one
 * name. speakValue stores the caption in a dynamic property, then swaps the label's interface for
 * ValueLabelAccessible. That interface answers the name with spokenValue, unless an accessible
 * name is set: the label's text made plain and simplified, after the caption.
 */
#include "platform/widgets/valuelabel.h"
#include "platform/widgets/imagebutton.h"
#include "platform/widgets/spoken.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QTextDocument>

namespace orb::widgets {

namespace {

// Its being set, even to an empty caption, is what makes the factory choose the label.
constexpr const char* CaptionProperty = "orbValueCaption";

class ValueLabelAccessible : public QAccessibleWidget {
public:
    explicit ValueLabelAccessible(QLabel* l) : QAccessibleWidget(l, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return spokenValue(static_cast<QLabel*>(widget()));
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* valueLabelAccessible(const QString&, QObject* o)
{
    // A picture button keeps its own interface, which speaks the value the same way.
    auto* l = qobject_cast<QLabel*>(o);
    if (l && l->property(CaptionProperty).isValid() && !qobject_cast<ImageButton*>(o))
        return new ValueLabelAccessible(l);
    return nullptr;
}

} // namespace

void speakValue(QLabel* label, const QString& caption)
{
    label->setProperty(CaptionProperty, caption);
    // A picture button keeps its own interface, which speaks the value the same way.
    if (!qobject_cast<ImageButton*>(label))
        answerWith<ValueLabelAccessible>(label, valueLabelAccessible);
}

QString spokenValue(const QLabel* label)
{
    const QString caption = label->property(CaptionProperty).toString();
    QString value = label->text();
    if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(value))) {
        QTextDocument doc;
        doc.setHtml(value);
        value = doc.toPlainText();
    }
    value = value.simplified();
    if (value.isEmpty())
        return caption;
    // Caption "Saldo" and text " 100 " give "Saldo: 100". A blank value gives the caption alone.
    return caption.isEmpty() ? value : caption + QStringLiteral(": ") + value;
}

} // namespace orb::widgets
