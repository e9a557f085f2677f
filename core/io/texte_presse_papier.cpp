// Rows and columns of the clipboard's text added to the current page, rather than making a new
// document or page of it.
#include "io/texte_echange.h"

#include "io/fusion_unites.h"
#include "io/tw3_fenetres.h"
#include "model/compile_document.h"
#include "model/compile_expression.h"
#include "model/compile_recalcul.h"
#include "model/notification.h"
#include "reglages/tavmain_etat.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_texte.h"

#include <array>

namespace {

Tpage* PageCouranteOuNul()
{
    return pageCourante >= 1 && pageCourante <= NbrePages ? tabPages[pageCourante].get() : nullptr;
}

// The number characters of a field; the rest (blanks, units, letters) goes. An "e" is an
// exponent only after a digit and before a digit or a sign: the one of a unit ("sec", "deg")
// goes with it.
QString ChampNombre(const QString& champ)
{
    const auto chiffre = [&](qsizetype i) { return i >= 0 && i < champ.size() && champ[i].isDigit(); };
    QString s;
    s.reserve(champ.size());
    for (qsizetype i = 0; i < champ.size(); ++i) {
        const QChar c = champ[i];
        if (c == u'E' || c == u'e') {
            const bool apres = chiffre(i + 1) ||
                               (i + 1 < champ.size() && (champ[i + 1] == u'+' || champ[i + 1] == u'-') && chiffre(i + 2));
            const bool avant = chiffre(i - 1) || (i > 0 && (champ[i - 1] == u'.' || champ[i - 1] == u',') && chiffre(i - 2));
            if (avant && apres)
                s += c;
        } else if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u',' || c == u'.') {
            s += c;
        }
    }
    return s;
}

// The fields of a tab-separated line; a tab that ends the line opens no field.
QStringList ChampsTab(const QString& ligne)
{
    QStringList champs = ligne.split(u'\t');
    if (champs.size() > 1 && champs.back().isEmpty())
        champs.removeLast();
    return champs;
}

} // namespace

void TechangeTexte::AjouteLignesDonnees()
{
    TsablierDocument sablier;
    for (int j = 0; j < 128; ++j) {
        DecodeVariab[j] = j <= 100 ? indexVariabExp[j] : colonneSansGrandeur;
        DecodeConst[j] = j <= 100 ? indexConstExp[j] : colonneSansGrandeur;
        isPrecVariab[j] = false;
        isPrecConst[j] = false;
    }
    NbrePrecVariab = 0;
    NbrePrecConst = 0;
    // The rows are tab-separated whatever the text read before them was.
    avecTab = sTab;
    separateurCSV = u'\t';
    Tpage* page = PageCouranteOuNul();
    int i = 0;
    while (i < donnees.size() && !(donnees[i].contains(u'\t') && IsLigneNombres(donnees[i])))
        ++i;
    if (page && NbreVariabExp > 0 && i < donnees.size()) {
        for (; i < donnees.size(); ++i)
            if (!LitLigneValeurs(false, donnees[i], NbreVariabExp))
                break;
        page->ModifiedP = true;
        RecalculP(*page);
        EnvoieMaj(MajValeur);
        modifDonnees = true;
    }
    donnees.clear();
}

void TechangeTexte::AjouteColonnesDonnees()
{
    TsablierDocument sablier;
    // The clipboard's columns are tab-separated.
    avecTab = sTab;
    separateurCSV = u'\t';
    int i = 0;
    QStringList entete; // the names, units and meanings lines
    QStringList titres; // the title lines, added to the expressions once the columns are taken
    for (; i < donnees.size(); ++i) {
        const QString& s = donnees[i];
        // After the names, a row that holds words too is a row, not units nor meanings.
        if (IsLigneNombres(s) || (!entete.isEmpty() && EstLigneDonnees(s)))
            break;
        if (!s.contains(u'\t'))
            titres << s;
        else if (entete.size() < 3)
            entete << s;
    }
    std::array<int, nbreMaxColonnesAjout> colonnes;
    colonnes.fill(colonneSansGrandeur);
    // The clipboard's values of a quantity the document had, into that quantity's unit.
    std::array<TconversionFusion, nbreMaxColonnesAjout> conversions;
    int nbreColonnes = 0;
    int colonnesLaissees = 0;
    bool cree = false;
    bool change = false;
    bool commente = false;
    // A title line goes to the expressions as a comment, which a save keeps.
    auto ajouteTitres = [&] {
        for (const QString& titre : titres) {
            AjouteCommentaire(titre);
            commente = commente || !titre.isEmpty();
        }
    };
    if (entete.isEmpty())
        ajouteTitres();
    else {
        QStringList noms, unites;
        DecoupeNoms(entete[0], noms, unites, false);
        nbreColonnes = std::min(static_cast<int>(noms.size()), nbreMaxColonnesAjout);
        colonnesLaissees = std::max(0, static_cast<int>(ChampsTab(entete[0]).size()) - nbreMaxColonnesAjout);
        // A column of words takes no quantity, as in a delimited table: no empty one is made.
        const std::bitset<nbreMaxValeursLigne> texte = ColonnesTexte(i);
        // The unit of each column: the units line's, else the one written with its name.
        const QStringList champsUnites = entete.size() >= 2 ? entete[1].split(u'\t') : QStringList();
        for (int c = 0; c < nbreColonnes && c < champsUnites.size(); ++c)
            if (!champsUnites[c].trimmed().isEmpty())
                unites[c] = champsUnites[c].trimmed();
        // A quantity the document has keeps its unit, which the values of every page are in: the
        // column converts into it, or nothing is taken and the user is told why.
        for (int c = 0; c < nbreColonnes; ++c) {
            const int index = IndexNom(noms[c]);
            if (texte.test(static_cast<std::size_t>(c)) || index >= NbreGrandeurs)
                continue;
            const Tgrandeur& g = *tabGrandeurs[index];
            const TconversionFusion conversion = ConversionFusion(noms[c], unites[c], g.nom, g, false);
            if (!conversion.possible) {
                donnees.clear();
                AfficheErreur(conversion.refus, 0);
                return;
            }
            conversions[static_cast<std::size_t>(c)] = conversion;
        }
        ajouteTitres();
        std::bitset<nbreMaxColonnesAjout> nouvelles;
        for (int c = 0; c < nbreColonnes; ++c) {
            if (texte.test(static_cast<std::size_t>(c)))
                continue;
            const QString& nom = noms[c];
            int index = IndexNom(nom);
            // Only the user's own quantities take units, meanings and values.
            if (index >= NbreGrandeurs)
                index = colonneSansGrandeur;
            if (index == grandeurInconnue && VerifNom(nom, grandeurInconnue)) {
                index = AjouteGrandeurExp(nom, Variable);
                if (index != grandeurInconnue) {
                    tabGrandeurs[index]->AffecteNomUnite(unites[c]);
                    cree = true;
                    nouvelles.set(static_cast<std::size_t>(c));
                }
            }
            colonnes[static_cast<std::size_t>(c)] = index == grandeurInconnue ? colonneSansGrandeur : index;
        }
        // A new quantity goes among the experimental ones, where a read of the document saved
        // puts it: the calculated quantities it passes move on, and so do their columns here.
        for (int c = 0; c < nbreColonnes; ++c) {
            const int index = colonnes[static_cast<std::size_t>(c)];
            if (!nouvelles.test(static_cast<std::size_t>(c)))
                continue;
            const TcodeGrandeur place = PlaceAvantCalculees(static_cast<TcodeGrandeur>(index));
            if (place == index)
                continue;
            for (int& autre : colonnes)
                if (autre == index)
                    autre = place;
                else if (autre >= place && autre < index)
                    ++autre;
        }
        auto grandeur = [&](int c) -> Tgrandeur* {
            const int index = colonnes[static_cast<std::size_t>(c)];
            return index < NbreGrandeurs ? tabGrandeurs[index] : nullptr;
        };
        // A quantity the document had without a unit takes the column's.
        for (int c = 0; c < nbreColonnes; ++c) {
            Tgrandeur* g = grandeur(c);
            if (!g || unites[c].isEmpty() || !g->nomUnite().isEmpty())
                continue;
            g->AffecteNomUnite(unites[c]);
            change = true;
        }
        if (entete.size() >= 3) {
            const QStringList champs = entete[2].split(u'\t');
            for (int c = 0; c < champs.size() && c < nbreColonnes; ++c) {
                Tgrandeur* g = grandeur(c);
                // A calculated quantity's expression is its formula, not a meaning.
                if (!g || champs[c].isEmpty() ||
                    (g->fonct->genreC != g_experimentale && g->fonct->genreC != g_texte))
                    continue;
                g->fonct->expression = champs[c];
                AjouteMemo(QStringLiteral("'") + g->nom + u'=' + champs[c]);
                change = true;
            }
        }
    }
    int lignesLaissees = 0;
    bool ecrit = false;
    Tpage* page = PageCouranteOuNul();
    if (cree && page) {
        for (int rang = 0; i < donnees.size(); ++i, ++rang) {
            const QString& s = donnees[i];
            if (s.isEmpty() || s.startsWith(u'&'))
                break;
            // The page keeps its rows: a value past them would lie hidden in the column, lost at
            // the next save and shown again when a row is added.
            if (rang >= page->nmes()) {
                ++lignesLaissees;
                continue;
            }
            const QStringList champs = s.split(u'\t');
            for (int c = 0; c < champs.size() && c < nbreColonnes; ++c) {
                const int index = colonnes[static_cast<std::size_t>(c)];
                if (index >= NbreGrandeurs || tabGrandeurs[index]->genreG != Variable)
                    continue;
                TVecteur& colonne = page->ValeurVar[index];
                if (static_cast<std::size_t>(rang) < colonne.size()) {
                    colonne[static_cast<std::size_t>(rang)] =
                        conversions[static_cast<std::size_t>(c)].Convertit(TexteVersReel(ChampNombre(champs[c])));
                    ecrit = true;
                }
            }
        }
    }
    // A column of a quantity the page had may be overwritten: what is calculated from it
    // follows, as after a row typed in.
    if (ecrit) {
        page->ModifiedP = true;
        RecalculP(*page);
        EnvoieMaj(MajValeur);
    }
    if (cree || change || commente)
        modifDonnees = true;
    // The windows look their quantities up again, as after a compilation.
    if (cree)
        EnvoieMaj(MajGrandeur);
    donnees.clear();
    QStringList laisses;
    if (colonnesLaissees > 0)
        laisses << QStringLiteral("%1 columns past the first %2 were not added")
                       .arg(colonnesLaissees)
                       .arg(nbreMaxColonnesAjout);
    if (lignesLaissees > 0)
        laisses << QStringLiteral("%1 rows past the last row of the page were not added").arg(lignesLaissees);
    if (!laisses.isEmpty())
        AfficheMessage(laisses.join(u'\n'));
}
