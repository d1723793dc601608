#pragma once
// What every ready-model report window is: a hidden window that owns the bingo record of its
// model (`tab_cab`), the card query (`QR_CART`) and its reports, and opens their preview.

#include "cards/readyprint.h"

#include <QWidget>
#include <functional>

namespace orb::platform {
class Dataset;
}

namespace orb::cards {


class ReadyModelWindow : public QWidget, public ReadyModelHost {
    Q_OBJECT
public:
    ReadyModelWindow(int modelo, ReadyKind kind, QWidget* parent);
    ~ReadyModelWindow() override;

    int modelo() const { return m_modelo; }
    ReadyKind kind() const { return m_kind; }

    platform::Dataset* tab_cab;   // identifica, filtered on the model's active bingo
    platform::Dataset* QR_CART;   // the card range query, set before every print

    // The window's reports ("QR_IMP_COLOR_A1", "QRP_MINE_1P" ...).
    QStringList reports() const;
    const ReadyLayout* report(const QString& name) const;

    platform::Dataset* headerTable() override { return tab_cab; }
    platform::Dataset* cardQuery() override { return QR_CART; }
    // The report preview, modal; pages are painted as they are shown.
    void preview(const report::Report& report) override;

    // Tests take the report here instead of the preview window.
    static void setPreviewHandler(std::function<void(const report::Report&)> handler);

private:
    int m_modelo;
    ReadyKind m_kind;
};

} // namespace orb::cards
