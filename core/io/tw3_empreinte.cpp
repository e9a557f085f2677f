#include "io/tw3_empreinte.h"

#include "io/tw3_ecriture.h"

#include <QByteArrayView>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <utility>

namespace {

// A sum of 128 bits over a stream of bytes, the same however the stream is cut into pieces. It
// tells documents apart, not adversaries: a word costs a multiplication or two, so that a page of
// a million rows is summed in a few milliseconds. The words go in turn to four lanes that wait
// only on themselves, folded together at the end: one chain of multiplications made every word
// wait on the one before, which cost each open and each save a digest of several milliseconds.
class Tsomme {
public:
    void Ajoute(const char* octets, std::size_t n)
    {
        total_ += n;
        while (n > 0 && enCours_ > 0) {
            Octet(static_cast<unsigned char>(*octets++));
            --n;
        }
        // Word by word up to the first lane, then a word to each lane at a time.
        for (; n >= 8 && (mots_ % voies) != 0; n -= 8, octets += 8)
            Mot(Lu(octets));
        if (n >= 8 * voies) {
            // The lanes in registers for the run of whole rounds.
            std::uint64_t a0 = a_[0], a1 = a_[1], a2 = a_[2], a3 = a_[3];
            std::uint64_t b0 = b_[0], b1 = b_[1], b2 = b_[2], b3 = b_[3];
            const std::size_t tours = n / (8 * voies);
            for (std::size_t t = 0; t < tours; ++t, octets += 8 * voies) {
                MotDans(a0, b0, Lu(octets));
                MotDans(a1, b1, Lu(octets + 8));
                MotDans(a2, b2, Lu(octets + 16));
                MotDans(a3, b3, Lu(octets + 24));
            }
            a_[0] = a0, a_[1] = a1, a_[2] = a2, a_[3] = a3;
            b_[0] = b0, b_[1] = b1, b_[2] = b2, b_[3] = b3;
            mots_ += tours * voies;
            n -= tours * 8 * voies;
        }
        for (; n >= 8; n -= 8, octets += 8)
            Mot(Lu(octets));
        while (n-- > 0)
            Octet(static_cast<unsigned char>(*octets++));
    }
    void Ajoute(QByteArrayView octets) { Ajoute(octets.data(), static_cast<std::size_t>(octets.size())); }
    // The bytes begun go as a word of their own, so that the next ones start a word.
    void Aligne()
    {
        if (enCours_ > 0)
            Mot(reste_ | (std::uint64_t{0x80} << (8 * enCours_)));
        reste_ = 0;
        enCours_ = 0;
    }
    QByteArray Resultat()
    {
        Aligne();
        Mot(total_);
        std::uint64_t a = a_[0];
        std::uint64_t b = b_[0];
        for (std::size_t l = 1; l < voies; ++l) {
            MotDans(a, b, a_[l]);
            MotDans(a, b, b_[l]);
        }
        const std::uint64_t r[2] = {Melange(a ^ std::rotl(b, 17)), Melange(b + a)};
        return QByteArray(reinterpret_cast<const char*>(r), sizeof r);
    }

private:
    static constexpr std::size_t voies = 4;

    static std::uint64_t Lu(const char* octets)
    {
        std::uint64_t mot;
        std::memcpy(&mot, octets, 8);
        return mot;
    }
    void Octet(unsigned char c)
    {
        reste_ |= std::uint64_t{c} << (8 * enCours_);
        if (++enCours_ == 8) {
            Mot(reste_);
            reste_ = 0;
            enCours_ = 0;
        }
    }
    void Mot(std::uint64_t mot)
    {
        const std::size_t l = mots_++ % voies;
        MotDans(a_[l], b_[l], mot);
    }
    static void MotDans(std::uint64_t& a, std::uint64_t& b, std::uint64_t mot)
    {
        a = std::rotl((a ^ mot) * 0xff51afd7ed558ccdULL, 31);
        b = (std::rotl(b + mot * 0xc4ceb9fe1a85ec53ULL, 27) ^ a) * 0x9e3779b97f4a7c15ULL;
    }
    static std::uint64_t Melange(std::uint64_t x)
    {
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        x *= 0xc4ceb9fe1a85ec53ULL;
        return x ^ (x >> 33);
    }
    // Each lane starts elsewhere: words that only trade lanes give another sum.
    std::uint64_t a_[voies] = {0x243f6a8885a308d3ULL, 0xa4093822299f31d0ULL, 0x082efa98ec4e6c89ULL,
                               0x452821e638d01377ULL};
    std::uint64_t b_[voies] = {0x13198a2e03707344ULL, 0xbe5466cf34e90c6cULL, 0xc0ac29b7c97c50ddULL,
                               0x3f84d5b5b5470917ULL};
    std::uint64_t mots_ = 0;
    std::uint64_t reste_ = 0;
    int enCours_ = 0;
    std::uint64_t total_ = 0;
};

// What a section of the window's layout holds: whole numbers (the places and sizes of the
// windows, the widths of the table's columns), or the data cursors of the graph, which the
// document keeps as it keeps its windows' places: where the user looked.
enum class Tdisposition { aucune, entiers, curseurs };

// The lines of the data cursors' section: two records of eight lines, then the options.
constexpr int lignesCurseurs = 17;

// The head of a section of `n` lines of layout ("&5 FENETRE" in a window's block, "£n LARGEUR
// VAR" among the document's sections, "&17 CURSEUR" in the graph's block, its marker in one byte
// or in UTF-8) at the start of `ligne`: its kind and count. Only lines that the section's
// writer writes follow such a head (checked by LigneDeDisposition), so that no text of the
// document that merely looks like one is left out.
std::pair<Tdisposition, int> LignesDisposition(QByteArrayView ligne)
{
    constexpr std::pair<Tdisposition, int> aucune{Tdisposition::aucune, -1};
    qsizetype marqueur = 0;
    if (ligne.startsWith('&') || ligne.startsWith('\xA3'))
        marqueur = 1;
    else if (ligne.startsWith("\xC2\xA3"))
        marqueur = 2;
    else
        return aucune;
    const qsizetype blanc = ligne.indexOf(' ');
    if (blanc < marqueur + 1)
        return aucune;
    bool ok = false;
    const int n = ligne.sliced(marqueur, blanc - marqueur).toInt(&ok);
    if (!ok || n < 0)
        return aucune;
    const QByteArrayView motCle = ligne.sliced(blanc + 1);
    if (motCle == "FENETRE" || motCle == "LARGEUR VAR")
        return {Tdisposition::entiers, n};
    if (motCle == "CURSEUR" && n == lignesCurseurs && ligne.startsWith('&'))
        return {Tdisposition::curseurs, n};
    return aucune;
}

bool EstEntier(QByteArrayView ligne)
{
    bool ok = false;
    static_cast<void>(ligne.trimmed().toLongLong(&ok));
    return ok;
}

// A real as the file writes it, a missing or infinite one included.
bool EstReel(QByteArrayView ligne)
{
    const QByteArrayView l = ligne.trimmed();
    for (const char* mot : {"Nan", "+Inf", "-Inf", "Inf"})
        if (l.compare(QByteArrayView(mot), Qt::CaseInsensitive) == 0)
            return true;
    bool ok = false;
    static_cast<void>(l.toDouble(&ok));
    return ok;
}

// Line k of a layout section of that kind, as its writer writes it: a cursor's record holds
// three whole numbers, two reals, two whole numbers and a name; the options close the section.
bool LigneDeDisposition(Tdisposition genre, int k, QByteArrayView ligne)
{
    if (genre != Tdisposition::curseurs)
        return EstEntier(ligne);
    if (k >= 16)
        return EstEntier(ligne);
    switch (k % 8) {
    case 3:
    case 4:
        return EstReel(ligne);
    case 7:
        return true;
    default:
        return EstEntier(ligne);
    }
}

// Gives `ajoute` the bytes of the document in pieces, its layout sections left out.
template <typename Ajoute> void SansDispositionDans(QByteArrayView octets, const Ajoute& ajoute)
{
    qsizetype debut = 0;
    qsizetype i = 0;
    const qsizetype taille = octets.size();
    while (i < taille) {
        qsizetype fin = octets.indexOf('\n', i);
        fin = fin < 0 ? taille : fin + 1;
        QByteArrayView ligne = octets.sliced(i, fin - i);
        while (ligne.endsWith('\n') || ligne.endsWith('\r'))
            ligne.chop(1);
        const auto [genre, n] = LignesDisposition(ligne);
        if (n >= 0) {
            qsizetype j = fin;
            int lues = 0;
            while (lues < n && j < taille) {
                qsizetype f = octets.indexOf('\n', j);
                f = f < 0 ? taille : f + 1;
                if (!LigneDeDisposition(genre, lues, octets.sliced(j, f - j)))
                    break;
                j = f;
                ++lues;
            }
            if (lues == n) {
                ajoute(octets.sliced(debut, i - debut));
                debut = j;
                i = j;
                continue;
            }
        }
        i = fin;
    }
    ajoute(octets.sliced(debut, taille - debut));
}

// A value as the file would tell it: every NaN alike, and no sign on zero.
double ValeurEcrite(double x)
{
    if (std::isnan(x))
        return std::numeric_limits<double>::quiet_NaN();
    return x == 0 ? 0.0 : x;
}

// The last digest a save wrote, and the file it wrote; the window's thread alone reaches them.
struct TempreinteEcrite {
    QString nom;
    std::optional<TempreinteDocument> empreinte;
};

TempreinteEcrite& EmpreinteEcrite()
{
    static TempreinteEcrite ecrite;
    return ecrite;
}

} // namespace

std::optional<TempreinteDocument> PrendEmpreinteEcrite(const QString& nomFichier)
{
    TempreinteEcrite ecrite = std::exchange(EmpreinteEcrite(), {});
    if (ecrite.nom != nomFichier)
        return std::nullopt;
    return ecrite.empreinte;
}

void NoteEmpreinteEcrite(const QString& nomFichier, std::optional<TempreinteDocument> empreinte)
{
    EmpreinteEcrite() = {nomFichier, std::move(empreinte)};
}

QByteArray SansDisposition(QByteArrayView octets)
{
    QByteArray resultat;
    resultat.reserve(octets.size());
    SansDispositionDans(octets, [&](QByteArrayView morceau) { resultat.append(morceau); });
    return resultat;
}

TempreinteDocument EmpreinteInstantane(const TinstantaneTw3& instantane)
{
    Tsomme somme;
    const auto ajoute = [&](QByteArrayView morceau) { somme.Ajoute(morceau); };
    qsizetype debut = 0;
    for (const TsectionDifferee& section : instantane.sections) {
        SansDispositionDans(QByteArrayView(instantane.octets).sliced(debut, section.position - debut),
                            ajoute);
        debut = section.position;
        // The rows as the values that make them: their count, what an absent value reads as,
        // then each column as far as it goes.
        const int entete[2] = {section.lignes, static_cast<int>(section.NbreColonnes())};
        somme.Ajoute(reinterpret_cast<const char*>(entete), sizeof entete);
        somme.Ajoute(section.absent);
        for (std::size_t c = 0; c < section.NbreColonnes(); ++c) {
            const std::span<const double> v = section.Valeurs(c);
            const int taille = section.tailles[c];
            somme.Ajoute(reinterpret_cast<const char*>(&taille), sizeof taille);
            somme.Aligne();
            // The values as written, a few hundred at a time: the same bytes as one by one.
            constexpr std::size_t parPaquet = 512;
            double paquet[parPaquet];
            for (std::size_t debut = 0; debut < v.size(); debut += parPaquet) {
                const std::size_t n = std::min(parPaquet, v.size() - debut);
                for (std::size_t i = 0; i < n; ++i)
                    paquet[i] = ValeurEcrite(v[debut + i]);
                somme.Ajoute(reinterpret_cast<const char*>(paquet), n * sizeof(double));
            }
        }
    }
    SansDispositionDans(QByteArrayView(instantane.octets).sliced(debut), ajoute);
    return {somme.Resultat()};
}

std::optional<TempreinteDocument> EmpreinteDocument()
{
    // The name only places attached files, which a copy leaves where they are. The rows are read
    // where they stand: the digest is taken before the document can change, and a copy of every
    // column cost a save more than writing it.
    const std::unique_ptr<TinstantaneTw3> instantane =
        InstantaneTw3(QStringLiteral("empreinte.tw3"), TlignesInstantane::empruntees);
    if (!instantane)
        return std::nullopt;
    return EmpreinteInstantane(*instantane);
}
