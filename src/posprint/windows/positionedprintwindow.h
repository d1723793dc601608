#pragma once
// The three positioned-print holders, one for each model (75x20, 75x15, 75x25): one class made
// once per model at start-up and hidden for the run. The designer's print button enables the
// slots of the page in use and asks for the print, which PositionedPrint builds afresh from the
// request; the holder shows its notices or its preview.

#include "app/session.h"
#include "designer/windows/designerwindow.h"
#include "posprint/positionedprint.h"

#include <QPointer>
#include <QWidget>

namespace orb::posprint {

class PositionedPrintWindow : public QWidget, public designer::PositionedPrinter {
    Q_OBJECT
public:
    // Named for its model by holderName(), with the given captions.
    explicit PositionedPrintWindow(app::Session& session, int model, QWidget* parent = nullptr);
    ~PositionedPrintWindow() override;

    int model() const { return m_print.model(); }
    const PositionedPrint& print() const { return m_print; }

    void enableSlots(bool enable, int count, bool twoPerSheet) override;
    void printCards(const PrintRequest& request) override;

private:
    app::Session& m_session;
    PositionedPrint m_print;
    QPointer<designer::PositionedPrinters> m_printers;
};

// "positionedPrint" (75x20), "positionedPrint15", "positionedPrint25": the holder's object and
// start-up name.
QString holderName(int model);
// Registers the three holders with the start-up at gauges 40, 50 and 60; each tells the
// session's positioned printers it is there, where the designer's print button finds it.
void registerPositionedPrintWindows();
// The session's holder of a model, nullptr when none exists.
PositionedPrintWindow* positionedPrintWindow(app::Session& session, int model);

} // namespace orb::posprint
