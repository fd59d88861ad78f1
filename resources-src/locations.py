#!/usr/bin/env python3
"""Writes the shipped location list (locations.txt) from the IANA time zone database.

Each zone of zone.tab gives a place: its principal city, the city's coordinates (ISO 6709,
degrees, minutes and seconds) and the zone's standard offset from GMT (the offset on a day
without daylight saving time). The list holds one line per place, tab separated:

    name    latitude (dd.mm.ss and N or S)    longitude (ddd.mm.ss and E or W)    GMT offset (hours)

Run: python3 resources-src/locations.py [/usr/share/zoneinfo/zone.tab] > resources-src/locations.txt
(Debian's tzdata package installs zone.tab.)
"""
import datetime
import re
import sys
import zoneinfo


def degrees(text, width):
    # ISO 6709 as zone.tab writes it: sign, degrees (2 or 3 digits), minutes, optional seconds.
    sign = text[0]
    digits = text[1:]
    deg = int(digits[:width])
    minutes = int(digits[width:width + 2])
    seconds = int(digits[width + 2:width + 4]) if len(digits) > width + 2 else 0
    return sign, deg, minutes, seconds


def angle_text(sign, deg, minutes, seconds, positive, negative):
    return "%d.%02d.%02d%s" % (deg, minutes, seconds, positive if sign == "+" else negative)


def standard_offset(zone):
    tz = zoneinfo.ZoneInfo(zone)
    for month in (1, 7):
        moment = datetime.datetime(2024, month, 15, 12, tzinfo=tz)
        if not moment.dst():
            return moment.utcoffset().total_seconds() / 3600.0
    moment = datetime.datetime(2024, 1, 15, 12, tzinfo=tz)
    return (moment.utcoffset() - moment.dst()).total_seconds() / 3600.0


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/zoneinfo/zone.tab"
    places = {}
    with open(source, encoding="utf-8") as table:
        for line in table:
            if line.startswith("#") or not line.strip():
                continue
            fields = line.rstrip("\n").split("\t")
            country, coordinates, zone = fields[0], fields[1], fields[2]
            match = re.fullmatch(r"([+-]\d{4}(?:\d{2})?)([+-]\d{5}(?:\d{2})?)", coordinates)
            if not match:
                continue
            latitude = angle_text(*degrees(match.group(1), 2), "N", "S")
            longitude = angle_text(*degrees(match.group(2), 3), "E", "W")
            city = zone.split("/")[-1].replace("_", " ")
            name = ("%s, %s" % (city, country))[:30]
            places[name] = (latitude, longitude, standard_offset(zone))
    print("# Places of the IANA time zone database (zone.tab): name, latitude, longitude, GMT offset (h).")
    print("# Written by resources-src/locations.py; see resources-src/reference-data.md.")
    for name in sorted(places):
        latitude, longitude, offset = places[name]
        print("%s\t%s\t%s\t%g" % (name, latitude, longitude, offset))


if __name__ == "__main__":
    main()
