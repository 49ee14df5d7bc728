/*
 * Fills a combo box with the offered weights, each entry carrying its number as item data, and
 * selects the entry for a weight given in kilograms. It also turns a chosen entry back into
 * kilograms.
 */
#include "gui/widget/WeightList.h"

#include "core/Conversions.h"

#include <QComboBox>
#include <cmath>

namespace gui::widget {

namespace {
constexpr unsigned int kKilogramsMin = 24;
constexpr unsigned int kKilogramsMax = 200;
constexpr unsigned int kKilogramsStep = 2;
constexpr unsigned int kPoundsMin = 50;
constexpr unsigned int kPoundsMax = 440;
constexpr unsigned int kPoundsStep = 5;
} // namespace

void fillWeightList(QComboBox* list, bool pounds, unsigned int kilograms)
{
    list->clear();
    if (pounds) {
        for (unsigned int lb = kPoundsMin; lb <= kPoundsMax; lb += kPoundsStep)
            list->addItem(QString::number(lb), lb);
        const double weight = core::kilogramsToPounds(kilograms);
        // The converted weight is rounded to the nearest 5-lb step and clamped to the list; e.g.
        // about 165.3 lb gives floor(23.07 + 0.5) = 23, the 165 entry.
        list->setCurrentIndex(qBound(0, int(std::floor((weight - kPoundsMin) / kPoundsStep + 0.5)), list->count() - 1));
    } else {
        for (unsigned int kg = kKilogramsMin; kg <= kKilogramsMax; kg += kKilogramsStep)
            list->addItem(QString::number(kg), kg);
        // Clamping first keeps the unsigned difference below from wrapping; e.g. 75 kg gives index
        // 25 (the 74 entry), and its remainder of 1 inserts a 75 entry at 26.
        const unsigned int weight = qBound(kKilogramsMin, kilograms, kKilogramsMax);
        int index = int((weight - kKilogramsMin) / kKilogramsStep);
        // A stored weight between two entries gets one of its own: the list shows what is stored.
        if ((weight - kKilogramsMin) % kKilogramsStep != 0)
            list->insertItem(++index, QString::number(weight), weight);
        list->setCurrentIndex(index);
    }
}

unsigned int weightInKilograms(const QComboBox* list, int index, bool pounds)
{
    // An index with no entry gives an invalid value, so the result is 0.
    const unsigned int chosen = list->itemData(index).toUInt();
    return pounds ? core::poundsToKilograms(chosen) : chosen;
}

} // namespace gui::widget
