// Tables laid out by rows: each line one variable, its name (with the unit in parentheses)
// followed by its values.
#include "io/csv.h"

#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "model/compile_pages.h"
#include "model/compile_parseur.h"
#include "reglages/tavmain_etat.h"
#include "util/nan.h"

#include <limits>

namespace {

constexpr int longueurNom = 32;

struct Thorizontal {
    TfichierCSV fichier;
    TlisteChampsCSV liste;
    QChar separateur = u',';
    bool fin = false;
    int nbre = 0;
};

void LitLigneHorizontale(Thorizontal& h)
{
    h.nbre = 0;
    h.fin = h.fin || h.fichier.fin();
    if (h.fin)
        return;
    // A spreadsheet quotes the values that hold the separator, decimal commas among them.
    h.liste.decoupe(h.fichier.litLigne(), h.separateur, true);
    h.nbre = std::min(h.liste.count(), maxColonnesCSV - 1);
    if (h.nbre == 0) {
        h.fin = true;
        return;
    }
    if (h.liste[h.nbre - 1].isEmpty())
        --h.nbre;
}

// The unit between parentheses after the name of field 0, which is cut before them.
QString UniteEntreParentheses(QString& champ0)
{
    const qsizetype p1 = champ0.indexOf(u'(');
    const qsizetype p2 = champ0.indexOf(u')');
    if (p1 > 0 && p2 > p1) {
        const QString unite = champ0.mid(p1 + 1, p2 - p1 - 1);
        champ0.truncate(p1);
        return unite;
    }
    return {};
}

// One line into one variable; false when the document can take no more quantities.
bool LitGrandeurHorizontale(Thorizontal& h)
{
    LitLigneHorizontale(h);
    if (h.fin)
        return true;
    const QString sens = h.liste.texte(0);
    QString champ0 = sens;
    const QString unite = UniteEntreParentheses(champ0);
    QString nom = NomSansAccent(QStringView(champ0).left(longueurNom));
    if (nom.isEmpty())
        nom = QStringLiteral("V");
    if (IndexNom(nom) != grandeurInconnue) {
        const QString base = nom;
        nom = base + QString::number(NbreVariab);
        // Never the name of a quantity already read: its values would be overwritten.
        for (int k = 1; IndexNom(nom) != grandeurInconnue; ++k)
            nom = base + QString::number(NbreVariab) + u'_' + QString::number(k);
    } else if (nom[0].isDigit()) {
        nom.prepend(u'V');
    }
    const int g = CreeGrandeurCSV(nom, unite, sens);
    if (g == grandeurInconnue)
        return false;
    Tpage& page = *tabPages[pageCourante];
    if (h.nbre - 1 > page.nmes()) {
        if (!AssureLigne(page, h.nbre - 2))
            return false;
        page.EcritNmes(h.nbre - 1);
    }
    TVecteur& v = page.ValeurVar[static_cast<std::size_t>(g)];
    for (int i = 1; i < h.nbre && static_cast<std::size_t>(i - 1) < v.size(); ++i) {
        const QStringView champ = h.liste[i];
        v[static_cast<std::size_t>(i - 1)] = champ.isEmpty() ? NaN : ChampVersReel(champ.trimmed());
    }
    return true;
}

} // namespace

bool ImporteCSVhorizontal(const QString& NomFichier)
{
    erreurFichier = QStringLiteral("Incorrect data in file");
    modeAcquisition = acqFichier;
    Thorizontal h;
    h.fichier.ouvre(NomFichier);

    int n = 0;
    QString ligne = h.fichier.litLigne().toString();
    auto separe = [](const QString& l) { return l.contains(u';') || l.contains(u',') || l.contains(u'\t'); };
    while (!separe(ligne) && !h.fichier.fin()) {
        ++n;
        ligne = h.fichier.litLigne().toString();
    }
    // A line cut by tabs into a name and values is tab-separated, its commas being decimal ones.
    const auto tabulee = [](const QString& l) {
        int pleins = 0;
        for (const QStringView champ : QStringView(l).split(u'\t'))
            pleins += champ.trimmed().isEmpty() ? 0 : 1;
        return pleins >= 2;
    };
    if (ligne.contains(u';'))
        h.separateur = u';';
    else if (tabulee(ligne))
        h.separateur = u'\t';
    if (!separe(ligne))
        n = 0; // one name and no value on each line: nothing to skip

    h.fichier.reouvre();
    for (int i = 0; i < n; ++i)
        h.fichier.litLigne();
    if (!AjoutePage())
        return false;
    while (!h.fin && !h.fichier.fin())
        if (!LitGrandeurHorizontale(h))
            break;

    if (NbreGrandeurs > 0 && tabPages[pageCourante]->nmes() > 0) {
        MajListesGrandeurs();
        tabPages[pageCourante]->AffecteVariableP(false);
        return true;
    }
    return false;
}
