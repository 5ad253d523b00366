// The process-wide registry of named descriptors: a fixed array in
// registration order indexed by a 4096-slot FNV-1a hash table with chains.
#include "descriptors/catalogue.hpp"
#include "utils/c_boundary.hpp"
#include "descriptors/family.hpp"
#include "vorel/descriptor.h"

#include <cctype>
#include <cstdio>
#include <cstring>

// Zero-initialised static storage; written only by init, register and cleanup.
descriptor_registry_t g_descriptor_registry;

namespace {

// Holds every registered descriptor in one global record. descriptor_register copies each
// definition into the next array slot and links its lower-cased name into a hash table.
// descriptor_get and the listing functions then look names up case-insensitively, or walk the
// array in registration order. Registration initialises the registry on first use, and cleanup
// zeroes it, so a later registration re-runs init and the builtin registrations. Masking works as
// a modulus only because the slot count is a power of two.
constexpr uint32_t kHashMask = DESCRIPTOR_HASH_SLOTS - 1;

constexpr const char* kCategoryNames[DESC_CATEGORY_COUNT] = {
    "Counts", "Ratios", "Properties", "Electronic", "Steric",
    "Energetic", "Bitstring", "Fingerprint", "Custom", "Constitutional",
};

// Lower-cases at most the first 63 characters of name into key.
void str_to_lower(const char* name, char (&key)[DESCRIPTOR_NAME_SIZE]) {
    std::size_t i = 0;
    // Stops at 63 characters, so two names that agree in their first 63 characters get the same
    // key; the key is always terminated.
    for (; i + 1 < DESCRIPTOR_NAME_SIZE && name[i] != '\0'; ++i) {
        key[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    }
    key[i] = '\0';
}

uint32_t hash_name(const char* key) {
    // 32-bit FNV-1a over the key's bytes; only the low bits survive the mask, which is 12 bits for
    // 4096 slots.
    uint32_t hash = 2166136261u;
    for (const char* p = key; *p != '\0'; ++p) {
        hash ^= static_cast<unsigned char>(*p);
        hash *= 16777619u;
    }
    return hash;
}

void clear_hash_table(descriptor_registry_t& reg) {
    // Zero is a valid descriptor index, so an empty slot must hold -1 in both fields. A
    // zero-filled table would look like every slot held descriptor 0.
    for (desc_hash_entry_t& slot : reg.hash_table) slot = {-1, -1};
}

int find_index(const descriptor_registry_t& reg, const char* key) {
    int slot = static_cast<int>(hash_name(key) & kHashMask);
    // A chain can never be longer than the table; the bound guards against a
    // table corrupted by a caller writing into the exported record.
    for (int steps = 0; steps < DESCRIPTOR_HASH_SLOTS && slot >= 0; ++steps) {
        const desc_hash_entry_t& entry = reg.hash_table[slot];
        // An empty home slot ends the search at once. Slots inside a chain are never empty,
        // because insertion fills a slot before linking it.
        if (entry.index < 0) return -1;
        // Merged chains carry entries from other buckets, so the stored key must be compared. The
        // index bound keeps a stale entry from reading past the registered descriptors.
        if (entry.index < reg.num_descriptors && std::strcmp(reg.descriptors[entry.index].name_lower, key) == 0) {
            return entry.index;
        }
        slot = entry.next;
    }
    return -1;
}

// Uses coalesced chaining. A free home bucket takes the entry directly; otherwise the entry goes
// into the first free slot after the bucket, wrapping at the end, and is linked after the last
// entry reachable from the bucket. For example, names hashing to buckets 5, 5 and 6 land in slots
// 5, 6 (linked 5→6) and 7 (linked 6→7), because slot 6 is already taken.
void hash_table_insert(descriptor_registry_t& reg, int desc_index) {
    const uint32_t bucket = hash_name(reg.descriptors[desc_index].name_lower) & kHashMask;
    desc_hash_entry_t* table = reg.hash_table;
    if (table[bucket].index < 0) {
        table[bucket].index = static_cast<int16_t>(desc_index);
        return;
    }
    int last = static_cast<int>(bucket);
    while (table[last].next >= 0) last = table[last].next;
    uint32_t free_slot = (bucket + 1) & kHashMask;
    while (table[free_slot].index >= 0) free_slot = (free_slot + 1) & kHashMask;
    table[free_slot].index = static_cast<int16_t>(desc_index);
    table[free_slot].next = -1;
    table[last].next = static_cast<int16_t>(free_slot);
}

}  // namespace

namespace vorel::desc {

// Copies each spec into a zeroed definition, truncating name and description to their fields with
// snprintf. The registration status is ignored, so a name already registered (case-insensitively)
// is skipped silently and the earlier descriptor keeps it.
void register_family(std::span<const DescriptorSpec> specs) {
    for (const DescriptorSpec& row : specs) {
        descriptor_def_t def{};
        std::snprintf(def.name, sizeof def.name, "%s", row.name);
        std::snprintf(def.description, sizeof def.description, "%s", row.description);
        def.category = row.category;
        def.value_type = row.value_type;
        def.compute = row.compute;
        (void)descriptor_register(&def);
    }
}

}  // namespace vorel::desc

extern "C" {

VOREL_API void descriptors_init(void) try {
    descriptor_registry_t& reg = g_descriptor_registry;
    // Repeated calls do nothing until cleanup clears the flag.
    if (reg.initialized) return;
    std::memset(&reg, 0, sizeof reg);
    clear_hash_table(reg);
    // The flag must be set before the builtin registrations. Each of them calls
    // descriptor_register, which would otherwise call init again and wipe the entries already
    // added.
    reg.initialized = true;
    // An exception escaping the builtin registrations is swallowed, and whatever was registered
    // before it remains.
    vorel::desc::register_builtin_descriptors();
} catch (...) {
}

VOREL_API void descriptors_cleanup(void) {
    descriptor_registry_t& reg = g_descriptor_registry;
    // Zeroing also clears initialized, so the next descriptor_register or descriptors_init
    // rebuilds the registry with the builtins.
    std::memset(&reg, 0, sizeof reg);
    clear_hash_table(reg);
}

VOREL_API vorel_status_t descriptor_register(const descriptor_def_t* def) try {
    // An empty name or a missing compute function is rejected before the registry is touched.
    if (def == nullptr || def->name[0] == '\0' || def->compute == nullptr) return VOREL_ERROR_INVALID_INPUT;
    descriptor_registry_t& reg = g_descriptor_registry;
    if (!reg.initialized) descriptors_init();
    // A full registry reports VOREL_ERROR_MEMORY; the storage is a fixed array and never grows.
    if (reg.num_descriptors >= DESCRIPTOR_MAX_COUNT) return VOREL_ERROR_MEMORY;
    // The caller's name need not be terminated within its 64 bytes.
    char name[DESCRIPTOR_NAME_SIZE];
    std::memcpy(name, def->name, sizeof name);
    name[DESCRIPTOR_NAME_SIZE - 1] = '\0';
    char key[DESCRIPTOR_NAME_SIZE];
    str_to_lower(name, key);
    // Duplicates are found case-insensitively: registering "logp" after "LogP" returns
    // VOREL_ERROR_INVALID_INPUT and changes nothing.
    if (find_index(reg, key) >= 0) return VOREL_ERROR_INVALID_INPUT;

    const int index = reg.num_descriptors;
    descriptor_def_t& copy = reg.descriptors[index];
    // The whole caller record is copied, then name and name_lower are replaced by the terminated
    // and lower-cased forms, so any name_lower the caller supplied is ignored.
    copy = *def;
    std::memcpy(copy.name, name, sizeof name);
    std::memcpy(copy.name_lower, key, sizeof key);
    copy.description[DESCRIPTOR_DESCRIPTION_SIZE - 1] = '\0';
    copy.registered = true;
    reg.num_descriptors = index + 1;
    hash_table_insert(reg, index);
    return VOREL_OK;
} catch (...) {
    return vorel::exception_status();
}

VOREL_API const descriptor_def_t* descriptor_get(const char* name) {
    const descriptor_registry_t& reg = g_descriptor_registry;
    // Lookups before initialisation find nothing and do not initialise. A name longer than 63
    // characters is cut to 63 first, so it matches a descriptor whose name equals that prefix.
    if (name == nullptr || name[0] == '\0' || !reg.initialized) return nullptr;
    char key[DESCRIPTOR_NAME_SIZE];
    str_to_lower(name, key);
    const int index = find_index(reg, key);
    // The pointer refers into the global array, and cleanup zeroes the record it points to.
    return index < 0 ? nullptr : &reg.descriptors[index];
}

VOREL_API int descriptor_get_by_category(descriptor_category_t category, const descriptor_def_t** out,
                                         int max_descriptors) {
    if (out == nullptr || max_descriptors <= 0) return 0;
    const descriptor_registry_t& reg = g_descriptor_registry;
    int written = 0;
    // Results come in registration order and stop at max_descriptors even when more descriptors
    // match.
    for (int i = 0; i < reg.num_descriptors && written < max_descriptors; ++i) {
        if (reg.descriptors[i].category == category) out[written++] = &reg.descriptors[i];
    }
    return written;
}

VOREL_API int descriptor_get_all(const descriptor_def_t** out, int max_descriptors) {
    if (out == nullptr || max_descriptors <= 0) return 0;
    const descriptor_registry_t& reg = g_descriptor_registry;
    const int count = reg.num_descriptors < max_descriptors ? reg.num_descriptors : max_descriptors;
    for (int i = 0; i < count; ++i) out[i] = &reg.descriptors[i];
    return count;
}

VOREL_API int descriptor_count(void) { return g_descriptor_registry.num_descriptors; }

VOREL_API const char* descriptor_category_name(descriptor_category_t category) {
    // The cast to unsigned sends negative categories past the bound, so they also get "Unknown".
    const auto value = static_cast<unsigned>(category);
    return value < DESC_CATEGORY_COUNT ? kCategoryNames[value] : "Unknown";
}

VOREL_API void descriptor_list_all(void) {
    const descriptor_registry_t& reg = g_descriptor_registry;
    std::printf("Available descriptors (%d):\n", reg.num_descriptors);
    std::printf("%-25s %-15s %s\n", "Name", "Category", "Description");
    std::printf("%-25s %-15s %s\n", "----", "--------", "-----------");
    for (int i = 0; i < reg.num_descriptors; ++i) {
        const descriptor_def_t& d = reg.descriptors[i];
        std::printf("%-25s %-15s %s\n", d.name, descriptor_category_name(d.category), d.description);
    }
}

}  // extern "C"
