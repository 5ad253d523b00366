"""``python -m pyvorel``: the vorel command-line tool."""

import sys

from .cli import main

sys.exit(main())
