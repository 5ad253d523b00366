"""The public functions and the Molecule class."""

from . import _lowlevel as _ll
from ._interrupt import interruptible

__all__ = ["canonicalize", "validate", "is_valid", "are_equivalent", "Molecule"]

# The eight option records the keyword arguments can ask for, built once from
# CANON_OPTIONS_DEFAULT and only read afterwards (safe to share between threads).
_CANON_OPTIONS = {
    (stereo, isotopes, maps): _ll.canon_options(preserve_stereo=stereo, use_isotopes=isotopes, remove_atom_maps=not maps)
    for stereo in (False, True)
    for isotopes in (False, True)
    for maps in (False, True)
}


def _canon_options(stereo, isotopes, atom_maps=False):
    return _CANON_OPTIONS[bool(stereo), bool(isotopes), bool(atom_maps)]


@interruptible
def canonicalize(
    smiles: str, *, stereo: bool = True, isotopes: bool = True, atom_maps: bool = False, strict: bool = True
) -> str:
    """Canonical SMILES of ``smiles``: the same text for every way of writing one molecule.

    Args:
        smiles: SMILES text (``str``).
        stereo: keep tetrahedral and double-bond stereo marks.
        isotopes: keep isotope labels.
        atom_maps: keep atom map numbers (``[*:1]``); they then take part in
            the canonical order, so different mappings give different texts.
        strict: refuse atoms beyond their allowed valences (a five-bonded
            carbon); ``strict=False`` reads them for repair work.

    Raises:
        SmilesError: the text does not parse, has no atoms, or (strict)
            holds an atom beyond its allowed valences.
        TypeError: ``smiles`` is not a ``str``.

    >>> canonicalize("OCC")
    'CCO'
    >>> canonicalize("c1ccccc1O") == canonicalize("Oc1ccccc1")
    True
    >>> canonicalize("[13CH3]CO")
    '[13CH3]CO'
    >>> "13" in canonicalize("[13CH3]CO", isotopes=False)
    False
    >>> canonicalize("[*:1]C(=O)N[*:2]", atom_maps=True) == canonicalize("[*:2]NC(=O)[*:1]", atom_maps=True)
    True
    """
    if not strict:
        mol = _ll.smiles_to_molecule(smiles, strict=False)
        return _ll.molecule_to_canonical_smiles(mol, _canon_options(stereo, isotopes, atom_maps), smiles)
    return _ll.smiles_canonicalize(smiles, _canon_options(stereo, isotopes, atom_maps))


@interruptible
def validate(smiles: str, *, strict: bool = True) -> None:
    """Checks that ``smiles`` parses; returns None or raises SmilesError.

    The error carries the library's message and, for errors at one character,
    its 0-based ``position``.

    >>> validate("c1ccccc1")
    >>> validate("C1CC")
    Traceback (most recent call last):
        ...
    pyvorel.SmilesError: Unclosed ring 1
    >>> try:
    ...     validate("CC[Xx]")
    ... except SmilesError as e:
    ...     print(e.position, e)
    2 Unknown element 'Xx' at position 2

    ``strict=False`` accepts atoms beyond their allowed valences.
    """
    if strict:
        _ll.smiles_validate(smiles)
    else:
        _ll.smiles_to_molecule(smiles, strict=False)


@interruptible
def is_valid(smiles: str) -> bool:
    """True when ``smiles`` parses (see :func:`validate` for the reason when it does not).

    >>> is_valid("CC(=O)O"), is_valid("CC(=O")
    (True, False)
    """
    try:
        _ll.smiles_validate(smiles)
    except _ll.SmilesError:
        return False
    return True


@interruptible
def are_equivalent(smiles1: str, smiles2: str) -> bool:
    """True when both texts parse and describe the same molecule (same canonical SMILES).

    A text that does not parse is equivalent to nothing: the result is then False.

    >>> are_equivalent("OCC", "CCO")
    True
    >>> are_equivalent("CCO", "COC")
    False
    >>> are_equivalent("CCO", "C1CC")
    False
    """
    return _ll.smiles_are_equivalent(smiles1, smiles2)


@interruptible
def _molecule_canonical_smiles(mol, options):
    return _ll.molecule_to_canonical_smiles(mol._handle(), options, mol._smiles)


@interruptible
def _parse(smiles, strict=True):
    return _ll.smiles_to_molecule(smiles, strict)


class Molecule:
    """A parsed molecule, owning its native record.

    The record is released by :meth:`close`, at the end of a ``with`` block,
    or when the object is garbage-collected, whichever comes first. A molecule
    may be read from several threads at once; do not close it while another
    thread uses it (the record then lives until that call returns).

    Raises SmilesError (a ValueError) when the text does not parse or, unless
    ``strict=False`` (reading for repair work), holds an atom beyond its
    allowed valences.

    >>> with Molecule("OCC") as mol:
    ...     mol.canonical_smiles()
    'CCO'
    >>> mol.closed
    True
    """

    __slots__ = ("_ptr", "_smiles", "_strict", "__weakref__")

    def __init__(self, smiles: str, *, strict: bool = True) -> None:
        self._ptr = _parse(smiles, strict)
        self._smiles = smiles
        self._strict = bool(strict)

    @property
    def smiles(self) -> str:
        """The text the molecule was read from."""
        return self._smiles

    @property
    def closed(self) -> bool:
        """True once :meth:`close` has released the native record."""
        return self._ptr is None

    def close(self) -> None:
        """Releases the native record now. Calling it again does nothing."""
        # Dropping the last reference runs molecule_free at once; a call in
        # progress on another thread holds its own reference until it returns.
        self._ptr = None

    def __enter__(self) -> "Molecule":
        return self

    def __exit__(self, *exc_info: object) -> None:
        self.close()

    def _handle(self):
        ptr = self._ptr
        if ptr is None:
            raise ValueError("operation on a closed Molecule")
        return ptr

    def canonical_smiles(self, *, stereo: bool = True, isotopes: bool = True, atom_maps: bool = False) -> str:
        """Canonical SMILES of the molecule (see :func:`canonicalize`).

        >>> mol = Molecule("N[C@@H](C)O")
        >>> "@" in mol.canonical_smiles(), "@" in mol.canonical_smiles(stereo=False)
        (True, False)
        """
        return _molecule_canonical_smiles(self, _canon_options(stereo, isotopes, atom_maps))

    def to_smiles(self, *, stereo: bool = True, isotopes: bool = True, atom_maps: bool = False) -> str:
        """SMILES of the molecule; the library writes it in canonical atom order,
        so this equals :meth:`canonical_smiles`."""
        return self.canonical_smiles(stereo=stereo, isotopes=isotopes, atom_maps=atom_maps)

    def __repr__(self) -> str:
        state = " (closed)" if self._ptr is None else ""
        return f"<Molecule {self._smiles!r}{state}>"

    def __reduce__(self):
        if self._strict:
            return (Molecule, (self._smiles,))
        return (_lenient_molecule, (self._smiles,))


def _lenient_molecule(smiles):
    return Molecule(smiles, strict=False)
