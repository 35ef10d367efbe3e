#!/usr/bin/python3
"""Stand-in for the phone's mirroring server, started by the scripted adb in
place of "adb shell <server command>". Listens on 127.0.0.1:27183 and speaks
the server's wire format: a dummy byte, the 64-byte name, codec id, size,
then 12-byte packet headers with payloads; on the second connection Opus.

Pictures are real H.264 made by the ffmpeg command with libx264 from
synthetic frames: four solid quadrants, red, green / blue, white.
"""
import argparse
import os
import signal
import socket
import struct
import subprocess
import sys
import threading
import time

PORT = 27183


def razmer(tekst):
    w, h = tekst.lower().split("x")
    return int(w), int(h)


def kodek(tekst):
    if tekst in ("h264", "opus"):
        return struct.unpack(">I", tekst.encode())[0]
    return int(tekst, 0)


def kartinka(w, h):
    """Quadrants red, green / blue, white as raw RGB24."""
    polovina_w, polovina_h = w // 2, h // 2
    verh = bytes([255, 0, 0]) * polovina_w + bytes([0, 255, 0]) * (w - polovina_w)
    niz = bytes([0, 0, 255]) * polovina_w + bytes([255, 255, 255]) * (w - polovina_w)
    return verh * polovina_h + niz * (h - polovina_h)


def zakodirovat(w, h, kadrov, gop):
    kadr = kartinka(w, h)
    komanda = ["ffmpeg", "-v", "error", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", f"{w}x{h}",
               "-r", "30", "-i", "-", "-frames:v", str(kadrov), "-c:v", "libx264", "-preset",
               "ultrafast", "-bf", "0", "-g", str(gop), "-qp", "10", "-pix_fmt", "yuv420p",
               "-f", "h264", "-"]
    p = subprocess.run(komanda, input=kadr * kadrov, stdout=subprocess.PIPE, check=True)
    return p.stdout


def nal_edinicy(dannye):
    """Splits an Annex B stream into NAL units (start codes kept)."""
    nachala = []
    n = len(dannye)
    i = dannye.find(b"\x00\x00\x01")
    while i >= 0:
        start = i - 1 if i > 0 and dannye[i - 1] == 0 else i
        nachala.append((start, i + 3))
        i = dannye.find(b"\x00\x00\x01", i + 3)
    edinicy = []
    for k, (start, telo) in enumerate(nachala):
        konec = nachala[k + 1][0] if k + 1 < len(nachala) else n
        edinicy.append((dannye[telo] & 0x1F, dannye[start:konec], dannye[telo + 1] if telo + 1 < n else 0))
    return edinicy


def pakety_h264(dannye):
    """[(kind, bytes, key)] with kind 'konfig' (SPS/PPS) or 'media' (one frame)."""
    pakety = []
    konfig = b""
    prefiks = b""
    kadr = b""
    klyuch = False
    est_srez = False

    def sbrosit():
        nonlocal kadr, klyuch, est_srez
        if est_srez:
            pakety.append(("media", kadr, klyuch))
        kadr, klyuch, est_srez = b"", False, False

    for vid, edinica, pervyy_bayt in nal_edinicy(dannye):
        if vid in (7, 8):
            sbrosit()
            konfig += edinica
        elif vid in (1, 5):
            if est_srez and (pervyy_bayt & 0x80):
                sbrosit()
            if konfig:
                pakety.append(("konfig", konfig, False))
                konfig = b""
            if not est_srez:
                kadr = prefiks
                prefiks = b""
            kadr += edinica
            klyuch = klyuch or vid == 5
            est_srez = True
        elif vid == 9:
            sbrosit()
        else:
            sbrosit()
            prefiks += edinica
    sbrosit()
    return pakety


def pakety_opus(sekundy):
    """(OpusHead, [packets]) from an Ogg Opus stream made by ffmpeg."""
    komanda = ["ffmpeg", "-v", "error", "-f", "lavfi", "-i",
               f"sine=frequency=440:sample_rate=48000:duration={sekundy}", "-ac", "2",
               "-c:a", "libopus", "-b:a", "64k", "-f", "ogg", "-"]
    dannye = subprocess.run(komanda, stdout=subprocess.PIPE, check=True).stdout
    pakety = []
    tekushchiy = b""
    i = 0
    while i + 27 <= len(dannye) and dannye[i:i + 4] == b"OggS":
        segmentov = dannye[i + 26]
        tablica = dannye[i + 27:i + 27 + segmentov]
        pozitsiya = i + 27 + segmentov
        for dlina in tablica:
            tekushchiy += dannye[pozitsiya:pozitsiya + dlina]
            pozitsiya += dlina
            if dlina < 255:
                pakety.append(tekushchiy)
                tekushchiy = b""
        i = pozitsiya
    golova = pakety[0]
    return golova, [p for p in pakety[2:] if p]


def zagolovok(vid, dlina, pts=0, klyuch=False):
    if vid == "konfig":
        return struct.pack(">QI", 1 << 62, dlina)
    return struct.pack(">QI", pts | ((1 << 61) if klyuch else 0), dlina)


class Zhurnal:
    def __init__(self, put):
        # Line by line: a reader may look while the stream still runs.
        self.f = open(put, "w", buffering=1) if put else None

    def zapisat(self, nomer):
        if self.f:
            self.f.write(f"{nomer} {time.monotonic_ns()}\n")


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--razmer", type=razmer, default=(64, 48))
    a.add_argument("--obyavit", type=razmer, help="size in the initial header")
    a.add_argument("--kadrov", type=int, default=10)
    a.add_argument("--gop", type=int, default=0)
    a.add_argument("--smena", type=razmer, help="then a size change and a second clip of this size")
    a.add_argument("--kodek-video", type=kodek, default=kodek("h264"))
    a.add_argument("--kodek-zvuka", type=kodek, default=kodek("opus"))
    a.add_argument("--imya", default="Pixel Test")
    a.add_argument("--imya-hex", help="the 64-byte name field, hex")
    a.add_argument("--plohoy-zagolovok", help="12 bytes (hex) sent after --posle media packets")
    a.add_argument("--posle", type=int, default=1)
    a.add_argument("--zakryt-posle", type=int, default=-1, help="close after this many packets")
    a.add_argument("--zakryt-v-konce", action="store_true", help="close once the clip is sent")
    a.add_argument("--zvuk-bez-konca", action="store_true", help="repeat the sound until the end")
    a.add_argument("--zvuk-vovremya", action="store_true",
                   help="send the sound at real time even when the picture goes as fast as it can")
    a.add_argument("--otkazat", type=int, default=0, help="close the first K connections at once")
    a.add_argument("--fps", type=float, default=0)
    a.add_argument("--povtoryat", action="store_true", help="send the clip again and again")
    a.add_argument("--klip", help="an Annex B H.264 file to send instead")
    a.add_argument("--zhurnal", help="write 'packet monotonic_ns' per media header sent")
    a.add_argument("--srok", type=float, default=120)
    a.add_argument("--molchat", action="store_true", help="accept the video connection and send nothing")
    o = a.parse_args()

    signal.alarm(int(o.srok))
    w, h = o.razmer
    if o.klip:
        with open(o.klip, "rb") as f:
            segmenty = [((w, h), pakety_h264(f.read()))]
    else:
        segmenty = [((w, h), pakety_h264(zakodirovat(w, h, o.kadrov, o.gop or o.kadrov)))]
    if o.smena:
        sw, sh = o.smena
        segmenty.append(((sw, sh), pakety_h264(zakodirovat(sw, sh, o.kadrov, o.gop or o.kadrov))))
    opus_golova, opus_pakety = pakety_opus(2)

    slushatel = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    slushatel.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    slushatel.bind(("127.0.0.1", PORT))
    slushatel.listen(8)
    for _ in range(o.otkazat):
        s, _ = slushatel.accept()
        s.close()
    video, _ = slushatel.accept()
    if o.molchat:
        # Silent until the desktop gives up on the connection.
        slushatel.close()
        video.recv(1)
        return
    video.sendall(b"\x00")
    zvuk, _ = slushatel.accept()
    slushatel.close()

    def otpravit_zvuk():
        try:
            zvuk.sendall(struct.pack(">I", o.kodek_zvuka))
            if o.kodek_zvuka != kodek("opus"):
                return
            zvuk.sendall(zagolovok("konfig", len(opus_golova)) + opus_golova)
            pts = 0
            nachalo = time.monotonic()
            while True:
                for p in opus_pakety:
                    if o.fps or o.zvuk_vovremya:
                        # On the phone's clock, as the video: no drift between the two.
                        pauza = nachalo + pts / 1e6 - time.monotonic()
                        if pauza > 0:
                            time.sleep(pauza)
                    zvuk.sendall(zagolovok("media", len(p), pts) + p)
                    pts += 20000
                if not (o.povtoryat or o.zvuk_bez_konca):
                    return
        except OSError:
            return

    threading.Thread(target=otpravit_zvuk, daemon=True).start()

    zhurnal = Zhurnal(o.zhurnal)
    try:
        if o.imya_hex:
            pole = bytes.fromhex(o.imya_hex)
        else:
            pole = o.imya.encode()
        video.sendall((pole + b"\x00" * 64)[:64])
        video.sendall(struct.pack(">I", o.kodek_video))
        ow, oh = o.obyavit or o.razmer
        video.sendall(b"\x00\x00\x00\x00" + struct.pack(">ii", ow, oh))
        otpravleno = 0
        media = 0
        pts = 0
        shag = 1.0 / o.fps if o.fps else 0
        sleduyushchiy = time.monotonic()
        krug = 0
        while True:
            for nomer_segmenta, ((sw, sh), pakety) in enumerate(segmenty):
                if nomer_segmenta > 0:
                    video.sendall(struct.pack(">Iii", 0x80000000, sw, sh))
                for vid, dannye, klyuch in pakety:
                    if vid == "konfig" and krug > 0:
                        continue
                    if otpravleno == o.zakryt_posle:
                        raise StopIteration
                    if vid == "media" and o.plohoy_zagolovok and media == o.posle:
                        video.sendall(bytes.fromhex(o.plohoy_zagolovok))
                        raise StopIteration
                    if vid == "media" and shag:
                        sleduyushchiy += shag
                        pauza = sleduyushchiy - time.monotonic()
                        if pauza > 0:
                            time.sleep(pauza)
                    if vid == "media":
                        zhurnal.zapisat(media)
                    video.sendall(zagolovok(vid, len(dannye), pts, klyuch) + dannye)
                    otpravleno += 1
                    if vid == "media":
                        media += 1
                        pts += 33333
            krug += 1
            if not o.povtoryat:
                break
        if zhurnal.f:
            zhurnal.f.close()
        if o.zakryt_v_konce:
            raise StopIteration
        # Keep the stream open until the other side goes.
        while video.recv(4096):
            pass
    except (OSError, StopIteration):
        pass
    finally:
        if zhurnal.f and not zhurnal.f.closed:
            zhurnal.f.close()
        video.close()
        zvuk.close()


if __name__ == "__main__":
    sys.exit(main())
