// The ephemeris listings among the text table files: the text listing, whose header describes
// one column a line until "$$SOE", and the comma-separated listing of the Miriade service, whose
// column titles follow "# Nb rows". One page: t in days from the first row, a text column of
// dates and one column per recognised coordinate, with the graph of the body's positions.
#include "io/texte_echange.h"

#include "io/ephemerides_dates.h"
#include "io/texte_graphe.h"
#include "io/tw3_fenetres.h"
#include "io/tw3_lecture_interne.h"
#include "model/compile_document.h"
#include "model/compile_pages.h"
#include "model/compile_parseur.h"
#include "model/nom_lu.h"
#include "reglages/tavmain_etat.h"
#include "util/erreurs.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <new>
#include <utility>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The limits of one listing: further columns and rows are left out.
constexpr int nbreMaxVoies = 25;
constexpr int nbreMaxLignes = 10001;

// The listing holds no data where its kind puts them.
const QString texteIndecodable = QStringLiteral(
    "The ephemeris listing cannot be decoded: download it again from the IMCCE server, without changing it.");

// One column of the listing. NommeVoies rewrites Nom, and LitChamp then chooses by that name how a
// field is decoded. A column whose Utile stays false keeps its place, because fields are matched
// to columns by position, but it gets no quantity in the page.
struct TvoieEph {
    QString Nom;
    QString Unite;
    QString Signif;
    bool Utile = false;
    bool Angulaire = false;
    std::vector<double> Valeur; // one per row, std::numeric_limits<double>::quiet_NaN() when missing
};

// UTF-8 characters read one byte at a time as 8-bit text, put back.
void RepareAccents(QString& ligne)
{
    // The signs for minutes and seconds become the plain ' and ", which AngleEnDegres and
    // DecoupeLigne test for. Each replacement is shorter than what it replaces.
    static const std::array<std::pair<QString, QString>, 7> sequences = {{
        {QStringLiteral("Ã¨"), QStringLiteral("è")},
        {QStringLiteral("Ã©"), QStringLiteral("é")},
        {QStringLiteral("â€“"), QStringLiteral("-")},
        {QStringLiteral("Ã‰"), QStringLiteral("É")},
        {QStringLiteral("Â°"), QStringLiteral("°")},
        {QStringLiteral("â€²"), QStringLiteral("'")},
        {QStringLiteral("â€³"), QStringLiteral("\"")},
    }};
    // A pass replaces at most one occurrence of each sequence, so passes are repeated until one
    // finds nothing. Since each replacement shortens the line, the loop must end.
    bool change = true;
    while (change) {
        change = false;
        for (const auto& [de, vers] : sequences) {
            const qsizetype p = ligne.indexOf(de);
            if (p >= 0) {
                ligne.replace(p, de.size(), vers);
                change = true;
            }
        }
    }
}

// The line trimmed and split at the delimiter; a field that begins with a double quote runs to
// the next one, keeping its delimiters and losing its quotes (a quote elsewhere is a character
// of the field, such as a seconds sign); empty fields are dropped.
QStringList DecoupeLigne(const QString& ligne, QChar delimiteur)
{
    QStringList champs;
    QString champ;
    bool guillemets = false;
    for (const QChar c : ligne.trimmed()) {
        // A quote opens a quoted field only while the field is still empty. With a comma as
        // delimiter, a,,"b,c",d gives the three fields a, then b,c, then d. In 12°30'15" the last
        // character comes after others, so it stays in the field. A quote left open takes the rest
        // of the line, delimiters included.
        if (c == u'"' && (guillemets || champ.isEmpty()))
            guillemets = !guillemets;
        else if (c == delimiteur && !guillemets) {
            if (!champ.isEmpty())
                champs << champ;
            champ.clear();
        } else
            champ += c;
    }
    if (!champ.isEmpty())
        champs << champ;
    return champs;
}

// Degrees and minutes as integers, seconds as a decimal number; the sign is the text's, so that
// minus zero degrees stays negative. Rounded to 12 significant digits.
double DegresDecimaux(QString degres, const QString& minutes, const QString& secondes)
{
    // The sign is taken off the text before the conversion, because an integer cannot hold minus
    // zero. "-0", "30", "0" becomes 0 + 30/60 = 0.5, and the sign is then put back to give -0.5.
    // Adding minutes to an already negative number of degrees would move it the wrong way.
    degres = degres.trimmed();
    const bool negatif = degres.startsWith(u'-');
    if (negatif)
        degres.remove(0, 1);
    // A decimal comma is accepted in the seconds. An empty text is not a number and is reported,
    // so callers pass "0" when the listing gives no seconds.
    QString s = secondes.trimmed();
    s.replace(u',', u'.');
    bool ok = false;
    const double sec = s.toDouble(&ok);
    if (!ok)
        ErreurChampEphemeride(secondes);
    double valeur = EntierEphemeride(degres) + EntierEphemeride(minutes) / 60.0 + sec / 3600.0;
    if (negatif)
        valeur = -valeur;
    // The trip through text drops the binary residue of the divisions: 12, 30 and 36 give 12 + 0.5
    // + 0.01, kept as 12.51.
    return QString::number(valeur, 'g', 12).toDouble();
}

// Accepts three writings of an angle: with signs (12°30'36"), as groups separated by spaces (12 30
// 36), or as one decimal number (12.51). All three examples give 12.51. The signs are tested
// first, since a field with signs may also hold spaces.
double AngleEnDegres(const QString& champ)
{
    if (champ.contains(u'°') || champ.contains(u'\'') || champ.contains(u'\u2032')) {
        // Parts that the field does not show stay "0", so 12°30' is read with zero seconds. lu
        // gathers the characters of a number until its sign tells which part it is.
        QString d = QStringLiteral("0"), m = QStringLiteral("0"), s = QStringLiteral("0"), lu;
        for (const QChar c : champ) {
            // Any character that is neither part of a number nor one of the signs, a space
            // included, empties lu. A number must therefore touch the sign that follows it.
            if (c.isDigit() || c == u'+' || c == u'-' || c == u'.')
                lu += c;
            else if (c == u'°')
                d = std::exchange(lu, QString());
            else if (c == u'\'' || c == u'\u2032')
                m = std::exchange(lu, QString());
            else if (c == u'"' || c == u'\u2033')
                s = std::exchange(lu, QString());
            else
                lu.clear();
        }
        return DegresDecimaux(d, m, s);
    }
    // Trimming before the test keeps mere padding around a decimal number from sending it to the
    // groups branch. A space left inside means at least two parts, so only the seconds need a
    // default.
    if (champ.trimmed().contains(u' ')) {
        const QStringList parties = champ.split(u' ', Qt::SkipEmptyParts);
        return DegresDecimaux(parties.value(0), parties.value(1), parties.value(2, QStringLiteral("0")));
    }
    return TexteVersReel(champ.trimmed());
}

// Reader of one listing, used once through Importe. The header step fills voies_ and leaves ligne_
// on the first row, NommeVoies settles the names, LitLignes decodes the rows with them, and
// CreePage alone writes to the document. Columns are identified throughout by their index in
// voies_.
class TlisteEphemerides {
public:
    TlisteEphemerides(const QStringList& lignes, bool miriade) : lignes_(lignes), miriade_(miriade)
    {
    }

    bool Importe()
    {
        if (!(miriade_ ? LitEnteteMiriade() : LitEntete()))
            return false;
        // This must come before the rows are read: LitChamp compares names such as "t" or "α",
        // which NommeVoies puts in place of the listing's own titles.
        NommeVoies();
        LitLignes();
        // A page needs at least two columns and three rows. The test counts every column, even
        // those that will get no quantity, and it stands before CreePage so that a refused listing
        // leaves no quantity or page behind.
        if (nbreVoies_ < 2 || nbreLignes_ < 3)
            return false;
        CreePage();
        return true;
    }

private:
    // A reference, not a copy: the caller's list must outlive this object and keep its lines while
    // Importe runs.
    const QStringList& lignes_;
    const bool miriade_;
    std::array<TvoieEph, nbreMaxVoies> voies_;
    int nbreVoies_ = 0;
    int nbreLignes_ = 0;
    std::vector<QString> dates_;
    QString commentaire_;
    bool helio_ = true;
    bool grapheAngulaire_ = true;
    // Zero-based columns used for the graph when no title is recognised for them; 2 is the third
    // column. NommeVoies replaces them with the positions it finds.
    int longitude_ = 2, distance_ = 3, x_ = 2, y_ = 3, z_ = 4;
    int ligne_ = 0;
    bool voiesDepassees_ = false;
    // Not a number means that no row has been dated yet; the first dated row sets it.
    double origine_ = std::numeric_limits<double>::quiet_NaN();
    // The last date read and its fraction of a day are kept from one row to the next, for the rows
    // whose date field gives no new one.
    QDate jourLu_;
    double fractionLue_ = 0;

    // The header may number several columns past the limit; the flag keeps the message to one per
    // listing.
    void Depasse()
    {
        if (!voiesDepassees_)
            AfficheMessage(QStringLiteral("Only the first %1 columns of the listing are read").arg(nbreMaxVoies));
        voiesDepassees_ = true;
    }

    // The name and unit of a column title "name (unit)".
    static void NommeVoie(TvoieEph& v, const QString& titre)
    {
        v.Nom = titre.trimmed();
        v.Unite.clear();
        // The unit lies between the first opening and the first closing parenthesis. "Distance
        // (au)" has them at 9 and 12, so the unit is the 2 characters from 10, "au", and the name
        // is "Distance". Without both, the whole title is the name and the unit is empty.
        const qsizetype ouvre = titre.indexOf(u'(');
        const qsizetype ferme = titre.indexOf(u')');
        if (ouvre >= 0 && ferme >= 0) {
            v.Unite = titre.mid(ouvre + 1, ferme - ouvre - 1);
            v.Nom = titre.left(ouvre).trimmed();
        }
    }

    bool LitEntete()
    {
        commentaire_.clear();
        for (ligne_ = 0; ligne_ < lignes_.size(); ++ligne_) {
            const QString& s = lignes_[ligne_];
            if (s.contains(QLatin1String("Options")) || s.contains(QLatin1String("Colonnes")))
                continue;
            if (s.contains(QLatin1String("$$SOE"))) {
                // Steps over the marker, so that LitLignes starts on the first row.
                ++ligne_;
                return true;
            }
            if (s.contains(QLatin1String("Corps"))) {
                // The body's name is the word after the first one holding a colon: both "Corps :
                // Mars" and "Corps: Mars" give "Mars". When nothing follows the colon, nothing is
                // added.
                const QStringList champs = s.split(u' ', Qt::SkipEmptyParts);
                for (int i = 0; i < champs.size(); ++i)
                    if (champs[i].contains(u':')) {
                        commentaire_ += champs.value(i + 1);
                        break;
                    }
            }
            if (s.contains(QLatin1String("coordonn"))) {
                // "Héliocentre" as well as "héliocentrique".
                helio_ = s.contains(QLatin1String("liocentr"));
                commentaire_ += QStringLiteral(" : ") + s;
            }
            if (s.size() >= 2 && s[0].isDigit()) {
                bool ok = false;
                // The text before the colon is the column's number, counted from 1. "12: Dist
                // (au)" gives n = 12, stored at index 11, with the title taken from the fourth
                // character on. Without a colon the whole line must be a number to go further.
                // Other lines that begin with a digit, such as a date, fail the conversion and are
                // passed over.
                const int n = s.left(s.indexOf(u':')).trimmed().toInt(&ok);
                if (!ok || n < 1)
                    continue;
                if (n > nbreMaxVoies) {
                    Depasse();
                    continue;
                }
                // The count is the last number read, not the number of titles. A number the header
                // skips leaves a nameless column, which is never marked Utile but still holds its
                // place among the fields.
                nbreVoies_ = n;
                NommeVoie(voies_[static_cast<std::size_t>(n - 1)], s.mid(3));
            }
        }
        AfficheMessage(texteIndecodable);
        return false;
    }

    bool LitEnteteMiriade()
    {
        commentaire_.clear();
        for (ligne_ = 0; ligne_ < lignes_.size(); ++ligne_) {
            const QString& s = lignes_[ligne_];
            if (s.contains(QLatin1String("# Nb rows"))) {
                // The titles are on the line after the marker and the rows begin on the next one,
                // hence the step of 2. The first title is left out of the count and of the names,
                // just as LitLignes removes the first field of each row, so title i + 1 and the
                // field at i stay paired.
                const QStringList titres = DecoupeLigne(lignes_.value(ligne_ + 1), u',');
                ligne_ += 2;
                nbreVoies_ = static_cast<int>(titres.size()) - 1;
                if (nbreVoies_ > nbreMaxVoies) {
                    Depasse();
                    nbreVoies_ = nbreMaxVoies;
                }
                for (int i = 0; i < nbreVoies_; ++i)
                    NommeVoie(voies_[static_cast<std::size_t>(i)], titres[i + 1]);
                // With no title line the count would be -1; it is brought back to zero, and
                // Importe then refuses the listing for having fewer than two columns.
                nbreVoies_ = std::max(nbreVoies_, 0);
                return true;
            }
            // Before the marker, the lines describe the listing: their fields from the second on
            // are searched for keywords, while the values are looked for in the whole line. The
            // partial words "liocent" and "clipt" match whatever the case of the first letter.
            const QStringList champs = DecoupeLigne(s, u',');
            for (int i = 1; i < champs.size(); ++i) {
                const QString& c = champs[i];
                if (c.contains(QLatin1String("targetName")))
                    commentaire_ += c;
                if (c.contains(QLatin1String("frameCentre"))) {
                    helio_ = s.contains(QLatin1String("liocent"));
                    commentaire_ +=
                        helio_ ? QStringLiteral("; heliocentric") : QStringLiteral("; geocentric");
                }
                if (c.contains(QLatin1String("Coordinate")))
                    commentaire_ += s.contains(QLatin1String("clipt")) ? QStringLiteral("; ecliptic")
                                                                       : QStringLiteral("; equatorial");
            }
        }
        AfficheMessage(texteIndecodable);
        return false;
    }

    void NommeVoies()
    {
        for (int j = 0; j < nbreVoies_; ++j) {
            TvoieEph& v = voies_[static_cast<std::size_t>(j)];
            if (v.Unite == QLatin1String("deg"))
                v.Unite = QStringLiteral("°");
            else if (v.Unite == QLatin1String("au"))
                v.Unite = QStringLiteral("ua");
            else if (v.Unite == QLatin1String("undefined"))
                v.Unite.clear();
            // The key is the title in capitals and does not change when a rule renames the column,
            // so the tests on it do not depend on the order of the rules. The tests on v.Nom are
            // for Greek letters and for titles where case matters.
            const QString cle = v.Nom.toUpper();
            v.Utile = false;
            // These columns are passed over with Utile false: their fields are still counted in
            // each row, but no quantity is made for them.
            if (cle == QLatin1String("DIST-DOT") || cle == QLatin1String("TT") || cle == QLatin1String("VR") ||
                cle == QLatin1String("RV") || cle == QLatin1String("TSL") || cle == QLatin1String("TT - UTC") ||
                v.Nom.contains(u'Δ'))
                continue;
            // Marks the column as kept and gives its meaning. A null name or unit leaves what the
            // header gave, so a distance keeps the unit of the listing.
            auto regle = [&v](const char* nom, const char* unite, const QString& sens) {
                if (nom)
                    v.Nom = QString::fromUtf8(nom);
                if (unite)
                    v.Unite = QString::fromUtf8(unite);
                v.Signif = sens;
                v.Utile = true;
            };
            if (cle == QLatin1String("DATE"))
                regle("t", "jour", QStringLiteral("Days since the first point"));
            if (cle == QLatin1String("DG") || cle == QLatin1String("DGEO"))
                regle(nullptr, nullptr, QStringLiteral("Geocentric distance"));
            if (cle == QLatin1String("DH") || cle == QLatin1String("DHELIO"))
                regle(nullptr, nullptr, QStringLiteral("Heliocentric distance"));
            if (cle == QLatin1String("DOBS")) {
                regle("d", nullptr, QStringLiteral("Distance from the center of the body to the observer"));
                distance_ = j;
            }
            for (const char* axe : {"X", "Y", "Z"}) {
                if (cle == QLatin1String(axe) || cle == QLatin1String("P") + QLatin1String(axe)) {
                    const QByteArray nom = QByteArray(axe).toLower();
                    regle(nom.constData(), nullptr, QStringLiteral("Cartesian position"));
                    v.Angulaire = false;
                    (axe[0] == 'X' ? x_ : axe[0] == 'Y' ? y_ : z_) = j;
                }
            }
            if (cle.startsWith(QLatin1String("ELONG")))
                regle("Elong", nullptr,
                      QStringLiteral("Elongation (angle between the Earth-body and Earth-Sun directions)"));
            // The last column recognised as a longitude or a right ascension gives the angle of
            // the polar graph, since both set longitude_. The distance works the same way with
            // "DOBS" and "DISTANCE".
            if (cle.startsWith(QLatin1String("LONG")) || v.Nom == QStringLiteral("λ")) {
                regle("λ", "°", QStringLiteral("Longitude"));
                v.Angulaire = true;
                longitude_ = j;
            }
            if (cle == QLatin1String("UTC"))
                regle(nullptr, "jour",
                      QStringLiteral("Coordinated Universal Time (time of day as a fraction of a day)"));
            if (cle == QLatin1String("T-L"))
                regle("TL", "jour",
                      QStringLiteral("Time light takes to travel from the body to the observer"));
            // "h" and "H" are different quantities here, altitude and hour angle, so the name is
            // compared as written and not through the key in capitals.
            if (v.Nom == QLatin1String("h"))
                regle(nullptr, "°", QStringLiteral("Altitude, from 0 to 90° above the horizon"));
            if (v.Nom == QLatin1String("H"))
                regle(nullptr, nullptr, QStringLiteral("Hour angle"));
            if (cle == QLatin1String("AZ"))
                regle(nullptr, "°", QStringLiteral("Azimuth, from 0 to 360° from north"));
            if (cle.startsWith(QLatin1String("LAT")) || v.Nom == QStringLiteral("β")) {
                regle("β", "°", QStringLiteral("Latitude"));
                v.Angulaire = true;
            }
            if (cle == QLatin1String("PHASE"))
                regle(nullptr, "°", QStringLiteral("Phase angle in degrees"));
            if (cle == QLatin1String("DEC") || v.Nom == QStringLiteral("δ")) {
                regle("δ", "°", QStringLiteral("Declination"));
                v.Angulaire = true;
                grapheAngulaire_ = true;
            }
            if (cle == QLatin1String("RA") || v.Nom == QStringLiteral("α")) {
                regle("α", "°", QStringLiteral("Right ascension"));
                v.Angulaire = true;
                longitude_ = j;
                grapheAngulaire_ = true;
            }
            if (cle == QLatin1String("MV") || cle == QLatin1String("VMAG"))
                regle("Vmag", nullptr, QStringLiteral("Apparent visual magnitude"));
            if (cle == QLatin1String("DISTANCE")) {
                regle("r", nullptr,
                      helio_ ? QStringLiteral("Distance to the Sun in astronomical units")
                             : QStringLiteral("Distance to the Earth in astronomical units"));
                distance_ = j;
            }
        }
    }

    void LitLignes()
    {
        nbreLignes_ = 0;
        for (int j = 0; j < nbreVoies_; ++j)
            voies_[static_cast<std::size_t>(j)].Valeur.clear();
        dates_.clear();
        // The rows end at the first line of 16 characters or fewer, which covers a blank line or a
        // short end marker, or at the end of the text.
        for (; ligne_ < lignes_.size() && lignes_[ligne_].size() > 16; ++ligne_) {
            if (nbreLignes_ >= nbreMaxLignes) {
                AfficheMessage(QStringLiteral("Only the first %1 rows of the listing are read").arg(nbreMaxLignes));
                break;
            }
            QStringList champs = DecoupeLigne(lignes_[ligne_], miriade_ ? u',' : u' ');
            if (miriade_ && !champs.isEmpty())
                champs.removeFirst();
            // Each row first adds a missing value to every column and an empty date, which
            // LitChamp then overwrites. All the columns and dates_ thus keep the length
            // nbreLignes_, which CreePage relies on when it copies them.
            for (int j = 0; j < nbreVoies_; ++j)
                voies_[static_cast<std::size_t>(j)].Valeur.push_back(std::numeric_limits<double>::quiet_NaN());
            dates_.emplace_back();
            // Empty fields are dropped by DecoupeLigne, so the first field has a first character.
            // A line that starts otherwise than with a digit or a space still counts as a row,
            // with all its values missing and no date.
            const bool valeurs = !champs.isEmpty() && (champs[0][0].isDigit() || champs[0][0] == u' ');
            if (valeurs) {
                // The number of fields is checked before the loop below takes them by position.
                // Extra fields at the end of a row are ignored.
                if (champs.size() < nbreVoies_)
                    ErreurChampEphemeride(lignes_[ligne_]);
                for (int j = 0; j < nbreVoies_; ++j)
                    LitChamp(j, champs[j]);
            }
            ++nbreLignes_;
        }
    }

    void LitChamp(int j, const QString& champ)
    {
        TvoieEph& v = voies_[static_cast<std::size_t>(j)];
        // The entry that LitLignes has just added for this row. A column with no rule leaves it as
        // a missing value.
        double& valeur = v.Valeur.back();
        if (v.Nom == QLatin1String("t")) {
            // A date field without "T" keeps the date and time of the row before.
            if (champ.contains(u'T'))
                jourLu_ = DateHeureEphemeride(champ, fractionLue_);
            else if (!jourLu_.isValid())
                ErreurChampEphemeride(champ);
            // Days are counted from the first dated row, whose value is 0. If that row is at noon,
            // a row at the next midnight gets 0.5.
            const double jour = JoursDepuisOrigine(jourLu_) + fractionLue_;
            if (std::isnan(origine_))
                origine_ = jour;
            dates_.back() = TexteDateEphemeride(jourLu_);
            valeur = jour - origine_;
        } else if (v.Nom == QLatin1String("UTC"))
            valeur = FractionJourGroupes(champ);
        else if (v.Nom == QStringLiteral("λ") || v.Nom == QStringLiteral("β") || v.Nom == QStringLiteral("δ"))
            valeur = AngleEnDegres(champ);
        else if (v.Nom == QStringLiteral("α"))
            valeur = HeuresEnDegres(champ);
        else if (v.Utile)
            valeur = TexteVersReel(champ.trimmed());
    }

    void CreePage()
    {
        TvueDocument& vue = VueDocument();
        vue.FixeLignesMemo(vue.LignesMemo()
                           << QStringLiteral("'Data of the Institute of Celestial Mechanics and "
                                             "Ephemeris Calculation (IMCCE)")
                           << QStringLiteral("'") + commentaire_);
        // Links each column of the listing to its quantity in the document. Columns without one
        // keep grandeurInconnue and are skipped when the values are copied.
        std::array<int, nbreMaxVoies> index{};
        index.fill(grandeurInconnue);
        for (int j = 0; j < nbreVoies_; ++j) {
            const TvoieEph& v = voies_[static_cast<std::size_t>(j)];
            if (!v.Utile)
                continue;
            const int g = AjouteGrandeurLue(v.Nom, Variable);
            if (g == grandeurInconnue)
                continue;
            index[static_cast<std::size_t>(j)] = g;
            tabGrandeurs[g]->AffecteNomUnite(v.Unite);
            if (!v.Signif.isEmpty())
                tabGrandeurs[g]->fonct->expression = v.Signif;
        }
        // The count before the call tells whether the quantity is a new one: only an index at or
        // past it belongs to a quantity made here, and only then is its meaning written.
        const int avant = NbreGrandeurs;
        const int d = AjouteGrandeurExp(QStringLiteral("Date"), Variable);
        if (d != grandeurInconnue) {
            tabGrandeurs[d]->fonct->genreC = g_texte;
            if (d >= avant)
                tabGrandeurs[d]->fonct->expression = QStringLiteral("Date as text");
        }
        MajListesGrandeurs();
        if (!AjoutePage())
            return;
        Tpage& page = *tabPages[pageCourante];
        page.CommentaireP = commentaire_;
        page.EcritNmes(nbreLignes_);
        // The number of rows is read back, because the copies below write up to nbreLignes_ values
        // in each column; a page that did not take that size must not be filled.
        if (page.nmes() != nbreLignes_)
            throw std::bad_alloc();
        for (int j = 0; j < nbreVoies_; ++j) {
            const int g = index[static_cast<std::size_t>(j)];
            if (g == grandeurInconnue)
                continue;
            TVecteur& colonne = page.ValeurVar[g];
            const auto& valeurs = voies_[static_cast<std::size_t>(j)].Valeur;
            for (int r = 0; r < nbreLignes_; ++r)
                colonne[static_cast<std::size_t>(r)] = valeurs[static_cast<std::size_t>(r)];
        }
        if (d != grandeurInconnue)
            for (int r = 0; r < nbreLignes_; ++r)
                page.setTexteVar(d, r, dates_[static_cast<std::size_t>(r)]);

        TreglagesGrapheTexte& graphe = VueDocument().GrapheVariab();
        // The names are the ones NommeVoies settled, which the quantities were requested under. A
        // default position past the columns of the listing gives an empty name.
        auto nom = [this](int j) { return j < nbreVoies_ ? voies_[static_cast<std::size_t>(j)].Nom : QString(); };
        TcourbeTexte& c1 = graphe.coordonnee[1];
        TcourbeTexte& c2 = graphe.coordonnee[2];
        if (grapheAngulaire_) {
            c1.nomX = nom(longitude_);
            c1.nomY = nom(distance_);
            graphe.OptionGraphe = TsetOptionGraphe{OgPolaire, OgOrthonorme};
        } else {
            c1.nomX = nom(x_);
            c1.nomY = nom(y_);
            graphe.OptionGraphe = TsetOptionGraphe{OgOrthonorme};
        }
        // The second curve has the same abscissa as the first and takes the text quantity made
        // above as its ordinate, which ties the dates to the plotted positions.
        c2.nomX = c1.nomX;
        c2.nomY = QStringLiteral("Date");
        graphe.configCharge = true;
        graphe.majFichierEnCours = true;
    }
};

} // namespace

// Decides from the content: at least five keyword matches in the first eight lines of a ".txt"
// file. A file that cannot be read is simply not a listing. The lines are loaded apart from
// donnees, which is left as it was.
bool TechangeTexte::EstEphemerides(const QString& NomFichier, bool& miriade)
{
    miriade = false;
    if (QFileInfo(NomFichier).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) != 0)
        return false;
    QStringList lignes;
    if (!ChargeLignesTexte(NomFichier, lignes))
        return false;
    static const char* const motsCles[] = {
        "Éphémérides", "Héliocentre", "Corps du système solaire", "Système de coordonnées", "Sphériques",
        "Époque",      "Astrométrique", "Colonnes", "Planetary_Theory", "targetType",
        "Miriade",     "Time_Scale",  "Coordinates"};
    int score = 0;
    // The search stops after the line that brings the score past 4, so "Miriade" is noticed only
    // up to that line. A keyword counts once per line but again on a later one; for example, two
    // lines with three and two different keywords are enough.
    for (int i = 0; i < lignes.size() && i < 8 && score <= 4; ++i) {
        QString ligne = lignes[i];
        // The accents are put back before the comparison, as many of the keywords hold some. Only
        // the copy of the line is changed.
        RepareAccents(ligne);
        for (const char* m : motsCles)
            if (ligne.contains(QString::fromUtf8(m)))
                ++score;
        if (ligne.contains(QLatin1String("Miriade")))
            miriade = true;
    }
    return score > 4;
}

bool TechangeTexte::ImporteEphemerides(bool miriade)
{
    if (donnees.size() < 2)
        return false;
    // EstEphemerides repaired only its own copies, so the lines are repaired again here, in place.
    // This comes before the reader is built, since it works directly on donnees.
    for (QString& l : donnees)
        RepareAccents(l);
    TlisteEphemerides liste(donnees, miriade);
    return liste.Importe();
}
