// Nitrogen atoms whose configuration does not last: a three-connected
// nitrogen turns inside out (pyramidal inversion) far faster than it can be
// isolated, so a stereo mark on it names no real stereoisomer. Inversion is
// blocked in a three-membered ring (aziridines) and at the bridgehead of a
// bridged ring system (Troeger's base); four-connected nitrogen (quaternary
// or protonated) does not invert.
#pragma once

#include "vorel/molecule.h"

namespace vorel {

// True for a nitrogen with exactly three neighbours and no hydrogen count
// that lies in no three-membered ring and is no bridgehead. Reads the stored
// ring list, which must be current.
bool nitrogen_inverts(const molecule_t* mol, int atom);

// Clears the tetrahedral mark of every nitrogen that inverts; finds rings
// first when they are not known. Returns the number of marks cleared, or -1
// when the rings cannot be found.
int clear_invertible_nitrogen_stereo(molecule_t* mol);

}  // namespace vorel
