/*
 * Reads a VOTable, an XML table, as a stream and turns its rows into a page of the global
 * document. ImporteVOTable opens the file and hands it to TlectureVOTable, whose Lit sends each
 * opening tag to Debut and each closing tag to Fin. The fields come first and set up one Tcolonne
 * each, which then decides how the cells below it are converted and where they go. For a new
 * document the fields create the quantities; for a merge they are matched by name with the
 * existing ones. Rows are written while the file is still being read, so a later failure has to be
 * undone, and Termine runs only after a full read that gave rows.
 */
#include "io/votable.h"
#include "io/textes_lecture.h"

#include "io/ephemerides_dates.h"
#include "io/texte_graphe.h"
#include "io/tw3_fenetres.h"
#include "model/compile_document.h"
#include "model/compile_pages.h"
#include "model/compile_parseur.h"
#include "model/nom_lu.h"
#include "reglages/tavmain_etat.h"
#include "util/erreurs.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_texte.h"

#include <QDate>
#include <QFile>
#include <QXmlStreamReader>

#include <array>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

namespace {

// Size of colonnes_: a field of position 33 or more, counting from 0, has no entry, and its cells
// are skipped.
constexpr int nbreMaxColonnes = 33;
constexpr int aucune = -1;

// How the text of a cell becomes a value. Cells of kind entier and booleen are not stored at all.
enum class Tgenre { texte, nombre, dateISO, dms, hms, entier, booleen };

// An element's name without its namespace prefix: services write "vot:TABLE", or "TABLE" in
// the default namespace.
QString NomLocal(QStringView qualifie)
{
    // Without a colon lastIndexOf gives -1, so the slice starts at 0 and keeps the whole name;
    // "vot:TABLE" is cut from 4 on.
    return qualifie.sliced(qualifie.lastIndexOf(u':') + 1).toString();
}

// Degrees, minutes and seconds separated by blanks, tabs or "|".
double DegresMinutesSecondes(const QString& texte)
{
    // "12 30 45.5" gives the parts "12", "30" and "45.5". A run of separators makes no empty part,
    // since a part is stored only when it holds something.
    QStringList parties;
    QString partie;
    for (const QChar c : texte) {
        if (parties.size() == 3)
            break;
        if (c.isDigit() || c == u'+' || c == u'-' || c == u'.' || c == u'E')
            partie += c;
        else if ((c == u'\t' || c == u' ' || c == u'|') && !partie.isEmpty())
            parties << std::exchange(partie, QString());
    }
    // The last part usually has no separator after it, so it is still pending when the loop ends.
    if (parties.size() < 3 && !partie.isEmpty())
        parties << partie;
    // value() gives an empty text for a part that is absent, so "12 30" can be passed on without a
    // range check.
    return DMSVersDegre(parties.value(0), parties.value(1), parties.value(2));
}

// What is known of one field: the place of its quantity in tabGrandeurs, and how its cells are
// read. While the index stays grandeurInconnue the cells of the column are ignored.
struct Tcolonne {
    int index = grandeurInconnue;
    Tgenre genre = Tgenre::texte;
};

// State of the reading of one file. colonne_ counts the fields while they are declared, then the
// cells of each row, so it must return to 0 between the two uses.
class TlectureVOTable {
public:
    explicit TlectureVOTable(bool nouveau) : nouveau_(nouveau)
    {
        // In a merge the quantity "t", when the document has it as a variable, is filled from the
        // dates of the table.
        if (!nouveau_)
            indexT_ = Variable_(IndexGrandeur(QStringLiteral("t")));
    }

    // False with erreurFichier set when the root is not a VOTable; raises on a read error. The
    // table read is put into the document by Termine, once it is accepted.
    bool Lit(QXmlStreamReader& xml)
    {
        bool racine = true;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                const QString nom = NomLocal(xml.qualifiedName());
                if (racine) {
                    racine = false;
                    if (nom != QLatin1String("VOTABLE")) {
                        erreurFichier = QStringLiteral("The file is not a VOTable");
                        return false;
                    }
                }
                // Debut runs before the name is pushed, and the text is cleared so that texte_
                // holds only what follows the latest tag: the blanks that indent the file never
                // reach a cell.
                Debut(nom, xml.attributes());
                pile_.push_back(nom);
                texte_.clear();
            } else if (xml.isCharacters()) {
                // The reader may deliver one text in several pieces, hence the appending.
                texte_ += xml.text();
            } else if (xml.isEndElement()) {
                // The name is popped first, so that the top of the pile is then the parent. It
                // tells the DESCRIPTION of a field from that of the table or of a resource.
                const QString nom = pile_.back();
                pile_.pop_back();
                const bool parentChamp = !pile_.empty() && pile_.back() == QLatin1String("FIELD");
                Fin(nom, parentChamp);
                texte_.clear();
            }
        }
        // atEnd is also true after an error, so a broken file leaves the loop like a complete one
        // and is told apart only here. Rows read before the error are already in the page;
        // ImporteVOTable takes them away.
        if (xml.hasError())
            throw EErreur(xml.errorString());
        if (racine) {
            erreurFichier = QStringLiteral("The file is not a VOTable");
            return false;
        }
        return true;
    }

private:
    const bool nouveau_;
    std::array<Tcolonne, nbreMaxColonnes> colonnes_{};
    std::vector<QString> pile_;
    QString texte_;
    int colonne_ = 0;
    int ligne_ = 0;
    Tpage* page_ = nullptr;
    int indexT_ = grandeurInconnue;
    // Date of row 0 in a merge, the origin of "t"; NaN until that row's date has been read.
    double premiereDate_ = std::numeric_limits<double>::quiet_NaN();
    QString description_;
    // Set by sexagesimal degrees or a quoted "deg", not by hours; Termine then wants a polar
    // graph.
    bool angles_ = false;
    bool trop_ = false;
    // Positions of fields in the table, not indexes of quantities. They are noted only for a new
    // document, and NomColonne turns them into names.
    int colX_ = aucune, colY_ = aucune, colLongitude_ = aucune, colDistance_ = aucune;

    static int Variable_(int index)
    {
        // Only a quantity of kind Variable has a column of values in a page; any other index would
        // be wrong for ValeurVar.
        return index >= 0 && index < NbreGrandeurs && tabGrandeurs[index]->genreG == Variable ? index
                                                                                               : grandeurInconnue;
    }

    Tcolonne* Colonne()
    {
        if (colonne_ >= 0 && colonne_ < nbreMaxColonnes)
            return &colonnes_[static_cast<std::size_t>(colonne_)];
        // trop_ keeps the message to a single showing, however many fields are in excess.
        if (!trop_)
            AfficheMessage(QStringLiteral("Only the first %1 fields of the table are read").arg(nbreMaxColonnes));
        trop_ = true;
        return nullptr;
    }

    Tgrandeur* Grandeur(const Tcolonne& c) const
    {
        return c.index >= 0 && c.index < NbreGrandeurs ? tabGrandeurs[c.index] : nullptr;
    }

    void Debut(const QString& nom, const QXmlStreamAttributes& attributs)
    {
        if (nom == QLatin1String("FIELD")) {
            Tcolonne* c = Colonne();
            if (c && nouveau_) {
                // The quantity is created under a placeholder name, since the attributes that name
                // it are read afterwards. An index below the earlier count is not a new quantity,
                // and the column is then left unlinked.
                const int avant = NbreGrandeurs;
                const int g = AjouteGrandeurExp(QStringLiteral("xxxx"), Variable);
                c->index = g >= avant ? g : grandeurInconnue;
                MajListesGrandeurs();
            }
            Champ(c, attributs);
        } else if (nom == QLatin1String("TABLEDATA")) {
            // colonne_ still holds the number of fields here. When no page can be added page_ is
            // null, and the rows and cells that follow are skipped.
            ligne_ = 0;
            colonne_ = 0;
            page_ = AjoutePage() ? tabPages[pageCourante].get() : nullptr;
        } else if (nom == QLatin1String("TR")) {
            // The row is counted as its tag opens, while ligne_ moves on only when it closes:
            // during the first row nmes is 1 and ligne_ is 0, which passes the range test in
            // Cellule.
            if (page_)
                page_->EcritNmes(page_->nmes() + 1);
        } else if (nom == QLatin1String("PARAM")) {
            const QStringView id = attributs.value(QLatin1String("ID"));
            const bool marque = id == QLatin1String("coordinates") || id == QLatin1String("framecentre") ||
                                id == QLatin1String("targetname");
            if (marque && attributs.hasAttribute(QLatin1String("value"))) {
                // Values "A" and "B" of two such parameters give "A - B", in file order; Termine
                // makes it the comment of the page.
                if (!description_.isEmpty())
                    description_ += QStringLiteral(" - ");
                description_ += attributs.value(QLatin1String("value"));
            }
        }
    }

    // The attributes of a field, read by name: their order in the file means nothing, and the
    // unit of a number column needs to know the column's type.
    void Champ(Tcolonne* c, const QXmlStreamAttributes& attributs)
    {
        if (!c)
            return;
        if (attributs.hasAttribute(QLatin1String("name")))
            NomChamp(*c, attributs.value(QLatin1String("name")).toString());
        // The type goes before the unit because UniteChamp may replace it: a "char" field in
        // "d:m:s" must end as dms, not go back to text.
        if (attributs.hasAttribute(QLatin1String("datatype")))
            TypeChamp(*c, attributs.value(QLatin1String("datatype")));
        if (attributs.hasAttribute(QLatin1String("unit")))
            UniteChamp(*c, attributs.value(QLatin1String("unit")).toString());
    }

    void NomChamp(Tcolonne& c, const QString& valeur)
    {
        // A merge creates no quantity from a field: one whose name matches no variable of the
        // document is read past.
        if (!nouveau_) {
            c.index = Variable_(IndexGrandeur(valeur));
            return;
        }
        if (Tgrandeur* g = Grandeur(c))
            Nomme(*g, valeur);
        // The search for the axes ignores case, and a later field that matches replaces an earlier
        // one.
        const QString n = valeur.toUpper();
        if (n.contains(QLatin1String("LONG")))
            colLongitude_ = colonne_;
        if (n == QLatin1String("X"))
            colX_ = colonne_;
        if (n == QLatin1String("Y"))
            colY_ = colonne_;
        if (n == QLatin1String("DOBS") || n.contains(QLatin1String("DIST")))
            colDistance_ = colonne_;
    }

    // A type not listed here leaves the kind as it was, which is text for a field just declared.
    static void TypeChamp(Tcolonne& c, QStringView valeur)
    {
        if (valeur == QLatin1String("char") || valeur == QLatin1String("unicodechar"))
            c.genre = Tgenre::texte;
        else if (valeur == QLatin1String("double") || valeur == QLatin1String("float"))
            c.genre = Tgenre::nombre;
        else if (valeur == QLatin1String("short") || valeur == QLatin1String("long") ||
                 valeur == QLatin1String("int"))
            c.genre = Tgenre::entier;
        else if (valeur == QLatin1String("boolean"))
            c.genre = Tgenre::booleen;
    }

    void UniteChamp(Tcolonne& c, const QString& valeur)
    {
        Tgrandeur* g = Grandeur(c);
        // The units of sexagesimal angles, quoted in the older tables and written as units in the
        // current ones: degrees whatever the way they are written, the text of the cells read as
        // such whatever type the field gives.
        QString unite = valeur;
        // The quotes are taken off only when something stands between them: "d:m:s" in quotes has
        // 7 characters, and mid(1, 5) keeps the 5 inside.
        const QString sexagesimal = valeur.size() > 2 && valeur.startsWith(u'"') && valeur.endsWith(u'"')
                                        ? valeur.mid(1, valeur.size() - 2)
                                        : valeur;
        const bool hms = sexagesimal == QLatin1String("h:m:s") || sexagesimal == QLatin1String("h min s");
        const bool dms =
            sexagesimal == QLatin1String("d:m:s") || sexagesimal == QLatin1String("deg arcmin arcsec");
        const bool deg = valeur == QLatin1String("\"deg\"");
        if (hms || dms || deg) {
            c.genre = hms ? Tgenre::hms : dms ? Tgenre::dms : Tgenre::nombre;
            // The unit is written only for a new document; in a merge the quantity keeps its own.
            if (nouveau_ && g)
                g->AffecteNomUnite(QStringLiteral("°"));
            angles_ = angles_ || !hms;
            if (deg)
                unite = QStringLiteral("deg");
        }
        // Sexagesimal columns do not pass here, their unit being set above. A quoted "deg" does:
        // it has become deg, and now becomes the degree sign.
        if (c.genre == Tgenre::nombre) {
            if (unite == QLatin1String("deg"))
                unite = QStringLiteral("°");
            else if (unite == QLatin1String("au"))
                unite = QStringLiteral("ua");
            if (nouveau_ && g)
                g->AffecteNomUnite(unite);
        }
    }

    static void Nomme(Tgrandeur& g, const QString& nom)
    {
        struct Tnom {
            const char* champ;
            const char* grandeur;
            const char* sens;
        };
        // Fields of sunrise and sunset tables, with the name each quantity takes and the meaning
        // shown for it. The match is exact, case included.
        static const Tnom table[] = {
            {"Date", "Date", "Date"},
            {"Rise Time", "tLever", "Time of sunrise"},
            {"Rise Azimuth", "aLever", "Azimuth of sunrise"},
            {"Transit Time", "tMeridien", "Time the Sun crosses the meridian"},
            {"Transit Elevation", "eMeridien", "Elevation of the Sun at the meridian"},
            {"Set Time", "tCoucher", "Time of sunset"},
            {"Set Azimuth", "aCoucher", "Azimuth of sunset"},
        };
        QString choisi = nom;
        for (const Tnom& n : table)
            if (nom == QLatin1String(n.champ)) {
                choisi = QString::fromUtf8(n.grandeur);
                g.fonct->expression = QString::fromUtf8(n.sens);
            }
        // The placeholder name takes no name away; two fields of one name make two quantities.
        g.nom.clear();
        g.nom = NomGrandeurLue(choisi);
        // When the name had to be altered, the field's own name is kept as the meaning, unless the
        // table above has given one.
        if (g.nom != choisi && g.fonct->expression.isEmpty())
            g.fonct->expression = nom;
    }

    void Fin(const QString& nom, bool parentChamp)
    {
        if (nom == QLatin1String("TD")) {
            // The position moves on even when Cellule ignored the cell, so the cells after it stay
            // under their own fields.
            Cellule(texte_);
            ++colonne_;
        } else if (nom == QLatin1String("DESCRIPTION") && parentChamp) {
            // The DESCRIPTION closes before its FIELD does, so colonne_ still points at the field
            // it describes.
            Description(texte_);
        } else if (nom == QLatin1String("TR")) {
            ++ligne_;
            colonne_ = 0;
        } else if (nom == QLatin1String("FIELD")) {
            ++colonne_;
        }
    }

    void Description(const QString& texte)
    {
        if (colonne_ < 0 || colonne_ >= nbreMaxColonnes)
            return;
        Tcolonne& c = colonnes_[static_cast<std::size_t>(colonne_)];
        Tgrandeur* g = Grandeur(c);
        // In a merge the description only tells whether the dates are in ISO form; the quantity
        // keeps its own meaning.
        if (!nouveau_) {
            if (texte.contains(QLatin1String("ISO")))
                c.genre = Tgenre::dateISO;
            return;
        }
        if (!g)
            return;
        // The file's description replaces the meaning Nomme may have put.
        g->fonct->expression = texte;
        if (texte.contains(QLatin1String("ISO")) || (texte == QLatin1String("Date") && c.genre == Tgenre::texte)) {
            c.genre = Tgenre::dateISO;
            g->FormatU = fDate;
        }
        if (c.genre == Tgenre::texte) {
            g->fonct->genreC = g_texte;
            MajListesGrandeurs();
        }
    }

    void Cellule(const QString& texte)
    {
        // page_ is null outside a table that has a page, so stray cells have nowhere to go.
        if (colonne_ < 0 || colonne_ >= nbreMaxColonnes || !page_)
            return;
        const Tcolonne& c = colonnes_[static_cast<std::size_t>(colonne_)];
        Tgrandeur* g = Grandeur(c);
        if (!g || ligne_ >= page_->nmes())
            return;
        const auto r = static_cast<std::size_t>(ligne_);
        double valeur = std::numeric_limits<double>::quiet_NaN();
        switch (c.genre) {
        case Tgenre::texte:
            page_->setTexteVar(c.index, ligne_, texte);
            return;
        case Tgenre::nombre:
            // A text that is no number gives NaN, which is stored as such, except for a date,
            // where it is reported as an error.
            valeur = TexteVersReel(texte.trimmed());
            if (g->nom == QLatin1String("Date")) {
                // Julian days count from noon.
                if (!std::isfinite(valeur))
                    ErreurChampEphemeride(texte);
                // The half day moves the start of the day from noon to midnight: 2451545 gives
                // 36526.5, the .5 being noon.
                valeur -= 2415018.5;
            }
            break;
        case Tgenre::dateISO:
            {
            double fraction = 0;
            valeur = JoursDepuisOrigine(DateHeureEphemeride(texte.trimmed(), fraction)) + fraction;
        }
            break;
        case Tgenre::dms:
            valeur = DegresMinutesSecondes(texte);
            break;
        case Tgenre::hms:
            valeur = HeuresEnDegres(texte);
            break;
        // Nothing is written: the row keeps the value the page gave it.
        case Tgenre::entier:
        case Tgenre::booleen:
            return;
        }
        page_->ValeurVar[c.index][r] = valeur;
        const bool date = (c.genre == Tgenre::nombre || c.genre == Tgenre::dateISO) &&
                          g->nom == QLatin1String("Date");
        // For a new document the dates stay as plain numbers until Termine, which needs the first
        // of them to make "t".
        if (!date || nouveau_)
            return;
        page_->setTexteVar(c.index, ligne_, TexteDate(valeur));
        if (ligne_ == 0)
            premiereDate_ = valeur;
        // Days since the first row: dates 36526.5 and 36528 give 0 and 1.5.
        if (indexT_ != grandeurInconnue)
            page_->ValeurVar[indexT_][r] = valeur - premiereDate_;
    }

    static QString TexteDate(double jours)
    {
        const QDateTime moment = JoursVersDateHeure(jours);
        // Only the day is written, without the time; a moment that is not valid gives an empty
        // text.
        return moment.isValid() ? TexteDateEphemeride(moment.date()) : QString();
    }

    QString NomColonne(int colonne) const
    {
        // A position left at aucune gives an empty name, which is how Termine knows that an axis
        // was not found.
        if (colonne < 0 || colonne >= nbreMaxColonnes)
            return {};
        const int g = colonnes_[static_cast<std::size_t>(colonne)].index;
        return g >= 0 && g < NbreGrandeurs ? tabGrandeurs[g]->nom : QString();
    }

public:
    // The page's comment, the date column and the graph's axes: what the table brings beyond its
    // rows.
    void Termine()
    {
        Tpage* page = pageCourante >= 1 && pageCourante <= NbrePages ? tabPages[pageCourante].get() : nullptr;
        if (page)
            page->CommentaireP = description_;
        bool dateCreee = false;
        // Only the first two quantities are looked at. The one named "Date" becomes "t", in days
        // from the first row, and a new text quantity takes over the name "Date".
        for (int i = 0; i < 2 && i < NbreGrandeurs; ++i) {
            Tgrandeur* t = tabGrandeurs[i];
            if (t->nom != QLatin1String("Date") || t->genreG != Variable)
                continue;
            // A field of the table may be named "t" already.
            t->nom.clear();
            t->nom = NomGrandeurLue(QStringLiteral("t"));
            t->AffecteNomUnite(QStringLiteral("jour"));
            t->FormatU = fDefaut;
            const int avant = NbreGrandeurs;
            const int d = AjouteGrandeurExp(QStringLiteral("Date"), Variable);
            MajListesGrandeurs();
            // Without a new quantity to hold the texts, the column is left with its absolute
            // values.
            if (d == grandeurInconnue || d < avant)
                break;
            dateCreee = true;
            tabGrandeurs[d]->fonct->genreC = g_texte;
            MajListesGrandeurs();
            if (!page)
                break;
            TVecteur& v = page->ValeurVar[i];
            // The origin is copied before the loop, as the first pass turns v[0] into 0.
            const double t0 = page->nmes() > 0 ? v[0] : std::numeric_limits<double>::quiet_NaN();
            for (int r = 0; r < page->nmes(); ++r) {
                const auto k = static_cast<std::size_t>(r);
                // The text is made from the absolute date, so it must come before the subtraction.
                page->setTexteVar(d, r, TexteDate(v[k]));
                v[k] -= t0;
            }
            break;
        }
        // The names of the graph's columns, before a removal moves the quantities.
        const QString longitude = NomColonne(colLongitude_), distance = NomColonne(colDistance_);
        const QString x = NomColonne(colX_), y = NomColonne(colY_);
        for (int i = 0; i < 2 && i < NbreGrandeurs; ++i)
            if (tabGrandeurs[i]->nom == QLatin1String("Target")) {
                // The indexes after i shift with the removal, so the loop stops here.
                SupprimeGrandeur(static_cast<TcodeGrandeur>(i));
                MajListesGrandeurs();
                break;
            }
        // A merge leaves the graph of the document as it is.
        if (!nouveau_)
            return;
        TreglagesGrapheTexte& graphe = VueDocument().GrapheVariab();
        // The first curve takes the two names given; a second one, with the dates against the same
        // abscissa, is added only when the text column "Date" was made above.
        auto axes = [&](const QString& nomX, const QString& nomY, bool polaire) {
            graphe.coordonnee[1].nomX = nomX;
            graphe.coordonnee[1].nomY = nomY;
            if (dateCreee) {
                graphe.coordonnee[2].nomX = nomX;
                graphe.coordonnee[2].nomY = QStringLiteral("Date");
            }
            graphe.OptionGraphe.fixe(OgOrthonorme, true);
            graphe.OptionGraphe.fixe(OgPolaire, polaire);
            graphe.configCharge = true;
            graphe.majFichierEnCours = true;
        };
        // Angles lead to the polar graph of longitude and distance, otherwise X and Y are used.
        // When the names for the chosen case are incomplete, the graph settings are not touched.
        if (angles_ && !longitude.isEmpty() && !distance.isEmpty())
            axes(longitude, distance, true);
        else if (!angles_ && !x.isEmpty() && !y.isEmpty())
            axes(x, y, false);
    }
};

// What a merge adds, taken away again when it fails.
void RetireAjouts(int pages, int grandeurs)
{
    // From the last to the first, so that a removal does not move those still to be removed.
    for (int p = NbrePages; p > pages && p >= 1; --p)
        SupprimePage(p, false);
    for (int g = NbreGrandeurs - 1; g >= grandeurs; --g)
        RetireGrandeur(static_cast<TcodeGrandeur>(g));
    MajListesGrandeurs();
    if (pageCourante > NbrePages)
        pageCourante = NbrePages;
}

} // namespace

bool ImporteVOTable(const QString& NomFichier, bool Nouveau)
{
    modeAcquisition = acqFichier;
    // These counts mark where the document ended before the reading: whatever lies beyond them was
    // added by it.
    const int pagesAvant = NbrePages, grandeursAvant = NbreGrandeurs;
    const int pageAvant = pageCourante;
    QFile fichier(NomFichier);
    try {
        if (!fichier.open(QIODevice::ReadOnly))
            throw EErreur(fichier.errorString());
        QXmlStreamReader xml(&fichier);
        // Without namespace processing a prefix that is not declared is no error; NomLocal takes
        // the prefix off instead.
        xml.setNamespaceProcessing(false);
        TlectureVOTable lecture(Nouveau);
        // A wrong root is refused before any field or page is made, and Lit has set the error
        // text, so there is nothing to undo.
        if (!lecture.Lit(xml))
            return false;
        // A table without rows (a service's answer that holds only its error) makes no page, and
        // changes nothing of the pages there are.
        if (NbrePages > pagesAvant && tabPages[NbrePages] && tabPages[NbrePages]->nmes() > 0) {
            lecture.Termine();
            return true;
        }
        // From here, as after an exception, control goes on to the undoing below.
        erreurFichier = texteDonneesIncorrectes;
    } catch (const EErreur&) {
        erreurFichier = texteErreurLecture;
    } catch (const std::bad_alloc&) {
        erreurFichier = texteErreurLecture;
    }
    // A new document is emptied as a whole. A merge loses only what it added, and the page that
    // was current is shown as current again.
    if (Nouveau)
        RazDocument();
    else {
        RetireAjouts(pagesAvant, grandeursAvant);
        pageCourante = pageAvant;
    }
    return false;
}
