// Canonicalisation context, canonical order and the canonical-SMILES entry points.
#include "canonicalizer/molecule_internal.hpp"
#include "utils/c_boundary.hpp"
#include "vorel/canon.h"

#include "canonicalizer/aromaticity_internal.hpp"
#include "canonicalizer/bond_internal.hpp"
#include "canonicalizer/canon_internal.hpp"
#include "canonicalizer/canon_search.hpp"
#include "canonicalizer/canon_stereo.hpp"
#include "canonicalizer/invariant_internal.hpp"
#include "canonicalizer/ring_membership.hpp"
#include "canonicalizer/sanitize_internal.hpp"
#include "canonicalizer/smiles_writer_internal.hpp"
#include "utils/text.hpp"
#include "vorel/invariant.h"
#include "vorel/parser.h"
#include "vorel/ring_finder.h"
#include "vorel/smiles_writer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

extern "C" {
const canon_options_t CANON_OPTIONS_DEFAULT = {true, false, false, true, true, true, true, true};
const canon_options_t CANON_OPTIONS_MINIMAL = {false, false, true, true, false, false, false, true};
const canon_options_t CANON_OPTIONS_STRICT = {true, false, false, false, true, true, true, true};
}

namespace {

// Orderings compared when ties remain after refinement; beyond this many the
// first candidate of every tied cell is taken.
constexpr int kMaxCandidateOrderings = 128;

// The public context plus what canonicalisation keeps between its stages.
struct CanonContextImpl {
    canon_context_t pub;
    std::vector<vorel::DoubleBondConfig> double_bonds;
};

CanonContextImpl* impl_of(canon_context_t* ctx) { return reinterpret_cast<CanonContextImpl*>(ctx); }

bool usable(const canon_context_t* ctx) { return ctx != nullptr && ctx->mol != nullptr; }

vorel_status_t fail(canon_context_t* ctx, vorel_status_t status, const char* msg) {
    vorel::copy_message(ctx->error_msg, sizeof(ctx->error_msg), msg);
    return status;
}

void copy_invariants(canon_context_t* ctx) {
    for (int i = 0; i < ctx->num_atoms && i < ctx->mol->num_atoms; ++i) ctx->invariants[i] = ctx->mol->atoms[i].invariant;
}

// Aromaticity lives on aromatic atoms. A bond typed aromatic with an end that
// is not aromatic is a single bond, and
// an aromatic atom left without aromatic bonds is not aromatic; neither is an
// atom of an element that SMILES cannot write in lower case. Molecules read
// from text never carry such flags; molecules built or edited by hand may.
// Hydrogen counts stay: where the valence rule would now derive another one,
// the count is written on the atom.
void remove_stray_aromaticity(molecule_t* mol) {
    bool any = false;
    for (int j = 0; j < mol->num_bonds && !any; ++j) any = vorel::bond_type_is_aromatic(mol->bonds[j].type);
    for (int i = 0; i < mol->num_atoms && !any; ++i) any = mol->atoms[i].aromatic;
    if (!any) return;
    std::vector<int> hydrogens(static_cast<size_t>(mol->num_atoms));
    for (int i = 0; i < mol->num_atoms; ++i) hydrogens[i] = atom_calc_implicit_h(&mol->atoms[i], mol);
    std::vector<unsigned char> keeps(static_cast<size_t>(mol->num_atoms), 0);
    for (int j = 0; j < mol->num_bonds; ++j) {
        bond_t& b = mol->bonds[j];
        if (!vorel::bond_type_is_aromatic(b.type)) continue;
        if (b.atom1 < 0 || b.atom1 >= mol->num_atoms || b.atom2 < 0 || b.atom2 >= mol->num_atoms) continue;
        if (mol->atoms[b.atom1].aromatic && mol->atoms[b.atom2].aromatic) {
            keeps[b.atom1] = keeps[b.atom2] = 1;
        } else {
            b.type = BOND_SINGLE;
            b.aromatic = false;
        }
    }
    for (int i = 0; i < mol->num_atoms; ++i) {
        atom_t& atom = mol->atoms[i];
        if (atom.aromatic && (!keeps[i] || !vorel::has_aromatic_symbol(atom.element))) atom.aromatic = false;
        if (atom.h_count < 0 && atom_calc_implicit_h(&atom, mol) != hydrogens[i]) atom.h_count = hydrogens[i];
    }
}

// A written hydrogen count that every reader would derive anyway says
// nothing: "[CH4]", "[S](=O)(=O)(C)C" and "[n]" are the molecules of "C",
// "S(=O)(=O)(C)C" and "n", and are written like them. A count readers would
// derive differently ("[S](C)(=O)=O", "Cl[I]Cl") stays in brackets.
void drop_redundant_hydrogen_counts(molecule_t* mol) {
    for (int i = 0; i < mol->num_atoms; ++i) {
        atom_t& atom = mol->atoms[i];
        if (atom.h_count < 0 || !element_is_organic_subset(atom.element)) continue;
        const int written = atom.h_count;
        atom.h_count = -1;
        const bool derived = atom_calc_implicit_h(&atom, mol) == written;
        if (!derived || (atom.charge == 0 && !vorel::unbracketed_reads_back(mol, i, written))) atom.h_count = written;
    }
}

smiles_output_options_t output_options(const canon_options_t& options) {
    smiles_output_options_t out = SMILES_OUTPUT_CANONICAL;
    out.show_stereo = options.preserve_stereo;
    out.show_isotopes = options.use_isotopes;
    out.show_atom_class = !options.remove_atom_maps;
    return out;
}

// Kept atom maps are part of what an atom is: two mappings of one molecule
// are different texts, and the canonical order follows the map numbers where
// the graph alone leaves atoms alike.
void add_atom_maps_to_invariants(molecule_t* mol) {
    for (int i = 0; i < mol->num_atoms; ++i) {
        atom_t& atom = mol->atoms[i];
        if (atom.atom_class > 0) {
            atom.invariant = vorel::invariant_hash_combine(0x4D41500000000000ULL | static_cast<uint64_t>(atom.atom_class), atom.invariant);
        }
    }
}

}  // namespace

namespace vorel {

char* canonical_smiles(const molecule_t* mol, const canon_options_t* options, vorel_status_t& status) {
    status = VOREL_ERROR_INVALID_INPUT;
    if (mol == nullptr) return nullptr;
    status = VOREL_ERROR_MEMORY;
    molecule_t* copy = molecule_clone(mol);
    if (copy == nullptr) return nullptr;
    // Ordinary hydrogen atoms are hydrogen counts in the canonical text. What
    // the text will not show cannot keep a hydrogen atom from folding: a
    // stereo mark on a hydrogen (it has one neighbour), and its atom map or
    // isotope when those are left out of the text.
    const canon_options_t& opts = options != nullptr ? *options : CANON_OPTIONS_DEFAULT;
    for (int i = 0; i < copy->num_atoms; ++i) {
        atom_t& a = copy->atoms[i];
        if (a.element != ELEM_H) continue;
        a.chirality = CHIRALITY_NONE;
        if (opts.remove_atom_maps) a.atom_class = 0;
        if (!opts.use_isotopes) a.isotope = 0;
    }
    status = fold_explicit_hydrogens(copy);
    if (status != VOREL_OK) {
        molecule_free(copy);
        return nullptr;
    }
    // Without stereo the input's direction marks would be copied verbatim.
    if (options != nullptr && !options->preserve_stereo) clear_direction_marks(copy);
    char* text = nullptr;
    status = molecule_canonicalize(copy, options);
    if (status == VOREL_OK) {
        smiles_output_options_t out = SMILES_OUTPUT_CANONICAL;
        if (options != nullptr) out = output_options(*options);
        text = molecule_to_smiles(copy, &out);
        if (text == nullptr) status = VOREL_ERROR_MEMORY;
    }
    molecule_free(copy);
    return text;
}

}  // namespace vorel

extern "C" {

VOREL_API canon_context_t* canon_context_create(molecule_t* mol, const canon_options_t* options) {
    if (mol == nullptr) return nullptr;
    auto* impl = new (std::nothrow) CanonContextImpl{};
    if (impl == nullptr) return nullptr;
    canon_context_t* ctx = &impl->pub;
    ctx->mol = mol;
    ctx->options = options != nullptr ? *options : CANON_OPTIONS_DEFAULT;
    ctx->num_atoms = mol->num_atoms;
    const size_t n = static_cast<size_t>(mol->num_atoms > 0 ? mol->num_atoms : 1);
    ctx->ranks = static_cast<int*>(std::calloc(n, sizeof(int)));
    ctx->invariants = static_cast<uint64_t*>(std::calloc(n, sizeof(uint64_t)));
    ctx->order = static_cast<int*>(std::calloc(n, sizeof(int)));
    if (ctx->options.preserve_stereo) ctx->stereo = stereo_info_create();
    if (ctx->ranks == nullptr || ctx->invariants == nullptr || ctx->order == nullptr ||
        (ctx->options.preserve_stereo && ctx->stereo == nullptr)) {
        canon_context_free(ctx);
        return nullptr;
    }
    for (int i = 0; i < ctx->num_atoms; ++i) ctx->order[i] = i;
    return ctx;
}

VOREL_API void canon_context_free(canon_context_t* ctx) {
    if (ctx == nullptr) return;
    std::free(ctx->ranks);
    std::free(ctx->invariants);
    std::free(ctx->order);
    stereo_info_free(ctx->stereo);
    delete impl_of(ctx);
}

VOREL_API vorel_status_t canon_calc_invariants(canon_context_t* ctx) try {
    if (!usable(ctx)) return VOREL_ERROR_INVALID_INPUT;
    molecule_t* mol = ctx->mol;
    if (!mol->rings_computed) {
        const vorel_status_t st = molecule_find_rings(mol);
        if (st != VOREL_OK) return fail(ctx, st, "Failed to find rings");
    }
    remove_stray_aromaticity(mol);
    drop_redundant_hydrogen_counts(mol);

    // Ring membership enters the invariant as a count that does not depend on
    // which smallest set of rings the ring finder happened to store.
    std::vector<int> stored(static_cast<size_t>(mol->num_atoms));
    std::vector<int> membership(static_cast<size_t>(mol->num_atoms));
    for (int i = 0; i < mol->num_atoms; ++i) stored[i] = mol->atoms[i].ring_count;
    if (vorel::ring_membership_counts(mol, membership) >= 0) {
        for (int i = 0; i < mol->num_atoms; ++i) mol->atoms[i].ring_count = membership[i];
    }
    const vorel_status_t st = invariant_calc_initial(mol);
    for (int i = 0; i < mol->num_atoms; ++i) mol->atoms[i].ring_count = stored[i];
    if (st != VOREL_OK) return fail(ctx, st, "Failed to calculate invariants");
    if (!ctx->options.remove_atom_maps) add_atom_maps_to_invariants(mol);
    copy_invariants(ctx);
    return VOREL_OK;
} catch (...) {
    return vorel::exception_status();
}

VOREL_API vorel_status_t canon_refine_invariants(canon_context_t* ctx) try {
    if (!usable(ctx)) return VOREL_ERROR_INVALID_INPUT;
    // Hash refinement of a chain or a large ring needs about n/2 rounds over
    // all atoms; large molecules stop early and leave the rest to the
    // splitter refinement of tie breaking.
    const int rounds = ctx->num_atoms > vorel::kLargeMoleculeAtoms ? vorel::kLargeRefinementRounds : ctx->num_atoms;
    const vorel_status_t st = invariant_refine(ctx->mol, rounds);
    if (st != VOREL_OK) return fail(ctx, st, "Failed to refine invariants");
    ++ctx->iterations;
    copy_invariants(ctx);
    return VOREL_OK;
} catch (...) {
    return vorel::exception_status();
}

VOREL_API vorel_status_t canon_break_ties(canon_context_t* ctx) try {
    if (!usable(ctx)) return VOREL_ERROR_INVALID_INPUT;
    molecule_t* mol = ctx->mol;
    const vorel_status_t st = invariant_break_ties(mol);
    if (st != VOREL_OK) return fail(ctx, st, "Failed to break ties");

    // Ties the ranking keys leave are settled by refinement and, where atoms
    // still look alike, by the smallest text among the candidate orderings.
    vorel::OrderedPartition partition = vorel::initial_partition(mol);
    vorel::refine_partition(mol, partition);
    CanonContextImpl* impl = impl_of(ctx);
    if (ctx->options.preserve_stereo) {
        impl->double_bonds = vorel::read_double_bond_configs(mol);
        vorel::prune_meaningless_stereo(mol, impl->double_bonds, partition.cell_of);
    }
    const bool stereo = ctx->options.preserve_stereo;
    const std::vector<vorel::DoubleBondConfig>& double_bonds = impl->double_bonds;
    const vorel::LeafCertificate certify = [mol, stereo, &double_bonds](std::span<const int> o, std::vector<int64_t>& cert) {
        for (size_t pos = 0; pos < o.size(); ++pos) mol->atoms[o[pos]].canon_rank = static_cast<int>(pos);
        vorel::append_graph_certificate(mol, o, cert);
        if (stereo) vorel::append_stereo_certificate(mol, double_bonds, cert);
    };
    std::vector<int> order;
    vorel::complete_canonical_order(mol, partition, certify, kMaxCandidateOrderings, order, stereo ? &double_bonds : nullptr);
    for (size_t pos = 0; pos < order.size(); ++pos) mol->atoms[order[pos]].canon_rank = static_cast<int>(pos);
    for (int i = 0; i < ctx->num_atoms && i < mol->num_atoms; ++i) ctx->ranks[i] = mol->atoms[i].canon_rank;
    return VOREL_OK;
} catch (...) {
    return vorel::exception_status();
}

VOREL_API vorel_status_t canon_generate_order(canon_context_t* ctx) try {
    if (!usable(ctx)) return VOREL_ERROR_INVALID_INPUT;
    molecule_t* mol = ctx->mol;
    const int n = std::min(ctx->num_atoms, mol->num_atoms);
    std::vector<rank_pair_t> pairs(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) pairs[i] = rank_pair_t{i, mol->atoms[i].canon_rank};
    std::sort(pairs.begin(), pairs.end(), [](const rank_pair_t& l, const rank_pair_t& r) {
        return l.rank != r.rank ? l.rank < r.rank : l.index < r.index;
    });
    for (int i = 0; i < n; ++i) ctx->order[i] = pairs[i].index;

    std::free(mol->canon_order);
    mol->canon_order = static_cast<int*>(std::malloc(sizeof(int) * static_cast<size_t>(mol->atoms_capacity)));
    if (mol->canon_order != nullptr) {
        std::memcpy(mol->canon_order, ctx->order, sizeof(int) * static_cast<size_t>(n));
        for (int i = n; i < mol->atoms_capacity; ++i) mol->canon_order[i] = -1;
    }
    return VOREL_OK;
} catch (...) {
    return vorel::exception_status();
}

VOREL_API vorel_status_t canon_stereo(canon_context_t* ctx) try {
    if (!usable(ctx)) return VOREL_ERROR_INVALID_INPUT;
    if (!ctx->options.preserve_stereo || ctx->stereo == nullptr) return VOREL_OK;
    vorel_status_t st = stereo_detect_centers(ctx->mol, ctx->stereo);
    if (st != VOREL_OK) return st;
    st = stereo_canonicalize(ctx->mol, ctx->stereo, ctx->order);
    if (st != VOREL_OK) return st;
    // Direction marks re-expressed for the canonical ranks, so that writing
    // the molecule gives one text for every spelling of its cis/trans bonds.
    vorel::write_double_bond_marks(ctx->mol, impl_of(ctx)->double_bonds);
    return VOREL_OK;
} catch (...) {
    return vorel::exception_status();
}

VOREL_API vorel_status_t canon_canonicalize(canon_context_t* ctx) try {
    if (!usable(ctx)) return VOREL_ERROR_INVALID_INPUT;
    using Stage = vorel_status_t (*)(canon_context_t*);
    for (Stage stage : {canon_calc_invariants, canon_refine_invariants, canon_break_ties, canon_generate_order, canon_stereo}) {
        const vorel_status_t st = stage(ctx);
        if (st != VOREL_OK) return st;
    }
    ctx->computed = true;
    ctx->mol->is_canonical = true;
    return VOREL_OK;
} catch (...) {
    return vorel::exception_status();
}

VOREL_API const int* canon_get_order(const canon_context_t* ctx) {
    return ctx != nullptr && ctx->computed ? ctx->order : nullptr;
}

VOREL_API int canon_get_rank(const canon_context_t* ctx, int atom_idx) {
    if (ctx == nullptr || !ctx->computed || atom_idx < 0 || atom_idx >= ctx->num_atoms) return -1;
    return ctx->ranks[atom_idx];
}

VOREL_API vorel_status_t molecule_canonicalize(molecule_t* mol, const canon_options_t* options) try {
    if (mol == nullptr) return VOREL_ERROR_INVALID_INPUT;
    vorel::molecule_touch(mol);
    canon_context_t* ctx = canon_context_create(mol, options);
    if (ctx == nullptr) return VOREL_ERROR_MEMORY;
    const vorel_status_t st = canon_canonicalize(ctx);
    canon_context_free(ctx);
    return st;
} catch (...) {
    return vorel::exception_status();
}

VOREL_API char* molecule_to_canonical_smiles(const molecule_t* mol, const canon_options_t* options) try {
    vorel_status_t status = VOREL_OK;
    return vorel::canonical_smiles(mol, options, status);
} catch (...) {
    return nullptr;
}

VOREL_API char* smiles_canonicalize(const char* smiles, const canon_options_t* options, char* error_buf,
                                    size_t error_buf_size) try {
    if (smiles == nullptr) {
        vorel::copy_message(error_buf, error_buf_size, "NULL SMILES input");
        return nullptr;
    }
    molecule_t* mol = smiles_to_molecule(smiles, error_buf, error_buf_size);
    if (mol == nullptr) return nullptr;
    vorel_status_t status = VOREL_OK;
    char* text = vorel::canonical_smiles(mol, options, status);
    if (text == nullptr) vorel::report_failure(error_buf, error_buf_size, "Failed to generate canonical SMILES", status);
    molecule_free(mol);
    return text;
} catch (...) {
    vorel::report_exception(error_buf, error_buf_size);
    return nullptr;
}

VOREL_API bool smiles_are_equivalent(const char* smiles1, const char* smiles2) try {
    if (smiles1 == nullptr || smiles2 == nullptr) return false;
    char err[256];
    char* a = smiles_canonicalize(smiles1, nullptr, err, sizeof err);
    char* b = a != nullptr ? smiles_canonicalize(smiles2, nullptr, err, sizeof err) : nullptr;
    const bool same = a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
    std::free(a);
    std::free(b);
    return same;
} catch (...) {
    return false;
}

}  // extern "C"
