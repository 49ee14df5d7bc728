#pragma once

#include <QString>

namespace data {

// A named pair of durations; its id is its position in the presets file.
struct Preset
{
    int id = -1;
    QString name;
    unsigned int sit = 0;
    unsigned int stand = 0;
};

} // namespace data
