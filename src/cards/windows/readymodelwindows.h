#pragma once
// The twelve ready-model report windows: four per card model (A4C1, A5C1, A4C2, A4C3).
// Each is a hidden window holding the reports of its model and kind, as the layout catalogue
// describes them; printing builds its report without them. The A4C1 windows are made at
// start-up and live for the whole run; the other three of a model are made when the model
// panel first needs them and freed when the generate-and-print window closes.

#include "cards/readylayouts.h"

#include <QStringList>
#include <QWidget>

namespace orb::cards {

class ReadyModelWindow : public QWidget {
    Q_OBJECT
public:
    // Named as the layout catalogue names it ("FORM_IMP_MOD_A4C1", "FORM25_IMP_MOD_A5C1" ...), and captioned after it.
    ReadyModelWindow(int modelNumber, ReadyKind kind, QWidget* parent = nullptr);
    ~ReadyModelWindow() override;

    int modelNumber() const { return m_modelNumber; }
    ReadyKind kind() const { return m_kind; }

    // The window's reports ("QR_IMP_COLOR_A1", "QRP_MINE_1P" ...).
    QStringList reports() const;
    const ReadyLayout* report(const QString& name) const;

    // The preview of a ready-made report, modal; pages are painted as they are shown.
    static void preview(const report::Report& report, QWidget* parent);

private:
    int m_modelNumber;
    ReadyKind m_kind;
};

// Registers the three A4C1 windows with the start-up, at gauges 80, 90 and 100.
void registerReadyModelWindows();

// The window of a model and kind, nullptr when it does not exist now.
ReadyModelWindow* readyModelWindow(int modelNumber, ReadyKind kind);

// The model panel's first opening: A5C1, A4C2 and A4C3 of the model, in this order, owned by `parent`.
void createOnDemandReadyWindows(int modelNumber, QWidget* parent);
// The generate-and-print window's close: frees the three again.
void freeOnDemandReadyWindows(int modelNumber);

} // namespace orb::cards
