#pragma once
// Rows the report tests print: numbered rows, and sellers with their hand-outs.

#include "platform/report/report.h"
#include <memory>

namespace orb::test {

inline std::shared_ptr<report::MemoryData> numberedRows(int rows)
{
    auto data = std::make_shared<report::MemoryData>(QStringList{QStringLiteral("n")});
    for (int i = 0; i < rows; ++i)
        data->addRow(QVariantList{i + 1});
    return data;
}

// Sellers with their hand-outs, sorted by seller as the sales statement returns them.
inline std::shared_ptr<report::MemoryData> sales()
{
    auto data = std::make_shared<report::MemoryData>(QStringList{"Codvend", "nome", "Total_vend", "Comis_paga", "Data"});
    data->addRow(QVariantList{1, "Ana", 30, 1000, "2026-01-05"});
    data->addRow(QVariantList{1, "Ana", 20, 1000, "2026-01-06"});
    data->addRow(QVariantList{2, "Bruno", 5, 123450, "2026-02-01"});
    return data;
}

} // namespace orb::test
