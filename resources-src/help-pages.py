#!/usr/bin/env python3
"""Writes the program's help pages (SupportFiles/Help/) from three sources:

- the language file (resources/SupportFiles/sys/language.rsc): every label, unit and range a
  page names, so the pages never disagree with the dialogs;
- the control tables (resources-src/help/controls.txt): for each dialog, window and property
  page (a row of id 0 and kind "window"), its controls by resource id, their kinds, the
  language key of their labels and the entries whose values they show (the help tests write
  the tables from the open dialogs, scripts/help-control-tables);
- the texts written by hand (resources-src/help/pages/*.txt): what each page is for, how it is
  reached, what OK, Apply and Cancel do, and one sentence per control; the road pages of the
  contents.

Out come one page per dialog (<Page>.html, each control's section anchored by its id), the
road pages (road-<name>.html), the contents (contents.html) and the topic map (topics.map:
"<65536 + id><TAB><Page>" for every section), the map the program's F1 reads. Units and ranges
are written in program units inside marks that the help window shows in the user's units
(foundation/HelpPageUnits.h).

Run by the build; by hand:
  help-pages.py --language resources/SupportFiles/sys/language.rsc \\
      --controls resources-src/help/controls.txt --pages resources-src/help/pages --out <folder>
"""

import argparse
import html
import os
import re
import struct
import sys

TOPIC_BASE = 65536
ROADS = ["objects", "environment", "events", "run", "results", "video", "drawings", "editors"]
NUMERIC_KINDS = ("Numeric", "Calc", "Coord2", "Coord3", "Column")
# The standard buttons and the page text their sections take.
STANDARD_BUTTONS = {1: "ok", 2: "cancel", 0x3021: "apply"}


class Entry:
    def __init__(self, kind, label):
        self.kind = kind
        self.label = label
        self.unit_type = None
        self.program_unit = None
        self.limits = []  # (typical min, typical max, valid min, valid max) per component, text
        self.fmt = None
        self.text = ""
        self.text2 = ""
        self.components = []


def read_quoted(line):
    first = line.find('"')
    if first < 0:
        return None
    second = line.find('"', first + 1)
    text = line[first + 1:] if second < 0 else line[first + 1:second]
    return "" if text == "NULL" else text[:120]


def read_language(path):
    """The entries of the language file by label (the first of a label wins), and the program
    unit of every unit type (the first entry naming a type sets it)."""
    entries = {}
    program_units = {}
    with open(path, encoding="latin-1") as f:
        lines = f.read().split("\n")
    i = 0

    def next_line():
        nonlocal i
        i += 1
        return lines[i - 1] if i - 1 < len(lines) else ""

    while i < len(lines):
        line = next_line().rstrip("\r")
        if not line or line[0] == "-":
            continue
        words = line.split()
        if not words:
            continue
        kind = words[0]
        if kind == "Convert" or len(words) < 2:
            continue
        entry = Entry(kind, words[1])
        if kind in ("Numeric", "Calc"):
            entry.unit_type, entry.program_unit = words[3], words[4]
            entry.limits = [tuple(words[5:9])]
            entry.fmt = words[9]
            entry.text = read_quoted(next_line()) or ""
        elif kind == "Column":
            entry.unit_type, entry.program_unit, entry.fmt = words[3], words[4], words[5]
            entry.text = read_quoted(next_line()) or ""
            entry.text2 = read_quoted(next_line()) or ""
            entry.limits = [tuple(next_line().split()[0:4])]
        elif kind in ("Coord2", "Coord3"):
            entry.unit_type, entry.program_unit, entry.fmt = words[3], words[4], words[5]
            entry.text = read_quoted(next_line()) or ""
            for _ in range(3 if kind == "Coord3" else 2):
                parts = next_line().replace('"', " ").split()
                entry.limits.append(tuple(parts[0:4]))
                name = parts[4] if len(parts) > 4 else ""
                entry.components.append("" if name == "NULL" else name)
        elif kind in ("Label", "Menu"):
            entry.text = read_quoted(next_line()) or ""
        elif kind == "Error":
            entry.text = read_quoted(next_line()) or ""
        elif kind == "Picture":
            next_line()
        if entry.unit_type and entry.unit_type not in program_units:
            program_units[entry.unit_type] = entry.program_unit
        key = entry.label[:30]
        if key not in entries:
            entries[key] = entry
    return entries, program_units


def lookup(entries, label):
    return entries.get(label[:30])


def plain_label(text):
    """A caption as the program's help compares it: mnemonic marks and the closing colon gone."""
    text = text.replace("&&", "\0").replace("&", "").replace("\0", "&")
    text = text.strip()
    while text.endswith(":"):
        text = text[:-1].rstrip()
    return text


def names_word(label, words):
    """Whether the label holds the words as words of its own ("Roll" in "Roll Inertia", not
    "i" in "Pitch")."""
    return re.search(r"(?<!\w)" + re.escape(words.lower()) + r"(?!\w)", label.lower()) is not None


class Control:
    def __init__(self, page, cid, kind, label, entries):
        self.page = page
        self.id = cid
        self.kind = kind
        self.label = label
        self.entries = entries


def read_controls(path):
    """The control tables: page, id, kind, label (key:K, text:T or -), entries (K, K#c, or -)."""
    pages = {}
    order = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            parts = line.split("\t")
            if len(parts) < 5:
                sys.exit(f"{path}:{number}: a row has five fields: page, id, kind, label, entries")
            page, cid, kind, label, entries = parts[:5]
            entry_list = [] if entries == "-" else entries.split(",")
            if page not in pages:
                pages[page] = []
                order.append(page)
            # A window's own row (id 0) says only that it has a page.
            if kind != "window":
                pages[page].append(Control(page, int(cid), kind, label, entry_list))
    return pages, order


class PageText:
    def __init__(self, name, where):
        self.name = name
        self.where = where
        self.fields = {}  # field -> list of paragraphs
        self.sentences = {}  # control id -> sentence


def read_texts(folder):
    texts = {}
    for file_name in sorted(os.listdir(folder)):
        if not file_name.endswith(".txt"):
            continue
        path = os.path.join(folder, file_name)
        current = None
        last = None
        with open(path, encoding="utf-8") as f:
            for number, raw in enumerate(f, 1):
                line = raw.rstrip("\n")
                if not line.strip() or line.startswith("#"):
                    last = None
                    continue
                if line.startswith("= "):
                    name = line[2:].strip()
                    # The sentences of language entries may be written in every file.
                    if name == "@entries" and name in texts:
                        current = texts[name]
                        last = None
                        continue
                    if name in texts:
                        sys.exit(f"{path}:{number}: the page {name} is written twice")
                    current = texts[name] = PageText(name, f"{path}:{number}")
                    last = None
                    continue
                if current is None:
                    sys.exit(f"{path}:{number}: text before the first page ('= Page')")
                if line[0] in " \t":
                    if last is None:
                        sys.exit(f"{path}:{number}: a continued line follows nothing")
                    last[0][last[1]] += " " + line.strip()
                    continue
                field, sep, value = line.partition(":")
                if not sep:
                    sys.exit(f"{path}:{number}: 'field: text' expected")
                field = field.strip()
                value = value.strip()
                if field.isdigit():
                    current.sentences[int(field)] = value
                    last = (current.sentences, int(field))
                else:
                    paragraphs = current.fields.setdefault(field, [])
                    paragraphs.append(value)
                    last = (paragraphs, len(paragraphs) - 1)
    return texts


def number_text(fmt, limit, low):
    """A limit written with the field's format as the range messages write it (padding gone);
    None for no limit."""
    if limit == "*":
        return None
    # The program holds the limit in single precision: the page says what the program says.
    value = struct.unpack("f", struct.pack("f", float(limit)))[0]
    conversion = fmt[-1]
    if conversion in "diuxXoc":
        written = ("%" + fmt) % int(round(value))
    else:
        written = ("%" + fmt) % value
    written = written.strip()
    if re.fullmatch(r"-0*\.?0*(e[+-]?0+)?", written) and "-" in written:
        written = written[1:]
    return written


def range_text(entry, component, valid, program_units):
    limits = entry.limits[component]
    fmt = entry.fmt if entry.kind in ("Column", "Coord2") else entry.fmt.lower()
    low_fmt = high_fmt = fmt
    if entry.kind == "Coord3" and valid:
        low_fmt, high_fmt = "7.2e", "7.2g"
    low = number_text(low_fmt, limits[2] if valid else limits[0], True)
    high = number_text(high_fmt, limits[3] if valid else limits[1], False)
    unit = shown_unit(program_units.get(entry.unit_type, ""))

    def with_unit(t):
        return t + " " + unit if unit else t

    if low is not None and high is not None:
        return with_unit(low + " to " + high)
    if low is not None:
        return "at least " + with_unit(low)
    if high is not None:
        return "at most " + with_unit(high)
    return "any value"


def shown_unit(unit):
    """A unit as people read it: the unit files' "Farenheit" spelled right; none for "*"."""
    if unit == "*":
        return ""
    return "Fahrenheit" if unit == "Farenheit" else unit


def mark(kind, body, fallback):
    return f'<span class="q" data-q="{kind}:{body}">{html.escape(fallback)}</span>'


class Site:
    def __init__(self, entries, program_units, controls, order, texts):
        self.entries = entries
        self.program_units = program_units
        self.controls = controls
        self.order = order
        self.texts = texts
        self.problems = []

    def title_of(self, page):
        text = self.texts.get(page)
        if text and text.fields.get("title"):
            return text.fields["title"][0]
        return page

    def label_of(self, control):
        """The heading of a control's section: its label, or the labels it shows in its window's
        states, "A; B"."""
        labels = []
        for spec in control.label.split("|"):
            label = self.one_label(control, spec)
            if label and label not in labels:
                labels.append(label)
        return "; ".join(labels)

    def one_label(self, control, spec):
        kind, _, value = spec.partition(":")
        if kind == "key":
            entry = lookup(self.entries, value)
            if entry is None:
                self.problems.append(f"{control.page} control {control.id}: no language entry {value}")
                return value
            if entry.kind == "Column":
                return plain_label((entry.text + " " + entry.text2).strip())
            return plain_label(entry.text)
        if kind == "field":
            # The caption of a numeric field: its entry's text, a coordinate's after its
            # component's name; the unit the dialog adds is the user's.
            key, _, comp = value.partition("#")
            entry = lookup(self.entries, key)
            if entry is None:
                self.problems.append(f"{control.page} control {control.id}: no language entry {key}")
                return key
            text = entry.text if entry.kind != "Column" else (entry.text + " " + entry.text2).strip()
            if comp and entry.kind in ("Coord2", "Coord3") and int(comp) < len(entry.components):
                name = entry.components[int(comp)]
                text = (name + " " + text) if name else text
            return plain_label(text)
        if kind == "text":
            return plain_label(value)
        return ""

    def inline(self, text):
        """The hand-written markup: [[Page]], [[Page#id]], [[Page|words]], {unit:UNIT_TYPE}."""
        out = []
        pos = 0
        for m in re.finditer(r"\[\[([^\]|#]+)(#\d+)?(\|[^\]]+)?\]\]|\{unit:([A-Z_]+)\}", text):
            out.append(html.escape(text[pos:m.start()], quote=False))
            if m.group(4):
                unit = self.program_units.get(m.group(4))
                if unit is None:
                    self.problems.append(f"unknown unit type {m.group(4)} in '{text[:40]}...'")
                    unit = m.group(4)
                out.append(mark("unittype", m.group(4), shown_unit(unit)))
            else:
                target = m.group(1).strip()
                anchor = m.group(2) or ""
                words = m.group(3)[1:] if m.group(3) else self.link_title(target)
                if not self.known_page(target):
                    self.problems.append(f"a link to the page {target}, which does not exist")
                out.append(f'<a href="{self.file_of(target)}{anchor}">{html.escape(words, quote=False)}</a>')
            pos = m.end()
        out.append(html.escape(text[pos:], quote=False))
        return "".join(out)

    def known_page(self, name):
        return name in self.controls or name in self.texts or name == "contents"

    def file_of(self, name):
        if name.startswith("@"):
            return f"road-{name[1:]}.html"
        if name == "contents":
            return "contents.html"
        return f"{name}.html"

    def link_title(self, name):
        return self.title_of(name)

    def road_of(self, page):
        text = self.texts.get(page)
        road = text.fields.get("road", [""])[0] if text else ""
        return road

    def facts(self, control):
        """The unit and ranges of the control's entries, in marks."""
        rows = []
        for item in control.entries:
            key, _, comp = item.partition("#")
            component = int(comp) if comp else 0
            entry = lookup(self.entries, key)
            if entry is None:
                self.problems.append(f"{control.page} control {control.id}: no language entry {key}")
                continue
            if entry.kind not in NUMERIC_KINDS:
                continue
            if component >= len(entry.limits):
                self.problems.append(f"{control.page} control {control.id}: {key} has no component {component}")
                continue
            unit = self.program_units.get(entry.unit_type, "*")
            unit = shown_unit(unit) or "*"
            name = entry.text if entry.kind != "Column" else (entry.text + " " + entry.text2).strip()
            if entry.kind in ("Coord2", "Coord3") and entry.components[component]:
                name += " - " + entry.components[component]
            facts = []
            if unit != "*":
                facts.append("Unit: " + mark("unit", entry.label, unit))
            if entry.kind != "Calc":
                facts.append("Valid range: " + mark("valid", f"{entry.label}:{component}",
                                                   range_text(entry, component, True, self.program_units)))
                facts.append("Typical range: " + mark("typical", f"{entry.label}:{component}",
                                                     range_text(entry, component, False, self.program_units)))
            elif control.kind in ("edit", "slider", "spin"):
                # A box that takes typing: the language file gives its value no range (the window may
                # still check it against other values).
                facts.append("No range of its own is checked")
            else:
                facts.append("Worked out by the program")
            part = entry.components[component] if entry.kind in ("Coord2", "Coord3") else ""
            rows.append((plain_label(name), facts, [plain_label(entry.text)] + ([part] if part else [])))
        return rows

    def entry_sentence(self, control):
        """The sentence written for a language entry ("= @entries"), which every control that
        shows that entry's value or label takes unless its page has one of its own."""
        shared = self.texts.get("@entries")
        if not shared:
            return None
        keys = [item.partition("#")[0] for item in control.entries]
        for spec in control.label.split("|"):
            kind, _, value = spec.partition(":")
            if kind in ("key", "field"):
                keys.append(value.partition("#")[0])
        for key in keys:
            paragraphs = shared.fields.get(key)
            if paragraphs:
                return " ".join(paragraphs)
        return None

    def like_pages(self, text, seen=None):
        """The pages a page's text is like ("like: CBrakeDesignDiskBrake"): their sentences stand
        for the controls of the same id that it does not describe itself."""
        seen = seen or set()
        result = []
        for name in ", ".join(text.fields.get("like", [])).split(","):
            name = name.strip()
            if name and name not in seen and name in self.texts:
                seen.add(name)
                result.append(self.texts[name])
                result.extend(self.like_pages(self.texts[name], seen))
        return result

    def sentence_of(self, control, text, labels):
        sentence = text.sentences.get(control.id) if text else None
        if not sentence and text:
            for other in self.like_pages(text):
                if other.sentences.get(control.id):
                    sentence = other.sentences[control.id]
                    break
        if sentence:
            if sentence.startswith("=") and sentence[1:].strip() in ("ok", "cancel", "apply"):
                paragraphs = text.fields.get(sentence[1:].strip())
                return " ".join(paragraphs) if paragraphs else None
            return sentence
        standard = STANDARD_BUTTONS.get(control.id)
        if standard and text and text.fields.get(standard):
            return " ".join(text.fields[standard])
        shared = self.entry_sentence(control)
        if shared and control.kind != "slider":
            return shared
        if control.kind == "slider":
            # A slider beside the box of the same value.
            for other in self.controls[control.page]:
                same = (other.entries[:1] == control.entries[:1]) if control.entries else \
                    (other.label == control.label and control.label != "-")
                if other is not control and other.kind == "edit" and same:
                    return ("The slider beside the box: it moves the value along its range, and the "
                            "box shows the value and takes a typed one.")
        return None

    def page_html(self, page):
        text = self.texts.get(page)
        if text is None:
            self.problems.append(f"the page {page} has no text in resources-src/help/pages/")
        title = self.title_of(page)
        road = self.road_of(page)
        body = [self.nav(road)]
        body.append(f"<h1>{html.escape(title, quote=False)}</h1>")
        fields = text.fields if text else {}
        for paragraph in fields.get("about", []):
            body.append(f"<p>{self.inline(paragraph)}</p>")
        if fields.get("reached"):
            body.append("<h2>How to open it</h2>")
            for paragraph in fields["reached"]:
                body.append(f"<p>{self.inline(paragraph)}</p>")
        closing = [("OK", "ok"), ("Apply", "apply"), ("Cancel", "cancel"), ("Closing", "close")]
        if any(fields.get(f) for _, f in closing):
            body.append("<h2>What the buttons keep</h2>")
            for name, field in closing:
                for paragraph in fields.get(field, []):
                    body.append(f"<p><b>{name}</b>: {self.inline(paragraph)}</p>")
        controls = self.controls.get(page, [])
        labels = {c.id: self.label_of(c) for c in controls}
        if controls:
            body.append("<h2>The controls</h2>")
        for control in controls:
            label = labels[control.id] or self.unlabelled(control, text)
            body.append(f'<h3><a name="{control.id}">{html.escape(label, quote=False)}</a></h3>')
            sentence = self.sentence_of(control, text, labels)
            if sentence:
                body.append(f'<p class="meaning">{self.inline(sentence)}</p>')
            for name, facts, words in self.facts(control):
                prefix = ""
                # The entry is named where the control holds several, or where its label does
                # not name the entry and its component ("Roll Inertia, Sprung" names both).
                if len(control.entries) > 1 or (name and plain_label(name) != label
                                                 and not all(names_word(label, w) for w in words)):
                    prefix = f"<i>{html.escape(name, quote=False)}</i>: "
                body.append(f'<p class="facts">{prefix}{". ".join(facts)}.</p>')
        for paragraph in fields.get("more", []):
            body.append(f"<p>{self.inline(paragraph)}</p>")
        if fields.get("see"):
            links = []
            for item in ", ".join(fields["see"]).split(","):
                item = item.strip()
                if item:
                    links.append(self.inline(f"[[{item}]]"))
            body.append("<h2>See also</h2><p>" + " &middot; ".join(links) + "</p>")
        return self.document(title, body)

    def unlabelled(self, control, text):
        name = text.fields.get(f"label {control.id}") if text else None
        if name:
            return name[0]
        return {"grid": "Table", "graph": "Graph", "list": "List", "tree": "Tree", "tabs": "Tabs",
                "slider": "Slider", "edit": "Box", "combo": "List box", "viewer": "View"}.get(control.kind,
                                                                                           control.kind.title())

    def nav(self, road):
        items = ['<a href="contents.html">Contents</a>']
        if road:
            items.append(f'<a href="road-{road}.html">{html.escape(self.title_of("@" + road), quote=False)}</a>')
        return '<p class="nav">' + " &gt; ".join(items) + "</p>"

    def document(self, title, body):
        style = ("body { font-family: sans-serif; } h1 { font-size: x-large; } h2 { font-size: large; "
                 "margin-top: 14px; } h3 { font-size: medium; margin-top: 10px; margin-bottom: 2px; } "
                 "p.nav { font-size: small; } p.facts { margin-left: 16px; color: #404040; }")
        return ("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                f"<title>{html.escape(title, quote=False)}</title><style>{style}</style></head><body>\n"
                + "\n".join(body) + "\n</body></html>\n")

    def road_html(self, road):
        name = "@" + road
        text = self.texts.get(name)
        if text is None:
            self.problems.append(f"the road {road} has no text ('= @{road}')")
        title = self.title_of(name)
        body = [self.nav(""), f"<h1>{html.escape(title, quote=False)}</h1>"]
        fields = text.fields if text else {}
        for paragraph in fields.get("about", []):
            body.append(f"<p>{self.inline(paragraph)}</p>")
        pages = self.pages_of_road(road)
        if pages:
            body.append("<h2>Pages</h2><ul>")
            for page in pages:
                body.append(f'<li><a href="{self.file_of(page)}">{html.escape(self.title_of(page), quote=False)}</a></li>')
            body.append("</ul>")
        for paragraph in fields.get("more", []):
            body.append(f"<p>{self.inline(paragraph)}</p>")
        return self.document(title, body)

    def all_pages(self):
        names = list(self.order)
        for name in sorted(self.texts):
            if not name.startswith("@") and name != "contents" and name not in self.controls:
                names.append(name)
        return names

    def pages_of_road(self, road):
        pages = [p for p in self.all_pages() if self.road_of(p) == road]
        return sorted(pages, key=lambda p: (self.texts[p].fields.get("order", ["50"])[0].zfill(3)
                                            if p in self.texts else "050", self.title_of(p).lower()))

    def contents_html(self):
        text = self.texts.get("contents")
        title = self.title_of("contents") if text else "Help contents"
        body = [f"<h1>{html.escape(title, quote=False)}</h1>"]
        fields = text.fields if text else {}
        for paragraph in fields.get("about", []):
            body.append(f"<p>{self.inline(paragraph)}</p>")
        for road in ROADS:
            road_text = self.texts.get("@" + road)
            body.append(f'<h2><a href="road-{road}.html">{html.escape(self.title_of("@" + road), quote=False)}</a></h2>')
            if road_text and road_text.fields.get("summary"):
                body.append(f"<p>{self.inline(road_text.fields['summary'][0])}</p>")
            pages = self.pages_of_road(road)
            if pages:
                body.append("<p>" + " &middot; ".join(
                    f'<a href="{self.file_of(p)}">{html.escape(self.title_of(p), quote=False)}</a>' for p in pages)
                    + "</p>")
        for paragraph in fields.get("more", []):
            body.append(f"<p>{self.inline(paragraph)}</p>")
        return self.document(title, body)

    def check_roads(self):
        for page in self.all_pages():
            road = self.road_of(page)
            if road not in ROADS:
                where = self.texts[page].where if page in self.texts else "resources-src/help/controls.txt"
                self.problems.append(f"{where}: the page {page} names no road of the contents "
                                     f"({', '.join(ROADS)}): 'road: {road}'")
        for name in self.texts:
            if not name.startswith("@") and name != "contents" and name not in self.controls \
                    and not self.texts[name].fields.get("road"):
                self.problems.append(f"{self.texts[name].where}: the page {name} has no road")


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description="Writes the help pages.")
    parser.add_argument("--language", required=True)
    parser.add_argument("--controls", required=True)
    parser.add_argument("--pages", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--stamp")
    args = parser.parse_args()

    entries, program_units = read_language(args.language)
    controls, order = read_controls(args.controls)
    texts = read_texts(args.pages)
    site = Site(entries, program_units, controls, order, texts)
    os.makedirs(args.out, exist_ok=True)

    written = set()

    def put(name, text):
        write_if_changed(os.path.join(args.out, name), text)
        written.add(name)

    topics = []
    for page in site.all_pages():
        put(f"{page}.html", site.page_html(page))
        for control in controls.get(page, []):
            topics.append(f"{TOPIC_BASE + control.id}\t{page}")
    for road in ROADS:
        put(f"road-{road}.html", site.road_html(road))
    put("contents.html", site.contents_html())
    site.check_roads()
    put("topics.map", "# topic (65536 + control id), then a page with that control's section\n"
        + "\n".join(sorted(set(topics), key=lambda t: (int(t.split("\t")[0]), t))) + "\n")
    # Pages of an earlier build that are no longer made.
    for name in os.listdir(args.out):
        if name not in written and (name.endswith(".html") or name == "topics.map"):
            os.remove(os.path.join(args.out, name))
    for problem in site.problems:
        print("help-pages: " + problem, file=sys.stderr)
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("%d pages\n" % len(written))
    return 0


if __name__ == "__main__":
    sys.exit(main())
