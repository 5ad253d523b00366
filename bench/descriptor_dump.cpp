// Every descriptor value of a data set, written to a binary file, and the
// comparison of two such files: the check that a change to the descriptor code
// keeps every value (build the "before" library from the base commit in a
// separate build directory and run this same program against it with
// LD_LIBRARY_PATH, since it links the shared library).
//
//   descriptor_dump dump FILE.smi OUT [--limit N]
//       descriptors_compute_all for each parsed line (SMILES is the first
//       field); per molecule the line number, the count and (registry index,
//       value bits) of each value.
//   descriptor_dump shapes OUT.smi
//       writes the large test shapes of bench/size_shapes.hpp (every shape at
//       300, 1,000 and 2,500 heavy atoms) and a fused ladder of 90 six-rings
//       (one block of 362 atoms) as a SMILES file to dump.
//   descriptor_dump compare A B [--rel 1e-12] [--show N]
//       integer values must be equal, doubles bit-identical or within the
//       relative tolerance (NaN equals NaN); lists the descriptors that
//       differ. Exit status 1 when anything differs.

#include <vorel/vorel.h>

#include "size_shapes.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

struct Record {
    uint32_t line = 0;
    std::vector<uint16_t> index;
    std::vector<uint64_t> bits;
};

bool read_record(std::FILE* f, Record& r) {
    uint32_t head[2];
    if (std::fread(head, sizeof head, 1, f) != 1) return false;
    r.line = head[0];
    r.index.resize(head[1]);
    r.bits.resize(head[1]);
    return std::fread(r.index.data(), sizeof(uint16_t), head[1], f) == head[1] &&
           std::fread(r.bits.data(), sizeof(uint64_t), head[1], f) == head[1];
}

int dump(const char* path, const char* out_path, long long limit) {
    descriptors_init();
    std::vector<const descriptor_def_t*> defs(DESCRIPTOR_MAX_COUNT);
    defs.resize(static_cast<std::size_t>(descriptor_get_all(defs.data(), DESCRIPTOR_MAX_COUNT)));
    std::map<const char*, uint16_t> index_of;
    for (std::size_t k = 0; k < defs.size(); ++k) index_of[defs[k]->name] = static_cast<uint16_t>(k);
    std::ifstream in(path);
    std::FILE* out = std::fopen(out_path, "wb");
    if (!in || out == nullptr) {
        std::fprintf(stderr, "cannot open %s or %s\n", path, out_path);
        return 2;
    }
    std::vector<const char*> names(DESCRIPTOR_MAX_COUNT);
    std::vector<descriptor_value_t> values(DESCRIPTOR_MAX_COUNT);
    std::string line;
    uint32_t number = 0;
    long long written = 0;
    char error[256];
    while ((limit == 0 || number < limit) && std::getline(in, line)) {
        ++number;
        const std::size_t b = line.find_first_not_of(" \t\r");
        if (b == std::string::npos) continue;
        const std::size_t e = line.find_first_of(" \t\r", b);
        const std::string smiles = line.substr(b, e == std::string::npos ? std::string::npos : e - b);
        molecule_t* mol = smiles_to_molecule(smiles.c_str(), error, sizeof error);
        if (mol == nullptr) continue;
        const int count = descriptors_compute_all(mol, names.data(), values.data(), DESCRIPTOR_MAX_COUNT);
        molecule_free(mol);
        if (count < 0) continue;
        uint32_t head[2] = {number, static_cast<uint32_t>(count)};
        std::vector<uint16_t> index(static_cast<std::size_t>(count));
        std::vector<uint64_t> bits(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) {
            index[k] = index_of.at(names[k]);
            std::memcpy(&bits[k], &values[k], sizeof(uint64_t));
        }
        std::fwrite(head, sizeof head, 1, out);
        std::fwrite(index.data(), sizeof(uint16_t), index.size(), out);
        std::fwrite(bits.data(), sizeof(uint64_t), bits.size(), out);
        ++written;
    }
    std::fclose(out);
    std::printf("%lld molecules of %u lines written to %s\n", written, number, out_path);
    return 0;
}

int compare(const char* a_path, const char* b_path, double rel, int show) {
    descriptors_init();
    std::vector<const descriptor_def_t*> defs(DESCRIPTOR_MAX_COUNT);
    defs.resize(static_cast<std::size_t>(descriptor_get_all(defs.data(), DESCRIPTOR_MAX_COUNT)));
    std::FILE* fa = std::fopen(a_path, "rb");
    std::FILE* fb = std::fopen(b_path, "rb");
    if (fa == nullptr || fb == nullptr) {
        std::fprintf(stderr, "cannot open %s or %s\n", a_path, b_path);
        return 2;
    }
    Record ra, rb;
    long long molecules = 0, values = 0, identical = 0, close = 0, differ = 0, structure = 0;
    double worst = 0.0;
    std::map<std::string, long long> differing;
    int shown = 0;
    while (true) {
        const bool ga = read_record(fa, ra);
        const bool gb = read_record(fb, rb);
        if (!ga || !gb) {
            if (ga != gb) ++structure;
            break;
        }
        ++molecules;
        if (ra.line != rb.line || ra.index != rb.index) {
            ++structure;
            if (shown++ < show) std::printf("line %u / %u: different descriptor lists\n", ra.line, rb.line);
            continue;
        }
        for (std::size_t k = 0; k < ra.bits.size(); ++k) {
            ++values;
            if (ra.bits[k] == rb.bits[k]) {
                ++identical;
                continue;
            }
            const descriptor_def_t* def = defs[ra.index[k]];
            bool ok = false;
            double r = 0.0;
            if (def->value_type == DESC_VALUE_DOUBLE) {
                double x, y;
                std::memcpy(&x, &ra.bits[k], 8);
                std::memcpy(&y, &rb.bits[k], 8);
                if (std::isnan(x) && std::isnan(y)) {
                    ok = true;
                } else {
                    const double scale = std::max(std::fabs(x), std::fabs(y));
                    r = scale > 0 ? std::fabs(x - y) / scale : 0.0;
                    ok = r <= rel;
                }
                if (std::isfinite(r)) worst = std::max(worst, r);
            }
            if (ok) {
                ++close;
                continue;
            }
            ++differ;
            ++differing[def->name];
            if (shown++ < show) {
                double x, y;
                std::memcpy(&x, &ra.bits[k], 8);
                std::memcpy(&y, &rb.bits[k], 8);
                if (def->value_type == DESC_VALUE_DOUBLE) {
                    std::printf("line %u %s: %.17g vs %.17g\n", ra.line, def->name, x, y);
                } else {
                    std::printf("line %u %s: %lld vs %lld\n", ra.line, def->name, static_cast<long long>(ra.bits[k]),
                                static_cast<long long>(rb.bits[k]));
                }
            }
        }
    }
    std::printf("%lld molecules, %lld values: %lld bit-identical, %lld within %.0e relative (largest %.3g), "
                "%lld differ; %lld records with different structure\n",
                molecules, values, identical, close, rel, worst, differ, structure);
    for (const auto& [name, count] : differing) std::printf("  %s: %lld\n", name.c_str(), count);
    return differ == 0 && structure == 0 ? 0 : 1;
}

}  // namespace

// Perhydro-acene of `rings` linearly fused six-rings (at most 98): one fused
// block of 4 rings + 2 atoms, the case kept on searches inside the block.
std::string fused_ladder(int rings) {
    auto label = [](int i) {
        std::string text(i < 10 ? "" : "%");
        text += std::to_string(i);
        return text;
    };
    std::string s = "C1CCC" + label(2);
    for (int i = 3; i <= rings; ++i) s += "CC" + label(i);
    s += "CCCC" + label(rings);
    for (int i = rings - 1; i >= 2; --i) s += "CC" + label(i);
    return s + "C1";
}

int write_shapes(const char* out_path) {
    std::FILE* out = std::fopen(out_path, "w");
    if (out == nullptr) return 2;
    std::fprintf(out, "%s\tfused_ladder_90\n", fused_ladder(90).c_str());
    for (const char* shape : {"chain", "ring", "dendrimer", "peptide", "fragments", "polystyrene", "polyhistidine"}) {
        for (const int heavy : {300, 1000, 2500}) {
            std::fprintf(out, "%s\t%s_%d\n", vorel_bench::make_shape(shape, heavy).c_str(), shape, heavy);
        }
    }
    std::fclose(out);
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "shapes") == 0) return write_shapes(argv[2]);
    if (argc >= 4 && std::strcmp(argv[1], "dump") == 0) {
        long long limit = 0;
        for (int i = 4; i + 1 < argc; i += 2) {
            if (std::strcmp(argv[i], "--limit") == 0) limit = std::atoll(argv[i + 1]);
        }
        return dump(argv[2], argv[3], limit);
    }
    if (argc >= 4 && std::strcmp(argv[1], "compare") == 0) {
        double rel = 1e-12;
        int show = 20;
        for (int i = 4; i + 1 < argc; i += 2) {
            if (std::strcmp(argv[i], "--rel") == 0) rel = std::atof(argv[i + 1]);
            if (std::strcmp(argv[i], "--show") == 0) show = std::atoi(argv[i + 1]);
        }
        return compare(argv[2], argv[3], rel, show);
    }
    std::fprintf(stderr,
                 "usage: %s dump FILE.smi OUT [--limit N]\n"
                 "       %s shapes OUT.smi\n"
                 "       %s compare A B [--rel 1e-12] [--show N]\n",
                 argv[0], argv[0], argv[0]);
    return 2;
}
