"""Imports of optional dependencies, with the extra to install when one is missing."""

import importlib
from types import ModuleType

__all__ = ["MissingExtraError", "require"]


class MissingExtraError(ImportError):
    """An optional dependency is not installed; the message names the pip extra that brings it."""


def require(module: str, extra: str, purpose: str) -> ModuleType:
    """The imported ``module``, or MissingExtraError saying ``pip install 'pyvorel[extra]'``.

    >>> require("math", "frames", "arithmetic").sqrt(4.0)
    2.0
    """
    try:
        return importlib.import_module(module)
    except ImportError:
        top = module.split(".")[0]
        raise MissingExtraError(
            f"{purpose} needs {top}, which is not installed: pip install 'pyvorel[{extra}]'",
            name=top,
        ) from None
