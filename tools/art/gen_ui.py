#!/usr/bin/env python3
"""Writes the vector masters of the screens' art under media/: the store, end of day, daily
rewards, main menu, tutorials and tutorial book, and the coin shop.

Run from anywhere with Debian's Python (it needs python3-fonttools and fonts-lobster):
    /usr/bin/python3 tools/art/gen_ui.py [--list]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from ui_common import write  # noqa: E402

MODULES = ["ui_store", "ui_screens", "ui_tutorials", "ui_book"]


def main():
    root = os.path.normpath(os.path.join(HERE, "..", ".."))
    written = []
    for name in MODULES:
        try:
            mod = __import__(name)
        except ModuleNotFoundError as e:
            if e.name == name:
                continue
            raise
        for logical, w, h, body in mod.assets():
            written.append(write(os.path.join(root), logical, w, h, body))
    if "--list" in sys.argv:
        print("\n".join(written))
    else:
        print(f"wrote {len(written)} files")


if __name__ == "__main__":
    main()
