"""The passengers' spoken lines: each line said by espeak-ng in a voice of its own, trimmed of the
silence around it, brought to one peak level and written as a small mono 16-bit WAV file.

espeak-ng is called with an argument list (no shell), its words and voice from looks.py only.
A newer espeak-ng may not give the same bytes, so --check holds a line to its length and loudness
instead (see `matches`).
"""
import array
import math
import shutil
import struct
import subprocess
import sys

PEAK = 0.8             # of full scale, after trimming
SILENCE = 0.02         # of full scale: quieter than this at either end is trimmed
PAD_SECONDS = 0.02     # kept before and after the words
FADE_SECONDS = 0.005   # into and out of the words, so a clip never starts or ends on a step
LENGTH_TOLERANCE = 0.15  # --check: a line may be this much longer or shorter
LOUDNESS_TOLERANCE_DB = 3.0


def espeak():
    path = shutil.which("espeak-ng")
    if not path:
        raise SystemExit("content: espeak-ng is needed for the passengers' voices; run tools/install-deps")
    return path


def parse_wav(data):
    """(rate, mono samples) of a 16-bit PCM WAV, or raises ValueError saying why."""
    if len(data) < 12 or data[0:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError("not a RIFF WAVE file")
    pos, fmt, samples = 12, None, None
    while pos + 8 <= len(data):
        tag, size = data[pos:pos + 4], struct.unpack_from("<I", data, pos + 4)[0]
        body = data[pos + 8:pos + 8 + size]
        if tag == b"fmt ":
            fmt = struct.unpack_from("<HHIIHH", body, 0)
        elif tag == b"data":
            # espeak-ng writing to a pipe leaves the sizes open: take what is there.
            samples = data[pos + 8:] if size in (0, 0xFFFFFFFF, 0x7FFFFFFF) else body
            break
        pos += 8 + size + (size & 1)
    if fmt is None or samples is None or fmt[0] != 1 or fmt[1] != 1 or fmt[5] != 16:
        raise ValueError("not mono 16-bit PCM")
    pcm = array.array("h")
    pcm.frombytes(samples[:len(samples) & ~1])
    if sys.byteorder != "little":
        pcm.byteswap()
    return fmt[2], list(pcm)


def wav_bytes(rate, samples):
    pcm = array.array("h", samples)
    if sys.byteorder != "little":
        pcm.byteswap()
    body = pcm.tobytes()
    return (b"RIFF" + struct.pack("<I", 36 + len(body)) + b"WAVE" +
            b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16) +
            b"data" + struct.pack("<I", len(body)) + body)


def shape(rate, samples):
    """Trims the silence at both ends, fades in and out and brings the peak to PEAK."""
    loudest = max((abs(s) for s in samples), default=0)
    if loudest == 0:
        raise SystemExit("content: espeak-ng said nothing")
    floor = SILENCE * loudest
    first = next(i for i, s in enumerate(samples) if abs(s) > floor)
    last = len(samples) - next(i for i, s in enumerate(reversed(samples)) if abs(s) > floor)
    pad = int(PAD_SECONDS * rate)
    words = samples[max(0, first - pad):min(len(samples), last + pad)]
    fade = max(1, int(FADE_SECONDS * rate))
    gain = PEAK * 32767 / loudest
    out = []
    for i, s in enumerate(words):
        edge = min(1.0, i / fade, (len(words) - 1 - i) / fade)
        out.append(max(-32767, min(32767, int(round(s * gain * edge)))))
    return out


def speak(words, voice, speed, pitch):
    """The line as WAV bytes."""
    said = subprocess.run([espeak(), "-v", voice, "-s", str(speed), "-p", str(pitch), "--stdout", "--", words],
                          check=True, capture_output=True, timeout=60).stdout
    rate, samples = parse_wav(said)
    return wav_bytes(rate, shape(rate, samples))


def measure(data):
    """(seconds, RMS level in dB of full scale) of a WAV file's bytes."""
    rate, samples = parse_wav(data)
    if not samples or rate <= 0:
        return 0.0, -200.0
    rms = math.sqrt(sum(s * s for s in samples) / len(samples)) / 32767
    return len(samples) / rate, 20 * math.log10(max(rms, 1e-10))


def matches(on_disk, made):
    """Whether a stored line is the line made now, or near enough: the same length within 15% and
    the same loudness within 3 dB."""
    if on_disk == made:
        return True
    try:
        have, want = measure(on_disk), measure(made)
    except (ValueError, struct.error):
        return False
    return (abs(have[0] - want[0]) <= LENGTH_TOLERANCE * want[0] and
            abs(have[1] - want[1]) <= LOUDNESS_TOLERANCE_DB)


class Spoken(bytes):
    """A generated file --check compares with `matches` instead of byte for byte."""


def outputs(lines):
    """{path: Spoken WAV bytes} for each line of content.VOICES."""
    return {"assets/" + line["file"]: Spoken(speak(line["words"], line["speaker"], line["speed"], line["pitch"]))
            for line in lines}
