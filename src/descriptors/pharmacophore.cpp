// The pharmacophore family is not built yet: it registers nothing.
#include "descriptors/families.hpp"

namespace vorel::desc {

void descriptors_register_pharmacophore() {}

}  // namespace vorel::desc
