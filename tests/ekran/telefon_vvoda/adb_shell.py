#!/usr/bin/python3
"""The stand-in phone's "adb [-s SERIAL] shell [-T] [COMMAND...]", run by the
scripted adb with its arguments after ours:

    adb_shell.py PROFILE -- shell -T uinput -

Like adb and adbd, it is a process of its own between the program and the
phone's command: the command (the words joined by spaces, as adb does) runs
in sh with the phone's tools of the profile first on PATH, its standard
streams passed on both ways. When this process ends, killed or not, the
command's input ends, as a phone's does when its adb connection goes. Without
a command the shell reads its commands from the input.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import threading

import telefon

INSTRUMENTY = ["getprop", "wm", "dumpsys", "input", "uinput", "reboot", "rm"]


def razobrat(argumenty):
    if argumenty[:1] == ["-s"]:
        argumenty = argumenty[2:]
    if argumenty[:1] != ["shell"]:
        sys.stderr.write("adb_shell.py: not a shell command: %r\n" % argumenty)
        sys.exit(1)
    argumenty = argumenty[1:]
    while argumenty[:1] and argumenty[0] in ("-T", "-t", "-x", "-n"):
        argumenty = argumenty[1:]
    return " ".join(argumenty)


def perekachivat(otkuda, kuda, zakryt_v_konce):
    try:
        while True:
            kusok = os.read(otkuda, 65536)
            if not kusok:
                break
            os.write(kuda, kusok)
    except OSError:
        pass
    if zakryt_v_konce:
        try:
            os.close(kuda)
        except OSError:
            pass


def main():
    os.environ["VORELAN_PROFIL"] = os.path.abspath(sys.argv[1])
    komanda = razobrat(sys.argv[3:])
    profil = telefon.profil()
    # The phone's tools: those of this profile, and nothing of this machine's
    # that a phone would not have in their place.
    bin_ = tempfile.mkdtemp(prefix="bin-", dir=telefon.papka())
    for imya in INSTRUMENTY:
        if imya in ("uinput", "input") and not profil.get(imya):
            continue
        os.symlink(os.path.join(telefon.KATALOG, "bin", imya), os.path.join(bin_, imya))
    okruzhenie = dict(os.environ)
    okruzhenie["PATH"] = bin_ + ":/usr/bin:/bin"
    try:
        rebenok = subprocess.Popen(["sh", "-c", komanda] if komanda else ["sh"], stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=okruzhenie)
        potoki = [
            threading.Thread(target=perekachivat, args=(0, rebenok.stdin.fileno(), True), daemon=True),
            threading.Thread(target=perekachivat, args=(rebenok.stdout.fileno(), 1, False)),
            threading.Thread(target=perekachivat, args=(rebenok.stderr.fileno(), 2, False)),
        ]
        for p in potoki:
            p.start()
        kod = rebenok.wait()
        for p in potoki[1:]:
            p.join()
    finally:
        shutil.rmtree(bin_, ignore_errors=True)
    sys.exit(kod)


main()
