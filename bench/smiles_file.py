"""Reading SMILES files the way the C++ benchmark does, shared by the bench scripts."""


def load_smiles(path, limit=None):
    """The first whitespace-separated field of each non-blank line, at most `limit` of them."""
    out = []
    with open(path, "rb") as f:
        for raw in f:
            if limit and len(out) >= limit:
                break
            fields = raw.split()
            if fields:
                out.append(fields[0].decode("utf-8", "surrogateescape"))
    return out
