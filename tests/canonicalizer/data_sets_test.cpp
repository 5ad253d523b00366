// The bundled and shared molecule sets parse without failures or inconsistencies.
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// One molecule is reused for every input. A failed parse counts as a failure and, when messages is
// given, is recorded as "input -> error". Every parsed molecule must validate, and its ring count
// must equal bonds + fragments - atoms. For benzene that is 6 + 1 - 6 = 1.
size_t count_failures(const std::vector<std::string>& inputs, std::vector<std::string>* messages) {
    size_t failures = 0;
    vorel_test::MoleculePtr mol(molecule_create());
    char err[256];
    for (const auto& smi : inputs) {
        if (smiles_to_molecule_reuse(mol.get(), smi.c_str(), err, sizeof err) != VOREL_OK) {
            ++failures;
            if (messages != nullptr) messages->push_back(smi + " -> " + err);
            continue;
        }
        EXPECT_EQ(molecule_validate(mol.get()), VOREL_OK) << smi;
        EXPECT_EQ(mol->num_rings, mol->num_bonds + mol->num_fragments - mol->num_atoms) << smi;
    }
    return failures;
}

TEST(DataSets, DrugLikeMoleculesAllParse) {
    // When VOREL_TEST_FULL is set to any value, the read limit is 0 instead of 20000.
    const bool full = std::getenv("VOREL_TEST_FULL") != nullptr;
    const auto inputs = vorel_test::read_data_set("zinc250k.smi", "zinc_sample.smi", full ? 0 : 20000);
    ASSERT_FALSE(inputs.empty());
    std::vector<std::string> messages;
    EXPECT_EQ(count_failures(inputs, &messages), 0u) << (messages.empty() ? "" : messages.front());
}

TEST(DataSets, DiverseSetFailuresCarryMessages) {
    const auto inputs = vorel_test::read_data_set("diverse.smi", "diverse_sample.smi");
    ASSERT_FALSE(inputs.empty());
    std::vector<std::string> messages;
    const size_t failures = count_failures(inputs, &messages);
    // Every recorded message carries the separator. Failures may be at most one per hundred
    // inputs, using integer division, so 250 inputs allow 2.
    for (const auto& m : messages) EXPECT_NE(m.find(" -> "), std::string::npos);
    // The set holds a handful of deliberately broken records, nothing more.
    EXPECT_LE(failures, inputs.size() / 100) << testing::PrintToString(messages);
}

}  // namespace
