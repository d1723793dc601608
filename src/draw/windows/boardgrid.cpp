#include "draw/windows/boardgrid.h"
#include "draw/windows/boardpaint.h"
#include "platform/widgets/spoken.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace orb::draw {

namespace {

// The number labels are the grid's cells for assistive tools; the property marks them before
// their first name is set, which is when an interface is first asked for.
constexpr const char* CellProperty = "orbBoardNumber";

BoardGrid* gridOf(const QWidget* number)
{
    return number->parentWidget() ? qobject_cast<BoardGrid*>(number->parentWidget()->parentWidget()) : nullptr;
}

// The board and its cells offer no table interface on purpose: given one, a screen reader reads
// a whole row of the board (fifteen numbers) at each move up or down, as it reads a record of a
// list; a cell alone already says where it is ("Pedra 17").
class BoardCellAccessible : public QAccessibleWidget {
public:
    explicit BoardCellAccessible(QLabel* number) : QAccessibleWidget(number, QAccessible::Cell) {}

    int n() const { return widget()->property(CellProperty).toInt(); }
    BoardGrid* grid() const { return gridOf(widget()); }

    QAccessibleInterface* parent() const override
    {
        return grid() ? QAccessible::queryAccessibleInterface(grid()) : QAccessibleWidget::parent();
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        // The words alone: the number on the ball is in them, and a tool tip is for the mouse.
        return t == QAccessible::Name ? widget()->accessibleName() : QString();
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = true;
        s.focused = grid() && grid()->isFocusedCell(n());
        s.readOnly = true;
        return s;
    }
    QRect rect() const override
    {
        // The ball, which the number label covers.
        const QWidget* ball = widget()->parentWidget();
        return QRect(ball->mapToGlobal(QPoint(0, 0)), ball->size());
    }
};

class BoardGridAccessible : public QAccessibleWidget {
public:
    explicit BoardGridAccessible(BoardGrid* g) : QAccessibleWidget(g, QAccessible::Table) {}

    BoardGrid* grid() const { return static_cast<BoardGrid*>(widget()); }

    int childCount() const override { return 75; }
    QAccessibleInterface* child(int index) const override
    {
        return index >= 0 && index < 75 ? QAccessible::queryAccessibleInterface(grid()->number(index + 1)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const QObject* o = child ? child->object() : nullptr;
        const int n = o && o->property(CellProperty).isValid() ? o->property(CellProperty).toInt() : 0;
        return n >= 1 && n <= 75 && grid()->number(n) == o ? n - 1 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int n = 1; n <= 75; ++n)
            if (QAccessibleInterface* c = child(n - 1); c && c->rect().contains(x, y))
                return c;
        return nullptr;
    }
};

QAccessibleInterface* boardAccessible(const QString&, QObject* o)
{
    if (auto* g = qobject_cast<BoardGrid*>(o))
        return new BoardGridAccessible(g);
    if (auto* l = qobject_cast<QLabel*>(o); l && l->property(CellProperty).isValid())
        return new BoardCellAccessible(l);
    // A ball picture holds its cell; the board lists the cells.
    if (auto* l = qobject_cast<QLabel*>(o); l && qobject_cast<BoardGrid*>(l->parentWidget()))
        return widgets::unlistedPart(l);
    return nullptr;
}

// The ball under the keyboard cursor wears a ring; the ball keeps its own colours.
QPixmap ringed(const QPixmap& ball)
{
    QPixmap pm = ball;
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = std::max(2.0, ball.width() / 12.0);
    p.setPen(QPen(QColor(0, 220, 255), w));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(w / 2, w / 2, ball.width() - w, ball.height() - w));
    return pm;
}

} // namespace

BoardGrid::BoardGrid(QWidget* parent, int columns, const QString& spokenName) : QWidget(parent), m_columns(columns)
{
    widgets::installFactoryOnce(boardAccessible);
    setObjectName(QStringLiteral("board"));
    setAccessibleName(spokenName);
    setFocusPolicy(Qt::StrongFocus);
    for (int n = 1; n <= 75; ++n) {
        auto* ball = new QLabel(this);
        ball->setObjectName(QStringLiteral("Img%1").arg(n));
        auto* number = new QLabel(ball);
        number->setProperty(CellProperty, n);
        number->setObjectName(QStringLiteral("N_%1").arg(n));
        number->setText(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
        number->setAlignment(Qt::AlignCenter);
        showBoardCell(number, n, BoardColour::Grey);
        m_balls[size_t(n)] = ball;
        m_numbers[size_t(n)] = number;
    }
}

void BoardGrid::arrange(int size, int step, const QPixmap& ball, const QFont& font)
{
    for (int n = 1; n <= 75; ++n)
        placeBall(n, {(n - 1) % m_columns * step, (n - 1) / m_columns * step, size, size});
    setPictures(ball, font);
}

void BoardGrid::placeBall(int n, const QRect& r)
{
    m_balls[size_t(n)]->setGeometry(r);
    m_numbers[size_t(n)]->setGeometry(0, 0, r.width(), r.height());
    QRect all;
    for (int k = 1; k <= 75; ++k)
        all |= m_balls[size_t(k)]->geometry();
    resize(all.right() + 1, all.bottom() + 1);
}

void BoardGrid::setPictures(const QPixmap& ball, const QFont& font)
{
    m_ball = ball;
    for (int n = 1; n <= 75; ++n) {
        m_balls[size_t(n)]->setPixmap(ball);
        m_numbers[size_t(n)]->setFont(font);
    }
    placeCursor();
}

void BoardGrid::showBoard(const std::array<BoardColour, 76>& board)
{
    for (int n = 1; n <= 75; ++n)
        showBoardCell(m_numbers[size_t(n)], n, board[size_t(n)]);
}

void BoardGrid::setCurrent(int n)
{
    n = std::clamp(n, 1, 75);
    if (n == m_current)
        return;
    const int was = m_current;
    m_current = n;
    if (!m_ball.isNull())
        m_balls[size_t(was)]->setPixmap(m_ball);
    placeCursor();
    tellCurrent();
}

void BoardGrid::placeCursor()
{
    if (!m_ball.isNull())
        m_balls[size_t(m_current)]->setPixmap(hasFocus() ? ringed(m_ball) : m_ball);
}

void BoardGrid::tellCurrent()
{
    if (!hasFocus() || !QAccessible::isActive())
        return;
    QAccessibleEvent e(m_numbers[size_t(m_current)], QAccessible::Focus);
    QAccessible::updateAccessibility(&e);
}

void BoardGrid::keyPressEvent(QKeyEvent* e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const int row = (m_current - 1) / m_columns;
    const int col = (m_current - 1) % m_columns;
    const int lastRow = rows() - 1;
    auto inRow = [this](int r, int c) { return std::min(75, r * m_columns + c + 1); };
    int to = 0;
    switch (e->key()) {
    case Qt::Key_Left:
        to = m_current - 1;
        break;
    case Qt::Key_Right:
        to = m_current + 1;
        break;
    case Qt::Key_Up:
        to = row > 0 ? m_current - m_columns : m_current;
        break;
    case Qt::Key_Down:
        to = m_current + m_columns <= 75 ? m_current + m_columns : m_current;
        break;
    case Qt::Key_Home:
        to = ctrl ? 1 : inRow(row, 0);
        break;
    case Qt::Key_End:
        to = ctrl ? 75 : inRow(row, m_columns - 1);
        break;
    case Qt::Key_PageUp:
        to = inRow(0, col);
        break;
    case Qt::Key_PageDown:
        to = inRow(lastRow, col);
        break;
    default:
        QWidget::keyPressEvent(e);
        return;
    }
    // A move that stays (the edge of the board) is told as the edge, as the lists tell theirs:
    // the same number told focused again is not said at all.
    if (std::clamp(to, 1, 75) == m_current) {
        const bool forward = e->key() == Qt::Key_Right || e->key() == Qt::Key_Down || e->key() == Qt::Key_End
                             || e->key() == Qt::Key_PageDown;
        widgets::announce(this, widgets::edgeWords(this, forward));
    } else
        setCurrent(to);
}

void BoardGrid::mousePressEvent(QMouseEvent* e)
{
    for (int n = 1; n <= 75; ++n)
        if (m_balls[size_t(n)]->geometry().contains(e->position().toPoint())) {
            setCurrent(n);
            break;
        }
    QWidget::mousePressEvent(e);
}

void BoardGrid::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    placeCursor();
    // The grid itself is told focused after this handler; the number under the cursor is told
    // after it, so a screen reader ends on the number.
    QTimer::singleShot(0, this, [this] { tellCurrent(); });
}

void BoardGrid::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    placeCursor();
}

} // namespace orb::draw
