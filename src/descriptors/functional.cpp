// Functional groups and ring types, counted by hand-written tests over atoms,
// bonds and rings (no pattern matching). The 61 counts of a molecule are
// taken in one pass over its atoms, one over its bonds and one over its
// rings, and kept as per-molecule shared data.
#include "descriptors/atom_environment.hpp"
#include "descriptors/families.hpp"
#include "descriptors/family.hpp"

#include <array>
#include <cstdint>

// clang-format off
#define FUNCTIONAL_DESCRIPTORS(X) \
    X(AldehydeCount, aldehyde_count, "Aldehyde groups (C=O carbon with H)") \
    X(KetoneCount, ketone_count, "Ketone groups (C=O carbon between two carbons)") \
    X(AcylHalideCount, acyl_halide_count, "Acyl halide groups (C(=O)X)") \
    X(AnhydrideCount, anhydride_count, "Acid anhydride oxygens (C(=O)OC(=O))") \
    X(ImineCount, imine_count, "Imine C=N bonds") \
    X(OximeCount, oxime_count, "Oxime nitrogens (C=N-OH)") \
    X(HydrazineCount, hydrazine_count, "Hydrazine N-N bonds (both N bearing H)") \
    X(HydrazoneCount, hydrazone_count, "Hydrazone nitrogens (C=N-N)") \
    X(AzoCount, azo_count, "Azo N=N bonds") \
    X(AzideCount, azide_count, "Azide central nitrogens") \
    X(DiazoCount, diazo_count, "Diazo nitrogens (C=N=N)") \
    X(GuanidineCount, guanidine_count, "Guanidine carbons") \
    X(AmidineCount, amidine_count, "Amidine carbons") \
    X(QuatAmmoniumCount, quat_ammonium_count, "Quaternary ammonium nitrogens") \
    X(NOxideCount, n_oxide_count, "N-oxide nitrogens") \
    X(SulfideCount, sulfide_count, "Sulfide (thioether) sulfurs") \
    X(DisulfideCount, disulfide_count, "Disulfide S-S bonds") \
    X(SulfoxideCount, sulfoxide_count, "Sulfoxide sulfurs (one S=O)") \
    X(SulfonamideCount, sulfonamide_count, "Sulfonamide sulfurs") \
    X(SulfonicAcidCount, sulfonic_acid_count, "Sulfonic acid sulfurs") \
    X(SulfonateEsterCount, sulfonate_ester_count, "Sulfonate ester sulfurs") \
    X(EpoxideCount, epoxide_count, "Epoxide rings") \
    X(PeroxideCount, peroxide_count, "Peroxide O-O bonds") \
    X(AcetalCount, acetal_count, "Acetal carbons (two ether oxygens)") \
    X(HemiacetalCount, hemiacetal_count, "Hemiacetal carbons (one OH, one ether oxygen)") \
    X(EnolCount, enol_count, "Enol carbons (C=C-OH)") \
    X(UreaCount, urea_count, "Urea carbons") \
    X(ThioureaCount, thiourea_count, "Thiourea carbons") \
    X(CarbamateCount, carbamate_count, "Carbamate carbons") \
    X(IsocyanateCount, isocyanate_count, "Isocyanate carbons (N=C=O)") \
    X(IsothiocyanateCount, isothiocyanate_count, "Isothiocyanate carbons (N=C=S)") \
    X(PhosphateCount, phosphate_count, "Phosphate phosphorus (3+ oxygens)") \
    X(PhosphonateCount, phosphonate_count, "Phosphonate phosphorus (2+ oxygens and a carbon)") \
    X(BenzeneCount, benzene_count, "Benzene rings") \
    X(PyridineCount, pyridine_count, "Pyridine rings") \
    X(PyrimidineCount, pyrimidine_count, "Pyrimidine-like rings (aromatic 6-ring with 2 N)") \
    X(PyrroleCount, pyrrole_count, "Pyrrole rings") \
    X(FuranCount, furan_count, "Furan rings") \
    X(ThiopheneCount, thiophene_count, "Thiophene rings") \
    X(ImidazoleCount, imidazole_count, "Imidazole-like rings (aromatic 5-ring with 2 N)") \
    X(OxazoleCount, oxazole_count, "Oxazole-like rings (aromatic 5-ring with N and O)") \
    X(ThiazoleCount, thiazole_count, "Thiazole-like rings (aromatic 5-ring with N and S)") \
    X(TriazoleCount, triazole_count, "Triazole rings") \
    X(TetrazoleCount, tetrazole_count, "Tetrazole rings") \
    X(CyclopropaneCount, cyclopropane_count, "Non-aromatic carbocyclic 3-rings") \
    X(CyclobutaneCount, cyclobutane_count, "Non-aromatic carbocyclic 4-rings") \
    X(CyclopentaneCount, cyclopentane_count, "Non-aromatic carbocyclic 5-rings") \
    X(CyclohexaneCount, cyclohexane_count, "Non-aromatic carbocyclic 6-rings") \
    X(PiperidineCount, piperidine_count, "Piperidine-like rings") \
    X(PiperazineCount, piperazine_count, "Piperazine-like rings") \
    X(MorpholineCount, morpholine_count, "Morpholine-like rings") \
    X(PyrrolidineCount, pyrrolidine_count, "Pyrrolidine-like rings") \
    X(THFCount, thf_count, "Tetrahydrofuran-like rings") \
    X(AziridineCount, aziridine_count, "Aziridine rings") \
    X(LactamCount, lactam_count, "Lactam carbonyl carbons") \
    X(LactoneCount, lactone_count, "Lactone carbonyl carbons") \
    X(BetaLactamCount, beta_lactam_count, "Beta-lactam rings") \
    X(VinylCount, vinyl_count, "Vinyl C=C bonds (terminal CH2)") \
    X(AllylCount, allyl_count, "Allylic CH2 positions next to C=C") \
    X(BenzylCount, benzyl_count, "Aromatic carbons bearing a CH2") \
    X(PhenylCount, phenyl_count, "Substituted aromatic carbons")
// clang-format on

namespace vorel::desc {

#define VOREL_FUNCTIONAL_SLOT(name, snake, description) kFg_##name,
enum FunctionalSlot : std::size_t { FUNCTIONAL_DESCRIPTORS(VOREL_FUNCTIONAL_SLOT) kFunctionalSlotCount };
#undef VOREL_FUNCTIONAL_SLOT

#define VOREL_FUNCTIONAL_DECLARE(name, snake, description) \
    vorel_status_t desc_##snake(const molecule_t* mol, descriptor_value_t* value);
FUNCTIONAL_DESCRIPTORS(VOREL_FUNCTIONAL_DECLARE)
#undef VOREL_FUNCTIONAL_DECLARE

namespace {

// Checks that an atom index lies in the molecule's atom range. The helpers below use it to skip
// neighbour or ring entries that point outside the atom array instead of reading them.
bool valid_atom(const molecule_t* mol, int idx) { return idx >= 0 && idx < mol->num_atoms; }

// Holds one 64-bit count per FunctionalSlot in v. It is the type fetched through shared_data, so
// every descriptor of this family reads from the same instance. Its atom, bond and ring passes
// each write a disjoint set of slots, so their order does not change any result.
struct FunctionalCounts {
    std::array<int64_t, kFunctionalSlotCount> v{};

    // Returns false when the atom environments cannot be obtained, leaving every count at zero.
    // Otherwise it runs the three passes and returns true.
    bool compute(const molecule_t* mol) {
        // The passes only add to slots with ++ and +=, so the array must start from zero on every
        // call or counts would pile up.
        v.fill(0);
        const AtomEnvironments* envs = shared_data<AtomEnvironments>(mol);
        if (envs == nullptr) return false;
        count_atoms(mol, envs->atoms);
        count_bonds(mol, envs->atoms);
        count_rings(mol);
        return true;
    }

private:
    // Returns a mutable reference so that callers can write ++at(slot) or at(slot) += flag.
    int64_t& at(FunctionalSlot slot) { return v[slot]; }

    // Looks at the neighbours of atom i joined by a single-type bond.
    template <class Test>
    static bool any_single_neighbor(const molecule_t* mol, int i, Test test) {
        const atom_t& atom = mol->atoms[i];
        // The loop stops at ATOM_MAX_NEIGHBORS even when num_neighbors is larger, so the
        // fixed-size neighbour arrays are never read past their end.
        for (int k = 0; k < atom.num_neighbors && k < ATOM_MAX_NEIGHBORS; ++k) {
            const int nb = atom.neighbors[k];
            const int bond = atom.neighbor_bonds[k];
            // Skips neighbour entries whose atom index or bond index is out of range, so a damaged
            // adjacency entry is ignored rather than tested.
            if (!valid_atom(mol, nb) || bond < 0 || bond >= mol->num_bonds) continue;
            if (is_single_type_bond(mol->bonds[bond].type) && test(nb)) return true;
        }
        return false;
    }

    // Like any_single_neighbor, but returns how many single-type-bonded neighbours pass the test.
    // count_carbon uses it to count hydroxyl and ether oxygens on one carbon.
    template <class Test>
    static int count_single_neighbors(const molecule_t* mol, int i, Test test) {
        int count = 0;
        const atom_t& atom = mol->atoms[i];
        for (int k = 0; k < atom.num_neighbors && k < ATOM_MAX_NEIGHBORS; ++k) {
            const int nb = atom.neighbors[k];
            const int bond = atom.neighbor_bonds[k];
            if (!valid_atom(mol, nb) || bond < 0 || bond >= mol->num_bonds) continue;
            if (is_single_type_bond(mol->bonds[bond].type) && test(nb)) ++count;
        }
        return count;
    }

    template <class Test>
    static bool any_neighbor(const molecule_t* mol, int i, Test test) {
        const atom_t& atom = mol->atoms[i];
        for (int k = 0; k < atom.num_neighbors && k < ATOM_MAX_NEIGHBORS; ++k) {
            const int nb = atom.neighbors[k];
            if (valid_atom(mol, nb) && test(nb)) return true;
        }
        return false;
    }

    // True when one stored ring holds both atoms.
    static bool share_ring(const molecule_t* mol, int a, int b) {
        // Scans every stored ring on each call, so a lactam or lactone test costs one pass over
        // the rings for each candidate neighbour.
        for (int r = 0; r < mol->num_rings; ++r) {
            if (ring_contains(mol->rings[r], a) && ring_contains(mol->rings[r], b)) return true;
        }
        return false;
    }

    // Visits each atom once and dispatches on its element. Carbon and sulfur go to their own
    // functions, while nitrogen, oxygen and phosphorus are tested inline. Other elements add
    // nothing.
    void count_atoms(const molecule_t* mol, const std::vector<AtomEnv>& env) {
        const auto element = [mol](int i) { return static_cast<int>(mol->atoms[i].element); };
        // Marks a carbon with at least one C=O. The anhydride test uses it on the carbon
        // neighbours of an oxygen.
        const auto carbon_with_c_eq_o = [&](int i) { return element(i) == ELEM_C && env[i].double_oxygen > 0; };
        for (int i = 0; i < mol->num_atoms; ++i) {
            const atom_t& atom = mol->atoms[i];
            const AtomEnv& e = env[i];
            switch (atom.element) {
                case ELEM_C: count_carbon(mol, i, env); break;
                case ELEM_N:
                    // Oxime and hydrazone both need a non-aromatic nitrogen with a C=N. A nitrogen
                    // meeting both conditions adds to both counts. The oxime oxygen may be bonded
                    // to the nitrogen by any bond type.
                    if (!atom.aromatic && e.double_carbon > 0) {
                        if (any_neighbor(mol, i, [&](int nb) { return element(nb) == ELEM_O && env[nb].total_h > 0; }))
                            ++at(kFg_OximeCount);
                        if (e.single_nitrogen > 0) ++at(kFg_HydrazoneCount);
                    }
                    // Exactly two nitrogen neighbours over double or triple bonds.
                    if (e.double_nitrogen + e.triple_nitrogen == 2) ++at(kFg_AzideCount);
                    // Tests the C=N=N pattern on the central nitrogen, which carries both a
                    // double-bonded carbon and a double-bonded nitrogen.
                    if (e.double_carbon > 0 && e.double_nitrogen > 0) ++at(kFg_DiazoCount);
                    // Requires a positive charge and a carbon field of exactly 4, so a protonated
                    // amine with fewer carbon neighbours is not counted.
                    if (atom.charge > 0 && e.carbon == 4) ++at(kFg_QuatAmmoniumCount);
                    // Any positively charged nitrogen bonded to a negatively charged oxygen
                    // counts, whatever the bond order.
                    if (atom.charge > 0 &&
                        any_neighbor(mol, i, [&](int nb) { return element(nb) == ELEM_O && mol->atoms[nb].charge < 0; }))
                        ++at(kFg_NOxideCount);
                    break;
                case ELEM_O:
                    // The central oxygen of an anhydride has two carbon neighbours that both carry
                    // C=O. For C(=O)–O–C(=O), acyl reaches 2 and the count rises by 1. An ester
                    // oxygen gives acyl = 1 and is not counted.
                    if (!atom.aromatic && e.carbon == 2) {
                        int acyl = 0;
                        for (int k = 0; k < atom.num_neighbors && k < ATOM_MAX_NEIGHBORS; ++k) {
                            const int nb = atom.neighbors[k];
                            if (valid_atom(mol, nb) && carbon_with_c_eq_o(nb)) ++acyl;
                        }
                        if (acyl == 2) ++at(kFg_AnhydrideCount);
                    }
                    break;
                case ELEM_S: count_sulfur(mol, i, env); break;
                case ELEM_P:
                    // The two phosphorus tests are not exclusive. A phosphorus with three oxygens
                    // and one carbon meets both and adds to both counts.
                    if (e.oxygen >= 3) ++at(kFg_PhosphateCount);
                    if (e.oxygen >= 2 && e.carbon >= 1) ++at(kFg_PhosphonateCount);
                    break;
                default: break;
            }
        }
    }

    // Each test is a separate if, so one carbon can add to several counts. The aromatic flag picks
    // between the acetal/hemiacetal/enol tests and the benzyl/phenyl tests.
    void count_carbon(const molecule_t* mol, int i, const std::vector<AtomEnv>& env) {
        const atom_t& atom = mol->atoms[i];
        const AtomEnv& e = env[i];
        const auto element = [mol](int a) { return static_cast<int>(mol->atoms[a].element); };
        const bool c_eq_o = e.double_oxygen > 0;
        const bool c_eq_n = e.double_nitrogen > 0;
        const bool c_eq_s = e.double_sulfur > 0;
        // A single-type-bonded oxygen without hydrogen that has a single-type
        // carbon neighbour; the carbon under test is one, so only the
        // hydrogen count decides.
        const auto ether_oxygen = [&](int nb) { return element(nb) == ELEM_O && env[nb].total_h == 0; };
        // Any oxygen carrying hydrogen. It is used through the single-type-bond helpers, so only
        // single-type-bonded OH groups count.
        const auto hydroxyl = [&](int nb) { return element(nb) == ELEM_O && env[nb].total_h > 0; };

        if (c_eq_o) {
            // Needs only C=O and at least one hydrogen. Any carbonyl carbon with an H, formic
            // acid's carbon for example, is counted here.
            if (e.total_h > 0) ++at(kFg_AldehydeCount);
            // Needs exactly two single-bonded carbons and no single-bonded nitrogen, no
            // single-bonded oxygen and no hydrogen. Amides, esters and acids therefore never count
            // as ketones.
            if (e.single_carbon == 2 && e.single_nitrogen == 0 && e.single_oxygen == 0 && e.total_h == 0)
                ++at(kFg_KetoneCount);
            if (e.single_halogen > 0) ++at(kFg_AcylHalideCount);
            // A carbonyl carbon with two single-bonded nitrogens is a urea. A carbonyl carbon with
            // at least one nitrogen and an ether-type oxygen is a carbamate.
            if (e.single_nitrogen == 2) ++at(kFg_UreaCount);
            if (e.single_nitrogen > 0 && any_single_neighbor(mol, i, ether_oxygen)) ++at(kFg_CarbamateCount);
            // Both ring tests require some stored ring to hold both the carbonyl carbon and its N
            // or O neighbour. An amide or ester linking two separate rings is therefore not
            // counted.
            if (atom.ring_count > 0) {
                if (any_single_neighbor(mol, i, [&](int nb) {
                        return element(nb) == ELEM_N && mol->atoms[nb].ring_count > 0 && share_ring(mol, i, nb);
                    }))
                    ++at(kFg_LactamCount);
                if (any_single_neighbor(mol, i, [&](int nb) {
                        return ether_oxygen(nb) && mol->atoms[nb].ring_count > 0 && share_ring(mol, i, nb);
                    }))
                    ++at(kFg_LactoneCount);
            }
        }
        // With a C=N, two single-bonded nitrogens mean guanidine and exactly one means amidine. A
        // second cumulated double bond, to O or to S, marks the isocyanate or isothiocyanate
        // carbon.
        if (c_eq_n) {
            if (e.single_nitrogen == 2) ++at(kFg_GuanidineCount);
            if (e.single_nitrogen == 1) ++at(kFg_AmidineCount);
            if (c_eq_o) ++at(kFg_IsocyanateCount);
            if (c_eq_s) ++at(kFg_IsothiocyanateCount);
        }
        // Thiourea needs C=S and exactly two single-bonded nitrogens. It does not depend on the
        // C=N branch.
        if (c_eq_s && e.single_nitrogen == 2) ++at(kFg_ThioureaCount);
        if (!atom.aromatic) {
            const int hydroxyls = count_single_neighbors(mol, i, hydroxyl);
            const int ethers = count_single_neighbors(mol, i, ether_oxygen);
            // Every single-bonded oxygen has this carbon as a carbon neighbour,
            // so carbonates and orthoesters count as acetals too.
            if (e.single_oxygen == 2) ++at(kFg_AcetalCount);
            // Needs exactly one OH and one ether oxygen, both counted over single-type bonds.
            if (hydroxyls == 1 && ethers == 1) ++at(kFg_HemiacetalCount);
            // Any non-aromatic carbon with a C=C and at least one single-bonded OH counts once as
            // an enol carbon.
            if (e.double_carbon > 0 && hydroxyls > 0) ++at(kFg_EnolCount);
        } else {
            // Matches a non-aromatic carbon with exactly two hydrogens. An aromatic carbon bearing
            // any such neighbour counts once as benzyl, however many it has.
            const auto methylene = [&](int nb) {
                return element(nb) == ELEM_C && !mol->atoms[nb].aromatic && env[nb].total_h == 2;
            };
            if (any_single_neighbor(mol, i, methylene)) ++at(kFg_BenzylCount);
            // Counts each aromatic carbon with a non-aromatic, non-hydrogen neighbour over any
            // bond. Toluene gives 1 and xylene gives 2. A ring-to-ring bond between two aromatic
            // atoms adds nothing.
            if (any_neighbor(mol, i, [&](int nb) { return !mol->atoms[nb].aromatic && element(nb) != ELEM_H; }))
                ++at(kFg_PhenylCount);
        }
    }

    void count_sulfur(const molecule_t* mol, int i, const std::vector<AtomEnv>& env) {
        const atom_t& atom = mol->atoms[i];
        const AtomEnv& e = env[i];
        const auto element = [mol](int a) { return static_cast<int>(mol->atoms[a].element); };
        // A sulfide sulfur is non-aromatic with no S=O, exactly two single-bonded carbons and no
        // hydrogen.
        if (!atom.aromatic && e.double_oxygen == 0 && e.single_carbon == 2 && e.total_h == 0)
            ++at(kFg_SulfideCount);
        // Only exactly one S=O counts as a sulfoxide. Two or more S=O go to the sulfonyl tests
        // below, which are not exclusive of each other.
        if (e.double_oxygen == 1) ++at(kFg_SulfoxideCount);
        if (e.double_oxygen == 2 && e.nitrogen > 0) ++at(kFg_SulfonamideCount);
        if (e.double_oxygen >= 2) {
            if (any_neighbor(mol, i, [&](int nb) { return element(nb) == ELEM_O && env[nb].total_h > 0; }))
                ++at(kFg_SulfonicAcidCount);
            if (any_single_neighbor(mol, i, [&](int nb) {
                    // The ester oxygen must be single-type bonded to sulfur, carry no hydrogen and
                    // have a single-bonded carbon.
                    return element(nb) == ELEM_O && env[nb].total_h == 0 && env[nb].single_carbon > 0;
                }))
                ++at(kFg_SulfonateEsterCount);
        }
    }

    // Visits each bond once, so counts here are per bond. A chain S–S–S gives 2 disulfides. Bonds
    // with an out-of-range end are skipped.
    void count_bonds(const molecule_t* mol, const std::vector<AtomEnv>& env) {
        for (int b = 0; b < mol->num_bonds; ++b) {
            const bond_t& bond = mol->bonds[b];
            if (!valid_atom(mol, bond.atom1) || !valid_atom(mol, bond.atom2)) continue;
            const atom_t& a1 = mol->atoms[bond.atom1];
            const atom_t& a2 = mol->atoms[bond.atom2];
            const int z1 = a1.element;
            const int z2 = a2.element;
            if (bond.type == BOND_DOUBLE) {
                if ((z1 == ELEM_C && z2 == ELEM_N) || (z1 == ELEM_N && z2 == ELEM_C)) {
                    // Picks whichever end is nitrogen. The bond counts as an imine only if that
                    // nitrogen is non-aromatic and has a single-bonded carbon or a hydrogen.
                    const int n = z1 == ELEM_N ? bond.atom1 : bond.atom2;
                    if (!mol->atoms[n].aromatic && (env[n].single_carbon > 0 || env[n].total_h > 0))
                        ++at(kFg_ImineCount);
                }
                // Every bond of type BOND_DOUBLE between two nitrogens counts, with no check of
                // the aromatic flags.
                if (z1 == ELEM_N && z2 == ELEM_N) ++at(kFg_AzoCount);
                // Vinyl needs one end with exactly two hydrogens. Allyl adds 0–2 per C=C, one for
                // each end that has an allylic CH2. In CH2=CH–CH2–CH3, the CH end has a CH2
                // neighbour and the CH2= end reaches its only carbon over the double bond, so
                // allyl grows by 1 and vinyl by 1.
                if (z1 == ELEM_C && z2 == ELEM_C && !a1.aromatic && !a2.aromatic) {
                    if (env[bond.atom1].total_h == 2 || env[bond.atom2].total_h == 2) ++at(kFg_VinylCount);
                    at(kFg_AllylCount) += allylic_ends(mol, bond.atom1, env) + allylic_ends(mol, bond.atom2, env);
                }
            } else if (is_single_type_bond(bond.type)) {
                // Both nitrogens must be non-aromatic and carry hydrogen. Disulfide and peroxide
                // accept any single-type bond between the two atoms.
                if (z1 == ELEM_N && z2 == ELEM_N && !a1.aromatic && !a2.aromatic && env[bond.atom1].total_h > 0 &&
                    env[bond.atom2].total_h > 0)
                    ++at(kFg_HydrazineCount);
                if (z1 == ELEM_S && z2 == ELEM_S) ++at(kFg_DisulfideCount);
                if (z1 == ELEM_O && z2 == ELEM_O) ++at(kFg_PeroxideCount);
            }
        }
    }

    // 1 when the double-bond end has a BOND_SINGLE neighbour that is a
    // non-aromatic CH2 carbon.
    static int allylic_ends(const molecule_t* mol, int end, const std::vector<AtomEnv>& env) {
        const atom_t& atom = mol->atoms[end];
        for (int k = 0; k < atom.num_neighbors && k < ATOM_MAX_NEIGHBORS; ++k) {
            const int nb = atom.neighbors[k];
            const int bond = atom.neighbor_bonds[k];
            // Out-of-range neighbour or bond indices are skipped. The bond must be exactly
            // BOND_SINGLE, which is stricter than the single-type helpers.
            if (!valid_atom(mol, nb) || bond < 0 || bond >= mol->num_bonds) continue;
            const atom_t& other = mol->atoms[nb];
            if (mol->bonds[bond].type == BOND_SINGLE && other.element == ELEM_C && !other.aromatic &&
                env[nb].total_h == 2)
                return 1;
        }
        return 0;
    }

    // Tallies the element and aromatic-atom makeup of each stored ring, then matches the ring size
    // and composition against the ring families.
    void count_rings(const molecule_t* mol) {
        for (int r = 0; r < mol->num_rings; ++r) {
            const ring_t& ring = mol->rings[r];
            const int size = ring_size(ring);
            int c = 0, n = 0, o = 0, s = 0, aromatic_atoms = 0, members = 0;
            for (int k = 0; k < size; ++k) {
                const int a = ring.atoms[k];
                if (!valid_atom(mol, a)) continue;
                ++members;
                const atom_t& atom = mol->atoms[a];
                c += atom.element == ELEM_C;
                n += atom.element == ELEM_N;
                o += atom.element == ELEM_O;
                s += atom.element == ELEM_S;
                aromatic_atoms += atom.aromatic;
            }
            // A ring with any out-of-range member is dropped entirely. Nothing below then sees it,
            // including is_beta_lactam, which indexes ring.atoms directly.
            if (members != size) continue;
            // Depends on the atoms' own aromatic flags, not on ring.aromatic.
            const bool all_aliphatic = aromatic_atoms == 0;
            // The aromatic patterns check only element counts, not positions. Any aromatic 6-ring
            // with 2 N and 4 C counts as pyrimidine, and any aromatic 5-ring with 2 N and 3 C
            // counts as imidazole.
            if (ring.aromatic) {
                if (size == 6) {
                    at(kFg_BenzeneCount) += c == 6;
                    at(kFg_PyridineCount) += n == 1 && c == 5;
                    at(kFg_PyrimidineCount) += n == 2 && c == 4;
                } else if (size == 5) {
                    at(kFg_PyrroleCount) += n == 1 && c == 4;
                    at(kFg_FuranCount) += o == 1 && c == 4;
                    at(kFg_ThiopheneCount) += s == 1 && c == 4;
                    at(kFg_ImidazoleCount) += n == 2 && c == 3;
                    at(kFg_OxazoleCount) += n == 1 && o == 1 && c == 3;
                    at(kFg_ThiazoleCount) += n == 1 && s == 1 && c == 3;
                    at(kFg_TriazoleCount) += n == 3 && c == 2;
                    at(kFg_TetrazoleCount) += n == 4 && c == 1;
                }
            }
            // Three-ring tests ignore aromaticity. Any 3-ring of one O and two C is an epoxide.
            if (size == 3) {
                at(kFg_EpoxideCount) += o == 1 && c == 2;
                at(kFg_AziridineCount) += n == 1 && c == 2;
            }
            // Bond orders are not checked. A non-aromatic all-carbon 6-ring with a C=C, such as
            // cyclohexene, also counts as cyclohexane.
            if (all_aliphatic && c == size) {
                at(kFg_CyclopropaneCount) += size == 3;
                at(kFg_CyclobutaneCount) += size == 4;
                at(kFg_CyclopentaneCount) += size == 5;
                at(kFg_CyclohexaneCount) += size == 6;
            }
            // Again only composition decides. A non-aromatic 6-ring with one N and one O counts as
            // morpholine wherever the two heteroatoms sit.
            if (all_aliphatic && size == 6) {
                at(kFg_PiperidineCount) += n == 1 && c == 5;
                at(kFg_PiperazineCount) += n == 2 && c == 4;
                at(kFg_MorpholineCount) += n == 1 && o == 1 && c == 4;
            }
            if (all_aliphatic && size == 5) {
                at(kFg_PyrrolidineCount) += n == 1 && c == 4;
                at(kFg_THFCount) += o == 1 && c == 4;
            }
            // Only 4-rings reach the beta-lactam test. It checks atom order and the carbonyl, not
            // the ring's element counts.
            if (size == 4 && is_beta_lactam(mol, ring)) ++at(kFg_BetaLactamCount);
        }
    }

    // A carbonyl carbon of the ring with a nitrogen right before or after it
    // in the ring's member order.
    static bool is_beta_lactam(const molecule_t* mol, const ring_t& ring) {
        constexpr int kSize = 4;
        for (int k = 0; k < kSize; ++k) {
            // For each ring carbon, it looks for a BOND_DOUBLE oxygen neighbour. The oxygen may
            // lie inside or outside the ring.
            const atom_t& atom = mol->atoms[ring.atoms[k]];
            if (atom.element != ELEM_C) continue;
            bool c_eq_o = false;
            for (int j = 0; j < atom.num_neighbors && j < ATOM_MAX_NEIGHBORS; ++j) {
                const int nb = atom.neighbors[j];
                const int bond = atom.neighbor_bonds[j];
                if (!valid_atom(mol, nb) || bond < 0 || bond >= mol->num_bonds) continue;
                if (mol->atoms[nb].element == ELEM_O && mol->bonds[bond].type == BOND_DOUBLE) c_eq_o = true;
            }
            if (!c_eq_o) continue;
            // The ring's neighbours of position k are found with wrap-around. For k = 0, before is
            // atoms[3] and after is atoms[1]. For k = 3, after is atoms[0].
            const int before = ring.atoms[(k + kSize - 1) % kSize];
            const int after = ring.atoms[(k + 1) % kSize];
            if (mol->atoms[before].element == ELEM_N || mol->atoms[after].element == ELEM_N) return true;
        }
        return false;
    }
};

// Fetches the shared counts and copies one slot into the integer member of value. Null inputs give
// VOREL_ERROR_INVALID_INPUT, and a null counts pointer is reported as VOREL_ERROR_MEMORY.
vorel_status_t read_functional(const molecule_t* mol, descriptor_value_t* value, FunctionalSlot slot) {
    if (mol == nullptr || value == nullptr) return VOREL_ERROR_INVALID_INPUT;
    const FunctionalCounts* counts = shared_data<FunctionalCounts>(mol);
    if (counts == nullptr) return VOREL_ERROR_MEMORY;
    value->i = counts->v[slot];
    return VOREL_OK;
}

}  // namespace

// Each generated entry point reads only its own slot, so all descriptors of the family share one
// FunctionalCounts.
#define VOREL_FUNCTIONAL_DEFINE(name, snake, description)                            \
    vorel_status_t desc_##snake(const molecule_t* mol, descriptor_value_t* value) { \
        return read_functional(mol, value, kFg_##name);                              \
    }
FUNCTIONAL_DESCRIPTORS(VOREL_FUNCTIONAL_DEFINE)
#undef VOREL_FUNCTIONAL_DEFINE

void descriptors_register_functional() {
// Each row pairs the stringized enum name with its description, the counts category, the integer
// value type and the matching entry point.
#define VOREL_FUNCTIONAL_ROW(name, snake, description) \
    {#name, description, DESC_CATEGORY_COUNTS, DESC_VALUE_INT, &desc_##snake},
    // Rows come from the same list as the enum, so their order matches the slot order.
    static constexpr DescriptorSpec kRows[] = {FUNCTIONAL_DESCRIPTORS(VOREL_FUNCTIONAL_ROW)};
#undef VOREL_FUNCTIONAL_ROW
    register_family(kRows);
}

}  // namespace vorel::desc
