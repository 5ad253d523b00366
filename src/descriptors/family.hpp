// What every descriptor family builds on: registration from a table, the
// per-thread cache of a family that computes all its values in one pass, and
// per-molecule data shared between families.
#pragma once

#include "vorel/descriptor.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace vorel::desc {

// One row of a family's registration table.
struct DescriptorSpec {
    const char* name;
    const char* description;
    descriptor_category_t category;
    descriptor_value_type_t value_type;
    descriptor_compute_fn compute;
};

// Registers the rows in order. A name that is already taken is refused by the
// registry and takes no position; the family goes on with the next row.
void register_family(std::span<const DescriptorSpec> specs);

// The state of a molecule as seen by a cache: its address, its serial (new on
// creation and on every change made through the library) and the thread's
// cache generation. Two keys are equal only for the same molecule in the same
// state and generation.
struct MoleculeKey {
    const molecule_t* mol = nullptr;
    uint64_t serial = 0;
    uint64_t generation = 0;
    friend bool operator==(const MoleculeKey&, const MoleculeKey&) = default;
};

MoleculeKey molecule_key(const molecule_t* mol);

// Per-molecule data computed at most once per molecule state per thread and
// shared by every family that asks for it. Data is default-constructible and
// has `bool compute(const molecule_t* mol)`, which fills it (reusing its own
// buffers) and returns false on failure (e.g. no memory). The returned pointer
// stays valid until the same thread asks for Data of another molecule; null
// when compute fails, in which case nothing is cached. Buffers are released
// when the thread ends.
template <class Data>
const Data* shared_data(const molecule_t* mol) {
    struct Slot {
        MoleculeKey key;
        bool valid = false;
        Data data;
    };
    thread_local Slot slot;
    const MoleculeKey key = molecule_key(mol);
    if (slot.valid && slot.key == key) return &slot.data;
    slot.valid = false;
    if (!slot.data.compute(mol)) return nullptr;
    slot.key = key;
    slot.valid = true;
    return &slot.data;
}

// The per-thread result cache of a family that fills all its N values in one
// pass. Batch writes the N values in the family's slot order and returns the
// number written, or -1 on failure; a failure is never cached and is reported
// as VOREL_ERROR_MEMORY.
template <std::size_t N, int (*Batch)(const molecule_t*, descriptor_value_t*)>
struct FamilyCache {
    static constexpr std::size_t size = N;

    static vorel_status_t get(const molecule_t* mol, std::size_t slot, descriptor_value_t* value) {
        if (mol == nullptr || value == nullptr || slot >= N) return VOREL_ERROR_INVALID_INPUT;
        State& state = thread_state();
        const MoleculeKey key = molecule_key(mol);
        if (!state.valid || !(state.key == key)) {
            state.valid = false;
            if (Batch(mol, state.values.data()) < 0) return VOREL_ERROR_MEMORY;
            state.key = key;
            state.valid = true;
        }
        *value = state.values[slot];
        return VOREL_OK;
    }

    template <std::size_t Slot>
    static vorel_status_t compute_slot(const molecule_t* mol, descriptor_value_t* value) {
        return get(mol, Slot, value);
    }

    // One compute function per slot, in slot order.
    static constexpr std::array<descriptor_compute_fn, N> slot_functions() {
        return make_functions(std::make_index_sequence<N>{});
    }

private:
    struct State {
        MoleculeKey key;
        bool valid = false;
        std::array<descriptor_value_t, N> values{};
    };

    static State& thread_state() {
        thread_local State state;
        return state;
    }

    template <std::size_t... I>
    static constexpr std::array<descriptor_compute_fn, N> make_functions(std::index_sequence<I...>) {
        return {&compute_slot<I>...};
    }
};

// Name, description, category and type of one slot of a caching family.
struct SlotSpec {
    const char* name;
    const char* description;
    descriptor_category_t category;
    descriptor_value_type_t value_type;
};

// Registers a caching family: row i is served from slot i of Cache.
template <class Cache>
void register_cached_family(std::span<const SlotSpec, Cache::size> rows) {
    static constexpr auto functions = Cache::slot_functions();
    std::array<DescriptorSpec, Cache::size> specs{};
    for (std::size_t i = 0; i < Cache::size; ++i) {
        specs[i] = {rows[i].name, rows[i].description, rows[i].category, rows[i].value_type, functions[i]};
    }
    register_family(specs);
}

}  // namespace vorel::desc
