"""Exceptions raised by pyvorel."""

import re

__all__ = ["VorelError", "SmilesError"]

# Lexical messages carry the 0-based index of the offending character, e.g.
# "Unexpected character 'X' at position 3".
_POSITION = re.compile(r"\bat position (\d+)\b")


def position_in_message(message):
    """The character index named in a library message, or None."""
    match = _POSITION.search(message)
    return int(match.group(1)) if match else None


class VorelError(Exception):
    """Base class of the errors pyvorel raises when the library reports a failure.

    Attributes:
        message: the library's message (also ``str(error)``).
        status: the library's status as a :class:`pyvorel.Status` member, or
            None when the failing call reports only a missing result.
    """

    def __init__(self, message, *, status=None):
        super().__init__(message)
        self.message = message
        self.status = status

    def __reduce__(self):
        return (_rebuild, (type(self), self.message, self.__dict__))


class SmilesError(VorelError, ValueError):
    """A SMILES text could not be read or processed.

    Attributes:
        message: the library's message, e.g. ``"Unclosed ring 1"`` or
            ``"Unexpected character 'X' at position 3"``.
        smiles: the text that was given.
        position: 0-based index into ``smiles`` of the offending character
            when the message names one, else None.

    >>> import pyvorel
    >>> try:
    ...     pyvorel.validate("CCX")
    ... except pyvorel.SmilesError as e:
    ...     print(e.message, e.position)
    Unexpected character 'X' at position 2 2
    """

    def __init__(self, message, *, smiles=None, position=None, status=None):
        super().__init__(message, status=status)
        self.smiles = smiles
        self.position = position


def _rebuild(cls, message, state):
    error = cls.__new__(cls)
    Exception.__init__(error, message)
    error.__dict__.update(state)
    return error
