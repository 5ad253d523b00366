// The estate_sums family is not built yet: it registers nothing.
#include "descriptors/families.hpp"

namespace vorel::desc {

void descriptors_register_estate_sums() {}

}  // namespace vorel::desc
