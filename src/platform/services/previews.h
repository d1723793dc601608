#pragma once
// A report's preview goes through services().previews, as the dialogs do: the program shows
// the preview window, tests keep the reports a window would have shown.

#include "platform/report/report.h"
#include "platform/services/services.h"
#include <QList>

class QWidget;

namespace orb::platform {

// The preview of a report: modal over `parent`, returning when the operator closes it;
// printing and saving a PDF happen inside it.
class Previews {
public:
    virtual ~Previews() = default;
    virtual void show(const report::Report& report, QWidget* parent) = 0;
};

// Keeps the reports that would have been previewed, in order.
class RecordingPreviews : public Previews {
public:
    QList<report::Report> reports;
    void show(const report::Report& report, QWidget*) override { reports << report; }
};

// Previews a report through services().previews; nothing happens when none is installed.
void previewReport(const report::Report& report, QWidget* parent);

} // namespace orb::platform
