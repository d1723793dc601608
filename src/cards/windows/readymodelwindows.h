#pragma once
// The twelve ready-model report windows: four per card model (A4C1, A5C1, A4C2, A4C3).
// The A4C1 windows are made at start-up and live for the whole run; the other three of a
// model are made when the model panel first needs them and freed when the generate-and-print
// window closes.

#include "cards/readyprint.h"

class QWidget;

namespace orb::cards {

// Registers the three A4C1 windows with the start-up, at gauges 80, 90 and 100.
void registerReadyModelWindows();

// The window of a model and kind, nullptr when it does not exist now.
ReadyModelHost* readyModelWindow(int modelo, ReadyKind kind);
// A finder over the existing windows, for PrintSide.
ReadyHostFinder readyModelWindows();

// The model panel's first opening: A5C1, A4C2 and A4C3 of the model, in this order, owned by `parent`.
void createOnDemandReadyWindows(int modelo, QWidget* parent);
// The generate-and-print window's close: frees the three again.
void freeOnDemandReadyWindows(int modelo);

} // namespace orb::cards
