// The texts an annotation shows: the values that its placeholders stand for, and its TikZ lines
// in a pgfplots picture of the graph.
#include "graph/dessin.h"
#include "graph/graphetav.h"
#include "io/latex.h"
#include "io/rapport.h"
#include "model/compile_document.h"
#include "model/compile_impression.h"
#include "model/compile_incertitude.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_texte.h"

#include <algorithm>

namespace {

// Placeholders carry one digit.
constexpr int indexPlaceholderMax = 9;

// Replaces the first occurrence of code, in any letter case; whether there was one.
bool Remplace(QString& ligne, const QString& code, const QString& par)
{
    const qsizetype pos = ligne.indexOf(code, 0, Qt::CaseInsensitive);
    if (pos < 0) {
        return false;
    }
    ligne.replace(pos, code.size(), par);
    return true;
}

// A model as "y(t)=expression" ("y'=expression" for a differential one), or with the values of
// its parameters.
QString TexteModele(const Tmodele& modele, bool& symbolique)
{
    if (modeleNumerique) {
        return expressionNumerique(modele);
    }
    symbolique = true;
    const Tgrandeur* y = tabGrandeurs[modele.indexY];
    const Tgrandeur* x = tabGrandeurs[modele.indexX];
    const QString nomY = y != nullptr ? y->nom : QString();
    // A differential model gives the derivative, not the quantity.
    if (modele.genreC == g_diff1)
        return nomY + QStringLiteral("'=") + modele.expression;
    if (modele.genreC == g_diff2)
        return nomY + QStringLiteral("''=") + modele.expression;
    return nomY + u'(' + (x != nullptr ? x->nom : QString()) + QStringLiteral(")=") + modele.expression;
}

} // namespace

void Tdessin::SetPourCent(int& i, QStringList& TexteLoc)
{
    if (i < 0 || i >= TexteLoc.size() || !TexteLoc[i].contains(u'%')) {
        return;
    }
    QString ligne = TexteLoc[i];
    if (Fgraphe != nullptr) {
        if (Tgrandeur* axe = Fgraphe->monde[mondeX].Axe) {
            if (ligne.contains(QStringLiteral("%X"), Qt::CaseInsensitive)) {
                Remplace(ligne, QStringLiteral("%X"), axe->formatNomEtUnite(x1, false));
            }
        }
        if (iMonde >= mondeY && iMonde <= maxMonde) {
            if (Tgrandeur* axe = Fgraphe->monde[static_cast<std::size_t>(iMonde)].Axe) {
                if (ligne.contains(QStringLiteral("%Y"), Qt::CaseInsensitive)) {
                    Remplace(ligne, QStringLiteral("%Y"), axe->formatNomEtUnite(y1, false));
                }
            }
        }
    }
    // On the parameter graph the parameters are the global ones, whatever the page.
    if (Fgraphe != nullptr && Fgraphe->grapheParam) {
        for (int k = 1; k <= std::min(NbreParametres[ParamGlb], indexPlaceholderMax); ++k) {
            const QString code = QStringLiteral("%P") + QString::number(k);
            if (ligne.contains(code, Qt::CaseInsensitive)) {
                Remplace(ligne, code, ParamGlbEtPrec(static_cast<TcodeGrandeur>(k), true));
            }
        }
    }
    const Tpage* page = NumeroPage >= 1 && NumeroPage <= NbreMaxPages ? tabPages[NumeroPage].get() : nullptr;
    if (page != nullptr) {
        Remplace(ligne, QStringLiteral("%S"), page->CommentaireP);
        for (int k = 1; k <= std::min(NbreParametres[ParamNormal], indexPlaceholderMax); ++k) {
            const QString code = QStringLiteral("%P") + QString::number(k);
            if (ligne.contains(code, Qt::CaseInsensitive)) {
                Remplace(ligne, code, ParamEtPrec(*page, static_cast<TcodeGrandeur>(k), true));
            }
        }
    }
    bool symbolique = false;
    auto modeles = [&ligne, &symbolique](const TtabModeles& tab, int nombre, int decalage) {
        for (int k = 1; k <= std::min(nombre, NbreMaxModeles); ++k) {
            const QString code = QStringLiteral("%M") + QString::number(k + decalage);
            if (tab[k] != nullptr && ligne.contains(code, Qt::CaseInsensitive)) {
                Remplace(ligne, code, TexteModele(*tab[k], symbolique));
            }
        }
    };
    modeles(tabModeles, NbreModeles, 0);
    modeles(tabModelesGlb, NbreModelesGlb, 5);
    if (symbolique) {
        ligne.replace(u'*', QChar(0x00B7));
        ligne.replace(u'+', QStringLiteral(" + "));
    }
    if (page != nullptr) {
        for (int k = 1; k <= std::min(NbreConst, indexPlaceholderMax); ++k) {
            const QString code = QStringLiteral("%C") + QString::number(k);
            const TcodeGrandeur index = indexConst[static_cast<std::size_t>(k - 1)];
            Tgrandeur* constante = tabGrandeurs[index];
            if (constante != nullptr && ligne.contains(code, Qt::CaseInsensitive)) {
                // As the band of constants shows it: a text constant by its text, not as 0.
                Remplace(ligne, code, ConstanteAffichee(index, *page));
            }
        }
    }
    // A placeholder nothing stands for goes with its digit. Only a capital letter marks one that
    // is left: "%pH" is ordinary text.
    const qsizetype pourCent = ligne.indexOf(u'%');
    if (pourCent >= 0 && pourCent + 1 < ligne.size()) {
        const QChar lettre = ligne[pourCent + 1];
        if (lettre == u'C' || lettre == u'M' || lettre == u'P') {
            ligne.remove(pourCent, 3);
        }
    }
    TexteLoc[i] = ligne;
}

void Tdessin::DrawLatex(QStringList& latexStr)
{
    if (Fgraphe == nullptr) {
        return;
    }
    // A line writes its own caption.
    if (Identification == identDroite && proprietaire != nullptr) {
        return;
    }
    const TgrapheTav& g = *Fgraphe;
    // The annotation is written in the coordinates of the world it was drawn in.
    const TindiceMonde w = iMonde >= mondeY && iMonde <= maxMonde ? iMonde : mondeY;
    const Tmonde& mx = g.monde[mondeX];
    const Tmonde& my = g.monde[static_cast<std::size_t>(w)];
    const QString couleur = CouleurLatex(CouleurTrace());
    // A polar graph keeps its annotations as angle and radius; the picture's axes are x and y.
    const bool polaire = g.OptionGraphe.contient(OgPolaire);
    auto plan = [&g, w, polaire](double& x, double& y) {
        if (polaire) {
            g.RTversXY(x, y, w);
        }
    };
    auto point = [&mx, &my](double x, double y) {
        return QStringLiteral("(axis cs:") + mx.TexteLatex(x) + u',' + my.TexteLatex(y) + u')';
    };
    if (isTexte) {
        // The block of lines where the screen puts it: centred on the text's position, or
        // starting there; pgfplots places the node on any scale.
        double x = x2;
        double y = y2;
        if (isTitre && iMonde >= mondeY && iMonde <= maxMonde) {
            g.MondeRT(x2i, y2i, iMonde, x, y);
        }
        plan(x, y);
        QStringList lignes = Texte;
        {
            // The values the placeholders stand for as the screen shows them, converted below
            // with the rest of the text.
            const TmodeLatex texte(false);
            for (int i = 0; i < lignes.size(); ++i) {
                SetPourCent(i, lignes);
            }
        }
        lignes.removeIf([](const QString& l) { return l.isEmpty(); });
        if (lignes.isEmpty()) {
            return;
        }
        for (QString& ligne : lignes) {
            ligne = TexteBrutVersLatex(ligne);
        }
        latexStr.append(QStringLiteral("\\draw[") + couleur + QStringLiteral("] ") + point(x, y) +
                        QStringLiteral(" node[align=center") +
                        (centre ? QString() : QStringLiteral(",anchor=south west")) + QStringLiteral("] {") +
                        lignes.join(QStringLiteral("\\\\")) + QStringLiteral("} ;"));
        return;
    }
    QString style;
    switch (pen.style) {
    case psDash:
        style = QStringLiteral(",dashed");
        break;
    case psDot:
        style = QStringLiteral(",dotted");
        break;
    case psDashDot:
        style = QStringLiteral(",dash dot");
        break;
    case psDashDotDot:
        style = QStringLiteral(",dash dot dot");
        break;
    default:
        break;
    }
    const QString fleche = MotifTexte == mtFleche         ? QStringLiteral(",->")
                           : MotifTexte == mtDoubleFleche ? QStringLiteral(",<->")
                                                          : QString();
    // Where the screen draws the line: a guide to a constant's value rises from the bottom of the
    // plot, or runs from its left edge, over nine tenths of it; another line joins its points.
    // Scale values (decades on a log scale) give the fractions of the plot.
    auto fraction = [](const Tmonde& m, double f) { return VersPhysique(m, m.mini + f * (m.maxi - m.mini)); };
    double xa = x1;
    double ya = y1;
    double xb = x2;
    double yb = y2;
    if (!polaire && !nomX.isEmpty()) {
        xb = xa;
        ya = fraction(my, 0);
        yb = fraction(my, 0.9);
    } else if (!polaire && !nomY.isEmpty()) {
        yb = ya;
        xa = fraction(mx, 0);
        xb = fraction(mx, 0.9);
    }
    plan(xa, ya);
    plan(xb, yb);
    latexStr.append(QStringLiteral("\\draw[") + couleur + style + fleche + QStringLiteral(",thick]") +
                    point(xa, ya) + QStringLiteral(" -- ") + point(xb, yb) + u';');
    // The caption as the screen shows it, converted as a text.
    QString legende;
    {
        const TmodeLatex texte(false);
        legende = TexteLegende();
    }
    if (legende.isEmpty()) {
        return;
    }
    // Where the screen writes it: centred on its annotation's place; a line never drawn has none
    // yet, and the caption goes beside the middle of the line as the screen shows it.
    if (sousDessin != nullptr) {
        double xl = sousDessin->x2;
        double yl = sousDessin->y2;
        plan(xl, yl);
        latexStr.append(QStringLiteral("\\draw[") + couleur + QStringLiteral("] ") + point(xl, yl) +
                        QStringLiteral(" node[align=center] {") + TexteBrutVersLatex(legende) +
                        QStringLiteral("} ;"));
        return;
    }
    auto milieu = [polaire](const Tmonde& m, double a, double b) {
        if (polaire || (m.Graduation != gLog && m.Graduation != gInv)) {
            return (a + b) / 2;
        }
        return VersPhysique(m, (VersEchelleX(m, a) + VersEchelleX(m, b)) / 2);
    };
    const double mxl = milieu(mx, xa, xb);
    const double myl = milieu(my, ya, yb);
    const double sxl = polaire ? mxl : VersEchelleX(mx, mxl);
    const QString ancre =
        sxl > (mx.mini + mx.maxi) / 2 ? QStringLiteral("[left]") : QStringLiteral("[right]");
    latexStr.append(QStringLiteral("\\draw[") + couleur + QStringLiteral("] ") + point(mxl, myl) +
                    QStringLiteral(" node") + ancre + QStringLiteral(" {") + TexteBrutVersLatex(legende) +
                    QStringLiteral("} ;"));
}
