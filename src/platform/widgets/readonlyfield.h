#pragma once
// A one-line field the operator reads but never types into (a folder chosen with a button, a
// count): it looks read-only and tells assistive tools so. Qt's own line edit, even read-only,
// reports itself editable.
#include <QLineEdit>

namespace orb::widgets {

class ReadOnlyField : public QLineEdit {
    Q_OBJECT
public:
    explicit ReadOnlyField(QWidget* parent = nullptr);
};

} // namespace orb::widgets
