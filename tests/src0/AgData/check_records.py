#!/usr/bin/python3
"""Checks a keyword data file against the record grammar of the job files.

Usage: check_records.py FILE...   Exit status 0 when every file is well formed; the faults found
are printed one a line otherwise.
"""
import re
import sys

KEYWORD = r"\$[A-Z0-9_]{5}"
QUOTED = r'"[^"\r\n]*"'
DATETIME = r"(?P<yy>\d{2})(?P<ddd>\d{3})(?P<hh>\d{2})(?P<mi>\d{2})(?P<ss>\d{2})\.\d{2}"
LATLON = r"(?:(?P<lat>-?\d+\.\d{7}),(?P<lon>-?\d+\.\d{7}),(?P<alt>-?\d+\.\d{2})|,,)"
POSITION = r"," + DATETIME + r"," + LATLON
METHOD = r"(?P<method>mrk|str|nte)"
ID = r"(?P<id>[1-9]\d*)"
NUMBER = r"-?\d+\.\d+"

RECORDS = {
    # points
    "$PT___": POSITION + r"," + ID + r"," + METHOD + r"," + QUOTED,
    "$PT__H": POSITION + r"," + ID + r"," + METHOD + r"," + QUOTED,
    "$PT__U": POSITION + r"," + ID + r"," + METHOD + r"," + QUOTED,
    "$PTN__": POSITION + r"," + ID + r"," + METHOD + r"," + QUOTED,
    "$PTS__": POSITION + r"," + ID + r",(?:mrk|str),[1-9]\d*," + QUOTED + "," + QUOTED + "," + QUOTED,
    # polygon kinds: start, vertex, end
    "$SPG__": r"," + ID + r",(?:mrk|str),(?:ext|int|unk)," + QUOTED,
    "$SPGB_": r"," + ID + r",(?:mrk|str),(?:ext|int|unk)," + QUOTED,
    "$PG___": POSITION + r"," + ID,
    "$PG__H": POSITION + r"," + ID,
    "$EPG__": r"," + ID,
    "$EPGB_": r"," + ID,
    # polylines, intervals and applied records share the vertex records
    "$SPL__": r"," + ID + r",(?:mrk|str)," + QUOTED,
    "$SPL_U": r"," + ID + r",(?:mrk|str)," + QUOTED,
    "$SPLI_": r"," + ID + r",mrk," + NUMBER + "," + NUMBER + "," + NUMBER + r',"(?:SESSION|NO GPS|HANDGUN)"',
    "$SPLIU": r"," + ID + r",mrk," + NUMBER + "," + NUMBER + "," + NUMBER + r',"(?:SESSION|NO GPS|HANDGUN)"',
    "$SPLR_": r"," + ID + r",(?:mrk|str)," + NUMBER + "," + NUMBER + "," + NUMBER + "," + QUOTED,
    "$SPLRU": r"," + ID + r",(?:mrk|str)," + NUMBER + "," + NUMBER + "," + NUMBER + "," + QUOTED,
    "$PL___": POSITION + r"," + ID,
    "$PL__H": POSITION + r"," + ID,
    "$EPL__": r"," + ID,
    "$EPLI_": r"," + ID + "," + NUMBER + "," + NUMBER + "," + NUMBER,
    "$EPLR_": r"," + ID,
    # units of an applied-record file
    "$CSU__": r",[1-9]\d*,T_(?:DRY|LIQ|ANH|CNT|UNK),U_[A-Z0-9_%]+,1," + QUOTED,
    # rate regions: start with (channel, rate) pairs, their polygons, end
    "$SRG__": r"," + ID + r"(?:,(?:10|[1-9]),-?\d+\.\d{2})*",
    "$ERG__": r"," + ID,
}
# start keyword -> (family, end keyword); objects of one family share the vertex records
STARTS = {
    "$SPG__": ("polygon", "$EPG__"),
    "$SPGB_": ("polygon", "$EPGB_"),
    "$SPL__": ("line", "$EPL__"),
    "$SPL_U": ("line", "$EPL__"),
    "$SPLI_": ("interval", "$EPLI_"),
    "$SPLIU": ("interval", "$EPLI_"),
    "$SPLR_": ("record", "$EPLR_"),
    "$SPLRU": ("record", "$EPLR_"),
    "$SRG__": ("region", "$ERG__"),
}
ENDS = {end: family for family, end in STARTS.values()}
VERTICES = {"$PG___": ("polygon",), "$PG__H": ("polygon",),
            "$PL___": ("line", "interval", "record"), "$PL__H": ("line", "interval", "record")}
DAYS_IN_MONTH = [31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]


def check_position(m, faults, where):
    if not 1 <= int(m.group("ddd")) <= 366:
        faults.append(where + ": day of year out of range")
    if int(m.group("hh")) > 23 or int(m.group("mi")) > 59 or int(m.group("ss")) > 59:
        faults.append(where + ": time of day out of range")
    if m.group("lat") is not None:
        if not -90.0 <= float(m.group("lat")) <= 90.0:
            faults.append(where + ": latitude out of range")
        if not -180.0 <= float(m.group("lon")) <= 180.0:
            faults.append(where + ": longitude out of range")


def check_file(path):
    faults = []
    data = open(path, "rb").read()
    if data and not data.endswith(b"\r\n"):
        faults.append("the file does not end with CR LF")
    lines = data.split(b"\r\n")
    if lines and lines[-1] == b"":
        lines.pop()
    text = []
    for n, raw in enumerate(lines, 1):
        if b"\r" in raw or b"\n" in raw:
            faults.append("line %d: a lone CR or LF" % n)
        if len(raw) > 348:
            faults.append("line %d: longer than 348 characters" % n)
        text.append(raw.decode("latin-1"))

    if len(text) < 3:
        return faults + ["fewer than three header lines"]
    if not re.fullmatch(r'\$FH___,"[^"]+"', text[0]):
        faults.append("line 1: not a file type record")
    if not re.fullmatch(r"\$FV___,\d+\.\d", text[1]):
        faults.append("line 2: not a format version record")
    m = re.fullmatch(r"\$MDAT_,(\d{2})(\d{2})(\d{4})", text[2])
    if not m or not 1 <= int(m.group(1)) <= 12 or not 1 <= int(m.group(2)) <= DAYS_IN_MONTH[int(m.group(1)) - 1]:
        faults.append("line 3: not a date record MMDDYYYY")

    section = "header"
    open_objects = {}  # (family, id) -> start keyword
    for n, line in enumerate(text[3:], 4):
        where = "line %d" % n
        if line.startswith("$DELET"):
            continue
        if line == "$SDATA":
            if section != "header":
                faults.append(where + ": a second data section")
            section = "data"
            continue
        if line == "$EDATA":
            if section != "data":
                faults.append(where + ": end of data outside the data section")
            section = "after"
            continue
        if section != "data":
            if not re.fullmatch(KEYWORD + "," + QUOTED, line):
                faults.append(where + ": not a metadata record")
            continue
        keyword = line[:6]
        if not re.fullmatch(KEYWORD, keyword):
            faults.append(where + ": no keyword")
            continue
        grammar = RECORDS.get(keyword)
        if grammar is None:
            faults.append(where + ": unknown record " + keyword)
            continue
        m = re.fullmatch(re.escape(keyword) + grammar, line)
        if not m:
            faults.append(where + ": malformed " + keyword + " record")
            continue
        if "yy" in m.groupdict() and m.group("yy") is not None:
            check_position(m, faults, where)
        ident = m.groupdict().get("id")
        if keyword in STARTS:
            key = (STARTS[keyword][0], ident)
            if key in open_objects:
                faults.append(where + ": object " + ident + " started twice")
            open_objects[key] = keyword
        elif keyword in VERTICES:
            if not any((family, ident) in open_objects for family in VERTICES[keyword]):
                faults.append(where + ": vertex of object " + ident + " that is not open")
        elif keyword in ENDS:
            start = open_objects.pop((ENDS[keyword], ident), None)
            if start is None or STARTS[start][1] != keyword:
                faults.append(where + ": end record " + keyword + " without its start")
    return faults


def main():
    bad = False
    for path in sys.argv[1:]:
        for fault in check_file(path):
            print("%s: %s" % (path, fault))
            bad = True
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
