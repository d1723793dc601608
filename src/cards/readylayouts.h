#pragma once
// The ready-made card layouts as data. Every layout belongs to one family (one card per page
// with its prize blocks, chance sections, prize groups, or four mini cards per sheet) and is
// described by the parameters that shape it: model, paper, prizes, chances, variant and the
// arrangement of its blocks. One builder per family turns a description into a report.

#include "platform/report/report.h"

#include <QImage>
#include <QList>
#include <QString>
#include <memory>

namespace orb::cards {

// The four report windows of each model.
enum class ReadyKind { A4C1, A5C1, A4C2, A4C3 };

// The class name a ready-made report window is registered under, as the stored layout catalogue
// names it: "TFORM_IMP_MOD_A4C1", "TFORM25_IMP_MOD_A5C1", "TFORM15_IMP_MOD_A4C3" ... The window
// itself is named without the T.
QString readyWindowClass(int modelNumber, ReadyKind kind);
QString readyWindowCaption(int modelNumber, ReadyKind kind);

struct ReadyLayout {
    enum class Family {
        Cards,        // one chance: the prize blocks of one card
        Sections,     // variant I and A5: one section per chance, each with a block per prize
        Groups,       // variant II: per prize, its chances one under the other
        Mini,         // four small cards per sheet, with the art
        MiniNumbers,  // the same places, the numbers only
    };
    QString name;                  // the report's name in its window: "QR_IMP_COLOR_A1"
    int modelNumber = 20;               // 20, 25 or 15
    ReadyKind kind = ReadyKind::A4C1;
    Family family = Family::Cards;
    report::Paper paper = report::Paper::A4;
    report::Orientation orientation = report::Orientation::Portrait;
    int prizes = 1;
    int chances = 1;
    int variant = 0;               // 1 (model I) or 2 (model II) for A4 chances 2 and 3; else 0
    QList<int> rows;               // blocks (or groups) in each row, top to bottom
    bool diagonal = false;         // one block (or group) per column, descending left to right
};

// Every layout of a model's four windows, in window order.
const QList<ReadyLayout>& readyLayouts(int modelNumber);
QList<ReadyLayout> readyLayouts(int modelNumber, ReadyKind kind);
// nullptr when the model has no layout of that name.
const ReadyLayout* findReadyLayout(int modelNumber, const QString& name);

// The field a grid cell prints: column c (1..5, B to O), row r (1..rows) of the grid of a
// chance (1..3) shows A[(c-1)*rows + r] with the chance's suffix.
QString gridCellField(int column, int row, int rows, int chance);

// Pictures of a print run; a null image leaves its pictures empty.
struct ReadyArt {
    QImage header;  // every header picture
    QImage border;  // every border picture
    QImage prize;   // every prize picture (one per grid; one per card on the mini cards)
};

// Names of the data a layout reads: the cards (Report::data) and the bingo record, a named source.
inline constexpr const char* HeaderSource = "tab_cab";

struct ReadyReportOptions {
    QString caption;               // the preview's caption; empty: the window's
    bool stubNumber = true;        // `QRDB_NUM_CANHOTO` prints (numbers-only mini cards)
    // The 75x15 A5 single-chance cards centre the stub's card number in its box (print module).
    bool stubNumberCentred = false;
};

// The report of a layout over the given cards and bingo record.
report::Report buildReadyReport(const ReadyLayout& layout, const ReadyArt& art,
                                std::shared_ptr<const report::ReportData> cards,
                                std::shared_ptr<const report::ReportData> bingoRecord,
                                const ReadyReportOptions& options = {});

} // namespace orb::cards
