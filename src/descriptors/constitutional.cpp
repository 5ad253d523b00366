// The constitutional family is not built yet: it registers nothing.
#include "descriptors/families.hpp"

namespace vorel::desc {

void descriptors_register_constitutional() {}

}  // namespace vorel::desc
