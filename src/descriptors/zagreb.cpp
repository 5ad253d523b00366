// The zagreb family is not built yet: it registers nothing.
#include "descriptors/families.hpp"

namespace vorel::desc {

void descriptors_register_zagreb() {}

}  // namespace vorel::desc
