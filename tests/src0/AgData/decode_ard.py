#!/usr/bin/python3
"""Independent reader of applied-region files (applied%d.ard).

With one file and no option it prints one JSON object: the header fields, the record count, how the
journal ended, and the state replayed up to the last Check record: the border lines and the last
net and summed areas.

With --summary it reads every file named and prints, per file, either
    error <Kind>
for a file whose version block or header cannot be read (Kind as the console names it:
UnexpectedEOF, BadData, UnsupportedVersion, BadZone, BadHemisphere), or
    ok <zone> <hemisphere> <lines> <area> <total> <records> <tail>
where tail is "clean" when the journal ran to the end of the file, else the problem that stopped it
(BadData for an unknown record kind, UnexpectedEOF for a record cut short). With --lines every ok
line is followed by the border lines, one "L x1 y1 x2 y2" each, and a line "end".
"""
import json
import struct
import sys

# stored type byte -> (name, payload format)
KINDS = {
    0: ("AddPoint", "!dd"), 1: ("RemovePoint", "!dd"), 2: ("AddLine", "!dddd"), 3: ("RemoveLine", "!dddd"),
    4: ("WidthChange", "!d"), 5: ("HeightChange", "!d"), 6: ("AreaChange", "!d"), 7: ("ClearPoints", ""),
    8: ("ClearLines", ""), 9: ("ClearAll", ""), 10: ("Check", ""), 11: ("Total1Change", "!d"),
    12: ("Total2Change", "!d"), 13: ("Total3Change", "!d"),
}


class FormatError(Exception):
    """The file's version block or header cannot be read; args[0] is the kind."""


def decode(data):
    if len(data) < 20:
        raise FormatError("UnexpectedEOF")
    mark, = struct.unpack("!20s", data[:20])
    if mark[:14] != b"APPLY_REGIONS_" or mark[19:20] != b"\n":
        raise FormatError("BadData")
    if mark[14:19] != b"01_00":
        raise FormatError("UnsupportedVersion")
    if len(data) < 56:
        raise FormatError("UnexpectedEOF")
    zone, hemi, cx, cy, w, h = struct.unpack("!hhdddd", data[20:56])
    if not 1 <= zone <= 60:
        raise FormatError("BadZone")
    if not 1 <= hemi <= 2:
        raise FormatError("BadHemisphere")
    records, pos, tail = [], 56, "clean"
    while pos < len(data):
        code = data[pos]
        if code not in KINDS:
            tail = "BadData"
            break
        name, fmt = KINDS[code]
        size = struct.calcsize(fmt) if fmt else 0
        if pos + 1 + size > len(data):
            tail = "UnexpectedEOF"
            break
        values = struct.unpack(fmt, data[pos + 1:pos + 1 + size]) if fmt else ()
        records.append((name, values))
        pos += 1 + size
    last_check = max((i for i, r in enumerate(records) if r[0] == "Check"), default=-1)
    lines, area, total = set(), 0.0, 0.0
    for name, values in records[:last_check + 1]:
        if name == "AddLine":
            lines.add(values)
        elif name == "RemoveLine":
            lines.discard(values)
        elif name in ("ClearLines", "ClearAll"):
            lines.clear()
        elif name == "AreaChange":
            area = values[0]
        elif name == "Total1Change":
            total = values[0]
    return {
        "version": mark[14:19].decode("ascii"), "zone": zone, "hemisphere": hemi, "centre": [cx, cy],
        "width": w, "height": h, "records": len(records), "clean": tail == "clean", "tail": tail,
        "lines": sorted(lines), "area": area, "total": total,
    }


def summary(path, with_lines):
    with open(path, "rb") as f:
        data = f.read()
    try:
        d = decode(data)
    except FormatError as e:
        print("error", e.args[0])
        return
    print("ok", d["zone"], d["hemisphere"], len(d["lines"]), repr(d["area"]), repr(d["total"]), d["records"],
          d["tail"])
    if with_lines:
        for ln in d["lines"]:
            print("L", *(repr(v) for v in ln))
        print("end")


if __name__ == "__main__":
    paths = [a for a in sys.argv[1:] if not a.startswith("--")]
    if "--summary" in sys.argv:
        for p in paths:
            summary(p, "--lines" in sys.argv)
    else:
        with open(paths[-1], "rb") as f:
            print(json.dumps(decode(f.read())))
