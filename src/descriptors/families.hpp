// The registration function of every descriptor family. Each lives in the
// family's own source file and registers the family's descriptors in order.
#pragma once

namespace vorel::desc {

void descriptors_register_counts();
void descriptors_register_logp();
void descriptors_register_ratios();
void descriptors_register_electronic();
void descriptors_register_steric();
void descriptors_register_energetic();
void descriptors_register_bitstring();
void descriptors_register_acidbase();
void descriptors_register_solubility();
void descriptors_register_topology();
// Registers the 61 fractional rows, each served from one slot of a per-thread cache that
// descriptors_compute_fractional_all fills in one pass.
void descriptors_register_fractional();
void descriptors_register_hash();
void descriptors_register_graph();
void descriptors_register_autocorrelations();
void descriptors_register_logd74();
void descriptors_register_functional();
void descriptors_register_pharmacophore();
void descriptors_register_mqn();
void descriptors_register_estate();
void descriptors_register_vsa();
void descriptors_register_chi();
void descriptors_register_atompairs();
void descriptors_register_bcut();
void descriptors_register_zagreb();
void descriptors_register_infocontent();
void descriptors_register_walkcounts();
void descriptors_register_estate_sums();
// Registers the 24 ETA rows the same way, with the cache filled by descriptors_compute_eta_all; a
// name already taken is refused by the registry and the remaining rows still register.
void descriptors_register_eta();
void descriptors_register_ringcomplexity();
void descriptors_register_cpsa();
void descriptors_register_bcut_ext();
void descriptors_register_moments();
void descriptors_register_aromatic();
void descriptors_register_atompairs_ext();
void descriptors_register_framework();
void descriptors_register_constitutional();
void descriptors_register_standards();

}  // namespace vorel::desc
