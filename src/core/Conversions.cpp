/*
 * Converts lengths and weights between metric and imperial units with fixed factors. Each unsigned
 * conversion either rounds to the nearest whole unit or drops the fraction, as its own body shows.
 */
#include "core/Conversions.h"

#include <cmath>

namespace core {

namespace {
constexpr double kInchesPerCentimetre = 0.393701;
constexpr double kCentimetresPerInch = 2.54;
constexpr double kPoundsPerKilogram = 2.20462;
constexpr double kKilogramsPerPound = 0.453592;
} // namespace

unsigned int centimetresToInches(unsigned int centimetres)
{
    // Rounded to nearest: 100 cm gives 39.37, so 39 in.
    return static_cast<unsigned int>(std::round(centimetres * kInchesPerCentimetre));
}

unsigned int inchesToCentimetres(unsigned int inches)
{
    // Adds 0.5 before truncating, so the result rounds half up: 40 in gives 101.6 + 0.5 = 102.1,
    // so 102 cm.
    return static_cast<unsigned int>(inches * kCentimetresPerInch + 0.5);
}

int inchesToMillimetres(double inches)
{
    return static_cast<int>(inches * kCentimetresPerInch * 10.0 + 0.5);
}

unsigned int kilogramsToPounds(unsigned int kilograms)
{
    // The fraction is dropped, not rounded: 70 kg gives 154.32, so 154 lb.
    return static_cast<unsigned int>(kilograms * kPoundsPerKilogram);
}

unsigned int poundsToKilograms(unsigned int pounds)
{
    return static_cast<unsigned int>(pounds * kKilogramsPerPound);
}

double millimetresToCentimetres(int millimetres)
{
    return static_cast<double>(millimetres / 10);
}

double millimetresToInches(int millimetres)
{
    return millimetres * kInchesPerCentimetre / 10.0;
}

} // namespace core
