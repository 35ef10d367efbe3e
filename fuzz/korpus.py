#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets into fuzz/corpus/<target>/.
The pictures and sound come from the mirroring stand-in of the tests
(real H.264 and Opus made by ffmpeg); the texts are the shapes the phone,
adb and the pairing app produce. Run again only to change the seeds."""
import hashlib
import os
import struct
import subprocess
import sys

KOREN = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(KOREN, "..", "tests", "ekran"))
import podstavnoy_server as ps  # noqa: E402


def zapisat(cel, dannye):
    if isinstance(dannye, str):
        dannye = dannye.encode("utf-8")
    papka = os.path.join(KOREN, "corpus", cel)
    os.makedirs(papka, exist_ok=True)
    with open(os.path.join(papka, hashlib.sha1(dannye).hexdigest()[:16]), "wb") as f:
        f.write(dannye)


def razmer(w, h):
    return struct.pack(">QII", 1 << 63, w, h)[0:4] + struct.pack(">ii", w, h)


def video(w, h, kadrov, gop, smena=None):
    imya = "Пиксель 7".encode() + b"\0" * (64 - len("Пиксель 7".encode()))
    potok = imya + b"h264" + b"\0" * 4 + struct.pack(">ii", w, h)
    pts = 0
    for vid, bayty, klyuch in ps.pakety_h264(ps.zakodirovat(w, h, kadrov, gop)):
        potok += ps.zagolovok(vid, len(bayty), pts, klyuch) + bayty
        pts += 33333
    if smena:
        potok += razmer(*smena)
        for vid, bayty, klyuch in ps.pakety_h264(ps.zakodirovat(smena[0], smena[1], 2, 2)):
            potok += ps.zagolovok(vid, len(bayty), pts, klyuch) + bayty
            pts += 33333
    return potok


def jpeg(w, h):
    return subprocess.run(["ffmpeg", "-v", "quiet", "-f", "lavfi", "-i", "color=c=red:s=%dx%d" % (w, h),
                           "-frames:v", "1", "-f", "mjpeg", "-"], capture_output=True, check=True).stdout


def foto(orientaciya, miniatyura):
    """A camera's JPEG: an APP1 segment right after the start with a TIFF of
    two IFDs, the first holding the orientation, the second the thumbnail."""
    ifd0 = struct.pack("<H", 1) + struct.pack("<HHIHH", 0x0112, 3, 1, orientaciya, 0) + struct.pack("<I", 26)
    ifd1 = (struct.pack("<H", 2) + struct.pack("<HHII", 0x0201, 4, 1, 56) +
            struct.pack("<HHII", 0x0202, 4, 1, len(miniatyura)) + struct.pack("<I", 0))
    tiff = b"II*\x00" + struct.pack("<I", 8) + ifd0 + ifd1 + miniatyura
    app1 = b"\xff\xe1" + struct.pack(">H", 2 + 6 + len(tiff)) + b"Exif\x00\x00" + tiff
    osnova = jpeg(64, 48)
    return osnova[:2] + app1 + osnova[2:]


def main():
    # Packet headers, then the name field.
    for z in [ps.zagolovok("konfig", 30), ps.zagolovok("media", 1000, 123456, True),
              ps.zagolovok("media", 16777216, 1, False), razmer(1080, 2400),
              struct.pack(">QI", 0, 0), struct.pack(">QI", 0, 16777217), razmer(0, 5)]:
        zapisat("zagolovok", z + "Пиксель".encode() + b"\0" * 50)
    zapisat("zagolovok", ps.zagolovok("media", 5, 9) + b"\xff" * 64)

    zapisat("video", video(64, 48, 4, 2))
    zapisat("video", video(32, 32, 2, 1, smena=(48, 32)))
    zapisat("video", b"\0" * 64 + b"h264" + b"\0" * 4 + struct.pack(">ii", 16, 16) +
            ps.zagolovok("media", 4, 0, True) + b"\0\0\0\1")
    zapisat("video", b"x" * 64 + struct.pack(">I", 0))

    golova, pakety = ps.pakety_opus(0.3)
    zvuk = b"opus" + ps.zagolovok("konfig", len(golova)) + golova
    for k, p in enumerate(pakety):
        zvuk += ps.zagolovok("media", len(p), k * 20000, False) + p
    zapisat("zvuk", zvuk)
    zapisat("zvuk", b"opus" + razmer(1, 1) + ps.zagolovok("media", 3, 0) + b"\xfc\xff\xfe")
    zapisat("zvuk", struct.pack(">I", 0))

    stroki = [
        "drwxrwx--x  4 root sdcard_rw 3488 2024-01-01 12:34 Android",
        "-rw-rw---- 1 u0_a1 media_rw 1536 2024-05-01 10:20 My  File.txt",
        "lrwxrwxrwx 1 root root 21 2024-01-01 12:00 sdcard -> /storage/self/primary",
        "crw-rw-rw- 1 root root 10, 235 2024-01-01 12:00 fuse",
        "lrwxrwxrwx 1 root root 5 2024-01-01 12:00 a -> b -> c",
        "-rw-r--r-- 1 root root +12 2024-01-01 12:00  leading space",
        "total 24",
    ]
    for s in stroki:
        zapisat("ls_stroka", s)
    zapisat("ls_spisok", "total 8\n" + "\n".join(stroki) + "\n")
    zapisat("ls_spisok", "\r\n".join(stroki) + "\r\n")
    zapisat("ls_spisok", "-rw-r--r-- 1 root root 3 2024-01-01 12:00 dva\nstroki\n"
            "-rw-r--r-- 1 root root 3 2024-01-01 12:00 dva\n"
            "drwxr-xr-x 2 root root 3 2024-01-01 12:00 Ёлка\n"
            "drwxr-xr-x 2 root root 3 2024-01-01 12:00 ялик\n")

    zapisat("adb", "List of devices attached\nR58M123ABC\tdevice\n192.168.1.5:5555\toffline\n"
            "emulator-5554\tunauthorized\n\n")
    zapisat("adb", "List of discovered mdns services\nadb-R58M-xyz\t_adb-tls-connect._tcp\t192.168.1.5:37001\n")
    zapisat("adb", "default via 192.168.1.1 dev wlan0\n192.168.1.0/24 dev wlan0 proto kernel scope link src 192.168.1.5\n")
    zapisat("adb", "Current Battery Service state:\n  AC powered: false\n  level: 87\n  scale: 100\n")
    zapisat("adb", "-00042")
    zapisat("adb", "EmotionUI_12.0.0")

    l = '{"imya":"Пиксель","otpechatok":"%s","port":40000,"ustroystvo":"%s","versiya":1,"vid":"telefon"}'
    b = "b" * 64
    for d in [l % (b, "novyy") + "\n" + '{"reshenie":"da"}\n',
              l % (b, "znakomyy") + "\r\n" + '{"reshenie":"da"}\n{"reshenie":"net"}\n',
              l % (b, "chuzhoy") + "\n", l % ("B" * 64, "x") + "\n",
              '{"reshenie":"da"}\n', '{"ustroystvo":"u","otpechatok":"b","port":1.0}\n',
              '{"imya":5,"otpechatok":"%s","port":65535,"ustroystvo":"u","versiya":2,"vid":"telefon"}\n' % b]:
        zapisat("opoznanie", b"\xff" + d.encode())
        zapisat("seans", b"\x03\xff" + d.encode())
        zapisat("seans", b"\x01\x00" + d.encode())

    s_miniatyuroy = foto(6, jpeg(16, 12))
    zapisat("exif", s_miniatyuroy)
    zapisat("exif", s_miniatyuroy[:len(s_miniatyuroy) // 3])
    zapisat("exif", foto(9, b"not a jpeg"))
    zapisat("exif", jpeg(32, 24))

    zapisat("reestr", '[{"imya":"A","otpechatok":"f","ustroystvo":"a"},{"otpechatok":"g","ustroystvo":"b","x":[1]}]')
    zapisat("reestr", '[{"ustroystvo":"a","otpechatok":"f"},{"imya":"N","otpechatok":"g","ustroystvo":"a"}]')
    zapisat("reestr", '[{"imya":"q\\"\\\\/\\b\\t\\n\\f\\r\\u0001\\u001f ж","otpechatok":"f","ustroystvo":"\\u0000"}]')
    zapisat("reestr", '{"ustroystvo":"u","otpechatok":"f"}')

    zapisat("pem", "-----BEGIN CERTIFICATE-----\nMIIBszCCAVmgAwIBAgIQ\r\nAAEC\n-----END CERTIFICATE-----\n")
    zapisat("pem", "-----BEGIN PRIVATE KEY-----\n-----END PRIVATE KEY-----\n")
    zapisat("pem", "QUJD\nRA==\n-----\nRUY=")
    zapisat("pem", "MII*")


main()
