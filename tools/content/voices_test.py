"""--check's hold on the spoken lines: a line made again by another espeak-ng passes when it is
about as long and as loud, and a stored line that is cut, much quieter or not a WAV file fails."""
import os
import unittest

from . import voices
from .assets import ROOT
from .looks import VOICES

RATE = 22050


def line(seconds, level):
    n = int(seconds * RATE)
    return voices.wav_bytes(RATE, [int(level * 32767 * ((i // 40) % 2 * 2 - 1)) for i in range(n)])


class Matches(unittest.TestCase):
    def test_near_enough_passes_and_far_fails(self):
        made = line(1.0, 0.5)
        cases = [
            ("the same bytes", made, True),
            ("5% longer, 1 dB louder", line(1.05, 0.56), True),
            ("cut to half", line(0.5, 0.5), False),
            ("6 dB quieter", line(1.0, 0.25), False),
            ("not a WAV file", b"RIFF....junk", False),
        ]
        for what, stored, ok in cases:
            self.assertEqual(voices.matches(stored, made), ok, what)

    def test_the_shipped_lines_pass(self):
        for v in VOICES:
            with open(os.path.join(ROOT, "assets", v["file"]), "rb") as f:
                seconds, db = voices.measure(f.read())
            self.assertGreater(seconds, 0.3, v["file"])
            self.assertGreater(db, -30, v["file"])


if __name__ == "__main__":
    unittest.main()
