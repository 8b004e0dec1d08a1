#!/usr/bin/python3
"""Checks a recorded drive against what data/drives/README.md promises, without the generator's code:
sentence syntax and checksums, the 10 Hz cadence, the fix fields, velocities against the positions
(PROJ geodesics), and the shape of each drive in UTM zone 14N (PROJ).

usage: check_drive.py <field|curve|circle> <file.nmea>
"""
import datetime
import math
import re
import sys

import pyproj

UTM14N = pyproj.Transformer.from_crs("EPSG:4326", "EPSG:32614", always_xy=True)
GEOD = pyproj.Geod(ellps="WGS84")

# The field as the README states it.
FIELD_ORIGIN = (38.4, -98.6)  # south-west corner, lat/lon
FIELD_BEARING = 20.0  # grid bearing of pass 1, degrees
FIELD_LENGTH = 400.0
FIELD_WIDTH = 500.0
HEADLAND = 36.576
SPACING = 18.288
PASSES = 11

CURVE_START = (38.4, -98.59)
CURVE_NET_TURN = 120.0  # degrees, clockwise positive
CIRCLE_CENTRE = (38.39, -98.6)
CIRCLE_RADIUS = 100.0
CIRCLE_NET_TURN = -420.0

SENTENCE = re.compile(r"^\$([A-Z]{5}),([^*$]*)\*([0-9A-F]{2})$")


class CheckFailed(Exception):
    pass


def require(cond, text):
    if not cond:
        raise CheckFailed(text)


def checksum(body):
    value = 0
    for ch in body.encode("ascii"):
        value ^= ch
    return value


def parse_dm(text, hemi, deg_digits, positive, negative):
    require(re.fullmatch(r"\d{%d}\d{2}\.\d+" % deg_digits, text), "bad angle " + text)
    value = int(text[:deg_digits]) + float(text[deg_digits:]) / 60.0
    require(hemi in (positive, negative), "bad hemisphere " + hemi)
    return -value if hemi == negative else value


def parse_time(text):
    require(re.fullmatch(r"\d{6}\.\d{2}", text), "bad time " + text)
    h, m, s = int(text[0:2]), int(text[2:4]), float(text[4:])
    require(h < 24 and m < 60 and s < 60.0, "time out of range " + text)
    return round((h * 3600 + m * 60 + s) * 1000)


def read_epochs(path):
    data = open(path, "rb").read()
    require(data.endswith(b"\r\n"), "file does not end with CR LF")
    lines = data[:-2].split(b"\r\n")
    require(all(b"\n" not in ln and b"\r" not in ln for ln in lines), "line ends other than CR LF")
    require(len(lines) % 3 == 0, "not whole epochs of three sentences")
    epochs = []
    for i in range(0, len(lines), 3):
        parsed = []
        for raw, kind in zip(lines[i:i + 3], ("GPGGA", "GPVTG", "GPZDA")):
            text = raw.decode("ascii")
            m = SENTENCE.match(text)
            require(m, "line %d is not a sentence: %r" % (i + 1, text))
            require(m.group(1) == kind, "line %d: %s where %s belongs" % (i + 1, m.group(1), kind))
            body = text[1:text.index("*")]
            require(checksum(body) == int(m.group(3), 16), "line %d: bad checksum" % (i + 1))
            parsed.append(m.group(2).split(","))
        gga, vtg, zda = parsed
        require(len(gga) == 14 and len(vtg) == 9 and len(zda) == 6, "wrong field count near line %d" % (i + 1))

        e = {}
        e["tod"] = parse_time(gga[0])
        e["lat"] = parse_dm(gga[1], gga[2], 2, "N", "S")
        e["lon"] = parse_dm(gga[3], gga[4], 3, "E", "W")
        e["quality"] = int(gga[5])
        e["sats"] = int(gga[6])
        require(len(gga[6]) == 2, "satellites not two digits")
        e["hdop"] = float(gga[7])
        require(gga[9] == "M" and gga[11] == "M", "GGA units")
        e["alt"] = float(gga[8])
        e["geoid"] = float(gga[10])
        e["age"] = float(gga[12])
        e["station"] = int(gga[13])

        require(vtg[1] == "T" and vtg[2] == "" and vtg[3] == "M" and vtg[5] == "N" and vtg[7] == "K",
                "VTG layout " + ",".join(vtg))
        require(vtg[8] == "D", "VTG mode is not differential")
        e["course"] = float(vtg[0])
        knots, kmh = float(vtg[4]), float(vtg[6])
        e["speed"] = knots * 1852.0 / 3600.0
        require(abs(e["speed"] - kmh / 3.6) < 0.001, "knots and km/h disagree: %s" % ",".join(vtg))

        require(parse_time(zda[0]) == e["tod"], "ZDA time differs from GGA time")
        require(zda[4] == "00" and zda[5] == "00", "local zone is not UTC")
        day = datetime.date(int(zda[3]), int(zda[2]), int(zda[1]))
        e["utc_ms"] = (day - datetime.date(1970, 1, 1)).days * 86400000 + e["tod"]
        e["date"] = day
        epochs.append(e)
    return epochs


def hms(tod_ms):
    return "%02d:%02d:%05.2f" % (tod_ms // 3600000, tod_ms // 60000 % 60, tod_ms % 60000 / 1000.0)


def angle_diff(a, b):
    return (a - b + 180.0) % 360.0 - 180.0


def check_common(epochs):
    require(len(epochs) > 1000, "too short")
    require(len(epochs) <= 12000, "more than 20 minutes of fixes")
    for a, b in zip(epochs, epochs[1:]):
        require(b["utc_ms"] - a["utc_ms"] == 100, "fixes not 100 ms apart at %s" % hms(b["tod"]))
    for e in epochs:
        require(e["quality"] == 2, "fix quality is not differential")
        require(6 <= e["sats"] <= 20, "satellites %d" % e["sats"])
        require(0.5 <= e["hdop"] <= 2.0, "HDOP %.1f" % e["hdop"])
        require(400.0 < e["alt"] < 800.0, "altitude %.2f" % e["alt"])
        require(-30.0 < e["geoid"] < -25.0, "geoid separation %.1f" % e["geoid"])
        require(0.0 <= e["age"] <= 10.0 and 0 <= e["station"] <= 1023, "differential age or station")
        require(0.0 <= e["course"] < 360.0, "course %.2f" % e["course"])
        require(1.9 <= e["speed"] <= 4.1, "speed %.3f m/s" % e["speed"])
    # Neighbouring fixes of a moving vehicle: altitude moves little.
    require(max(abs(a["alt"] - b["alt"]) for a, b in zip(epochs, epochs[1:])) < 0.2, "altitude jumps")

    # A vehicle's course and speed change smoothly from fix to fix.
    for a, b, c in zip(epochs, epochs[1:], epochs[2:]):
        bend = angle_diff(b["course"], a["course"]) - angle_diff(c["course"], b["course"])
        require(abs(bend) < 2.0, "VTG course jumps at %s" % hms(b["tod"]))
        require(abs(2.0 * b["speed"] - a["speed"] - c["speed"]) < 0.3, "VTG speed jumps at %s" % hms(b["tod"]))

    # VTG against the positions: over every 2 s window, the displacement that the VTG speeds and
    # courses integrate to (trapezoids) must match the geodesic chord between the window's ends.
    step = [(e["speed"] * math.sin(math.radians(e["course"])), e["speed"] * math.cos(math.radians(e["course"])))
            for e in epochs]
    worst = 0.0
    for i in range(0, len(epochs) - 20, 5):
        p, q = epochs[i], epochs[i + 20]
        az, _, dist = GEOD.inv(p["lon"], p["lat"], q["lon"], q["lat"])
        win = step[i:i + 21]
        ve = 0.1 * (sum(v[0] for v in win) - 0.5 * (win[0][0] + win[-1][0]))
        vn = 0.1 * (sum(v[1] for v in win) - 0.5 * (win[0][1] + win[-1][1]))
        de, dn = dist * math.sin(math.radians(az)), dist * math.cos(math.radians(az))
        worst = max(worst, math.hypot(de - ve, dn - vn))
    require(worst < 0.25, "VTG motion off the positions by %.3f m over 2 s" % worst)


def grid(e):
    return UTM14N.transform(e["lon"], e["lat"])


def net_turn(epochs):
    total = 0.0
    for a, b in zip(epochs, epochs[1:]):
        total += angle_diff(b["course"], a["course"])
    return total


def check_field(epochs):
    e0, n0 = UTM14N.transform(FIELD_ORIGIN[1], FIELD_ORIGIN[0])
    b = math.radians(FIELD_BEARING)
    visits = []  # [pass, [across...], [course...], [speed...]]
    for e in epochs:
        x, y = grid(e)
        along = (x - e0) * math.sin(b) + (y - n0) * math.cos(b)
        across = (x - e0) * math.cos(b) - (y - n0) * math.sin(b)
        require(0.0 < along < FIELD_LENGTH and 0.0 < across < FIELD_WIDTH, "fix outside the field")
        if HEADLAND + 0.5 <= along <= FIELD_LENGTH - HEADLAND - 0.5:
            k = int(across // SPACING) + 1
            offset = across - SPACING * (k - 0.5)
            require(abs(offset) < 0.5, "fix %.2f m off the centre line of pass %d" % (offset, k))
            if not visits or visits[-1][0] != k:
                visits.append((k, [], [], []))
            visits[-1][1].append(across)
            visits[-1][2].append(e["course"])
            visits[-1][3].append(e["speed"])

    require([v[0] for v in visits] == list(range(1, PASSES + 1)), "passes driven: %s" % [v[0] for v in visits])
    means = [sum(v[1]) / len(v[1]) for v in visits]
    for k, mean in enumerate(means, start=1):
        require(abs(mean - SPACING * (k - 0.5)) < 0.15, "pass %d is %.3f m off its line" % (k, mean - SPACING * (k - 0.5)))
    for k in range(1, len(means)):
        spacing = means[k] - means[k - 1]
        require(abs(spacing - SPACING) < 0.2, "passes %d and %d are %.3f m apart" % (k, k + 1, spacing))

    # The true course of pass 1 from its ends on the ground; even passes run the other way.
    ax, ay = e0 + HEADLAND * math.sin(b), n0 + HEADLAND * math.cos(b)
    bx, by = ax + 300.0 * math.sin(b), ay + 300.0 * math.cos(b)
    inv = pyproj.Transformer.from_crs("EPSG:32614", "EPSG:4326", always_xy=True)
    alon, alat = inv.transform(ax, ay)
    blon, blat = inv.transform(bx, by)
    forward = GEOD.inv(alon, alat, blon, blat)[0] % 360.0
    for k, _, courses, speeds in visits:
        want = forward if k % 2 == 1 else (forward + 180.0) % 360.0
        mean_dev = sum(angle_diff(c, want) for c in courses) / len(courses)
        require(abs(mean_dev) < 0.1, "pass %d heads %.2f deg off" % (k, mean_dev))
        require(min(speeds) >= 2.0 and max(speeds) <= 4.0, "pass %d speeds %.2f..%.2f" % (k, min(speeds), max(speeds)))

    duration = (epochs[-1]["utc_ms"] - epochs[0]["utc_ms"]) / 1000.0
    require(1080.0 <= duration <= 1260.0, "field drive lasts %.0f s" % duration)


def check_curve(epochs):
    x0, y0 = UTM14N.transform(CURVE_START[1], CURVE_START[0])
    x, y = grid(epochs[0])
    require(math.hypot(x - x0, y - y0) < 0.5, "curve drive does not start at its start point")
    turn = net_turn(epochs)
    require(abs(turn - CURVE_NET_TURN) < 3.0, "curve drive turns %.1f deg" % turn)
    # Tightest bend: radius of 35 m; the course changes no faster than speed / radius.
    for a, b in zip(epochs[::10], epochs[10::10]):
        rate = abs(angle_diff(b["course"], a["course"]))
        radius = 0.5 * (a["speed"] + b["speed"]) / max(math.radians(rate), 1e-9)
        require(radius > 30.0, "curve bends tighter than 30 m (%.1f m)" % radius)
    duration = (epochs[-1]["utc_ms"] - epochs[0]["utc_ms"]) / 1000.0
    require(120.0 <= duration <= 360.0, "curve drive lasts %.0f s" % duration)


def check_circle(epochs):
    cx, cy = UTM14N.transform(CIRCLE_CENTRE[1], CIRCLE_CENTRE[0])
    for e in epochs:
        x, y = grid(e)
        r = math.hypot(x - cx, y - cy)
        require(abs(r - CIRCLE_RADIUS) < 0.5, "fix %.2f m off the circle" % (r - CIRCLE_RADIUS))
    turn = net_turn(epochs)
    require(abs(turn - CIRCLE_NET_TURN) < 3.0, "circle drive turns %.1f deg" % turn)
    dates = sorted({e["date"] for e in epochs})
    require(dates == [datetime.date(2024, 6, 12), datetime.date(2024, 6, 13)], "circle drive should cross midnight")


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("field", "curve", "circle"):
        print(__doc__, file=sys.stderr)
        return 2
    try:
        epochs = read_epochs(sys.argv[2])
        check_common(epochs)
        {"field": check_field, "curve": check_curve, "circle": check_circle}[sys.argv[1]](epochs)
    except (CheckFailed, ValueError, OSError) as err:
        print("%s: %s" % (sys.argv[2], err), file=sys.stderr)
        return 1
    print("%s: %d fixes ok" % (sys.argv[2], len(epochs)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
