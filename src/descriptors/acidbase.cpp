// Acidic and basic groups in four strength classes each, with a mean pKa-like
// potential per side. Hand-written tests over the graph; a group may fall in
// more than one class and the totals add the class counts as they are. The
// eight class counts of a molecule are taken once and kept as per-molecule
// shared data.
#include "descriptors/atom_environment.hpp"
#include "descriptors/families.hpp"
#include "descriptors/family.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <span>
#include <vector>

namespace vorel::desc {

// Entry points for the twelve descriptors registered at the end of the file. Each one only reads
// the shared per-molecule counts: one class slot, the sum of four slots, or their weighted mean.
vorel_status_t desc_super_acidic_count(const molecule_t* mol, descriptor_value_t* value);
vorel_status_t desc_strongly_acidic_count(const molecule_t* mol, descriptor_value_t* value);
vorel_status_t desc_moderately_acidic_count(const molecule_t* mol, descriptor_value_t* value);
vorel_status_t desc_weakly_acidic_count(const molecule_t* mol, descriptor_value_t* value);
vorel_status_t desc_total_acidic_count(const molecule_t* mol, descriptor_value_t* value);
vorel_status_t desc_mean_acidic_potential(const molecule_t* mol, descriptor_value_t* value);
vorel_status_t desc_super_basic_count(const molecule_t* mol, descriptor_value_t* value);
vorel_status_t desc_strongly_basic_count(const molecule_t* mol, descriptor_value_t* value);
vorel_status_t desc_moderately_basic_count(const molecule_t* mol, descriptor_value_t* value);
vorel_status_t desc_weakly_basic_count(const molecule_t* mol, descriptor_value_t* value);
vorel_status_t desc_total_basic_count(const molecule_t* mol, descriptor_value_t* value);
vorel_status_t desc_mean_basic_potential(const molecule_t* mol, descriptor_value_t* value);

namespace {

// pKa-like value of each class, super to weak; for bases the pKa of the
// conjugate acid.
constexpr std::array<double, 4> kAcidicPotential = {-3.0, 0.0, 3.0, 9.5};
// Conjugate-acid pKa per basic class, super to weak. It is used only by mean_potential, which
// weights each class by its count. For example, one strongly basic and one weakly basic group give
// (12.0 + 2.5) / 2 = 7.25.
constexpr std::array<double, 4> kBasicPotential = {17.0, 12.0, 7.5, 2.5};

// Weights of electron-withdrawing ring substituents (count_ewg_on_ring).
constexpr int kEwgCationicNitrogen = 2;  // nitro, pyridinium-like N+
constexpr int kEwgNitrile = 2;           // C#N
constexpr int kEwgTrifluoromethyl = 2;   // C with more than two F
constexpr int kEwgSulfonyl = 2;          // S with two S=O
constexpr int kEwgCarbonyl = 1;          // C=O carbon: ketone, ester, amide, acid
constexpr int kEwgHalogen = 1;           // F, Cl, Br, I

// Phenols whose ring scores in this range count as moderately acidic.
constexpr int kActivatedPhenolMin = 2;
constexpr int kActivatedPhenolMax = 5;

// Answers each class question by walking the molecule graph. It holds a pointer to the molecule
// and a reference to the atom environments, so both must outlive it. The environments are indexed
// by atom index and need an entry for every atom the rules visit.
class AcidBaseRules {
public:
    // Builds a compressed ring-membership index. A first pass counts each atom's rings, a prefix
    // sum turns the counts into start offsets, and a second pass writes the ring indices. For
    // example, rings r0 = {0,1,2} and r1 = {2,3,4} give offsets [0,1,2,4,5,6], and atom 2's slots
    // 2 and 3 hold r0 and r1.
    AcidBaseRules(const molecule_t* mol, const std::vector<AtomEnv>& env) : mol_(mol), env_(env) {
        // The rings holding each atom, in ring order: the ring questions below
        // look at those instead of scanning every ring for every atom.
        const int atoms = std::max(mol->num_atoms, 0);
        // Atom a's count is stored at slot a+1, so after the prefix sum slot a holds atom a's
        // start and slot a+1 holds its end.
        ring_offsets_.assign(static_cast<std::size_t>(atoms) + 1, 0);
        for (int r = 0; r < mol->num_rings; ++r) {
            const ring_t& ring = mol->rings[r];
            for (int k = 0; k < ring_size(ring); ++k) {
                // Out-of-range ring atoms are skipped here and in the fill pass alike. The space
                // reserved therefore always matches what is written.
                if (valid(ring.atoms[k])) ++ring_offsets_[static_cast<std::size_t>(ring.atoms[k]) + 1];
            }
        }
        // Running sum: slot a+1 becomes the total number of ring memberships of atoms 0..a.
        for (int a = 0; a < atoms; ++a) ring_offsets_[a + 1] += ring_offsets_[a];
        ring_ids_.resize(static_cast<std::size_t>(ring_offsets_[atoms]));
        // One write cursor per atom, starting at that atom's offset. The final slot is the total
        // and is left out.
        std::vector<int> fill(ring_offsets_.begin(), ring_offsets_.end() - 1);
        for (int r = 0; r < mol->num_rings; ++r) {
            const ring_t& ring = mol->rings[r];
            for (int k = 0; k < ring_size(ring); ++k) {
                // Rings are visited in increasing index, so each atom's list is in ring order. The
                // "first ring" questions below rely on that order.
                if (valid(ring.atoms[k])) ring_ids_[fill[ring.atoms[k]]++] = r;
            }
        }
    }

    // A sulfur with at least two double_oxygen and at least one protonated single-bonded oxygen
    // counts once per sulfur, however many OH it carries.
    int count_super_acidic() const {
        int count = 0;
        for (int i = 0; i < mol_->num_atoms; ++i) {
            if (element(i) == ELEM_S && env_[i].double_oxygen >= 2 && has_single_protonated_oxygen(i)) ++count;
        }
        return count;
    }

    // Each OH on a phosphorus with a double oxygen counts on its own, so a P=O bearing three OH
    // adds 3. The sulfur test requires exactly one double oxygen; sulfurs with two are left to the
    // super class.
    int count_strongly_acidic() const {
        int count = 0;
        for (int i = 0; i < mol_->num_atoms; ++i) {
            const AtomEnv& e = env_[i];
            switch (element(i)) {
                case ELEM_P:
                    if (e.double_oxygen > 0) count += count_single_protonated_oxygens(i);
                    break;
                case ELEM_S:
                    if (e.double_oxygen == 1 && has_single_protonated_oxygen(i)) ++count;
                    break;
                case ELEM_C: {
                    if (!is_carboxylic_acid(i)) break;
                    // With no single-bonded carbon neighbour (formic acid, for example) the acid
                    // adds nothing here.
                    const int alpha = alpha_carbon(i);
                    if (alpha < 0) break;
                    // This test and the next are independent, so one carboxylic acid can add 2 to
                    // this class.
                    if (env_[alpha].fluorine > 2 || env_[alpha].halogen > 1) ++count;
                    // Only the alpha carbon's first-listed neighbour slot is examined, so the
                    // result depends on neighbour order.
                    if (first_neighbor_is_double_bonded_oxygen(alpha)) ++count;
                    break;
                }
                default: break;
            }
        }
        return count;
    }

    // Counts non-aromatic carboxylic acids that pass the ester and alpha tests, phenol-type OH on
    // rings scoring 2 to 5, aromatic N-H in 5-rings with four or five nitrogens, and ring N-H
    // flanked by at least two acyl carbons.
    int count_moderately_acidic() const {
        int count = 0;
        for (int i = 0; i < mol_->num_atoms; ++i) {
            const atom_t& atom = mol_->atoms[i];
            const AtomEnv& e = env_[i];
            switch (element(i)) {
                case ELEM_C:
                    if (!atom.aromatic && is_carboxylic_acid(i) && !has_ester_oxygen(i) && alpha_allows_moderate(i))
                        ++count;
                    break;
                case ELEM_O:
                    // Unlike the weak phenol test, this one places no limit on the oxygen's
                    // heavy-neighbour count.
                    if (!atom.aromatic && e.total_h > 0) {
                        const int ring_carbon = aromatic_carbon_neighbor(i);
                        if (ring_carbon >= 0) {
                            // The score is taken on the first aromatic ring holding the carbon,
                            // not on every ring it belongs to.
                            const int score = count_ewg_on_ring(ring_carbon);
                            if (score >= kActivatedPhenolMin && score <= kActivatedPhenolMax) ++count;
                        }
                    }
                    break;
                case ELEM_N:
                    if (atom.aromatic && e.total_h > 0 && in_aromatic_five_ring_with_nitrogens(i, 4, 5)) ++count;
                    // An aromatic nitrogen cannot reach this test, but a non-aromatic one can. The
                    // two tests on this atom are mutually exclusive.
                    if (!atom.aromatic && e.total_h > 0 && atom.ring_count > 0 && acyl_carbon_neighbors(i) > 1)
                        ++count;
                    break;
                default: break;
            }
        }
        return count;
    }

    // Phenols on rings without strong activation, thiols, sulfonamide N-H and
    // the N-H of azoles with two or three ring nitrogens (pKa about 5 to 14).
    int count_weakly_acidic() const {
        int count = 0;
        for (int i = 0; i < mol_->num_atoms; ++i) {
            const atom_t& atom = mol_->atoms[i];
            const AtomEnv& e = env_[i];
            switch (element(i)) {
                case ELEM_O:
                    // Exactly one heavy neighbour confines the test to a terminal OH.
                    if (!atom.aromatic && e.total_h > 0 && e.heavy == 1) {
                        const int ring_carbon = aromatic_carbon_neighbor(i);
                        if (ring_carbon >= 0 && count_ewg_on_ring(ring_carbon) < kActivatedPhenolMin) ++count;
                    }
                    break;
                case ELEM_S:
                    // A thiol here is an S-H whose only heavy neighbour is one carbon.
                    if (!atom.aromatic && e.total_h > 0 && e.heavy == 1 && e.carbon == 1) ++count;
                    break;
                case ELEM_N:
                    if (e.total_h == 0) break;
                    if (atom.aromatic) {
                        // Two or three ring nitrogens. Four or five put the N-H in the moderate
                        // class instead, so a tetrazole N-H is never counted here.
                        if (in_aromatic_five_ring_with_nitrogens(i, 2, 3)) ++count;
                    } else if (has_single_sulfonyl_neighbor(i)) {
                        ++count;
                    }
                    break;
                default: break;
            }
        }
        return count;
    }

    // Only negatively charged atoms are considered. Any carbanion counts, a nitrogen anion counts
    // when it has no triple bonds, and an oxygen anion needs one heavy neighbour that is carbon.
    int count_super_basic() const {
        int count = 0;
        for (int i = 0; i < mol_->num_atoms; ++i) {
            const atom_t& atom = mol_->atoms[i];
            if (atom.charge >= 0) continue;
            const AtomEnv& e = env_[i];
            switch (element(i)) {
                case ELEM_O:
                    // Excludes oxygen anions on a carbon that also bears a double oxygen, such as
                    // carboxylates.
                    if (e.heavy == 1 && e.carbon > 0 && !any_neighbor(i, [&](int nb) {
                            return element(nb) == ELEM_C && env_[nb].double_oxygen > 0;
                        }))
                        ++count;
                    break;
                case ELEM_C: ++count; break;
                case ELEM_N:
                    if (e.triple_bonds == 0) ++count;
                    break;
                default: break;
            }
        }
        return count;
    }

    // Neutral nitrogens only. An aromatic nitrogen counts when it has no H, lies in an aromatic
    // 5-ring and shares an aromatic ring with an N-H. A non-aromatic nitrogen counts as an amidine
    // or guanidine nitrogen, or else as a plain amine. The else-if chain counts each nitrogen at
    // most once.
    int count_strongly_basic() const {
        int count = 0;
        for (int i = 0; i < mol_->num_atoms; ++i) {
            const atom_t& atom = mol_->atoms[i];
            if (element(i) != ELEM_N || atom.charge != 0) continue;
            const AtomEnv& e = env_[i];
            if (atom.aromatic) {
                // is_in_ring_with_nh searches every aromatic ring of the atom, which need not be
                // the 5-ring just found.
                if (e.total_h == 0 && first_aromatic_ring_of_size(i, 5) >= 0 && is_in_ring_with_nh(i)) ++count;
            } else if (is_amidine_nitrogen(i) || is_guanidine_nitrogen(i)) {
                ++count;
            } else if (e.heavy >= 1 && e.heavy <= 3 && !e.aromatic_neighbor && !any_neighbor(i, [&](int nb) {
                           return deactivates_amine(nb);
                       })) {
                ++count;
            }
        }
        return count;
    }

    // Neutral nitrogens again. An aromatic one with no H counts when it lies in an aromatic
    // 6-ring, or otherwise in an aromatic 5-ring with no N-H. A non-aromatic ring nitrogen counts
    // in an aliphatic 6-ring holding O or S.
    int count_moderately_basic() const {
        int count = 0;
        for (int i = 0; i < mol_->num_atoms; ++i) {
            const atom_t& atom = mol_->atoms[i];
            if (element(i) != ELEM_N || atom.charge != 0) continue;
            const AtomEnv& e = env_[i];
            if (atom.aromatic) {
                if (e.total_h != 0) continue;
                // The 6-ring test comes first, so a fused nitrogen that is in both a 6-ring and a
                // 5-ring with an N-H still counts here.
                if (first_aromatic_ring_of_size(i, 6) >= 0) {
                    ++count;
                } else if (first_aromatic_ring_of_size(i, 5) >= 0 && !is_in_ring_with_nh(i)) {
                    ++count;
                }
            } else if (atom.ring_count > 0 && in_aliphatic_six_ring_with_chalcogen(i) && !e.aromatic_neighbor &&
                       acyl_carbon_neighbors(i) == 0) {
                ++count;
            }
        }
        return count;
    }

    // Counts non-aromatic, non-amidine nitrogens next to aromatic or acyl carbons and those with
    // triple_carbon, aromatic sulfurs, neutral two-heavy-neighbour sulfurs without H or double
    // oxygen, and non-aromatic oxygens with double_carbon or as neutral two-heavy-neighbour
    // ethers.
    int count_weakly_basic() const {
        int count = 0;
        for (int i = 0; i < mol_->num_atoms; ++i) {
            const atom_t& atom = mol_->atoms[i];
            const AtomEnv& e = env_[i];
            switch (element(i)) {
                case ELEM_N: {
                    if (atom.aromatic || is_amidine_nitrogen(i) || is_guanidine_nitrogen(i)) break;
                    if (atom.charge == 0 && any_neighbor(i, [&](int nb) {
                            return element(nb) == ELEM_C && (mol_->atoms[nb].aromatic || env_[nb].double_oxygen > 0);
                        }))
                        ++count;
                    // This test ignores charge and is independent of the one above, so a nitrogen
                    // can add 2.
                    if (e.triple_carbon > 0) ++count;
                    break;
                }
                case ELEM_S:
                    if (atom.aromatic) {
                        ++count;
                    } else if (atom.charge == 0 && e.total_h == 0 && e.heavy == 2 && e.double_oxygen == 0) {
                        ++count;
                    }
                    break;
                case ELEM_O:
                    if (atom.aromatic) break;
                    // A non-aromatic oxygen passes at most one of these two tests: the second
                    // requires double_bonds to be 0, while the first expects a double bond to
                    // carbon.
                    if (e.double_carbon > 0) ++count;
                    if (atom.charge == 0 && e.double_bonds == 0 && e.total_h == 0 && e.heavy == 2) ++count;
                    break;
                default: break;
            }
        }
        return count;
    }

    // Some aromatic ring holds the atom and a nitrogen bearing hydrogen.
    bool is_in_ring_with_nh(int atom) const {
        // Only aromatic rings are searched, and the N-H may be any member of them, including the
        // atom itself.
        for (const int r : rings_of(atom)) {
            const ring_t& ring = mol_->rings[r];
            if (!ring.aromatic) continue;
            const int size = ring_size(ring);
            for (int k = 0; k < size; ++k) {
                const int a = ring.atoms[k];
                if (valid(a) && element(a) == ELEM_N && env_[a].total_h > 0) return true;
            }
        }
        return false;
    }

    // An amidine carbon has a double bond to nitrogen and exactly two nitrogen neighbours. A
    // guanidine carbon has three or more, up to ATOM_MAX_NEIGHBORS.
    bool is_amidine_nitrogen(int n) const { return has_amidine_carbon(n, 2, 2); }
    bool is_guanidine_nitrogen(int n) const { return has_amidine_carbon(n, 3, ATOM_MAX_NEIGHBORS); }

    // Weighted electron-withdrawing substituents on the first aromatic ring
    // that holds the atom: every neighbour of a ring member outside the ring
    // adds the weight of its kind (the first kind that fits).
    int count_ewg_on_ring(int atom) const {
        const ring_t* ring = first_aromatic_ring(atom);
        if (ring == nullptr) return 0;
        int score = 0;
        const int size = ring_size(*ring);
        // Each ring member's neighbours outside the ring are weighed. For example, a phenol ring
        // with one nitro N+ scores 2. The phenol's own oxygen adds 0, since oxygen has no weight.
        for (int k = 0; k < size; ++k) {
            const int member = ring->atoms[k];
            if (!valid(member)) continue;
            const atom_t& m = mol_->atoms[member];
            for (int j = 0; j < m.num_neighbors && j < ATOM_MAX_NEIGHBORS; ++j) {
                const int sub = m.neighbors[j];
                // A neighbour of a fused second ring lies outside this ring and is weighed like
                // any substituent. Plain carbons weigh 0.
                if (!valid(sub) || ring_contains(*ring, sub)) continue;
                score += substituent_weight(sub);
            }
        }
        return score;
    }

private:
    // Indices of the rings that hold the atom (none for an invalid index).
    std::span<const int> rings_of(int atom) const {
        // Offsets hold num_atoms + 1 entries, so atom + 1 is always in range once atom is valid.
        if (!valid(atom)) return {};
        return {ring_ids_.data() + ring_offsets_[atom],
                static_cast<std::size_t>(ring_offsets_[atom + 1] - ring_offsets_[atom])};
    }

    const molecule_t* mol_;
    // A reference, not a copy. The AtomEnvironments shared data must stay alive while the rules
    // run.
    const std::vector<AtomEnv>& env_;
    // ring_offsets_ is indexed by atom and ring_ids_ by offset, as filled by the constructor.
    std::vector<int> ring_offsets_, ring_ids_;

    bool valid(int a) const { return a >= 0 && a < mol_->num_atoms; }
    // Does no range check, so callers must pass an index already checked with valid().
    int element(int a) const { return mol_->atoms[a].element; }

    // Stops at the first neighbour that passes the test. Unlike for_each_neighbor, it does not
    // check the bond index.
    template <class Test>
    bool any_neighbor(int i, Test test) const {
        const atom_t& atom = mol_->atoms[i];
        for (int k = 0; k < atom.num_neighbors && k < ATOM_MAX_NEIGHBORS; ++k) {
            const int nb = atom.neighbors[k];
            if (valid(nb) && test(nb)) return true;
        }
        return false;
    }

    // Calls visit(neighbour, bond type) for each valid neighbour.
    template <class Visit>
    void for_each_neighbor(int i, Visit visit) const {
        const atom_t& atom = mol_->atoms[i];
        for (int k = 0; k < atom.num_neighbors && k < ATOM_MAX_NEIGHBORS; ++k) {
            const int nb = atom.neighbors[k];
            const int bond = atom.neighbor_bonds[k];
            if (!valid(nb) || bond < 0 || bond >= mol_->num_bonds) continue;
            visit(nb, mol_->bonds[bond].type);
        }
    }

    // Counts every protonated oxygen over a single-type bond, whatever its other neighbours;
    // has_hydroxyl adds the one-heavy-neighbour rule.
    int count_single_protonated_oxygens(int i) const {
        int count = 0;
        for_each_neighbor(i, [&](int nb, bond_type_t type) {
            if (is_single_type_bond(type) && element(nb) == ELEM_O && env_[nb].total_h > 0) ++count;
        });
        return count;
    }

    bool has_single_protonated_oxygen(int i) const { return count_single_protonated_oxygens(i) > 0; }

    // An OH: oxygen over a single-type bond, with hydrogen and one heavy neighbour.
    bool has_hydroxyl(int i) const {
        // The loop does not stop early; once set, found stays true.
        bool found = false;
        for_each_neighbor(i, [&](int nb, bond_type_t type) {
            if (is_single_type_bond(type) && element(nb) == ELEM_O && env_[nb].total_h > 0 && env_[nb].heavy == 1)
                found = true;
        });
        return found;
    }

    // Counts as a carboxylic acid whenever there is a double oxygen and an OH, so the atom's other
    // neighbours are not examined.
    bool is_carboxylic_acid(int c) const { return env_[c].double_oxygen > 0 && has_hydroxyl(c); }

    // The last carbon neighbour over a single-type bond, or -1.
    int alpha_carbon(int c) const {
        // Each match overwrites the last, so with two such carbons the later-listed one is
        // returned.
        int alpha = -1;
        for_each_neighbor(c, [&](int nb, bond_type_t type) {
            if (is_single_type_bond(type) && element(nb) == ELEM_C) alpha = nb;
        });
        return alpha;
    }

    // Returns false for an atom with no neighbours or an invalid first slot.
    bool first_neighbor_is_double_bonded_oxygen(int a) const {
        const atom_t& atom = mol_->atoms[a];
        if (atom.num_neighbors < 1) return false;
        const int nb = atom.neighbors[0];
        const int bond = atom.neighbor_bonds[0];
        if (!valid(nb) || bond < 0 || bond >= mol_->num_bonds) return false;
        return element(nb) == ELEM_O && mol_->bonds[bond].type == BOND_DOUBLE;
    }

    bool has_ester_oxygen(int c) const {
        // The acid's own OH has H, so only a further oxygen without H and with two heavy
        // neighbours, an ester-like O, makes this true.
        return any_neighbor(c, [&](int nb) { return element(nb) == ELEM_O && env_[nb].total_h == 0 && env_[nb].heavy == 2; });
    }

    // The alpha carbon, when there is one, is not halogenated enough to make
    // the acid strong and carries no C=O.
    bool alpha_allows_moderate(int c) const {
        // Without an alpha carbon the acid is allowed, so formic acid counts as moderately acidic.
        const int alpha = alpha_carbon(c);
        if (alpha < 0) return true;
        const AtomEnv& a = env_[alpha];
        // Unlike count_strongly_acidic, the halogen test here applies only when the alpha carbon
        // has at least two neighbours. A CF3 alpha has four, so trifluoroacetic acid fails here
        // and passes the strong test.
        if (mol_->atoms[alpha].num_neighbors >= 2 && (a.fluorine > 2 || a.halogen > 1)) return false;
        return a.double_oxygen == 0;
    }

    int aromatic_carbon_neighbor(int i) const {
        int found = -1;
        for_each_neighbor(i, [&](int nb, bond_type_t) {
            // found < 0 keeps the first aromatic carbon in neighbour order.
            if (found < 0 && element(nb) == ELEM_C && mol_->atoms[nb].aromatic) found = nb;
        });
        return found;
    }

    int acyl_carbon_neighbors(int i) const {
        int count = 0;
        for_each_neighbor(i, [&](int nb, bond_type_t) {
            // Counts carbon neighbours with a double oxygen whatever the bond type to them. Imides
            // need more than one, and the moderate-base test needs none.
            if (element(nb) == ELEM_C && env_[nb].double_oxygen > 0) ++count;
        });
        return count;
    }

    bool has_single_sulfonyl_neighbor(int i) const {
        bool found = false;
        for_each_neighbor(i, [&](int nb, bond_type_t type) {
            if (is_single_type_bond(type) && element(nb) == ELEM_S && env_[nb].double_oxygen >= 2) found = true;
        });
        return found;
    }

    // Some aromatic 5-ring holds the atom and from lo to hi nitrogens.
    bool in_aromatic_five_ring_with_nitrogens(int atom, int lo, int hi) const {
        for (const int r : rings_of(atom)) {
            const ring_t& ring = mol_->rings[r];
            if (!ring.aromatic || ring_size(ring) != 5) continue;
            // Counts every valid nitrogen in the ring, the atom itself included.
            const int n = ring_element_count(ring, ELEM_N);
            if (n >= lo && n <= hi) return true;
        }
        return false;
    }

    bool in_aliphatic_six_ring_with_chalcogen(int atom) const {
        for (const int r : rings_of(atom)) {
            const ring_t& ring = mol_->rings[r];
            if (ring.aromatic || ring_size(ring) != 6) continue;
            // Any O or S member qualifies a non-aromatic 6-ring.
            if (ring_element_count(ring, ELEM_O) + ring_element_count(ring, ELEM_S) > 0) return true;
        }
        return false;
    }

    // z is compared with element(), which returns the element as an int, so ELEM_ constants
    // convert implicitly.
    int ring_element_count(const ring_t& ring, int z) const {
        int count = 0;
        const int size = ring_size(ring);
        for (int k = 0; k < size; ++k) {
            const int a = ring.atoms[k];
            if (valid(a) && element(a) == z) ++count;
        }
        return count;
    }

    // rings_of lists rings in ring order, so this is the lowest-indexed aromatic ring holding the
    // atom.
    const ring_t* first_aromatic_ring(int atom) const {
        for (const int r : rings_of(atom)) {
            if (mol_->rings[r].aromatic) return &mol_->rings[r];
        }
        return nullptr;
    }

    // Returns the ring index, not a pointer; callers test only for >= 0.
    int first_aromatic_ring_of_size(int atom, int size) const {
        for (const int r : rings_of(atom)) {
            const ring_t& ring = mol_->rings[r];
            if (ring.aromatic && ring_size(ring) == size) return r;
        }
        return -1;
    }

    // A carbon neighbour with a double bond to nitrogen and between lo and hi
    // nitrogen neighbours in all.
    bool has_amidine_carbon(int n, int lo, int hi) const {
        // Bounds are inclusive: 2..2 for amidines and 3..ATOM_MAX_NEIGHBORS for guanidines.
        return any_neighbor(n, [&](int nb) {
            const AtomEnv& c = env_[nb];
            return element(nb) == ELEM_C && c.double_nitrogen > 0 && c.nitrogen >= lo && c.nitrogen <= hi;
        });
    }

    // Neighbours that make a nitrogen a sulfonamide, amide, urea or
    // carbamate-like nitrogen rather than an amine.
    bool deactivates_amine(int nb) const {
        // A sulfonyl sulfur, a carbon with a double oxygen, or a carbon bonded to any oxygen by a
        // non-double bond. An N-CH2-O carbon therefore also deactivates.
        const int z = element(nb);
        if (z == ELEM_S) return env_[nb].double_oxygen >= 2;
        if (z != ELEM_C) return false;
        if (env_[nb].double_oxygen > 0) return true;
        bool non_double_oxygen = false;
        for_each_neighbor(nb, [&](int o, bond_type_t type) {
            if (element(o) == ELEM_O && type != BOND_DOUBLE) non_double_oxygen = true;
        });
        return non_double_oxygen;
    }

    // The order of tests decides the weight. On carbon, a triple nitrogen beats fluorine, which
    // beats a double oxygen, so a carbon matching several gets one weight only. Nitrogen weighs
    // only when positively charged.
    int substituent_weight(int sub) const {
        const atom_t& atom = mol_->atoms[sub];
        const AtomEnv& e = env_[sub];
        switch (atom.element) {
            case ELEM_N: return atom.charge > 0 ? kEwgCationicNitrogen : 0;
            case ELEM_C:
                if (e.triple_nitrogen > 0) return kEwgNitrile;
                if (e.fluorine > 2) return kEwgTrifluoromethyl;
                if (e.double_oxygen > 0) return kEwgCarbonyl;
                return 0;
            case ELEM_S: return e.double_oxygen >= 2 ? kEwgSulfonyl : 0;
            case ELEM_F:
            case ELEM_Cl:
            case ELEM_Br:
            case ELEM_I: return kEwgHalogen;
            default: return 0;
        }
    }
};

// Acidic classes fill slots 0 to 3 and basic classes slots 4 to 7, super first. total() and
// mean_potential() read four consecutive slots from the first.
enum AcidBaseSlot : std::size_t {
    kSuperAcidic,
    kStronglyAcidic,
    kModeratelyAcidic,
    kWeaklyAcidic,
    kSuperBasic,
    kStronglyBasic,
    kModeratelyBasic,
    kWeaklyBasic,
    kClassCount
};

// Holds the eight class counts, all computed together by compute(). The array is zero-initialised,
// so a failed compute leaves zeros.
struct AcidBaseCounts {
    std::array<int64_t, kClassCount> v{};

    // A function-try-block, so allocation failure in the rules' constructor is turned into false
    // instead of propagating.
    bool compute(const molecule_t* mol) try {
        const AtomEnvironments* envs = shared_data<AtomEnvironments>(mol);
        // Without the atom environments no class can be computed, and the whole record fails.
        if (envs == nullptr) return false;
        const AcidBaseRules rules(mol, envs->atoms);
        v[kSuperAcidic] = rules.count_super_acidic();
        v[kStronglyAcidic] = rules.count_strongly_acidic();
        v[kModeratelyAcidic] = rules.count_moderately_acidic();
        v[kWeaklyAcidic] = rules.count_weakly_acidic();
        v[kSuperBasic] = rules.count_super_basic();
        v[kStronglyBasic] = rules.count_strongly_basic();
        v[kModeratelyBasic] = rules.count_moderately_basic();
        v[kWeaklyBasic] = rules.count_weakly_basic();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }

    // first must be kSuperAcidic or kSuperBasic; any other slot would read past the side it starts
    // on.
    int64_t total(std::size_t first) const { return v[first] + v[first + 1] + v[first + 2] + v[first + 3]; }

    // For example, two super acids and one weak acid give (2 × -3.0 + 9.5) / 3 ≈ 1.17. With no
    // groups the result is 0.0 rather than a division by zero.
    double mean_potential(std::size_t first, const std::array<double, 4>& potential) const {
        const int64_t n = total(first);
        if (n == 0) return 0.0;
        double sum = 0.0;
        for (std::size_t k = 0; k < 4; ++k) sum += potential[k] * static_cast<double>(v[first + k]);
        return sum / static_cast<double>(n);
    }
};

// Returns the shared counts with status set to VOREL_OK, or nullptr. On null input it reports
// VOREL_ERROR_INVALID_INPUT; on any failure to get the shared data, including missing
// environments, it reports VOREL_ERROR_MEMORY.
const AcidBaseCounts* acid_base_counts(const molecule_t* mol, descriptor_value_t* value, vorel_status_t& status) {
    if (mol == nullptr || value == nullptr) {
        status = VOREL_ERROR_INVALID_INPUT;
        return nullptr;
    }
    const AcidBaseCounts* counts = shared_data<AcidBaseCounts>(mol);
    status = counts != nullptr ? VOREL_OK : VOREL_ERROR_MEMORY;
    return counts;
}

// On failure *value is left untouched and only the status reports the error.
vorel_status_t read_class(const molecule_t* mol, descriptor_value_t* value, AcidBaseSlot slot) {
    vorel_status_t status;
    const AcidBaseCounts* counts = acid_base_counts(mol, value, status);
    if (counts != nullptr) value->i = counts->v[slot];
    return status;
}

vorel_status_t read_total(const molecule_t* mol, descriptor_value_t* value, AcidBaseSlot first) {
    vorel_status_t status;
    const AcidBaseCounts* counts = acid_base_counts(mol, value, status);
    if (counts != nullptr) value->i = counts->total(first);
    return status;
}

// Writes the double member of the value, whereas read_class and read_total write the integer
// member.
vorel_status_t read_mean(const molecule_t* mol, descriptor_value_t* value, AcidBaseSlot first,
                         const std::array<double, 4>& potential) {
    vorel_status_t status;
    const AcidBaseCounts* counts = acid_base_counts(mol, value, status);
    if (counts != nullptr) value->d = counts->mean_potential(first, potential);
    return status;
}

}  // namespace

vorel_status_t desc_super_acidic_count(const molecule_t* mol, descriptor_value_t* value) {
    return read_class(mol, value, kSuperAcidic);
}
vorel_status_t desc_strongly_acidic_count(const molecule_t* mol, descriptor_value_t* value) {
    return read_class(mol, value, kStronglyAcidic);
}
vorel_status_t desc_moderately_acidic_count(const molecule_t* mol, descriptor_value_t* value) {
    return read_class(mol, value, kModeratelyAcidic);
}
vorel_status_t desc_weakly_acidic_count(const molecule_t* mol, descriptor_value_t* value) {
    return read_class(mol, value, kWeaklyAcidic);
}
// Totals and means start at the first slot of their side, as total() requires.
vorel_status_t desc_total_acidic_count(const molecule_t* mol, descriptor_value_t* value) {
    return read_total(mol, value, kSuperAcidic);
}
vorel_status_t desc_mean_acidic_potential(const molecule_t* mol, descriptor_value_t* value) {
    return read_mean(mol, value, kSuperAcidic, kAcidicPotential);
}
vorel_status_t desc_super_basic_count(const molecule_t* mol, descriptor_value_t* value) {
    return read_class(mol, value, kSuperBasic);
}
vorel_status_t desc_strongly_basic_count(const molecule_t* mol, descriptor_value_t* value) {
    return read_class(mol, value, kStronglyBasic);
}
vorel_status_t desc_moderately_basic_count(const molecule_t* mol, descriptor_value_t* value) {
    return read_class(mol, value, kModeratelyBasic);
}
vorel_status_t desc_weakly_basic_count(const molecule_t* mol, descriptor_value_t* value) {
    return read_class(mol, value, kWeaklyBasic);
}
vorel_status_t desc_total_basic_count(const molecule_t* mol, descriptor_value_t* value) {
    return read_total(mol, value, kSuperBasic);
}
vorel_status_t desc_mean_basic_potential(const molecule_t* mol, descriptor_value_t* value) {
    return read_mean(mol, value, kSuperBasic, kBasicPotential);
}

// Registers the twelve descriptors with their names, descriptions, category, value type and entry
// point. The table is static constexpr, so it lives beyond this call.
void descriptors_register_acidbase() {
    constexpr auto kProps = DESC_CATEGORY_PROPERTIES;
    static constexpr DescriptorSpec kRows[] = {
        {"SuperAcidicCount", "Super acidic groups (pKa < -1): sulfonic acids", kProps, DESC_VALUE_INT,
         &desc_super_acidic_count},
        {"StronglyAcidicCount", "Strongly acidic groups (pKa -1 to 2): phosphoric, sulfinic, halogenated carboxylic acids",
         kProps, DESC_VALUE_INT, &desc_strongly_acidic_count},
        {"ModeratelyAcidicCount", "Moderately acidic groups (pKa 2-5): carboxylic acids, activated phenols, tetrazoles, imides",
         kProps, DESC_VALUE_INT, &desc_moderately_acidic_count},
        {"WeaklyAcidicCount", "Weakly acidic groups (pKa 5-14): phenols, thiols, sulfonamides", kProps, DESC_VALUE_INT,
         &desc_weakly_acidic_count},
        {"TotalAcidicFunctions", "Sum of the four acidic class counts", kProps, DESC_VALUE_INT,
         &desc_total_acidic_count},
        {"MeanAcidicPotential", "Mean pKa estimate of the acidic groups", kProps, DESC_VALUE_DOUBLE,
         &desc_mean_acidic_potential},
        {"SuperBasicCount", "Super basic groups (pKaH > 14): alkoxides, carbanions, amide anions", kProps,
         DESC_VALUE_INT, &desc_super_basic_count},
        {"StronglyBasicCount", "Strongly basic groups (pKaH 10-14): amines, amidines, guanidines, imidazoles", kProps,
         DESC_VALUE_INT, &desc_strongly_basic_count},
        {"ModeratelyBasicCount", "Moderately basic groups (pKaH 5-10): pyridines, morpholines", kProps,
         DESC_VALUE_INT, &desc_moderately_basic_count},
        {"WeaklyBasicCount", "Weakly basic groups (pKaH < 5): anilines, amides, nitriles, ethers, carbonyls", kProps,
         DESC_VALUE_INT, &desc_weakly_basic_count},
        {"TotalBasicFunctions", "Sum of the four basic class counts", kProps, DESC_VALUE_INT,
         &desc_total_basic_count},
        {"MeanBasicPotential", "Mean conjugate-acid pKa estimate of the basic groups", kProps, DESC_VALUE_DOUBLE,
         &desc_mean_basic_potential},
    };
    register_family(kRows);
}

}  // namespace vorel::desc
