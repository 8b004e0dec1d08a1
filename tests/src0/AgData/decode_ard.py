#!/usr/bin/python3
"""Independent reader of applied-region files (applied%d.ard).

Prints one JSON object: the header fields, the record count, whether the journal ended cleanly, and
the state replayed up to the last Check record: the border lines and the last net and summed areas.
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


def decode(data):
    if len(data) < 56:
        raise ValueError("short file")
    mark, = struct.unpack("!20s", data[:20])
    if mark[:14] != b"APPLY_REGIONS_" or mark[19:20] != b"\n":
        raise ValueError("bad version block")
    zone, hemi, cx, cy, w, h = struct.unpack("!hhdddd", data[20:56])
    records, pos, clean = [], 56, True
    while pos < len(data):
        code = data[pos]
        if code not in KINDS:
            clean = False
            break
        name, fmt = KINDS[code]
        size = struct.calcsize(fmt) if fmt else 0
        if pos + 1 + size > len(data):
            clean = False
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
        "width": w, "height": h, "records": len(records), "clean": clean, "lines": sorted(lines),
        "area": area, "total": total,
    }


if __name__ == "__main__":
    with open(sys.argv[-1], "rb") as f:
        d = decode(f.read())
    if "--summary" in sys.argv:
        # zone hemisphere lines area total records clean
        print(d["zone"], d["hemisphere"], len(d["lines"]), repr(d["area"]), repr(d["total"]), d["records"],
              int(d["clean"]))
    else:
        print(json.dumps(d))
