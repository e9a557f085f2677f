// The 23-character form of the numbers of the native document. Its 15 significant digits are
// the exact decimal rounding of the double, ties to even, found with integer arithmetic: a = m 2^q
// is multiplied by 10^k = 5^k 2^k in 128-bit words, so that the fraction left past the 15th digit
// is known exactly, or (past 5^55, whose first 128 bits only are kept) known closely enough to
// tell which side of one half it lies, which the exact value can never be on.
#include "util/tavutil_fichier.h"
#include "util/tavutil_nombres.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using entier128 = unsigned __int128;

// 5^k for k = 0..cinqMax as T * 2^s with T < 2^128: exact (s = 0) up to k = 55; beyond, T holds
// the first 128 bits of 5^k, cut (not rounded).
struct TcinqPuissance {
    entier128 t;
    int s;
};
constexpr int cinqMax = 340;
constexpr std::array<TcinqPuissance, cinqMax + 1> cinqPuissances = [] {
    std::array<TcinqPuissance, cinqMax + 1> p{};
    constexpr int nbreMots = 13;        // 5^340 < 2^790
    std::uint64_t mots[nbreMots] = {1}; // 5^k, lowest word first
    for (int k = 0; k <= cinqMax; ++k) {
        int n = nbreMots;
        while (n > 1 && mots[n - 1] == 0)
            --n;
        const int bits = 64 * (n - 1) + std::bit_width(mots[n - 1]);
        const int s = std::max(bits - 128, 0);
        entier128 t = 0;
        for (int b = std::min(bits, 128) - 1; b >= 0; --b)
            t = t << 1 | (mots[(s + b) / 64] >> ((s + b) % 64) & 1);
        p[static_cast<std::size_t>(k)] = {t, s};
        std::uint64_t retenue = 0;
        for (auto& mot : mots) {
            const entier128 produit = static_cast<entier128>(mot) * 5 + retenue;
            mot = static_cast<std::uint64_t>(produit);
            retenue = static_cast<std::uint64_t>(produit >> 64);
        }
    }
    return p;
}();

// A number below 2^64 as its integer part and how its fraction compares with one half.
struct TpartieEntiere {
    std::uint64_t partie;
    int reste; // -1, 0 or +1: the fraction below, at or above one half
    bool nul;  // the fraction is zero
};

int Signe128(entier128 a, entier128 b)
{
    return (a > b) - (a < b);
}

// p / 2^t for 1 <= t <= 127.
TpartieEntiere DecaleEntier(entier128 p, int t)
{
    const entier128 un = 1;
    const entier128 fraction = p & ((un << t) - 1);
    return {static_cast<std::uint64_t>(p >> t), Signe128(fraction, un << (t - 1)), fraction == 0};
}

// (dessus * 2^64 + bas) / 2^t for 64 <= t <= 191.
TpartieEntiere DecaleTroisMots(entier128 dessus, std::uint64_t bas, int t)
{
    if (t == 64)
        return {static_cast<std::uint64_t>(dessus), Signe128(bas, std::uint64_t{1} << 63), bas == 0};
    TpartieEntiere r = DecaleEntier(dessus, t - 64);
    if (bas != 0) {
        r.nul = false;
        if (r.reste == 0)
            r.reste = 1;
    }
    return r;
}

// a * 10^k for a = m * 2^q (2^52 <= m < 2^53) and -27 <= k <= cinqMax, when it lies in
// [10^14, 10^16); false when the side of one half its fraction lies cannot be told.
bool DixPuissance(std::uint64_t m, int q, int k, TpartieEntiere& v)
{
    if (k < 0) {
        // a >= 10^15: divided by 5^-k, then by 2^-k.
        const auto cinq = static_cast<std::uint64_t>(cinqPuissances[static_cast<std::size_t>(-k)].t);
        const int s = q + k;
        const entier128 n = s >= 0 ? static_cast<entier128>(m) << s : m;
        const entier128 d = s >= 0 ? cinq : static_cast<entier128>(cinq) << -s;
        const entier128 reste = n % d;
        v = {static_cast<std::uint64_t>(n / d), Signe128(2 * reste, d), reste == 0};
        return true;
    }
    const TcinqPuissance& cinq = cinqPuissances[static_cast<std::size_t>(k)];
    const int t = -(q + k + cinq.s);
    if (k <= 27) {
        // 5^k < 2^63: the product is exact in 128 bits.
        const entier128 p = static_cast<entier128>(m) * static_cast<std::uint64_t>(cinq.t);
        v = t <= 0 ? TpartieEntiere{static_cast<std::uint64_t>(p << -t), -1, true} : DecaleEntier(p, t);
        return true;
    }
    // m * T in three words.
    const entier128 bas = static_cast<entier128>(m) * static_cast<std::uint64_t>(cinq.t);
    const entier128 haut = static_cast<entier128>(m) * static_cast<std::uint64_t>(cinq.t >> 64);
    const entier128 milieu = (bas >> 64) + static_cast<std::uint64_t>(haut);
    const entier128 dessus = ((haut >> 64) + (milieu >> 64)) << 64 | static_cast<std::uint64_t>(milieu);
    v = DecaleTroisMots(dessus, static_cast<std::uint64_t>(bas), t);
    if (cinq.s == 0)
        return true;
    // 5^k was cut: the exact value lies in [m T, m T + m) * 2^-t, never on an integer or a half.
    // Both ends must agree.
    const auto basFin = static_cast<std::uint64_t>(bas) + m;
    const TpartieEntiere fin = DecaleTroisMots(dessus + (basFin < m ? 1 : 0), basFin, t);
    v.nul = false;
    return v.reste != 0 && fin.partie == v.partie && fin.reste == v.reste;
}

} // namespace

bool QuinzeChiffres(double a, unsigned long long& chiffres, int& exposant)
{
    const auto bits = std::bit_cast<std::uint64_t>(a);
    const int e = static_cast<int>(bits >> 52 & 0x7FF);
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    int q = e - 1075;
    if (e != 0) {
        m |= std::uint64_t{1} << 52;
    } else if (m == 0) {
        chiffres = 0;
        exposant = 0;
        return true;
    } else {
        // Subnormal: the significand is shifted to take 53 bits like the others.
        const int z = 53 - std::bit_width(m);
        m <<= z;
        q = -1074 - z;
    }
    // floor(log10(2^(q+52))): the exponent of a, or the one below.
    exposant = ((q + 52) * 78913) >> 18;
    const int k = 14 - exposant;
    TpartieEntiere v;
    if (k < -27 || !DixPuissance(m, q, k, v))
        return false;
    if (v.partie >= 1000000000000000ULL) {
        // The exponent is the one above: the value divided by ten, from its last digit.
        const auto chiffre = static_cast<int>(v.partie % 10);
        v.reste = chiffre != 5 ? (chiffre > 5 ? 1 : -1) : (v.nul ? 0 : 1);
        v.partie /= 10;
        ++exposant;
    }
    chiffres = v.partie + (v.reste > 0 || (v.reste == 0 && (v.partie & 1)));
    if (chiffres == 1000000000000000ULL) {
        chiffres = 100000000000000ULL;
        ++exposant;
    }
    return true;
}

namespace {

// "00" to "99".
constexpr std::array<char, 200> pairesChiffres = [] {
    std::array<char, 200> p{};
    for (int i = 0; i < 100; ++i) {
        p[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        p[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return p;
}();

// The two digits of v (0..99) at p.
void DeuxChiffres(char* p, std::uint32_t v)
{
    std::memcpy(p, pairesChiffres.data() + 2 * v, 2);
}

} // namespace

void FormatReelFichier(double x, char* sortie)
{
    if (!std::isfinite(x)) {
        const char* mot = std::isnan(x) ? "Nan" : (x > 0 ? "+Inf" : "-Inf");
        const auto n = static_cast<int>(std::strlen(mot));
        std::memset(sortie, ' ', largeurReelFichier - n);
        std::memcpy(sortie + largeurReelFichier - n, mot, n);
        return;
    }
    // "1.23450000000000e+02": one digit, the point, 14 decimals, then the exponent, which is
    // written here with its sign and four digits.
    sortie[0] = std::signbit(x) && x != 0 ? '-' : ' ';
    x = std::min(std::abs(x), plusGrandReelQuinzeChiffres);
    unsigned long long m = 0;
    int exposant = 0;
    if (QuinzeChiffres(std::abs(x), m, exposant)) {
        // The first digit, the point, then six and eight digits two at a time.
        const auto haut = static_cast<std::uint32_t>(m / 100000000);
        const auto bas = static_cast<std::uint32_t>(m % 100000000);
        sortie[1] = static_cast<char>('0' + haut / 1000000);
        sortie[2] = '.';
        const std::uint32_t r = haut % 1000000;
        DeuxChiffres(sortie + 3, r / 10000);
        DeuxChiffres(sortie + 5, r / 100 % 100);
        DeuxChiffres(sortie + 7, r % 100);
        const std::uint32_t a = bas / 10000;
        const std::uint32_t b = bas % 10000;
        DeuxChiffres(sortie + 9, a / 100);
        DeuxChiffres(sortie + 11, a % 100);
        DeuxChiffres(sortie + 13, b / 100);
        DeuxChiffres(sortie + 15, b % 100);
    } else {
        char brut[32];
        const auto resultat =
            std::to_chars(brut, brut + sizeof brut, std::abs(x), std::chars_format::scientific, 14);
        const char* e = std::find(brut, resultat.ptr, 'e');
        std::from_chars(e + (e[1] == '+' ? 2 : 1), resultat.ptr, exposant);
        std::memcpy(sortie + 1, brut, 16);
    }
    sortie[17] = 'E';
    sortie[18] = exposant < 0 ? '-' : '+';
    const auto a = static_cast<std::uint32_t>(std::abs(exposant));
    DeuxChiffres(sortie + 19, a / 100);
    DeuxChiffres(sortie + 21, a % 100);
}
