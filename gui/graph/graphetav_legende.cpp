// The legend of superposed pages, in the margin right of the plot: one row per page, with a
// sample of how the page is told apart and a text of its comment and chosen values.
#include "graph/bordsrect.h"
#include "graph/choixidentpages.h"
#include "graph/couleursgraphe.h"
#include "graph/graphetav.h"
#include "graph/reglagesgraphe.h"
#include "io/rapport.h"
#include "model/compile_document.h"
#include "model/compile_page.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

TfabriqueChoixIdentPages fabriqueChoixIdentPages = nullptr;

namespace {

// The text of page p's row; false when the dialog's check list no longer matches the document.
bool TexteLigne(Tpage& page, TchoixIdentPages* choix, QString& texte)
{
    texte.clear();
    if (choix == nullptr) {
        texte = page.CommentaireP;
        return true;
    }
    if (choix->CommentaireCoche()) {
        texte = page.CommentaireP + QLatin1Char('\n');
    }
    bool premier = true;
    // The text of a ticked item; an empty one is left out.
    auto ajoute = [&](int item, auto&& texteItem) {
        if (item >= choix->NombreItems()) {
            return false;
        }
        if (choix->ItemCoche(item)) {
            const QString t = texteItem();
            if (!t.isEmpty()) {
                if (!premier) {
                    texte += QStringLiteral("; ");
                }
                texte += t;
                premier = false;
            }
        }
        return true;
    };
    for (int k = 0; k < NbreConst; ++k) {
        const TcodeGrandeur code = indexConst[static_cast<std::size_t>(k)];
        const bool ok = ajoute(k, [&page, code]() -> QString {
            Tgrandeur* g = code < grandeurInconnue ? tabGrandeurs[code] : nullptr;
            if (g == nullptr) {
                return {};
            }
            // A text constant holds no number: its value would read 0.
            const bool texteConstante = g->fonct != nullptr && g->fonct->genreC == g_texte;
            // A value not computed yet is left out with its name.
            if (!texteConstante && !std::isfinite(page.ValeurConst[code])) {
                return {};
            }
            return ConstanteAffichee(code, page);
        });
        if (!ok) {
            return false;
        }
    }
    for (int k = 1; k <= NbreParametres[ParamNormal] && k <= NbreMaxParam; ++k) {
        const bool ok = ajoute(NbreConst + k - 1, [&page, k]() -> QString {
            Tgrandeur* g = tabParametres[ParamNormal][k];
            const double valeur = page.ValeurParam[ParamNormal][k];
            // A page not fitted yet has no value.
            return g != nullptr && std::isfinite(valeur) ? g->formatNomEtUnite(valeur, false) : QString();
        });
        if (!ok) {
            return false;
        }
    }
    if (texte.isEmpty()) {
        texte = page.CommentaireP;
    }
    return true;
}

// The lines of a text broken between words to fit the width, a line still too wide ending in an
// ellipsis.
QStringList LignesCoupees(const QString& texte, const QFont& fonte, int largeur)
{
    QStringList lignes;
    const QFontMetrics fm(fonte);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    for (const QString& paragraphe : texte.split(QLatin1Char('\n'))) {
        QTextLayout mise(paragraphe, fonte);
        mise.setTextOption(option);
        mise.beginLayout();
        for (QTextLine l = mise.createLine(); l.isValid(); l = mise.createLine()) {
            l.setLineWidth(largeur);
            QString ligne = paragraphe.mid(l.textStart(), l.textLength());
            while (ligne.endsWith(QLatin1Char(' '))) {
                ligne.chop(1);
            }
            if (fm.horizontalAdvance(ligne) > largeur) {
                ligne = fm.elidedText(ligne, Qt::ElideRight, largeur);
            }
            lignes << ligne;
        }
        mise.endLayout();
    }
    return lignes;
}

} // namespace

void TgrapheTav::TraceIdentPages()
{
    if (canvas == nullptr || NbrePages <= 0) {
        return;
    }
    const int h = LimiteCourbe.height() / NbrePages;
    const TCourbe* premiere = courbes.Count() > 0 ? courbes[0] : nullptr;
    TchoixIdentPages* choix = fabriqueChoixIdentPages != nullptr ? fabriqueChoixIdentPages() : nullptr;
    const TColor ancienneFonte = couleurFonte;
    const int ancienAlignement = alignement;
    SetTextAlign(0);
    const QFontMetrics fm(canvas->font());

    for (int p = 1; p <= NbrePages && p <= NbreMaxPages; ++p) {
        Tpage* page = tabPages[static_cast<std::size_t>(p)].get();
        if (page == nullptr || !page->Active) {
            continue;
        }
        const TColor couleur = reperePage == 2       ? CouleurPageDefaut(p)
                               : premiere != nullptr ? premiere->Couleur
                                                     : clBlack;
        const Tmotif motif = reperePage == 1 ? motifCourbe[static_cast<std::size_t>(IndexCouleurPage(p))]
                             : premiere != nullptr ? premiere->Motif
                                                   : mCroix;
        CreatePen(psSolid, 1, couleur);
        couleurFonte = couleur;
        const int t = (p - 1) * h + HautCarac;
        const int l = Droite(LimiteCourbe) + Marge;

        QString texte;
        if (!TexteLigne(*page, choix, texte)) {
            // The document changed since the dialog was filled: the next paint uses the new list.
            choix->InitParam();
            continue;
        }
        if (reperePage == 0) {
            texte.prepend(QString(9, QLatin1Char(' ')));
        } else if (reperePage == 1) {
            texte.prepend(QString(6, QLatin1Char(' ')));
        }

        Segment(l, t, Droite(LimiteFenetre), t);
        const QRect zone = RectBords(l, t, Droite(LimiteFenetre), t + h).adjusted(1, 1, -1, -1);
        const QStringList lignes = LignesCoupees(texte, canvas->font(), zone.width());
        const int hauteur = static_cast<int>(lignes.size()) * fm.height();
        int y = zone.top();
        const bool coupe = hauteur >= zone.height();
        if (coupe) {
            canvas->save();
            canvas->setClipRect(zone, Qt::IntersectClip);
        } else {
            y += (zone.height() - hauteur) / 2;
        }
        for (const QString& ligne : lignes) {
            MyTextOut(zone.left(), y, ligne);
            y += fm.height();
        }
        if (coupe) {
            canvas->restore();
        }

        if (reperePage == 0) {
            CreatePen(styleCourbe[static_cast<std::size_t>(IndexCouleurPage(p))], 1, couleur);
            const int ys = t + HautCarac / 2;
            Segment(l, ys, l + 3 * LargCarac, ys);
            CreatePen(psSolid, 1, couleur);
        } else if (reperePage == 1) {
            TraceMotif(l + LargCarac, t + HautCarac * 2 / 3, motif);
        }
    }
    couleurFonte = ancienneFonte;
    SetTextAlign(ancienAlignement);
}
