/*
 * Copies an excerpt of a sound into a page of the document, thinned by a step. TransfereSon checks
 * the input, adds a page and the quantities it needs, then RemplitPage finds those quantities
 * again by name and writes the rows. With no current page it builds a new document and ends its
 * opening through the main frame; otherwise it adds a page, recalculates it and announces it. Both
 * paths work on the global tables of quantities and pages, and pageCourante decides between them.
 */
#include "acquisition/WavMain_transfert.h"

#include "acquisition/WavMain_extrait.h"
#include "model/compile_document.h"
#include "model/compile_pages.h"
#include "model/compile_parseur.h"
#include "model/compile_recalcul.h"
#include "model/notification.h"
#include "reglages/options_reglages.h"
#include "shell/tavmain_cadre.h"
#include "reglages/tavmain_etat.h"
#include "util/fft.h"
#include "util/tavutil_messages.h"

#include <algorithm>
#include <cmath>

namespace {

// The experimental Variable of that name; grandeurInconnue when there is none (a quantity of
// another kind, or a calculated one, that bears the name is not written into).
TcodeGrandeur VariableExp(const QString& nom)
{
    for (int i = 0; i < NbreGrandeurs; ++i) {
        const Tgrandeur* g = tabGrandeurs[i];
        if (g && g->nom == nom && g->genreG == Variable)
            return g->fonct && g->fonct->genreC == g_experimentale ? static_cast<TcodeGrandeur>(i)
                                                                    : grandeurInconnue;
    }
    return grandeurInconnue;
}

// The quantity named, made when the document has none of that name.
TcodeGrandeur VariableOuNouvelle(const QString& nom)
{
    const TcodeGrandeur index = VariableExp(nom);
    // A name held by another kind of quantity gives grandeurInconnue, not a second quantity of the
    // same name; RemplitPage then skips that column.
    if (index != grandeurInconnue || IndexGrandeur(nom) != grandeurInconnue)
        return index;
    return AjouteGrandeurExpPlacee(nom, Variable);
}

TVecteur* Colonne(Tpage& page, TcodeGrandeur index)
{
    return index == grandeurInconnue ? nullptr : &page.ValeurVar[index];
}

void RemplitPage(Tpage& page, const TvecteurSon& son, int debut, int fin, int pasTav, std::uint32_t FreqEch)
{
    const TcodeGrandeur t = VariableExp(QStringLiteral("t"));
    // One channel goes into "s", or into "sG" of a document made from two; the left one of two
    // into "sG", or into "s" of a document made from one.
    TcodeGrandeur gauche = VariableExp(son.stereo ? QStringLiteral("sG") : QStringLiteral("s"));
    if (gauche == grandeurInconnue)
        gauche = VariableExp(son.stereo ? QStringLiteral("s") : QStringLiteral("sG"));
    const TcodeGrandeur droite = son.stereo ? VariableExp(QStringLiteral("sD")) : grandeurInconnue;

    // n is the index of the last row, so there are n + 1 rows: samples 100 to 1100 at step 3 give
    // n = 333, 334 rows, the last one from sample 1099.
    const int n = (fin - debut) / pasTav;
    page.EcritNmes(n + 1);
    double dt = 1.0 / FreqEch;
    // The times go into "t" in its own unit: a document whose time is in ms gets milliseconds.
    if (t != grandeurInconnue) {
        const Tgrandeur& g = *tabGrandeurs[t];
        constexpr TexposantsUnite seconde{0, 0, 1, 0, 0, 0, 0};
        // The unit is used only when it is valid, is a pure time and has a positive finite factor;
        // otherwise the times are written in seconds. With a factor of 0.001, 44100 Hz gives a dt
        // of about 0.0227.
        if (g.Correct && !g.PbUnite() && g.Dimension == seconde && g.coeffSI > 0 && std::isfinite(g.coeffSI))
            dt /= g.coeffSI;
    }
    TVecteur* colT = Colonne(page, t);
    TVecteur* colG = Colonne(page, gauche);
    TVecteur* colD = Colonne(page, droite);
    for (int i = 0; i <= n; ++i) {
        // Computed in std::size_t so that the product cannot overflow an int; k stays at or below
        // fin because n was rounded down.
        const std::size_t k = std::size_t(debut) + std::size_t(i) * std::size_t(pasTav);
        if (colT)
            (*colT)[std::size_t(i)] = double(i) * pasTav * dt;
        if (colG)
            (*colG)[std::size_t(i)] = son.valeur[k];
        if (colD)
            (*colD)[std::size_t(i)] = son.valeurBis[k];
    }
}

QString CommentaireAcquisition(std::uint32_t FreqEch, int pasTav)
{
    return QStringLiteral("Sampled at %1 Hz").arg(FrequenceTransfert(FreqEch, pasTav));
}

} // namespace

TresultatTransfert TransfereSon(const TvecteurSon& son, int debut, int fin, int pasTav, std::uint32_t FreqEch,
                                const std::function<void()>& avantFinOuverture)
{
    // The smaller of the announced count and the stored samples bounds every index read from the
    // left channel.
    const int N = std::min<int>(son.FNbrePoints, int(son.valeur.size()));
    // The upper bound is kept at 0 or more because std::clamp needs ordered limits; fin is then
    // held at debut or above, so at least one row is written.
    debut = std::clamp(debut, 0, std::max(N - 1, 0));
    fin = std::clamp(fin, debut, std::max(N - 1, 0));
    pasTav = std::max(pasTav, 1);
    // Tested before the document is touched: FreqEch is a divisor, and a right channel shorter
    // than N would be read past its end.
    if (N == 0 || FreqEch == 0 || (son.stereo && son.valeurBis.size() < std::size_t(N)))
        return TresultatTransfert::refuse;

    // Pages are numbered from 1, and 0 means there is no page yet.
    if (pageCourante == 0) {
        const TcodeGrandeur t = AjouteGrandeurExp(QStringLiteral("t"), Variable);
        if (t != grandeurInconnue)
            tabGrandeurs[t]->AffecteNomUnite(QStringLiteral("s"));
        if (son.stereo) {
            AjouteGrandeurExp(QStringLiteral("sG"), Variable);
            AjouteGrandeurExp(QStringLiteral("sD"), Variable);
        } else {
            AjouteGrandeurExp(QStringLiteral("s"), Variable);
        }
        sansTri = triDonnees;
        if (!AjoutePage())
            return TresultatTransfert::refuse;
        Tpage& page = *tabPages[pageCourante];
        RemplitPage(page, son, debut, fin, pasTav, FreqEch);
        tabPages[1]->CommentaireP = CommentaireAcquisition(FreqEch, pasTav);
        pageCourante = 1;
        NomFichierData.clear();
        modeAcquisition = acqSon;
        // The callback may be empty. It runs after the page is filled and before the frame ends
        // the opening, so what it sets is in place by then.
        if (avantFinOuverture)
            avantFinOuverture();
        if (TcadreDocument* cadre = CadreDocument()) {
            cadre->FinOuvertureFichier(true);
            cadre->SauveEtatCourant();
        }
        modifDonnees = true;
        return TresultatTransfert::nouveauDocument;
    }

    // A page beyond the last the document can hold would overwrite the current one.
    if (!AjoutePage()) {
        AfficheMessage(QStringLiteral("The document already holds %1 pages: the excerpt was not added.")
                           .arg(NbreMaxPages));
        return TresultatTransfert::refuse;
    }
    // Missing quantities are made only once the page has been added, so a full document gains
    // none. An existing "t" keeps its own unit, and RemplitPage converts the times to it.
    if (VariableExp(QStringLiteral("t")) == grandeurInconnue) {
        const TcodeGrandeur t = VariableOuNouvelle(QStringLiteral("t"));
        if (t != grandeurInconnue)
            tabGrandeurs[t]->AffecteNomUnite(QStringLiteral("s"));
    }
    if (son.stereo) {
        // Either "s" or "sG" can take the left channel, so "sG" is made only when both are
        // missing. Two channels added to a document made from one fill "s" and a new "sD".
        if (VariableExp(QStringLiteral("sG")) == grandeurInconnue && VariableExp(QStringLiteral("s")) == grandeurInconnue)
            VariableOuNouvelle(QStringLiteral("sG"));
        VariableOuNouvelle(QStringLiteral("sD"));
    } else if (VariableExp(QStringLiteral("s")) == grandeurInconnue && VariableExp(QStringLiteral("sG")) == grandeurInconnue) {
        VariableOuNouvelle(QStringLiteral("s"));
    }
    Tpage& page = *tabPages[pageCourante];
    RemplitPage(page, son, debut, fin, pasTav, FreqEch);
    page.CommentaireP = CommentaireAcquisition(FreqEch, pasTav);
    // Recalculated before the message goes out, so that those who receive it find the page's
    // calculated values up to date.
    RecalculP(page);
    EnvoieMessageMaj(MajAjoutPage);
    modifDonnees = true;
    return TresultatTransfert::nouvellePage;
}
