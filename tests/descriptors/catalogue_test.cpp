// The registry after descriptors_init holds exactly the catalogue: every
// built family's descriptors, in catalogue order, with their names, categories
// and value types; refused duplicates answer with the earlier family's record.
#include "vorel/vorel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// One catalogue entry. duplicate marks a name that an earlier family already owns; its
// registration is refused, so the row takes no registry slot.
struct CatalogueRow {
    const char* family;
    const char* name;
    descriptor_category_t category;
    descriptor_value_type_t value_type;
    bool duplicate;
};

// Rows come from catalogue_data.inc in registration order, and both registry tests depend on that
// order.
constexpr CatalogueRow kCatalogue[] = {
#include "catalogue_data.inc"
};

class CatalogueTest : public ::testing::Test {
protected:
    // Running cleanup before init gives each test a freshly built registry, whatever earlier
    // suites left registered.
    void SetUp() override {
        descriptors_cleanup();
        descriptors_init();
    }
    void TearDown() override { descriptors_cleanup(); }
};

// A family counts as built when its first own name is registered.
std::set<std::string> built_families() {
    std::set<std::string> built;
    std::set<std::string> seen;
    for (const CatalogueRow& row : kCatalogue) {
        // Only a family's first non-duplicate row decides whether it is built; later rows of the
        // same family are skipped through the seen set.
        if (row.duplicate || !seen.insert(row.family).second) continue;
        if (descriptor_get(row.name) != nullptr) built.insert(row.family);
    }
    return built;
}

TEST_F(CatalogueTest, RegistryHoldsTheBuiltFamiliesInCatalogueOrder) {
    const std::set<std::string> built = built_families();
    // The counts family must always be built, so the test cannot pass on an empty registry.
    ASSERT_TRUE(built.count("counts"));
    std::vector<const CatalogueRow*> expected;
    for (const CatalogueRow& row : kCatalogue) {
        if (!row.duplicate && built.count(row.family)) expected.push_back(&row);
    }
    // Duplicate rows are left out of the expected list, so the count and the positions are
    // compared against registered names only.
    ASSERT_EQ(descriptor_count(), static_cast<int>(expected.size()));
    std::vector<const descriptor_def_t*> defs(DESCRIPTOR_MAX_COUNT);
    ASSERT_EQ(descriptor_get_all(defs.data(), DESCRIPTOR_MAX_COUNT), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(std::string("position ") + std::to_string(i) + " " + expected[i]->name);
        EXPECT_STREQ(defs[i]->name, expected[i]->name);
        EXPECT_EQ(defs[i]->category, expected[i]->category);
        EXPECT_EQ(defs[i]->value_type, expected[i]->value_type);
        EXPECT_TRUE(defs[i]->registered);
        EXPECT_NE(defs[i]->compute, nullptr);
        EXPECT_EQ(defs[i]->user_data, nullptr);
        // Every description must be non-empty and fit on a single line.
        const size_t length = std::strlen(defs[i]->description);
        EXPECT_GT(length, 0u);
        EXPECT_EQ(std::strchr(defs[i]->description, '\n'), nullptr);
    }
}

TEST_F(CatalogueTest, RefusedDuplicatesAnswerWithTheEarlierFamilysRecord) {
    const std::set<std::string> built = built_families();
    for (const CatalogueRow& row : kCatalogue) {
        if (!row.duplicate) continue;
        const descriptor_def_t* def = descriptor_get(row.name);
        if (def == nullptr) continue;  // the earlier family is not built yet
        // The record that answers is the first non-duplicate row of that name.
        for (const CatalogueRow& first : kCatalogue) {
            if (first.duplicate || std::strcmp(first.name, row.name) != 0) continue;
            EXPECT_EQ(def->category, first.category) << row.name;
            EXPECT_EQ(def->value_type, first.value_type) << row.name;
            break;
        }
    }
    // Exact totals and names at fixed positions are checked only when all 37 families are built;
    // with fewer families the positions shift.
    if (built.size() == 37) {
        EXPECT_EQ(descriptor_count(), 1609);
        const descriptor_def_t* all[DESCRIPTOR_MAX_COUNT];
        ASSERT_EQ(descriptor_get_all(all, DESCRIPTOR_MAX_COUNT), 1609);
        EXPECT_STREQ(all[0]->name, "CarbonCount");
        EXPECT_STREQ(all[189]->name, "ConjugatedAtomCount");
        EXPECT_STREQ(all[190]->name, "WCLogP");
        EXPECT_STREQ(all[1599]->name, "Const_S_Oxidized");
        EXPECT_STREQ(all[1600]->name, "MolecularWeight");
        EXPECT_STREQ(all[1608]->name, "LabuteASA");
    }
}

TEST(CatalogueData, Holds1609NamesInThirtySevenFamilies) {
    std::set<std::string> families;
    std::set<std::string> names;
    int registered = 0;
    for (const CatalogueRow& row : kCatalogue) {
        families.insert(row.family);
        if (row.duplicate) continue;
        ++registered;
        std::string lower(row.name);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Names are compared lower-cased, so two registered names that differ only in case fail.
        // The unsigned char cast keeps std::tolower defined for bytes above 127.
        EXPECT_TRUE(names.insert(lower).second) << row.name;
    }
    EXPECT_EQ(families.size(), 37u);
    EXPECT_EQ(registered, 1609);
    // 1624 rows minus 1609 registered names leaves 15 duplicate rows.
    EXPECT_EQ(std::size(kCatalogue), 1624u);
}

}  // namespace
