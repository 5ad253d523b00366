/*
 * vorel/descriptor.h — the registry of named molecular descriptors and the
 * functions that compute them.
 *
 * descriptors_init fills the registry once with every built-in descriptor, in
 * a fixed order that is part of the interface (descriptor_get_all, the "all"
 * name list and descriptors_compute_all follow it). Lookups ignore case and
 * use at most the first 63 characters of a name.
 *
 * Threads: the registry is process-wide and has no lock. descriptors_init,
 * descriptor_register and descriptors_cleanup write it and must not run while
 * any other thread uses it; every other function only reads it and may run on
 * any number of threads at once. Per-thread caches hold the last molecule's
 * values of the families that compute all their values in one pass; they are
 * keyed on the molecule's serial (renewed on every change made through the
 * library) and on the thread's cache generation, so a freed and re-created or
 * an edited molecule never receives another molecule's values.
 */
#ifndef VOREL_DESCRIPTOR_H
#define VOREL_DESCRIPTOR_H

#include "vorel/molecule.h"

VOREL_BEGIN_DECLS

#define DESCRIPTOR_NAME_SIZE 64
#define DESCRIPTOR_DESCRIPTION_SIZE 128
#define DESCRIPTOR_MAX_COUNT 2048
#define DESCRIPTOR_HASH_SLOTS 4096

typedef union descriptor_value_t {
    int64_t i;  /* DESC_VALUE_INT */
    double d;   /* DESC_VALUE_DOUBLE */
} descriptor_value_t;

typedef enum descriptor_value_type_t {
    DESC_VALUE_INT = 0,
    DESC_VALUE_DOUBLE = 1
} descriptor_value_type_t;

typedef enum descriptor_category_t {
    DESC_CATEGORY_COUNTS = 0,
    DESC_CATEGORY_RATIOS = 1,
    DESC_CATEGORY_PROPERTIES = 2,
    DESC_CATEGORY_ELECTRONIC = 3,
    DESC_CATEGORY_STERIC = 4,
    DESC_CATEGORY_ENERGETIC = 5,
    DESC_CATEGORY_BITSTRING = 6,
    DESC_CATEGORY_FINGERPRINT = 7,
    DESC_CATEGORY_CUSTOM = 8,
    DESC_CATEGORY_CONSTITUTIONAL = 9,
    DESC_CATEGORY_COUNT = 10
} descriptor_category_t;

struct descriptor_def_t;

/* Computes one descriptor into *value; VOREL_OK or an error status. */
typedef vorel_status_t (*descriptor_compute_fn)(const molecule_t* mol, descriptor_value_t* value);
typedef vorel_status_t (*descriptor_batch_compute_fn)(const molecule_t* mol, const struct descriptor_def_t** defs,
                                                      int count, descriptor_value_t* values);

typedef struct descriptor_def_t {
    char name[DESCRIPTOR_NAME_SIZE];        /* as registered, case kept */
    char name_lower[DESCRIPTOR_NAME_SIZE];  /* lookup key, filled by the registry */
    char description[DESCRIPTOR_DESCRIPTION_SIZE];
    descriptor_category_t category;
    descriptor_value_type_t value_type;
    descriptor_compute_fn compute;
    void* user_data;                        /* carried, never read by the library */
    bool registered;                        /* true in the registry's copy */
} descriptor_def_t;

typedef struct desc_hash_entry_t {
    int16_t index;  /* position in descriptors, or -1 for an empty slot */
    int16_t next;   /* slot of the next entry of the chain, or -1 */
} desc_hash_entry_t;

typedef struct descriptor_registry_t {
    descriptor_def_t descriptors[DESCRIPTOR_MAX_COUNT];
    int num_descriptors;
    bool initialized;
    descriptor_batch_compute_fn batch_compute[DESC_CATEGORY_COUNT];  /* reserved, never set or called */
    desc_hash_entry_t hash_table[DESCRIPTOR_HASH_SLOTS];
} descriptor_registry_t;

/* Fills the registry with every built-in descriptor; nothing if already done. */
VOREL_API void descriptors_init(void);
/* Empties the registry; pointers to its records become invalid. */
VOREL_API void descriptors_cleanup(void);

/* Adds a copy of the record (initialising the registry first if needed).
 * VOREL_ERROR_INVALID_INPUT for a null record, an empty name, a missing
 * compute function or a name already taken (case-insensitive, first 63
 * characters); VOREL_ERROR_MEMORY when 2048 descriptors are registered. */
VOREL_API vorel_status_t descriptor_register(const descriptor_def_t* def);

/* The record of that name (case-insensitive), or null. */
VOREL_API const descriptor_def_t* descriptor_get(const char* name);
/* Record pointers of one category / of all, in registration order; returns
 * how many were written (at most max_descriptors). */
VOREL_API int descriptor_get_by_category(descriptor_category_t category, const descriptor_def_t** out,
                                         int max_descriptors);
VOREL_API int descriptor_get_all(const descriptor_def_t** out, int max_descriptors);
VOREL_API int descriptor_count(void);
/* "Counts", "Ratios", ...; "Unknown" outside the enumeration. */
VOREL_API const char* descriptor_category_name(descriptor_category_t category);
/* Prints the table of every descriptor to standard output. */
VOREL_API void descriptor_list_all(void);

/* The calling thread's cache generation (advanced by every
 * descriptor_compute_from_smiles). */
VOREL_API uint64_t descriptor_cache_generation(void);

/* One descriptor of a molecule by name. */
VOREL_API vorel_status_t descriptor_compute(const molecule_t* mol, const char* name, descriptor_value_t* value);

/* One descriptor straight from SMILES: canonicalises, parses the canonical
 * text and computes, so the value does not depend on the input's atom order.
 * VOREL_ERROR_INVALID_SMILES / VOREL_ERROR_PARSE with the message in
 * error_buf; VOREL_ERROR_INVALID_INPUT for missing arguments or an unknown
 * name. */
VOREL_API vorel_status_t descriptor_compute_from_smiles(const char* smiles, const char* name,
                                                        descriptor_value_t* value, char* error_buf,
                                                        size_t error_buf_size);

/* values[i] gets names[i]. Every name is looked up before anything is
 * computed; an unknown name, or more than 2048 names, is
 * VOREL_ERROR_INVALID_INPUT with nothing written. Stops at the first failing
 * descriptor and returns its status. */
VOREL_API vorel_status_t descriptors_compute_batch(const molecule_t* mol, const char** names, int num_descriptors,
                                                   descriptor_value_t* values);

/* Every registered descriptor in registration order, skipping those that fail;
 * out_names (optional) receives the registry's name of each stored value.
 * Returns the number of values stored, or -1 for bad arguments. */
VOREL_API int descriptors_compute_all(const molecule_t* mol, const char** out_names, descriptor_value_t* out_values,
                                      int max_descriptors);

/* "%lld" for integer descriptors, "%.6g" for the others, cut to the buffer;
 * returns buffer, or null for missing arguments or a zero size. */
VOREL_API char* descriptor_format_value(const descriptor_def_t* def, const descriptor_value_t* value, char* buffer,
                                        size_t buffer_size);

/* Splits a comma-separated list of registered names (or "all") into newly
 * allocated copies; returns how many, or -1 (bad arguments, an unknown name,
 * no memory: nothing is left allocated). Release with descriptor_free_names. */
VOREL_API int descriptor_parse_names(const char* input, char** out_names, int max_names);
VOREL_API void descriptor_free_names(char** names, int num_names);

VOREL_END_DECLS

#endif /* VOREL_DESCRIPTOR_H */
