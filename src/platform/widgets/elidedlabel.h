#pragma once
// A one-line label for a name of any length (an event's name): what does not fit is cut at
// the end with "…", never mid-word without a sign. text() keeps the whole name, and so do the
// tool tip (when cut) and the accessible name.
#include <QLabel>

namespace orb::widgets {

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    // The text as painted.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;
};

} // namespace orb::widgets
