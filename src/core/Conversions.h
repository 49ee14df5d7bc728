/*
 * Unit conversions between centimetres, millimetres and inches, and between kilograms and pounds;
 * the integer results are whole units.
 */
#pragma once

namespace core {

unsigned int centimetresToInches(unsigned int centimetres);
unsigned int inchesToCentimetres(unsigned int inches);
int inchesToMillimetres(double inches);
unsigned int kilogramsToPounds(unsigned int kilograms);
unsigned int poundsToKilograms(unsigned int pounds);
double millimetresToCentimetres(int millimetres);
double millimetresToInches(int millimetres);

} // namespace core
