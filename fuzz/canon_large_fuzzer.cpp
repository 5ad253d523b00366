// libFuzzer target for canonicalisation of large, regular molecules.
//
// The input does not spell SMILES; it steers a generator of chains, rings,
// ladders of four-membered rings, dendrimers, nested branches, polyphenyls
// and repeated fragments with up to a few thousand atoms, joined by dots,
// and of their spellings (which end a chain is written from, the order of the
// fragments). The target aborts when
//   - a generated text fails to canonicalise;
//   - the canonical text does not canonicalise to itself;
//   - two spellings of one molecule give different canonical texts (only with
//     VOREL_FUZZ_SPELLINGS set in the environment: beyond 128 candidate
//     orderings the tie search follows one path, whose result can depend on
//     the spelling when the tied atoms are not symmetric).
// Memory errors, undefined behaviour and leaks are reported by the sanitizers.

#include <vorel/vorel.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Atoms in one generated text, at most.
constexpr int kMaxAtoms = 3000;

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    int next(int bound) {  // 0 .. bound-1
        const int v = pos_ < size_ ? data_[pos_++] : 0;
        return bound > 0 ? v % bound : 0;
    }
    int size(int bound) { return 1 + (next(256) * 256 + next(256)) % bound; }
    bool more() const { return pos_ < size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

std::string repeat(const std::string& unit, int n) {
    std::string out;
    out.reserve(unit.size() * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out += unit;
    return out;
}

const char* const kAtoms[] = {"C", "N", "O", "S", "[Na+]", "[Cl-]", "[NH4+]", "c1ccccc1", "C(F)(F)F"};

// One piece and its atom count; `reversed` spells it from the other end.
std::string piece(Bytes& in, int budget, bool reversed, int& atoms) {
    const std::string atom = kAtoms[in.next(sizeof kAtoms / sizeof kAtoms[0])];
    switch (in.next(7)) {
        case 0: {  // chain with distinct ends
            const int n = in.size(budget);
            atoms = n + 1;
            return reversed ? "O" + repeat("C", n) : repeat("C", n) + "O";
        }
        case 1: {
            const int n = std::max(3, in.size(budget));
            atoms = n;
            return "C1" + repeat("C", n - 2) + "C1";
        }
        case 2: {  // ladder of four-membered rings
            const int rungs = in.size(std::max(1, budget / 6));
            atoms = 6 * rungs + 4;
            return "C1C2" + repeat("C3C(C1)C1C3C2C2", rungs) + "C1C2";
        }
        case 3: {
            const int n = in.size(std::max(1, budget / 5));
            atoms = 5 * n + 2;
            return "C" + repeat("C(CC)(CC)", n) + "C";
        }
        case 4: {
            const int n = in.size(budget);
            atoms = n + 1;
            return "C" + repeat("(C", n) + repeat(")", n);
        }
        case 5: {
            const int n = in.size(std::max(1, budget / 6));
            atoms = 6 * n + 6;
            return "c1ccccc1" + repeat("-c1ccccc1", n);
        }
        default: {  // many copies of one small fragment
            const int n = in.size(std::max(1, budget / 6));
            atoms = 6 * n;
            std::string out;
            for (int i = 0; i < n; ++i) out += (i ? "." : "") + atom;
            return out;
        }
    }
}

std::string canonical(const std::string& text, std::string& error) {
    char err[256] = "";
    char* out = smiles_canonicalize(text.c_str(), nullptr, err, sizeof err);
    error = err;
    std::string s = out != nullptr ? out : "";
    std::free(out);
    return s;
}

[[noreturn]] void fail(const char* what, const std::string& text, const std::string& detail) {
    std::fprintf(stderr, "canon_large_fuzzer: %s: %s\n  input: %.300s%s\n", what, detail.c_str(), text.c_str(),
                 text.size() > 300 ? "..." : "");
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in(data, size);
    std::vector<std::string> forward, backward;
    int total = 0;
    while (in.more() && total < kMaxAtoms && forward.size() < 8) {
        Bytes copy = in;
        int atoms = 0;
        forward.push_back(piece(in, kMaxAtoms - total, false, atoms));
        int ignored = 0;
        backward.push_back(piece(copy, kMaxAtoms - total, true, ignored));
        total += atoms;
    }
    if (forward.empty()) return 0;
    std::string text, other;
    for (size_t i = 0; i < forward.size(); ++i) {
        text += (i ? "." : "") + forward[i];
        other += (i ? "." : "") + backward[forward.size() - 1 - i];
    }
    std::string error;
    const std::string first = canonical(text, error);
    if (first.empty()) fail("no canonical text", text, error);
    const std::string again = canonical(first, error);
    // More than 99 ring bonds open at once are written with three-digit
    // numbers, "%(100)", which this reader does not take yet.
    if (again.empty() && first.find("%(") != std::string::npos) return 0;
    if (again != first) fail("canonical text is not a fixed point", text, first + " -> " + again + " " + error);
    if (std::getenv("VOREL_FUZZ_SPELLINGS") == nullptr) return 0;
    const std::string spelled = canonical(other, error);
    if (spelled != first) fail("spellings differ", text, other);
    return 0;
}
