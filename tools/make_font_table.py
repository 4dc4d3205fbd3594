#!/usr/bin/env python3
"""Writes the font tables the core measures text with, from the installed font files.

The figures draw in three families (the font mapper's choices for the program's faces):
DejaVu Sans Mono, Liberation Sans and DejaVu Sans, each upright and slanted, regular and
bold. For each face this takes, from its file, the units per em, the horizontal header's
ascender, descender and line gap, the OS/2 average character width, and the advance width
of every code point U+0000..U+00FF (a code point the face lacks gets its missing glyph's).

    tools/make_font_table.py > core/drawing/fonttabledata.cpp

Needs fontconfig's fc-match (to find each face's file) and fontTools (python3-fonttools).
"""

import subprocess
import sys

from fontTools.ttLib import TTFont

FAMILIES = [("DejaVu Sans Mono", True), ("Liberation Sans", False), ("DejaVu Sans", False)]
STYLES = [(False, False), (True, False), (False, True), (True, True)]


def face_file(family, bold, italic):
    pattern = f"{family}:weight={200 if bold else 80}:slant={100 if italic else 0}"
    path = subprocess.run(["fc-match", "-f", "%{file}", pattern], check=True,
                          capture_output=True, text=True).stdout
    return path


def face_entry(family, fixed, bold, italic):
    path = face_file(family, bold, italic)
    font = TTFont(path)
    name = font["name"].getDebugName(1)
    if name != family:
        sys.exit(f"fc-match gave {name!r} for {family!r}: install fonts-dejavu-core and "
                 "fonts-liberation2")
    hhea, os2, hmtx = font["hhea"], font["OS/2"], font["hmtx"]
    cmap = font.getBestCmap()
    missing = hmtx[font.getGlyphOrder()[0]][0]
    advances = [hmtx[cmap[c]][0] if c in cmap else missing for c in range(256)]
    rows = []
    for start in range(0, 256, 16):
        rows.append("         " + ", ".join(str(a) for a in advances[start:start + 16]) + ",")
    return "\n".join([
        f'    {{"{family}", {str(fixed).lower()}, {str(bold).lower()}, {str(italic).lower()},',
        f"     {font['head'].unitsPerEm}, {hhea.ascent}, {-hhea.descent}, {hhea.lineGap}, "
        f"{os2.xAvgCharWidth}, {missing},",
        "        {{",
        *rows,
        "        }}},",
    ])


def main():
    print("// Written by tools/make_font_table.py from the font files; do not edit.")
    print("// clang-format off")
    print('#include "drawing/fonttable.h"')
    print()
    print("namespace qv::drawing {")
    print()
    print("namespace {")
    print()
    print("constexpr FaceTable kFaces[] = {")
    for family, fixed in FAMILIES:
        for bold, italic in STYLES:
            print(face_entry(family, fixed, bold, italic))
    print("};")
    print()
    print("}  // namespace")
    print()
    print("std::span<const FaceTable> FaceTables() {")
    print("    return kFaces;")
    print("}")
    print()
    print("}  // namespace qv::drawing")


if __name__ == "__main__":
    main()
