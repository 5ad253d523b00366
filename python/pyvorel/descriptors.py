"""Molecular descriptors: their names and metadata, and their values.

Every descriptor has a name (looked up without regard to case), a one-line
description, a category and a value type (``int`` or ``float``). The registry
order is fixed, so ``names()`` always lists "CarbonCount" first.

>>> from pyvorel import descriptors
>>> descriptors.compute("OCC", ["CarbonCount", "HydrogenCount"])
{'CarbonCount': 2, 'HydrogenCount': 6}
>>> descriptors.info("carboncount").description
'Number of carbon atoms'
>>> table = descriptors.compute_many(["CCO", "C1CC", "c1ccccc1"], ["CarbonCount"], threads=1)
>>> [row for row in table.rows]
[[2], None, [6]]
>>> str(table.errors[1])
'Unclosed ring 1'

A SMILES text is first written as canonical SMILES and read back, so every
way of writing one molecule gives the same values (the atoms are numbered in
canonical order). A :class:`pyvorel.Molecule` is used as parsed.

A descriptor that cannot be computed for a molecule gives None. The native
calls release the interpreter lock; ``compute_many`` runs them on threads.
"""

from typing import NamedTuple

from . import _lowlevel as _ll
from ._api import Molecule
from ._batch import map_smiles

__all__ = ["DescriptorInfo", "DescriptorTable", "CATEGORY_NAMES", "names", "info", "compute", "compute_many"]

CATEGORY_NAMES = (
    "Counts", "Ratios", "Properties", "Electronic", "Steric",
    "Energetic", "Bitstring", "Fingerprint", "Custom", "Constitutional",
)


class DescriptorInfo(NamedTuple):
    """What the registry says about one descriptor."""

    name: str
    description: str
    category: str  # display name, e.g. "Counts"
    value_type: type  # int or float
    position: int  # index in registry order


class _Registry:
    """The registry's records, read once; the registry is filled by the package on import."""

    def __init__(self):
        self._infos = None
        self._by_lower = None

    def load(self):
        if self._infos is None:
            _ll.descriptors_init()
            infos = []
            for position, (name, description, category, value_type) in enumerate(_ll.descriptor_records()):
                label = CATEGORY_NAMES[category] if 0 <= category < len(CATEGORY_NAMES) else "Unknown"
                kind = int if value_type == _ll.lib.DESC_VALUE_INT else float
                infos.append(DescriptorInfo(name, description, label, kind, position))
            self._by_lower = {i.name.lower(): i for i in infos}
            self._infos = infos
        return self._infos

    def find(self, name):
        self.load()
        if not isinstance(name, str):
            raise TypeError(f"descriptor names are str, not {type(name).__name__}")
        found = self._by_lower.get(name.strip().lower())
        if found is None:
            raise KeyError(f"unknown descriptor {name!r}")
        return found


_registry = _Registry()


def names():
    """Every descriptor name, in registry order."""
    return [i.name for i in _registry.load()]


def info(name=None):
    """The :class:`DescriptorInfo` of one descriptor (KeyError if unknown), or of all of them."""
    if name is None:
        return list(_registry.load())
    return _registry.find(name)


def _select(selection):
    """The DescriptorInfo list for None / "all" / a comma-separated str / an iterable of names."""
    infos = _registry.load()
    if selection is None:
        return list(infos)
    if isinstance(selection, str):
        if selection.strip().lower() == "all":
            return list(infos)
        selection = [part for part in selection.split(",") if part.strip()]
    chosen = [_registry.find(name) for name in selection]
    if not chosen:
        raise ValueError("no descriptor names given")
    return chosen


def _molecule_pointer(molecule):
    if isinstance(molecule, Molecule):
        return molecule._handle()
    if isinstance(molecule, str):
        return _ll.smiles_to_molecule(_ll.smiles_canonicalize(molecule))
    raise TypeError(f"expected a SMILES str or a Molecule, not {type(molecule).__name__}")


class _Computer:
    """Computes one selection of descriptors for one molecule pointer at a time."""

    def __init__(self, selection):
        self.infos = _select(selection)
        everything = _registry.load()
        self.all = len(self.infos) == len(everything) and all(a is b for a, b in zip(self.infos, everything))
        # Few names: one call each. Many: one call for the whole registry, then pick.
        self.one_pass = self.all or len(self.infos) > 64
        self.capacity = len(everything)
        self.encoded = [(i.name.encode(), i.value_type is int) for i in self.infos]

    def values(self, mol):
        if not self.one_pass:
            return [_ll.descriptor_compute(mol, name, is_int) for name, is_int in self.encoded]
        names, raw, n = _ll.descriptors_compute_all(mol, self.capacity)
        # The values as 64-bit integers and as doubles, read in two bulk copies.
        view = memoryview(_ll.ffi.buffer(raw, 8 * n))
        as_int = view.cast("q").tolist()
        as_double = view.cast("d").tolist()
        if n == self.capacity:  # every descriptor computed: position k is registry position k
            return [as_int[i.position] if i.value_type is int else as_double[i.position] for i in self.infos]
        at = {_ll.decode(names[k]): k for k in range(n)}
        out = []
        for i in self.infos:
            k = at.get(i.name)
            out.append(None if k is None else (as_int[k] if i.value_type is int else as_double[k]))
        return out

    def for_input(self, molecule):
        return self.values(_molecule_pointer(molecule))


def compute(molecule, names=None):
    """Descriptor values of one molecule as a dict, in the order asked for.

    Args:
        molecule: a SMILES ``str`` or a :class:`pyvorel.Molecule`.
        names: None or "all" for every descriptor, a comma-separated ``str``,
            or an iterable of names (case is ignored; the registry's spelling
            is used as the key).

    Raises:
        SmilesError: the text does not parse.
        KeyError: an unknown descriptor name.
    """
    computer = _Computer(names)
    return dict(zip((i.name for i in computer.infos), computer.for_input(molecule)))


class DescriptorTable:
    """Descriptor values of many molecules: one row per input, in input order.

    Attributes:
        names: the descriptor names (the columns).
        types: ``int`` or ``float`` per column.
        smiles: the inputs.
        rows: per input, the list of values, or None when the input failed.
        errors: per input, None or the exception that made it fail.
    """

    def __init__(self, infos, smiles, results):
        self.names = [i.name for i in infos]
        self.types = [i.value_type for i in infos]
        self.smiles = list(smiles)
        self.rows = [r.value for r in results]
        self.errors = [r.error for r in results]

    def __len__(self):
        return len(self.rows)

    def __repr__(self):
        bad = sum(e is not None for e in self.errors)
        return f"<DescriptorTable {len(self.rows)} molecules x {len(self.names)} descriptors, {bad} failed>"

    def to_numpy(self):
        """A float64 array (molecules x descriptors); NaN where a value is missing. Needs NumPy."""
        import numpy as np

        out = np.full((len(self.rows), len(self.names)), np.nan, dtype=np.float64)
        for r, row in enumerate(self.rows):
            if row is not None:
                out[r] = [np.nan if v is None else v for v in row]
        return out

    def to_pandas(self):
        """A DataFrame with a "smiles" and an "error" column beside the descriptors. Needs pandas.

        Integer descriptors become nullable Int64 columns (missing where a row
        failed), the others float64.
        """
        import pandas as pd

        columns = {"smiles": self.smiles}
        for k, (name, kind) in enumerate(zip(self.names, self.types)):
            cells = [None if row is None else row[k] for row in self.rows]
            columns[name] = pd.array(cells, dtype="Int64" if kind is int else "float64")
        columns["error"] = [None if e is None else str(e) for e in self.errors]
        return pd.DataFrame(columns)


def compute_many(smiles, names=None, *, threads=None):
    """Descriptor values of many SMILES as a :class:`DescriptorTable`.

    Runs on ``threads`` threads (None: one per CPU). A text that does not
    parse gives a row of None and its error; the others are unaffected.
    """
    smiles = list(smiles)
    computer = _Computer(names)
    results = map_smiles(computer.for_input, smiles, threads=threads)
    return DescriptorTable(computer.infos, smiles, results)
