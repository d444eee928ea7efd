#!/usr/bin/env python3
"""Writes every game-world picture: media/game/, the store pictures in media/store/ and the icon.

Run from anywhere: python3 tools/art/gen_game.py. The output is committed; the build does not run this.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import game_kit  # noqa: E402
import game_food  # noqa: E402
import game_people  # noqa: E402
import game_room  # noqa: E402
import game_store  # noqa: E402
import game_ui  # noqa: E402


def main():
    for module in (game_food, game_people, game_room, game_ui, game_store):
        module.generate()
    folders = {}
    for rel in game_kit.written:
        folders[os.path.dirname(rel)] = folders.get(os.path.dirname(rel), 0) + 1
    for folder in sorted(folders):
        print(f"{folders[folder]:4d}  media/{folder}/")
    print(f"{len(game_kit.written):4d}  pictures in all")


if __name__ == "__main__":
    main()
