#pragma once
// GIF pictures written by the tests themselves (Qt reads GIF but does not write it).
#include <QByteArray>
#include <QRgb>

#include <array>
#include <vector>

// A GIF of four colours written without compression worth the name: a clear code before every
// two pixels keeps every code three bits wide. Enough for Qt's reader, which writes no GIF.
inline QByteArray Gif(int largeur, int hauteur, const std::array<QRgb, 4>& palette, const std::vector<int>& pixels)
{
    QByteArray o = "GIF89a";
    const auto mot = [&o](int v) {
        o += char(v & 0xFF);
        o += char((v >> 8) & 0xFF);
    };
    mot(largeur);
    mot(hauteur);
    o += char(0x81); // global table of 4 colours
    o += char(0);
    o += char(0);
    for (QRgb c : palette) {
        o += char(qRed(c));
        o += char(qGreen(c));
        o += char(qBlue(c));
    }
    o += ',';
    mot(0);
    mot(0);
    mot(largeur);
    mot(hauteur);
    o += char(0);
    o += char(2); // minimum code size
    QByteArray donnees;
    quint32 tampon = 0;
    int bits = 0;
    const auto code = [&](int c) {
        tampon |= quint32(c) << bits;
        bits += 3;
        while (bits >= 8) {
            donnees += char(tampon & 0xFF);
            tampon >>= 8;
            bits -= 8;
        }
    };
    for (std::size_t k = 0; k < pixels.size(); ++k) {
        if (k % 2 == 0)
            code(4);
        code(pixels[k]);
    }
    code(5);
    if (bits > 0)
        donnees += char(tampon & 0xFF);
    for (int k = 0; k < donnees.size(); k += 255) {
        const QByteArray bloc = donnees.mid(k, 255);
        o += char(bloc.size());
        o += bloc;
    }
    o += char(0);
    o += ';';
    return o;
}
