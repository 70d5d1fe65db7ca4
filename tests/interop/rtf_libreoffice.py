"""A saved listing opened by LibreOffice Writer: the text, fonts, sizes, weights and tab stops
must come through as the list window showed them. With QUINDLE_CLI, the judging-schedule list,
the exhibitor index and the volunteer workers listing of a sample show are read back too.

usage: rtf_libreoffice.py RTF_SAMPLE WORKDIR [QUINDLE_CLI]
"""
import os
import re
import shutil
import subprocess
import sys
import zipfile
import xml.etree.ElementTree as ET

sample, work = sys.argv[1:3]
cli = sys.argv[3] if len(sys.argv) > 3 else None
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
rtf = os.path.join(work, "listing.rtf")
subprocess.run([sample, rtf], check=True)

NS = {
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
}


def text_of(element):
    parts = [element.text or ""]
    for child in element:
        tag = child.tag.split("}")[1]
        parts.append("\t" if tag == "tab" else " " * int(child.attrib.get(f"{{{NS['text']}}}c", "1")) if tag == "s"
                     else text_of(child))
        parts.append(child.tail or "")
    return "".join(parts)


def paragraphs_of(rtf_path):
    """Each paragraph of the RTF as Writer reads it: its text and the formatting it ends up with."""
    profile = "file://" + os.path.join(work, "profile")
    subprocess.run(["soffice", f"-env:UserInstallation={profile}", "--headless", "--convert-to", "odt",
                    "--outdir", work, rtf_path], check=True, capture_output=True, timeout=300)
    odt_path = os.path.splitext(rtf_path)[0] + ".odt"
    with zipfile.ZipFile(odt_path) as odt:
        content = ET.fromstring(odt.read("content.xml"))

    # Every automatic style with what it sets, for looking up the style of a paragraph or span.
    styles = {}
    for s in content.iter(f"{{{NS['style']}}}style"):
        props = {}
        for child in s:
            for key, value in child.attrib.items():
                props[key.split("}")[1]] = value
            stops = [t.attrib.get(f"{{{NS['style']}}}position") for t in child.iter(f"{{{NS['style']}}}tab-stop")]
            if stops:
                props["tab-stops"] = stops
        parent = s.attrib.get(f"{{{NS['style']}}}parent-style-name")
        styles[s.attrib[f"{{{NS['style']}}}name"]] = (props, parent)

    def style_props(name):
        props = {}
        while name in styles:
            own, parent = styles[name]
            props = {**own, **props}
            name = parent
        return props

    found = []
    for p in content.iter(f"{{{NS['text']}}}p"):
        props = style_props(p.attrib.get(f"{{{NS['text']}}}style-name", ""))
        for span in p.iter(f"{{{NS['text']}}}span"):
            props = {**props, **style_props(span.attrib.get(f"{{{NS['text']}}}style-name", ""))}
        found.append((text_of(p), props))
    return found


paragraphs = paragraphs_of(rtf)
failures = []


def expect(what, got, want):
    if got != want:
        failures.append(f"{what}: got {got!r}, want {want!r}")


def line(text):
    for t, props in paragraphs:
        if t.strip().startswith(text):
            return t, props
    failures.append(f"no line starting {text!r}; lines: {[t for t, _ in paragraphs]!r}")
    return "", {}


def inches(value):
    number, unit = re.match(r"([\d.]+)(\w+)", value).groups()
    return round(float(number) / {"in": 1, "cm": 2.54, "mm": 25.4, "pt": 72}[unit], 2)


title, props = line("Volunteer Workers Listing")
expect("title font", props.get("font-name"), "Arial")
expect("title size", props.get("font-size"), "14pt")
expect("title weight", props.get("font-weight"), "bold")
sub, props = line("Club ")
expect("sub-title text", sub, "Club {Braces} \\ Back – Zoë")
header, props = line("Name")
expect("header columns", header.split("\t"), ["Name", "Job", "Phone"])
expect("header size", props.get("font-size"), "10pt")
expect("header weight", props.get("font-weight"), "bold")
expect("header tab stops", [inches(s) for s in props.get("tab-stops", [])], [2.08, 4.17])
record, props = line("Müller")
expect("record columns", [c.rstrip() for c in record.split("\t")], ["Müller {x} \\y", "Ring steward", "555-0101"])
expect("record font", props.get("font-name"), "Courier New")
expect("record size", props.get("font-size"), "9pt")
expect("record weight", props.get("font-weight", "normal"), "normal")

if cli:
    # The judging schedule of a sample show, saved as its window saves it.
    home = os.path.join(work, "home")
    subprocess.run([cli, "demo", home, "--entries", "40", "--days", "2"], check=True, capture_output=True)
    schedule = os.path.join(work, "schedule.rtf")
    subprocess.run([cli, "list", "judging-schedule", "--home", home, "--show", "1", "--rtf", schedule], check=True,
                   capture_output=True)
    paragraphs = paragraphs_of(schedule)
    day, props = line("Day # 1")
    expect("day heading font", props.get("font-name"), "Arial")
    expect("day heading size", props.get("font-size"), "10pt")
    judge, props = line("Judge: ")
    expect("judge weight", props.get("font-weight", "normal"), "normal")
    counts = [(t, p) for t, p in paragraphs if t.rstrip().endswith(" Entries")]
    if not counts:
        failures.append("no class line with its count")
    for text, props in counts:
        expect("class line columns", len(text.split("\t")), 2)
        expect("class line tab stop", [inches(s) for s in props.get("tab-stops", [])], [3.0])
        expect("class line font", props.get("font-name"), "Arial")
    numbers, props = line("Nos. ")
    if not re.fullmatch(r"Nos\. \d+(-\d+)?(, \d+(-\d+)?)*", numbers.strip()):
        failures.append(f"team numbers line {numbers!r}")

    # The exhibitor index and the volunteer workers listing of the same show.
    def near_stops(what, props, want_pt):
        got = [inches(s) for s in props.get("tab-stops", [])]
        if len(got) != len(want_pt) or any(abs(g - w / 72) > 0.011 for g, w in zip(got, want_pt)):
            failures.append(f"{what}: tab stops {got!r} in, want {[round(w / 72, 2) for w in want_pt]!r}")

    index = os.path.join(work, "index.rtf")
    subprocess.run([cli, "list", "exhibitor-index", "--home", home, "--show", "1", "--club-name", "yes", "--rtf", index],
                   check=True, capture_output=True)
    paragraphs = paragraphs_of(index)
    title, props = line("Exhibitors Index")
    expect("index title size", props.get("font-size"), "14pt")
    expect("index title weight", props.get("font-weight"), "bold")
    letters = [(t, p) for t, p in paragraphs if re.fullmatch(r"\t\t-- [A-Z] --", t)]
    if not letters:
        failures.append("index: no letter heading")
    for text, props in letters[:1]:
        expect("letter heading size", props.get("font-size"), "9pt")
        expect("letter heading weight", props.get("font-weight"), "bold")
    # Writer keeps a run of blanks as blanks and six-per-em spaces; the words are what counts.
    def words(text):
        return re.sub(r"[ \u2006]+", " ", text)

    blocks = [(t, p) for t, p in paragraphs if " Entries: " in words(t)]
    if not blocks or not all(re.search(r"\[[^]]+\] Entries: \d+(, \d+)*$", words(t)) for t, _ in blocks):
        failures.append(f"index blocks {[t for t, _ in blocks][:3]!r}")
    for text, props in blocks[:1]:
        expect("index block size", props.get("font-size"), "8pt")
        expect("index block weight", props.get("font-weight", "normal"), "normal")
        near_stops("index block", props, [50, 200])

    workers = os.path.join(work, "workers.rtf")
    subprocess.run([cli, "list", "workers", "--home", home, "--show", "1", "--rtf", workers], check=True,
                   capture_output=True)
    paragraphs = paragraphs_of(workers)
    title, props = line("Volunteer Workers")
    expect("workers title size", props.get("font-size"), "14pt")
    if not re.search(r"\*\*\* Total = \d+ \*\*\*$", words(title)):
        failures.append(f"workers title {title!r}")
    header, props = line("Full Name")
    expect("workers header columns", header.split("\t"), ["Full Name", "Team #"])
    expect("workers header size", props.get("font-size"), "12pt")
    near_stops("workers header", props, [225, 275, 325])

for f in failures:
    print("FAIL", f)
print(f"{0 if failures else 1} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
