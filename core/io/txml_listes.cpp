#include "io/txml_listes.h"

#include "util/pages_larges.h"
#include "util/tavutil_fichier.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_texte.h"
#include "util/travail_long.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr int chiffresReelPoint = 15;

// A token of a number list in the plain form the writer gives: read without going through a text
// object. False for any other form, which TexteVersReel then reads.
template <typename Caractere> bool LitReelSimple(const Caractere* debut, qsizetype n, double& x)
{
    if (n <= 0 || n > 64)
        return false;
    char ascii[64];
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = static_cast<char32_t>(debut[i]);
        const bool permis = (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+';
        if (!permis)
            return false;
        ascii[i] = static_cast<char>(c);
    }
    // A leading "+" and the words "inf" and "nan" are read by TexteVersReel as it reads them.
    if (ascii[0] == '+')
        return false;
    const auto [fin, erreur] = std::from_chars(ascii, ascii + n, x);
    return erreur == std::errc() && fin == ascii + n;
}

template <typename Caractere> double ReelDe(const Caractere* debut, qsizetype n)
{
    double x = 0;
    if (LitReelSimple(debut, n, x))
        return x;
    if constexpr (sizeof(Caractere) == 1)
        return ReelListe(QString::fromLatin1(reinterpret_cast<const char*>(debut), n));
    else
        return ReelListe(QStringView(debut, n));
}

// The kinds of byte in a number list: the blanks between items, the characters of the plain
// number form, and any other.
enum class Tsorte : unsigned char { blanc, chiffre, autre };

constexpr std::array<Tsorte, 256> sortesOctets = [] {
    std::array<Tsorte, 256> sortes{};
    for (int c = 0; c < 256; ++c) {
        const bool chiffre = c >= '0' && c <= '9';
        const bool permis = chiffre || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+';
        const Tsorte sorte = c <= ' ' ? Tsorte::blanc : permis ? Tsorte::chiffre : Tsorte::autre;
        sortes[static_cast<std::size_t>(c)] = sorte;
    }
    return sortes;
}();

// The bytes of a list, the form of each item told as its end is sought: the items in the plain
// form are converted where they stand, in one pass over the text.
void Decoupe(const char* texte, qsizetype n, std::vector<double>& valeurs)
{
    const auto sorte = [texte](qsizetype p) { return sortesOctets[static_cast<unsigned char>(texte[p])]; };
    qsizetype p = 0;
    while (p < n) {
        if ((valeurs.size() & 4095) == 0)
            PermetEvenements();
        while (p < n && sorte(p) == Tsorte::blanc)
            ++p;
        const qsizetype debut = p;
        bool simple = true;
        for (; p < n; ++p) {
            const Tsorte s = sorte(p);
            if (s == Tsorte::blanc)
                break;
            simple = simple && s == Tsorte::chiffre;
        }
        if (p == debut)
            continue;
        double x = 0;
        if (simple && p - debut <= 64 && texte[debut] != '+') {
            const auto [fin, erreur] = std::from_chars(texte + debut, texte + p, x);
            if (erreur == std::errc() && fin == texte + p) {
                valeurs.push_back(x);
                continue;
            }
        }
        valeurs.push_back(ReelDe(texte + debut, p - debut));
    }
}

template <typename Caractere> void Decoupe(const Caractere* texte, qsizetype n, std::vector<double>& valeurs)
{
    qsizetype p = 0;
    while (p < n) {
        // The numbers go to a list of their own: the document stays as it was meanwhile.
        if ((valeurs.size() & 4095) == 0)
            PermetEvenements();
        while (p < n && static_cast<char32_t>(texte[p]) <= U' ')
            ++p;
        const qsizetype debut = p;
        while (p < n && static_cast<char32_t>(texte[p]) > U' ')
            ++p;
        if (p > debut)
            valeurs.push_back(ReelDe(texte + debut, p - debut));
    }
}

// Room for every item a list of `longueur` characters can hold (one character and a blank each):
// a column of a million numbers comes without being copied as it grows, and the room it does not
// use is never touched. Laid on huge pages where the system offers them.
void PrepareValeurs(std::vector<double>& valeurs, qsizetype longueur)
{
    const std::size_t voulu = valeurs.size() + static_cast<std::size_t>(longueur) / 2 + 1;
    if (voulu <= valeurs.capacity())
        return;
    valeurs.reserve(std::max(voulu, valeurs.capacity() + valeurs.capacity() / 2));
    const std::size_t libres = valeurs.capacity() - valeurs.size();
    ConseillePagesLarges(valeurs.data() + valeurs.size(), libres * sizeof(double));
}

} // namespace

int FormeReelPoint(double x, char* sortie)
{
    const auto copie = [sortie](const char* mot) {
        const auto n = static_cast<int>(std::strlen(mot));
        std::memcpy(sortie, mot, static_cast<std::size_t>(n));
        return n;
    };
    if (std::isnan(x))
        return copie("NAN");
    if (std::isinf(x))
        return copie(x > 0 ? "INF" : "-INF");
    if (x == 0)
        return copie("0");
    x = std::copysign(std::min(std::fabs(x), plusGrandReelQuinzeChiffres), x);
    // The 15 significant digits, then the power of ten of the first. The integer arithmetic of
    // the native document's numbers gives them; the general formatter only the few it cannot, at
    // several times the cost, which was most of the writing of a long column.
    char chiffres[chiffresReelPoint];
    int exposant = 0;
    unsigned long long entier = 0;
    if (QuinzeChiffres(std::fabs(x), entier, exposant)) {
        for (int i = chiffresReelPoint - 1; i >= 0; --i, entier /= 10)
            chiffres[i] = static_cast<char>('0' + entier % 10);
    } else {
        // "d.dddddddddddddde±x".
        char brut[40];
        const auto resultat = std::to_chars(brut, brut + sizeof brut, std::fabs(x),
                                            std::chars_format::scientific, chiffresReelPoint - 1);
        const char* e = std::find(brut, resultat.ptr, 'e');
        std::from_chars(e + (e[1] == '+' ? 2 : 1), resultat.ptr, exposant);
        int k = 0;
        for (const char* c = brut; c < e; ++c)
            if (*c != '.')
                chiffres[k++] = *c;
    }
    int nc = chiffresReelPoint;
    while (nc > 1 && chiffres[nc - 1] == '0')
        --nc;
    int n = 0;
    if (x < 0)
        sortie[n++] = '-';
    if (exposant >= -5 && exposant < chiffresReelPoint) {
        if (exposant >= 0) {
            for (int i = 0; i <= exposant; ++i)
                sortie[n++] = i < nc ? chiffres[i] : '0';
            if (nc > exposant + 1) {
                sortie[n++] = '.';
                for (int i = exposant + 1; i < nc; ++i)
                    sortie[n++] = chiffres[i];
            }
        } else {
            sortie[n++] = '0';
            sortie[n++] = '.';
            for (int i = 0; i < -exposant - 1; ++i)
                sortie[n++] = '0';
            for (int i = 0; i < nc; ++i)
                sortie[n++] = chiffres[i];
        }
        return n;
    }
    sortie[n++] = chiffres[0];
    if (nc > 1) {
        sortie[n++] = '.';
        for (int i = 1; i < nc; ++i)
            sortie[n++] = chiffres[i];
    }
    sortie[n++] = 'E';
    if (exposant < 0)
        sortie[n++] = '-';
    const auto fin = std::to_chars(sortie + n, sortie + largeurReelPoint, std::abs(exposant));
    return static_cast<int>(fin.ptr - sortie);
}

void AjouteListeNombres(QByteArray& texte, const double* valeurs, int n)
{
    if (n <= 0)
        return;
    // The numbers are formed in the array's own room, made for the longest of them and cut to
    // what they took: an append per number cost as much as forming it.
    const qsizetype debut = texte.size();
    texte.resize(debut + static_cast<qsizetype>(n) * (largeurReelPoint + 1));
    char* const premier = texte.data() + debut;
    char* p = premier;
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            *p++ = ' ';
        p += FormeReelPoint(valeurs[i], p);
    }
    texte.resize(debut + (p - premier));
}

double ReelListe(QStringView item)
{
    if (item == u"INF" || item == u"+INF")
        return std::numeric_limits<double>::infinity();
    if (item == u"-INF")
        return -std::numeric_limits<double>::infinity();
    return TexteVersReel(item.toString());
}

void LitListeNombres(QByteArrayView texte, std::vector<double>& valeurs)
{
    PrepareValeurs(valeurs, texte.size());
    Decoupe(texte.data(), texte.size(), valeurs);
}

void LitListeNombres(QStringView texte, std::vector<double>& valeurs)
{
    PrepareValeurs(valeurs, texte.size());
    Decoupe(texte.utf16(), texte.size(), valeurs);
}

QString TexteListe(const QStringList& lignes)
{
    return TexteDelimite(lignes, u'\r');
}

QString TexteListeCellules(const QStringList& cellules)
{
    return TexteListe(cellules);
}

QStringList LignesListe(const QString& texte)
{
    return DecoupeTexteDelimite(texte, u'\r');
}
