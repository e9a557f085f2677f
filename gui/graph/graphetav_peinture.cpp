// The paint sequence of a graph: the sizes that depend on the output, the scaling, then every
// layer in a fixed order.
#include "graph/bordsrect.h"
#include "graph/dessin.h"
#include "graph/graphetav.h"
#include "graph/reglagesgraphe.h"
#include "graph/sortiegraphe.h"
#include "model/compile_document.h"
#include "platform/canevas.h"
#include "platform/ecran.h"
#include "util/tavutil_messages.h"

#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Point sizes the graph font is held within.
constexpr int taillePointsMin = 10;
constexpr int taillePointsMax = 18;

// Round(a × b / c), halves away from zero, as integer scaling of sizes is done everywhere here.
int MulDiv(int a, int b, int c)
{
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

// Whether every line of an annotation's text is empty.
bool TexteVide(const Tdessin& d)
{
    return std::all_of(d.Texte.cbegin(), d.Texte.cend(), [](const QString& l) { return l.isEmpty(); });
}

} // namespace

void TgrapheTav::Draw()
{
    // Markers, handles and pens keep on paper the size they have on the screen: they are counted
    // in the printer's dots there.
    const int ppp = impressionEnCours && PixelsPerInchY > 1 ? PixelsPerInchY : plateforme::PixelsParPouceEcran();
    MargeBorne = ppp * 4 / 96;
    dimBorne = 2 * MargeBorne;
    const int largeur = LimiteFenetre.width();
    const int hauteur = LimiteFenetre.height();
    if (largeur < 50 || canvas == nullptr) {
        return;
    }
    dimPoint = std::max(1, ppp * dimPointBase / 96);

    // Pixel bounds far outside the drawing, to which positions are clipped until the scaling
    // sets those of the plot.
    const int e = largeur / 16;
    BorneFenetre = RectBords(Gauche(LimiteFenetre) - e, Haut(LimiteFenetre) - hauteur,
                             Droite(LimiteFenetre) + e, Bas(LimiteFenetre) + hauteur);
    monde[mondeX].miniInt = Gauche(BorneFenetre) - e;
    monde[mondeX].maxiInt = Droite(BorneFenetre) + e;
    for (TindiceMonde m = mondeY; m <= maxMonde; ++m) {
        monde[static_cast<std::size_t>(m)].miniInt = Haut(BorneFenetre) - e;
        monde[static_cast<std::size_t>(m)].maxiInt = Bas(BorneFenetre) + e;
    }

    // The font follows the drawing's size on paper and in images, its width on screen, within
    // readable point sizes at the output's own resolution.
    int hauteurFonte = impressionEnCours || imageEnCours ? hauteur / 20 : largeur / 50;
    const QPaintDevice* sortie = canvas->device();
    const int pppFonte = sortie != nullptr && sortie->logicalDpiY() > 0 ? sortie->logicalDpiY() : ppp;
    const int points = std::abs(MulDiv(hauteurFonte, 72, pppFonte));
    if (points < taillePointsMin) {
        hauteurFonte = pppFonte * taillePointsMin / 72;
    } else if (points > taillePointsMax) {
        hauteurFonte = pppFonte * taillePointsMax / 72;
    }
    QFont fonte(nomFonte);
    fonte.setPixelSize(std::max(1, hauteurFonte));
    canvas->setFont(fonte);
    orientationFonte = 0;

    penWidth = PenWidthResolution(ppp);
    CreatePen(psDot, 1, clBlack);
    canvas->setBrush(Qt::NoBrush);
    SetPenMode(pmCopy);

    LargCarac = LargeurTexte(QStringLiteral("A"));
    HautCarac = HauteurTexte();
    Marge = LargCarac / 2;
    margeHautBas = HautCarac / 2;
    margeCaracY = -HautCarac - Marge;
    empilePage = OptionGraphe.contient(OgAnalyseurLogique) && superposePage;

    // One length per unit on both axes means nothing for two different units.
    const Tgrandeur* axeX = monde[mondeX].Axe;
    const Tgrandeur* axeY = monde[mondeY].Axe;
    if (OptionGraphe.contient(OgOrthonorme) && !OptionGraphe.contient(OgPolaire) && axeX != nullptr &&
        axeY != nullptr && axeX->FnomUnite != axeY->FnomUnite) {
        OptionGraphe.fixe(OgOrthonorme, false);
    }

    ChercheMonde();
    if (!grapheOK) {
        return;
    }
    SetRepere();

    UnAxeX = true;
    if (courbes.Count() > 0 && courbes[0]->varX != nullptr) {
        const QString& nomX = courbes[0]->varX->nom;
        for (int i = 1; i < courbes.Count(); ++i) {
            const Tgrandeur* vx = courbes[i]->varX;
            if (vx != nullptr && vx->nom != nomX) {
                UnAxeX = false;
                break;
            }
        }
    }

    if (courbes.Count() > 0 && !courbes[0]->trace.contient(trIntensite)) {
        DrawAxis(true);
    }
    indexHisto = 0;
    if (withDebutFin) {
        traceBorneFFT();
    }
    numeroHisto = 0;
    nbreHisto = 0;
    for (int i = 0; i < courbes.Count(); ++i) {
        nbreHisto += courbes[i]->Motif == mHisto ? 1 : 0;
    }
    for (int i = 0; i < courbes.Count(); ++i) {
        TraceCourbe(i);
    }

    // Point labels of quantities no longer plotted, and empty texts, go; so do the user's
    // annotations of pages that no longer exist.
    for (int i = 0; i < Dessins.Count();) {
        Tdessin* d = Dessins[i];
        bool retire = false;
        if (d->isTexte && d->Identification != identDroite) {
            if (d->Identification == identCoord) {
                retire = true;
                for (int k = 0; k < courbes.Count() && retire; ++k) {
                    const Tgrandeur* vy = courbes[k]->varY;
                    retire = vy == nullptr || IndexNom(vy->nom) != d->NumCoord;
                }
            } else {
                retire = d->MotifTexte == mtNone && TexteVide(*d);
            }
        }
        if (retire) {
            SupprimeDessin(d);
        } else {
            ++i;
        }
    }
    for (int i = Dessins.Count() - 1; i >= 0; --i) {
        i = std::min(i, Dessins.Count() - 1);
        if (i < 0) {
            break;
        }
        Tdessin* d = Dessins[i];
        if (d->Identification == identNone && d->NumPage > NbrePages) {
            SupprimeDessin(d);
        }
    }
    for (int i = 0; i < Dessins.Count(); ++i) {
        Dessins[i]->Draw();
    }

    if (GraduationZeroX || GraduationZeroY) {
        DrawAxis(false);
    }
    if (grapheParam) {
        TraceMarquesParam();
    } else if (superposePage) {
        for (int p = 1; p <= NbrePages; ++p) {
            TraceMarquesPage(p);
        }
    } else if (pageCourante > 0) {
        TraceMarquesPage(pageCourante);
    }
    if (CurseurActif == curReticuleData) {
        TraceCurseursData();
    } else if (CurseurActif == curReticuleModele) {
        TraceReticuleModele();
    }
    if (FilDeFer) {
        TraceFilDeFer();
    }
    canvas->setBackgroundMode(Qt::TransparentMode);
    SetTextAlign(0);
    if (identificationPages && superposePage) {
        TraceIdentPages();
    }
    if (!noteGrapheResidus.isEmpty()) {
        SetTextAlign(8);
        couleurFonte = clBlack;
        MyTextOut(Gauche(LimiteFenetre) + Marge, Bas(LimiteFenetre) - margeHautBas / 2, noteGrapheResidus);
        SetTextAlign(0);
    }
}
