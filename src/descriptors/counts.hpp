// The counts family: element counts and structural counts, one integer
// descriptor each. COUNTS_DESCRIPTORS(X) lists them in registration order as
// X(Name, snake_name, description, atomic number); the atomic number is 0 for
// the structural counts. Slot k of the family is the k-th row.
#pragma once

#include "vorel/descriptor.h"

#include <cstddef>

// clang-format off
#define COUNTS_DESCRIPTORS(X) \
    X(CarbonCount, carbon_count, "Number of carbon atoms", 6) \
    X(HydrogenCount, hydrogen_count, "Number of hydrogen atoms (explicit + implicit)", 1) \
    X(OxygenCount, oxygen_count, "Number of oxygen atoms", 8) \
    X(NitrogenCount, nitrogen_count, "Number of nitrogen atoms", 7) \
    X(PhosphorusCount, phosphorus_count, "Number of phosphorus atoms", 15) \
    X(SulfurCount, sulfur_count, "Number of sulfur atoms", 16) \
    X(ChlorineCount, chlorine_count, "Number of chlorine atoms", 17) \
    X(BromineCount, bromine_count, "Number of bromine atoms", 35) \
    X(IodineCount, iodine_count, "Number of iodine atoms", 53) \
    X(FluorineCount, fluorine_count, "Number of fluorine atoms", 9) \
    X(HeliumCount, helium_count, "Number of helium atoms", 2) \
    X(LithiumCount, lithium_count, "Number of lithium atoms", 3) \
    X(BerylliumCount, beryllium_count, "Number of beryllium atoms", 4) \
    X(BoronCount, boron_count, "Number of boron atoms", 5) \
    X(NeonCount, neon_count, "Number of neon atoms", 10) \
    X(SodiumCount, sodium_count, "Number of sodium atoms", 11) \
    X(MagnesiumCount, magnesium_count, "Number of magnesium atoms", 12) \
    X(AluminumCount, aluminum_count, "Number of aluminum atoms", 13) \
    X(SiliconCount, silicon_count, "Number of silicon atoms", 14) \
    X(ArgonCount, argon_count, "Number of argon atoms", 18) \
    X(PotassiumCount, potassium_count, "Number of potassium atoms", 19) \
    X(CalciumCount, calcium_count, "Number of calcium atoms", 20) \
    X(ScandiumCount, scandium_count, "Number of scandium atoms", 21) \
    X(TitaniumCount, titanium_count, "Number of titanium atoms", 22) \
    X(VanadiumCount, vanadium_count, "Number of vanadium atoms", 23) \
    X(ChromiumCount, chromium_count, "Number of chromium atoms", 24) \
    X(ManganeseCount, manganese_count, "Number of manganese atoms", 25) \
    X(IronCount, iron_count, "Number of iron atoms", 26) \
    X(CobaltCount, cobalt_count, "Number of cobalt atoms", 27) \
    X(NickelCount, nickel_count, "Number of nickel atoms", 28) \
    X(CopperCount, copper_count, "Number of copper atoms", 29) \
    X(ZincCount, zinc_count, "Number of zinc atoms", 30) \
    X(GalliumCount, gallium_count, "Number of gallium atoms", 31) \
    X(GermaniumCount, germanium_count, "Number of germanium atoms", 32) \
    X(ArsenicCount, arsenic_count, "Number of arsenic atoms", 33) \
    X(SeleniumCount, selenium_count, "Number of selenium atoms", 34) \
    X(KryptonCount, krypton_count, "Number of krypton atoms", 36) \
    X(RubidiumCount, rubidium_count, "Number of rubidium atoms", 37) \
    X(StrontiumCount, strontium_count, "Number of strontium atoms", 38) \
    X(YttriumCount, yttrium_count, "Number of yttrium atoms", 39) \
    X(ZirconiumCount, zirconium_count, "Number of zirconium atoms", 40) \
    X(NiobiumCount, niobium_count, "Number of niobium atoms", 41) \
    X(MolybdenumCount, molybdenum_count, "Number of molybdenum atoms", 42) \
    X(TechnetiumCount, technetium_count, "Number of technetium atoms", 43) \
    X(RutheniumCount, ruthenium_count, "Number of ruthenium atoms", 44) \
    X(RhodiumCount, rhodium_count, "Number of rhodium atoms", 45) \
    X(PalladiumCount, palladium_count, "Number of palladium atoms", 46) \
    X(SilverCount, silver_count, "Number of silver atoms", 47) \
    X(CadmiumCount, cadmium_count, "Number of cadmium atoms", 48) \
    X(IndiumCount, indium_count, "Number of indium atoms", 49) \
    X(TinCount, tin_count, "Number of tin atoms", 50) \
    X(AntimonyCount, antimony_count, "Number of antimony atoms", 51) \
    X(TelluriumCount, tellurium_count, "Number of tellurium atoms", 52) \
    X(XenonCount, xenon_count, "Number of xenon atoms", 54) \
    X(CesiumCount, cesium_count, "Number of cesium atoms", 55) \
    X(BariumCount, barium_count, "Number of barium atoms", 56) \
    X(LanthanumCount, lanthanum_count, "Number of lanthanum atoms", 57) \
    X(CeriumCount, cerium_count, "Number of cerium atoms", 58) \
    X(PraseodymiumCount, praseodymium_count, "Number of praseodymium atoms", 59) \
    X(NeodymiumCount, neodymium_count, "Number of neodymium atoms", 60) \
    X(PromethiumCount, promethium_count, "Number of promethium atoms", 61) \
    X(SamariumCount, samarium_count, "Number of samarium atoms", 62) \
    X(EuropiumCount, europium_count, "Number of europium atoms", 63) \
    X(GadoliniumCount, gadolinium_count, "Number of gadolinium atoms", 64) \
    X(TerbiumCount, terbium_count, "Number of terbium atoms", 65) \
    X(DysprosiumCount, dysprosium_count, "Number of dysprosium atoms", 66) \
    X(HolmiumCount, holmium_count, "Number of holmium atoms", 67) \
    X(ErbiumCount, erbium_count, "Number of erbium atoms", 68) \
    X(ThuliumCount, thulium_count, "Number of thulium atoms", 69) \
    X(YtterbiumCount, ytterbium_count, "Number of ytterbium atoms", 70) \
    X(LutetiumCount, lutetium_count, "Number of lutetium atoms", 71) \
    X(HafniumCount, hafnium_count, "Number of hafnium atoms", 72) \
    X(TantalumCount, tantalum_count, "Number of tantalum atoms", 73) \
    X(TungstenCount, tungsten_count, "Number of tungsten atoms", 74) \
    X(RheniumCount, rhenium_count, "Number of rhenium atoms", 75) \
    X(OsmiumCount, osmium_count, "Number of osmium atoms", 76) \
    X(IridiumCount, iridium_count, "Number of iridium atoms", 77) \
    X(PlatinumCount, platinum_count, "Number of platinum atoms", 78) \
    X(GoldCount, gold_count, "Number of gold atoms", 79) \
    X(MercuryCount, mercury_count, "Number of mercury atoms", 80) \
    X(ThalliumCount, thallium_count, "Number of thallium atoms", 81) \
    X(LeadCount, lead_count, "Number of lead atoms", 82) \
    X(BismuthCount, bismuth_count, "Number of bismuth atoms", 83) \
    X(PoloniumCount, polonium_count, "Number of polonium atoms", 84) \
    X(AstatineCount, astatine_count, "Number of astatine atoms", 85) \
    X(RadonCount, radon_count, "Number of radon atoms", 86) \
    X(FranciumCount, francium_count, "Number of francium atoms", 87) \
    X(RadiumCount, radium_count, "Number of radium atoms", 88) \
    X(ActiniumCount, actinium_count, "Number of actinium atoms", 89) \
    X(ThoriumCount, thorium_count, "Number of thorium atoms", 90) \
    X(ProtactiniumCount, protactinium_count, "Number of protactinium atoms", 91) \
    X(UraniumCount, uranium_count, "Number of uranium atoms", 92) \
    X(NeptuniumCount, neptunium_count, "Number of neptunium atoms", 93) \
    X(PlutoniumCount, plutonium_count, "Number of plutonium atoms", 94) \
    X(AmericiumCount, americium_count, "Number of americium atoms", 95) \
    X(CuriumCount, curium_count, "Number of curium atoms", 96) \
    X(BerkeliumCount, berkelium_count, "Number of berkelium atoms", 97) \
    X(CaliforniumCount, californium_count, "Number of californium atoms", 98) \
    X(EinsteiniumCount, einsteinium_count, "Number of einsteinium atoms", 99) \
    X(FermiumCount, fermium_count, "Number of fermium atoms", 100) \
    X(MendeleviumCount, mendelevium_count, "Number of mendelevium atoms", 101) \
    X(NobeliumCount, nobelium_count, "Number of nobelium atoms", 102) \
    X(LawrenciumCount, lawrencium_count, "Number of lawrencium atoms", 103) \
    X(RutherfordiumCount, rutherfordium_count, "Number of rutherfordium atoms", 104) \
    X(DubniumCount, dubnium_count, "Number of dubnium atoms", 105) \
    X(SeaborgiumCount, seaborgium_count, "Number of seaborgium atoms", 106) \
    X(BohriumCount, bohrium_count, "Number of bohrium atoms", 107) \
    X(HassiumCount, hassium_count, "Number of hassium atoms", 108) \
    X(MeitneriumCount, meitnerium_count, "Number of meitnerium atoms", 109) \
    X(DarmstadtiumCount, darmstadtium_count, "Number of darmstadtium atoms", 110) \
    X(RoentgeniumCount, roentgenium_count, "Number of roentgenium atoms", 111) \
    X(CoperniciumCount, copernicium_count, "Number of copernicium atoms", 112) \
    X(NihoniumCount, nihonium_count, "Number of nihonium atoms", 113) \
    X(FleroviumCount, flerovium_count, "Number of flerovium atoms", 114) \
    X(MoscoviumCount, moscovium_count, "Number of moscovium atoms", 115) \
    X(LivermoriumCount, livermorium_count, "Number of livermorium atoms", 116) \
    X(TennessineCount, tennessine_count, "Number of tennessine atoms", 117) \
    X(OganessonCount, oganesson_count, "Number of oganesson atoms", 118) \
    X(HeteroatomCount, heteroatom_count, "Number of heteroatoms (not C or H)", 0) \
    X(HalogenCount, halogen_count, "Number of halogen atoms (F, Cl, Br, I)", 0) \
    X(AtomCount, atom_count, "Number of heavy atoms", 0) \
    X(HeavyAtomCount, heavy_atom_count, "Number of heavy (non-hydrogen) atoms", 0) \
    X(AromaticAtomCount, aromatic_atom_count, "Number of aromatic atoms", 0) \
    X(SP3CarbonCount, sp3_carbon_count, "Number of sp3 carbons", 0) \
    X(SP2CarbonCount, sp2_carbon_count, "Number of sp2 carbons (aromatic or double-bonded)", 0) \
    X(SPCarbonCount, sp_carbon_count, "Number of sp carbons (triple-bonded)", 0) \
    X(TotalBondCount, total_bond_count, "Total number of bonds", 0) \
    X(SingleBondCount, single_bond_count, "Number of single bonds", 0) \
    X(DoubleBondCount, double_bond_count, "Number of double bonds", 0) \
    X(TripleBondCount, triple_bond_count, "Number of triple bonds", 0) \
    X(AromaticBondCount, aromatic_bond_count, "Number of aromatic bonds", 0) \
    X(RingBondCount, ring_bond_count, "Number of ring bonds", 0) \
    X(RotatableBondCount, rotatable_bond_count, "Number of rotatable bonds", 0) \
    X(RingCount, ring_count, "Number of rings (SSSR)", 0) \
    X(AromaticRingCount, aromatic_ring_count, "Number of aromatic rings", 0) \
    X(AliphaticRingCount, aliphatic_ring_count, "Number of aliphatic rings", 0) \
    X(HeterocycleCount, heterocycle_count, "Number of rings containing a heteroatom", 0) \
    X(AromaticHeterocycleCount, aromatic_heterocycle_count, "Number of aromatic rings containing a heteroatom", 0) \
    X(Ring3Count, ring3_count, "Number of 3-membered rings", 0) \
    X(Ring4Count, ring4_count, "Number of 4-membered rings", 0) \
    X(Ring5Count, ring5_count, "Number of 5-membered rings", 0) \
    X(Ring6Count, ring6_count, "Number of 6-membered rings", 0) \
    X(LargeRingCount, large_ring_count, "Number of rings with 7 or more members", 0) \
    X(RingAtomCount, ring_atom_count, "Number of heavy atoms in rings", 0) \
    X(ChainAtomCount, chain_atom_count, "Number of heavy atoms not in rings", 0) \
    X(TerminalAtomCount, terminal_atom_count, "Number of heavy atoms with one neighbor", 0) \
    X(BranchPointCount, branch_point_count, "Number of heavy atoms with three or more neighbors", 0) \
    X(QuaternaryCarbonCount, quaternary_carbon_count, "Number of carbons with four heavy neighbors", 0) \
    X(BridgeheadAtomCount, bridgehead_atom_count, "Number of bridgehead atoms", 0) \
    X(SpiroAtomCount, spiro_atom_count, "Spiro atoms: atoms shared by two rings that share no bond", 0) \
    X(HBondDonorCount, hbond_donor_count, "H-bond donors (OH, NH)", 0) \
    X(HBondAcceptorCount, hbond_acceptor_count, "H-bond acceptors (N, O)", 0) \
    X(FormalChargeCount, formal_charge_count, "Number of atoms with a formal charge", 0) \
    X(PositiveChargeCount, positive_charge_count, "Number of positively charged atoms", 0) \
    X(NegativeChargeCount, negative_charge_count, "Number of negatively charged atoms", 0) \
    X(NetCharge, net_charge, "Net formal charge", 0) \
    X(ChiralCenterCount, chiral_center_count, "Number of atoms with a chirality mark", 0) \
    X(StereoDoubleBondCount, stereo_double_bond_count, "Double bonds with E/Z stereo, at aromatic atoms too", 0) \
    X(FragmentCount, fragment_count, "Number of disconnected fragments", 0) \
    X(UnsaturationCount, unsaturation_count, "Degree of unsaturation (DBE)", 0) \
    X(PrimaryAmineCount, primary_amine_count, "Number of primary amine nitrogens", 0) \
    X(SecondaryAmineCount, secondary_amine_count, "Number of secondary amine nitrogens", 0) \
    X(TertiaryAmineCount, tertiary_amine_count, "Number of tertiary amine nitrogens", 0) \
    X(AromaticNitrogenCount, aromatic_nitrogen_count, "Number of aromatic nitrogens", 0) \
    X(HydroxylCount, hydroxyl_count, "Number of hydroxyl groups", 0) \
    X(CarbonylCount, carbonyl_count, "Number of C=O bonds", 0) \
    X(CarboxylCount, carboxyl_count, "Number of carboxylic acid groups", 0) \
    X(EtherCount, ether_count, "Number of ether oxygens", 0) \
    X(EsterCount, ester_count, "Number of ester groups", 0) \
    X(AmideCount, amide_count, "Number of amide groups", 0) \
    X(NitrileCount, nitrile_count, "Number of nitrile groups", 0) \
    X(NitroCount, nitro_count, "Number of nitro groups", 0) \
    X(ThiolCount, thiol_count, "Number of thiol groups", 0) \
    X(SulfoneCount, sulfone_count, "Number of sulfone groups", 0) \
    X(MethylCount, methyl_count, "Number of methyl groups", 0) \
    X(MethyleneCount, methylene_count, "Number of acyclic methylene groups", 0) \
    X(MethineCount, methine_count, "Number of aliphatic methine groups", 0) \
    X(AliphaticCarbonCount, aliphatic_carbon_count, "Number of aliphatic carbons", 0) \
    X(AromaticCarbonCount, aromatic_carbon_count, "Number of aromatic carbons", 0) \
    X(Aromatic5RingCount, aromatic5_ring_count, "Number of aromatic 5-membered rings", 0) \
    X(Aromatic6RingCount, aromatic6_ring_count, "Number of aromatic 6-membered rings", 0) \
    X(SaturatedRingCount, saturated_ring_count, "Rings of single bonds with no aromatic atom", 0) \
    X(CarbocycleCount, carbocycle_count, "Number of all-carbon rings", 0) \
    X(Degree2AtomCount, degree2_atom_count, "Number of heavy atoms with two heavy neighbors", 0) \
    X(Degree3AtomCount, degree3_atom_count, "Number of heavy atoms with three heavy neighbors", 0) \
    X(Degree4AtomCount, degree4_atom_count, "Number of heavy atoms with four heavy neighbors", 0) \
    X(PolarAtomCount, polar_atom_count, "Number of N, O and S atoms", 0) \
    X(AcidicProtonCount, acidic_proton_count, "Number of hydrogens on N and O", 0) \
    X(ExplicitHCount, explicit_hcount, "Number of explicit hydrogen atoms", 0) \
    X(ConjugatedAtomCount, conjugated_atom_count, "Number of conjugated heavy atoms", 0)
// clang-format on

namespace vorel::desc {

// Each row becomes kCount_<Name> in list order, so slot k is the k-th row. The trailing
// kCountsSlotCount equals the row count: 118 element rows plus 72 structural rows, 190 in all.
#define VOREL_COUNTS_SLOT(name, snake, description, z) kCount_##name,
// A std::size_t underlying type lets a slot index the std::array of counts with no cast.
enum CountsSlot : std::size_t { COUNTS_DESCRIPTORS(VOREL_COUNTS_SLOT) kCountsSlotCount };
#undef VOREL_COUNTS_SLOT

// One compute function per descriptor: desc_carbon_count, desc_hbond_donor_count, ...
#define VOREL_COUNTS_DECLARE(name, snake, description, z) \
    vorel_status_t desc_##snake(const molecule_t* mol, descriptor_value_t* value);
// Each generated function returns VOREL_ERROR_INVALID_INPUT for a null argument and
// VOREL_ERROR_MEMORY when the shared counts cannot be obtained. Otherwise it returns VOREL_OK with
// the count in value->i.
COUNTS_DESCRIPTORS(VOREL_COUNTS_DECLARE)
#undef VOREL_COUNTS_DECLARE

// Spiro atoms: atoms shared by two rings (of the molecule's ring set) that
// share no bond. Throws std::bad_alloc.
int64_t count_spiro_atoms(const molecule_t* mol);

}  // namespace vorel::desc
