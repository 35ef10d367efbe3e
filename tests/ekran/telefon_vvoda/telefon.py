"""What the stand-in phone's input tools share: the phone's profile and the
journal of what reached them.

The profile is a JSON file named by VORELAN_PROFIL, read again at every use
(a test may turn the phone meanwhile):
  sdk                     ro.build.version.sdk
  uinput, input           whether the tool is there
  panel                   [width, height], the panel in its natural orientation
  povorot                 the display's quarter turns, 0 to 3
  dumpsys_novyy           rotation printed as Android 14 does (ROTATION_90,
                          no SurfaceOrientation); else as Android 10 to 13
  zaderzhka_registracii   seconds until a registered uinput device is listed
  uinput_ne_poyavlyaetsya a registered device is never listed
  zaderzhka_input         seconds an `input` call takes (its virtual machine)
  otkaz_input             `input` refuses, as phones that want an extra switch
The journal (zhurnal_vvoda.jsonl beside the profile) holds one JSON object
per line, written whole under a lock.
"""
import fcntl
import json
import os

KATALOG = os.path.dirname(os.path.abspath(__file__))


def put_profilya():
    return os.environ["VORELAN_PROFIL"]


def profil():
    with open(put_profilya(), encoding="utf-8") as f:
        p = json.load(f)
    p.setdefault("uinput", False)
    p.setdefault("input", True)
    p.setdefault("povorot", 0)
    return p


def papka():
    return os.path.dirname(put_profilya())


def papka_ustroystv():
    put = os.path.join(papka(), "ustroystva_vvoda")
    os.makedirs(put, exist_ok=True)
    return put


def zapisat(zapis):
    stroka = json.dumps(zapis, ensure_ascii=False) + "\n"
    with open(os.path.join(papka(), "zhurnal_vvoda.jsonl"), "a", encoding="utf-8") as f:
        fcntl.flock(f, fcntl.LOCK_EX)
        f.write(stroka)
        f.flush()


def oshibka(tekst, **dop):
    """A fault of what the program sent; the tests fail on any."""
    zapis = {"oshibka": tekst}
    zapis.update(dop)
    zapisat(zapis)


def displey(p):
    """The display as applications see it: the panel, turned."""
    w, h = p["panel"]
    return (w, h) if p["povorot"] % 2 == 0 else (h, w)
