#include "io/loggerpro.h"
#include "io/fusion_unites.h"
#include "io/textes_lecture.h"

#include "io/tw3_fenetres.h"
#include "io/txml_listes.h"
#include "model/compile_document.h"
#include "model/compile_pages.h"
#include "model/compile_parseur.h"
#include "model/nom_lu.h"
#include "reglages/tavmain_etat.h"
#include "util/erreurs.h"
#include "util/nan.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_texte.h"
#include "util/uniteker.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

namespace {

// The columns of a data set that are read; those after them are passed over.
constexpr int nbreColonnesMax = 101;
constexpr int nbreConstantesMax = 3;
// Elements nested deeper are not kept: the file's own go three levels down.
constexpr int profondeurMax = 64;

// An element of the file with its text and its child elements, in order.
struct Tnoeud {
    QString nom;
    QString texte;
    std::vector<Tnoeud> enfants;

    // Its own text and its children's, as a document tree gives an element's text content.
    QString TexteComplet() const
    {
        QString t = texte;
        for (const Tnoeud& e : enfants)
            t += e.TexteComplet();
        return t;
    }
};

// The tree of the file's root element; raises EInOutError when the file cannot be read or is not
// well-formed XML.
Tnoeud Charge(const QString& nom)
{
    QFile fichier(nom);
    if (!fichier.open(QIODevice::ReadOnly))
        throw EInOutError(texteErreurLecture);
    QXmlStreamReader xml(&fichier);
    Tnoeud racine;
    std::vector<Tnoeud*> pile;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (pile.empty() && !racine.nom.isEmpty())
                break;
            if (static_cast<int>(pile.size()) >= profondeurMax) {
                xml.skipCurrentElement();
                continue;
            }
            Tnoeud* noeud = &racine;
            if (!pile.empty()) {
                pile.back()->enfants.emplace_back();
                noeud = &pile.back()->enfants.back();
            }
            noeud->nom = xml.name().toString();
            pile.push_back(noeud);
        } else if (xml.isEndElement()) {
            if (!pile.empty())
                pile.pop_back();
        } else if (xml.isCharacters() && !pile.empty()) {
            pile.back()->texte += xml.text();
        }
    }
    if (xml.hasError() || racine.nom.isEmpty())
        throw EInOutError(texteErreurLecture);
    return racine;
}

struct Tcolonne {
    int id = 0;
    QString nomCourt;
    QString nomLong;
    QString nomLongBrut; // the long name as the file gives it, which the formulas use
    QString nomCourtBrut;
    QString nomCalcule; // of a calculated column without values, once derived
    QString unite;
    bool donnees = false;
    TcodeGrandeur index = grandeurInconnue;
    int lignes = 0; // values of its last cells
    // From the column's unit to that of the quantity it goes into, when that one was there before.
    TconversionFusion conversion;
};

// A column whose unit does not convert to its quantity's: the file is not read.
class ErefusUnite : public std::exception {
public:
    explicit ErefusUnite(QString message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return "unit refused"; }
    const QString& message() const { return message_; }

private:
    QString message_;
};

struct Tconstante {
    QString nom;
    double valeur;
    QString unite;
};

// The integer of a text, its blanks and control characters removed; raises EInOutError when it is
// not one.
int Identifiant(QString texte)
{
    SupprimeEspaces(texte);
    bool ok = false;
    const int n = texte.toInt(&ok);
    if (!ok)
        throw EInOutError(texteErreurLecture);
    return n;
}

QString NomLong(QString texte)
{
    texte.replace(u'²', u'2');
    texte.removeIf([](QChar c) {
        const bool chiffre = c >= u'0' && c <= u'9';
        // Accented letters stay: the name made from this text takes their base letters.
        return !(chiffre || IsLettre(c) || c.isLetter() || QStringView(u"+,-./:").contains(c));
    });
    return texte;
}

QString NomCourt(QString texte)
{
    SupprimeEspaces(texte);
    if (texte.contains(QLatin1String("1/")))
        texte = QStringLiteral("inv") + texte.mid(2);
    if (const qsizetype point = texte.indexOf(u'.'); point >= 0)
        texte.remove(point, 1);
    SupprimeEspaces(texte);
    return texte;
}

QString Unite(QString texte)
{
    // A unit written with other characters than ASCII ("°C", "Ω", "µS/cm", "m/s²") stays as it
    // is when the program knows it; cut to ASCII it would be another unit, or none.
    QString ecrite = texte;
    SupprimeEspaces(ecrite);
    GardeAsciiImprimable(texte);
    if (ecrite != texte) {
        Tunite unite;
        unite.AffecteNomUnite(ecrite);
        if (unite.Correct)
            return ecrite;
    }
    static const std::pair<const char*, const char*> symboles[] = {
        {"second", "s"}, {"Ampere", "A"},  {"Watt", "W"},    {"Volt", "V"},
        {"Volts", "V"},  {"Amperes", "A"}, {"Hertz", "Hz"},
    };
    for (const auto& [nom, symbole] : symboles)
        if (texte == QLatin1String(nom))
            return QString::fromLatin1(symbole);
    return texte;
}

// A user variable that can take a column, else grandeurInconnue.
TcodeGrandeur VariableColonne(TcodeGrandeur index)
{
    const Tgrandeur* g = tabGrandeurs[index];
    return index < NbreGrandeurs && g && g->genreG == Variable ? index : grandeurInconnue;
}

// What the document was before the import: an import that fails takes back what it added.
class TetatAvant {
public:
    TetatAvant()
        : pages_(NbrePages), grandeurs_(NbreGrandeurs), courante_(pageCourante), memo_(VueDocument().LignesMemo())
    {
        if (NbrePages > 0 && tabPages[NbrePages]) {
            lignesDernierePage_ = tabPages[NbrePages]->nmes();
            commentaireDernierePage_ = tabPages[NbrePages]->CommentaireP;
        }
    }

    void Restaure() const
    {
        if (pages_ == 0) {
            RazDocument();
        } else {
            while (NbrePages > pages_)
                SupprimePage(NbrePages, false);
            for (int i = NbreGrandeurs - 1; i >= grandeurs_; --i)
                RetireGrandeur(static_cast<TcodeGrandeur>(i));
            if (Tpage* derniere = tabPages[pages_].get()) {
                derniere->EcritNmes(lignesDernierePage_);
                derniere->CommentaireP = commentaireDernierePage_;
            }
            MajListesGrandeurs();
        }
        pageCourante = std::min(courante_, NbrePages);
        VueDocument().FixeLignesMemo(memo_);
    }

private:
    int pages_;
    int grandeurs_;
    int courante_;
    QStringList memo_;
    int lignesDernierePage_ = 0;
    QString commentaireDernierePage_;
};

class Timport {
public:
    explicit Timport(const Tnoeud& racine) : racine_(racine) {}

    bool Parcourt()
    {
        for (const Tnoeud& e : racine_.enfants) {
            if (e.nom == u"MathConstantValue") {
                valeurEnAttente_ = e.TexteComplet();
            } else if (e.nom == u"MathConstantUnits") {
                uniteEnAttente_ = e.TexteComplet();
            } else if (e.nom == u"MathConstantEditable") {
                editable_ = e.TexteComplet().trimmed() == u"1";
            } else if (e.nom == u"MathConstantName") {
                const QString nom = e.TexteComplet().trimmed();
                if (!nom.isEmpty() && nom != u"pi" && editable_ &&
                    static_cast<int>(constantes_.size()) < nbreConstantesMax)
                    constantes_.push_back({nom, TexteVersReel(valeurEnAttente_), uniteEnAttente_});
            } else if (e.nom == u"DataSet") {
                JeuDeDonnees(e);
            }
        }
        return resultat_;
    }

private:
    void JeuDeDonnees(const Tnoeud& jeu)
    {
        colonnes_.clear();
        nbreColonnes_ = 0;
        cree_ = false;
        for (const Tnoeud& e : jeu.enfants)
            if (e.nom == u"DataColumn" && static_cast<int>(colonnes_.size()) < nbreColonnesMax)
                DecritColonne(e, colonnes_.emplace_back());
        if (cree_)
            ColonnesCalculees();
        const bool accepte = cree_ || (pageCourante > 0 && NbreVariabExp == nbreColonnes_);
        if (!accepte || !AjoutePage())
            return;
        MajListesGrandeurs();
        Tpage& page = *tabPages[pageCourante];
        std::size_t c = 0;
        for (const Tnoeud& e : jeu.enfants) {
            if (e.nom == u"DataSetComments" || e.nom == u"DataSetName") {
                page.CommentaireP = e.TexteComplet().trimmed();
            } else if (e.nom == u"DataColumn") {
                Tcolonne* colonne = c < colonnes_.size() ? &colonnes_[c] : nullptr;
                ++c;
                if (!colonne || !colonne->donnees)
                    continue;
                for (const Tnoeud& cellules : e.enfants)
                    if (cellules.nom == u"ColumnCells")
                        LitCellules(cellules.TexteComplet(), *colonne, page);
                if (page.nmes() > 2) {
                    resultat_ = true;
                } else if (pageCourante != 1) {
                    // The page goes, and with it what is left of the data set.
                    SupprimePage(pageCourante, false);
                    return;
                }
            }
        }
        // A column shorter than the data set's longest is missing in the rows past its values.
        for (const Tcolonne& colonne : colonnes_) {
            if (!colonne.donnees || VariableColonne(colonne.index) == grandeurInconnue)
                continue;
            TVecteur& valeurs = page.ValeurVar[colonne.index];
            const int fin = std::min(page.nmes(), static_cast<int>(valeurs.size()));
            if (colonne.lignes < fin)
                std::fill(valeurs.begin() + colonne.lignes, valeurs.begin() + fin, NaN);
        }
        AppliqueConstantes(page);
    }

    void DecritColonne(const Tnoeud& description, Tcolonne& colonne)
    {
        for (const Tnoeud& e : description.enfants) {
            if (e.nom == u"DataObjectName") {
                colonne.nomLongBrut = e.TexteComplet();
                colonne.nomLong = NomLong(colonne.nomLongBrut);
            } else if (e.nom == u"DataObjectShortName") {
                colonne.nomCourtBrut = e.TexteComplet();
                colonne.nomCourt = NomCourt(colonne.nomCourtBrut);
            } else if (e.nom == u"ID") {
                colonne.id = Identifiant(e.TexteComplet());
            } else if (e.nom == u"ColumnUnits") {
                colonne.unite = Unite(e.TexteComplet());
            } else if (e.nom == u"ColumnCells") {
                // The blanks around the values are the file's layout, not values.
                const QString cellules = e.TexteComplet().trimmed();
                colonne.donnees = !cellules.isEmpty() && !cellules.left(16).contains(u'Z');
            }
        }
        if (!colonne.donnees)
            return;
        if (colonne.nomCourt.isEmpty()) {
            QString nom = colonne.nomLong;
            if (const qsizetype point = nom.indexOf(u'.'); point >= 0)
                nom.remove(point, 1);
            SupprimeEspaces(nom);
            colonne.nomCourt = nom;
            colonne.nomLong.clear();
        }
        // A column without any name could name no quantity.
        if (colonne.nomCourt.isEmpty()) {
            colonne.donnees = false;
            return;
        }
        if (pageCourante == 0) {
            colonne.index = AjouteGrandeurLue(colonne.nomCourt, Variable);
            NoteNomLu(colonne.nomCourt, colonne.index);
            if (Tgrandeur* g = tabGrandeurs[VariableColonne(colonne.index)]) {
                g->AffecteNomUnite(colonne.unite);
                if (!colonne.nomLong.isEmpty())
                    g->fonct->expression = colonne.nomLong;
                cree_ = true;
            }
        } else {
            colonne.index = VariableColonne(IndexLu(colonne.nomCourt));
            // The values go into the quantity in its unit: 7 cm into x in metres are 0.07.
            if (const Tgrandeur* g = tabGrandeurs[colonne.index]) {
                colonne.conversion = ConversionFusion(colonne.nomCourt, colonne.unite, g->nom, *g, false);
                if (!colonne.conversion.possible)
                    throw ErefusUnite(colonne.conversion.refus);
            }
        }
        ++nbreColonnes_;
    }

    void LitCellules(const QString& texte, Tcolonne& colonne, Tpage& page)
    {
        valeurs_.clear();
        LitListeNombres(QStringView(texte), valeurs_);
        const int n = std::min(static_cast<int>(valeurs_.size()), NbreLignesMax);
        if (page.nmes() < n)
            page.EcritNmes(n);
        colonne.lignes = 0;
        if (VariableColonne(colonne.index) == grandeurInconnue)
            return;
        TVecteur& valeurs = page.ValeurVar[colonne.index];
        colonne.lignes = std::min({n, page.nmes(), static_cast<int>(valeurs.size())});
        if (colonne.conversion.Identite())
            std::copy_n(valeurs_.begin(), colonne.lignes, valeurs.begin());
        else
            for (int i = 0; i < colonne.lignes; ++i)
                valeurs[static_cast<std::size_t>(i)] = colonne.conversion.Convertit(valeurs_[static_cast<std::size_t>(i)]);
    }

    // The formulas of the calculated columns as expression lines of the created variables.
    void ColonnesCalculees()
    {
        static const std::pair<const char*, const char*> fonctions[] = {
            {"secondDerivative", "diff2"}, {"derivative", "diff"}, {"diff2SG", "diff2"}, {"diffSG", "diff"},
            {"sinh", "sh"},                {"cosh", "ch"},         {"tanh", "th"},       {"smoothAve", "lisse"},
            {"integral", "intg"},          {"smoothSG", "lisse"},  {"ceiling", "ceil"},
        };
        QStringList lignes;
        for (const Tnoeud& serveur : racine_.enfants) {
            if (serveur.nom != u"DataSourceServer")
                continue;
            for (const Tnoeud& source : serveur.enfants) {
                if (source.nom != u"CalcColumnSource2")
                    continue;
                int sortie = -1;
                QString formule;
                for (const Tnoeud& e : source.enfants) {
                    if (e.nom == u"CalcEquation")
                        formule = e.TexteComplet();
                    else if (e.nom == u"CalcOutColumnID")
                        sortie = Identifiant(e.TexteComplet());
                }
                const auto cible = std::find_if(colonnes_.begin(), colonnes_.end(),
                                                [sortie](const Tcolonne& c) { return c.id == sortie; });
                // A calculated column whose values the file holds is read once, as those values:
                // they are what the file shows, and an expression line would name it a second time.
                if (cible == colonnes_.end() || cible->nomCourt.isEmpty() || cible->donnees)
                    continue;
                // The file names its columns between quotes, and may put the whole formula between
                // quotes too: a text between quotes is a column when a column has that name, and
                // the functions stand in the rest.
                QString expression;
                const QStringList morceaux = formule.split(u'"');
                for (QString morceau : morceaux) {
                    morceau.remove(QLatin1String("Latest:"));
                    if (Tcolonne* colonne = ColonneNommee(morceau)) {
                        expression += NomDansDocument(*colonne);
                        continue;
                    }
                    // Every call of a function the expressions name otherwise, not only the first.
                    for (const auto& [nom, remplacant] : fonctions)
                        morceau.replace(QLatin1String(nom), QLatin1String(remplacant));
                    expression += morceau;
                }
                SupprimeEspaces(expression);
                lignes << NomDansDocument(*cible) + u'=' + expression;
            }
        }
        if (!lignes.isEmpty()) {
            TvueDocument& vue = VueDocument();
            vue.FixeLignesMemo(vue.LignesMemo() + lignes);
        }
    }

    void AppliqueConstantes(Tpage& page)
    {
        for (const Tconstante& constante : constantes_) {
            TcodeGrandeur index = IndexLu(constante.nom);
            if (index == grandeurInconnue) {
                index = AjouteGrandeurLue(constante.nom, Constante);
                NoteNomLu(constante.nom, index);
                if (Tgrandeur* g = tabGrandeurs[index])
                    g->AffecteNomUnite(constante.unite);
            }
            // A name that is a variable's, a parameter's or a built-in quantity's is left alone.
            const Tgrandeur* g = tabGrandeurs[index];
            if (index < NbreGrandeurs && g && g->genreG == Constante)
                page.ValeurConst[index] = constante.valeur;
        }
    }

    // The name a column got in the document; a calculated column without values gets the name
    // its expression line will create.
    QString NomDansDocument(Tcolonne& colonne) const
    {
        if (const Tgrandeur* g = tabGrandeurs[VariableColonne(colonne.index)])
            return g->nom;
        if (colonne.nomCalcule.isEmpty())
            colonne.nomCalcule = NomGrandeurLue(colonne.nomCourt);
        return colonne.nomCalcule;
    }

    // The column a formula names, by its long name as the file gives it or by its short name;
    // nullptr when the text names none.
    Tcolonne* ColonneNommee(const QString& nom)
    {
        const QString cherche = nom.trimmed();
        if (cherche.isEmpty())
            return nullptr;
        for (const bool court : {false, true})
            for (Tcolonne& colonne : colonnes_) {
                const QString& sien = court ? colonne.nomCourtBrut : colonne.nomLongBrut;
                if (sien.trimmed() == cherche)
                    return &colonne;
            }
        return nullptr;
    }

    // The quantity a name of the file stands for: the one made for it earlier in the file, under
    // a valid name when the file's was not one, else the document's quantity of that name.
    TcodeGrandeur IndexLu(const QString& nom) const
    {
        for (const auto& [lu, index] : nomsLus_)
            if (lu == nom)
                return index;
        // A document made from such a file holds the name without accents.
        const TcodeGrandeur index = IndexNom(nom);
        return index != grandeurInconnue ? index : IndexNom(CaracteresNom(nom));
    }

    void NoteNomLu(const QString& nom, TcodeGrandeur index)
    {
        if (index != grandeurInconnue)
            nomsLus_.emplace_back(nom, index);
    }

    const Tnoeud& racine_;
    // The names of the file and the quantities made for them.
    std::vector<std::pair<QString, TcodeGrandeur>> nomsLus_;
    std::vector<Tcolonne> colonnes_;
    int nbreColonnes_ = 0;
    bool cree_ = false;
    bool resultat_ = false;
    std::vector<Tconstante> constantes_;
    QString valeurEnAttente_;
    QString uniteEnAttente_;
    bool editable_ = false;
    std::vector<double> valeurs_;
};

} // namespace

bool ImporteLoggerPro(const QString& NomFichier)
{
    erreurFichier = QStringLiteral("Incorrect data in file");
    modeAcquisition = acqFichier;
    const TetatAvant avant;
    try {
        const Tnoeud racine = Charge(NomFichier);
        const bool lu = Timport(racine).Parcourt();
        MajListesGrandeurs();
        if (lu && pageCourante > 0)
            tabPages[pageCourante]->AffecteVariableP(false);
        return lu;
    } catch (const ErefusUnite& refus) {
        avant.Restaure();
        erreurFichier.clear();
        AfficheErreur(refus.message(), 0);
        return false;
    } catch (const std::exception&) {
        // Input and conversion errors, and memory that ran out.
    }
    avant.Restaure();
    // Told at once: the end of the open has nothing more to say.
    erreurFichier.clear();
    AfficheErreur(texteErreurLecture, 0);
    return false;
}
