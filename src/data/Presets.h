#pragma once

#include "data/Preset.h"

#include <QVector>

namespace data {

// The presets in file order.
class Presets : public QVector<Preset>
{
public:
    using QVector<Preset>::QVector;

    // The id of the first preset with exactly these minutes, or -1.
    int findId(unsigned int sit, unsigned int stand) const;
    // A copy of the preset at index, or an empty preset (0 and 0 minutes) outside the list.
    Preset value(int index) const;
};

} // namespace data
