#include "util/tavutil_fichier.h"
#include "util/tavutil_fichier_vue.h"

#include "util/tavutil_nombres.h"
#include "util/tavutil_reel_rapide.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TfichierTexte fichierTexte;
bool finFichier = false;
QString ligneCourante;
int lecturesApresFin = 0;

namespace {

// Documents written on other machines hold Windows-1252 text; bytes 128..159 differ from Latin-1.
constexpr std::array<char16_t, 32> ansi80a9F = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The program's own characters for bytes 123..188 of text lines; 0 keeps the Latin-1 character.
// The superscripts four, five and nine use 165, 169 and 188, the bytes the writer has always
// given them, so exponents read back as they were typed.
constexpr char16_t tableOctets[188 - 123 + 1] = {
    u'a', u'b', u'σ', u'c', u'd',                               // 123..127
    u'α', u'β', u'χ', u'δ', u'ε', u'φ', u'γ', u'η', u'λ',       // 128..136
    u'‰',                                                       // 137
    u'ν', u'π', u'θ', u'ρ', u'σ', u'τ', u'ω',                   // 138..144
    u'‘', u'’',                                                 // 145..146
    u'ξ', u'ψ', u'ζ',                                           // 147..149
    u'Δ', u'Φ', u'Γ', u'Λ', u'Π', u'Θ', u'Σ', u'Ω', u'Ξ', u'Ψ', // 150..159
    0,    0,    0,    0,                                        // 160..163
    u'³', u'⁴', 0,    0,    0,    u'⁵', u'⁻', 0,                // 164..171
    u'⁶', u'⁷', u'⁸',                                           // 172..174
    0,    0,    0,    0,    0,    0,                            // 175..180
    u'μ', 0,    0,    u'⁺', 0,    u'⁰', 0,    u'⁹',             // 181..188
};

// Byte 194 ("Â") is dropped by the reader: documents re-saved as UTF-8 carry it before every byte
// from 160 to 191. Before one of the characters the byte table reads as others ("{|}~", DEL) or
// before itself, it stands for that character as it is: the writer stores these characters so,
// which no re-save ever wrote (a UTF-8 "Â" is never followed by them).
constexpr unsigned char octetIgnore = 194;

bool OctetEchappe(unsigned char o)
{
    return (o >= 123 && o <= 127) || o == octetIgnore;
}

QString DecodeAnsi(const QByteArray& octets)
{
    QString texte(octets.size(), Qt::Uninitialized);
    QChar* sortie = texte.data();
    for (const char c : octets) {
        const auto o = static_cast<unsigned char>(c);
        *sortie++ = (o >= 0x80 && o <= 0x9F) ? QChar(ansi80a9F[o - 0x80]) : QChar(o);
    }
    return texte;
}

// fidele becomes false when the line would not read back as it is: a character outside
// Windows-1252, or the "Â" in front that the reader takes for a stray byte.
QByteArray CodeAnsi(const QString& ligne, bool& fidele)
{
    QByteArray octets;
    octets.reserve(ligne.size());
    fidele = !(ligne.size() > 1 && ligne.front() == QChar(octetIgnore));
    for (const QChar qc : ligne) {
        const char16_t c = qc.unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            octets.append(static_cast<char>(c));
            continue;
        }
        char octet = '?';
        for (std::size_t i = 0; i < ansi80a9F.size(); ++i) {
            if (ansi80a9F[i] == c) {
                octet = static_cast<char>(0x80 + i);
                break;
            }
        }
        fidele = fidele && octet != '?';
        octets.append(octet);
    }
    return octets;
}

// The character a byte of a text line stands for (byte 194 aside).
char16_t CaractereOctet(unsigned char o)
{
    const char16_t propre = (o >= 123 && o <= 188) ? tableOctets[o - 123] : 0;
    return propre != 0 ? propre : char16_t{o};
}

QString DecodeOctets(const QByteArray& octets)
{
    QString texte;
    texte.reserve(octets.size());
    for (qsizetype i = 0; i < octets.size(); ++i) {
        const auto o = static_cast<unsigned char>(octets[i]);
        if (o == octetIgnore) {
            if (i + 1 < octets.size() && OctetEchappe(static_cast<unsigned char>(octets[i + 1])))
                texte.append(QChar(static_cast<unsigned char>(octets[++i])));
            continue;
        }
        texte.append(QChar(CaractereOctet(o)));
    }
    return texte;
}

// Byte of a character above 255; 0 when it has none.
unsigned char OctetPropre(char16_t c)
{
    static constexpr std::u16string_view grecs1 = u"αβχδεφγηλ";  // 128..136
    static constexpr std::u16string_view grecs2 = u"νπθρστω";    // 138..144
    static constexpr std::u16string_view grecs3 = u"ξψζ";        // 147..149
    static constexpr std::u16string_view grecs4 = u"ΔΦΓΛΠΘΣΩΞΨ"; // 150..159
    if (auto i = grecs1.find(c); i != std::u16string_view::npos)
        return static_cast<unsigned char>(128 + i);
    if (auto i = grecs2.find(c); i != std::u16string_view::npos)
        return static_cast<unsigned char>(138 + i);
    if (auto i = grecs3.find(c); i != std::u16string_view::npos)
        return static_cast<unsigned char>(147 + i);
    if (auto i = grecs4.find(c); i != std::u16string_view::npos)
        return static_cast<unsigned char>(150 + i);
    switch (c) {
    case u'μ':
        return 181;
    case u'κ':
        return 'k';
    case u'⁰':
        return 186;
    case u'⁴':
        return 165;
    case u'⁵':
        return 169;
    case u'⁶':
        return 172;
    case u'⁷':
        return 173;
    case u'⁸':
        return 174;
    case u'⁹':
        return 188;
    case u'⁻':
        return 170;
    case u'⁺':
        return 184;
    case u'‰':
        return 137;
    case u'‘':
        return 145;
    case u'’':
        return 146;
    case u'\u2126': // the ohm sign, read back as the Greek capital omega
        return 157;
    case u'\u22C5': // product signs of units and expressions, read back as the middle dot
    case u'\u2219':
        return 183;
    default:
        return 0;
    }
}

// fidele becomes false when a character would read back as another one (or as two).
QByteArray CodeLigne(const QString& ligne, bool& fidele)
{
    QByteArray octets;
    octets.reserve(ligne.size());
    fidele = true;
    for (const QChar qc : ligne) {
        const char16_t c = qc.unicode();
        if (c < 123) {
            octets.append(static_cast<char>(c));
        } else if (c <= 0xFF && OctetEchappe(static_cast<unsigned char>(c))) {
            octets.append(static_cast<char>(octetIgnore)).append(static_cast<char>(c));
        } else if (const unsigned char o = OctetPropre(c); o != 0) {
            octets.append(static_cast<char>(o));
            fidele = fidele && CaractereOctet(o) == c;
        } else if (c <= 0xFF) {
            octets.append(static_cast<char>(c));
            fidele = fidele && CaractereOctet(static_cast<unsigned char>(c)) == c;
        } else {
            // Comparisons keep their meaning in expressions.
            octets.append(c == u'≤' ? "<=" : c == u'≥' ? ">=" : "?");
            fidele = false;
        }
    }
    return octets;
}

// A number written with the point; NaN when the text is not one. 1E-26 marked a missing value in
// older documents.
double TexteFichierVersReel(QByteArrayView texte)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    if (texte.startsWith('+'))
        texte = texte.sliced(1);
    if (texte.isEmpty() || texte.front() == '+')
        return nan;
    double x = nan;
    const auto [fin, erreur] = std::from_chars(texte.begin(), texte.end(), x);
    if (erreur != std::errc() || fin != texte.end())
        return nan;
    return x == 1e-26 ? nan : x;
}

// The length of the UTF-8 sequence that begins at octets[i]; 0 where none does: a byte that only
// continues a sequence, a sequence cut short, an overlong form, a surrogate or a code beyond
// U+10FFFF.
qsizetype SequenceUtf8(QByteArrayView octets, qsizetype i)
{
    const auto octet = [&](qsizetype k) { return static_cast<unsigned char>(octets[k]); };
    const unsigned char premier = octet(i);
    if (premier < 0x80)
        return 1;
    qsizetype n = 0;
    unsigned char bas = 0x80, haut = 0xBF; // the bounds of the second byte
    if (premier >= 0xC2 && premier <= 0xDF) {
        n = 2;
    } else if (premier >= 0xE0 && premier <= 0xEF) {
        n = 3;
        bas = premier == 0xE0 ? 0xA0 : 0x80;
        haut = premier == 0xED ? 0x9F : 0xBF;
    } else if (premier >= 0xF0 && premier <= 0xF4) {
        n = 4;
        bas = premier == 0xF0 ? 0x90 : 0x80;
        haut = premier == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (i + n > octets.size() || octet(i + 1) < bas || octet(i + 1) > haut)
        return 0;
    for (qsizetype k = 2; k < n; ++k)
        if (octet(i + k) < 0x80 || octet(i + k) > 0xBF)
            return 0;
    return n;
}

// A line of a file marked UTF-8. A damaged file, or a line typed into it by an editor that wrote
// single bytes, may hold bytes that are no UTF-8: each run of them reads as in a file of single
// bytes (unOctet: the program's byte table, or Windows-1252), so that the line keeps a character
// for each of them and is saved as it was read, instead of turning them into replacement marks.
QString DecodeUtf8Tolere(const QByteArray& octets, QString (*unOctet)(const QByteArray&))
{
    qsizetype i = 0;
    for (qsizetype n = 0; i < octets.size() && (n = SequenceUtf8(octets, i)) > 0;)
        i += n;
    if (i == octets.size())
        return QString::fromUtf8(octets);
    QString texte = QString::fromUtf8(octets.first(i));
    while (i < octets.size()) {
        qsizetype fin = i;
        while (fin < octets.size() && SequenceUtf8(octets, fin) == 0)
            ++fin;
        texte += unOctet(octets.sliced(i, fin - i));
        i = fin;
        for (qsizetype n = 0; fin < octets.size() && (n = SequenceUtf8(octets, fin)) > 0;)
            fin += n;
        texte += QString::fromUtf8(octets.sliced(i, fin - i));
        i = fin;
    }
    return texte;
}

QString DecodeUtf8(const QByteArray& octets)
{
    return DecodeUtf8Tolere(octets, DecodeOctets);
}

QString LitLigneDecodee(QString (*decode)(const QByteArray&))
{
    ligneCourante = decode(LitLigneBrute());
    return ligneCourante;
}

bool EnUtf8()
{
    return fichierTexte.Codage() == TcodageTexte::utf8;
}

constexpr char marqueOrdreOctets[] = "\xEF\xBB\xBF";

// A decimal digit of a number field.
bool EstChiffre(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

namespace {

// The file read (there is one at a time, fichierTexte's) and the bytes read ahead of the lines
// given: lines are cut from blocks of the file, not read one by one.
struct TlectureEnCours {
    const TfichierTexte* proprietaire = nullptr;
    QFileDevice* fichier = nullptr; // owned by proprietaire
    QByteArray octets;
    qsizetype debut = 0; // the first byte of octets not given yet
};
TlectureEnCours lecture;

void OublieLecture(const TfichierTexte* proprietaire)
{
    if (lecture.proprietaire != proprietaire)
        return;
    lecture.proprietaire = nullptr;
    lecture.fichier = nullptr;
    lecture.octets.clear();
    lecture.debut = 0;
}

qsizetype OctetsEnAvance()
{
    return lecture.octets.size() - lecture.debut;
}

// Reads the next block of the file after the bytes not given yet; false at its end.
bool Remplit()
{
    constexpr qint64 bloc = 1 << 20;
    QFileDevice& fichier = *lecture.fichier;
    if (fichier.atEnd())
        return false;
    // The bytes not given yet go to the front, and the block is read into the same room as the
    // last: a long file passes through one buffer, whose memory the system maps once.
    const qsizetype garde = OctetsEnAvance();
    if (lecture.octets.capacity() < garde + bloc)
        lecture.octets.reserve(garde + 2 * bloc);
    char* const octets = lecture.octets.data();
    std::memmove(octets, octets + lecture.debut, static_cast<std::size_t>(garde));
    lecture.debut = 0;
    lecture.octets.resize(garde + bloc);
    fichier.unsetError();
    const qint64 lus = fichier.read(lecture.octets.data() + garde, bloc);
    if (lus < 0 || fichier.error() != QFileDevice::NoError) {
        lecture.octets.resize(garde);
        throw EInOutError(fichier.errorString());
    }
    lecture.octets.resize(garde + lus);
    return lus > 0;
}

// The next line without its end (LF, and a CR before it), as a view valid until the next read;
// empty at the end of the file.
QByteArrayView LitVue()
{
    if (lecture.fichier == nullptr)
        throw EInOutError(QStringLiteral("File not open for input"));
    qsizetype cherche = lecture.debut;
    const char* fin = nullptr;
    while (true) {
        const auto reste = static_cast<std::size_t>(lecture.octets.size() - cherche);
        if (reste > 0)
            fin = static_cast<const char*>(std::memchr(lecture.octets.constData() + cherche, '\n', reste));
        if (fin != nullptr)
            break;
        const qsizetype dejaVus = OctetsEnAvance();
        if (!Remplit())
            break;
        cherche = dejaVus; // what was left now stands at the front of the buffer
    }
    const char* d = lecture.octets.constData() + lecture.debut;
    qsizetype n = fin != nullptr ? fin - d : OctetsEnAvance();
    lecture.debut += fin != nullptr ? n + 1 : n;
    if (n > 0 && d[n - 1] == '\r')
        --n;
    return {d, n};
}

} // namespace

TfichierTexte::TfichierTexte() = default;

TfichierTexte::~TfichierTexte()
{
    OublieLecture(this);
}

bool TfichierTexte::OuvreLecture(const QString& nomFichier)
{
    OublieLecture(this);
    fichier_.reset();
    enMemoire_ = false;
    auto fichier = std::make_unique<QFile>(nomFichier);
    if (!fichier->open(QIODevice::ReadOnly))
        return false;
    fichier_ = std::move(fichier);
    ecriture_ = false;
    codage_ = TcodageTexte::octets;
    lecture.proprietaire = this;
    lecture.fichier = fichier_.get();
    // The end met by the previous file must not end this one before its first line: not every
    // reader starts with the document header, which resets it too.
    finFichier = false;
    lecturesApresFin = 0;
    return true;
}

std::unique_ptr<QFileDevice> OuvreFichierEcriture(const QString& nomFichier)
{
    const QFileInfo info(nomFichier);
    std::unique_ptr<QFileDevice> fichier;
    if (info.exists() && !info.isFile())
        // A device or a pipe is written to as it is: putting a file in its place would remove it.
        fichier = std::make_unique<QFile>(nomFichier);
    else
        // A link keeps pointing at the file, which is the one replaced.
        fichier = std::make_unique<QSaveFile>(info.isSymLink() ? info.canonicalFilePath() : nomFichier);
    if (!fichier->open(QIODevice::WriteOnly))
        throw EInOutError(fichier->errorString());
    return fichier;
}

void ValideFichierEcrit(QFileDevice& fichier)
{
    auto* sauvegarde = qobject_cast<QSaveFile*>(&fichier);
    if (sauvegarde == nullptr) {
        if (!fichier.flush())
            throw EInOutError(fichier.errorString());
        return;
    }
    if (!sauvegarde->commit())
        throw EInOutError(sauvegarde->errorString());
}

void AbandonneFichierEcrit(QFileDevice& fichier)
{
    if (auto* sauvegarde = qobject_cast<QSaveFile*>(&fichier))
        sauvegarde->cancelWriting();
}

void EcritFichierEntier(const QString& nomFichier, const QByteArray& octets)
{
    const std::unique_ptr<QFileDevice> fichier = OuvreFichierEcriture(nomFichier);
    if (fichier->write(octets) != octets.size()) {
        const QString raison = fichier->errorString();
        AbandonneFichierEcrit(*fichier);
        throw EInOutError(raison);
    }
    ValideFichierEcrit(*fichier);
}

void TfichierTexte::OuvreEcriture(const QString& nomFichier, TcodageTexte codage, bool garde)
{
    OublieLecture(this);
    fichier_.reset();
    enMemoire_ = false;
    garde_ = false;
    memoire_.clear();
    fichier_ = OuvreFichierEcriture(nomFichier);
    garde_ = garde;
    ecriture_ = true;
    versDisque_ = 0;
    codage_ = codage;
    if (codage == TcodageTexte::utf8)
        EcritBrut(marqueOrdreOctets);
}

void TfichierTexte::OuvreEcritureMemoire(TcodageTexte codage)
{
    OublieLecture(this);
    fichier_.reset();
    memoire_.clear();
    garde_ = false;
    enMemoire_ = true;
    ecriture_ = true;
    codage_ = codage;
    if (codage == TcodageTexte::utf8)
        EcritBrut(marqueOrdreOctets);
}

namespace {

// The file a long written file replaces, held open while the new one takes its place: the system
// frees a file's blocks when its last link and its last opening go, which for hundreds of MiB
// takes it a good part of the writing. The opening is closed on a thread of its own, so that the
// writer does not wait for it.
class TfichierRemplace {
public:
    explicit TfichierRemplace(const QFileDevice& fichier)
    {
        if (qobject_cast<const QSaveFile*>(&fichier) == nullptr)
            return;
        descripteur_ = ::open(QFile::encodeName(fichier.fileName()).constData(), O_RDONLY | O_CLOEXEC);
        struct stat etat {};
        constexpr off_t seuil = off_t{64} << 20;
        if (descripteur_ >= 0 && (::fstat(descripteur_, &etat) != 0 || etat.st_size < seuil)) {
            ::close(descripteur_);
            descripteur_ = -1;
        }
    }
    ~TfichierRemplace()
    {
        if (descripteur_ < 0)
            return;
        try {
            std::thread([descripteur = descripteur_] { ::close(descripteur); }).detach();
        } catch (const std::system_error&) {
            ::close(descripteur_);
        }
    }
    TfichierRemplace(const TfichierRemplace&) = delete;
    TfichierRemplace& operator=(const TfichierRemplace&) = delete;

private:
    int descripteur_ = -1;
};

} // namespace

void TfichierTexte::Ferme()
{
    if (enMemoire_) {
        enMemoire_ = false;
        ecriture_ = false;
        return;
    }
    garde_ = false;
    if (!fichier_)
        return;
    OublieLecture(this);
    const std::unique_ptr<QFileDevice> fichier = std::move(fichier_);
    if (ecriture_) {
        const TfichierRemplace remplace(*fichier);
        ValideFichierEcrit(*fichier);
    }
}

void TfichierTexte::Abandonne()
{
    if (enMemoire_) {
        enMemoire_ = false;
        ecriture_ = false;
        memoire_.clear();
        return;
    }
    memoire_.clear();
    garde_ = false;
    if (!fichier_)
        return;
    if (ecriture_)
        AbandonneFichierEcrit(*fichier_);
    OublieLecture(this);
    fichier_.reset();
}

bool TfichierTexte::EstOuvert() const
{
    return fichier_ != nullptr || enMemoire_;
}

bool TfichierTexte::FinAtteinte() const
{
    if (!fichier_ || ecriture_)
        return true;
    return (lecture.proprietaire != this || OctetsEnAvance() == 0) && fichier_->atEnd();
}

QByteArray TfichierTexte::LitOctets()
{
    if (!fichier_ || ecriture_ || lecture.proprietaire != this)
        throw EInOutError(QStringLiteral("File not open for input"));
    return LitVue().toByteArray();
}

qint64 OctetsRestantsFichier()
{
    if (lecture.fichier == nullptr)
        return 0;
    return OctetsEnAvance() + std::max<qint64>(lecture.fichier->size() - lecture.fichier->pos(), 0);
}

void TfichierTexte::EcritOctets(const QByteArray& octets)
{
    if (enMemoire_) {
        memoire_.append(octets);
        memoire_.append("\r\n", 2);
        return;
    }
    if (!fichier_ || !ecriture_)
        throw EInOutError(QStringLiteral("File not open for output"));
    if (fichier_->write(octets) != octets.size() || fichier_->write("\r\n", 2) != 2)
        throw EInOutError(fichier_->errorString());
    if (garde_) {
        memoire_.append(octets);
        memoire_.append("\r\n", 2);
    }
}

void TfichierTexte::EcritBrut(QByteArrayView octets, bool garde)
{
    if (enMemoire_) {
        memoire_.append(octets);
        return;
    }
    if (!fichier_ || !ecriture_)
        throw EInOutError(QStringLiteral("File not open for output"));
    if (fichier_->write(octets.data(), octets.size()) != octets.size())
        throw EInOutError(fichier_->errorString());
    if (garde_ && garde)
        memoire_.append(octets);
    // Long runs of rows start going to the disk while the next ones are written, so that the
    // flush that ends the file has little left to wait for.
    constexpr qint64 pas = qint64{8} << 20;
    const qint64 position = fichier_->pos();
    if (position - versDisque_ >= pas) {
        const int descripteur = fichier_->handle();
        if (descripteur >= 0)
            sync_file_range(descripteur, versDisque_, position - versDisque_, SYNC_FILE_RANGE_WRITE);
        versDisque_ = position;
    }
}

namespace {

void EcritTexte(const QString& ligne, QByteArray (*code)(const QString&, bool&))
{
    if (EnUtf8()) {
        fichierTexte.EcritOctets(ligne.toUtf8());
        return;
    }
    bool fidele = true;
    const QByteArray octets = code(ligne, fidele);
    if (!fidele && fichierTexte.Codage() == TcodageTexte::octetsExacts)
        throw ETexteHorsOctets();
    fichierTexte.EcritOctets(octets);
}

} // namespace

void EcritLigne(const QString& ligne)
{
    EcritTexte(ligne, CodeLigne);
}

void EcritLigneAnsi(const QString& ligne)
{
    EcritTexte(ligne, CodeAnsi);
}

void EcritEnTete(const QString& marqueur, int n, const QString& motCle)
{
    EcritLigneAnsi(marqueur + QString::number(n) + QLatin1Char(' ') + motCle);
}

void EcritReelLigne(double x)
{
    char texte[largeurReelFichier];
    FormatReelFichier(x, texte);
    fichierTexte.EcritOctets(QByteArray(texte, largeurReelFichier));
}

void EcritEntierLigne(int n)
{
    fichierTexte.EcritOctets(QByteArray::number(n));
}

void EcritBooleenLigne(bool b)
{
    fichierTexte.EcritOctets(b ? "1" : "0");
}

QByteArrayView LitVueBrute()
{
    if (!finFichier)
        finFichier = fichierTexte.FinAtteinte();
    if (finFichier) {
        ++lecturesApresFin;
        return {};
    }
    try {
        return LitVue();
    } catch (const EInOutError&) {
        finFichier = true;
        ++lecturesApresFin;
        return {};
    }
}

QByteArray LitLigneBrute()
{
    return LitVueBrute().toByteArray();
}

void FixeLigneCourante(const QByteArray& octets)
{
    if (EnUtf8()) {
        ligneCourante = DecodeUtf8Tolere(octets, DecodeAnsi);
        return;
    }
    ligneCourante = DecodeAnsi(octets);
    // A document once re-saved as UTF-8 carries a stray "Â" before "£".
    if (ligneCourante.size() > 1 && ligneCourante.front() == QChar(octetIgnore))
        ligneCourante.remove(0, 1);
}

double ChampVersReel(QByteArrayView champ)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    double rapide = nan;
    const char* finRapide = reel_rapide::LitReel(champ.begin(), champ.end(), rapide);
    if (finRapide != nullptr && finRapide == champ.end())
        return rapide;
    // Exactly what TexteVersReel takes: a sign, digits with at most one separator, an exponent.
    char ascii[64];
    if (champ.size() >= static_cast<qsizetype>(sizeof ascii))
        return TexteVersReel(QString::fromLatin1(champ));
    qsizetype i = 0;
    int n = 0;
    bool negatif = false;
    if (i < champ.size() && (champ[i] == '+' || champ[i] == '-'))
        negatif = champ[i++] == '-';
    int chiffres = 0;
    for (; i < champ.size() && EstChiffre(champ[i]); ++i, ++chiffres)
        ascii[n++] = champ[i];
    if (i < champ.size() && (champ[i] == '.' || champ[i] == ',')) {
        ascii[n++] = '.';
        for (++i; i < champ.size() && EstChiffre(champ[i]); ++i, ++chiffres)
            ascii[n++] = champ[i];
    }
    if (chiffres == 0)
        return nan;
    if (i < champ.size() && (champ[i] == 'e' || champ[i] == 'E')) {
        ascii[n++] = 'e';
        ++i;
        if (i < champ.size() && (champ[i] == '+' || champ[i] == '-'))
            ascii[n++] = champ[i++];
        int chiffresExposant = 0;
        for (; i < champ.size() && EstChiffre(champ[i]); ++i, ++chiffresExposant)
            ascii[n++] = champ[i];
        if (chiffresExposant == 0)
            return nan;
    }
    if (i != champ.size())
        return nan;
    double x = nan;
    const auto [fin, erreur] = std::from_chars(ascii, ascii + n, x);
    if (erreur == std::errc::result_out_of_range)
        return TexteVersReel(QString::fromLatin1(champ)); // an overflow or an underflow: its rule
    if (erreur != std::errc() || fin != ascii + n)
        return nan;
    return negatif ? -x : x;
}

QString LitLigne()
{
    FixeLigneCourante(LitLigneBrute());
    return ligneCourante;
}

QString LitLigneOctets()
{
    return LitLigneDecodee(EnUtf8() ? DecodeUtf8 : DecodeOctets);
}

void LitReelLigne(double& x)
{
    if (fichierTexte.FinAtteinte()) {
        // A file cut short lacks the value: missing, not a made-up zero.
        ++lecturesApresFin;
        x = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    try {
        const QByteArray ligne = fichierTexte.LitOctets().trimmed();
        qsizetype fin = 0;
        while (fin < ligne.size() && static_cast<unsigned char>(ligne[fin]) > ' ')
            ++fin;
        x = TexteFichierVersReel(QByteArrayView(ligne).first(fin));
    } catch (const EInOutError&) {
        x = std::numeric_limits<double>::quiet_NaN();
    }
}

int LitEntierLigne()
{
    if (fichierTexte.FinAtteinte()) {
        ++lecturesApresFin;
        return 0;
    }
    const QByteArray ligne = fichierTexte.LitOctets().trimmed();
    bool ok = false;
    const int n = ligne.toInt(&ok, 10);
    if (!ok)
        throw EInOutError(QStringLiteral("Invalid numeric format"));
    return n;
}

bool LitBooleenLigne()
{
    const QString ligne = LitLigne();
    return !ligne.isEmpty() && ligne.front() != u'0';
}

TColor LitCouleurLigne(TColor defaut)
{
    if (fichierTexte.FinAtteinte()) {
        ++lecturesApresFin;
        return defaut;
    }
    try {
        bool ok = false;
        const double x = QLocale().toDouble(DecodeAnsi(fichierTexte.LitOctets()).trimmed(), &ok);
        const double entier = std::nearbyint(x);
        // Anything beyond 2^62 is no colour; the bound keeps the conversion to an integer exact.
        if (!ok || !(std::abs(entier) < 0x1p62))
            return defaut;
        return static_cast<TColor>(static_cast<long long>(entier) & 0xFFFFFF);
    } catch (const EInOutError&) {
        return defaut;
    }
}

int NombreEnTete(const QString& ligne)
{
    qsizetype fin = 1;
    while (fin < ligne.size() && ligne[fin] >= u'0' && ligne[fin] <= u'9')
        ++fin;
    if (fin <= 1)
        return 0;
    bool ok = false;
    const int n = ligne.mid(1, fin - 1).toInt(&ok);
    if (!ok)
        throw EInOutError(QStringLiteral("Invalid numeric format"));
    return n;
}

void ExigeLigne()
{
    if (fichierTexte.FinAtteinte())
        throw EInOutError(QStringLiteral("File read error"));
}

bool LitEnTeteFichier()
{
    ligneCourante.clear();
    try {
        const QByteArray octets = fichierTexte.LitOctets();
        if (octets.startsWith(marqueOrdreOctets)) {
            fichierTexte.FixeCodage(TcodageTexte::utf8);
            ligneCourante = DecodeUtf8Tolere(octets.sliced(3), DecodeAnsi);
        } else {
            fichierTexte.FixeCodage(TcodageTexte::octets);
            ligneCourante = DecodeAnsi(octets);
        }
    } catch (const EInOutError&) {
        finFichier = true;
        return false;
    }
    finFichier = fichierTexte.FinAtteinte();
    return ligneCourante.contains(QStringLiteral("TAVINEXO WINDOWS"));
}
