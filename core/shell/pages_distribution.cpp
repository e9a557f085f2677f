#include "shell/pages_distribution.h"

#include "model/compile_document.h"
#include "model/compile_page_colonnes.h"
#include "model/compile_pages.h"
#include "model/compile_recalcul.h"
#include "model/notification.h"
#include "reglages/tavmain_etat.h"
#include "shell/pages_echantillon.h"
#include "util/nan.h"
#include "util/tavutil_messages.h"

#include <algorithm>
#include <limits>

namespace {

// Rows 0..n-1 of a column of S into the same slot, or slot `vers`, of T.
void CopieColonne(const Tpage& S, Tpage& T, int slot, int vers)
{
    const TVecteur& source = S.ValeurVar[static_cast<std::size_t>(slot)];
    TVecteur& dest = T.ValeurVar[static_cast<std::size_t>(vers)];
    const auto n = std::min(static_cast<std::size_t>(S.nmes()), source.size());
    if (dest.size() < TailleColonnes(T))
        dest.resize(TailleColonnes(T), NaN);
    std::copy(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(n), dest.begin());
}

} // namespace

bool DistribuePages(const QStringList& noms, std::vector<bool> gardees)
{
    gardees.resize(static_cast<std::size_t>(noms.size()), false);
    if (noms.isEmpty())
        return false;
    if (std::none_of(gardees.begin(), gardees.end(), [](bool g) { return g; }))
        gardees[0] = true;
    const auto distribuees = std::count(gardees.begin(), gardees.end(), false);
    // Nothing to distribute: the source pages must not go.
    if (distribuees == 0)
        return false;
    // Just before the last source page goes, the document holds it and every page made: a
    // distribution that would not fit is refused whole, rather than stopped halfway through with
    // source pages and distributed pages mixed.
    const qint64 pic = 1 + static_cast<qint64>(NbrePages) * distribuees;
    if (pic > NbreMaxPages) {
        AfficheErreur(QStringLiteral("The distribution needs %1 pages; a document holds at most %2.")
                          .arg(pic)
                          .arg(NbreMaxPages),
                      0);
        return false;
    }
    // Among the experimental columns, where a read of the document saved puts it.
    const TcodeGrandeur C = AjouteGrandeurExpPlacee(QString::fromLatin1(nomGrandeurDistribuee), Variable);
    if (C == grandeurInconnue)
        return false;
    // Looked up once the new column has its place.
    std::vector<int> slots;
    for (const QString& nom : noms)
        slots.push_back(IndexNom(nom));

    const int n = NbrePages;
    bool complet = true;
    int faites = 0;
    for (int repetition = 0; repetition < n && complet; ++repetition) {
        for (std::size_t v = 0; v < gardees.size(); ++v) {
            if (gardees[v])
                continue;
            // Always a new page: an empty last page may be a source page still to be processed.
            if (!NouvellePage()) {
                complet = false;
                break;
            }
            ++faites;
            const Tpage& S = *tabPages[1];
            Tpage& T = *tabPages[NbrePages];
            T.EcritNmes(S.nmes());
            // The kept columns first, then the distributed one, so that a ticked common
            // variable does not cover it.
            for (std::size_t i = 0; i < gardees.size(); ++i) {
                if (gardees[i] && slots[i] != grandeurInconnue && slots[i] < NbreGrandeurs && slots[i] != C)
                    CopieColonne(S, T, slots[i], slots[i]);
            }
            if (slots[v] != grandeurInconnue && slots[v] < NbreGrandeurs)
                CopieColonne(S, T, slots[v], C);
            T.CommentaireP = S.CommentaireP + QStringLiteral(" quantity=") + noms[static_cast<qsizetype>(v)];
            for (int c = 0; c < NbreConst; ++c)
                T.ValeurConst[indexConst[c]] = S.ValeurConst[indexConst[c]];
        }
        if (complet)
            SupprimePage(1, false);
    }
    if (complet) {
        // The common variable, distributed again, now holds the values of every new page.
        for (std::size_t i = 0; i < gardees.size(); ++i) {
            if (!gardees[i] && slots[i] != C)
                SupprimeGrandeur(IndexNom(noms[static_cast<qsizetype>(i)]));
        }
    }
    if (faites > 0) {
        // Also after a stop on a page that could not be made: the pages made are shown and to be
        // saved.
        if (pageCourante < 1 || pageCourante > NbrePages)
            pageCourante = 1;
        // The pages made hold data only: their calculated quantities are worked out as a read
        // of the document saved works them out.
        for (int p = 1; p <= NbrePages; ++p)
            if (tabPages[p])
                RecalculP(*tabPages[p]);
        LiePageCourante();
        EnvoieMaj(MajAjoutPage);
        modifDonnees = true;
    }
    return complet;
}
