/*
 * Searches the presets by their sit and stand minutes, and reads one by index with a bounds check.
 */
#include "data/Presets.h"

namespace data {

int Presets::findId(unsigned int sit, unsigned int stand) const
{
    for (const Preset& preset : *this) {
        if (preset.sit == sit && preset.stand == stand)
            return preset.id;
    }
    return -1;
}

Preset Presets::value(int index) const
{
    // Index -1 or size() gives Preset(), whose id is -1.
    return index >= 0 && index < size() ? at(index) : Preset();
}

} // namespace data
