#!/usr/bin/env python3
"""Writes WAV files of every sample layout into the folder given, and the list of what a reader
must make of each (manifeste.txt), worked out here with numpy, independently of the program.

Layouts: words (containers) of 1 to 4 bytes, 8 to 32 valid bits, the samples at the high end of
their words (left) or at the low end with the sign carried up or zeros above (right), in the
extensible format (which tells the valid bits) and in the plain PCM format (whose block align
alone tells the words). Plain files without padding are written by the wave module.

Each line of the list: the file name, a tab, then either "valeurs", a tab, the left samples, a
tab, the right samples (space-separated, as the single-precision values a reader keeps), or
"refus", a tab and the message the reader must give.

Run by the tests with the system's python3 (numpy 1.24): python3 wav_reference.py FOLDER
"""
import os
import struct
import sys
import wave

import numpy as np

N = 64
TAUX = 48000
# The subformats of the extensible format: the format code, then the fixed tail of the audio
# subformat identifiers.
GUID_PCM = struct.pack("<IHH", 1, 0, 0x10) + bytes([0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71])
GUID_FLOTTANT = struct.pack("<IHH", 3, 0, 0x10) + bytes([0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71])


def signal(amplitude=1.0):
    """Two channels: a sine of peak 0.538 with a little of its third harmonic, and a cosine
    reaching full scale both ways."""
    k = np.arange(N)
    gauche = amplitude * (0.5 * np.sin(2 * np.pi * k / 16) + 0.038 * np.sin(6 * np.pi * k / 16 + 0.3))
    droite = amplitude * -np.cos(2 * np.pi * k / 32) * 1.0001
    return gauche, droite


def quantifie(x, bits):
    """The signed integers of `bits` bits nearest x times 2^(bits-1), held in the range."""
    echelle = 2.0 ** (bits - 1)
    return np.clip(np.rint(x * echelle), -echelle, echelle - 1).astype(np.int64)


def mots(q, octets, bits, cadrage):
    """The words of `octets` bytes holding the samples q of `bits` valid bits."""
    libres = 8 * octets - bits
    modulo = 1 << (8 * octets)
    if octets == 1:  # one-byte words hold unsigned samples
        u = q + (1 << (bits - 1))
        return (u << libres) if cadrage == "gauche" else u
    if cadrage == "gauche":
        return ((q % (1 << bits)) << libres) % modulo
    if cadrage == "droite-signe":
        return q % modulo
    return q % (1 << bits)


def octets_de(w, octets):
    return b"".join(int(v).to_bytes(octets, "little") for v in w)


def entrelace(a, b, octets):
    return b"".join(octets_de([x], octets) + octets_de([y], octets) for x, y in zip(a, b))


def riff(format_chunk, donnees):
    corps = b"WAVE" + b"fmt " + struct.pack("<I", len(format_chunk)) + format_chunk
    corps += b"data" + struct.pack("<I", len(donnees)) + donnees
    return b"RIFF" + struct.pack("<I", len(corps)) + corps


def format_pcm(code, bits, octets, voies=2):
    bloc = voies * octets
    return struct.pack("<HHIIHH", code, voies, TAUX, TAUX * bloc, bloc, bits)


def format_extensible(bits_mot, valides, octets, guid=GUID_PCM, voies=2):
    bloc = voies * octets
    return struct.pack("<HHIIHHHHI", 0xFFFE, voies, TAUX, TAUX * bloc, bloc, bits_mot, 22, valides, 3) + guid


def texte(v):
    return " ".join(repr(float(x)) for x in np.asarray(v, dtype=np.float32))


def main():
    dossier = sys.argv[1]
    lignes = []

    def ecrit(nom, contenu):
        with open(os.path.join(dossier, nom), "wb") as f:
            f.write(contenu)

    def valeurs(nom, contenu, g, d, bits):
        ecrit(nom, contenu)
        echelle = 2.0 ** (bits - 1)
        lignes.append("\t".join([nom, "valeurs", texte(g / echelle), texte(d / echelle)]))

    def refus(nom, contenu, message):
        ecrit(nom, contenu)
        lignes.append("\t".join([nom, "refus", message.replace("NOM", nom)]))

    gauche, droite = signal()
    for octets in (1, 2, 3, 4):
        for bits in (8, 12, 16, 20, 24, 32):
            if bits > 8 * octets or (octets == 1 and bits != 8):
                continue
            g, d = quantifie(gauche, bits), quantifie(droite, bits)
            cadrages = ("gauche",) if bits == 8 * octets else ("gauche", "droite-signe", "droite-zero")
            for cadrage in cadrages:
                donnees = entrelace(mots(g, octets, bits, cadrage), mots(d, octets, bits, cadrage), octets)
                nom = f"ext-{octets}o-{bits}b-{cadrage}.wav"
                valeurs(nom, riff(format_extensible(8 * octets, bits, octets), donnees), g, d, bits)
                # The plain format tells the sample size and, by its block align, the words.
                if bits % 8 == 0 and (bits == 8 * octets or bits > 8):
                    nom = f"pcm-{octets}o-{bits}b-{cadrage}.wav"
                    if bits == 8 * octets:
                        # Written by the wave module, as most programs write them.
                        chemin = os.path.join(dossier, nom)
                        with wave.open(chemin, "wb") as w:
                            w.setnchannels(2)
                            w.setsampwidth(octets)
                            w.setframerate(TAUX)
                            w.writeframes(donnees)
                        with open(chemin, "rb") as f:
                            contenu = f.read()
                        valeurs(nom, contenu, g, d, bits)
                    else:
                        valeurs(nom, riff(format_pcm(1, bits, octets), donnees), g, d, bits)

    # 32-bit floating-point samples, plain and extensible.
    flottants = entrelace(
        np.frombuffer(gauche.astype("<f4").tobytes(), dtype="<u4"),
        np.frombuffer(droite.astype("<f4").tobytes(), dtype="<u4"),
        4,
    )
    for nom, chunk in (
        ("pcm-flottant.wav", format_pcm(3, 32, 4)),
        ("ext-flottant.wav", format_extensible(32, 32, 4, GUID_FLOTTANT)),
    ):
        ecrit(nom, riff(chunk, flottants))
        lignes.append("\t".join([nom, "valeurs", texte(gauche), texte(droite)]))

    # The extensible format puts the valid bits at the high end: low bits that are not zero (left
    # there by a writer) are dropped, while the high bits are no sign carried up.
    g24, d24 = quantifie(gauche, 24), quantifie(droite, 24)
    rng = np.random.default_rng(5)
    bruit = rng.integers(1, 256, size=2 * N)
    donnees = entrelace(mots(g24, 4, 24, "gauche") | bruit[:N], mots(d24, 4, 24, "gauche") | bruit[N:], 4)
    valeurs("ext-4o-24b-bas-remplis.wav", riff(format_extensible(32, 24, 4), donnees), g24, d24, 24)

    # A quiet recording in steps of 256: its words fit both ends, 256 times apart.
    g24, d24 = quantifie(gauche / 300, 16) * 256, quantifie(droite / 300, 16) * 256
    for nom, chunk in (
        ("ext-4o-24b-ambigu.wav", format_extensible(32, 24, 4)),
        ("pcm-4o-24b-ambigu.wav", format_pcm(1, 24, 4)),
    ):
        refus(
            nom,
            riff(chunk, entrelace(mots(g24, 4, 24, "droite-signe"), mots(d24, 4, 24, "droite-signe"), 4)),
            "NOM: the 24-bit samples could sit at either end of their 4-byte words, which would give "
            "values 256 times apart; the file is not read. Save the sound again as plain PCM with a "
            "sound editor.",
        )
    # 20 valid bits of a 3-byte word, the same way: 16 times apart.
    g20, d20 = quantifie(gauche / 40, 16) * 16, quantifie(droite / 40, 16) * 16
    refus(
        "ext-3o-20b-ambigu.wav",
        riff(format_extensible(24, 20, 3), entrelace(mots(g20, 3, 20, "droite-signe"), mots(d20, 3, 20, "droite-signe"), 3)),
        "NOM: the 20-bit samples could sit at either end of their 3-byte words, which would give "
        "values 16 times apart; the file is not read. Save the sound again as plain PCM with a sound "
        "editor.",
    )
    # Plain 24-bit samples in 4-byte words whose every byte is used.
    refus(
        "pcm-4o-24b-plein.wav",
        riff(format_pcm(1, 24, 4), rng.integers(1, 256, size=8 * N, dtype=np.uint8).tobytes()),
        "NOM: no byte of the 4-byte words is left unused, so they do not hold 24-bit samples as the "
        "header says; the file is not read. Save the sound again as plain PCM with a sound editor.",
    )
    refus(
        "ext-2o-20b.wav",
        riff(format_extensible(16, 20, 2), bytes(4 * N)),
        "NOM: the header gives 20 valid bits to samples of 16 bits; the file is not read.",
    )
    refus(
        "ext-flottant-24b.wav",
        riff(format_extensible(32, 24, 4, GUID_FLOTTANT), flottants),
        "NOM: floating-point samples of 24 valid bits in 32 bits; only 32-bit floating-point samples "
        "are read.",
    )

    with open(os.path.join(dossier, "manifeste.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lignes) + "\n")


if __name__ == "__main__":
    main()
