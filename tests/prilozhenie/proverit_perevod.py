#!/usr/bin/env python3
"""Checks a translation file against the sources.

Usage: proverit_perevod.py LUPDATE SOURCES_LIST TS_FILE [LUPDATE OPTION...]

lupdate reads every source of SOURCES_LIST (one path a line) into a copy of
TS_FILE, with the options the build's update_translations uses. The copy
must then hold nothing to do: no text the sources have and the file lacks
(lupdate adds it unfinished), none the sources no longer have (obsolete or
vanished), no empty translation or plural form, and every %1..%9 and %n of a
source in each of its translations. Prints each fault; exits 1 on any.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ZNAKI = re.compile(r"%(?:[1-9]|n)")


def oshibki_fayla(put):
    oshibki = []
    for kontekst in ET.parse(put).getroot().iter("context"):
        imya = kontekst.findtext("name")
        for s in kontekst.iter("message"):
            istochnik = s.findtext("source") or ""
            gde = f"{imya}: «{istochnik}»"
            perevod = s.find("translation")
            if perevod is None:
                oshibki.append(f"{gde}: no translation")
                continue
            vid = perevod.get("type")
            if vid == "unfinished":
                oshibki.append(f"{gde}: unfinished (a text the file lacks, or one not translated yet)")
                continue
            if vid in ("obsolete", "vanished"):
                oshibki.append(f"{gde}: {vid} (no longer in the sources)")
                continue
            if s.get("numerus") == "yes":
                formy = [f.text or "" for f in perevod.iter("numerusform")]
            else:
                formy = [perevod.text or ""]
            if not formy or any(not f.strip() for f in formy):
                oshibki.append(f"{gde}: an empty translation")
                continue
            nuzhno = sorted(set(ZNAKI.findall(istochnik)))
            for f in formy:
                est = sorted(set(ZNAKI.findall(f)))
                if est != nuzhno:
                    oshibki.append(f"{gde}: «{f}» has {est or 'no placeholders'}, the source {nuzhno}")
    return oshibki


def main():
    lupdate, spisok, ts, *parametry = sys.argv[1:]
    with tempfile.TemporaryDirectory() as papka:
        kopiya = os.path.join(papka, os.path.basename(ts))
        shutil.copyfile(ts, kopiya)
        # No -no-obsolete here: a text gone from the sources must show.
        parametry = [p for p in parametry if p != "-no-obsolete"]
        try:
            # Qt 6.4's lupdate never ends on some expressions in a counted
            # translate() call (a count such as `int(n.size() - 1)`): say so
            # instead of holding the test run.
            r = subprocess.run([lupdate, "-silent", *parametry, "@" + spisok, "-ts", kopiya],
                               capture_output=True, text=True, timeout=120)
        except subprocess.TimeoutExpired:
            print("lupdate did not finish in 120 s: a source it cannot read (a counted translate() "
                  "whose count is an expression?); put the count in a variable first")
            return 1
        if r.returncode != 0:
            print(r.stdout + r.stderr)
            return 1
        oshibki = oshibki_fayla(kopiya)
    for o in oshibki:
        print(f"{os.path.basename(ts)}: {o}")
    print(f"{os.path.basename(ts)}: {len(oshibki)} faults")
    return 1 if oshibki else 0


if __name__ == "__main__":
    sys.exit(main())
