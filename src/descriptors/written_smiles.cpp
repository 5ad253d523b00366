/*
 * Writes a molecule's default SMILES and its canonical SMILES into a WrittenSmiles; without a
 * canonical order the canonical text is a copy of the default.
 */
#include "descriptors/smiles_text.hpp"

#include "vorel/smiles_writer.h"

#include <cstdlib>
#include <memory>
#include <new>

namespace vorel::desc {

namespace {

bool write_into(std::string& out, char* text) {
    // Owning the buffer frees it with std::free on every path, also when assign throws bad_alloc.
    std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
    if (owned == nullptr) return false;
    out.assign(owned.get());
    return true;
}

}  // namespace

bool WrittenSmiles::compute(const molecule_t* mol) {
    if (mol == nullptr) return false;
    try {
        if (!write_into(default_text, molecule_to_smiles(mol, nullptr))) return false;
        if (mol->is_canonical && mol->canon_order != nullptr) {
            return write_into(canonical_text, molecule_to_canonical_smiles_str(mol));
        }
        canonical_text = default_text;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace vorel::desc
