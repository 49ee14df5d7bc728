#pragma once

namespace data::record {

// Base of the row builders: each fills one row it is given (and does not own) field by field.
class Builder
{
public:
    virtual ~Builder() = 0;
};

inline Builder::~Builder() = default;

} // namespace data::record
