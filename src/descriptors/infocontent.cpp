// Information-content descriptors: Shannon entropies (base 2) of the
// distributions of elements, neighbourhood atom classes, bond kinds, heavy
// degrees, ring sizes and heteroatom kinds, cached per thread.
//
// Hydrogen atoms present as atoms take part in the atom-class entropies
// (IC0-IC5) but not in the degree and heteroatom entropies. Molecules of more
// than 512 atoms get 0 for every value. At most 128 distinct atom classes are
// counted (in order of first appearance); atoms of further classes are left out
// of the counts but stay in the denominator.
//
// A wildcard atom ("*", element 0) has no element class in IC0: it is left out
// of the element counts but counted in N, the denominator. Every division that
// can meet an empty set (no bonds, rings or heteroatoms) gives 0.
#include "descriptors/families.hpp"
#include "descriptors/family.hpp"
#include "descriptors/molecule_facts.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

namespace vorel::desc {

namespace {

constexpr int kValueCount = 24;
constexpr int kMaxAtoms = 512;
constexpr int kMaxClasses = 128;
constexpr int kMaxClassOrder = 5;
constexpr int kMaxRingsCounted = 64;

// -sum p log2 p over the counts, p = count / total; 0 for an empty total.
double entropy(std::span<const int> counts, int total) {
    if (total <= 0) return 0.0;
    double h = 0.0;
    for (const int c : counts) {
        if (c <= 0) continue;
        const double p = static_cast<double>(c) / total;
        h -= p * std::log2(p);
    }
    return h;
}

// -p log2 p for p = count / total, each computed once per count: the six atom
// class distributions of a molecule share the denominator N and repeat few
// counts. Sums of these terms equal those of entropy() bit for bit.
class EntropyTerms {
public:
    void reset(int total) {
        total_ = total;
        terms_.assign(static_cast<std::size_t>(total) + 1, kUnset);
    }

    double entropy(std::span<const int> counts) {
        double h = 0.0;
        for (const int c : counts) {
            if (c > 0) h += term(c);
        }
        return h;
    }

private:
    static constexpr double kUnset = -1.0;  // terms are never negative

    double term(int count) {
        double& t = terms_[static_cast<std::size_t>(count)];
        if (t == kUnset) {
            const double p = static_cast<double>(count) / total_;
            t = -(p * std::log2(p));
        }
        return t;
    }

    int total_ = 0;
    std::vector<double> terms_;
};

// Counts of at most kMaxClasses distinct class values, in order of first
// appearance. Open addressing over 256 slots keeps this linear in the atoms.
class ClassCounter {
public:
    void clear() {
        slot_used_.fill(false);
        distinct_ = 0;
    }

    void add(uint32_t cls) {
        std::size_t slot = (cls * 2654435761u) >> 24;  // top 8 bits of a multiplicative hash
        while (slot_used_[slot]) {
            if (slot_class_[slot] == cls) {
                ++counts_[slot_index_[slot]];
                return;
            }
            slot = (slot + 1) & (kSlots - 1);
        }
        if (distinct_ == kMaxClasses) return;
        slot_used_[slot] = true;
        slot_class_[slot] = cls;
        slot_index_[slot] = distinct_;
        counts_[distinct_++] = 1;
    }

    std::span<const int> counts() const { return {counts_.data(), static_cast<std::size_t>(distinct_)}; }

private:
    static constexpr std::size_t kSlots = 256;  // twice kMaxClasses: probing always ends
    std::array<bool, kSlots> slot_used_{};
    std::array<uint32_t, kSlots> slot_class_{};
    std::array<int, kSlots> slot_index_{};
    std::array<int, kMaxClasses> counts_{};
    int distinct_ = 0;
};

struct IcScratch {
    std::vector<uint32_t> classes;
    std::vector<uint32_t> next_classes;
    ClassCounter counter;
    EntropyTerms terms;  // denominator: all atoms
};

IcScratch& ic_scratch() {
    thread_local IcScratch scratch;
    return scratch;
}

// Entropies of the atom classes of order 1..5: starting from the element, each
// round replaces an atom's class by class x 1000 + the sum of its neighbours'
// classes, all atoms at once, in unsigned 32-bit arithmetic (wrapping).
void atom_class_entropies(const molecule_t* mol, IcScratch& s, std::array<double, kMaxClassOrder + 1>& ic) {
    const int n = mol->num_atoms;
    s.classes.resize(static_cast<std::size_t>(n));
    s.next_classes.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) s.classes[i] = static_cast<uint32_t>(mol->atoms[i].element);
    for (int order = 1; order <= kMaxClassOrder; ++order) {
        s.counter.clear();
        for (int i = 0; i < n; ++i) {
            const atom_t& atom = mol->atoms[i];
            uint32_t sum = 0;
            for (int k = 0; k < atom.num_neighbors && k < ATOM_MAX_NEIGHBORS; ++k) {
                const int nb = atom.neighbors[k];
                if (nb >= 0 && nb < n) sum += s.classes[nb];
            }
            s.next_classes[i] = s.classes[i] * 1000u + sum;
            s.counter.add(s.next_classes[i]);
        }
        s.classes.swap(s.next_classes);
        ic[order] = s.terms.entropy(s.counter.counts());
    }
}

double element_entropy(const molecule_t* mol, EntropyTerms& terms) {
    std::array<int, 128> counts{};
    for (int i = 0; i < mol->num_atoms; ++i) {
        const auto element = static_cast<unsigned>(mol->atoms[i].element);
        if (element >= 1 && element < counts.size()) ++counts[element];
    }
    return terms.entropy(counts);
}

double bond_entropy(const molecule_t* mol) {
    std::array<int, 4> counts{};  // aromatic, triple, double, other
    for (int b = 0; b < mol->num_bonds; ++b) {
        const bond_t& bond = mol->bonds[b];
        if (bond.aromatic) {
            ++counts[0];
        } else if (bond.type == BOND_TRIPLE) {
            ++counts[1];
        } else if (bond.type == BOND_DOUBLE) {
            ++counts[2];
        } else {
            ++counts[3];
        }
    }
    return entropy(counts, mol->num_bonds);
}

double degree_entropy(const HeavyGraph& heavy) {
    std::array<int, 16> counts{};
    for (int h = 0; h < heavy.num_heavy; ++h) {
        const int d = heavy.degree[h];
        if (d >= 0 && d < static_cast<int>(counts.size())) ++counts[d];
    }
    return entropy(counts, heavy.num_heavy);
}

// Ring sizes 3..15 of the first 64 rings; the denominator is every ring.
double ring_size_entropy(const molecule_t* mol) {
    std::array<int, 16> counts{};
    const int rings = mol->num_rings < kMaxRingsCounted ? mol->num_rings : kMaxRingsCounted;
    for (int r = 0; r < rings; ++r) {
        const int size = mol->rings[r].size;
        if (size >= 3 && size <= 15) ++counts[size];
    }
    return entropy(counts, mol->num_rings);
}

// Atoms that are neither H nor C, in nine kinds: N, O, S, P, F, Cl, Br, I, other.
double hetero_entropy(const molecule_t* mol) {
    std::array<int, 9> counts{};
    int total = 0;
    for (int i = 0; i < mol->num_atoms; ++i) {
        const element_t e = mol->atoms[i].element;
        if (e == ELEM_H || e == ELEM_C) continue;
        ++total;
        switch (e) {
            case ELEM_N: ++counts[0]; break;
            case ELEM_O: ++counts[1]; break;
            case ELEM_S: ++counts[2]; break;
            case ELEM_P: ++counts[3]; break;
            case ELEM_F: ++counts[4]; break;
            case ELEM_Cl: ++counts[5]; break;
            case ELEM_Br: ++counts[6]; break;
            case ELEM_I: ++counts[7]; break;
            default: ++counts[8]; break;
        }
    }
    return entropy(counts, total);
}

}  // namespace

int descriptors_compute_ic_all(const molecule_t* mol, descriptor_value_t* values) {
    if (mol == nullptr || values == nullptr) return VOREL_ERROR_INVALID_INPUT;
    for (int i = 0; i < kValueCount; ++i) values[i].d = 0.0;
    const int n_atoms = mol->num_atoms;
    if (n_atoms <= 0 || n_atoms > kMaxAtoms) return kValueCount;
    try {
        const HeavyGraph* heavy = shared_data<HeavyGraph>(mol);
        if (heavy == nullptr) return -1;
        IcScratch& scratch = ic_scratch();
        scratch.terms.reset(n_atoms);
        std::array<double, kMaxClassOrder + 1> ic{};
        ic[0] = element_entropy(mol, scratch.terms);
        atom_class_entropies(mol, scratch, ic);

        const double n = n_atoms;
        const double h = heavy->num_heavy;
        const double log2n = n_atoms > 1 ? std::log2(n) : 1.0;
        const double bic = bond_entropy(mol);
        const double nc = degree_entropy(*heavy);

        for (int k = 0; k <= kMaxClassOrder; ++k) values[k].d = ic[k];
        for (int k = 0; k < 3; ++k) {
            values[6 + k].d = ic[k] / log2n;
            values[9 + k].d = log2n - ic[k];
            values[12 + k].d = n * ic[k];
        }
        values[15].d = bic;
        values[16].d = nc;
        values[17].d = ring_size_entropy(mol);
        values[18].d = hetero_entropy(mol);
        values[19].d = mol->num_bonds * bic + 2.0 * h * ic[1];
        values[20].d = h;
        values[21].d = log2n;
        values[22].d = ic[1] * h;
        values[23].d = nc * h;
        return kValueCount;
    } catch (const std::bad_alloc&) {
        for (int i = 0; i < kValueCount; ++i) values[i].d = 0.0;
        return -1;
    }
}

namespace {

using IcCache = FamilyCache<kValueCount, &descriptors_compute_ic_all>;

constexpr descriptor_category_t kProps = DESC_CATEGORY_PROPERTIES;
constexpr descriptor_value_type_t kDouble = DESC_VALUE_DOUBLE;

constexpr std::array<SlotSpec, kValueCount> kIcRows = {{
    {"IC0", "Information content of the element distribution", kProps, kDouble},
    {"IC1", "Information content of order-1 atom classes", kProps, kDouble},
    {"IC2", "Information content of order-2 atom classes", kProps, kDouble},
    {"IC3", "Information content of order-3 atom classes", kProps, kDouble},
    {"IC4", "Information content of order-4 atom classes", kProps, kDouble},
    {"IC5", "Information content of order-5 atom classes", kProps, kDouble},
    {"SIC0", "Structural information content IC0 / log2 N", kProps, kDouble},
    {"SIC1", "Structural information content IC1 / log2 N", kProps, kDouble},
    {"SIC2", "Structural information content IC2 / log2 N", kProps, kDouble},
    {"CIC0", "Complementary information content log2 N - IC0", kProps, kDouble},
    {"CIC1", "Complementary information content log2 N - IC1", kProps, kDouble},
    {"CIC2", "Complementary information content log2 N - IC2", kProps, kDouble},
    {"TIC0", "Total information content N x IC0", kProps, kDouble},
    {"TIC1", "Total information content N x IC1", kProps, kDouble},
    {"TIC2", "Total information content N x IC2", kProps, kDouble},
    {"BIC", "Bond information content (bond kinds)", kProps, kDouble},
    {"NeighborComplexity", "Entropy of the heavy-atom degree distribution", kProps, kDouble},
    {"RingIC", "Entropy of the ring size distribution", kProps, kDouble},
    {"HeteroIC", "Entropy of the heteroatom kind distribution", kProps, kDouble},
    {"BertzCT", "Bertz-like complexity from bond and atom class entropies", kProps, kDouble},
    {"IC_N", "Heavy atoms counted by the information content", kProps, kDouble},
    {"IC_Log2N", "log2 of the atom count", kProps, kDouble},
    {"IC1_Scaled", "IC1 x heavy atoms", kProps, kDouble},
    {"NC_Scaled", "Neighbor complexity x heavy atoms", kProps, kDouble},
}};

}  // namespace

void descriptors_register_infocontent() { register_cached_family<IcCache>(kIcRows); }

}  // namespace vorel::desc
