#pragma once
// The long recording the benchmarks of the user's actions work on: 20 s of sound at 48 kHz, 10^6
// rows of a time t, a tone with a slope x and a tone y (with a little noise), the expressions a
// user compiles on it and the model fitted to x; and the reference those actions are compared
// with, the CSV table of t, x and y read into three columns by a plain std::from_chars loop.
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
    return {QStringLiteral("p=x*y"), QStringLiteral("g=FILTRE(x,1/(1+j*f/2000))"),
            QStringLiteral("xm=MOY(x)"), QStringLiteral("ym=MAX(y)")};
}

inline QString Modele()
{
    return QStringLiteral("x=a*t+b");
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
    return {t, 0.3 * std::sin(2 * pi * 440 * t) + 2 * t + 0.05 * Bruit(r),
            0.2 * std::cos(2 * pi * 3000 * t) + 0.05 * Bruit(r + 7)};
}

// The CSV table: a names line, a units line, then the rows (about 34 MB).
inline bool EcritCsv(const QString& nom)
{
    std::FILE* f = std::fopen(nom.toLocal8Bit().constData(), "wb");
    if (f == nullptr)
        return false;
    std::fputs("t;x;y\r\ns;V;V\r\n", f);
    for (int i = 0; i < nbreLignes; ++i) {
        const Ligne l = Valeurs(i);
        std::fprintf(f, "%.8g;%.9g;%.9g\r\n", l.t, l.x, l.y);
    }
    return std::fclose(f) == 0;
}

// The reference: the CSV table read into three columns with a plain loop over its bytes, into
// memory of its own each time, as a program reading the file would.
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
        // The two lines of names and units.
        for (int l = 0; l < 2 && p < fin; ++p)
            l += *p == '\n';
        while (p < fin) {
            for (auto& c : lues) {
                double v = 0;
                p = std::from_chars(p, fin, v).ptr;
                c.push_back(v);
                while (p < fin && (*p == ';' || *p == '\r' || *p == '\n'))
                    ++p;
            }
        }
        for (int k = 0; k < 3; ++k)
            colonnes[k].swap(lues[k]);
    }
    std::vector<double> colonnes[3];
};

} // namespace enregistrement
