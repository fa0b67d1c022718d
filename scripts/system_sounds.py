#!/usr/bin/env python3
"""Writes the two notification sounds a Windows installation keeps in its Media folder
(NOTIFY.wav and chimes.wav) as short generated tones, for a Wine prefix that has none.

    system_sounds.py FOLDER
"""

import math
import os
import struct
import sys
import wave

RATE = 22050


def tone(path, notes):
    frames = bytearray()
    for frequency, seconds in notes:
        count = int(RATE * seconds)
        for i in range(count):
            fade = min(1.0, (count - i) / (RATE * 0.05))
            frames += struct.pack("<h", int(8000 * fade * math.sin(2 * math.pi * frequency * i / RATE)))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    tone(os.path.join(folder, "NOTIFY.wav"), [(880, 0.12), (1320, 0.2)])
    tone(os.path.join(folder, "chimes.wav"), [(1320, 0.12), (990, 0.12), (660, 0.25)])


if __name__ == "__main__":
    main()
