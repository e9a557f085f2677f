// "Ident curves": labels of the pages superposed on a graph (the graph's side legend, or one text
// annotation per page with its comment, constants and fitted parameters), or one label per curve
// naming its quantity. The labels are ordinary annotations: moved, edited and stored like others.
#include "graphwin/graphvar.h"

#include "ui_graphvar.h"

#include "graph/couleursgraphe.h"
#include "graph/dessin.h"
#include "graph/graphetav.h"
#include "graph/graphetav_curseurs.h"
#include "graphwin/choixidentpagesdlg.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "reglages/options_reglages.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Height of a page label, and its pixel row on graph 1.
constexpr int hauteurEtiquette = 3;
constexpr int ligneEtiquettePage = 32;

void RetireDessins(TgrapheTav& G, bool (*aRetirer)(const Tdessin&))
{
    for (int i = G.Dessins.Count() - 1; i >= 0; --i)
        if (aRetirer(*G.Dessins[i])) {
            if (G.DessinCourant == G.Dessins[i])
                G.DessinCourant = nullptr;
            G.Dessins.Delete(i);
        }
}

Tgrandeur* GrandeurCode(int code)
{
    return code >= 0 && code < NbreMaxGrandeurs ? tabGrandeurs[code] : nullptr;
}

// A page label: a text of a page whose lines hold only the codes the action writes, the comment,
// constants and parameters. A text the user wrote for a page (the text editor's page field) is
// not one: it is neither rewritten as a label nor removed with them.
bool EstEtiquettePage(const Tdessin& d)
{
    if (d.NumPage <= 0 || !d.isTexte || d.Identification != identNone || d.repere != nullptr)
        return false;
    static const QRegularExpression codes(QStringLiteral("^(%S|%[CP]\\d+( ?; %[CP]\\d+)*)$"));
    return std::all_of(d.Texte.cbegin(), d.Texte.cend(),
                       [](const QString& ligne) { return codes.match(ligne).hasMatch(); });
}

// An ordinate value on the scale of its world, as the graph draws it.
double EchelleOrdonnee(const Tmonde& w, double y)
{
    switch (w.Graduation) {
    case gLog:
        return std::log10(y);
    case gInv:
        return 1 / y;
    case gdB:
        return 20 * std::log10(y < w.MinidB ? w.MinidB : y);
    default:
        return y;
    }
}

bool EstTexte(const Tgrandeur* g)
{
    return g == nullptr || (g->fonct != nullptr && g->fonct->genreC == g_texte);
}

// The text of a page label: the comment, then the constants, then the fitted parameters ticked.
QStringList TexteEtiquettePage(const TChoixIdentPagesDlg& choix, bool modeleDefini)
{
    QStringList texte;
    if (choix.CommentaireCoche())
        texte.append(QStringLiteral("%S"));
    QStringList constantes;
    for (int i = 0; i < NbreConst && i < choix.NombreItems(); ++i)
        if (choix.ItemCoche(i))
            constantes.append(QStringLiteral("%C%1").arg(i + 1));
    if (!constantes.isEmpty())
        texte.append(constantes.join(QStringLiteral("; ")));
    if (modeleDefini) {
        QStringList parametres;
        for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
            if (choix.ItemCoche(NbreConst + k - 1))
                parametres.append(QStringLiteral("%P%1").arg(k));
        if (!parametres.isEmpty())
            texte.append(parametres.join(QStringLiteral("; ")));
    }
    return texte;
}

} // namespace

void TFgrapheVariab::InitIdentPages()
{
    ChoixIdentPagesDlgCree(this).InitParam();
}

void TFgrapheVariab::identifierPages()
{
    if (GrapheCourant == nullptr)
        return;
    if (GrapheCourant->superposePage && NbrePages > 1)
        IdentifiePagesSuperposees();
    else
        IdentifieCourbes(indexGrCourant);
}

void TFgrapheVariab::IdentifiePagesSuperposees()
{
    if (GrapheCourant == nullptr || !GrapheCourant->grapheOK)
        return;
    TgrapheTav& Gc = *GrapheCourant;
    TgrapheTav& G1 = *Graphes[1];
    bool lateral = false;
    if (ui->IdentAction->isEnabled() && ui->IdentAction->isChecked()) {
        TChoixIdentPagesDlg& choix = ChoixIdentPagesDlgCree(this);
        choix.InitParam();
        choix.exec();
        lateral = choix.PanneauLateral();
        if (!lateral) {
            const int w = PaintBox(1)->width() / std::max(1, NbrePages);
            for (int b = 1; b <= NbrePages; ++b) {
                Tdessin* etiquette = nullptr;
                for (int i = 0; i < Gc.Dessins.Count() && etiquette == nullptr; ++i)
                    if (Gc.Dessins[i]->NumPage == b && EstEtiquettePage(*Gc.Dessins[i]))
                        etiquette = Gc.Dessins[i];
                const Tpage* page = PageDe(b);
                if (page == nullptr || !page->Active) {
                    if (etiquette != nullptr) {
                        if (Gc.DessinCourant == etiquette)
                            Gc.DessinCourant = nullptr;
                        Gc.Dessins.Remove(etiquette);
                    }
                    continue;
                }
                if (etiquette == nullptr) {
                    auto d = std::make_unique<Tdessin>(&G1);
                    d->isTexte = true;
                    d->hauteur = hauteurEtiquette;
                    d->NumPage = b;
                    d->vertical = false;
                    const auto entree = static_cast<std::size_t>(IndexCouleurPage(b));
                    d->pen.couleur = couleurCourbe[entree];
                    d->MotifCourbe = motifCourbe[entree];
                    d->SetUnPointInt(w / 2 + (b - 1) * w, ligneEtiquettePage);
                    etiquette = d.get();
                    G1.Dessins.Add(std::move(d));
                }
                etiquette->Texte = TexteEtiquettePage(choix, etatModele.contient(ModeleDefini));
            }
        }
    } else {
        RetireDessins(Gc, [](const Tdessin& d) {
            return EstEtiquettePage(d) || (d.NumPage > 0 && d.Identification == identCoord);
        });
    }
    for (int g = 1; g <= 3; ++g) {
        Graphes[static_cast<std::size_t>(g)]->identificationPages = lateral;
        InvalideGraphe(g);
    }
}

void TFgrapheVariab::IdentifieCourbes(int indexGr)
{
    if (indexGr < 1 || indexGr > 3)
        return;
    TgrapheTav& G = *Graphes[static_cast<std::size_t>(indexGr)];
    const Tpage* page = PageDe(pageCourante);
    if (!ui->IdentAction->isChecked()) {
        RetireDessins(G, [](const Tdessin& d) { return d.Identification == identCoord; });
    } else if (page != nullptr && G.NbreOrdonnee > 0) {
        const int n = page->nmes();
        const int m = G.NbreOrdonnee;
        const int pas = (2 * n / m) / 3;
        for (int c = 1; c <= m && c <= maxOrdonnee; ++c) {
            const TCoordonnee& co = G.coordonnee[c];
            Tgrandeur* gx = GrandeurCode(co.codeX);
            Tgrandeur* gy = GrandeurCode(co.codeY);
            if (EstTexte(gx) || EstTexte(gy))
                continue;
            bool dejaNommee = false;
            for (int i = 0; i < G.Dessins.Count() && !dejaNommee; ++i)
                dejaNommee = G.Dessins[i]->Identification == identCoord && G.Dessins[i]->NumCoord == co.codeY;
            if (dejaNommee)
                continue;
            const int r = pas * c;
            auto valeur = [page, r](const Tgrandeur& g) {
                const TVecteur& v = page->ValeurVar[static_cast<std::size_t>(g.indexG)];
                return r < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(r)] : 0.0;
            };
            const double X = gx->genreG == Variable ? valeur(*gx) : page->ValeurConst[static_cast<std::size_t>(gx->indexG)];
            double Y = gy->genreG == Variable ? valeur(*gy) : page->ValeurConst[static_cast<std::size_t>(gy->indexG)];
            // The label is kept a tenth of the plot inside its edges, measured on the scale the
            // ordinate is drawn on (decades on a log scale); the annotation holds physical values.
            const Tmonde& w = G.monde[static_cast<std::size_t>(co.iMondeC)];
            const double e = (w.maxi - w.mini) / 10;
            double s = EchelleOrdonnee(w, Y);
            s = std::clamp(s, std::min(w.mini + e, w.maxi - e), std::max(w.mini + e, w.maxi - e));
            Y = VersPhysique(w, s);
            const double Y2 = VersPhysique(w, s > (w.mini + w.maxi) / 2 ? s - e : s + e);
            auto d = std::make_unique<Tdessin>(&G);
            d->isTexte = true;
            d->avecLigneRappel = false;
            d->iMonde = co.iMondeC;
            d->vertical = false;
            d->pen.couleur = co.couleur;
            d->MotifCourbe = co.Motif;
            d->Identification = identCoord;
            d->x1 = X;
            d->y1 = Y;
            d->x2 = X;
            d->y2 = Y2;
            d->NumPoint = r;
            d->NumCoord = co.codeY;
            d->NumPage = pageCourante;
            QString texte = gy->nom;
            if (!G.UnAxeX)
                texte += QStringLiteral("(") + gx->nom + QStringLiteral(")");
            if (gy->fonct != nullptr && !gy->fonct->expression.isEmpty())
                texte += QStringLiteral(": ") + gy->fonct->expression;
            d->Texte = QStringList{texte};
            G.Dessins.Add(std::move(d));
        }
    }
    G.identificationPages = false;
    InvalideGraphe(indexGr);
}
