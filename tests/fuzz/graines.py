#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into graines/<target>/: typed examples of each
language and small files generated here (sounds, FITS streams; videos made by the ffmpeg
program). Run it again after changing the examples; it rewrites only the folders of the targets
it knows, so a target may also keep seeds typed by hand in a folder of its own."""
import math
import os
import shutil
import struct
import subprocess
import tempfile

ICI = os.path.dirname(os.path.abspath(__file__))


def ecrit(cible, graines):
    dossier = os.path.join(ICI, "graines", cible)
    shutil.rmtree(dossier, ignore_errors=True)
    os.makedirs(dossier)
    for nom, contenu in graines:
        if isinstance(contenu, str):
            contenu = contenu.encode("utf-8")
        with open(os.path.join(dossier, nom), "wb") as f:
            f.write(contenu)


def textes(prefixe, exemples):
    return [("%s-%03d" % (prefixe, i), t) for i, t in enumerate(exemples)]


# ---- Numbers, durations, dates, times and angles as typed in fields and cells

NOMBRES = [
    "3,14", "1.5e3", "-4.2E-7", "2k", "15m", "3µ", ",5", ".5", "E3", "1e400", "1e-400", "-0",
    "12°30'15\"", "12°30'15.5\"", "-12°30'", "12 30 15", "12°30''", "45°", "10:20:30",
    "2j3:04:05", "4:05", "1:02:03:04", "3600", "12j", "j", "::",
    "2020-01-02", "02/01/2020", "02/01/20 13:45", "13:45:10", "13:45:10.250", "2020-01-02T03:04:05",
    "31/02/2021", "25:61:61",
    "sqrt(2)*pi", "(2+3)^2", "2^-3", "1/0", "-(-(-1))", "2²", "10⁻³", "3*(4", "2**3", "1.2.3",
    "1,5+2,5", "ln(e)", "exp(710)", "((((((((((1))))))))))", "1e308*10",
    "12\n30\n15.5", "-0\n59\n59.999", "2147483647\n2147483647\n1e308", " \n\n",
]

# ---- Unit texts: first line, second line, and a value

UNITES = [
    "m\ns\n3.5", "km/h\nm/s", "kg.m/s2\ns", "kg·m/s²\nN", "1E3m\nmm", "mol/L\nL", "°C\nK", "dB\nHz",
    "rad/s\n°", "µF\nΩ", "j\nh", "min\ns", "ua\nan", "%\nppm", "N.m\nJ", "m^-2\ns⁻¹", "1E-130m\n1E+130m",
    "tr/min\nrad", "d:m:s\n°", "V/A\nohm", "kWh\nJ", "g/cm3\nkg/m3", "mmHg\nPa", "eV\nJ", "lx\ncd",
    "m2.kg/s3/A\nW/A", "Hz^3\ns^9", "m9\nm-9", "/s\n/", "m/s/s\nm.s^-2", "1E\nm^", "km²\nha",
    "mL\ncL", "bar\natm", "T\nWb/m2", "\n\n0", "m\ns\n1e300", "kg\ng\n-0.000123",
]

# ---- Expressions of the language and memos

EXPRESSIONS = [
    "2*t+x", "sin(2*pi*t)+exp(-t/tau)", "a*t^2+b*t+c", "a*exp(-b*t)", "IF(x<0,-x,x)",
    "IF((x<1) AND (y>=2),1,0)", "PIECEWISE(t<1,0,t<2,1,2)", "PW((t<1),0,PW(,,2))", "x[i-1]+MOY(x)",
    "DIFF(x,t)", "DIFF(x,t,3,7)", "DIFF2(x,t)", "INTG(x,t,0.25,0.75)", "INTGD(s,0,pi,sin(s))",
    "SOLVE(x^2-2,0,1)", "MOY(x)+SLOPE(x,t)", "POS(t,x,MAXI)", "ENV(x,x=0)", "LISSEC(x)+1",
    "FILTRE(x,1/(1+j*f))", "ABS(1/(1+j))", "RE(EXP(j*x))", "CRENEAU(t,1,0.5)", "TRIANGLE(t,1)",
    "GAUSS(t,0.1,2)", "BESSEL(1.5,1)", "CNP(5,2)", "PAGE(2)", "x(3)", "u(x)/x", "m*9.81*x",
    "sqrt(x^2+1)*m", "ln(t)+log(x)", "atan(x/t)", "x MOD 2", "NOISE(1)", "RAND(1)", "FACT(5)+GAMMA(2.5)",
    "todate(t)", "sinc(t)", "erf(x)", "-y/tau", "-x+k*y", "k*(x-y)", "y'+x", "Δt*2", "Npoints-1",
    "iPage", "i*t", "2²*x³", "x^0.5", "1/(t-t)", "10^400", "PHASE(x,t)", "FREQ(x)", "HARM(x,1,2)",
    "CORR(x,x)", "TCORR(x)", "EFF(x)", "STDEV(x)", "MAX(x*2)", "MIN(x)", "INIT(x)", "ORIGIN(x,t)",
]

MEMOS = [
    "v=DIFF(x,t)\na=DIFF(v,t)\nE=0.5*m*v^2_J",
    "x''=-k*x_m\nk=2",
    "q'=-q/tau_C\ntau=0.5",
    "u=u[i-1]+1\nw=2*u",
    "for k:=0 to Npoints-1 do begin\ns=s+x\nend",
    "for i=1 to 3 do\nz=i*t\nend",
    "' a comment\nv=d/t_m/s ' speed\nd=2*t_m",
    "a=(12.345 ±0.023)m\nb=a*2",
    "c=MOY(x)\nd=x-c\ne=STDEV(d)",
    "H=FILTRE(1/(1+j*f/10))\ng=FILTRE(x,H)",
    "y=SOLVE(s^2=2,1,2)",
    "p=PAGE(1)\nq=x(2)",
    "e=ENV(x)\nr=RMSINST(x)\nfi=FREQINST(x)",
    "n=x+NOISE(1)",
    "s=INTG(x,t)\nw=sqrt(s)",
    "x'=y\ny'=-x",
    "v=i*t\nw=v[i-1]*2",
    "k=2*3\nl=k+1_kg\nm2=l*m",
    "sin=2*t",
    "=2*t",
    "v'=",
    "a=2_rad\nb=30_°\nc=sin(a)+cos(b)",
]

INI = [
    "[Options]\nPrecision=4\nAngle=1\nFichier=C:\\Mes documents\\essai.tw3\n",
    "[A]\nx=1\n[a]\nx=2\ny=$1F\n[B]\nz=0x10\nb=0\n",
    "; comment\nbefore=section\n[S]\nno equals sign\n k = v \n=empty key\nk=\n",
    "\ufeff[Unicode]\nnom=μ·Ω\n",
    "[Latin]\nnom=\xe9t\xe9\n",
    "[x\n[]\n=\n[ ]\n a b = c = d \n",
    "[Nombres]\ngrand=99999999999\nneg=-2147483648\nhex=$FFFFFFFF\nreel=1,5\nreel2=1.5e3\nvide=\n",
    "[Fin sans retour]\nk=v",
    "[CRLF]\r\nk=v\r\n",
]

LIGNES = [
    "TAVINEXO WINDOWS 2.0\r\n&3 OPTIONS\r\n 1.50000000000000E+0002\r\n12\r\n1\r\n£0 FOURIER\r\n",
    "TAVINEXO WINDOWS\n Nan\n +Inf\n -Inf\n 1.00000000000000E-0026\n-7\n0\n",
    "TAVINEXO WINDOWS\r\n\xc2\xa30 FENETRE\r\n\x80\x81\x9f\xa4\xa5\xbc{|}~\r\n16777215\r\n",
    "Other program\n&99999999999 X\n&12 Y\n3.5\n",
    "TAVINEXO WINDOWS\n\n\n\r\n\r",
    "TAVINEXO WINDOWS\n2147483648\n-2147483649\n1e308\n1,5\n0x10\n",
]


def lignes_octets(texte):
    # The document lines are bytes: the typed text is taken as Latin-1 so every byte is possible.
    return texte.encode("latin-1") if all(ord(c) < 256 for c in texte) else texte.encode("utf-8")


# ---- Sounds

def wav(voies, bits, echantillons, frequence=8000, format_=1, chunk_avant=b"", taille_donnees=None,
        taille_fmt=16):
    octets_ech = bits // 8
    donnees = bytearray()
    for i in range(echantillons):
        for v in range(voies):
            x = math.sin(2 * math.pi * 440 * i / frequence + v)
            if format_ == 3:
                donnees += struct.pack("<f", x * 0.9)
            elif bits == 8:
                donnees += bytes([int(128 + 100 * x)])
            else:
                n = int(x * (2 ** (bits - 1) - 1))
                donnees += n.to_bytes(octets_ech, "little", signed=True)
    fmt = struct.pack("<HHIIHH", format_, voies, frequence, frequence * voies * octets_ech,
                      voies * octets_ech, bits)
    corps = b"WAVE" + b"fmt " + struct.pack("<I", taille_fmt) + fmt + chunk_avant
    corps += b"data" + struct.pack("<I", len(donnees) if taille_donnees is None else taille_donnees)
    corps += bytes(donnees)
    return b"RIFF" + struct.pack("<I", len(corps)) + corps


def bloc_avant_fmt(fichier):
    # A chunk of another kind between "WAVE" and "fmt ", as some recorders write.
    corps = fichier[12:]
    bloc = b"JUNK" + struct.pack("<I", 4) + b"\0\0\0\0"
    return b"RIFF" + struct.pack("<I", 4 + len(bloc) + len(corps)) + b"WAVE" + bloc + corps


SONS = [
    ("mono16", wav(1, 16, 200)),
    ("mono8", wav(1, 8, 150)),
    ("stereo16", wav(2, 16, 120)),
    ("stereo24", wav(2, 24, 80)),
    ("mono32", wav(1, 32, 64)),
    ("flottant32", wav(1, 32, 64, format_=3)),
    ("flottant-stereo", wav(2, 32, 40, format_=3)),
    ("rapide-192k", wav(1, 16, 1600, frequence=192000)),
    ("liste-avant-data", wav(1, 16, 50, chunk_avant=b"LIST" + struct.pack("<I", 8) + b"INFOabcd")),
    ("donnees-coupees", wav(1, 16, 100, taille_donnees=100000)),
    ("donnees-enormes", wav(2, 32, 10, taille_donnees=0xFFFFFFF0)),
    ("format-adpcm", wav(1, 16, 20, format_=2)),
    ("fmt-18", wav(1, 16, 20, taille_fmt=18)),
    ("entete-seule", wav(1, 16, 0)[:44]),
    ("sans-data", wav(1, 16, 10).replace(b"data", b"dat_")),
    ("bloc-avant-fmt", bloc_avant_fmt(wav(2, 32, 16, format_=3))),
]


# ---- FITS streams

def carte(texte):
    return texte.ljust(80)[:80]


def valeur(cle, v, note=None):
    t = cle.ljust(8) + "= " + str(v).rjust(20)
    if note:
        t += " / " + note
    return carte(t)


def entete(cartes):
    t = "".join(cartes) + carte("END")
    t += " " * (-len(t) % 2880)
    return t.encode("latin-1")


def donnees(bitpix, n):
    octets = bytearray()
    for i in range(n):
        x = math.sin(i / 5.0) * 100
        if bitpix == 8:
            octets += bytes([int(x + 128) & 0xFF])
        elif bitpix == 16:
            octets += struct.pack(">h", int(x * 100))
        elif bitpix == 32:
            octets += struct.pack(">i", int(x * 1e6))
        elif bitpix == 64:
            octets += struct.pack(">q", int(x * 1e12))
        elif bitpix == -32:
            octets += struct.pack(">f", x)
        else:
            octets += struct.pack(">d", x)
    octets += bytes(-len(octets) % 2880)
    return bytes(octets)


def fits(bitpix, axes, autres=(), remplissage=None):
    cartes = [valeur("SIMPLE", "T"), valeur("BITPIX", bitpix), valeur("NAXIS", len(axes))]
    cartes += [valeur("NAXIS%d" % (i + 1), n) for i, n in enumerate(axes)]
    cartes += list(autres)
    n = 1
    for a in axes:
        n *= a
    corps = donnees(bitpix, n if axes else 0) if remplissage is None else remplissage
    return entete(cartes) + corps


SPECTRE = [valeur("CRVAL1", 4000.5), valeur("CDELT1", 0.25), carte("CUNIT1  = 'Angstrom'"),
           carte("BUNIT   = 'ADU     '")]
CARTES_VARIEES = [
    carte("OBJECT  = 'M 31 ''Andromeda'''  / a name with quotes"),
    carte("DATE-OBS= '2020-01-02T03:04:05.678'"),
    carte("DATE    = '02/01/20'"),
    carte("TIME-OBS= '13:45:10'"),
    carte("RA      = '00 42 44.3'"),
    carte("DEC     = '+41 16 09'"),
    carte("EXPTIME =                 30.0 / seconds"),
    carte("FLAG    =                    T"),
    carte("COUNT   =                 $1F"),
    carte("COMMENT   a long text that goes on"),
    carte("HISTORY made by the seed script"),
    carte("LONGSTR = 'first part&'"),
    carte("CONTINUE  'second part'"),
    carte("        blank keyword card"),
]

FITS = [
    ("spectre-8", fits(8, [64], SPECTRE)),
    ("spectre-16-echelle", fits(16, [50], SPECTRE + [valeur("BSCALE", 0.5), valeur("BZERO", 32768)])),
    ("image-16x8-flottant", fits(-32, [16, 8], CARTES_VARIEES)),
    ("image-12x5-double", fits(-64, [12, 5], [valeur("BZERO", 1e10), valeur("BSCALE", -2)])),
    ("image-32", fits(32, [9, 7], [valeur("BZERO", 2147483648)])),
    ("image-64", fits(64, [20, 3])),
    ("cube-3-axes", fits(16, [4, 3, 2])),
    ("sans-axe", fits(8, [])),
    ("donnees-manquantes", fits(16, [100, 100], remplissage=b"")),
    ("deux-unites", fits(8, [4, 4, 4, 4, 4, 4, 4, 4, 4, 4], remplissage=b"") + fits(16, [30], SPECTRE)),
    ("bitpix-faux", fits(12, [10])),
    ("sans-end", entete([valeur("SIMPLE", "T")])[:2880].replace(b"END     ", b"ENDX    ")),
    ("xunits", fits(-32, [40], [carte("XUNITS  = 'nm'"), carte("YUNITS  = 'W/m2'"),
                                valeur("MINWAVE", 380), valeur("MAXWAVE", 780)])),
]

# ---- Ephemerides: VOTables of the web service and the text and Miriade listings

def votable(params, champs, lignes):
    corps = "".join("<vot:TR>" + "".join("<vot:TD>%s</vot:TD>" % c for c in l) + "</vot:TR>" for l in lignes)
    return ('<?xml version="1.0"?>\n<vot:VOTABLE><vot:RESOURCE>' + params + "<vot:TABLE>" + champs +
            "<vot:DATA><vot:TABLEDATA>" + corps + "</vot:TABLEDATA></vot:DATA></vot:TABLE></vot:RESOURCE>"
            "</vot:VOTABLE>")


CHAMPS_POLAIRES = ('<vot:FIELD name="Target" datatype="char"/><vot:FIELD name="Date" datatype="double"/>'
                   '<vot:FIELD name="Longitude" datatype="char" unit=\'"d:m:s"\'/>'
                   '<vot:FIELD name="RA" datatype="char" unit=\'"h:m:s"\'/>'
                   '<vot:FIELD name="Distance" datatype="double" unit="au"/><vot:FIELD name="N" datatype="int"/>')
VOTABLES = [
    ("polaire.xml", votable('<vot:PARAM ID="targetname" value="Mars"/><vot:PARAM ID="coordinates" value="ecl"/>',
                            CHAMPS_POLAIRES,
                            [["Mars", "2460374.5", "12 30 36", "2 14 30.5", "1.5", "3"],
                             ["Mars", "2460375.5", "-0 30 0", "2 30 00", "1.6", "4"]])),
    ("iso-xy.xml", votable("", '<vot:FIELD name="X" datatype="double"/><vot:FIELD name="Y" datatype="float"/>'
                               '<vot:FIELD name="Date" datatype="char"><vot:DESCRIPTION>ISO</vot:DESCRIPTION>'
                               '</vot:FIELD><vot:FIELD name="Rise Time" datatype="boolean"/>',
                           [["1", "2", "2024-03-05T12:00:00.5", "true"], ["3", "4", "2024-03-06", "false"]])),
    ("date-illisible.xml", votable("", '<vot:FIELD name="Date" datatype="double"/>', [["hier"]])),
    ("pas-votable.xml", '<?xml version="1.0"?><VOTABLE/>'),
    ("tronque.xml", votable("", CHAMPS_POLAIRES, [["a", "1"]])[:150]),
]

LISTINGS = [
    ("texte.txt", "Éphémérides du Corps du système solaire\nCorps : Mars\n"
                  "Système de coordonnées : héliocentrique, Sphériques, Astrométrique\nColonnes :\n"
                  "1 : Date\n2 : λ (deg)\n3 : β (deg)\n4 : Distance (au)\n5 : TT - UTC (s)\n$$SOE\n"
                  "2024-03-05T12:30:45.500 12°30'36\" 1.25 1.5 69\n"
                  "2024-03-06T00:30:45.000 \"-0 30 0\" 1.5 1.6 69\n"
                  "2024-03-07T12:30:45.000 123.456 1.75 1.7 69\ncourt\n"),
    ("miriade.txt", "# Miriade, Planetary_Theory INPOP, Time_Scale UTC\n"
                    "# Coordinates, targetType: asteroid, targetName: Ceres, frameCentre: geocentre\n"
                    "# Nb rows 3\ntarget,Date,RA (h:m:s),DEC (deg),Dobs (au),UTC,X (au)\n"
                    "c,2024-03-05T00:00:00.000,\"2 30 00\",10.5,2.5,\"12  5 30\",0.1\n"
                    "c,2024-03-06T00:00:00.000,\"2 31 00\",\"-0 30 0\",2.6,\"5 30\",0.1\n"
                    "c,2024-03-07T00:00:00.000,\"2 32 00\",10.7,2.7,1,0.1\n"),
    ("sans-debut.txt", "Éphémérides Héliocentre Corps du système solaire Sphériques Époque\n1 : Date\n"),
    ("accents.txt", "Ã‰phÃ©mÃ©rides Corps du systÃ¨me solaire SystÃ¨me de coordonnÃ©es HÃ©liocentre\n"
                    "Corps : Lune\n1 : Date\n2 : Longitude (deg)\n3 : DG (au)\n$$SOE\n"
                    "2024-01-01T00:00:00 1Â°2â€²3â€³ 1.0\n2024-01-02T00:00:00 2.5 1.1\n"
                    "2024-01-03T00:00:00 1.5°30' 1.2\n"),
]


# ---- Videos: a third of a second of the test pattern, 32 x 24 pixels at 10 frames a second, in the
# containers and codecs the video window meets most, made by the ffmpeg program

VIDEOS = [("testsrc-mpeg4.avi", "mpeg4", "yuv420p"), ("testsrc-mjpeg.mkv", "mjpeg", "yuvj420p"),
          ("testsrc-mpeg4.mp4", "mpeg4", "yuv420p"), ("testsrc-rawvideo.nut", "rawvideo", "yuv420p")]


def videos():
    graines = []
    with tempfile.TemporaryDirectory() as dossier:
        for nom, codec, pixels in VIDEOS:
            chemin = os.path.join(dossier, nom)
            subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                            "testsrc=duration=0.3:size=32x24:rate=10", "-c:v", codec, "-pix_fmt", pixels,
                            "-fflags", "+bitexact", "-flags:v", "+bitexact", chemin], check=True)
            with open(chemin, "rb") as f:
                graines.append((nom, f.read()))
    return graines


def main():
    ecrit("nombres", textes("nombre", NOMBRES))
    ecrit("unites", textes("unite", UNITES))
    ecrit("expression", textes("expression", EXPRESSIONS))
    ecrit("memo", textes("memo", MEMOS))
    ecrit("ini", [(n, lignes_octets(t)) for n, t in textes("ini", INI)])
    ecrit("lignes", [(n, lignes_octets(t)) for n, t in textes("document", LIGNES)])
    ecrit("wav", SONS)
    ecrit("fits", FITS)
    ecrit("spectre", FITS)
    ecrit("votable", VOTABLES)
    ecrit("ephemerides", LISTINGS)
    ecrit("video", videos())


if __name__ == "__main__":
    main()
