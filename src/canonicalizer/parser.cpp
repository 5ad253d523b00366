// SMILES parser: tokens to molecule, and the SMILES-to-molecule entry points.
#include "vorel/parser.h"
#include "utils/c_boundary.hpp"
#include "canonicalizer/molecule_internal.hpp"
#include "vorel/ring_finder.h"
#include "canonicalizer/aromaticity_internal.hpp"
#include "canonicalizer/valence.hpp"
#include "utils/text.hpp"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace {

using vorel::format_message;

// Message reported by parser_finish when the whole input yields no atoms, as for an empty string
// or a lone ".".
constexpr const char* kNoAtomsMessage = "No atoms in SMILES";

// Records the error in the parser record and returns the given status, so each failure site can
// report and return in one statement; error_position is -1 when the error is not tied to a place
// in the text.
vorel_status_t parser_set_error(parser_t* p, int position, vorel_status_t status, const char* msg) {
    p->has_error = true;
    p->error_position = position;
    vorel::copy_message(p->error_msg, sizeof(p->error_msg), msg);
    return status;
}

// Ring-closure numbers past the parser record's slots ("%(123)"), open in
// the parse running on this thread: number, slot. Parses do not interleave on
// one thread, and every parse starts by clearing it.
struct LargeRingNumbers {
    // Kept in opening order; erase in parser_close_ring preserves that order, so front() is always
    // the earliest number still open, which parser_finish reports. Lookup is a linear scan.
    std::vector<std::pair<int, parser_ring_closure_t>> open;
};

LargeRingNumbers& large_ring_numbers() {
    // One table per thread, so parses on different threads never see each other's large ring
    // numbers.
    thread_local LargeRingNumbers table;
    return table;
}

// The slot of ring number n, or null when n is large and not open.
parser_ring_closure_t* open_slot(parser_t* p, int n) {
    // Small numbers index the fixed arrays directly and use ring_open as the open flag; large ones
    // are found only by scanning the thread's table.
    if (n < PARSER_MAX_RING_NUMBERS) return p->ring_open[n] ? &p->ring_closures[n] : nullptr;
    for (auto& entry : large_ring_numbers().open) {
        if (entry.first == n) return &entry.second;
    }
    return nullptr;
}

// Resets what a parse reads, without clearing the large fixed arrays whose
// entries past their counts are never read. Equivalent to parser_init for
// every observable purpose, and much cheaper per molecule.
void parser_begin(parser_t* p, molecule_t* mol) {
    // Only the fixed ring slots are cleared, since a stale ring_open flag would make a digit close
    // a ring from an earlier parse; atom and stereo-bond arrays are bounded by counts reset here
    // or owned by the molecule.
    p->mol = mol;
    for (int i = 0; i < PARSER_MAX_RING_NUMBERS; ++i) {
        p->ring_closures[i] = parser_ring_closure_t{-1, BOND_NONE, false, -1, BOND_NONE};
        p->ring_open[i] = false;
    }
    large_ring_numbers().open.clear();
    p->branch_depth = 0;
    p->current_atom = -1;
    p->pending_bond = BOND_NONE;
    p->has_pending_bond = false;
    p->num_stereo_bonds = 0;
    p->error_msg[0] = '\0';
    p->has_error = false;
    p->error_position = -1;
}

// Token order the grammar requires, checked before each token is applied:
// every bond symbol stands between an atom and an atom or ring-closure
// number, every branch follows an atom and holds one. The token kinds whose
// position matters are remembered across calls.
struct SyntaxState {
    // Kind of the token just applied; checked so that "(" directly after "(" (as in "C((C))") is
    // rejected even though current_atom is set.
    token_type_t previous = TOKEN_EOF;
    // Text position of the most recent bond symbol, used to point a dangling-bond error at the
    // bond rather than at the token that exposed it.
    int pending_bond_position = -1;
};

bool is_bond_token(token_type_t type) { return type >= TOKEN_BOND_SINGLE && type <= TOKEN_BOND_DOWN; }

char text_char_at(const parser_t* p, int position) {
    // Falls back to '?' for positions outside the input, such as -1, so the message never reads
    // past the text.
    return position >= 0 && static_cast<size_t>(position) < p->lexer.input_len ? p->lexer.input[position] : '?';
}

vorel_status_t dangling_bond(parser_t* p, const SyntaxState& state) {
    char msg[128];
    format_message(msg, sizeof(msg), "Bond '%c' is not followed by an atom or ring-closure number at position %d",
                   text_char_at(p, state.pending_bond_position), state.pending_bond_position);
    return parser_set_error(p, state.pending_bond_position, VOREL_ERROR_PARSE, msg);
}

vorel_status_t syntax_error_at(parser_t* p, const token_t& tok, const char* what) {
    char msg[128];
    format_message(msg, sizeof(msg), "%s at position %d", what, tok.position);
    return parser_set_error(p, tok.position, VOREL_ERROR_PARSE, msg);
}

vorel_status_t check_syntax(parser_t* p, const token_t& tok, SyntaxState& state) {
    // A bond counts as pending only while has_pending_bond is set; atoms, ring digits and branch
    // closes clear that flag, so the remembered position alone never raises an error.
    const bool bond_pending = p->has_pending_bond && state.pending_bond_position >= 0;
    if (is_bond_token(tok.type)) {
        if (tok.type == TOKEN_BOND_QUAD) {
            // No bond type holds a quadruple bond; reading it as another order
            // would change the molecule.
            return syntax_error_at(p, tok, "Quadruple bond '$' is not supported");
        }
        // Two bond symbols in a row, as in "C=-C", leave the first with nothing to join.
        if (bond_pending) return dangling_bond(p, state);
        if (p->current_atom < 0) {
            char what[48];
            format_message(what, sizeof(what), "Bond '%c' has no atom before it", text_char_at(p, tok.position));
            return syntax_error_at(p, tok, what);
        }
        // Ring-closure digits fall to the default case below, so "C=1" is accepted and
        // parser_open_ring takes the pending bond.
        state.pending_bond_position = tok.position;
        return VOREL_OK;
    }
    switch (tok.type) {
        case TOKEN_BRANCH_OPEN:
            if (bond_pending) return dangling_bond(p, state);
            // Rejects "(C)" at the start and "C((C))"; a branch must follow an atom directly.
            if (p->current_atom < 0 || state.previous == TOKEN_BRANCH_OPEN) {
                return syntax_error_at(p, tok, "Branch has no atom before it");
            }
            break;
        case TOKEN_BRANCH_CLOSE:
            if (bond_pending) return dangling_bond(p, state);
            // If the atom on top of the branch stack is still current, no atom was read inside the
            // branch, as in "C()C".
            if (p->branch_depth > 0 && p->current_atom == p->branch_stack[p->branch_depth - 1]) {
                return syntax_error_at(p, tok, "Empty branch closed");
            }
            break;
        case TOKEN_DOT:
        case TOKEN_EOF:
            // A bond before "." or the end of input, as in "C=" or "C=.C", has no second atom.
            if (bond_pending) return dangling_bond(p, state);
            break;
        default: break;
    }
    return VOREL_OK;
}

bond_type_t bond_type_for_token(token_type_t type) {
    switch (type) {
        case TOKEN_BOND_SINGLE: return BOND_SINGLE;
        case TOKEN_BOND_DOUBLE: return BOND_DOUBLE;
        case TOKEN_BOND_TRIPLE:
        // Quadruple maps to triple here, but check_syntax rejects TOKEN_BOND_QUAD before any token
        // is applied, so this case is not reached through parse_tokens.
        case TOKEN_BOND_QUAD: return BOND_TRIPLE;
        case TOKEN_BOND_AROMATIC: return BOND_AROMATIC;
        case TOKEN_BOND_UP: return BOND_UP;
        case TOKEN_BOND_DOWN: return BOND_DOWN;
        default: return BOND_NONE;
    }
}

bool is_direction(bond_type_t type) { return type == BOND_UP || type == BOND_DOWN; }

void append_stereo_neighbor(atom_t* atom, int neighbor) {
    // The neighbour order is capped at ATOM_MAX_NEIGHBORS; entries past the cap are dropped rather
    // than overflowing the array.
    if (atom->num_stereo_neighbors < ATOM_MAX_NEIGHBORS) atom->stereo_neighbors[atom->num_stereo_neighbors++] = neighbor;
}

// A bond to an atom that already lists the maximum number of neighbours
// cannot be represented; report it where it was written.
vorel_status_t neighbour_overflow(parser_t* p, int atom_idx, int position) {
    char msg[128];
    format_message(msg, sizeof(msg), "Atom %d would have more than %d neighbours at position %d", atom_idx,
                   ATOM_MAX_NEIGHBORS, position);
    return parser_set_error(p, position, VOREL_ERROR_INVALID_INPUT, msg);
}

// Used to refuse a new bond to an atom that already lists the maximum number of neighbours, before
// any neighbour list is changed.
bool atom_full(const molecule_t* mol, int idx) { return mol->atoms[idx].num_neighbors >= ATOM_MAX_NEIGHBORS; }

vorel_status_t parser_process_atom(parser_t* p, const token_t& tok) {
    molecule_t* mol = p->mol;
    const token_atom_data_t& data = tok.data.atom;
    // The atom is added before any bond check, so on a neighbour overflow the molecule holds the
    // new atom unbonded; the caller discards it on error.
    const int idx = molecule_add_atom(mol, data.element);
    if (idx < 0) return parser_set_error(p, tok.position, VOREL_ERROR_MEMORY, "Failed to add atom");
    atom_t* atom = &mol->atoms[idx];
    atom->isotope = data.isotope;
    atom->charge = data.charge;
    atom->h_count = data.h_count;
    atom->aromatic = data.aromatic;
    atom->chirality = data.chirality;
    atom->chirality_class = data.chirality_class;
    atom->atom_class = data.atom_class;

    const int prev = p->current_atom;
    if (prev >= 0) {
        // Only the previous atom can be full; the new atom has no neighbours yet.
        if (atom_full(mol, prev)) return neighbour_overflow(p, prev, tok.position);
        atom_t* prev_atom = &mol->atoms[prev];
        // Each side records the other in written order, which is what the chirality marks are read
        // against.
        append_stereo_neighbor(prev_atom, idx);
        append_stereo_neighbor(atom, prev);
        bond_type_t type;
        if (p->has_pending_bond) {
            type = p->pending_bond;
            p->has_pending_bond = false;
        } else {
            // With no explicit bond, two aromatic atoms such as "cc" get an aromatic bond; every
            // other pair gets a single bond.
            type = prev_atom->aromatic && atom->aromatic ? BOND_AROMATIC : BOND_SINGLE;
        }
        const int bond_idx = molecule_add_bond(mol, prev, idx, type);
        if (bond_idx < 0) return parser_set_error(p, tok.position, VOREL_ERROR_MEMORY, "Failed to add bond");
        if (is_direction(type)) {
            // Only the first PARSER_MAX_STEREO_BONDS direction bonds are listed in the parser
            // record; the bond itself carries its mark either way, with the earlier atom as
            // reference.
            if (p->num_stereo_bonds < PARSER_MAX_STEREO_BONDS) {
                p->stereo_bonds[p->num_stereo_bonds++] = parser_stereo_bond_t{idx, type, prev};
            }
            mol->bonds[bond_idx].stereo_type = type;
            mol->bonds[bond_idx].stereo_atom = prev;
        }
    }
    p->current_atom = idx;
    return VOREL_OK;
}

void parser_open_ring(parser_t* p, int n) {
    const int a = p->current_atom;
    atom_t* atom = &p->mol->atoms[a];
    // Both branches below replace this default: small numbers use their fixed slot, large ones a
    // new table entry.
    parser_ring_closure_t* opened = &p->ring_closures[0];
    if (n < PARSER_MAX_RING_NUMBERS) {
        p->ring_open[n] = true;
        opened = &p->ring_closures[n];
    } else {
        auto& table = large_ring_numbers().open;
        // emplace_back may throw std::bad_alloc; parser_process_ring_closure turns that into
        // VOREL_ERROR_MEMORY.
        table.emplace_back(n, parser_ring_closure_t{-1, BOND_NONE, false, -1, BOND_NONE});
        opened = &table.back().second;
    }
    parser_ring_closure_t& slot = *opened;
    slot.atom_idx = a;
    // A chiral atom must later place the ring partner where the digit stands
    // in its neighbour order.
    if (atom->chirality != CHIRALITY_NONE && atom->num_ring_opens < ATOM_MAX_NEIGHBORS) {
        // The slot is the count of neighbours listed so far, that is, the index the ring partner
        // must take. For "[C@]1(F)Cl" with no atom before, the digit records slot 0.
        atom->ring_open_slots[atom->num_ring_opens] = atom->num_stereo_neighbors;
        atom->ring_open_nums[atom->num_ring_opens] = n;
        ++atom->num_ring_opens;
    }
    // A bond written before the digit, as in "C=1", belongs to the ring bond and is stored with
    // the slot so the closing digit can use it.
    if (p->has_pending_bond) {
        slot.has_bond = true;
        slot.bond_type = p->pending_bond;
        if (is_direction(p->pending_bond)) {
            // A direction bond written at the opening digit takes the opening atom as its
            // reference.
            slot.stereo_atom = a;
            slot.stereo_type = p->pending_bond;
        } else {
            slot.stereo_type = BOND_NONE;
        }
        p->has_pending_bond = false;
    } else {
        slot.has_bond = false;
        slot.stereo_type = BOND_NONE;
    }
}

// Inserts the ring partner into the opening atom's neighbour order at the
// place its digit was written, or appends it when no place was recorded.
void place_ring_partner(atom_t* atom, int partner, int n) {
    // Finds the pending record for ring number n on the opening atom; it exists only when the atom
    // was chiral at opening and a record slot was free.
    int found = -1;
    for (int r = 0; r < atom->num_ring_opens; ++r) {
        if (atom->ring_open_nums[r] == n) {
            found = r;
            break;
        }
    }
    if (found < 0) {
        append_stereo_neighbor(atom, partner);
        return;
    }
    const int s = atom->ring_open_slots[found];
    // Shifts later neighbours right and inserts the partner at slot s. Example: "[C@]1(F)Cl" gives
    // order [F, Cl] with slot 0 recorded for ring 1; closing ring 1 from atom X yields [X, F, Cl].
    if (atom->num_stereo_neighbors < ATOM_MAX_NEIGHBORS && s >= 0 && s <= atom->num_stereo_neighbors) {
        for (int k = atom->num_stereo_neighbors; k > s; --k) atom->stereo_neighbors[k] = atom->stereo_neighbors[k - 1];
        atom->stereo_neighbors[s] = partner;
        ++atom->num_stereo_neighbors;
        // Later ring records whose slots lie at or past the insertion point move one place right,
        // so they still point at their digit's position.
        for (int r = found + 1; r < atom->num_ring_opens; ++r) {
            if (atom->ring_open_slots[r] >= s) ++atom->ring_open_slots[r];
        }
    }
    // The used record is removed by moving the later ones down, keeping the records in opening
    // order.
    for (int r = found; r + 1 < atom->num_ring_opens; ++r) {
        atom->ring_open_slots[r] = atom->ring_open_slots[r + 1];
        atom->ring_open_nums[r] = atom->ring_open_nums[r + 1];
    }
    --atom->num_ring_opens;
}

vorel_status_t parser_close_ring(parser_t* p, int n, const token_t& tok) {
    molecule_t* mol = p->mol;
    // Called only after open_slot returned non-null for n, so the dereference is of an open slot.
    parser_ring_closure_t& slot = *open_slot(p, n);
    const int a = slot.atom_idx;
    const int b = p->current_atom;

    // Precedence: a bond written at the closing digit, then one written at the opening digit, then
    // the aromatic-or-single default. So "C=1CCCCC1" and "C1CCCCC=1" both close with a double
    // bond.
    bond_type_t type;
    if (p->has_pending_bond) {
        type = p->pending_bond;
        p->has_pending_bond = false;
    } else if (slot.has_bond) {
        type = slot.bond_type;
    } else {
        type = mol->atoms[a].aromatic && mol->atoms[b].aromatic ? BOND_AROMATIC : BOND_SINGLE;
    }

    // The neighbour-capacity checks apply only when a new neighbour pair would form; a
    // self-closure or a repeat of an existing bond is passed straight to molecule_add_bond.
    if (a != b && !atom_is_bonded_to(&mol->atoms[b], a)) {
        if (atom_full(mol, b)) return neighbour_overflow(p, b, tok.position);
        if (atom_full(mol, a)) return neighbour_overflow(p, a, tok.position);
    }
    const int bond_idx = molecule_add_bond(mol, b, a, type);
    if (bond_idx < 0) return parser_set_error(p, tok.position, VOREL_ERROR_MEMORY, "Failed to add ring bond");

    bond_t* bond = &mol->bonds[bond_idx];
    // Ring membership is marked from the closure digits here; perceive later runs the ring finder
    // on the full structure.
    bond->in_ring = true;
    ++mol->atoms[a].ring_count;
    ++mol->atoms[b].ring_count;
    // A direction mark from the opening digit wins and keeps the opening atom as reference;
    // otherwise a direction given at the closing digit refers to the closing atom.
    if (slot.stereo_type != BOND_NONE) {
        bond->stereo_type = slot.stereo_type;
        bond->stereo_atom = slot.stereo_atom;
    } else if (is_direction(type)) {
        bond->stereo_type = type;
        bond->stereo_atom = b;
    }

    // The closing atom lists the partner in written order, while the opening atom gets it at the
    // place its digit stood.
    append_stereo_neighbor(&mol->atoms[b], a);
    place_ring_partner(&mol->atoms[a], b, n);

    if (n < PARSER_MAX_RING_NUMBERS) {
        p->ring_open[n] = false;
        // Clearing the fixed slot lets the same number be reused for a later ring, as in
        // "C1CC1C1CC1".
        slot = parser_ring_closure_t{-1, BOND_NONE, false, -1, BOND_NONE};
    } else {
        auto& table = large_ring_numbers().open;
        for (std::size_t k = 0; k < table.size(); ++k) {
            if (table[k].first == n) {
                // Erasing the entry invalidates the reference slot, so nothing reads it after this
                // loop.
                table.erase(table.begin() + static_cast<std::ptrdiff_t>(k));
                break;
            }
        }
    }
    return VOREL_OK;
}

vorel_status_t parser_process_ring_closure(parser_t* p, const token_t& tok) {
    const int n = tok.data.ring_number;
    if (n < 0) {
        return parser_set_error(p, tok.position, VOREL_ERROR_RING_CLOSURE, "Invalid ring number");
    }
    if (p->current_atom < 0) {
        return parser_set_error(p, tok.position, VOREL_ERROR_RING_CLOSURE, "Ring closure without atom");
    }
    // A number that is not open opens a ring at the current atom; an open one closes it, which is
    // how each digit alternates between opening and closing.
    if (open_slot(p, n) == nullptr) {
        try {
            parser_open_ring(p, n);
        } catch (const std::bad_alloc&) {
            return parser_set_error(p, tok.position, VOREL_ERROR_MEMORY, "Failed to add ring bond");
        }
        return VOREL_OK;
    }
    return parser_close_ring(p, n, tok);
}

vorel_status_t parser_process_branch_open(parser_t* p, const token_t& tok) {
    if (p->branch_depth >= PARSER_MAX_BRANCH_DEPTH) {
        return parser_set_error(p, tok.position, VOREL_ERROR_PARSE, "Branch depth too deep");
    }
    // Stores the atom the branch hangs from; the matching ")" makes it current again.
    p->branch_stack[p->branch_depth++] = p->current_atom;
    return VOREL_OK;
}

vorel_status_t parser_process_branch_close(parser_t* p, const token_t& tok) {
    if (p->branch_depth <= 0) return parser_set_error(p, tok.position, VOREL_ERROR_PARSE, "Unmatched branch close");
    p->current_atom = p->branch_stack[--p->branch_depth];
    // Dropping any pending bond keeps a bond from crossing a branch boundary; check_syntax has
    // already rejected a bond directly before ")".
    p->has_pending_bond = false;
    return VOREL_OK;
}

void parser_process_dot(parser_t* p) {
    // With no current atom, the next atom starts a new fragment and gets no bond.
    p->current_atom = -1;
    p->has_pending_bond = false;
}

void parser_process_bond(parser_t* p, const token_t& tok) {
    // Only records the bond; the next atom or ring digit consumes it.
    p->pending_bond = bond_type_for_token(tok.type);
    p->has_pending_bond = true;
}

vorel_status_t parser_finish(parser_t* p) {
    // Reports the lowest unclosed small ring number first; position -1 marks an end-of-input
    // error.
    for (int n = 0; n < PARSER_MAX_RING_NUMBERS; ++n) {
        if (!p->ring_open[n]) continue;
        char msg[64];
        format_message(msg, sizeof(msg), "Unclosed ring %d", n);
        return parser_set_error(p, -1, VOREL_ERROR_RING_CLOSURE, msg);
    }
    if (!large_ring_numbers().open.empty()) {
        char msg[64];
        format_message(msg, sizeof(msg), "Unclosed ring %d", large_ring_numbers().open.front().first);
        return parser_set_error(p, -1, VOREL_ERROR_RING_CLOSURE, msg);
    }
    if (p->branch_depth > 0) return parser_set_error(p, -1, VOREL_ERROR_PARSE, "Unclosed branch");
    // Checked after rings and branches so that structural errors take precedence over an empty
    // result.
    if (p->mol->num_atoms == 0) return parser_set_error(p, -1, VOREL_ERROR_INVALID_SMILES, kNoAtomsMessage);
    // Implicit hydrogens are computed before perception; perceive recomputes them after Kekulé
    // assignment and aromaticity.
    molecule_calc_implicit_h(p->mol);
    molecule_find_fragments(p->mol);  // fragments are recomputed by whoever needs them
    return VOREL_OK;
}

vorel_status_t parse_tokens(parser_t* p) {
    token_t tok;
    SyntaxState syntax;
    for (;;) {
        // The lexer fills tok on success; on failure its own position and message become the
        // parser's error.
        const vorel_status_t st = lexer_next_token(&p->lexer, &tok);
        if (st != VOREL_OK) {
            p->has_error = true;
            p->error_position = static_cast<int>(lexer_get_position(&p->lexer));
            vorel::copy_message(p->error_msg, sizeof(p->error_msg), lexer_get_error(&p->lexer));
            return st;
        }
        // Syntax is checked before the token changes any state, so an error leaves the molecule as
        // built up to the previous token.
        vorel_status_t result = check_syntax(p, tok, syntax);
        if (result != VOREL_OK) return result;
        // Updated only after a token passes, so previous always names the last accepted token.
        syntax.previous = tok.type;
        switch (tok.type) {
            case TOKEN_ATOM_ORGANIC:
            case TOKEN_ATOM_BRACKET:
            case TOKEN_WILDCARD: result = parser_process_atom(p, tok); break;
            case TOKEN_BOND_SINGLE:
            case TOKEN_BOND_DOUBLE:
            case TOKEN_BOND_TRIPLE:
            case TOKEN_BOND_QUAD:
            case TOKEN_BOND_AROMATIC:
            case TOKEN_BOND_UP:
            case TOKEN_BOND_DOWN: parser_process_bond(p, tok); break;
            case TOKEN_BRANCH_OPEN: result = parser_process_branch_open(p, tok); break;
            case TOKEN_BRANCH_CLOSE: result = parser_process_branch_close(p, tok); break;
            case TOKEN_DOT: parser_process_dot(p); break;
            case TOKEN_RING_CLOSURE: result = parser_process_ring_closure(p, tok); break;
            // The end token both closes the loop and runs the final checks.
            case TOKEN_EOF: return parser_finish(p);
            case TOKEN_ERROR: break;  // only returned with an error status, handled above
        }
        if (result != VOREL_OK) return result;
    }
}

// One parser record per thread, on the heap: it is too large for the stacks
// of small threads, and allocating it once keeps parsing allocation-free.
parser_t* thread_parser() {
    // Allocated lazily with nothrow new; if allocation fails null is returned and the next call on
    // this thread tries again.
    thread_local std::unique_ptr<parser_t> tl_parser;
    if (!tl_parser) tl_parser.reset(new (std::nothrow) parser_t);
    return tl_parser.get();
}

// Lower-case atoms get their hydrogens and a Kekulé structure, then rings
// and aromaticity are perceived from that structure, so that every spelling
// of one molecule is perceived alike; last, once every atom's hydrogens are
// known, the valence check of a strict reading.
vorel_status_t perceive(molecule_t* mol, const smiles_read_options_t& options, char* error_buf,
                        size_t error_buf_size) {
    // An empty molecule has nothing to perceive.
    if (mol->num_atoms == 0) return VOREL_OK;
    try {
        std::vector<int> failed;
        // Collects the aromatic atoms left without a Kekulé assignment, which name the positions
        // in the error message.
        if (!vorel::kekulize_aromatic_atoms(mol, &failed)) {
            // An atom with more bonds than its element allows is the better
            // reason to give: it is often why no Kekulé structure exists.
            if (!options.lenient_valence) {
                // Hydrogens are recomputed first because check_valences reads every atom's
                // hydrogen count.
                molecule_calc_implicit_h(mol);
                const vorel_status_t st = vorel::check_valences(*mol, error_buf, error_buf_size);
                if (st != VOREL_OK) return st;
            }
            // format_atom_ranges turns the failed atom list into ranges for the message.
            const std::string msg = "Cannot find a Kekul\u00e9 structure for the aromatic atoms at positions " +
                                    vorel::format_atom_ranges(failed);
            vorel::copy_message(error_buf, error_buf_size, msg.c_str());
            return VOREL_ERROR_INVALID_SMILES;
        }
    } catch (const std::bad_alloc&) {
        vorel::copy_message(error_buf, error_buf_size, "Failed to allocate memory for ring perception");
        return VOREL_ERROR_MEMORY;
    }
    // Ring finding and aromaticity run only after kekulization succeeds; any failure of either is
    // reported as a memory failure.
    if (molecule_find_rings(mol) != VOREL_OK || molecule_perceive_aromaticity(mol) != VOREL_OK) {
        vorel::copy_message(error_buf, error_buf_size, "Failed to allocate memory for ring perception");
        return VOREL_ERROR_MEMORY;
    }
    molecule_calc_implicit_h(mol);
    // A lenient reading returns the molecule even when some atom exceeds its valence.
    if (options.lenient_valence) return VOREL_OK;
    return vorel::check_valences(*mol, error_buf, error_buf_size);
}

constexpr const char* kNoParserMessage = "Failed to allocate parser";

}  // namespace

extern "C" {

VOREL_API vorel_status_t parser_init(parser_t* parser) {
    if (parser == nullptr) return VOREL_ERROR_INVALID_INPUT;
    // Zeroing the whole record makes even the unread array entries defined; parser_begin then sets
    // the fields a parse reads.
    std::memset(parser, 0, sizeof(*parser));
    parser_begin(parser, nullptr);
    return VOREL_OK;
}

VOREL_API void parser_free(parser_t* parser) {
    // Only zeroes the record; the molecule it pointed to is left untouched.
    if (parser != nullptr) std::memset(parser, 0, sizeof(*parser));
}

VOREL_API vorel_status_t parser_parse_into(parser_t* parser, const char* smiles, molecule_t* mol) try {
    if (parser == nullptr || smiles == nullptr || mol == nullptr) return VOREL_ERROR_INVALID_INPUT;
    parser_begin(parser, mol);
    // Replaces any text stored from a previous parse into this molecule.
    std::free(mol->original_smiles);
    mol->original_smiles = strdup(smiles);
    if (mol->original_smiles == nullptr) {
        return parser_set_error(parser, -1, VOREL_ERROR_MEMORY, "Failed to copy SMILES text");
    }
    lexer_init(&parser->lexer, smiles);
    // The lexer reads smiles, not the stored copy, so the caller's string must live until
    // parse_tokens returns.
    return parse_tokens(parser);
} catch (...) {
    // Exceptions from any step are turned into a status instead of crossing the C boundary.
    return vorel::exception_status();
}

VOREL_API vorel_status_t parser_parse(parser_t* parser, const char* smiles, molecule_t** out) try {
    // Cleared first so that every failure path leaves *out null when out is given.
    if (out != nullptr) *out = nullptr;
    if (parser == nullptr || smiles == nullptr || out == nullptr) return VOREL_ERROR_INVALID_INPUT;
    molecule_t* mol = molecule_create();
    if (mol == nullptr) {
        // Resets the record so the memory error replaces any message from an earlier parse.
        parser_begin(parser, nullptr);
        return parser_set_error(parser, -1, VOREL_ERROR_MEMORY, "Failed to allocate memory for molecule");
    }
    const vorel_status_t st = parser_parse_into(parser, smiles, mol);
    if (st != VOREL_OK) {
        // On failure the partly built molecule is freed; the error stays readable in the parser
        // record.
        molecule_free(mol);
        return st;
    }
    *out = mol;
    return VOREL_OK;
} catch (...) {
    return vorel::exception_status();
}

VOREL_API const char* parser_get_error(const parser_t* parser) {
    return parser == nullptr ? "NULL parser" : parser->error_msg;
}

VOREL_API int parser_get_error_position(const parser_t* parser) {
    return parser == nullptr ? -1 : parser->error_position;
}

// Lenient reading skips only the final valence checks; parsing and perception are the same in both
// modes.
const smiles_read_options_t SMILES_READ_STRICT = {/*lenient_valence=*/false};
const smiles_read_options_t SMILES_READ_LENIENT = {/*lenient_valence=*/true};

VOREL_API molecule_t* smiles_to_molecule(const char* smiles, char* error_buf, size_t error_buf_size) {
    // Strict reading: valence errors reject the input.
    return smiles_to_molecule_with_options(smiles, &SMILES_READ_STRICT, error_buf, error_buf_size);
}

VOREL_API molecule_t* smiles_to_molecule_with_options(const char* smiles, const smiles_read_options_t* options,
                                                      char* error_buf, size_t error_buf_size) try {
    if (smiles == nullptr) {
        vorel::copy_message(error_buf, error_buf_size, "NULL SMILES input");
        return nullptr;
    }
    // Uses this thread's parser record, so each thread can parse independently.
    parser_t* parser = thread_parser();
    if (parser == nullptr) {
        vorel::copy_message(error_buf, error_buf_size, kNoParserMessage);
        return nullptr;
    }
    molecule_t* mol = nullptr;
    if (parser_parse(parser, smiles, &mol) != VOREL_OK) {
        vorel::copy_message(error_buf, error_buf_size, parser->error_msg);
        return nullptr;
    }
    // A null options pointer means strict reading.
    if (perceive(mol, options != nullptr ? *options : SMILES_READ_STRICT, error_buf, error_buf_size) != VOREL_OK) {
        molecule_free(mol);
        return nullptr;
    }
    // Only this path releases spare array room; the reuse entry point below keeps the arrays it
    // has.
    vorel::molecule_shrink_to_fit(mol);
    return mol;
} catch (...) {
    vorel::report_exception(error_buf, error_buf_size);
    return nullptr;
}

VOREL_API vorel_status_t smiles_validate(const char* smiles, char* error_buf, size_t error_buf_size) try {
    // Builds the whole molecule and throws it away; any failure, including running out of memory,
    // is reported as VOREL_ERROR_INVALID_SMILES with the reason in error_buf.
    molecule_t* mol = smiles_to_molecule(smiles, error_buf, error_buf_size);
    if (mol == nullptr) return VOREL_ERROR_INVALID_SMILES;
    molecule_free(mol);
    return VOREL_OK;
} catch (...) {
    return vorel::report_exception(error_buf, error_buf_size);
}

VOREL_API vorel_status_t smiles_to_molecule_reuse(molecule_t* mol, const char* smiles, char* error_buf,
                                                  size_t error_buf_size) try {
    if (mol == nullptr) {
        vorel::copy_message(error_buf, error_buf_size, "NULL molecule");
        return VOREL_ERROR_INVALID_INPUT;
    }
    if (smiles == nullptr) {
        vorel::copy_message(error_buf, error_buf_size, "NULL SMILES input");
        return VOREL_ERROR_INVALID_INPUT;
    }
    // The molecule is reset before parsing, so on any later failure it no longer holds its earlier
    // contents.
    molecule_reset(mol);
    parser_t* parser = thread_parser();
    if (parser == nullptr) {
        vorel::copy_message(error_buf, error_buf_size, kNoParserMessage);
        return VOREL_ERROR_MEMORY;
    }
    const vorel_status_t st = parser_parse_into(parser, smiles, mol);
    if (st != VOREL_OK) {
        vorel::copy_message(error_buf, error_buf_size, parser->error_msg);
        return st;
    }
    // Always a strict reading; the caller keeps ownership of mol on success and failure.
    return perceive(mol, SMILES_READ_STRICT, error_buf, error_buf_size);
} catch (...) {
    return vorel::report_exception(error_buf, error_buf_size);
}

}  // extern "C"
