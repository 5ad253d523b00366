// Library-level entry points.
#include "vorel/vorel_api.h"

#ifndef VOREL_VERSION_STRING
#error "VOREL_VERSION_STRING must be defined by the build from the VERSION file"
#endif

extern "C" {

// This returns the VOREL_VERSION_STRING macro, whose presence the #error above enforces.
VOREL_API const char* vorel_version(void) { return VOREL_VERSION_STRING; }

// Does no work and always returns VOREL_OK.
VOREL_API vorel_status_t vorel_init(void) { return VOREL_OK; }

VOREL_API void vorel_cleanup(void) {}

}  // extern "C"
