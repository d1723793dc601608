#pragma once
// Text drawn as QPainter::drawText(rect, flags, text) draws it, with each layout kept for the next
// time: a report prints the same labels and numbers on every page, and shaping them again was
// most of the time of painting a page.

#include <QFont>
#include <QHash>
#include <QRectF>
#include <QString>
#include <memory>
#include <mutex>

class QPainter;
class QTextLayout;

namespace orb::report {

class TextLayouts {
public:
    TextLayouts();
    ~TextLayouts();
    TextLayouts(const TextLayouts&) = delete;
    TextLayouts& operator=(const TextLayouts&) = delete;

    // What QPainter::drawText(rect, flags, text) prints, to the byte in a PDF. Flags other than
    // the alignments, Qt::TextSingleLine, Qt::TextWordWrap and Qt::TextDontClip, text with tabs,
    // line breaks or length variants, and right-to-left text go to QPainter::drawText itself.
    void draw(QPainter& painter, const QRectF& rect, int flags, const QString& text);

    // Layouts kept; past this many the store starts again (a long run of numbers that never
    // repeat must not hold them all).
    static constexpr int MaxKept = 4096;
    int kept() const;

    struct Key {
        QString text;
        QFont font;
        int dpi = 0;
        int flags = 0;
        qreal width = 0;
        qreal height = 0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool operator==(const Key& o) const
        {
            return direction == o.direction && flags == o.flags && dpi == o.dpi && width == o.width && height == o.height && text == o.text
                && font == o.font;
        }
    };

private:
    struct Laid;
    mutable std::mutex m_mutex;
    QHash<Key, std::shared_ptr<const Laid>> m_laid;
};

size_t qHash(const TextLayouts::Key& key, size_t seed = 0);

} // namespace orb::report
