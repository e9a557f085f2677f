// The line machinery of the table importers: the file in memory, the fields of a line, their
// cleaning and classification, the analysis of header fields and the folding of titles.
#include "io/csv_etat.h"

#include "model/nom_lu.h"
#include "util/erreurs.h"
#include "util/nan.h"
#include "util/pages_larges.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_nombres_interne.h"
#include "util/tavutil_reel_rapide.h"
#include "util/tavutil_texte.h"

#include <QDate>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// "Ã": the first byte of the accented letters of UTF-8 text read as 8-bit text; "â": that of
// the primes.
constexpr char16_t aTilde = u'\u00C3';
constexpr char16_t aCirconflexe = u'\u00E2';

bool EstCaractereNombreCSV(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'"':
    case u'\'':
    case u'+':
    case u',':
    case u'-':
    case u'.':
    case u'/':
    case u':':
    case u'E':
    case u'T':
    case u'e':
    case u'\u00B0':
    // The blanks a spreadsheet groups the digits of a number with.
    case u'\u00A0':
    case u'\u202F':
        return true;
    default:
        return c >= u'0' && c <= u'9';
    }
}

bool EstCaractereUniteCSV(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'1' && u <= u'3') || u == u'%' ||
           u == u'-' || u == u'.' || u == u'/' || u == u'\u00B0';
}

// Classification of one cleaned field: a number field (every character a number character, or
// "NAN", "INF"), and whether it holds a digit.
struct Tclasse {
    bool nombre;
    bool chiffre;
};

Tclasse ClasseChamp(QStringView s)
{
    bool chiffre = false;
    bool nombre = true;
    for (const QChar c : s) {
        if (!EstCaractereNombreCSV(c)) {
            nombre = false;
            break;
        }
        chiffre = chiffre || (c >= u'0' && c <= u'9');
    }
    if (!nombre && s.size() == 3 &&
        (s.compare(u"NAN", Qt::CaseInsensitive) == 0 || s.compare(u"INF", Qt::CaseInsensitive) == 0))
        nombre = true;
    // An ISO date and time in universal time ("2024-03-05T10:20:30Z") is a value, not a word.
    if (!nombre && s.size() > 1 && s.back() == u'Z' && s.contains(u'T') && s.contains(u':'))
        return ClasseChamp(s.chopped(1));
    return {nombre, chiffre};
}

// The bytes equal to c in [p, fin), eight at a time: a table of a million short rows is counted
// in a few milliseconds, where a byte-by-byte count took a tenth of its import.
qint64 CompteOctet(const char* p, const char* fin, char c)
{
    constexpr std::uint64_t uns = 0x0101010101010101ULL;
    constexpr std::uint64_t bas = 0x7F7F7F7F7F7F7F7FULL;
    const std::uint64_t motif = uns * static_cast<unsigned char>(c);
    qint64 n = 0;
    while (fin - p >= 8) {
        // Up to 255 words summed byte by byte before their sum is gathered.
        std::uint64_t sommes = 0;
        for (int k = 0; k < 255 && fin - p >= 8; ++k, p += 8) {
            std::uint64_t mot;
            std::memcpy(&mot, p, 8);
            mot ^= motif;
            // The high bit of each byte that was c (now zero), and of no other.
            sommes += (~(((mot & bas) + bas) | mot) & ~bas) >> 7;
        }
        constexpr std::uint64_t pairs = 0x00FF00FF00FF00FFULL;
        const std::uint64_t paires = (sommes & pairs) + ((sommes >> 8) & pairs);
        n += static_cast<qint64>((paires * 0x0001000100010001ULL) >> 48);
    }
    for (; p < fin; ++p)
        n += *p == c;
    return n;
}

// The line feeds and the carriage returns in [p, fin), and the bits of all its bytes or-ed into
// hauts, in one pass: each piece of a long file is loaded once rather than once for its check
// and once for each count.
std::array<qint64, 2> CompteSauts(const char* p, const char* fin, std::uint64_t& hauts)
{
    constexpr std::uint64_t uns = 0x0101010101010101ULL;
    constexpr std::uint64_t bas = 0x7F7F7F7F7F7F7F7FULL;
    constexpr std::uint64_t motifLF = uns * static_cast<unsigned char>('\n');
    constexpr std::uint64_t motifCR = uns * static_cast<unsigned char>('\r');
    constexpr std::uint64_t pairs = 0x00FF00FF00FF00FFULL;
    const auto somme = [](std::uint64_t octets) {
        const std::uint64_t paires = (octets & pairs) + ((octets >> 8) & pairs);
        return static_cast<qint64>((paires * 0x0001000100010001ULL) >> 48);
    };
    std::uint64_t ou = 0;
    qint64 lf = 0, cr = 0;
    while (fin - p >= 8) {
        std::uint64_t sommesLF = 0, sommesCR = 0;
        for (int k = 0; k < 255 && fin - p >= 8; ++k, p += 8) {
            std::uint64_t mot;
            std::memcpy(&mot, p, 8);
            ou |= mot;
            const std::uint64_t l = mot ^ motifLF;
            const std::uint64_t c = mot ^ motifCR;
            sommesLF += (~(((l & bas) + bas) | l) & ~bas) >> 7;
            sommesCR += (~(((c & bas) + bas) | c) & ~bas) >> 7;
        }
        lf += somme(sommesLF);
        cr += somme(sommesCR);
    }
    for (; p < fin; ++p) {
        ou |= static_cast<unsigned char>(*p);
        lf += *p == '\n';
        cr += *p == '\r';
    }
    hauts |= ou;
    return {lf, cr};
}

// Text of several bytes a character, decoded whole: UTF-16 (marked, or ASCII with its NUL
// bytes) and valid UTF-8 with non-ASCII characters. A null text for text of one byte a character.
QString DecodeLarge(const QByteArray& octets)
{
    const auto* u = reinterpret_cast<const unsigned char*>(octets.constData());
    const qsizetype n = octets.size();
    if (n >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF)
        return QString::fromUtf8(octets.constData() + 3, n - 3);
    auto utf16 = [&](qsizetype debut, bool bigEndian) {
        QStringDecoder d(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                         QStringConverter::Flag::Stateless);
        QString t = d(QByteArrayView(octets).sliced(debut));
        return t.isNull() ? QString(QLatin1String("")) : t;
    };
    if (n >= 2 && u[0] == 0xFF && u[1] == 0xFE)
        return utf16(2, false);
    if (n >= 2 && u[0] == 0xFE && u[1] == 0xFF)
        return utf16(2, true);
    // ASCII text in UTF-16 without a mark: every other byte is NUL.
    if (n >= 4 && u[0] != 0 && u[1] == 0 && u[2] != 0 && u[3] == 0)
        return utf16(0, false);
    if (n >= 4 && u[0] == 0 && u[1] != 0 && u[2] == 0 && u[3] != 0)
        return utf16(0, true);
    // Plain ASCII, the common case of long tables, needs no decoder.
    std::uint64_t hauts = 0;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t mot;
        std::memcpy(&mot, u + i, 8);
        hauts |= mot;
    }
    for (; i < n; ++i)
        hauts |= u[i];
    if ((hauts & 0x8080808080808080ULL) == 0)
        return {};
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString texte = utf8(octets);
    if (utf8.hasError())
        return {};
    return texte;
}

// Reads an unsigned decimal integer of 1 to `max` digits; -1 when it is not one.
int Entier(QStringView s, int max)
{
    if (s.isEmpty() || s.size() > max)
        return -1;
    int v = 0;
    for (const QChar c : s) {
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

} // namespace

// ---- The file

namespace {

// Long files of ASCII text are read by pieces of this many bytes, a few hundred kilobytes that stay
// in the processor's cache while a piece is counted and its lines read.
qint64 seuilParPieces = qint64{4} << 20;
qsizetype taillePiece = qsizetype{256} << 10;

} // namespace

TfichierCSV::TfichierCSV() = default;
TfichierCSV::~TfichierCSV() = default;

std::pair<qint64, qsizetype> TfichierCSV::FixeLectureParPieces(qint64 seuil, qsizetype piece)
{
    const std::pair<qint64, qsizetype> avant{seuilParPieces, taillePiece};
    seuilParPieces = seuil;
    taillePiece = std::max<qsizetype>(piece, 1);
    return avant;
}

void TfichierCSV::ouvre(const QString& nom)
{
    auto f = std::make_unique<QFile>(nom);
    if (!f->open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("The file cannot be opened: %1").arg(f->errorString()));
    if (f->size() >= seuilParPieces && !f->isSequential()) {
        if (ouvreParPieces(f))
            return;
        if (!f->seek(0))
            throw EInOutError(QStringLiteral("The file cannot be read: %1").arg(f->errorString()));
    }
    QByteArray octets = LitFichierSurPagesLarges(*f);
    if (f->error() != QFileDevice::NoError)
        throw EInOutError(QStringLiteral("The file cannot be read: %1").arg(f->errorString()));
    QString texte = DecodeLarge(octets);
    if (texte.isNull())
        ouvreOctets(std::move(octets));
    else
        ouvreTexte(std::move(texte));
}

// A first pass over the file by pieces: whether it is ASCII text (else it is read whole and
// decoded as the rest), its break, its last byte and the breaks of each piece. False, the file
// left to the whole reading, for any other text or a read error.
bool TfichierCSV::ouvreParPieces(std::unique_ptr<QFile>& f)
{
    const qsizetype piece = taillePiece;
    QByteArray tampon(piece, Qt::Uninitialized);
    std::vector<std::array<qint64, 2>> sauts;
    std::uint64_t hauts = 0;
    qint64 total = 0;
    // The break is sought as chercheFinDeLigne seeks it: the first one out of quotes, else the
    // first of all.
    qint64 premiere = -1;
    bool trouvee = false;
    bool dansGuillemets = false;
    char premierCar = 0, secondCar = 0;
    bool secondConnu = false;
    char dernier = 0;
    unsigned char debut[4] = {1, 1, 1, 1};
    while (true) {
        qsizetype lus = 0;
        while (lus < piece) {
            const qint64 n = f->read(tampon.data() + lus, piece - lus);
            if (n < 0)
                return false;
            if (n == 0)
                break;
            lus += n;
        }
        if (lus == 0)
            break;
        const char* d = tampon.constData();
        for (qsizetype i = 0; i < lus && total + i < 4; ++i)
            debut[total + i] = static_cast<unsigned char>(d[i]);
        sauts.push_back(CompteSauts(d, d + lus, hauts));
        if ((hauts & 0x8080808080808080ULL) != 0)
            return false;
        if (premiere >= 0 && !secondConnu && total == premiere + 1) {
            secondCar = d[0];
            secondConnu = true;
        }
        for (qsizetype k = 0; k < lus && !trouvee; ++k) {
            const char c = d[k];
            if (c == '"') {
                dansGuillemets = !dansGuillemets;
                continue;
            }
            if (c != '\r' && c != '\n')
                continue;
            if (premiere < 0 || !dansGuillemets) {
                premiere = total + k;
                premierCar = c;
                secondConnu = k + 1 < lus;
                secondCar = secondConnu ? d[k + 1] : 0;
            }
            trouvee = !dansGuillemets;
        }
        dernier = d[lus - 1];
        total += lus;
        if (lus < piece)
            break;
    }
    if (f->error() != QFileDevice::NoError)
        return false;
    // The NUL bytes of ASCII text in UTF-16: decoded whole.
    if (total < 4 || debut[0] == 0 || debut[1] == 0 || debut[2] == 0 || debut[3] == 0)
        return false;
    octetParOctet_ = true;
    texte_.clear();
    flux_ = std::move(f);
    tailleFlux_ = total;
    piece_ = piece;
    dernier_ = dernier;
    sautsPieces_ = std::move(sauts);
    octets_ = std::move(tampon);
    octets_.resize(0);
    base_ = 0;
    dernierSaut_ = -1;
    pos_ = 0;
    breakPremier_ = u'\n';
    breakSecond_ = 0;
    if (premiere >= 0) {
        breakPremier_ = static_cast<char16_t>(premierCar);
        const char autre = premierCar == '\r' ? '\n' : '\r';
        if (secondConnu && secondCar == autre)
            breakSecond_ = static_cast<char16_t>(autre);
    }
    return true;
}

// n bytes of the file from `debut` on; a file that no longer holds them (shortened since the first
// pass) cannot be read.
void TfichierCSV::litPiece(qint64 debut, char* dans, qsizetype n)
{
    qsizetype lus = 0;
    if (flux_->seek(debut)) {
        while (lus < n) {
            const qint64 k = flux_->read(dans + lus, n - lus);
            if (k <= 0)
                break;
            lus += k;
        }
    }
    if (lus < n)
        throw EInOutError(QStringLiteral("The file cannot be read: %1").arg(flux_->errorString()));
}

// For a file read by pieces: the bytes held start at most at the reading position and hold the
// line that starts there whole, with the byte after its break, or run to the end of the file.
void TfichierCSV::assureLigne()
{
    // Every line that starts before the last break held, with a byte after it, is held whole:
    // the lines of a piece are not sought twice.
    if (!flux_ || pos_ >= tailleFlux_ || (pos_ >= base_ && pos_ <= dernierSaut_))
        return;
    if (pos_ < base_ || pos_ > base_ + octets_.size()) {
        base_ = pos_;
        octets_.resize(0);
    } else if (pos_ - base_ >= piece_) {
        // What was read goes: the room is taken again for the next piece.
        const qsizetype garde = octets_.size() - (pos_ - base_);
        std::memmove(octets_.data(), octets_.constData() + (pos_ - base_), static_cast<std::size_t>(garde));
        octets_.resize(garde);
        base_ = pos_;
    }
    qsizetype i = pos_ - base_;
    while (true) {
        const char* d = octets_.constData();
        const qsizetype n = octets_.size();
        while (i < n && d[i] != '\n' && d[i] != '\r')
            ++i;
        const qsizetype fin = base_ + n;
        if (fin >= tailleFlux_) {
            dernierSaut_ = tailleFlux_;
            return;
        }
        if (i + 1 < n) {
            qsizetype j = n - 2;
            while (d[j] != '\n' && d[j] != '\r')
                --j;
            dernierSaut_ = base_ + j;
            return;
        }
        const qsizetype ajout = std::min<qsizetype>(piece_, tailleFlux_ - fin);
        octets_.resize(n + ajout);
        litPiece(fin, octets_.data() + n, ajout);
    }
}

void TfichierCSV::ouvreTexte(QString texte)
{
    octetParOctet_ = false;
    octets_.clear();
    flux_.reset();
    base_ = 0;
    texte_ = std::move(texte);
    pos_ = 0;
    chercheFinDeLigne(reinterpret_cast<const char16_t*>(texte_.constData()));
}

void TfichierCSV::ouvreOctets(QByteArray octets)
{
    octetParOctet_ = true;
    texte_.clear();
    flux_.reset();
    base_ = 0;
    octets_ = std::move(octets);
    pos_ = 0;
    chercheFinDeLigne(reinterpret_cast<const unsigned char*>(octets_.constData()));
}

template <class C> void TfichierCSV::chercheFinDeLigne(const C* d)
{
    breakPremier_ = u'\n';
    breakSecond_ = 0;
    const qsizetype n = taille();
    // The break of the rows, not one inside a quoted field (a spreadsheet ends its rows with CR LF
    // and the lines of a cell with LF); the first break of all when every one is quoted.
    qsizetype premiere = -1;
    bool dansGuillemets = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = d[i];
        if (c == u'"') {
            dansGuillemets = !dansGuillemets;
            continue;
        }
        if (c != u'\r' && c != u'\n')
            continue;
        if (premiere < 0)
            premiere = i;
        if (!dansGuillemets) {
            premiere = i;
            break;
        }
    }
    if (premiere < 0)
        return;
    const char16_t c = d[premiere];
    breakPremier_ = c;
    const char16_t autre = c == u'\r' ? u'\n' : u'\r';
    if (premiere + 1 < n && d[premiere + 1] == autre)
        breakSecond_ = autre;
}

// The end of the line that starts at pos in d[0, n), and where the next one starts.
template <class C>
qsizetype TfichierCSV::finDeLigne(const C* d, qsizetype n, qsizetype pos, char16_t premier, char16_t second,
                                  qsizetype& suivante)
{
    qsizetype i = pos;
    while (i < n && d[i] != u'\n' && d[i] != u'\r')
        ++i;
    if (i < n && d[i] == premier && second != 0 && i + 1 < n && d[i + 1] == second)
        suivante = i + 2;
    else
        suivante = i + 1;
    return i;
}

QStringView TfichierCSV::litLigne()
{
    if (pos_ >= taille())
        return {};
    qsizetype suivante = 0;
    if (!octetParOctet_) {
        const QChar* d = texte_.constData();
        const qsizetype fin = finDeLigne(reinterpret_cast<const char16_t*>(d), texte_.size(), pos_, breakPremier_,
                                         breakSecond_, suivante);
        const QStringView ligne(d + pos_, fin - pos_);
        pos_ = suivante;
        return ligne;
    }
    assureLigne();
    const auto* d = reinterpret_cast<const unsigned char*>(octets_.constData());
    const qsizetype debut = pos_ - base_;
    const qsizetype fin = finDeLigne(d, octets_.size(), debut, breakPremier_, breakSecond_, suivante);
    ligne_.resize(fin - debut);
    char16_t* l = reinterpret_cast<char16_t*>(ligne_.data());
    for (qsizetype i = debut; i < fin; ++i)
        *l++ = d[i];
    pos_ = base_ + suivante;
    return ligne_;
}

int TfichierCSV::lignesRestantes(int plafond)
{
    const qsizetype t = taille();
    auto derniere = [&](char16_t dernier, int n) {
        if (n < plafond && pos_ < t && dernier != breakPremier_ && (breakSecond_ == 0 || dernier != breakSecond_))
            ++n;
        return n;
    };
    if (octetParOctet_) {
        const char cassure = static_cast<char>(breakPremier_);
        qint64 n = 0;
        const char* p = nullptr;
        const char* fin = nullptr;
        if (flux_) {
            if (pos_ >= t)
                return 0;
            // The rest of the piece of the reading position, then the counts of the pieces after it.
            const qint64 k = pos_ / piece_;
            const qint64 finPiece = std::min<qint64>((k + 1) * piece_, tailleFlux_);
            if (pos_ >= base_ && finPiece <= base_ + octets_.size()) {
                p = octets_.constData() + (pos_ - base_);
                fin = octets_.constData() + (finPiece - base_);
            } else {
                brouillon_.resize(finPiece - pos_);
                litPiece(pos_, brouillon_.data(), brouillon_.size());
                p = brouillon_.constData();
                fin = p + brouillon_.size();
            }
            n = CompteOctet(p, fin, cassure);
            const int colonne = cassure == '\n' ? 0 : 1;
            for (auto j = static_cast<std::size_t>(k + 1); j < sautsPieces_.size() && n < plafond; ++j)
                n += sautsPieces_[j][colonne];
            return derniere(static_cast<unsigned char>(dernier_), static_cast<int>(std::min<qint64>(n, plafond)));
        }
        const char* d = octets_.constData();
        p = d + pos_;
        fin = d + t;
        // Counted a block at a time, rather than break after break, and only up to the ceiling.
        constexpr qsizetype bloc = qsizetype{1} << 16;
        while (n < plafond && p < fin) {
            const char* finBloc = p + std::min(bloc, static_cast<qsizetype>(fin - p));
            n += CompteOctet(p, finBloc, cassure);
            p = finBloc;
        }
        return derniere(t > 0 ? static_cast<unsigned char>(d[t - 1]) : 0,
                        static_cast<int>(std::min<qint64>(n, plafond)));
    }
    const auto* d = reinterpret_cast<const char16_t*>(texte_.constData());
    int n = 0;
    for (qsizetype i = pos_; i < t && n < plafond; ++i)
        n += d[i] == breakPremier_;
    return derniere(t > 0 ? d[t - 1] : 0, n);
}

bool TfichierCSV::octetsRestants(const char*& debut, const char*& fin)
{
    if (!octetParOctet_ || pos_ >= taille())
        return false;
    assureLigne();
    debut = octets_.constData() + (pos_ - base_);
    fin = octets_.constData() + octets_.size();
    return true;
}

const char* TfichierCSV::apresLigne(const char* finLigne) const
{
    const char* fin = octets_.constData() + octets_.size();
    if (finLigne < fin && *finLigne == breakPremier_ && breakSecond_ != 0 && finLigne + 1 < fin &&
        finLigne[1] == breakSecond_)
        return finLigne + 2;
    return std::min(finLigne + 1, fin);
}

// ---- The fields

bool TguillemetsCSV::avance(QStringView texte)
{
    const qsizetype n = texte.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texte[i];
        if (ouvert_) {
            if (c == u'"') {
                if (i + 1 < n && texte[i + 1] == u'"')
                    ++i;
                else
                    ouvert_ = false;
            }
            continue;
        }
        if (debutChamp_ && c == u'"') {
            ouvert_ = true;
            debutChamp_ = false;
            continue;
        }
        debutChamp_ = separateur_.isNull() ? c == u';' || c == u',' || c == u'\t' : c == separateur_;
    }
    return ouvert_;
}

void TlisteChampsCSV::decoupe(QStringView ligne, QChar separateur, bool guillemets)
{
    champs_.clear();
    // Values set apart by blanks: a run of them is one separator, and those that begin or end
    // the line separate nothing.
    const bool blancs = separateur == u' ';
    if (blancs)
        ligne = ligne.trimmed();
    const qsizetype n = ligne.size();
    qsizetype p = 0;
    while (p < n && count() < maxChamps) {
        const int k = count();
        if (guillemets && ligne[p] == u'"') {
            // A quoted field, then whatever stands before the separator.
            QString propre;
            bool simple = true;
            qsizetype i = p + 1;
            qsizetype finGuillemets = n;
            while (i < n) {
                if (ligne[i] == u'"') {
                    if (i + 1 < n && ligne[i + 1] == u'"') {
                        simple = false;
                        propre += u'"';
                        i += 2;
                        continue;
                    }
                    finGuillemets = i;
                    break;
                }
                propre += ligne[i];
                ++i;
            }
            qsizetype fin = finGuillemets < n ? finGuillemets + 1 : n;
            qsizetype sep = fin;
            while (sep < n && ligne[sep] != separateur)
                ++sep;
            if (sep > fin) {
                simple = false;
                propre += ligne.sliced(fin, sep - fin);
            }
            if (simple) {
                champs_.push_back(ligne.sliced(p + 1, std::min(finGuillemets, n) - p - 1));
            } else {
                propres_[static_cast<std::size_t>(k)] = std::move(propre);
                champs_.push_back(propres_[static_cast<std::size_t>(k)]);
            }
            p = sep;
        } else {
            qsizetype sep = p;
            while (sep < n && ligne[sep] != separateur)
                ++sep;
            champs_.push_back(ligne.sliced(p, sep - p));
            p = sep;
        }
        if (p < n) {
            // On the separator: a final one leaves an empty last field.
            ++p;
            while (blancs && p < n && ligne[p] == separateur)
                ++p;
            if (p == n && count() < maxChamps)
                champs_.push_back(QStringView());
        }
    }
    total_ = count();
    if (p < n) {
        // Fields past the last one kept: counted, so that the reader can say they were left out.
        ++total_;
        bool ouvert = false;
        bool debutChamp = true;
        for (qsizetype i = p; i < n; ++i) {
            const QChar c = ligne[i];
            if (ouvert) {
                if (c == u'"' && i + 1 < n && ligne[i + 1] == u'"')
                    ++i;
                else if (c == u'"')
                    ouvert = false;
                continue;
            }
            if (guillemets && debutChamp && c == u'"') {
                ouvert = true;
                debutChamp = false;
                continue;
            }
            const bool suite = blancs && debutChamp && c == separateur;
            debutChamp = c == separateur;
            total_ += debutChamp && !suite ? 1 : 0;
        }
        if (debutChamp)
            --total_; // a final separator
    } else if (total_ > 0 && champs_.back().isEmpty()) {
        --total_;
    }
}

void TlisteChampsCSV::remplace(int j, QStringView s)
{
    if (j >= 0 && j < count())
        champs_[static_cast<std::size_t>(j)] = s;
}

void TlisteChampsCSV::remplace(int j, QString s)
{
    if (j < 0 || j >= count())
        return;
    propres_[static_cast<std::size_t>(j)] = std::move(s);
    champs_[static_cast<std::size_t>(j)] = propres_[static_cast<std::size_t>(j)];
}

// ---- Cleaning and classification

QString NettoieChamp(QStringView s)
{
    const QStringView t = s.trimmed();
    QString r;
    r.reserve(t.size());
    bool prime = false, seconde = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == aCirconflexe && i + 2 < t.size() && (t[i + 1] == u'\u20AC' || t[i + 1] == u'\u0080')) {
            // "â€²" and "â€³": the prime and double prime (the first of each).
            if (!prime && t[i + 2] == u'\u00B2') {
                r += u'\'';
                prime = true;
                i += 2;
                continue;
            }
            if (!seconde && t[i + 2] == u'\u00B3') {
                r += u'"';
                seconde = true;
                i += 2;
                continue;
            }
        }
        if (c == u'\u2212') {
            // The typographic minus of texts copied from documents: a number's sign.
            r += u'-';
            continue;
        }
        if (c != aTilde) {
            r += c;
            continue;
        }
        if (++i >= t.size())
            break;
        switch (t[i].unicode()) {
        case u'\u00A7':
            r += u'c';
            break;
        case u'\u00A8':
        case u'\u00A9':
        case u'\u00AA':
        case u'\u00AB':
            r += u'e';
            break;
        case u'\u00B0':
            r += u'\u00B0';
            break;
        case u'\u00B2':
            r += u'2';
            break;
        case u'\u00B4':
            r += u'o';
            break;
        case u'\u00BB':
        case u'\u00BC':
            r += u'u';
            break;
        default:
            break;
        }
    }
    return r;
}

namespace {

// The most lines one quoted field may join: a quote that no other closes so soon is a stray one,
// and the line is read alone.
constexpr int maxLignesChamp = 100;

// The next line, with the lines after it that a quoted field holding line breaks takes.
QStringView LigneJointe(EtatImportCSV& e)
{
    const QStringView ligne = e.fichier.litLigne();
    if (!e.guillemets || !ligne.contains(u'"'))
        return ligne;
    TguillemetsCSV quotes(e.separateur);
    if (!quotes.avance(ligne))
        return ligne;
    const qsizetype longueur = ligne.size();
    const qsizetype position = e.fichier.position();
    e.lignesJointes = ligne.toString();
    for (int k = 0; k < maxLignesChamp && !e.fichier.fin(); ++k) {
        const QStringView suite = e.fichier.litLigne();
        e.lignesJointes += u'\n';
        e.lignesJointes += suite;
        if (!quotes.avance(QStringView(e.lignesJointes).last(suite.size() + 1)))
            return e.lignesJointes;
    }
    e.fichier.revientA(position);
    return QStringView(e.lignesJointes).left(longueur);
}

} // namespace

void LitChampsCSV(EtatImportCSV& e)
{
    e.nbreColonnes = 0;
    e.ligneValide = false;
    e.colonnesTexte.reset();
    e.finDonnees = e.finDonnees || e.fichier.fin();
    if (e.finDonnees) {
        e.liste.decoupe({}, e.separateur, e.guillemets);
        return;
    }
    e.liste.decoupe(LigneJointe(e), e.separateur, e.guillemets);
    e.nbreColonnes = std::min(e.liste.count(), maxColonnesCSV - 1);
    e.colonnesLaissees = std::max(e.colonnesLaissees, e.liste.total() - e.nbreColonnes);
    if (e.nbreColonnes == 0) {
        e.finDonnees = true;
        return;
    }
    int ntexte = 0;
    bool chiffre = false;
    for (int j = 0; j < e.nbreColonnes; ++j) {
        const QStringView brut = e.liste[j];
        const QStringView t = brut.trimmed();
        // One pass for both characters of a misread UTF-8 text, compared as characters.
        if (std::any_of(t.begin(), t.end(),
                        [](QChar c) { return c == aTilde || c == aCirconflexe || c == u'\u2212'; }))
            e.liste.remplace(j, NettoieChamp(t));
        else if (t.size() != brut.size())
            e.liste.remplace(j, t);
        const Tclasse classe = ClasseChamp(e.liste[j]);
        if (!classe.nombre) {
            e.colonnesTexte.set(static_cast<std::size_t>(j));
            ++ntexte;
        } else {
            chiffre = chiffre || classe.chiffre;
        }
    }
    if (e.liste[e.nbreColonnes - 1].isEmpty())
        --e.nbreColonnes;
    // A word in the first field of a narrow table closes it; elsewhere, or in a wide table, a
    // text field is one missing value of a data row.
    const bool fermeture = e.colonnesTexte.test(0) && e.nbreColonnes < 5;
    e.ligneValide = e.nbreColonnes > 0 && (ntexte == 0 || (chiffre && !fermeture));
}

namespace {

bool EstOctetNombre(char c)
{
    return (c >= '0' && c <= '9') || c == '.' || c == ',' || c == '+' || c == '-' || c == 'e' || c == 'E';
}

// A field of digits, signs, points, commas and exponents, as ChampVersReel reads it: a sign,
// digits with the first point or comma as the decimal separator, an exponent.
double NombreOctets(QByteArrayView champ)
{
    char ascii[64];
    const qsizetype n = champ.size();
    if (n == 0)
        return NaN;
    if (n >= static_cast<qsizetype>(sizeof ascii))
        return ChampVersReel(QString::fromLatin1(champ));
    qsizetype i = 0;
    int k = 0;
    const bool negatif = champ[0] == '-';
    if (champ[0] == '+' || champ[0] == '-')
        ++i;
    int chiffres = 0;
    for (; i < n && champ[i] >= '0' && champ[i] <= '9'; ++i, ++chiffres)
        ascii[k++] = champ[i];
    if (i < n && (champ[i] == '.' || champ[i] == ',')) {
        ascii[k++] = '.';
        for (++i; i < n && champ[i] >= '0' && champ[i] <= '9'; ++i, ++chiffres)
            ascii[k++] = champ[i];
    }
    if (chiffres == 0)
        return NaN;
    if (i < n && (champ[i] == 'e' || champ[i] == 'E')) {
        ascii[k++] = 'e';
        if (++i < n && (champ[i] == '+' || champ[i] == '-'))
            ascii[k++] = champ[i++];
        int chiffresExposant = 0;
        for (; i < n && champ[i] >= '0' && champ[i] <= '9'; ++i, ++chiffresExposant)
            ascii[k++] = champ[i];
        if (chiffresExposant == 0)
            return NaN;
    }
    if (i != n)
        return i < n && (champ[i] == '.' || champ[i] == ',') ? ChampVersReel(QString::fromLatin1(champ)) : NaN;
    double x = NaN;
    const auto [fin, erreur] = std::from_chars(ascii, ascii + k, x);
    if (erreur == std::errc::result_out_of_range)
        return ChampVersReel(QString::fromLatin1(champ)); // an overflow or an underflow: its rule
    if (erreur != std::errc() || fin != ascii + k)
        return NaN;
    return negatif ? -x : x;
}

// A data line of plain numbers that starts at debut, read into valeurs as LitLigneNombres says:
// its end (its break, or fin), with nbre the count of its columns; null for any other line.
const char* LigneNombres(const char* debut, const char* fin, char separateur, double* valeurs,
                         std::bitset<maxColonnesCSV>& vides, int& nbre)
{
    vides.reset();
    if (debut == fin || *debut == '\r' || *debut == '\n')
        return nullptr;
    const auto finChamp = [separateur](char c) { return c == separateur || c == '\r' || c == '\n'; };
    const auto finLigne = [fin](const char* q) { return q == fin || *q == '\r' || *q == '\n'; };
    // Values set apart by blanks: a run of them is one separator, and those that begin or end
    // the line separate nothing.
    const bool blancs = separateur == ' ';
    const char* p = debut;
    while (blancs && p < fin && *p == ' ')
        ++p;
    if (finLigne(p))
        return nullptr;
    int k = 0;
    bool dernierVide = false;
    while (true) {
        // Past the fields a line may have: LitChampsCSV drops them.
        if (k >= maxColonnesCSV - 1)
            return nullptr;
        double x = NaN;
        const char* q = reel_rapide::LitReel(p, fin, x, separateur != ',');
        if (q == nullptr || (q < fin && !finChamp(*q))) {
            for (q = p; q < fin && !finChamp(*q); ++q)
                if (!EstOctetNombre(*q))
                    return nullptr;
            x = NombreOctets(QByteArrayView(p, q - p));
        }
        dernierVide = q == p;
        vides[static_cast<std::size_t>(k)] = dernierVide;
        valeurs[k++] = x;
        if (q == fin || *q != separateur) {
            p = q;
            break;
        }
        p = q + 1;
        while (blancs && p < fin && *p == ' ')
            ++p;
        if (blancs && finLigne(p))
            break;
        if (finLigne(p)) {
            // A final separator leaves an empty last field.
            vides[static_cast<std::size_t>(k)] = true;
            valeurs[k++] = NaN;
            dernierVide = true;
            break;
        }
    }
    nbre = dernierVide ? k - 1 : k;
    return p;
}

} // namespace

bool LitLigneNombres(EtatImportCSV& e)
{
    e.ligneNombres = false;
    const char16_t sep = e.separateur.unicode();
    // A comma separator splits the fields before any of them is read: it is no decimal mark there.
    if (e.finDonnees || sep >= 128 || sep == u'"' || (sep != u',' && EstOctetNombre(static_cast<char>(sep))))
        return false;
    const char* debut = nullptr;
    const char* fin = nullptr;
    if (!e.fichier.octetsRestants(debut, fin))
        return false;
    int nbre = 0;
    const char* finLigne =
        LigneNombres(debut, fin, static_cast<char>(sep), e.valeurs.data(), e.videsNombres, nbre);
    if (finLigne == nullptr)
        return false;
    e.fichier.passeA(e.fichier.apresLigne(finLigne));
    e.nbreColonnes = nbre;
    e.colonnesTexte.reset();
    e.ligneValide = e.nbreColonnes > 0;
    e.ligneNombres = true;
    return true;
}

bool EstLigneNoms(EtatImportCSV& e)
{
    const int minimum = e.uneColonne ? 1 : 2;
    bool unNom = false;
    bool vide = false;
    for (int j = 0; j < e.nbreColonnes; ++j) {
        if (e.liste[j].isEmpty())
            vide = true;
        else
            unNom = true;
    }
    const QStringView premier = e.liste[0];
    const bool noms = e.nbreColonnes >= minimum && unNom && !premier.isEmpty() && !premier.startsWith(u'#');
    if (vide) {
        for (int j = 0; j <= std::min(e.nbreColonnes - 1, 6); ++j) {
            if (!e.liste[j].isEmpty())
                continue;
            if (j == 0)
                e.liste.remplace(j, QStringLiteral("t"));
            else if (j <= 2)
                e.liste.remplace(j, QStringLiteral("V%1").arg(j));
            else
                e.liste.remplace(j, QStringLiteral("Var%1").arg(j));
        }
    }
    return noms;
}

QString NomSansAccent(QStringView s)
{
    QString r;
    r.reserve(s.size());
    for (const QChar c : s) {
        if (IsLettre(c) || (c >= u'0' && c <= u'9')) {
            r += c;
        } else if (const int chiffre = ValeurChiffre(c); chiffre > 0 || c == u'\u2070') {
            // "v²" names v2, not v.
            r += QChar(u'0' + chiffre);
        } else if (const QChar base = LettreDeBase(c); !base.isNull()) {
            r += base;
        }
    }
    return r;
}

void AnalyseEntete(EtatImportCSV& e, int j)
{
    QString h = e.liste.texte(j);
    e.noms[j] = h;
    // "x en m": only the word "en" standing alone after the name.
    qsizetype p = h.indexOf(QLatin1String("en "));
    while (p >= 0 && !(p > 1 && h[p - 1] == u' '))
        p = h.indexOf(QLatin1String("en "), p + 1);
    if (p > 1) {
        // The unit is the word after "en", however long: "Second" must reach the test below.
        QStringView mot = QStringView(h).sliced(p + 3).trimmed();
        if (const qsizetype blanc = mot.indexOf(u' '); blanc >= 0)
            mot = mot.left(blanc);
        QString unite;
        for (const QChar c : mot)
            if (EstCaractereUniteCSV(c))
                unite += c;
        e.noms[j] = NomSansAccent(QStringView(h).left(p));
        e.uniteTrouvee = true;
        if (unite == QLatin1String("Second"))
            unite = QStringLiteral("s");
        else if (unite == QLatin1String("Volt"))
            unite = QStringLiteral("V");
        e.unites[j] = unite;
        return;
    }
    const qsizetype serie = h.indexOf(QLatin1String("Serie #"));
    if (serie == 0)
        h.clear();
    else if (serie > 0)
        h.truncate(serie);
    if (serie >= 0)
        e.liste.remplace(j, h);
    qsizetype p1 = h.indexOf(u'(');
    qsizetype p2 = h.indexOf(u')');
    if (!(p1 > 0 && p2 > p1)) {
        // "x [m]": the unit in brackets, as many programs write it.
        p1 = h.indexOf(u'[');
        p2 = h.indexOf(u']');
    }
    if (p1 > 0 && p2 > p1) {
        QString unite = h.mid(p1 + 1, p2 - p1 - 1);
        e.noms[j] = NomSansAccent(QStringView(h).left(p1));
        e.uniteTrouvee = true;
        static const std::array<std::pair<const char*, const char*>, 8> remplacements{{{"Second", "s"},
                                                                                       {"degrees", "\u00B0"},
                                                                                       {"Volt", "V"},
                                                                                       {"undefined", ""},
                                                                                       {"deg", "\u00B0"},
                                                                                       {"au", "ua"},
                                                                                       {"au/d", "ua/j "},
                                                                                       {"n", "N"}}};
        for (const auto& [de, vers] : remplacements) {
            if (unite == QString::fromUtf8(de)) {
                unite = QString::fromUtf8(vers);
                break;
            }
        }
        const qsizetype a = unite.indexOf(u'\u00C2');
        if (a >= 0)
            unite.remove(a, 1);
        // "(max)" names no unit; "(min)" is the minute.
        if (unite == QLatin1String("max")) {
            unite.clear();
            e.uniteTrouvee = false;
        }
        e.unites[j] = unite;
    } else {
        e.noms[j] = NomSansAccent(h);
    }
}

// ---- Numbers, dates and times

namespace {

// "1,234.5" or "1.234,5": the thousands grouped by one separator, the decimals after the other,
// as a spreadsheet exports a formatted number. Empty when the field is not written so.
QString SansMilliers(QStringView s)
{
    const qsizetype point = s.lastIndexOf(u'.');
    const qsizetype virgule = s.lastIndexOf(u',');
    if (point < 0 || virgule < 0)
        return {};
    const qsizetype decimale = std::max(point, virgule);
    const QChar groupe = point < virgule ? u'.' : u',';
    qsizetype i = s.startsWith(u'-') || s.startsWith(u'+') ? 1 : 0;
    const qsizetype debut = i;
    while (i < decimale && s[i] >= u'0' && s[i] <= u'9')
        ++i;
    if (i == debut || i - debut > 3)
        return {};
    while (i < decimale) {
        if (s[i] != groupe || i + 4 > decimale)
            return {};
        for (qsizetype k = i + 1; k <= i + 3; ++k)
            if (s[k] < u'0' || s[k] > u'9')
                return {};
        i += 4;
    }
    if (i != decimale || s.indexOf(groupe, decimale) >= 0)
        return {};
    QString sans = s.toString();
    sans.remove(groupe);
    return sans;
}

} // namespace

double ChampVersReel(QStringView s)
{
    QChar separateur = u'.';
    for (const QChar c : s) {
        if (c == u',' || c == u'.') {
            separateur = c;
            break;
        }
    }
    double x = 0;
    if (nombres_interne::LitReelLocale(s, separateur, x))
        return x;
    const QString sans = SansMilliers(s);
    if (!sans.isEmpty() && nombres_interne::LitReelLocale(sans, sans.contains(u',') ? u',' : u'.', x))
        return x;
    return NaN;
}

QString LitLigneSansNul(EtatImportCSV& e)
{
    QString l = e.fichier.litLigne().toString();
    l.removeIf([](QChar c) { return c.unicode() <= 1; });
    return l;
}

double LitHeureCSV(QStringView s)
{
    s = s.trimmed();
    const qsizetype c1 = s.indexOf(u':');
    if (c1 < 0)
        return NaN;
    const qsizetype c2 = s.indexOf(u':', c1 + 1);
    const int h = Entier(s.left(c1), 2);
    const int m = Entier(c2 < 0 ? s.sliced(c1 + 1) : s.sliced(c1 + 1, c2 - c1 - 1), 2);
    double sec = 0;
    if (c2 >= 0) {
        QStringView reste = s.sliced(c2 + 1);
        qsizetype virgule = reste.indexOf(u'.');
        if (virgule < 0)
            virgule = reste.indexOf(u',');
        const int entiere = Entier(virgule < 0 ? reste : reste.left(virgule), 2);
        if (entiere < 0)
            return NaN;
        sec = entiere;
        if (virgule >= 0) {
            const QStringView fraction = reste.sliced(virgule + 1);
            double f = 0, poids = 0.1;
            for (const QChar c : fraction) {
                if (c < u'0' || c > u'9')
                    return NaN;
                f += (c.unicode() - u'0') * poids;
                poids /= 10;
            }
            sec += f;
        }
    }
    if (h < 0 || m < 0 || h > 23 || m > 59 || sec >= 60)
        return NaN;
    return (h * 3600.0 + m * 60.0 + sec) / 86400.0;
}

double LitDateCSV(QStringView s, const TformatsDate& formats)
{
    s = s.trimmed();
    const qsizetype blanc = s.indexOf(u' ');
    const QStringView date = blanc < 0 ? s : s.left(blanc);
    double heure = 0;
    if (blanc >= 0) {
        heure = LitHeureCSV(s.sliced(blanc + 1));
        if (std::isnan(heure))
            return NaN;
    }
    std::array<QStringView, 3> champs;
    int n = 0;
    qsizetype debut = 0;
    for (qsizetype i = 0; i <= date.size(); ++i) {
        if (i == date.size() || date[i] == u'/' || date[i] == u'-' || date[i] == u'.') {
            if (n == 3)
                return NaN;
            champs[static_cast<std::size_t>(n++)] = date.sliced(debut, i - debut);
            debut = i + 1;
        }
    }
    if (n != 3)
        return NaN;
    int jour = 0, mois = 0, annee = 0;
    auto anneeComplete = [](QStringView t) {
        const int a = Entier(t, 4);
        if (a < 0 || t.size() > 2)
            return a;
        return a < 50 ? 2000 + a : 1900 + a;
    };
    if (champs[0].size() == 4 || formats.ordre == TformatsDate::anneeMoisJour) {
        annee = anneeComplete(champs[0]);
        mois = Entier(champs[1], 2);
        jour = Entier(champs[2], 2);
    } else if (formats.ordre == TformatsDate::moisJourAnnee) {
        mois = Entier(champs[0], 2);
        jour = Entier(champs[1], 2);
        annee = anneeComplete(champs[2]);
    } else {
        jour = Entier(champs[0], 2);
        mois = Entier(champs[1], 2);
        annee = anneeComplete(champs[2]);
    }
    const QDate d(annee, mois, jour);
    if (annee < 1 || !d.isValid())
        return NaN;
    return static_cast<double>(QDate(1899, 12, 30).daysTo(d)) + heure;
}
