// Computing registered descriptors: by name, from SMILES, as a list, or all
// of them; value formatting and name-list parsing; the per-thread cache
// generation and the molecule keys the family caches compare.
#include "descriptors/family.hpp"
#include "utils/c_boundary.hpp"
#include "utils/text.hpp"
#include "vorel/canon.h"
#include "vorel/descriptor.h"
#include "vorel/parser.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Resolves descriptor names through the registry and calls each definition's compute function.
// This can run directly on a molecule, on a molecule parsed from canonicalised SMILES, on a list
// of names, or on every registered descriptor. Family caches compare keys built from the molecule
// pointer, its serial and this thread's generation. descriptor_compute_from_smiles advances the
// generation before computing, so nothing cached for an earlier molecule on this thread is reused.
// Parsed name lists are malloc'd strings that the caller releases with descriptor_free_names.
thread_local uint64_t g_cache_generation = 0;

void descriptor_cache_invalidate() { ++g_cache_generation; }

bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Returns a malloc'd, terminated copy of length bytes, or null when allocation fails; callers
// release it with std::free or descriptor_free_names.
char* copy_text(const char* begin, std::size_t length) {
    auto* out = static_cast<char*>(std::malloc(length + 1));
    if (out == nullptr) return nullptr;
    std::memcpy(out, begin, length);
    out[length] = '\0';
    return out;
}

bool is_all_keyword(const char* input) {
    char lowered[8] = {};
    // Only the first seven characters are lowered and compared with "all". So "ALL" and "All"
    // match, while " all", "all," and "allx" do not.
    for (int i = 0; i < 7 && input[i] != '\0'; ++i) {
        lowered[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(input[i])));
    }
    return std::strcmp(lowered, "all") == 0;
}

}  // namespace

namespace vorel::desc {

MoleculeKey molecule_key(const molecule_t* mol) {
    // A null molecule keys with serial 0. The generation makes keys built after an advance differ
    // from all earlier ones, even for a molecule that reuses a freed one's address and serial.
    return {mol, mol != nullptr ? mol->serial : 0, g_cache_generation};
}

}  // namespace vorel::desc

extern "C" {

VOREL_API uint64_t descriptor_cache_generation(void) { return g_cache_generation; }

VOREL_API vorel_status_t descriptor_compute(const molecule_t* mol, const char* name, descriptor_value_t* value) try {
    if (mol == nullptr || name == nullptr || value == nullptr) return VOREL_ERROR_INVALID_INPUT;
    const descriptor_def_t* def = descriptor_get(name);
    // Missing arguments and an unregistered name both report VOREL_ERROR_INVALID_INPUT; otherwise
    // the compute function's own status is returned.
    if (def == nullptr) return VOREL_ERROR_INVALID_INPUT;
    return def->compute(mol, value);
} catch (...) {
    return vorel::exception_status();
}

VOREL_API vorel_status_t descriptor_compute_from_smiles(const char* smiles, const char* name,
                                                        descriptor_value_t* value, char* error_buf,
                                                        size_t error_buf_size) try {
    if (name == nullptr || value == nullptr || smiles == nullptr) {
        vorel::copy_message(error_buf, error_buf_size, "Invalid input parameters");
        return VOREL_ERROR_INVALID_INPUT;
    }
    // The two failures map to different statuses: canonicalisation failure gives
    // VOREL_ERROR_INVALID_SMILES, and failure to parse the canonical text gives VOREL_ERROR_PARSE.
    char* canonical = smiles_canonicalize(smiles, nullptr, error_buf, error_buf_size);
    if (canonical == nullptr) return VOREL_ERROR_INVALID_SMILES;
    molecule_t* mol = smiles_to_molecule(canonical, error_buf, error_buf_size);
    // The canonical text is needed only for parsing, so it is freed immediately.
    std::free(canonical);
    if (mol == nullptr) return VOREL_ERROR_PARSE;
    // The new molecule may sit at a just-freed molecule's address, so the generation advances
    // before any family cache is consulted.
    descriptor_cache_invalidate();
    const vorel_status_t status = descriptor_compute(mol, name, value);
    // The molecule is freed whatever the status, and only a memory failure gets a message written
    // here.
    molecule_free(mol);
    if (status == VOREL_ERROR_MEMORY) {
        vorel::copy_message(error_buf, error_buf_size, "Failed to allocate memory for the descriptor");
    }
    return status;
} catch (...) {
    return vorel::report_exception(error_buf, error_buf_size);
}

VOREL_API vorel_status_t descriptors_compute_batch(const molecule_t* mol, const char** names, int num_descriptors,
                                                   descriptor_value_t* values) try {
    if (mol == nullptr || names == nullptr || values == nullptr || num_descriptors <= 0 ||
        num_descriptors > DESCRIPTOR_MAX_COUNT) {
        return VOREL_ERROR_INVALID_INPUT;
    }
    const descriptor_def_t* defs[DESCRIPTOR_MAX_COUNT];
    // All names are resolved before any is computed, so an unknown name returns
    // VOREL_ERROR_INVALID_INPUT with values untouched. The count cap above exists because defs is
    // a fixed array of DESCRIPTOR_MAX_COUNT entries.
    for (int i = 0; i < num_descriptors; ++i) {
        defs[i] = descriptor_get(names[i]);
        if (defs[i] == nullptr) return VOREL_ERROR_INVALID_INPUT;
    }
    for (int i = 0; i < num_descriptors; ++i) {
        const vorel_status_t status = defs[i]->compute(mol, &values[i]);
        // The first failing descriptor stops the batch: earlier values are filled and later ones
        // are not.
        if (status != VOREL_OK) return status;
    }
    return VOREL_OK;
} catch (...) {
    return vorel::exception_status();
}

VOREL_API int descriptors_compute_all(const molecule_t* mol, const char** out_names, descriptor_value_t* out_values,
                                      int max_descriptors) try {
    if (out_values == nullptr || max_descriptors <= 0 || mol == nullptr) return -1;
    const descriptor_def_t* defs[DESCRIPTOR_MAX_COUNT];
    const int count = descriptor_get_all(defs, DESCRIPTOR_MAX_COUNT);
    int stored = 0;
    for (int i = 0; i < count && stored < max_descriptors; ++i) {
        // A failing descriptor is skipped and its output slot is reused by the next one. This
        // keeps out_names[k] paired with out_values[k], and the return value counts only
        // successes, at most max_descriptors.
        if (defs[i]->compute(mol, &out_values[stored]) != VOREL_OK) continue;
        // Names point into the registry's storage; they are not copies.
        if (out_names != nullptr) out_names[stored] = defs[i]->name;
        ++stored;
    }
    return stored;
} catch (...) {
    return -1;
}

VOREL_API char* descriptor_format_value(const descriptor_def_t* def, const descriptor_value_t* value, char* buffer,
                                        size_t buffer_size) {
    if (def == nullptr || value == nullptr || buffer == nullptr || buffer_size == 0) return nullptr;
    // Only DESC_VALUE_INT reads the integer member. Every other type is printed from d with six
    // significant digits, so 0.1234567 gives "0.123457", and snprintf truncates to the buffer.
    if (def->value_type == DESC_VALUE_INT) {
        std::snprintf(buffer, buffer_size, "%lld", static_cast<long long>(value->i));
    } else {
        std::snprintf(buffer, buffer_size, "%.6g", value->d);
    }
    return buffer;
}

VOREL_API int descriptor_parse_names(const char* input, char** out_names, int max_names) try {
    if (out_names == nullptr || input == nullptr || max_names <= 0) return -1;
    int stored = 0;
    if (is_all_keyword(input)) {
        const descriptor_def_t* defs[DESCRIPTOR_MAX_COUNT];
        // The keyword path copies at most max_names names, and never more than the registry array
        // holds.
        const int count = descriptor_get_all(defs, max_names < DESCRIPTOR_MAX_COUNT ? max_names : DESCRIPTOR_MAX_COUNT);
        for (; stored < count; ++stored) {
            out_names[stored] = copy_text(defs[stored]->name, std::strlen(defs[stored]->name));
            // On allocation failure the names copied so far are freed and the call returns -1,
            // leaving the caller owning nothing.
            if (out_names[stored] == nullptr) {
                descriptor_free_names(out_names, stored);
                return -1;
            }
        }
        return stored;
    }
    // A plain scan over the fields: no hidden tokeniser state, so any number
    // of threads may parse at once.
    const char* field = input;
    // Parsing stops silently once max_names names are stored; any remaining fields are not
    // checked.
    while (*field != '\0' && stored < max_names) {
        const char* end = field;
        while (*end != '\0' && *end != ',') ++end;
        const char* begin = field;
        const char* stop = end;
        while (begin < stop && is_space(*begin)) ++begin;
        while (stop > begin && is_space(stop[-1])) --stop;
        // The cursor moves past the comma before the empty-field check, so continue cannot loop on
        // the same field. For example, " logp , ,TPSA" yields "logp" and "TPSA", and the blank
        // middle field is skipped.
        field = *end == ',' ? end + 1 : end;
        if (begin == stop) continue;
        char* name = copy_text(begin, static_cast<std::size_t>(stop - begin));
        // Every name must be registered. One unknown name frees all names stored so far and fails
        // the whole parse with -1.
        if (name == nullptr || descriptor_get(name) == nullptr) {
            std::free(name);
            descriptor_free_names(out_names, stored);
            return -1;
        }
        out_names[stored++] = name;
    }
    return stored;
} catch (...) {
    return -1;
}

VOREL_API void descriptor_free_names(char** names, int num_names) {
    if (names == nullptr || num_names <= 0) return;
    for (int i = 0; i < num_names; ++i) {
        // Entries are nulled after freeing, so a second call on the same array frees nothing
        // twice.
        std::free(names[i]);
        names[i] = nullptr;
    }
}

}  // extern "C"
