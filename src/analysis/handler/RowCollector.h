#pragma once

#include "analysis/handler/Base.h"

#include <QVector>

namespace analysis::handler {

// A handler that makes exactly one row per event and hands its rows over as they are.
template <typename Row>
class RowCollector : public Base
{
public:
    // Appends the collected rows to the caller's and forgets them.
    void takeUsageData(QVector<Row>& rows)
    {
        rows += m_rows;
        m_rows.clear();
    }

protected:
    void append(const Row& row) { m_rows.append(row); }

private:
    QVector<Row> m_rows;
};

} // namespace analysis::handler
