#include "util/tavutil_reel_rapide.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace {

// The full conversion the readers fall back on: the first comma as a point, the sign apart.
bool Reference(std::string texte, double& x)
{
    for (char& c : texte)
        if (c == ',') {
            c = '.';
            break;
        }
    const bool negatif = !texte.empty() && texte[0] == '-';
    if (!texte.empty() && (texte[0] == '+' || texte[0] == '-'))
        texte.erase(0, 1);
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), x);
    if (erreur != std::errc() || fin != texte.data() + texte.size())
        return false;
    x = negatif ? -x : x;
    return true;
}

void Compare(const std::string& texte)
{
    SCOPED_TRACE(texte);
    double x = -1;
    const char* fin = reel_rapide::LitReel(texte.data(), texte.data() + texte.size(), x);
    if (fin == nullptr)
        return; // left to the full conversion
    ASSERT_EQ(fin, texte.data() + texte.size());
    double attendu = 0;
    ASSERT_TRUE(Reference(texte, attendu));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(x), std::bit_cast<std::uint64_t>(attendu))
        << x << " instead of " << attendu;
}

} // namespace

// Read the short way, a number is the correctly rounded one bit for bit; what cannot be read
// that way is left to the full conversion, never given wrong.
TEST(ReelRapide, LaValeurEstCelleDeLaConversionComplete)
{
    struct Cas {
        const char* texte;
        bool lu; // read here, not left to the full conversion
    };
    const Cas cas[] = {{"0", true},
                       {"-0", true},
                       {"0,0", true},
                       {"5.", true},
                       {".5", true},
                       {"-,5", true},
                       {"9007199254740992", true},
                       {"9007199254740993", true},
                       {"1e22", true},
                       {"1e23", true},
                       {"1E-0022", true},
                       {"1.5E-0040", true},
                       {"0.1000000000000000055511151231257827", true},
                       {"12345678901234567890123", true},
                       {"4.9e-324", true},
                       {"1,5e-30", true},
                       {"-0.00915531516", true},
                       {"0.00000000", true},
                       {"0.000000001", true},
                       {"0,0000000012345678901234567", true},
                       {"0.00000000000000001234567890123456789", true},
                       {"0.123456789012345678901234567890", true},
                       {"-0,00000000987654321098765432109876543", true},
                       {"+1e-30", true},
                       {"1e400", false},
                       {"1e-400", false},
                       {"", false},
                       {"-", false},
                       {".", false},
                       {"e5", false},
                       {"1e", false},
                       {"1e+", false},
                       {"0.0000000000000000000000000000000000000000000000000000000000000001", false}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        const std::string texte = c.texte;
        double x = 0;
        const char* fin = reel_rapide::LitReel(texte.data(), texte.data() + texte.size(), x);
        EXPECT_EQ(fin != nullptr, c.lu);
        Compare(texte);
    }
    double x = 0;
    const std::string suivi = "-2.5;7";
    EXPECT_EQ(reel_rapide::LitReel(suivi.data(), suivi.data() + suivi.size(), x), suivi.data() + 4);
    EXPECT_EQ(x, -2.5);

    // Digits of every length around 2^53, points and commas anywhere, zeros leading the fraction,
    // exponents around ±22 and near the ends of the doubles.
    std::mt19937_64 hasard(62);
    for (int i = 0; i < 300000; ++i) {
        std::string chiffres = std::to_string(hasard() >> (hasard() % 64));
        if (hasard() % 4 == 0)
            chiffres = std::to_string((std::uint64_t{1} << 53) + hasard() % 5 - 2);
        const char* signes[] = {"", "", "-", "+"};
        std::string texte = signes[hasard() % 4];
        const std::size_t point = hasard() % (chiffres.size() + 1);
        // Zeros before the first significant digit of a fraction ("0.000123").
        const std::string zeros(hasard() % 3 == 0 ? hasard() % 20 : 0, '0');
        texte += chiffres.substr(0, point) + (hasard() % 2 ? "." : ",") + zeros + chiffres.substr(point);
        if (hasard() % 2) {
            const int exposant =
                hasard() % 8 ? static_cast<int>(hasard() % 61) - 30 : static_cast<int>(hasard() % 701) - 350;
            texte += (hasard() % 2 ? "E" : "e") + std::to_string(exposant);
        }
        Compare(texte);
    }
}
