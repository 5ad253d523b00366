// The raw inputs of the voLogP and voLogD74 networks, and the descriptors of
// other families they read (called directly, never looked up by name, so a
// caller's own registrations cannot change them).
#pragma once

#include "descriptors/network_weights.hpp"
#include "vorel/descriptor.h"

#include <span>

namespace vorel::desc {

// Acid and base groups counted by the logD7.4 model.
struct ionizable_t {
    int n_cooh = 0;
    int n_phenol = 0;
    int n_amine_pri = 0;
    int n_amine_sec = 0;
    int n_amine_ter = 0;
    int n_pyridine = 0;
    int n_imidazole = 0;
};
ionizable_t detect_ionizable(const molecule_t* mol);

// Fill x with the network inputs of the molecule; false when a computation
// they need fails (out of memory).
bool vologp_inputs(const molecule_t* mol, std::span<double, kLogPInputs> x);
bool vologd74_inputs(const molecule_t* mol, std::span<double, kLogD74Inputs> x);

// Topology family.
vorel_status_t desc_chi0v(const molecule_t* mol, descriptor_value_t* value);
vorel_status_t desc_chi1v(const molecule_t* mol, descriptor_value_t* value);
vorel_status_t desc_zagreb1(const molecule_t* mol, descriptor_value_t* value);
vorel_status_t desc_wiener(const molecule_t* mol, descriptor_value_t* value);
vorel_status_t desc_balaban_j(const molecule_t* mol, descriptor_value_t* value);
vorel_status_t desc_polar_periphery(const molecule_t* mol, descriptor_value_t* value);
vorel_status_t desc_hydrophobic_core(const molecule_t* mol, descriptor_value_t* value);
vorel_status_t desc_lipophilic_chain(const molecule_t* mol, descriptor_value_t* value);
// Solubility family.
vorel_status_t desc_clogs(const molecule_t* mol, descriptor_value_t* value);

}  // namespace vorel::desc
