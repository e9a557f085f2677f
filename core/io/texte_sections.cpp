// The "&" sections of the hand-over text, read after its rows: the uncertainties of each value
// or their expressions, a text column, reference points, the attached file, the time origin and
// the settings of the variables graph window's first graph. A section is a line "&", a count, a
// blank and a keyword, followed by that many lines; one that no reader knows is skipped whole.
#include "io/texte_echange.h"

#include "io/tw3_fenetres.h"
#include "io/tw3_lecture_interne.h"
#include "model/compile_document.h"
#include "model/compile_expression.h"
#include "reglages/options_reglages.h"
#include "util/tavutil_fichier.h"
#include "util/tavutil_nombres.h"

#include <algorithm>

namespace {

// The count of a section line; a negative count counts no line.
int Compte(const QString& ligne)
{
    return std::max(0, NombreEnTete(ligne));
}

// These characters both start a number and carry it on, so "-1,5e-3" is read as one piece;
// anything else, such as a tab or a blank, separates two numbers.
bool CommenceNombre(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u',' || c == u'-' || c == u'.' || c == u'E' ||
           c == u'e';
}

// "0" says no, anything else yes.
bool Oui(const QString& ligne)
{
    // Once trimmed, the test is exact: "00", "0.0" and an empty line all count as yes.
    return ligne.trimmed() != QLatin1String("0");
}

// Pages are numbered from 1. Null means that no page is current, and each caller has to test for
// it.
Tpage* PageCourante()
{
    return pageCourante >= 1 && pageCourante <= NbrePages ? tabPages[pageCourante].get() : nullptr;
}

} // namespace

// Tries the readers in turn on the current line; the first to return true has consumed the
// section. A reader that returns false leaves the index untouched, so the next one starts from the
// same line.
bool TechangeTexte::LitSection(bool ajout)
{
    int i = ligne;
    // LitOptionsGraphe must stay last in both orders: it accepts nearly every line that begins
    // with "&", and would swallow the sections of the other readers.
    const bool lue = ajout ? LitIncertitudes(i) || LitVariableTexte(i) || LitReperes(i) ||
                                 LitOrigineTemps(i) || LitFichierAssocie(i) || LitOptionsGraphe(i)
                           : LitIncertitudes(i) || LitVariableTexte(i) || LitFichierAssocie(i) ||
                                 LitOrigineTemps(i) || LitReperes(i) || LitOptionsGraphe(i);
    if (lue)
        ligne = i;
    return lue;
}

// With FONCT in the keyword the lines are expressions, one per quantity; otherwise they are rows
// of numbers for the current page, one number per variable.
bool TechangeTexte::LitIncertitudes(int& i)
{
    const QString s = Ligne(i);
    if (!s.startsWith(u'&') || !s.contains(QLatin1String("INCERT")))
        return false;
    const int n = Compte(s);
    const int premiere = i + 1;
    // Set before the content is looked at, so that every return below leaves the index past the
    // section, even when there is no page to fill.
    i = Apres(premiere, n);
    if (s.contains(QLatin1String("FONCT"))) {
        // Line k is the type-A uncertainty of quantity k; lines past the quantities are passed over.
        for (int k = 0; k < n && k < NbreGrandeurs; ++k) {
            Tgrandeur* g = tabGrandeurs[k];
            // A quantity without a type-A expression still uses up its line, which keeps line and
            // table slot in step.
            if (!g || !g->IncertCalcA)
                continue;
            g->IncertCalcA->expression = Ligne(premiere + k);
            CompileIncertitude(*g);
        }
        return true;
    }
    Tpage* page = PageCourante();
    if (!page)
        return true;
    // Rows past those of the page have no uncertainty to receive, and lines past the end of the
    // text give none.
    const int lignes = std::min(n, LignesPresentes(premiere));
    for (int r = 0; r < lignes && r < page->nmes(); ++r) {
        const QString l = Ligne(premiere + r);
        const qsizetype dernier = l.size() - 1;
        qsizetype pos = 0;
        int colonne = 0;
        // The test on dernier keeps an empty line from being indexed.
        while (colonne < NbreVariab && colonne < 128 && dernier >= 0) {
            // This search stops on the last character, while the next loop may step one past it to
            // take a final digit. In "0.1 0.25", dernier is 7: the first number ends at 3, the
            // second runs from 4 to 8, and the row is finished.
            while (pos < dernier && !CommenceNombre(l[pos]))
                ++pos;
            const qsizetype debut = pos;
            while (pos <= dernier && CommenceNombre(l[pos]))
                ++pos;
            const double valeur = TexteVersReel(l.mid(debut, pos - debut));
            // The column is counted among the variables and translated into a table index. A
            // number whose quantity is not a variable is read and dropped, so that the following
            // ones keep their columns.
            const int index = DecodeVariab[colonne];
            if (index >= 0 && index < NbreGrandeurs && tabGrandeurs[index]->genreG == Variable) {
                page->IncertVar[index].Ecrit(static_cast<std::size_t>(r), valeur);
            }
            ++colonne;
            if (pos >= dernier)
                break;
        }
    }
    return true;
}

bool TechangeTexte::LitVariableTexte(int& i)
{
    const QString s = Ligne(i);
    Tpage* page = PageCourante();
    if (!page || !s.startsWith(u'&') || !s.contains(QLatin1String("VARIAB_TEXTE")))
        return false;
    const int n = Compte(s);
    // The section holds the column's name and then one text per row: a page of 10 rows needs a
    // count of 11. With another count the section is left to LitOptionsGraphe, which passes over
    // it without effect.
    if (n != page->nmes() + 1)
        return false;
    const int index = IndexNom(Ligne(i + 1).trimmed());
    // An unknown name, or one that is not a variable, drops the texts, but the section is still
    // consumed.
    if (index >= 0 && index < NbreGrandeurs && tabGrandeurs[index]->genreG == Variable) {
        tabGrandeurs[index]->fonct->genreC = g_texte;
        for (int r = 0; r < page->nmes(); ++r)
            page->setTexteVar(index, r, Ligne(i + 2 + r));
        MajListesGrandeurs();
    }
    i = Apres(i + 1, n);
    return true;
}

bool TechangeTexte::LitReperes(int& i)
{
    const QString s = Ligne(i);
    if (!s.startsWith(u'&') || !s.contains(QLatin1String("REPERE")))
        return false;
    const int n = Compte(s);
    Tpage* page = PageCourante();
    const int lignes = std::min(n, LignesPresentes(i + 1));
    for (int k = 1; k <= lignes && page; ++k) {
        const QString l = Ligne(i + k);
        // Only the first tab separates: what precedes it is converted to a number, and the label
        // keeps any later tabs.
        const qsizetype tab = l.indexOf(u'\t');
        if (tab >= 2)
            page->AjouteRepere(TexteVersReel(l.left(tab)), l.mid(tab + 1));
    }
    i = Apres(i + 1, n);
    return true;
}

bool TechangeTexte::LitOrigineTemps(int& i)
{
    if (!Ligne(i).contains(QLatin1String("&1 ORIGINE TEMPS")))
        return false;
    // The value line is passed over unread, together with its heading.
    i += 2;
    return true;
}

bool TechangeTexte::LitFichierAssocie(int& i)
{
    if (!Ligne(i).contains(QLatin1String("&1 FICHIER")))
        return false;
    if (Tpage* page = PageCourante())
        page->setNomFichierBitMap(Ligne(i + 1));
    // Besides naming the file on the page, this section puts all the curves back in world 1.
    TreglagesGrapheTexte& graphe = VueDocument().GrapheVariab();
    for (int c = 1; c <= TreglagesGrapheTexte::nbreCourbes; ++c)
        graphe.coordonnee[c].iMondeC = 1;
    i += 2;
    return true;
}

// Finds the keyword, moves the index past the section, then applies the lines to the graph.
// Without a known keyword no branch applies and the section is merely skipped.
bool TechangeTexte::LitOptionsGraphe(int& i)
{
    const QString s = Ligne(i);
    if (s.size() <= 3 || !s.startsWith(u'&'))
        return false;
    const int n = Compte(s);
    const int premiere = i + 1;
    // Lines are numbered from 1, like the curves and the worlds they set.
    auto ligneK = [&](int k) { return Ligne(premiere + k - 1); };
    // A count beyond the end of the text reads the lines there are.
    const int lignes = std::min(n, LignesPresentes(premiere));
    // The graph settings of a text belong to the first page of a document.
    if (pageCourante > 1) {
        i = Apres(premiere, n);
        return true;
    }
    // The first match wins and case counts. DIMLIGNE has to come before LIGNE, which it contains.
    static const QString motsCles[] = {
        QStringLiteral("NOMX"),        QStringLiteral("NOMY"),     QStringLiteral("LOGY"),
        QStringLiteral("AnalLogique"), QStringLiteral("DIMPOINT"), QStringLiteral("DIMLIGNE"),
        QStringLiteral("Grille"),      QStringLiteral("ORTHO"),    QStringLiteral("POLAIRE"),
        QStringLiteral("Couleur"),     QStringLiteral("MOTIF"),    QStringLiteral("LIGNE"),
        QStringLiteral("LOGX"),        QStringLiteral("Decibel"),  QStringLiteral("ANALOG"),
        QStringLiteral("ZEROX"),       QStringLiteral("ZEROY")};
    QString motCle;
    for (const QString& m : motsCles) {
        if (s.contains(m)) {
            motCle = m;
            break;
        }
    }
    // These sections take their heading and one line, whatever count is written.
    const bool uneValeur = motCle == QLatin1String("DIMPOINT") || motCle == QLatin1String("DIMLIGNE") ||
                           motCle == QLatin1String("Grille") || motCle == QLatin1String("ORTHO") ||
                           motCle == QLatin1String("POLAIRE");
    // The index moves on first: an integer that does not convert ends the import past the section.
    i = uneValeur ? i + 2 : Apres(premiere, n);
    TreglagesGrapheTexte& graphe = VueDocument().GrapheVariab();
    constexpr int nbreCourbes = TreglagesGrapheTexte::nbreCourbes;
    const int courbes = std::min(lignes, nbreCourbes);
    auto charge = [&graphe] {
        graphe.configCharge = true;
        graphe.majFichierEnCours = true;
    };

    if (motCle == QLatin1String("NOMX")) {
        // Curves without a line of their own take the X name of the first: with two lines, curves
        // 3 onwards copy curve 1.
        for (int k = 1; k <= nbreCourbes; ++k)
            graphe.coordonnee[k].nomX = k <= courbes ? ligneK(k) : graphe.coordonnee[1].nomX;
        graphe.monde[0].Graduation = gLin;
        charge();
    } else if (motCle == QLatin1String("NOMY")) {
        // A curve opens a new world when its unit differs from that of the last known quantity
        // before it. Units V, V, A, V give worlds 1, 1, 2, 3: an earlier world is not taken up
        // again.
        int monde = 1;
        QString unite;
        bool uniteConnue = false;
        for (int k = 1; k <= nbreCourbes; ++k) {
            TcourbeTexte& courbe = graphe.coordonnee[k];
            if (k > courbes) {
                courbe.nomY.clear();
                continue;
            }
            courbe.nomY = ligneK(k);
            const int index = IndexNom(courbe.nomY);
            if (const Tgrandeur* g = tabGrandeurs[index]) {
                if (k >= 2 && uniteConnue && g->nomUnite() != unite)
                    monde = std::min(monde + 1, TreglagesGrapheTexte::maxMonde);
                unite = g->nomUnite();
                uniteConnue = true;
            }
            courbe.iMondeC = monde;
            // Back to linear, so a LOGY section takes effect only if it comes after NOMY; LOGX
            // depends on NOMX in the same way.
            graphe.monde[static_cast<std::size_t>(monde)].Graduation = gLin;
        }
        charge();
    } else if (motCle == QLatin1String("LOGY")) {
        // Worlds past the tenth do not exist.
        for (int k = 1; k <= lignes && k <= TreglagesGrapheTexte::maxMonde; ++k)
            if (Oui(ligneK(k)))
                graphe.monde[static_cast<std::size_t>(k)].Graduation = gLog;
    } else if (motCle == QLatin1String("AnalLogique")) {
        // One yes is enough to set the option, and "0" never clears it, unlike ANALOG below, which
        // sets it either way.
        for (int k = 1; k <= lignes; ++k)
            if (Oui(ligneK(k)))
                graphe.OptionGraphe.fixe(OgAnalyseurLogique, true);
    } else if (motCle == QLatin1String("DIMPOINT")) {
        taillePointDefaut = EntierLu(ligneK(1));
    } else if (motCle == QLatin1String("Grille")) {
        graphe.OptionGraphe.fixe(OgQuadrillage, Oui(ligneK(1)));
    } else if (motCle == QLatin1String("ORTHO")) {
        graphe.OptionGraphe.fixe(OgOrthonorme, Oui(ligneK(1)));
    } else if (motCle == QLatin1String("POLAIRE")) {
        graphe.OptionGraphe.fixe(OgPolaire, Oui(ligneK(1)));
    } else if (motCle == QLatin1String("Couleur")) {
        for (int k = 1; k <= courbes; ++k)
            couleurOrdonnee[static_cast<std::size_t>(k)] = static_cast<TColor>(EntierLu(ligneK(k)));
    } else if (motCle == QLatin1String("MOTIF")) {
        for (int k = 1; k <= courbes; ++k) {
            const int motif = EntierLu(ligneK(k));
            // A value out of range leaves the curve's pattern as it was.
            if (motif >= 0 && motif <= motifMax)
                motifOrdonnee[static_cast<std::size_t>(k)] = static_cast<Tmotif>(motif);
        }
    } else if (motCle == QLatin1String("LIGNE")) {
        for (int k = 1; k <= courbes; ++k) {
            const int mode = EntierLu(ligneK(k));
            TcourbeTexte& courbe = graphe.coordonnee[k];
            // 1 draws points only, 2 the line only, 3 both; another value keeps the curve's
            // present choice.
            if (mode >= 1 && mode <= 3) {
                courbe.tracePoint = mode != 2;
                courbe.traceLigne = mode != 1;
            }
            courbe.ligneDroite = true;
        }
    } else if (motCle == QLatin1String("LOGX")) {
        // "0" leaves the graduation as it is, whereas ZEROX writes its setting for either answer.
        if (n >= 1 && Oui(ligneK(1)))
            graphe.monde[0].Graduation = gLog;
    } else if (motCle == QLatin1String("Decibel")) {
        for (int k = 1; k <= courbes; ++k)
            if (Oui(ligneK(k)))
                graphe.monde[static_cast<std::size_t>(k)].Graduation = gdB;
    } else if (motCle == QLatin1String("ANALOG")) {
        if (n >= 1)
            graphe.OptionGraphe.fixe(OgAnalyseurLogique, Oui(ligneK(1)));
    } else if (motCle == QLatin1String("ZEROX")) {
        if (n >= 1)
            graphe.monde[0].zeroInclus = Oui(ligneK(1));
    } else if (motCle == QLatin1String("ZEROY")) {
        // From the seventh line on, all lines write to world 7, and the last one read decides.
        for (int k = 1; k <= lignes; ++k)
            graphe.monde[static_cast<std::size_t>(std::min(k, 7))].zeroInclus = Oui(ligneK(k));
    }
    return true;
}
