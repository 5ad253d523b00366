// Tautomer sites, 1,3 hydrogen shifts, the enumeration result and the
// canonical tautomer of a SMILES text.
#include "canonicalizer/bond_internal.hpp"
#include "utils/c_boundary.hpp"
#include "canonicalizer/canon_internal.hpp"
#include "canonicalizer/molecule_internal.hpp"
#include "canonicalizer/tautomer_bonds.hpp"
#include "canonicalizer/tautomer_internal.hpp"
#include "utils/text.hpp"
#include "vorel/canon.h"
#include "vorel/parser.h"
#include "vorel/smiles_writer.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

extern "C" {
// These defaults stand in wherever a caller passes null options, both here and in the family
// search.
const tautomer_options_t TAUTOMER_OPTIONS_DEFAULT = {100, true, false, true, true, true, true, true, false};
}

namespace vorel {
namespace {

bool valid_atom(const molecule_t* mol, int a) { return a >= 0 && a < mol->num_atoms; }

// Clamping keeps every neighbour loop inside the fixed neighbour arrays, even when the stored
// count is negative or larger than ATOM_MAX_NEIGHBORS.
int neighbor_count(const atom_t& atom) { return std::clamp(atom.num_neighbors, 0, ATOM_MAX_NEIGHBORS); }

bool has_double_bond_to_n_or_o(const molecule_t* mol, const atom_t& atom) {
    for (int k = 0; k < neighbor_count(atom); ++k) {
        const int b = atom.neighbor_bonds[k];
        const int other = atom.neighbors[k];
        // Out-of-range bond or neighbour indices are skipped rather than read.
        if (b < 0 || b >= mol->num_bonds || !valid_atom(mol, other)) continue;
        const element_t e = mol->atoms[other].element;
        if (mol->bonds[b].type == BOND_DOUBLE && (e == ELEM_N || e == ELEM_O)) return true;
    }
    return false;
}

// The site an atom forms under the rules, if any.
bool classify(const molecule_t* mol, int a, SiteRules rules, tautomer_site_t& site) {
    // The site is filled in before any test, so a rejected atom still leaves both flags false and
    // its hydrogen count in `site`.
    const atom_t& atom = mol->atoms[a];
    const int h = real_hydrogen_count(mol, a);
    site = tautomer_site_t{a, false, false, h};
    // Under the family rules every N, O or S atom accepts, and it donates only when it holds at
    // least one hydrogen.
    if (rules == SiteRules::kHeteroatomFamily) {
        if (atom.element != ELEM_N && atom.element != ELEM_O && atom.element != ELEM_S) return false;
        site.is_donor = h >= 1;
        site.is_acceptor = true;
        return true;
    }
    switch (atom.element) {
        case ELEM_N:
            site.is_donor = h >= 1;
            // The neighbour count is read unclamped here. An N with two neighbours, such as the N
            // of C=N-C, can accept, while one with three neighbours cannot.
            site.is_acceptor = atom.num_neighbors <= 2;
            return site.is_donor || site.is_acceptor;
        case ELEM_O:
            // Under the classic rules O only donates and is never an acceptor.
            site.is_donor = h >= 1;
            return site.is_donor;
        case ELEM_C:
            // A carbon is both donor and acceptor, or neither: it needs a hydrogen and a double
            // bond to N or O.
            site.is_donor = site.is_acceptor = h >= 1 && has_double_bond_to_n_or_o(mol, atom);
            return site.is_donor;
        default:
            return false;
    }
}

// The first neighbour of the donor that is bonded to the acceptor, or -1.
int bridge_atom(const molecule_t* mol, int donor, int acceptor) {
    const atom_t& d = mol->atoms[donor];
    // Neighbours are tried in stored order, so when several atoms bridge the same pair, only the
    // first is ever used.
    for (int k = 0; k < neighbor_count(d); ++k) {
        const int x = d.neighbors[k];
        if (x != acceptor && valid_atom(mol, x) && atom_is_bonded_to(&mol->atoms[x], acceptor)) return x;
    }
    return -1;
}

// The bond plan for moving one hydrogen from the donor to the acceptor, or
// none when the result has no valid bond pattern.
std::optional<BondPlan> plan_shift(const molecule_t* mol, int donor, int bridge, int acceptor) {
    // The double bond moves with the hydrogen along donor-bridge-acceptor
    // when that path is conjugated; otherwise only the hydrogen moves.
    const int dx = molecule_get_bond_index(mol, donor, bridge);
    // A bridge was found bonded to both ends, so both bond indices are taken as present.
    const int xa = molecule_get_bond_index(mol, bridge, acceptor);
    const bond_type_t dx_type = mol->bonds[dx].type;
    const bond_type_t xa_type = mol->bonds[xa].type;
    const auto aromatic = [](bond_type_t t) { return t == BOND_AROMATIC || t == BOND_RING_AROMATIC; };
    const std::array<int, 2> path{dx, xa};
    std::span<const int> mobile_path;
    // For O(H)-C=N, the donor is O, the bridge is C and the acceptor is N. The C=N bond is double,
    // so both bonds become mobile and the plan can give O=C-N(H). With a triple bond on either
    // side, or a single bond not next to any aromatic bond, the span stays empty. Then only the
    // hydrogen moves, and plan_bonds must still fit the aromatic bonds around it.
    if ((xa_type == BOND_DOUBLE || aromatic(xa_type) || aromatic(dx_type)) && dx_type != BOND_TRIPLE &&
        xa_type != BOND_TRIPLE) {
        mobile_path = path;
    }
    return plan_bonds(mol, mobile_path, HydrogenShift{donor, acceptor});
}

// What a shift, the bond re-assignment and canonicalisation change in a
// molecule (atom and bond records, ring aromaticity, the canonical order,
// fragment ids; never the graph), saved so that one molecule serves every
// candidate instead of a new copy each, whose 4 KB bond records dominate the
// cost. The molecule is put back when the workspace goes.
class ShiftWorkspace {
public:
    // The snapshot holds whole atom records but only the changeable bond fields, and it must be
    // taken before any candidate is built.
    explicit ShiftWorkspace(molecule_t* mol)
        : mol_(mol),
          atoms_(mol->atoms, mol->atoms + mol->num_atoms),
          rings_computed_(mol->rings_computed),
          had_fragments_(mol->fragment_ids != nullptr),
          num_fragments_(mol->num_fragments) {
        bonds_.reserve(static_cast<size_t>(mol->num_bonds));
        for (int b = 0; b < mol->num_bonds; ++b) bonds_.push_back(BondState::of(mol->bonds[b]));
        ring_aromatic_.reserve(static_cast<size_t>(mol->num_rings));
        for (int r = 0; r < mol->num_rings; ++r) ring_aromatic_.push_back(mol->rings[r].aromatic);
    }
    ShiftWorkspace(const ShiftWorkspace&) = delete;
    ShiftWorkspace& operator=(const ShiftWorkspace&) = delete;
    // Restoring in the destructor gives the molecule back even when `emit` stops early or an
    // exception leaves the loop.
    ~ShiftWorkspace() { restore(); }

    // restore does nothing until this is called, so the caller marks before each edit and an
    // untouched molecule is not copied back.
    void mark_changed() { changed_ = true; }

    void restore() {
        if (!changed_) return;
        changed_ = false;
        molecule_t* mol = mol_;
        std::copy(atoms_.begin(), atoms_.end(), mol->atoms);
        for (size_t b = 0; b < bonds_.size(); ++b) bonds_[b].put(mol->bonds[b]);
        // Only as many ring flags as both the saved list and the current ring count hold are
        // written back.
        const int rings = std::min(mol->num_rings, static_cast<int>(ring_aromatic_.size()));
        for (int r = 0; r < rings; ++r) mol->rings[r].aromatic = ring_aromatic_[r];
        mol->rings_computed = rings_computed_;
        // The canonical order is dropped, not restored, so the next canonicalisation computes it
        // afresh.
        std::free(mol->canon_order);
        mol->canon_order = nullptr;
        mol->is_canonical = false;
        // Fragment ids that appeared only during a candidate are freed, and the saved count is put
        // back. Ids that existed at the start are kept.
        if (!had_fragments_) {
            std::free(mol->fragment_ids);
            mol->fragment_ids = nullptr;
            mol->num_fragments = num_fragments_;
        }
        molecule_touch(mol);
    }

private:
    struct BondState {
        bond_type_t type;
        bool aromatic;
        bool in_ring;
        stereo_ez_t stereo;
        bond_type_t stereo_type;
        int stereo_atom;
        int canon_idx;
        bool visited;
        int num_rings;

        static BondState of(const bond_t& b) {
            return {b.type, b.aromatic, b.in_ring, b.stereo, b.stereo_type, b.stereo_atom, b.canon_idx, b.visited,
                    b.num_rings};
        }
        void put(bond_t& b) const {
            b.type = type;
            b.aromatic = aromatic;
            b.in_ring = in_ring;
            b.stereo = stereo;
            b.stereo_type = stereo_type;
            b.stereo_atom = stereo_atom;
            b.canon_idx = canon_idx;
            b.visited = visited;
            b.num_rings = num_rings;
        }
    };

    molecule_t* mol_;
    std::vector<atom_t> atoms_;
    std::vector<BondState> bonds_;
    std::vector<char> ring_aromatic_;
    bool rings_computed_;
    bool had_fragments_;
    int num_fragments_;
    bool changed_ = false;
};

}  // namespace

int real_hydrogen_count(const molecule_t* mol, int atom_idx) {
    const atom_t& atom = mol->atoms[atom_idx];
    // A negative implicit count adds nothing. For example, one implicit hydrogen plus one bonded
    // [H] atom gives 2.
    int count = std::max(atom.implicit_h_count, 0);
    for (int k = 0; k < neighbor_count(atom); ++k) {
        const int n = atom.neighbors[k];
        if (valid_atom(mol, n) && mol->atoms[n].element == ELEM_H) ++count;
    }
    return count;
}

std::vector<tautomer_site_t> find_tautomer_sites(const molecule_t* mol, SiteRules rules) {
    std::vector<tautomer_site_t> sites;
    // Atoms are scanned in index order, so once TAUTOMER_MAX_SITES sites are found, later atoms
    // are never considered.
    for (int a = 0; a < mol->num_atoms && sites.size() < TAUTOMER_MAX_SITES; ++a) {
        tautomer_site_t site;
        if (classify(mol, a, rules, site)) sites.push_back(site);
    }
    return sites;
}

void for_each_shifted_tautomer(molecule_t* mol, SiteRules rules, const std::function<bool(molecule_t&)>& emit) {
    const std::vector<tautomer_site_t> sites = find_tautomer_sites(mol, rules);
    // A shift needs a donor and a different acceptor, so fewer than two sites yield nothing.
    if (sites.size() < 2) return;
    ShiftWorkspace workspace(mol);
    for (const tautomer_site_t& d : sites) {
        // Only a hydrogen that is not an atom of its own can move here.
        if (!d.is_donor || d.h_count == 0 || mol->atoms[d.atom_idx].implicit_h_count < 1) continue;
        for (const tautomer_site_t& a : sites) {
            if (a.atom_idx == d.atom_idx || !a.is_acceptor) continue;
            // Restoring before every pair makes each candidate exactly one shift away from the
            // input, never a sum of shifts.
            workspace.restore();
            const int x = bridge_atom(mol, d.atom_idx, a.atom_idx);
            if (x < 0) continue;
            const std::optional<BondPlan> plan = plan_shift(mol, d.atom_idx, x, a.atom_idx);
            if (!plan) continue;
            // The workspace is marked before the first edit, so restore undoes this candidate.
            workspace.mark_changed();
            atom_t& donor = mol->atoms[d.atom_idx];
            atom_t& acceptor = mol->atoms[a.atom_idx];
            // Setting h_count to the new implicit count writes it as a fixed count. For example, a
            // donor with one implicit hydrogen ends with implicit 0 and h_count 0.
            donor.h_count = --donor.implicit_h_count;
            acceptor.h_count = ++acceptor.implicit_h_count;
            apply_bonds(mol, *plan);
            // When `emit` returns false, the function returns at once and the workspace destructor
            // puts the molecule back.
            if (!emit(*mol)) return;
        }
    }
}

char* canonical_smiles_in_place(molecule_t* mol) {
    // A canonicalisation failure gives null, and no text is written.
    if (molecule_canonicalize(mol, nullptr) != VOREL_OK) return nullptr;
    return molecule_to_smiles(mol, &SMILES_OUTPUT_CANONICAL);
}

std::string take_text(char* text) {
    if (text == nullptr) return {};
    // The owner frees the buffer even if building the std::string throws.
    std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
    return std::string(owned.get());
}

}  // namespace vorel

namespace {

// Lowest score first, then the smallest text; an entry without text loses
// every tie.
bool preferred(const tautomer_result_t& r, int i, int j) {
    // The input entry scores 0.0 and each generated one 1.0, so the input always wins on score
    // alone.
    if (r.scores[i] != r.scores[j]) return r.scores[i] < r.scores[j];
    // When exactly one entry has text, that entry wins. When both lack text, neither is preferred.
    if (r.smiles[i] == nullptr || r.smiles[j] == nullptr) return r.smiles[i] != nullptr;
    return std::strcmp(r.smiles[i], r.smiles[j]) < 0;
}

bool holds_text(const tautomer_result_t& r, const char* text) {
    // This is a linear scan, so duplicate checks grow with the entry count, which capacity bounds.
    for (int i = 0; i < r.num_tautomers; ++i) {
        if (r.smiles[i] != nullptr && std::strcmp(r.smiles[i], text) == 0) return true;
    }
    return false;
}

vorel_status_t allocate(tautomer_result_t* r, size_t capacity) {
    // calloc leaves every text slot null and every score 0.0, which is where the input's 0.0 score
    // comes from.
    r->smiles = static_cast<char**>(std::calloc(capacity, sizeof(char*)));
    r->scores = static_cast<double*>(std::calloc(capacity, sizeof(double)));
    if (r->smiles == nullptr || r->scores == nullptr) {
        // num_tautomers is still 0 here, so freeing releases only the arrays and resets the
        // result.
        tautomer_result_free(r);
        return VOREL_ERROR_MEMORY;
    }
    return VOREL_OK;
}

vorel_status_t enumerate(const molecule_t* mol, const tautomer_options_t& opts, tautomer_result_t* result) {
    const std::vector<tautomer_site_t> sites = vorel::find_tautomer_sites(mol, vorel::SiteRules::kClassic);
    // Without a donor-acceptor pair, the result is either empty or the input alone.
    if (sites.size() < 2 || mol->num_atoms == 0) {
        if (!opts.include_input) return VOREL_OK;
        if (allocate(result, 1) != VOREL_OK) return VOREL_ERROR_MEMORY;
        result->smiles[0] = molecule_to_canonical_smiles(mol, nullptr);
        result->num_tautomers = 1;
        return VOREL_OK;
    }

    // No more entries than the input plus one per donor-acceptor pair.
    size_t donors = 0;
    for (const tautomer_site_t& s : sites) donors += s.is_donor ? 1 : 0;
    // For example, three sites of which two donate, with max 100, give min(100, 1 + 2*3) = 7
    // slots. The caller refuses max below 1, so at least one slot exists.
    const size_t capacity = std::min(static_cast<size_t>(opts.max_tautomers), 1 + donors * sites.size());
    if (allocate(result, capacity) != VOREL_OK) return VOREL_ERROR_MEMORY;
    if (opts.include_input) {
        result->smiles[0] = molecule_to_canonical_smiles(mol, nullptr);
        result->num_tautomers = 1;
    }
    const size_t limit = capacity;
    // Shifts are built in a clone, so the caller's const molecule is never changed.
    vorel::OwnedMolecule work(molecule_clone(mol));
    if (!work) return VOREL_OK;  // no candidate can be built: the input stands alone
    vorel::for_each_shifted_tautomer(work.get(), vorel::SiteRules::kClassic, [result, limit](molecule_t& t) {
        // The capacity check comes before canonicalising, so no text is made for a slot that does
        // not exist.
        if (static_cast<size_t>(result->num_tautomers) >= limit) return false;
        char* text = vorel::canonical_smiles_in_place(&t);
        // A candidate that cannot be written is skipped, and enumeration goes on.
        if (text == nullptr) return true;
        // Duplicates are also checked against the input's text, so a shift that leads back to the
        // input is not listed twice.
        if (holds_text(*result, text)) {
            std::free(text);
            return true;
        }
        result->smiles[result->num_tautomers] = text;
        result->scores[result->num_tautomers] = 1.0;
        ++result->num_tautomers;
        return static_cast<size_t>(result->num_tautomers) < limit;
    });
    // canonical_idx starts at 0. With the input present it stays there unless a later entry is
    // preferred. Otherwise, since every score is equal, the smallest text wins.
    for (int i = 1; i < result->num_tautomers; ++i) {
        if (preferred(*result, i, result->canonical_idx)) result->canonical_idx = i;
    }
    return VOREL_OK;
}

}  // namespace

extern "C" {

VOREL_API vorel_status_t tautomer_enumerate(const molecule_t* mol, const tautomer_options_t* options,
                                            tautomer_result_t* result) try {
    if (result == nullptr) return VOREL_ERROR_INVALID_INPUT;
    *result = tautomer_result_t{nullptr, nullptr, 0, 0};
    if (mol == nullptr) return VOREL_ERROR_INVALID_INPUT;
    const tautomer_options_t opts = options != nullptr ? *options : TAUTOMER_OPTIONS_DEFAULT;
    // No room for any entry, not even the input: a caller's mistake, refused.
    if (opts.max_tautomers < 1) return VOREL_ERROR_INVALID_INPUT;
    try {
        // If allocation fails inside the enumeration, whatever was stored so far is freed.
        return enumerate(mol, opts, result);
    } catch (const std::bad_alloc&) {
        tautomer_result_free(result);
        return VOREL_ERROR_MEMORY;
    }
} catch (...) {
    // Any other exception becomes a status code instead of crossing the C boundary.
    return vorel::exception_status();
}

VOREL_API void tautomer_result_free(tautomer_result_t* result) {
    if (result == nullptr) return;
    if (result->smiles != nullptr) {
        // Only the first num_tautomers slots are freed; slots past that were never filled and are
        // null.
        for (int i = 0; i < result->num_tautomers; ++i) std::free(result->smiles[i]);
    }
    std::free(result->smiles);
    std::free(result->scores);
    *result = tautomer_result_t{nullptr, nullptr, 0, 0};
}

VOREL_API char* tautomer_canonical(const char* smiles, const tautomer_options_t* options, char* error_buf,
                                   size_t error_buf_size) try {
    if (smiles == nullptr) {
        vorel::copy_message(error_buf, error_buf_size, "NULL SMILES");
        return nullptr;
    }
    // A parse failure leaves the parser's message in error_buf and returns null.
    vorel::OwnedMolecule mol(smiles_to_molecule(smiles, error_buf, error_buf_size));
    if (!mol) return nullptr;
    tautomer_options_t opts = options != nullptr ? *options : TAUTOMER_OPTIONS_DEFAULT;
    opts.canonical_only = true;

    char* text = nullptr;
    vorel_status_t status = VOREL_OK;
    // The max_tautomers test matches the refusal in tautomer_enumerate. Without room for the
    // input, enumeration runs and fails.
    if (opts.include_input && opts.max_tautomers >= 1) {
        // The input scores 0.0 and every generated tautomer 1.0: the input is
        // the canonical entry, so the others need not be generated.
        text = vorel::canonical_smiles(mol.get(), nullptr, status);
    } else {
        tautomer_result_t result{};
        // Without the input, the best generated entry is taken.
        status = tautomer_enumerate(mol.get(), &opts, &result);
        if (status == VOREL_OK && result.num_tautomers > 0 &&
            result.smiles[result.canonical_idx] != nullptr) {
            // The chosen text is copied, because the result and its strings are freed on the next
            // line.
            text = strdup(result.smiles[result.canonical_idx]);
        }
        tautomer_result_free(&result);
    }
    // The status is passed on, so the message can reflect the failure code.
    if (text == nullptr) vorel::report_failure(error_buf, error_buf_size, "Tautomer enumeration failed", status);
    return text;
} catch (...) {
    vorel::report_exception(error_buf, error_buf_size);
    return nullptr;
}

}  // extern "C"
