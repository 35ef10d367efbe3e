"""The copying half of the phone made of this machine's own files (the
script "adb" beside it runs the shell commands): "pull" (with "-a": dates
kept; files and whole folders) and "push" (dates always kept, as adb does)
copy files. No other command exists."""
import os
import sys

argumenty = sys.argv[1:]


def otkaz(tekst):
    sys.stderr.write("adb: error: " + tekst + "\n")
    sys.exit(1)


if argumenty[:1] == ["pull"] and argumenty[1:2] == ["-a"]:
    argumenty = ["pull-a"] + argumenty[2:]
def skopirovat(otkuda, kuda):
    # Byte by byte in adb's 64 KiB pieces, so the copy takes the time a
    # copy takes and its reading offset can be watched. What the target
    # refuses is told in adb's words.
    vhod = os.open(otkuda, os.O_RDONLY)
    try:
        vyhod = os.open(kuda, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    except OSError as e:
        otkaz("cannot create '%s': %s" % (kuda, e.strerror))
    while True:
        kusok = os.read(vhod, 65536)
        if not kusok:
            break
        try:
            os.write(vyhod, kusok)
        except OSError as e:
            otkaz("cannot write '%s': %s" % (kuda, e.strerror))
    os.close(vyhod)
    os.close(vhod)
    # Like adb: push always dates the copy as the original, pull only with -a.
    if argumenty[0] != "pull":
        st = os.stat(otkuda)
        os.utime(kuda, ns=(st.st_atime_ns, st.st_mtime_ns))


if len(argumenty) == 3 and argumenty[0] in ("pull", "pull-a") and os.path.isdir(argumenty[1]):
    # A whole folder, as adb pulls one: into the target when that does not
    # exist, else into a folder of the source's name inside it; files and
    # links to files copied, devices, pipes and sockets skipped.
    otkuda, kuda = argumenty[1].rstrip("/") or "/", argumenty[2]
    if os.path.isdir(kuda):
        kuda = os.path.join(kuda, os.path.basename(otkuda))
    faylov = 0
    for papka, papki, fayly in os.walk(otkuda):
        cel = os.path.join(kuda, os.path.relpath(papka, otkuda))
        try:
            os.makedirs(cel, exist_ok=True)
        except OSError as e:
            otkaz("cannot create directory '%s': %s" % (cel, e.strerror))
        for imya in sorted(fayly):
            ishodnyy = os.path.join(papka, imya)
            if os.path.isfile(ishodnyy):
                skopirovat(ishodnyy, os.path.join(cel, imya))
                faylov += 1
    print(otkuda + "/: %d files pulled." % faylov)
    sys.exit(0)
if len(argumenty) == 3 and argumenty[0] in ("pull", "pull-a", "push"):
    otkuda, kuda = argumenty[1], argumenty[2]
    if not os.path.isfile(otkuda):
        otkaz("failed to stat '" + otkuda + "': No such file or directory")
    if os.path.isdir(kuda):
        kuda = os.path.join(kuda, os.path.basename(otkuda))
    skopirovat(otkuda, kuda)
    print(otkuda + (": 1 file pushed." if argumenty[0] == "push" else ": 1 file pulled."))
    sys.exit(0)
otkaz("unknown command " + " ".join(argumenty))
