#!/usr/bin/python3
"""A phone's network services, published with python3-zeroconf from the
phone's side of the test network. Reads commands, one a line, on standard
input and answers each with "gotovo" once done:
  + NAME TYPE PORT   publish (TYPE as "_adb-tls-connect._tcp")
  - NAME TYPE        withdraw
The address published is the phone's own, 169.254.77.2; the host name is
Android-2.local."""
import socket
import sys

from zeroconf import IPVersion, ServiceInfo, Zeroconf

ADRES = "169.254.77.2"
zc = Zeroconf(interfaces=[ADRES], ip_version=IPVersion.V4Only)
opublikovany = {}
print("gotovo", flush=True)
for stroka in sys.stdin:
    slova = stroka.split()
    if not slova:
        continue
    if slova[0] == "+":
        imya, tip, port = slova[1], slova[2], int(slova[3])
        info = ServiceInfo(tip + ".local.", imya + "." + tip + ".local.",
                           addresses=[socket.inet_aton(ADRES)], port=port, server="Android-2.local.")
        zc.register_service(info, allow_name_change=False)
        opublikovany[(imya, tip)] = info
    elif slova[0] == "-":
        info = opublikovany.pop((slova[1], slova[2]), None)
        if info:
            zc.unregister_service(info)
    print("gotovo", flush=True)
zc.unregister_all_services()
zc.close()
