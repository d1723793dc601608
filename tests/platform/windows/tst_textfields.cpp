// Every kind of text field the program shows, read through the interface a screen reader gets:
// the attribute runs, the text between any two offsets and the character, word, sentence and
// line around every offset, the end included, all give back the value shown, to its last
// character. Orca speaks a field's line run by run: a run that stops short cuts the value.
#include "accessibilityaudit.h"
#include "heardevents.h"
#include "platform/widgets/readonlyfield.h"
#include "platform/widgets/textfields.h"

#include <QAccessible>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>
#include <functional>
#include <memory>

using namespace orb;

namespace {

using Build = std::function<QWidget*(QWidget* window, const QString& value)>;

// The field whose text is read, in a window of its own.
QWidget* lineEdit(QWidget* window, const QString& value)
{
    return new QLineEdit(value, window);
}

QWidget* readOnlyLineEdit(QWidget* window, const QString& value)
{
    auto* e = new QLineEdit(value, window);
    e->setReadOnly(true);
    return e;
}

// Typed digits in a date's mask, as the date fields take them.
QWidget* maskedDate(QWidget* window, const QString& value)
{
    auto* e = new QLineEdit(window);
    e->setInputMask(QStringLiteral("99/99/99;_"));
    e->setText(value);
    return e;
}

QWidget* maskedHour(QWidget* window, const QString& value)
{
    auto* e = new QLineEdit(window);
    e->setInputMask(QStringLiteral("99:99;_"));
    e->setText(value);
    return e;
}

// A code shown whole and heard in groups of four.
QWidget* readOnlyCode(QWidget* window, const QString& value)
{
    auto* f = new widgets::ReadOnlyField(window);
    f->setText(value);
    QStringList groups;
    for (qsizetype i = 0; i < value.size(); i += 4)
        groups << value.mid(i, 4);
    f->setSpokenText(groups.join(QLatin1Char(' ')));
    return f;
}

QWidget* readOnlyField(QWidget* window, const QString& value)
{
    auto* f = new widgets::ReadOnlyField(window);
    f->setCaption(QStringLiteral("Saldo Atual"));
    f->setText(value);
    return f;
}

QWidget* comboEdit(QWidget* window, const QString& value)
{
    auto* box = new QComboBox(window);
    box->setEditable(true);
    box->addItem(value);
    return box->lineEdit();
}

QWidget* spinBox(QWidget* window, const QString& value)
{
    auto* box = new QSpinBox(window);
    box->setRange(0, 99999);
    box->setValue(value.toInt());
    return box;
}

QWidget* dateBox(QWidget* window, const QString& value)
{
    auto* box = new QDateEdit(window);
    box->setDisplayFormat(QStringLiteral("dd/MM/yy"));
    box->setDate(QDate::fromString(value, QStringLiteral("dd/MM/yy")));
    return box;
}

} // namespace

Q_DECLARE_METATYPE(Build)

class TestTextFields : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { widgets::hearTextFieldsWhole(); }

    void everyOffsetGivesBackTheWholeValue_data()
    {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("heard");
        const QString name = QString::fromUtf8("João da Conceição");
        QTest::newRow("line edit, digits") << Build(lineEdit) << "100" << "100";
        QTest::newRow("line edit, money with cents") << Build(lineEdit) << "R$ 10,00" << "R$ 10,00";
        QTest::newRow("line edit, thousands and cents") << Build(lineEdit) << "1.234,56" << "1.234,56";
        QTest::newRow("line edit, phone") << Build(lineEdit) << "(11) 98765-4321" << "(11) 98765-4321";
        QTest::newRow("line edit, words with accents") << Build(lineEdit) << name << name;
        QTest::newRow("line edit, one character") << Build(lineEdit) << "0" << "0";
        QTest::newRow("line edit, empty") << Build(lineEdit) << "" << "";
        QTest::newRow("read-only line edit") << Build(readOnlyLineEdit) << "10-40" << "10-40";
        QTest::newRow("date in a mask") << Build(maskedDate) << "141226" << "14/12/26";
        // Nothing typed in a mask is nothing to hear, not the mask's signs.
        QTest::newRow("date in a mask, nothing typed") << Build(maskedDate) << "" << "";
        QTest::newRow("hour in a mask, nothing typed") << Build(maskedHour) << "" << "";
        QTest::newRow("hour in a mask") << Build(maskedHour) << "1930" << "19:30";
        QTest::newRow("read-only field") << Build(readOnlyField) << "100" << "100";
        QTest::newRow("read-only field heard in another form") << Build(readOnlyCode) << "4be51adc0f3e" << "4be5 1adc 0f3e";
        QTest::newRow("read-only field, one character") << Build(readOnlyField) << "1" << "1";
        QTest::newRow("combo box's edit") << Build(comboEdit) << "12,50" << "12,50";
        QTest::newRow("spin box") << Build(spinBox) << "50" << "50";
        QTest::newRow("spin box, one digit") << Build(spinBox) << "7" << "7";
        QTest::newRow("date box") << Build(dateBox) << "14/12/26" << "14/12/26";
    }
    void everyOffsetGivesBackTheWholeValue()
    {
        QFETCH(Build, build);
        QFETCH(QString, value);
        QFETCH(QString, heard);
        QWidget window;
        QWidget* field = build(&window, value);
        window.show();
        QCOMPARE(test::fieldText(field), heard);
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(field);
        QVERIFY(i);
        const QStringList wrong = test::textHeardWrong(i->textInterface(), heard);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
        // With the cursor at the end, where a new value puts it, the line Orca asks for is the
        // whole value.
        int start = -1;
        int end = -1;
        QCOMPARE(i->textInterface()->textAtOffset(-2, QAccessible::LineBoundary, &start, &end), heard);
    }

    // The pieces a word is read by, and the character at the end: none.
    void piecesOfAValue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("boundary");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("word: the sign and its space") << "R$ 10,00" << int(QAccessible::WordBoundary) << 1 << "R$ " << "" << "10,00";
        QTest::newRow("word: money is one word") << "R$ 10,00" << int(QAccessible::WordBoundary) << 5 << "10,00" << "R$ " << "";
        QTest::newRow("word: at the end, the last") << "R$ 10,00" << int(QAccessible::WordBoundary) << 8 << "10,00" << "R$ " << "";
        QTest::newRow("word: a date's parts") << "14/12/26" << int(QAccessible::WordBoundary) << 3 << "12/" << "14/" << "26";
        QTest::newRow("character at the end") << "100" << int(QAccessible::CharBoundary) << 3 << "" << "0" << "";
        QTest::newRow("line at the end") << "100" << int(QAccessible::LineBoundary) << 3 << "100" << "" << "";
    }
    void piecesOfAValue()
    {
        QFETCH(QString, value);
        QFETCH(int, boundary);
        QFETCH(int, offset);
        QLineEdit field(value);
        QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(&field)->textInterface();
        const auto kind = QAccessible::TextBoundaryType(boundary);
        int start = -1;
        int end = -1;
        QTEST(t->textAtOffset(offset, kind, &start, &end), "at");
        QTEST(t->textBeforeOffset(offset, kind, &start, &end), "before");
        QTEST(t->textAfterOffset(offset, kind, &start, &end), "after");
    }

    // A date's mask puts the cursor on its first place to type as Tab or Shift+Tab brings the
    // focus in; a move told before the focus has Orca take it for the focus and say nothing of
    // the field.
    void maskedFieldToldFocusedAndNoMoveBefore_data()
    {
        QTest::addColumn<bool>("backwards");
        QTest::newRow("Tab from the field before") << false;
        QTest::newRow("Shift+Tab from the field after") << true;
    }
    void maskedFieldToldFocusedAndNoMoveBefore()
    {
        QFETCH(bool, backwards);
        QWidget window;
        auto* before = new QLineEdit(&window);
        auto* date = static_cast<QLineEdit*>(maskedDate(&window, QStringLiteral("141226")));
        date->move(0, 40);
        auto* after = new QLineEdit(&window);
        after->move(0, 80);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QLineEdit* from = backwards ? after : before;
        from->setFocus();
        QVERIFY(date->cursorPosition() > 0);
        test::HeardEvents heard;
        QTest::keyClick(from, backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(QApplication::focusWidget(), date);
        QCOMPARE(date->cursorPosition(), 0);
        QList<QAccessible::Event> told;
        for (const test::HeardEvents::Heard& h : heard.all())
            if (h.object == date)
                told << h.type;
        QVERIFY(!told.isEmpty());
        QCOMPARE(told.first(), QAccessible::Focus);
    }

    // A code heard in groups of four is read under the caret as it is heard: the side arrows,
    // Home and End (with Ctrl, by words) move over the text heard, and the screen reader is
    // told each move where it lands in that text (told at 0 each time, it hears no move and
    // says nothing). The caret on screen stays on the digit heard.
    void caretMovesOverTheTextHeard_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QList<Qt::KeyboardModifiers>>("modifiers");
        QTest::addColumn<QList<int>>("told");
        QTest::addColumn<int>("shown");
        using M = QList<Qt::KeyboardModifiers>;
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        // Heard: "abcd 1234 ef56" (14), shown: "abcd1234ef56".
        QTest::newRow("Right character by character") << QList<int>{Qt::Key_Right, Qt::Key_Right} << M{none, none}
                                                      << QList<int>{1, 2} << 2;
        QTest::newRow("Ctrl+Right word by word") << QList<int>{Qt::Key_Right, Qt::Key_Right} << M{ctrl, ctrl}
                                                 << QList<int>{5, 10} << 8;
        QTest::newRow("End, then Ctrl+Left and Left") << QList<int>{Qt::Key_End, Qt::Key_Left, Qt::Key_Left}
                                                      << M{none, ctrl, none} << QList<int>{14, 10, 9} << 8;
        QTest::newRow("Home at the start moves nothing") << QList<int>{Qt::Key_Right, Qt::Key_Home, Qt::Key_Home}
                                                         << M{none, none, none} << QList<int>{1, 0} << 0;
    }
    void caretMovesOverTheTextHeard()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QList<Qt::KeyboardModifiers>, modifiers);
        QFETCH(QList<int>, told);
        QFETCH(int, shown);
        QWidget window;
        auto* field = static_cast<widgets::ReadOnlyField*>(readOnlyCode(&window, QStringLiteral("abcd1234ef56")));
        window.show();
        field->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(field)->textInterface();
        QCOMPARE(t->cursorPosition(), 0);
        test::HeardEvents heard;
        for (qsizetype i = 0; i < keys.size(); ++i)
            QTest::keyClick(field, Qt::Key(keys.at(i)), modifiers.at(i));
        QList<int> moves;
        for (const test::HeardEvents::Heard& h : heard.all())
            if (h.type == QAccessible::TextCaretMoved)
                moves << h.cursor;
        QCOMPARE(moves, told);
        QCOMPARE(t->cursorPosition(), told.last());
        int start = -1;
        int end = -1;
        QCOMPARE(t->textAtOffset(t->cursorPosition(), QAccessible::CharBoundary, &start, &end),
                 QStringLiteral("abcd 1234 ef56").mid(told.last(), 1));
        QCOMPARE(field->cursorPosition(), shown);
    }

    // Each character is where the field paints it: inside the field, one after another, as
    // wide as the font draws it (what a magnifier follows and a mouse review reads).
    void charactersWhereTheyArePainted()
    {
        QWidget window;
        auto* edit = new QLineEdit(QStringLiteral("R$ 12,50"), &window);
        edit->setGeometry(0, 0, 150, 26);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(edit)->textInterface();
        const QRect field(edit->mapToGlobal(QPoint(0, 0)), edit->size());
        const QFontMetrics metrics(edit->font());
        int left = field.left() - 1;
        for (int offset = 0; offset < 8; ++offset) {
            const QRect r = t->characterRect(offset);
            QVERIFY2(field.contains(r.center()), qPrintable(QString::number(offset)));
            QVERIFY2(r.left() > left, qPrintable(QStringLiteral("%1: %2 after %3").arg(offset).arg(r.left()).arg(left)));
            QCOMPARE(r.width(), metrics.horizontalAdvance(edit->text().at(offset)));
            QCOMPARE(t->offsetAtPoint(QPoint(r.left() + 1, r.center().y())), offset);
            left = r.left();
        }
        QCOMPARE(t->characterRect(8), QRect());
    }

    // What the fields are besides their text stays as Qt tells it, the read-only field's
    // own name and state aside.
    void fieldsKeepTheirKind()
    {
        QWidget window;
        auto* edit = new QLineEdit(QStringLiteral("12"), &window);
        auto* readOnly = static_cast<widgets::ReadOnlyField*>(readOnlyField(&window, QStringLiteral("400")));
        auto* spin = static_cast<QSpinBox*>(spinBox(&window, QStringLiteral("50")));
        auto* fixedEdit = static_cast<QLineEdit*>(readOnlyLineEdit(&window, QStringLiteral("10-40")));
        window.show();

        QAccessibleInterface* e = QAccessible::queryAccessibleInterface(edit);
        QCOMPARE(e->role(), QAccessible::EditableText);
        QVERIFY(e->state().editable && !e->state().readOnly);
        QVERIFY(e->editableTextInterface());
        e->editableTextInterface()->insertText(2, QStringLiteral("34"));
        QCOMPARE(edit->text(), QStringLiteral("1234"));
        edit->deselect();
        QCOMPARE(e->textInterface()->selectionCount(), 0);
        e->textInterface()->setSelection(0, 1, 3);
        QCOMPARE(e->textInterface()->selectionCount(), 1);
        int start = -1;
        int end = -1;
        e->textInterface()->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(1, 3));
        QCOMPARE(edit->selectedText(), QStringLiteral("23"));
        e->textInterface()->removeSelection(0);
        QCOMPARE(e->textInterface()->selectionCount(), 0);

        QAccessibleInterface* r = QAccessible::queryAccessibleInterface(readOnly);
        QCOMPARE(r->text(QAccessible::Name), QStringLiteral("Saldo Atual"));
        QCOMPARE(r->text(QAccessible::Value), QStringLiteral("400"));
        QVERIFY(r->state().readOnly && !r->state().editable);
        QVERIFY(!r->editableTextInterface());
        QCOMPARE(r->textInterface()->selectionCount(), 0);

        // Qt's own line edit made read-only is told read-only, and not editable, as Qt tells it of
        // its own read-only text boxes.
        QAccessibleInterface* f = QAccessible::queryAccessibleInterface(fixedEdit);
        QCOMPARE(f->role(), QAccessible::EditableText);
        QVERIFY(f->state().readOnly);
        QVERIFY(!f->state().editable);

        QAccessibleInterface* s = QAccessible::queryAccessibleInterface(spin);
        QCOMPARE(s->role(), QAccessible::SpinBox);
        QCOMPARE(s->text(QAccessible::Value), QStringLiteral("50"));
        QCOMPARE(s->valueInterface()->currentValue().toInt(), 50);
        QCOMPARE(s->valueInterface()->maximumValue().toInt(), 99999);
        s->valueInterface()->setCurrentValue(51);
        QCOMPARE(spin->value(), 51);
        QCOMPARE(s->textInterface()->text(0, -1), QStringLiteral("51"));
    }
};

QTEST_MAIN(TestTextFields)
#include "tst_textfields.moc"
