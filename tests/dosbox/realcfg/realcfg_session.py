"""The scenario machinery of the launcher's end-to-end tests (tests/dosbox/launch), shared."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "launch"))
import launchrun  # noqa: E402,F401
