/*
 * vorel/status.h — status codes and the export and linkage macros shared by
 * every vorel header.
 *
 * Every fallible operation returns a vorel_status_t: 0 for success, a negative
 * code for failure. The values are pinned forever; new codes only ever get new
 * values. Functions that return an index return -1 on failure instead.
 */
#ifndef VOREL_STATUS_H
#define VOREL_STATUS_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#define VOREL_API __declspec(dllexport)
#else
#define VOREL_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
#define VOREL_BEGIN_DECLS extern "C" {
#define VOREL_END_DECLS }
#else
#define VOREL_BEGIN_DECLS
#define VOREL_END_DECLS
#endif

VOREL_BEGIN_DECLS

typedef enum vorel_status_t {
    VOREL_OK = 0,
    VOREL_ERROR_INVALID_INPUT = -1,   /* null pointer, index out of range, bad argument, capacity exceeded */
    VOREL_ERROR_MEMORY = -2,          /* an allocation failed */
    VOREL_ERROR_PARSE = -3,           /* malformed token sequence (branches) */
    VOREL_ERROR_INVALID_SMILES = -4,  /* every lexical error; the single failure code of smiles_validate */
    VOREL_ERROR_RING_CLOSURE = -5,    /* ring-closure number left open, out of range, or before any atom */
    VOREL_ERROR_STEREO = -6,          /* reserved */
    VOREL_ERROR_FILE_IO = -7,         /* reserved: the library reads no files */
    VOREL_ERROR_THREAD = -8,          /* reserved: the library creates no threads */
    VOREL_ERROR_NOT_IMPLEMENTED = -9  /* reserved */
} vorel_status_t;

VOREL_END_DECLS

#endif /* VOREL_STATUS_H */
