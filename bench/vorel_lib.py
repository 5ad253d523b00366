"""The library of a build directory through ctypes, for the bench scripts that
compare descriptor values with peers: registry records and per-molecule
computation of a list of descriptors on molecules parsed from SMILES."""

import ctypes
import glob
import os

REPO_ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class DescriptorDef(ctypes.Structure):
    _fields_ = [("name", ctypes.c_char * 64), ("name_lower", ctypes.c_char * 64),
                ("description", ctypes.c_char * 128), ("category", ctypes.c_int), ("value_type", ctypes.c_int),
                ("compute", ctypes.c_void_p), ("user_data", ctypes.c_void_p), ("registered", ctypes.c_bool)]


class Value(ctypes.Union):
    _fields_ = [("i", ctypes.c_int64), ("d", ctypes.c_double)]


def default_library():
    """build/release/libvorel.so of this checkout, or None."""
    path = os.path.join(REPO_ROOT, "build", "release", "libvorel.so")
    return path if os.path.exists(path) else None


def load_canonicalizer(path=None):
    """The library at `path` (default: build/release, then any build under build/) with
    smiles_canonicalize and free typed for ctypes; exits with a message when there is none."""
    candidates = [path] if path else [os.path.join(REPO_ROOT, "build", "release", "libvorel.so")] + sorted(
        glob.glob(os.path.join(REPO_ROOT, "build", "*", "libvorel.so")))
    for c in candidates:
        if c and os.path.exists(c):
            lib = ctypes.CDLL(c)
            lib.smiles_canonicalize.restype = ctypes.c_void_p
            lib.smiles_canonicalize.argtypes = [ctypes.c_char_p, ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
            lib.free.argtypes = [ctypes.c_void_p]
            return lib
    raise SystemExit("libvorel.so not found; build it (cmake -S . -B build/release && cmake --build build/release) "
                     "or pass --lib")


class VorelLib:
    def __init__(self, path):
        lib = ctypes.CDLL(path)
        lib.smiles_to_molecule.restype = ctypes.c_void_p
        lib.smiles_to_molecule.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_size_t]
        lib.molecule_free.argtypes = [ctypes.c_void_p]
        lib.descriptor_get_all.argtypes = [ctypes.POINTER(ctypes.POINTER(DescriptorDef)), ctypes.c_int]
        lib.descriptors_compute_batch.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p), ctypes.c_int,
                                                  ctypes.POINTER(Value)]
        lib.descriptors_init()
        self.lib = lib

    def registry(self):
        """(name, description, is_int) of every registered descriptor, in registry order."""
        count = self.lib.descriptor_count()
        defs = (ctypes.POINTER(DescriptorDef) * count)()
        self.lib.descriptor_get_all(defs, count)
        return [(d.contents.name.decode(), d.contents.description.decode(), d.contents.value_type == 0)
                for d in (defs[i] for i in range(count))]

    def values(self, smiles, names):
        """Per SMILES: the values of `names` as floats, or None when the SMILES does not parse
        or a value cannot be computed."""
        kinds = {name: is_int for name, _, is_int in self.registry()}
        is_int = [kinds[n] for n in names]
        c_names = (ctypes.c_char_p * len(names))(*[n.encode() for n in names])
        buf = (Value * len(names))()
        out = []
        for s in smiles:
            mol = self.lib.smiles_to_molecule(s.encode(), None, 0)
            if not mol:
                out.append(None)
                continue
            status = self.lib.descriptors_compute_batch(mol, c_names, len(names), buf)
            self.lib.molecule_free(mol)
            if status != 0:
                out.append(None)
                continue
            out.append([float(buf[k].i) if is_int[k] else buf[k].d for k in range(len(names))])
        return out
