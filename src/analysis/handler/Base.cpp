/*
 * The empty virtual destructor, defined once here rather than inline.
 */
#include "analysis/handler/Base.h"

namespace analysis::handler {

Base::~Base() = default;

} // namespace analysis::handler
