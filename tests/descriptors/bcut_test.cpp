// BCUT and extended BCUT descriptors and the Burden-matrix eigenvalues.
#include "descriptors/bcut.hpp"
#include "descriptors/bcut_eigen.hpp"

#include "../canonicalizer/test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using vorel_test::parse;
using namespace vorel::desc;

class BcutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { descriptors_init(); }

    static double value(const molecule_t* mol, const char* name) {
        descriptor_value_t v{};
        EXPECT_EQ(descriptor_compute(mol, name, &v), VOREL_OK) << name;
        return v.d;
    }
};

TEST_F(BcutTest, EthaneAndMethane) {
    auto ethane = parse("CC");
    EXPECT_NEAR(value(ethane.get(), "BCUTm_hi1"), 12.111, 1e-9);
    EXPECT_NEAR(value(ethane.get(), "BCUTm_lo1"), 11.911, 1e-9);
    // Two heavy atoms: hi3 and lo3 are 0 and lo2 is the highest eigenvalue.
    EXPECT_EQ(value(ethane.get(), "BCUTm_hi3"), 0.0);
    EXPECT_EQ(value(ethane.get(), "BCUTm_lo3"), 0.0);
    EXPECT_NEAR(value(ethane.get(), "BCUTm_lo2"), 12.111, 1e-9);
    EXPECT_NEAR(value(ethane.get(), "BCUTvdw_hi1"), 20.68, 1e-9);

    auto methane = parse("C");
    descriptor_value_t values[48];
    ASSERT_EQ(descriptors_compute_bcut_all(methane.get(), values), 48);
    for (const auto& v : values) EXPECT_EQ(v.d, 0.0);
    ASSERT_EQ(descriptors_compute_bcut_ext_all(methane.get(), values), 48);
    for (const auto& v : values) EXPECT_EQ(v.d, 0.0);
    EXPECT_EQ(descriptors_compute_bcut_all(nullptr, values), VOREL_ERROR_INVALID_INPUT);
}

TEST_F(BcutTest, EigenvaluesOfAKnownMatrix) {
    // Benzene, all diagonal entries equal to x: the spectrum is x plus that of
    // the off-diagonal matrix 0.001 (J - I) + (w - 0.001) * C6, whose
    // eigenvalues are 0.001 * (6 [k = 0] - 1) + (w - 0.001) * 2 cos(2 pi k / 6).
    auto benzene = parse("c1ccccc1");
    const double w = 0.1 * std::sqrt(1.5);
    std::vector<double> expected;
    for (int k = 0; k < 6; ++k) {
        expected.push_back(12.011 + 0.001 * ((k == 0 ? 6 : 0) - 1) + (w - 0.001) * 2 * std::cos(2 * M_PI * k / 6));
    }
    std::sort(expected.rbegin(), expected.rend());
    EXPECT_NEAR(value(benzene.get(), "BCUTm_hi1"), expected[0], 1e-12);
    EXPECT_NEAR(value(benzene.get(), "BCUTm_hi2"), expected[1], 1e-12);
    EXPECT_NEAR(value(benzene.get(), "BCUTm_hi3"), expected[2], 1e-12);
    EXPECT_NEAR(value(benzene.get(), "BCUTm_lo1"), expected[5], 1e-12);
    EXPECT_NEAR(value(benzene.get(), "BCUTm_lo2"), expected[4], 1e-12);
    EXPECT_NEAR(value(benzene.get(), "BCUTm_lo3"), expected[3], 1e-12);
    EXPECT_NEAR(value(benzene.get(), "BCUTar_hi1"), expected[0] - 11.011, 1e-12);
}

TEST_F(BcutTest, PropertiesAndLayout) {
    // Ethanol: HBD and HBA mark only the O; ring count is 0 without rings.
    auto ethanol = parse("CCO");
    descriptor_value_t bcut[48], ext[48];
    ASSERT_EQ(descriptors_compute_bcut_all(ethanol.get(), bcut), 48);
    ASSERT_EQ(descriptors_compute_bcut_ext_all(ethanol.get(), ext), 48);
    EXPECT_NEAR(bcut[6 * 5].d, 1.0, 0.2);            // BCUTd_hi1 near the donor's 1
    EXPECT_NEAR(bcut[6 * 5 + 3].d, 0.0, 0.2);        // BCUTd_lo1 near 0
    EXPECT_NEAR(ext[6 * 7].d, 0.0, 0.2);             // BCUTrc_hi1 near 0
    EXPECT_EQ(bcut[6 * 5].d, value(ethanol.get(), "BCUTd_hi1"));
    EXPECT_EQ(ext[6 * 3 + 5].d, value(ethanol.get(), "BCUTvdw_lo3"));
    EXPECT_STREQ(descriptor_get("BCUTm_hi1")->description, "Mass BCUT highest eigenvalue");
    EXPECT_STREQ(descriptor_get("BCUTvdw_lo3")->description, "VdW Volume BCUT 3rd lowest eigenvalue");
    EXPECT_STREQ(descriptor_get("BCUTrc_lo2")->description, "Ring Count BCUT 2nd lowest eigenvalue");

    // Spiro carbon in two rings: ring count 2 at that atom lifts hi1 near 2.
    auto spiro = parse("C1CCC2(C1)CCC2");
    EXPECT_NEAR(value(spiro.get(), "BCUTrc_hi1"), 2.0, 0.3);
}

// Lone pairs are valence electrons minus 4 on every atom here, so the family
// reuses the valence eigenvalues shifted by -4: they must equal a direct
// computation, and the missing third eigenvalues of two atoms stay 0.
TEST_F(BcutTest, ShiftedPropertiesReuseEigenvalues) {
    for (const char* smiles : {"CC(=O)Nc1ccc(O)cc1", "CO", "CB(C)C"}) {
        auto mol = parse(smiles);
        BurdenGraph graph;
        ASSERT_TRUE(graph.compute(mol.get()));
        std::vector<double> lone_pairs(graph.n);
        for (int h = 0; h < graph.n; ++h) {
            const element_t e = mol->atoms[graph.atom_of_heavy[h]].element;
            lone_pairs[h] = e == ELEM_N ? 1 : e == ELEM_O ? 2 : 0;
        }
        const auto direct = burden_extremes_dense(graph, lone_pairs);
        descriptor_value_t ext[48];
        ASSERT_EQ(descriptors_compute_bcut_ext_all(mol.get(), ext), 48);
        for (int s = 0; s < 6; ++s) EXPECT_NEAR(ext[6 * 5 + s].d, direct[s], 1e-12) << smiles << " " << s;
    }
    auto two = parse("CO");
    EXPECT_EQ(value(two.get(), "BCUTlp_hi3"), 0.0);
    EXPECT_EQ(value(two.get(), "BCUTlp_lo3"), 0.0);
}

// Molecules above the dense limit: the bisection on inertia counts gives the
// eigenvalues of the dense path, also with many repeated eigenvalues
// (identical fragments, symmetric ring systems); both give Jacobi's.
TEST_F(BcutTest, BisectionAndDenseAgreeWithJacobi) {
    const std::string coronene = "c1cc2ccc3ccc4ccc5ccc6ccc1c1c2c3c4c5c61";
    const std::vector<std::string> molecules = {
        coronene + "." + coronene + "." + coronene + "." + coronene + "." + coronene + "." + coronene,
        std::string(kDenseMaxAtoms + 1, 'C'),
        "CC(=O)Nc1ccc(O)cc1.O=C(O)c1ccccc1OC(C)=O.CN1C=NC2=C1C(=O)N(C(=O)N2C)C." + coronene + ".C1CC2CCC1C2" +
            ".c1ccc2c(c1)[nH]c1ccccc12.CCOC(=O)C1=C(C)NC(C)=C(C(=O)OC)C1c1cccc([N+](=O)[O-])c1" +
            ".C[S@@](=O)c1ccc(cc1)C(F)(F)F.OC1C2CC3CC1CC(C2)C3" + ".C1CCC2(CC1)CCCCC2.N#Cc1ccc(Br)cc1",
    };
    for (const std::string& smiles : molecules) {
        auto mol = parse(smiles);
        ASSERT_TRUE(mol);
        BurdenGraph graph;
        ASSERT_TRUE(graph.compute(mol.get()));
        ASSERT_GT(graph.n, kDenseMaxAtoms);
        std::vector<double> mass(graph.n), charge(graph.n), donor(graph.n);
        for (int h = 0; h < graph.n; ++h) {
            const atom_t& atom = mol->atoms[graph.atom_of_heavy[h]];
            mass[h] = atom.element == ELEM_C ? 12.011 : atom.element == ELEM_N ? 14.007 : 15.999;
            charge[h] = atom.charge;
            donor[h] = atom.element == ELEM_O ? 1.0 : 0.0;
        }
        for (const auto* property : {&mass, &charge, &donor}) {
            const auto dense = burden_extremes_dense(graph, *property);
            const auto bisection = burden_extremes_bisection(graph, *property);
            for (int i = 0; i < 6; ++i) EXPECT_NEAR(bisection[i], dense[i], 1e-9) << smiles.substr(0, 30) << " " << i;
            if (graph.n == kDenseMaxAtoms + 1) {  // Jacobi is slow: one size suffices
                const auto jacobi = burden_extremes_jacobi(graph, *property);
                for (int i = 0; i < 6; ++i) EXPECT_NEAR(dense[i], jacobi[i], 1e-9) << i;
            }
        }
    }
}

TEST_F(BcutTest, AllMethodsAgreeOnSmallMolecules) {
    for (const char* smiles : {"CC(=O)Nc1ccc(O)cc1", "c1ccc2ccccc2c1", "CCO", "C1CC1"}) {
        auto mol = parse(smiles);
        BurdenGraph graph;
        ASSERT_TRUE(graph.compute(mol.get()));
        std::vector<double> mass(graph.n);
        for (int h = 0; h < graph.n; ++h) mass[h] = 12.0 + static_cast<int>(mol->atoms[graph.atom_of_heavy[h]].element);
        const auto jacobi = burden_extremes_jacobi(graph, mass);
        const auto bisection = burden_extremes_bisection(graph, mass);
        const auto dense = burden_extremes_dense(graph, mass);
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(bisection[i], jacobi[i], 1e-10) << smiles << " " << i;
            EXPECT_NEAR(dense[i], jacobi[i], 1e-12) << smiles << " " << i;
        }
    }
}

}  // namespace
