/*
 * vorel/vorel_api.h — library-level entry points.
 *
 * None of these needs to be called before other work; they exist so that
 * callers can check the version and pair init/cleanup symmetrically.
 * All three are safe to call from any thread at any time.
 */
#ifndef VOREL_VOREL_API_H
#define VOREL_VOREL_API_H

#include "vorel/status.h"

VOREL_BEGIN_DECLS

/* The library version, "MAJOR.MINOR.PATCH". Static storage: do not free. */
VOREL_API const char* vorel_version(void);

/* Returns VOREL_OK; has no other effect. */
VOREL_API vorel_status_t vorel_init(void);

/* Has no effect. */
VOREL_API void vorel_cleanup(void);

VOREL_END_DECLS

#endif /* VOREL_VOREL_API_H */
