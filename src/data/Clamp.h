/*
 * Range helpers for unsigned settings: atMost caps a value, between forces it into a closed range.
 */
#pragma once

#include <algorithm>

namespace data {

constexpr unsigned int atMost(unsigned int value, unsigned int maximum)
{
    return std::min(value, maximum);
}

constexpr unsigned int between(unsigned int value, unsigned int minimum, unsigned int maximum)
{
    return std::clamp(value, minimum, maximum);
}

} // namespace data
