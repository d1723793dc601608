#pragma once
// In entry windows Enter moves to the next field, as the operators are used to.
#include <QObject>
#include <QWidget>
#include <initializer_list>

namespace orb::widgets {

class EnterMovesFocus : public QObject {
    Q_OBJECT
public:
    // Installs on each control; Enter there selects the next control in tab order and is swallowed.
    static void install(QWidget* window, std::initializer_list<QWidget*> controls);
    static void install(QWidget* window, const QList<QWidget*>& controls);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    using QObject::QObject;
};

} // namespace orb::widgets
