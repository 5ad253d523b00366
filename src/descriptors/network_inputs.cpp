/*
 * Builds the raw input vectors of the two networks from the shared atom-type summary, the
 * ionizable-group counts and other descriptors' compute functions. Both fillers zero `x`, fetch
 * the `AtomTypeSummary`, put a constant 1 in `x[0]` and the type counts in `x[1..66]`, then add
 * their own slots. `DescriptorReader` collects any failure in `ok`, so one return value reports
 * all reads. `detect_ionizable` marks qualifying five-membered rings once, then classifies each
 * oxygen and nitrogen.
 */
#include "descriptors/network_inputs.hpp"

#include "descriptors/atom_typing.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <vector>

namespace vorel::desc {

namespace {

// Reads other families' values through their compute functions. Integer
// descriptors are read as the bits of a double, as the trained models expect
// (a subnormal number, numerically 0).
struct DescriptorReader {
    const molecule_t* mol;
    // Starts true and is only ever cleared, so the caller reads it once after all reads.
    bool ok = true;

    double real(descriptor_compute_fn fn) {
        descriptor_value_t v{};
        // A failed read still yields 0 for its input, and filling continues.
        if (fn(mol, &v) != VOREL_OK) {
            ok = false;
            return 0.0;
        }
        return v.d;
    }
    double integer_bits(descriptor_compute_fn fn) {
        descriptor_value_t v{};
        if (fn(mol, &v) != VOREL_OK) {
            ok = false;
            return 0.0;
        }
        return std::bit_cast<double>(v.i);
    }
};

// x[1..66]: counts of the 62 non-hydrogen types (hydrogen types skipped) and
// the implicit hydrogens per class.
void fill_type_inputs(const AtomTypeSummary& s, std::span<double> x) {
    // Starts at 1 because callers put the constant input in `x[0]`. The heavy-atom types fill
    // `x[1..62]` and the four hydrogen classes `x[63..66]`, leaving `slot` at 67.
    int slot = 1;
    for (int t = 0; t < WC_NUM_TYPES; ++t) {
        // Hydrogens enter only through `implicit_h_by_class`, so the `WC_H1`..`WC_H4` types are
        // skipped here.
        if (t >= WC_H1 && t <= WC_H4) continue;
        x[slot++] = s.type_counts[t];
    }
    for (int c = 0; c < 4; ++c) x[slot++] = s.implicit_h_by_class[c];
}

// Per atom: 1 when it is in a five-membered ring holding two nitrogens (one
// pass over the rings, not one per atom asked about).
void mark_five_rings_with_two_nitrogens(const molecule_t* mol, std::vector<char>& marked) {
    // Clamping at 0 keeps a negative atom count from becoming a huge size; every atom starts
    // unmarked.
    marked.assign(static_cast<std::size_t>(std::max(mol->num_atoms, 0)), 0);
    for (int r = 0; r < mol->num_rings; ++r) {
        const ring_t& ring = mol->rings[r];
        if (ring.size != 5) continue;
        int nitrogens = 0;
        for (int k = 0; k < ring.size; ++k) nitrogens += mol->atoms[ring.atoms[k]].element == ELEM_N;
        if (nitrogens != 2) continue;
        // An atom in several qualifying rings simply stays at 1.
        for (int k = 0; k < ring.size; ++k) marked[static_cast<std::size_t>(ring.atoms[k])] = 1;
    }
}

// A carbon neighbour with C=N and at least three nitrogen neighbours.
bool is_guanidine_n(const molecule_t* mol, const atom_t& atom) {
    for (int k = 0; k < atom.num_neighbors; ++k) {
        const atom_t& c = mol->atoms[atom.neighbors[k]];
        // The starting nitrogen may be the doubly bonded one or a singly bonded one; only the
        // carbon's C=N matters.
        if (c.element != ELEM_C || !has_double_bond_to(mol, c, ELEM_N)) continue;
        int nitrogens = 0;
        for (int j = 0; j < c.num_neighbors; ++j) nitrogens += mol->atoms[c.neighbors[j]].element == ELEM_N;
        // The starting nitrogen is among the counted neighbours, so a carbon with only one other
        // nitrogen does not qualify.
        if (nitrogens >= 3) return true;
    }
    return false;
}

// Counts an O-H oxygen at most once. A neighbouring carbon with C=O makes it a carboxylic acid and
// ends the search; otherwise an aromatic carbon neighbour makes it a phenol.
void count_oxygen(const molecule_t* mol, const atom_t& atom, ionizable_t& g) {
    for (int k = 0; k < atom.num_neighbors; ++k) {
        const atom_t& c = mol->atoms[atom.neighbors[k]];
        if (c.element == ELEM_C && has_double_bond_to(mol, c, ELEM_O)) {
            ++g.n_cooh;
            return;
        }
    }
    // Only reached when no carbonyl carbon was found, so an acid oxygen is never also a phenol.
    for (int k = 0; k < atom.num_neighbors; ++k) {
        const atom_t& c = mol->atoms[atom.neighbors[k]];
        if (c.element == ELEM_C && c.aromatic) {
            ++g.n_phenol;
            return;
        }
    }
}

void count_nitrogen(const molecule_t* mol, int idx, const std::vector<char>& five_ring_two_n, ionizable_t& g) {
    const atom_t& atom = mol->atoms[idx];
    const int heavy = heavy_neighbors(mol, atom);
    // A charged nitrogen with four heavy neighbours has no hydrogen to lose and is counted in no
    // class.
    if (atom.charge == 1 && heavy == 4) return;
    // Guanidine nitrogens are kept out of every class, amines and aromatics alike.
    if (is_guanidine_n(mol, atom)) return;
    const int h = total_hydrogens(mol, atom);
    const int doubles = double_bond_count(mol, atom);
    // Aromatic nitrogens end here. Any nitrogen in a marked five-ring counts as imidazole whatever
    // its hydrogens; otherwise only one with no hydrogens and no double bonds counts as pyridine.
    if (atom.aromatic) {
        if (five_ring_two_n[static_cast<std::size_t>(idx)] != 0) {
            ++g.n_imidazole;
        } else if (h == 0 && doubles == 0) {
            ++g.n_pyridine;
        }
        return;
    }
    // Amide-like, aryl-bonded and doubly bonded nitrogens fall through uncounted.
    if (next_to_carbonyl(mol, atom) || bonded_to_aromatic(mol, atom) || doubles > 0) return;
    if (h == 2) {
        ++g.n_amine_pri;
    } else if (h == 1) {
        ++g.n_amine_sec;
    } else if (h == 0 && heavy == 3) {
        ++g.n_amine_ter;
    }
}

}  // namespace

// Only oxygens carrying hydrogens and nitrogens with at least one neighbour are examined; every
// other atom is ignored.
ionizable_t detect_ionizable(const molecule_t* mol) {
    ionizable_t g;
    std::vector<char> five_ring_two_n;
    mark_five_rings_with_two_nitrogens(mol, five_ring_two_n);
    for (int i = 0; i < mol->num_atoms; ++i) {
        const atom_t& atom = mol->atoms[i];
        if (atom.element == ELEM_O && total_hydrogens(mol, atom) > 0) {
            count_oxygen(mol, atom, g);
        } else if (atom.element == ELEM_N && atom.num_neighbors > 0) {
            count_nitrogen(mol, i, five_ring_two_n, g);
        }
    }
    return g;
}

bool vologp_inputs(const molecule_t* mol, std::span<double, kLogPInputs> x) {
    // Zeroing first means an early false return, or a slot never written, still leaves defined
    // values.
    std::fill(x.begin(), x.end(), 0.0);
    const AtomTypeSummary* summary = shared_data<AtomTypeSummary>(mol);
    if (summary == nullptr) return false;
    const AtomTypeSummary s = *summary;
    x[0] = 1.0;
    fill_type_inputs(s, x);
    x[67] = mol->num_rings;
    // Example: 12 aromatic atoms give 2.0.
    x[68] = s.aromatic_atoms / 6.0;
    x[69] = s.n_or_o_implicit_h;
    x[70] = s.n_or_o;
    DescriptorReader read{mol};
    // Constant slots are still written, so the layout matches the trained model's input order.
    x[71] = 0.0;  // polar surface input: constant in the trained model
    x[72] = read.real(&desc_chi0v);
    x[73] = read.real(&desc_chi1v);
    x[74] = read.integer_bits(&desc_zagreb1) / 10;
    x[75] = read.real(&desc_clogs);
    x[76] = 0.0;  // molar refractivity input: constant
    x[77] = 0.0;  // van der Waals volume input: constant
    // `log1p` applies to whatever `integer_bits` returns, and the division by 10 follows the log.
    x[78] = std::log1p(read.integer_bits(&desc_wiener)) / 10;
    x[79] = read.real(&desc_balaban_j);
    x[80] = read.real(&desc_polar_periphery);
    x[81] = read.real(&desc_hydrophobic_core);
    x[82] = read.integer_bits(&desc_lipophilic_chain) / 10;
    // When `ok` is false, `x` is fully filled, with 0 in each failed slot.
    return read.ok;
}

bool vologd74_inputs(const molecule_t* mol, std::span<double, kLogD74Inputs> x) {
    std::fill(x.begin(), x.end(), 0.0);
    const AtomTypeSummary* summary = shared_data<AtomTypeSummary>(mol);
    if (summary == nullptr) return false;
    const AtomTypeSummary s = *summary;
    x[0] = 1.0;
    fill_type_inputs(s, x);
    const ionizable_t groups = detect_ionizable(mol);
    const std::array<int, 7> g = {groups.n_cooh,      groups.n_phenol,   groups.n_amine_pri, groups.n_amine_sec,
                                  groups.n_amine_ter, groups.n_pyridine, groups.n_imidazole};
    // Each group count fills three blocks: itself at 67..73, its square at 78..84 and `log1p` of
    // it at 85..91. Example: two carboxylic acids give `x[67]`=2, `x[78]`=4, `x[85]`=ln 3 ≈ 1.10.
    for (int k = 0; k < 7; ++k) {
        x[67 + k] = g[k];
        x[78 + k] = static_cast<double>(g[k]) * g[k];
        x[85 + k] = std::log1p(static_cast<double>(g[k]));
    }
    // These four slots sit between the count block and the squares block.
    x[74] = mol->num_rings;
    x[75] = s.aromatic_atoms / 6.0;
    x[76] = s.n_or_o_implicit_h;
    x[77] = s.n_or_o;
    DescriptorReader read{mol};
    x[92] = 0.0;  // polar surface input: constant in the trained model
    x[93] = read.real(&desc_chi0v);
    x[94] = read.real(&desc_chi1v);
    x[95] = read.integer_bits(&desc_zagreb1) / 10;
    x[96] = read.real(&desc_clogs);
    // Acid/base group counts and mean pKa inputs are constants of the trained
    // model: counts 0, pKa terms (0 - 7.4) / 5, pKa corrections 0.
    x[97] = 0.0;
    x[98] = 0.0;
    // Evaluates to -1.48; this slot and the next use the same value.
    x[99] = (0.0 - 7.4) / 5;
    x[100] = (0.0 - 7.4) / 5;
    x[101] = read.real(&desc_polar_periphery);
    x[102] = read.real(&desc_hydrophobic_core);
    x[103] = read.integer_bits(&desc_lipophilic_chain) / 10;
    // The last two inputs are constant zeros, written explicitly like the others.
    x[104] = 0.0;
    x[105] = 0.0;
    return read.ok;
}

}  // namespace vorel::desc
