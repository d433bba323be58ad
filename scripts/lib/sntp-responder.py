#!/usr/bin/env python3
"""sntp-responder.py MODE [OFFSET]: a time server of the tests' own, on 127.0.0.1 only.

Answers each SNTP request with a reply whose times are the requester's own transmit time plus
OFFSET seconds (so it follows the requester's clock, whatever that clock says), spoiled as MODE
asks:
  answer        a good reply (stratum 2)            wrong-origin  origin not our transmit time
  client-mode   mode 3 instead of 4                 kiss          stratum 0 ("kiss-o'-death")
  late          a good reply after 2.5 s            silent        no reply at all
  unsynchronised  leap indicator 3                  other-port    a good reply from another port
  at            a good reply whose times are OFFSET read as Unix seconds (a clock of its own):
                after 2036-02-07 06:28:16 UTC the seconds field starts again from 0
Prints the port it listens on, then one line per request ("request <mode>"); runs until killed.
"""
import socket
import struct
import sys
import time

ERA = 1 << 32  # units of an NTP timestamp in one second


def reply(request, mode, offset):
    first, = struct.unpack_from('!B', request, 0)
    transmit, = struct.unpack_from('!Q', request, 40)
    if mode == 'at':
        server_time = int(round((offset + 2208988800) * ERA)) & ((1 << 64) - 1)
    else:
        # A 64-bit NTP timestamp plus a shift, modulo 2^64: the seconds field wraps as at the
        # rollover.
        server_time = (transmit + (int(round(offset * ERA)) & ((1 << 64) - 1))) & ((1 << 64) - 1)
    leap, version, smode, stratum = 0, 4, 4, 2
    origin = transmit
    if mode == 'wrong-origin':
        origin ^= 1
    if mode == 'client-mode':
        smode = 3
    if mode == 'kiss':
        stratum, leap = 0, 3
    if mode == 'unsynchronised':
        leap = 3
    head = struct.pack('!BBbbII4s', (leap << 6) | (version << 3) | smode, stratum, 6, -20, 0, 0, b'LOCL')
    return head + struct.pack('!QQQQ', server_time, origin, server_time, server_time)


def main():
    mode = sys.argv[1] if len(sys.argv) > 1 else 'answer'
    offset = float(sys.argv[2]) if len(sys.argv) > 2 else 0.0
    server = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    server.bind(('127.0.0.1', 0))
    other = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    other.bind(('127.0.0.1', 0))
    print(server.getsockname()[1], flush=True)
    while True:
        request, peer = server.recvfrom(512)
        print('request', mode, flush=True)
        if len(request) < 48 or mode == 'silent':
            continue
        if mode == 'late':
            time.sleep(2.5)
        (other if mode == 'other-port' else server).sendto(reply(request, mode, offset), peer)


if __name__ == '__main__':
    main()
