// The bcut_ext family is not built yet: it registers nothing.
#include "descriptors/families.hpp"

namespace vorel::desc {

void descriptors_register_bcut_ext() {}

}  // namespace vorel::desc
