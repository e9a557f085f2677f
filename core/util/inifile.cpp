/*
 * Parses settings text into an ordered list of sections, each holding an ordered list of lines,
 * and rebuilds the text from that list on saving. The constructor decodes the bytes and hands them
 * to lit, which fills sections_. Lookups go through trouve and trouveCle, which scan from the
 * front, and the numeric readers then convert the stored text with TexteVersEntier. The writers
 * edit the same list, WriteInteger and WriteBool by way of WriteString, and nothing reaches the
 * disk before UpdateFile is called.
 */
#include "util/inifile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <limits>

namespace {

// Compares key names, without letter case even when casseSections_ makes section names case
// sensitive.
bool MemeNom(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Files written on older systems are in a one-byte code page rather than UTF-8; Latin-1 reads
// their accented letters.
QString DecodeContenu(const QByteArray& octets)
{
    QByteArray contenu = octets;
    if (contenu.startsWith("\xEF\xBB\xBF"))
        contenu.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texte = utf8(contenu);
    // The decoder knows of an error only after it has run, so the text is decoded before this
    // test.
    if (!utf8.hasError())
        return texte;
    return QString::fromLatin1(contenu);
}

} // namespace

TfichierIni::TfichierIni(const QString& nomFichier, Qt::CaseSensitivity casseSections)
    : nomFichier_(nomFichier), casseSections_(casseSections)
{
    QFile fichier(nomFichier);
    if (nomFichier.isEmpty() || !fichier.open(QIODevice::ReadOnly))
        return;
    const QByteArray contenu = fichier.readAll();
    // A read that fails midway leaves the store empty and fichierLu_ false, rather than keeping
    // part of the settings.
    if (fichier.error() != QFileDevice::NoError)
        return;
    fichierLu_ = true;
    lit(contenu);
}

void TfichierIni::lit(const QByteArray& contenu)
{
    const QString texte = DecodeContenu(contenu);
    // Points into sections_, whose elements may move on push_back, so it is set again after each
    // section added.
    Section* courante = nullptr;
    for (QStringView brute : QStringView(texte).split(u'\n')) {
        // Trimming also drops the carriage return left by files with CRLF line ends.
        const QStringView ligne = brute.trimmed();
        if (ligne.isEmpty() || ligne.startsWith(u';'))
            continue;
        if (ligne.startsWith(u'[')) {
            qsizetype fin = ligne.indexOf(u']');
            // A title without its closing bracket runs to the end of the line: for "[abc", fin is
            // 4 and the name is the 3 characters after the bracket.
            if (fin < 0)
                fin = ligne.size();
            const QString nom = ligne.mid(1, fin - 1).trimmed().toString();
            // A section met again reuses the first entry, so its lines are appended there.
            courante = trouve(nom);
            if (courante == nullptr) {
                sections_.push_back(Section{nom, {}});
                courante = &sections_.back();
            }
            continue;
        }
        if (courante == nullptr)
            continue;
        // The first "=" separates key and value, so "a=b=c" gives key "a" and value "b=c". A line
        // such as "=x" has an empty key too, which is why avecEgal, not the key, marks lines
        // without "=".
        const qsizetype egal = ligne.indexOf(u'=');
        if (egal < 0)
            courante->lignes.push_back(Ligne{QString(), ligne.toString(), false});
        else
            courante->lignes.push_back(
                Ligne{ligne.left(egal).trimmed().toString(), ligne.mid(egal + 1).trimmed().toString(), true});
    }
}

bool TfichierIni::MemeSection(const QString& a, const QString& b) const
{
    return a.compare(b, casseSections_) == 0;
}

const TfichierIni::Section* TfichierIni::trouve(const QString& section) const
{
    for (const Section& s : sections_)
        if (MemeSection(s.nom, section))
            return &s;
    return nullptr;
}

TfichierIni::Section* TfichierIni::trouve(const QString& section)
{
    for (Section& s : sections_)
        if (MemeSection(s.nom, section))
            return &s;
    return nullptr;
}

const TfichierIni::Ligne* TfichierIni::trouveCle(const QString& section, const QString& cle) const
{
    const Section* s = trouve(section);
    if (s == nullptr)
        return nullptr;
    for (const Ligne& l : s->lignes)
        if (l.avecEgal && MemeNom(l.cle, cle))
            return &l;
    return nullptr;
}

QString TfichierIni::ReadString(const QString& section, const QString& cle, const QString& defaut) const
{
    const Ligne* l = trouveCle(section, cle);
    return l == nullptr ? defaut : l->valeur;
}

// Strips an optional sign, then an optional hexadecimal prefix, and checks the digits before
// converting them. On failure valeur is left untouched.
bool TfichierIni::TexteVersEntier(const QString& texte, int& valeur)
{
    QStringView t = QStringView(texte).trimmed();
    bool negatif = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negatif = t.startsWith(u'-');
        t = t.mid(1);
    }
    bool hexa = false;
    if (t.startsWith(u'$')) {
        hexa = true;
        t = t.mid(1);
    } else if (t.size() > 2 && t[0] == u'0' && (t[1] == u'x' || t[1] == u'X')) {
        hexa = true;
        t = t.mid(2);
    }
    // A lone sign or a lone "$" ends here; a lone "0x" keeps its "x" and fails the digit check
    // below.
    if (t.isEmpty())
        return false;
    // Only plain digits: the conversion routines of Qt would also take blanks and signs here.
    for (QChar c : t) {
        const bool chiffre = c >= u'0' && c <= u'9';
        const bool lettreHexa = (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!chiffre && !(hexa && lettreHexa))
            return false;
    }
    bool ok = false;
    if (hexa) {
        // Colours are stored as 32-bit patterns: "$FF000018" is a negative integer.
        const qulonglong n = t.toULongLong(&ok, 16);
        if (!ok || n > 0xFFFFFFFFULL)
            return false;
        const auto motif = static_cast<quint32>(n);
        // Patterns above 0x7FFFFFFF stand for negative numbers: 0xFF000018 is 4278190104, and less
        // 2^32 gives -16777192.
        const qint64 signe = motif > 0x7FFFFFFFU ? static_cast<qint64>(motif) - 0x100000000LL : motif;
        // The opposite of -2147483648 does not fit in an int, so "-$80000000" is refused.
        if (negatif && signe == std::numeric_limits<int>::min())
            return false;
        valeur = static_cast<int>(negatif ? -signe : signe);
        return true;
    }
    const qulonglong n = t.toULongLong(&ok, 10);
    if (!ok)
        return false;
    // The negative range is one wider: "-2147483648" is accepted, "2147483648" is not.
    if (negatif ? n > 0x80000000ULL : n > 0x7FFFFFFFULL)
        return false;
    valeur = negatif ? static_cast<int>(-static_cast<qint64>(n)) : static_cast<int>(n);
    return true;
}

int TfichierIni::ReadInteger(const QString& section, const QString& cle, int defaut) const
{
    const Ligne* l = trouveCle(section, cle);
    int valeur = defaut;
    if (l == nullptr || !TexteVersEntier(l->valeur, valeur))
        return defaut;
    return valeur;
}

bool TfichierIni::ReadBool(const QString& section, const QString& cle, bool defaut) const
{
    // Text that is not a number, such as "true", gives the default.
    return ReadInteger(section, cle, defaut ? 1 : 0) != 0;
}

bool TfichierIni::SectionExists(const QString& section) const
{
    return trouve(section) != nullptr;
}

bool TfichierIni::ValueExists(const QString& section, const QString& cle) const
{
    return trouveCle(section, cle) != nullptr;
}

QStringList TfichierIni::ReadSections() const
{
    QStringList noms;
    for (const Section& s : sections_)
        noms << s.nom;
    return noms;
}

QStringList TfichierIni::ReadSection(const QString& section) const
{
    QStringList cles;
    if (const Section* s = trouve(section))
        for (const Ligne& l : s->lignes)
            if (l.avecEgal && !cles.contains(l.cle, Qt::CaseInsensitive))
                cles << l.cle;
    return cles;
}

QStringList TfichierIni::ReadSectionValues(const QString& section) const
{
    QStringList lignes;
    if (const Section* s = trouve(section))
        for (const Ligne& l : s->lignes)
            lignes << (l.avecEgal ? l.cle + u'=' + l.valeur : l.valeur);
    return lignes;
}

void TfichierIni::WriteString(const QString& section, const QString& cle, const QString& valeur)
{
    Section* s = trouve(section);
    if (s == nullptr) {
        sections_.push_back(Section{section, {}});
        // The pointer must be taken after push_back, which may move the sections.
        s = &sections_.back();
    }
    for (Ligne& l : s->lignes)
        if (l.avecEgal && MemeNom(l.cle, cle)) {
            l.valeur = valeur;
            // Later duplicates keep their old values, but lookups stop at the first one.
            return;
        }
    s->lignes.push_back(Ligne{cle, valeur, true});
}

void TfichierIni::WriteInteger(const QString& section, const QString& cle, int valeur)
{
    WriteString(section, cle, QString::number(valeur));
}

void TfichierIni::WriteBool(const QString& section, const QString& cle, bool valeur)
{
    WriteString(section, cle, valeur ? QStringLiteral("1") : QStringLiteral("0"));
}

void TfichierIni::DeleteKey(const QString& section, const QString& cle)
{
    // Lines without "=" are kept, and a missing section is not created.
    if (Section* s = trouve(section))
        std::erase_if(s->lignes, [&](const Ligne& l) { return l.avecEgal && MemeNom(l.cle, cle); });
}

void TfichierIni::EraseSection(const QString& section)
{
    std::erase_if(sections_, [&](const Section& s) { return MemeSection(s.nom, section); });
}

bool TfichierIni::UpdateFile() const
{
    if (nomFichier_.isEmpty())
        return false;
    // A file marked read-only stays as it is, also for a user whom the system would let write it.
    const QFileInfo info(nomFichier_);
    // The mode bits alone: the permission of the current user says yes to the administrator.
    constexpr QFile::Permissions ecriture = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    // A path that does not exist yet passes, so a new file can be created; a folder is refused.
    if (info.exists() && (!info.isFile() || (info.permissions() & ecriture) == 0))
        return false;

    QString texte;
    for (const Section& s : sections_) {
        texte += u'[' + s.nom + QStringLiteral("]\n");
        for (const Ligne& l : s.lignes)
            texte += (l.avecEgal ? l.cle + u'=' + l.valeur : l.valeur) + u'\n';
        texte += u'\n';
    }
    // Written beside the file and then put in its place, so that a failure leaves the old settings.
    QSaveFile fichier(nomFichier_);
    // Where no temporary file can be created in the folder, Qt writes straight into the existing
    // file instead.
    fichier.setDirectWriteFallback(true);
    if (!fichier.open(QIODevice::WriteOnly))
        return false;
    fichier.write(texte.toUtf8());
    // QSaveFile remembers a failed write, so commit also answers false for an error in the line
    // above.
    return fichier.commit();
}
