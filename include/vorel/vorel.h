/*
 * vorel/vorel.h — the whole public interface of the vorel library.
 *
 * vorel reads SMILES, builds a molecular graph, perceives rings, aromaticity
 * and stereo, and writes one canonical SMILES per molecule. The interface is flat C: plain records and free functions.
 *
 * Conventions shared by every header:
 *  - fallible operations return vorel_status_t (0 success, negative failure),
 *    index-returning functions return -1, pointer-returning ones null;
 *  - every entry point accepts null arguments and answers them with
 *    VOREL_ERROR_INVALID_INPUT (or null, 0, false);
 *  - messages go into a caller's buffer (truncated, always NUL-terminated) or
 *    into the owning object's error_msg; the library never prints;
 *  - objects returned by create/clone/parse functions are released with the
 *    matching free function, text with free();
 *  - one molecule is used by one thread at a time; different molecules may be
 *    processed on different threads at once. No call takes a lock.
 */
#ifndef VOREL_VOREL_H
#define VOREL_VOREL_H

#include "vorel/status.h"
#include "vorel/vorel_api.h"
#include "vorel/element.h"
#include "vorel/atom.h"
#include "vorel/bond.h"
#include "vorel/molecule.h"
#include "vorel/lexer.h"
#include "vorel/ring_finder.h"
#include "vorel/parser.h"
#include "vorel/stereo.h"
#include "vorel/invariant.h"
#include "vorel/smiles_writer.h"
#include "vorel/canon.h"
#include "vorel/descriptor.h"
#include "vorel/memory.h"
#include "vorel/sanitize.h"
#include "vorel/tautomer.h"

#endif /* VOREL_VOREL_H */
