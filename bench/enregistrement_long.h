#pragma once
// The long recording the benchmarks of the user's actions work on: 20 s of sound at 48 kHz, 10^6
// rows of a time t, a tone over a parabola x and a hum y (each with a little noise), the
// expressions a user compiles on it (a derivative, a modulus, a smoothing and a low-pass filter)
// and the parabola fitted to x; and the reference those actions are compared with, the CSV table of
// t, x and y read into three columns by a plain std::from_chars loop.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace enregistrement {

constexpr int nbreLignes = 1000000;

inline QStringList Memo()
{
    return {QStringLiteral("v=diff(x,t)"), QStringLiteral("z=sqrt(x^2+y^2)"), QStringLiteral("s=lisse(x)"),
            QStringLiteral("w=filter(x,1/(1+j*f/1000))")};
}

inline QString Modele()
{
    return QStringLiteral("x=a*t^2+b*t+c");
}

// Reproducible noise in [-1, 1).
inline double Bruit(std::uint32_t i)
{
    std::uint32_t x = i * 2654435761u ^ 0x9e3779b9u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    return (x & 0xffffff) / double(1 << 23) - 1;
}

struct Ligne {
    double t, x, y;
};

inline Ligne Valeurs(int i)
{
    constexpr double pi = 3.141592653589793;
    const auto r = static_cast<std::uint32_t>(i);
    const double t = i / 48000.0;
    return {t, 0.5 * std::sin(2 * pi * 440 * t) + 2 * t * t + 0.05 * Bruit(r),
            0.3 * std::cos(2 * pi * 50 * t) + 0.05 * Bruit(r + 7)};
}

// The CSV table as a recorder writes it: a names line, then the rows, comma-separated, nine
// significant digits (about 34 MB).
inline bool EcritCsv(const QString& nom)
{
    std::FILE* f = std::fopen(nom.toLocal8Bit().constData(), "wb");
    if (f == nullptr)
        return false;
    std::fputs("t,x,y\n", f);
    for (int i = 0; i < nbreLignes; ++i) {
        const Ligne l = Valeurs(i);
        std::fprintf(f, "%.9g,%.9g,%.9g\n", l.t, l.x, l.y);
    }
    return std::fclose(f) == 0;
}

// The reference: the CSV table read into three columns with a plain loop over its bytes, into
// memory of its own each time, as a program reading the file would. Fields end at a comma, a
// semicolon, a tab, a blank or the end of the line; a line that does not start with a number
// (the names, the units) is skipped, and a field that is no number reads as NaN.
class LectureBoucle {
public:
    void Lit(const QString& nom)
    {
        std::FILE* f = std::fopen(nom.toLocal8Bit().constData(), "rb");
        if (f == nullptr)
            return;
        std::fseek(f, 0, SEEK_END);
        std::vector<char> octets(static_cast<std::size_t>(std::ftell(f)));
        std::fseek(f, 0, SEEK_SET);
        octets.resize(std::fread(octets.data(), 1, octets.size(), f));
        std::fclose(f);
        std::vector<double> lues[3];
        const char* p = octets.data();
        const char* const fin = p + octets.size();
        const auto separateur = [](char c) { return c == ',' || c == ';' || c == '\t' || c == ' '; };
        const auto finLigne = [](char c) { return c == '\n' || c == '\r'; };
        while (p < fin) {
            if (finLigne(*p)) {
                ++p;
                continue;
            }
            const bool nombre = (*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.';
            if (!nombre) {
                while (p < fin && !finLigne(*p))
                    ++p;
                continue;
            }
            for (auto& c : lues) {
                double v = std::nan("");
                const char* champ = p;
                while (p < fin && !separateur(*p) && !finLigne(*p))
                    ++p;
                std::from_chars(champ, p, v);
                c.push_back(v);
                if (p < fin && separateur(*p))
                    ++p;
            }
            while (p < fin && !finLigne(*p))
                ++p;
        }
        for (int k = 0; k < 3; ++k)
            colonnes[k].swap(lues[k]);
    }
    std::vector<double> colonnes[3];
};

} // namespace enregistrement
