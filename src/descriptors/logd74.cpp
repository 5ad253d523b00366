// The logd74 family is not built yet: it registers nothing.
#include "descriptors/families.hpp"

namespace vorel::desc {

void descriptors_register_logd74() {}

}  // namespace vorel::desc
