// Registration of every built-in descriptor family, in catalogue order.
#pragma once

namespace vorel::desc {

void register_builtin_descriptors();

}  // namespace vorel::desc
