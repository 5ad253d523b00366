// The descriptor registry and the computation front end: lookups, registration
// rules, capacity, hash chains, listing, name lists, formatting, and caches
// that never serve another molecule's values.
#include "descriptors/family.hpp"
#include "vorel/vorel.h"

#include "../canonicalizer/test_support.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using vorel_test::parse;

// Compute callback for the test definitions: it refuses a null molecule or output and otherwise
// writes 7 into the integer member.
vorel_status_t constant_seven(const molecule_t* mol, descriptor_value_t* value) {
    if (mol == nullptr || value == nullptr) return VOREL_ERROR_INVALID_INPUT;
    value->i = 7;
    return VOREL_OK;
}

// Starts from a zeroed definition so unset fields are empty. snprintf cuts the name to the buffer
// and always terminates it, which is how the long-name test gets its 63-character copy.
descriptor_def_t make_def(const std::string& name, descriptor_category_t category = DESC_CATEGORY_CUSTOM) {
    descriptor_def_t def{};
    std::snprintf(def.name, sizeof def.name, "%s", name.c_str());
    std::snprintf(def.description, sizeof def.description, "test descriptor");
    def.category = category;
    def.value_type = DESC_VALUE_INT;
    def.compute = &constant_seven;
    return def;
}

// Hashes each byte, lowercased, into 32 bits by XOR then multiply, and keeps the low 12 bits, so
// results lie in 0..4095. Names that differ only in case get the same bucket.
uint32_t bucket_of(const std::string& name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
        hash *= 16777619u;
    }
    return hash & 0xFFFu;
}

class RegistryTest : public ::testing::Test {
protected:
    // Cleanup before init gives every test the same start: only the built-ins, whatever an earlier
    // test registered. builtin_ keeps that count so later checks can find where custom entries
    // land.
    void SetUp() override {
        descriptors_cleanup();
        descriptors_init();
        builtin_ = descriptor_count();
    }
    // Clears the registry so custom entries do not reach other suites in the same binary.
    void TearDown() override { descriptors_cleanup(); }
    int builtin_ = 0;
};

TEST_F(RegistryTest, LookupIgnoresCaseAndKeepsTheRegisteredSpelling) {
    const descriptor_def_t* def = descriptor_get("CarbonCount");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(descriptor_get("carboncount"), def);
    EXPECT_EQ(descriptor_get("CARBONCOUNT"), def);
    EXPECT_STREQ(def->name, "CarbonCount");
    EXPECT_STREQ(def->name_lower, "carboncount");
    // Empty, null and unknown names all give null, with no error code.
    EXPECT_EQ(descriptor_get(""), nullptr);
    EXPECT_EQ(descriptor_get(nullptr), nullptr);
    EXPECT_EQ(descriptor_get("NoSuchDescriptor"), nullptr);
    // A capacity of one still returns the first entry in registration order, which is CarbonCount.
    const descriptor_def_t* first[1];
    ASSERT_EQ(descriptor_get_all(first, 1), 1);
    EXPECT_STREQ(first[0]->name, "CarbonCount");
}

TEST_F(RegistryTest, RegistrationRules) {
    // A name that differs from a built-in only in case counts as a duplicate, so registration
    // fails and the count does not change.
    descriptor_def_t same_name_other_case = make_def("carbonCOUNT");
    EXPECT_EQ(descriptor_register(&same_name_other_case), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(descriptor_count(), builtin_);
    descriptor_def_t no_compute = make_def("NoCompute");
    no_compute.compute = nullptr;
    EXPECT_EQ(descriptor_register(&no_compute), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(descriptor_register(nullptr), VOREL_ERROR_INVALID_INPUT);
    descriptor_def_t empty_name = make_def("x");
    empty_name.name[0] = '\0';
    EXPECT_EQ(descriptor_register(&empty_name), VOREL_ERROR_INVALID_INPUT);

    descriptor_def_t custom = make_def("MyCustom");
    // The caller's flag is set to false on purpose. The entry found by lookup reports true, so
    // registration sets the flag itself.
    custom.registered = false;
    ASSERT_EQ(descriptor_register(&custom), VOREL_OK);
    const descriptor_def_t* stored = descriptor_get("mycustom");
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->registered);
    const descriptor_def_t* all[DESCRIPTOR_MAX_COUNT];
    // A new entry goes after all the built-ins, at index builtin_.
    ASSERT_EQ(descriptor_get_all(all, DESCRIPTOR_MAX_COUNT), builtin_ + 1);
    EXPECT_EQ(all[builtin_], stored);
}

TEST_F(RegistryTest, RegisteringIntoAnEmptyRegistryLoadsTheBuiltinsFirst) {
    // After cleanup the registry is empty and lookups find nothing. The first registration loads
    // the built-ins before adding the new entry, so the custom one still ends up at index
    // builtin_.
    descriptors_cleanup();
    EXPECT_EQ(descriptor_count(), 0);
    EXPECT_EQ(descriptor_get("CarbonCount"), nullptr);
    descriptor_def_t custom = make_def("Custom");
    ASSERT_EQ(descriptor_register(&custom), VOREL_OK);
    EXPECT_EQ(descriptor_count(), builtin_ + 1);
    const descriptor_def_t* all[DESCRIPTOR_MAX_COUNT];
    ASSERT_EQ(descriptor_get_all(all, DESCRIPTOR_MAX_COUNT), builtin_ + 1);
    EXPECT_STREQ(all[builtin_]->name, "Custom");
    descriptors_init();  // already initialised: nothing changes
    EXPECT_EQ(descriptor_count(), builtin_ + 1);
}

TEST_F(RegistryTest, LongNamesAreCutToSixtyThreeCharacters) {
    const std::string name63(63, 'q');
    descriptor_def_t def = make_def(name63);
    // A 63-character name fits whole, because the buffer holds 63 characters plus the terminator.
    ASSERT_EQ(descriptor_register(&def), VOREL_OK);
    const std::string name70 = name63 + "RRRRRRR";
    // Lookup cuts the query the same way, so 70 characters find the 63-character entry.
    EXPECT_EQ(descriptor_get(name70.c_str()), descriptor_get(name63.c_str()));
    descriptor_def_t longer = make_def(name70);  // cut to the same 63 characters
    // The longer definition is cut to the same stored name, so it is refused as a duplicate.
    EXPECT_EQ(descriptor_register(&longer), VOREL_ERROR_INVALID_INPUT);
}

TEST_F(RegistryTest, CapacityIsTwoThousandFortyEight) {
    int added = 0;
    // Adds fillers until the count reaches DESCRIPTOR_MAX_COUNT. The loop stops on the count, so
    // it works whatever number of built-ins exist.
    for (int i = 0; descriptor_count() < DESCRIPTOR_MAX_COUNT; ++i) {
        descriptor_def_t def = make_def("Filler" + std::to_string(i));
        ASSERT_EQ(descriptor_register(&def), VOREL_OK);
        ++added;
    }
    descriptor_def_t one_more = make_def("OneTooMany");
    // A full registry reports VOREL_ERROR_MEMORY, not invalid input, and the count stays at the
    // maximum.
    EXPECT_EQ(descriptor_register(&one_more), VOREL_ERROR_MEMORY);
    EXPECT_EQ(descriptor_count(), DESCRIPTOR_MAX_COUNT);
    // Every entry is still found through its chain, whatever overflow it met.
    for (int i = 0; i < added; ++i) {
        // Lowercase lookups also check that case folding holds across every chain.
        const std::string name = "filler" + std::to_string(i);
        ASSERT_NE(descriptor_get(name.c_str()), nullptr) << name;
    }
    EXPECT_NE(descriptor_get("CarbonCount"), nullptr);
}

TEST_F(RegistryTest, NamesSharingABucketAreBothFound) {
    // Three names of one bucket, and a name whose own bucket is then taken by
    // their overflow: every one is found.
    std::vector<std::string> same;
    // The bucket of CollideA0 is the target. The search below tries numbered names until two more
    // land in the same bucket.
    const uint32_t target = bucket_of("CollideA0");
    for (int i = 1; same.size() < 2; ++i) {
        const std::string name = "CollideB" + std::to_string(i);
        if (bucket_of(name) == target) same.push_back(name);
    }
    std::string neighbour;
    for (int i = 1; neighbour.empty(); ++i) {
        const std::string name = "Neighbour" + std::to_string(i);
        // The neighbour's home bucket comes right after the target, wrapped by the mask, so 4095
        // is followed by 0.
        if (bucket_of(name) == ((target + 1) & 0xFFFu)) neighbour = name;
    }
    // The order matters: the three colliding names go in first, so the neighbour arrives after
    // they may already have spilled into its bucket.
    for (const std::string& name : {std::string("CollideA0"), same[0], same[1], neighbour}) {
        descriptor_def_t def = make_def(name);
        ASSERT_EQ(descriptor_register(&def), VOREL_OK) << name;
    }
    for (const std::string& name : {std::string("CollideA0"), same[0], same[1], neighbour}) {
        const descriptor_def_t* def = descriptor_get(name.c_str());
        ASSERT_NE(def, nullptr) << name;
        EXPECT_STREQ(def->name, name.c_str());
    }
}

TEST_F(RegistryTest, QueriesByCategory) {
    const descriptor_def_t* out[5];
    // The result is capped by the capacity of 5 and follows registration order, so CarbonCount
    // comes first and PhosphorusCount fifth.
    EXPECT_EQ(descriptor_get_by_category(DESC_CATEGORY_COUNTS, out, 5), 5);
    EXPECT_STREQ(out[0]->name, "CarbonCount");
    EXPECT_STREQ(out[4]->name, "PhosphorusCount");
    // A null output, a zero capacity and a negative capacity all return 0 rather than an error.
    EXPECT_EQ(descriptor_get_by_category(DESC_CATEGORY_COUNTS, nullptr, 5), 0);
    EXPECT_EQ(descriptor_get_by_category(DESC_CATEGORY_COUNTS, out, 0), 0);
    EXPECT_EQ(descriptor_get_all(out, -1), 0);
    const struct {
        int value;
        const char* name;
    } names[] = {{0, "Counts"}, {1, "Ratios"}, {2, "Properties"}, {3, "Electronic"}, {4, "Steric"},
                 {5, "Energetic"}, {6, "Bitstring"}, {7, "Fingerprint"}, {8, "Custom"}, {9, "Constitutional"},
                 {10, "Unknown"}, {-1, "Unknown"}};
    // Values outside 0..9, such as 10 and -1, are named "Unknown".
    for (const auto& c : names) {
        EXPECT_STREQ(descriptor_category_name(static_cast<descriptor_category_t>(c.value)), c.name);
    }
}

TEST_F(RegistryTest, ListingPrintsTheTable) {
    testing::internal::CaptureStdout();
    descriptor_list_all();
    const std::string out = testing::internal::GetCapturedStdout();
    char header[256];
    // The header uses the same widths as each table row: a title with the count, then the column
    // names, then the dashes.
    std::snprintf(header, sizeof header, "Available descriptors (%d):\n%-25s %-15s %s\n%-25s %-15s %s\n", builtin_,
                  "Name", "Category", "Description", "----", "--------", "-----------");
    // rfind with position 0 only matches at the start, so this checks that the output begins with
    // the header.
    ASSERT_EQ(out.rfind(header, 0), 0u);
    char first[256];
    std::snprintf(first, sizeof first, "%-25s %-15s %s\n", "CarbonCount", "Counts", "Number of carbon atoms");
    EXPECT_NE(out.find(first), std::string::npos);
    int lines = 0;
    for (char c : out) lines += c == '\n';
    // Three header lines, plus one line per built-in descriptor.
    EXPECT_EQ(lines, builtin_ + 3);
}

TEST_F(RegistryTest, LookupsInAnEmptyRegistryFindNothing) {
    descriptors_cleanup();
    const descriptor_def_t* out[4];
    EXPECT_EQ(descriptor_get("CarbonCount"), nullptr);
    EXPECT_EQ(descriptor_get_all(out, 4), 0);
    auto mol = parse("CCO");
    descriptor_value_t values[4];
    // On an empty registry compute_all returns 0, not the -1 it gives for bad arguments.
    EXPECT_EQ(descriptors_compute_all(mol.get(), nullptr, values, 4), 0);
}

TEST_F(RegistryTest, ComputeFromSmilesUsesTheCanonicalMoleculeAndAdvancesTheGeneration) {
    char error[128] = "";
    descriptor_value_t a{}, b{};
    // The counter is read first so the check below needs no absolute value.
    const uint64_t start = descriptor_cache_generation();
    // "OCC" and "CCO" are one molecule. The name is matched without regard to case, and each
    // successful call moves the generation up by exactly one, which gives start + 2.
    ASSERT_EQ(descriptor_compute_from_smiles("OCC", "CarbonCount", &a, error, sizeof error), VOREL_OK);
    ASSERT_EQ(descriptor_compute_from_smiles("CCO", "carboncount", &b, error, sizeof error), VOREL_OK);
    EXPECT_EQ(a.i, 2);
    EXPECT_EQ(b.i, 2);
    EXPECT_EQ(descriptor_cache_generation(), start + 2);

    // A null SMILES writes a fixed message into the error buffer.
    EXPECT_EQ(descriptor_compute_from_smiles(nullptr, "CarbonCount", &a, error, sizeof error),
              VOREL_ERROR_INVALID_INPUT);
    EXPECT_STREQ(error, "Invalid input parameters");
    // An unclosed ring bond is a SMILES error, and the parser fills in a message.
    EXPECT_EQ(descriptor_compute_from_smiles("C1CC", "CarbonCount", &a, error, sizeof error),
              VOREL_ERROR_INVALID_SMILES);
    EXPECT_NE(std::string(error), "");
    // The buffer is cleared so the next check can show that an unknown descriptor name leaves it
    // untouched.
    error[0] = '\0';
    EXPECT_EQ(descriptor_compute_from_smiles("CC", "Nope", &a, error, sizeof error), VOREL_ERROR_INVALID_INPUT);
    EXPECT_STREQ(error, "");
    // A null error buffer of size 0 is accepted, and the call still fails because the output is
    // null.
    EXPECT_EQ(descriptor_compute_from_smiles("CC", "CarbonCount", nullptr, nullptr, 0), VOREL_ERROR_INVALID_INPUT);
}

TEST_F(RegistryTest, BatchChecksEveryNameFirst) {
    auto mol = parse("CCO");
    const char* names[] = {"CarbonCount", "Unknown", "OxygenCount"};
    descriptor_value_t values[3];
    // Each slot is preset to -99 so any write made before the failure would show.
    for (auto& v : values) v.i = -99;
    EXPECT_EQ(descriptors_compute_batch(mol.get(), names, 3, values), VOREL_ERROR_INVALID_INPUT);
    // None of the slots changed, not even the first, so every name is checked before anything is
    // computed.
    for (auto& v : values) EXPECT_EQ(v.i, -99);
    const char* good[] = {"OxygenCount", "carboncount"};
    ASSERT_EQ(descriptors_compute_batch(mol.get(), good, 2, values), VOREL_OK);
    EXPECT_EQ(values[0].i, 1);
    EXPECT_EQ(values[1].i, 2);
    // A count of 0 and a null molecule are both refused.
    EXPECT_EQ(descriptors_compute_batch(mol.get(), good, 0, values), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(descriptors_compute_batch(nullptr, good, 2, values), VOREL_ERROR_INVALID_INPUT);
    // DESCRIPTOR_MAX_COUNT + 1 names are refused, while exactly DESCRIPTOR_MAX_COUNT names, all
    // the same, are accepted, so repeated names are allowed.
    std::vector<const char*> too_many(DESCRIPTOR_MAX_COUNT + 1, "CarbonCount");
    std::vector<descriptor_value_t> out(too_many.size());
    EXPECT_EQ(descriptors_compute_batch(mol.get(), too_many.data(), static_cast<int>(too_many.size()), out.data()),
              VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(descriptors_compute_batch(mol.get(), too_many.data(), DESCRIPTOR_MAX_COUNT, out.data()), VOREL_OK);
}

TEST_F(RegistryTest, ComputeAllFollowsRegistrationOrder) {
    auto mol = parse("CCO");
    const char* names[10];
    descriptor_value_t values[10];
    // At most max_count entries are written, in registration order. Ethanol gives 2 carbons and 6
    // hydrogens.
    ASSERT_EQ(descriptors_compute_all(mol.get(), names, values, 10), 10);
    EXPECT_STREQ(names[0], "CarbonCount");
    EXPECT_EQ(values[0].i, 2);
    EXPECT_STREQ(names[1], "HydrogenCount");
    EXPECT_EQ(values[1].i, 6);
    descriptor_value_t without_names[10];
    // The names array is optional, and the values come out the same without it.
    ASSERT_EQ(descriptors_compute_all(mol.get(), nullptr, without_names, 10), 10);
    EXPECT_EQ(without_names[2].i, 1);
    // A zero capacity, a null molecule or a null values array return -1.
    EXPECT_EQ(descriptors_compute_all(mol.get(), names, values, 0), -1);
    EXPECT_EQ(descriptors_compute_all(nullptr, names, values, 10), -1);
    EXPECT_EQ(descriptors_compute_all(mol.get(), names, nullptr, 10), -1);
}

// The Real definition is never registered, which shows that formatting works on any definition
// passed in.
TEST_F(RegistryTest, FormatsValues) {
    const descriptor_def_t* count = descriptor_get("CarbonCount");
    descriptor_def_t real = make_def("Real");
    real.value_type = DESC_VALUE_DOUBLE;
    char buf[32];
    descriptor_value_t v;
    v.i = 3;
    EXPECT_STREQ(descriptor_format_value(count, &v, buf, sizeof buf), "3");
    v.i = -9000000000LL;
    // Integer values print in full even beyond 32 bits.
    EXPECT_STREQ(descriptor_format_value(count, &v, buf, sizeof buf), "-9000000000");
    v.d = 1.0 / 3.0;
    // Doubles print the way printf's %g does: six significant digits, and an exponent for small
    // magnitudes.
    EXPECT_STREQ(descriptor_format_value(&real, &v, buf, sizeof buf), "0.333333");
    v.d = 1.5e-12;
    EXPECT_STREQ(descriptor_format_value(&real, &v, buf, sizeof buf), "1.5e-12");
    char one[1] = {'x'};
    // A one-byte buffer gets just the terminator. A zero size or a null definition return null.
    EXPECT_STREQ(descriptor_format_value(&real, &v, one, 1), "");
    EXPECT_EQ(descriptor_format_value(&real, &v, buf, 0), nullptr);
    EXPECT_EQ(descriptor_format_value(nullptr, &v, buf, sizeof buf), nullptr);
}

TEST_F(RegistryTest, ParsesNameLists) {
    char* names[8] = {};
    // Items are trimmed of spaces, tabs and newlines, and empty items are skipped. Each name is
    // checked against the registry, but the returned strings keep the caller's spelling. The
    // caller owns them and frees them with descriptor_free_names.
    ASSERT_EQ(descriptor_parse_names("  CarbonCount ,\t, hydrogencount\n,", names, 8), 2);
    EXPECT_STREQ(names[0], "CarbonCount");
    EXPECT_STREQ(names[1], "hydrogencount");  // the caller's spelling
    descriptor_free_names(names, 2);
    // One unknown name makes the whole list fail with -1.
    EXPECT_EQ(descriptor_parse_names("CarbonCount,NotADescriptor", names, 8), -1);
    // A list with only empty items is not an error; it returns 0.
    EXPECT_EQ(descriptor_parse_names(" , ,", names, 8), 0);
    // Parsing stops once the capacity is full, so the third name is never taken.
    EXPECT_EQ(descriptor_parse_names("CarbonCount,OxygenCount,NitrogenCount", names, 2), 2);
    EXPECT_STREQ(names[1], "OxygenCount");
    descriptor_free_names(names, 2);
    // A null list or a zero capacity return -1. "ALLx" is not the keyword, so it is an unknown
    // name.
    EXPECT_EQ(descriptor_parse_names(nullptr, names, 8), -1);
    EXPECT_EQ(descriptor_parse_names("CarbonCount", names, 0), -1);
    EXPECT_EQ(descriptor_parse_names("ALLx", names, 8), -1);

    std::vector<char*> all(DESCRIPTOR_MAX_COUNT);
    // "All", in any case, expands to every registered name in registration order, capped by the
    // capacity, as the 3-slot call below shows.
    const int n = descriptor_parse_names("All", all.data(), DESCRIPTOR_MAX_COUNT);
    ASSERT_EQ(n, builtin_);
    EXPECT_STREQ(all[0], "CarbonCount");
    descriptor_free_names(all.data(), n);
    ASSERT_EQ(descriptor_parse_names("all", all.data(), 3), 3);
    descriptor_free_names(all.data(), 3);
    // A null array is accepted by descriptor_free_names.
    descriptor_free_names(nullptr, 3);
}

TEST_F(RegistryTest, ParsingNamesIsSafeOnManyThreads) {
    std::vector<std::thread> threads;
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t) {
        // Odd threads parse two names. Even threads parse three, because the empty item is
        // skipped. Each thread writes only its own failures slot, so the counters do not race.
        threads.emplace_back([t, &failures] {
            for (int k = 0; k < 500; ++k) {
                char* names[4] = {};
                const int n = descriptor_parse_names(t % 2 ? "CarbonCount, OxygenCount" : "NitrogenCount,,HydrogenCount,FluorineCount",
                                                     names, 4);
                if (n != (t % 2 ? 2 : 3)) ++failures[t];
                descriptor_free_names(names, n);
            }
        });
    }
    for (auto& th : threads) th.join();
    for (int f : failures) EXPECT_EQ(f, 0);
}

// Values are never served for another molecule at the same address, nor for
// an earlier state of an edited molecule.
TEST_F(RegistryTest, CachedValuesFollowTheMoleculeNotItsAddress) {
    // One molecule object is reused for several SMILES. Results must follow its contents, not its
    // address.
    molecule_t* mol = molecule_create();
    char error[64];
    descriptor_value_t v{};
    ASSERT_EQ(smiles_to_molecule_reuse(mol, "CCO", error, sizeof error), VOREL_OK);
    ASSERT_EQ(descriptor_compute(mol, "CarbonCount", &v), VOREL_OK);
    EXPECT_EQ(v.i, 2);
    // The same object is reparsed to a different molecule, so a cached result for "CCO" must not
    // be returned.
    ASSERT_EQ(smiles_to_molecule_reuse(mol, "CCCCC", error, sizeof error), VOREL_OK);
    ASSERT_EQ(descriptor_compute(mol, "CarbonCount", &v), VOREL_OK);
    EXPECT_EQ(v.i, 5);
    // Adding an atom changes the contents without reparsing, so the carbon count must go from 5 to
    // 6.
    ASSERT_GE(molecule_add_atom(mol, ELEM_C), 0);
    ASSERT_EQ(descriptor_compute(mol, "CarbonCount", &v), VOREL_OK);
    EXPECT_EQ(v.i, 6);
    atom_t* atom = molecule_get_atom(mol, 0);  // a writable record counts as an edit
    // The atom is changed directly through the pointer, and the next computation must still see
    // the nitrogen.
    atom->element = ELEM_N;
    ASSERT_EQ(descriptor_compute(mol, "NitrogenCount", &v), VOREL_OK);
    EXPECT_EQ(v.i, 1);
    molecule_free(mol);

    // Free, then create: the allocator may hand back the same block.
    for (int round = 0; round < 4; ++round) {
        // A value is cached for the first molecule, which is then freed. The second molecule may
        // reuse its memory and must still get its own count of 2.
        auto first = parse(round % 2 ? "CCCC" : "O");
        ASSERT_EQ(descriptor_compute(first.get(), "CarbonCount", &v), VOREL_OK);
        first.reset();
        auto second = parse("CC");
        ASSERT_EQ(descriptor_compute(second.get(), "CarbonCount", &v), VOREL_OK);
        EXPECT_EQ(v.i, 2);
    }
}

// Globals let the cache test count batch calls and force a failure.
int g_batch_calls = 0;
bool g_batch_fails = false;

// Batch function for a two-slot cache: it writes the atom count and the bond count and returns the
// number of slots filled, or -1 when told to fail.
int test_batch(const molecule_t* mol, descriptor_value_t* values) {
    ++g_batch_calls;
    if (g_batch_fails) return -1;
    values[0].i = mol->num_atoms;
    values[1].i = mol->num_bonds;
    return 2;
}

using TestCache = vorel::desc::FamilyCache<2, &test_batch>;

TEST(FamilyCache, ComputesOncePerMoleculeAndNeverCachesAFailure) {
    auto mol = parse("CCO");
    descriptor_value_t v{};
    g_batch_calls = 0;
    g_batch_fails = true;
    // A failed fill is reported as VOREL_ERROR_MEMORY and nothing is stored, so the next call runs
    // the batch again.
    EXPECT_EQ(TestCache::get(mol.get(), 0, &v), VOREL_ERROR_MEMORY);
    g_batch_fails = false;
    ASSERT_EQ(TestCache::get(mol.get(), 0, &v), VOREL_OK);
    // Ethanol has 3 atoms and 2 bonds here, so hydrogens are not counted as atoms.
    EXPECT_EQ(v.i, 3);
    ASSERT_EQ(TestCache::get(mol.get(), 1, &v), VOREL_OK);
    EXPECT_EQ(v.i, 2);
    EXPECT_EQ(g_batch_calls, 2);  // the failure, then one fill serving both slots
    // Slot 2 is past the two slots, and a null molecule is refused as well.
    EXPECT_EQ(TestCache::get(mol.get(), 2, &v), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(TestCache::get(nullptr, 0, &v), VOREL_ERROR_INVALID_INPUT);
    // slot_functions gives one compute function per slot, with the registry's callback signature.
    // Slot 1 returns the bond count from the same cache.
    constexpr auto fns = TestCache::slot_functions();
    ASSERT_EQ(fns[1](mol.get(), &v), VOREL_OK);
    EXPECT_EQ(v.i, 2);
}

TEST_F(RegistryTest, ThreadsComputeWhatOneThreadComputes) {
    const auto smiles = vorel_test::read_data_set("zinc250k.smi", "zinc_sample.smi", 64);
    ASSERT_FALSE(smiles.empty());
    // Each thread takes every step-th index starting at begin, so each output element is written
    // by one thread only. A SMILES that fails to parse leaves an empty vector on both sides, and a
    // negative count is stored as empty.
    auto compute_all = [&smiles](size_t begin, size_t step, std::vector<std::vector<descriptor_value_t>>& out) {
        for (size_t i = begin; i < smiles.size(); i += step) {
            auto mol = parse(smiles[i]);
            if (!mol) continue;
            std::vector<descriptor_value_t> values(DESCRIPTOR_MAX_COUNT);
            const int n = descriptors_compute_all(mol.get(), nullptr, values.data(), DESCRIPTOR_MAX_COUNT);
            values.resize(n < 0 ? 0 : static_cast<size_t>(n));
            out[i] = values;
        }
    };
    std::vector<std::vector<descriptor_value_t>> serial(smiles.size()), parallel(smiles.size());
    compute_all(0, 1, serial);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < 8; ++t) threads.emplace_back(compute_all, t, 8, std::ref(parallel));
    for (auto& th : threads) th.join();
    for (size_t i = 0; i < smiles.size(); ++i) {
        ASSERT_EQ(serial[i].size(), parallel[i].size()) << smiles[i];
        // memcmp compares the bytes, so doubles must match bit for bit, not just within a
        // tolerance.
        EXPECT_EQ(std::memcmp(serial[i].data(), parallel[i].data(), serial[i].size() * sizeof(descriptor_value_t)), 0)
            << smiles[i];
    }
}

}  // namespace
