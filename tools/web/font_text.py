#!/usr/bin/env python3
"""Writes every character the game's sources use beyond ASCII, for subsetting the fonts of the
browser build: font_text.py OUTPUT SOURCE_DIR..."""
import pathlib
import sys


def main() -> int:
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    out = pathlib.Path(sys.argv[1])
    chars = set()
    for root in sys.argv[2:]:
        for path in sorted(pathlib.Path(root).rglob("*")):
            if path.suffix not in {".cpp", ".hpp", ".json", ".txt"} or not path.is_file():
                continue
            text = path.read_text(encoding="utf-8", errors="ignore")
            chars.update(c for c in text if ord(c) > 0x7E)
    text = "".join(sorted(chars))
    # Rewrite only on a change, so an unrelated edit does not repack the fonts.
    if not out.exists() or out.read_text(encoding="utf-8") != text:
        out.parent.mkdir(parents=True, exist_ok=True)
        out.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
