#pragma once

class QComboBox;

namespace gui::widget {

// The weights the settings and the configuration wizard offer: 24 to 200 kg in steps of 2, or
// 50 to 440 lb in steps of 5, with the given weight in kilograms between them when it is odd.
// Each entry holds its number as item data.
void fillWeightList(QComboBox* list, bool pounds, unsigned int kilograms);
// The weight of the given entry, in kilograms.
unsigned int weightInKilograms(const QComboBox* list, int index, bool pounds);

} // namespace gui::widget
