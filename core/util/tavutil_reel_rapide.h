#pragma once
// The short way to the exact value of a decimal number of a data file, for the readers of long
// tables: a sign, digits with a point or a comma as the decimal separator, a signed exponent.
// When the significant digits make an integer of at most 2^53 and the decimal exponent lies
// within ±22, both the integer and the power of ten are exact doubles, and one IEEE
// multiplication or division rounds their product once, to nearest: the value is the correctly
// rounded one, bit for bit what a full conversion gives. Other numbers go to std::from_chars,
// straight from the file's bytes when they have a point; overflow, underflow and numbers of 64
// bytes or more are left to the caller's full conversion.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace reel_rapide {

inline constexpr std::array<double, 23> puissancesDix = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Eight decimal digits at p (eight bytes readable) as their value; false when one is no digit.
inline bool HuitChiffres(const char* p, std::uint64_t& v)
{
    if constexpr (std::endian::native != std::endian::little) {
        return false;
    } else {
        std::uint64_t mot = 0;
        std::memcpy(&mot, p, 8);
        if ((((mot + 0x4646464646464646) | (mot - 0x3030303030303030)) & 0x8080808080808080) != 0)
            return false;
        mot -= 0x3030303030303030;
        mot = mot * 10 + (mot >> 8);
        v = ((mot & 0x000000FF000000FF) * (100 + (1000000ULL << 32)) +
             ((mot >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32))) >>
            32;
        return true;
    }
}

// The decimal digits of v below 10^8, none for 0.
inline int NbreChiffres(std::uint64_t v)
{
    return (v >= 1) + (v >= 10) + (v >= 100) + (v >= 1000) + (v >= 10000) + (v >= 100000) + (v >= 1000000) +
           (v >= 10000000);
}

// The number of bytes [debut, fin) read by std::from_chars, which takes neither a "+" nor a
// comma; false when it says the value is out of range. Kept out of the readers' loops.
[[gnu::noinline]] inline bool LitReelComplet(const char* debut, const char* fin, bool virgule, double& x)
{
    const char* nombre = *debut == '+' ? debut + 1 : debut;
    char copie[64];
    const auto n = static_cast<std::size_t>(fin - nombre);
    if (virgule) {
        std::memcpy(copie, nombre, n);
        *std::find(copie, copie + n, ',') = '.';
        nombre = copie;
    }
    double v = 0;
    const auto [finLu, erreur] = std::from_chars(nombre, nombre + n, v);
    if (erreur != std::errc() || finLu != nombre + n)
        return false;
    x = v;
    return true;
}

// Reads the number that starts at debut (and ends before fin) into x; gives the first byte past
// it. Null when no number starts there or when it cannot be read this way: the caller then
// converts the same bytes the full way. Without virguleDecimale a comma ends the number (it
// separates the fields of the line) rather than starting its fraction.
inline const char* LitReel(const char* debut, const char* fin, double& x, bool virguleDecimale = true)
{
    const char* p = debut;
    bool negatif = false;
    if (p < fin && (*p == '+' || *p == '-'))
        negatif = *p++ == '-';
    std::uint64_t w = 0;
    int significatifs = 0;
    int exposant = 0;
    const char* chiffres = p;
    for (; p < fin && static_cast<unsigned char>(*p - '0') <= 9; ++p) {
        if (w == 0 && *p == '0')
            continue; // a leading zero
        if (++significatifs <= 19)
            w = w * 10 + static_cast<unsigned>(*p - '0');
    }
    std::ptrdiff_t nbreChiffres = p - chiffres;
    bool virgule = false;
    if (p < fin && (*p == '.' || (virguleDecimale && *p == ','))) {
        virgule = *p == ',';
        const char* fraction = ++p;
        // The fractions of long tables and native documents, eight digits at a time. Before the
        // first significant digit ("0.00123456"), the zeros of the eight count only in the
        // exponent: the significant digits are those of their value.
        std::uint64_t huit = 0;
        while (significatifs <= 11 && fin - p >= 8 && HuitChiffres(p, huit)) {
            significatifs = w != 0 ? significatifs + 8 : NbreChiffres(huit);
            w = w * 100000000 + huit;
            exposant -= 8;
            p += 8;
        }
        for (; p < fin && static_cast<unsigned char>(*p - '0') <= 9; ++p) {
            if (w == 0 && *p == '0') {
                --exposant;
                continue;
            }
            if (++significatifs <= 19) {
                w = w * 10 + static_cast<unsigned>(*p - '0');
                --exposant;
            }
        }
        nbreChiffres += p - fraction;
    }
    if (nbreChiffres == 0)
        return nullptr;
    if (p < fin && (*p == 'e' || *p == 'E')) {
        ++p;
        bool exposantNegatif = false;
        if (p < fin && (*p == '+' || *p == '-'))
            exposantNegatif = *p++ == '-';
        const char* chiffresExposant = p;
        int e = 0;
        for (; p < fin && static_cast<unsigned char>(*p - '0') <= 9; ++p)
            e = e > 100000 ? e : e * 10 + (*p - '0');
        if (p == chiffresExposant)
            return nullptr;
        exposant += exposantNegatif ? -e : e;
    }
    if (p - debut >= 64)
        return nullptr;
    if (significatifs <= 19 && w <= (std::uint64_t{1} << 53) && exposant >= -22 && exposant <= 22) {
        const auto m = static_cast<double>(w);
        const double v = exposant < 0 ? m / puissancesDix[static_cast<std::size_t>(-exposant)]
                                      : m * puissancesDix[static_cast<std::size_t>(exposant)];
        x = negatif ? -v : v;
        return p;
    }
    return LitReelComplet(debut, p, virgule, x) ? p : nullptr;
}

} // namespace reel_rapide
