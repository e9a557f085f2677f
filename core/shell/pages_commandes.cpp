/*
 * Carries out the page commands that act on the document's page table without a window. The moves
 * wrap round or stop at the ends and hand the new number to ChangePageCourante. The two ways of
 * making a page both append one and give it the experimental constants of its predecessor, but
 * send no notification themselves. The rest prepares the texts for constants and pages, applies
 * the ticks of the active pages and picks the message that follows an undo.
 */
#include "shell/pages_commandes.h"

#include "io/rapport.h"
#include "model/compile_document.h"
#include "model/compile_pages.h"
#include "model/compile_parseur.h"
#include "model/compile_recalcul.h"
#include "model/compile_undo.h"
#include "model/notification.h"
#include "reglages/tavmain_etat.h"

#include <QFileInfo>

#include <algorithm>

bool PageSuivante()
{
    if (NbrePages < 1)
        return false;
    // A single page is its own successor: the change is still sent and the result is True.
    ChangePageCourante(pageCourante >= NbrePages ? 1 : pageCourante + 1);
    return true;
}

bool PagePrecedente()
{
    if (NbrePages < 1)
        return false;
    ChangePageCourante(pageCourante <= 1 ? NbrePages : pageCourante - 1);
    return true;
}

bool PageDebut()
{
    // A current page below 2 means page 1 or no page; nothing is sent in either case.
    if (pageCourante < 2)
        return false;
    ChangePageCourante(1);
    return true;
}

bool PageFin()
{
    if (pageCourante >= NbrePages)
        return false;
    ChangePageCourante(NbrePages);
    return true;
}

QString LegendeNouvellePage(std::uint8_t mode)
{
    switch (mode) {
    case acqClavier:
    case acqPressePapier:
        return QStringLiteral("Create &new page");
    case acqFichier:
        return QStringLiteral("&Merge");
    case acqExterne:
        // The caption is the file name without its folder and last extension, as "mesure.v2" for
        // "mesure.v2.exe"; it is empty when the program does not exist.
        return QFileInfo::exists(programmeAcquisition) ? QFileInfo(programmeAcquisition).completeBaseName()
                                                       : QString();
    case acqRS232:
        return QStringLiteral("&Image");
    case acqSimulation:
        return QStringLiteral("Create &simulated page");
    case acqVideo:
        return QStringLiteral("&Video");
    case acqSon:
        return QStringLiteral("&Sound");
    case acqChronophoto:
        return QStringLiteral("Chrono (image)");
    case acqCourbes:
        return QStringLiteral("&Curves (image)");
    default:
        return QString();
    }
}

namespace {

// The new last page takes the experimental constants of the page before it. They are found by
// the list of experimental constants, whatever their slots.
void CopieConstantesExp(Tpage& nouvelle)
{
    // Called once the new page is in the table, so NbrePages is its own number and NbrePages - 1
    // that of its predecessor; a first page has none.
    if (NbrePages < 2 || !tabPages[NbrePages - 1])
        return;
    const Tpage& precedente = *tabPages[NbrePages - 1];
    for (int i = 0; i < NbreConstExp; ++i) {
        const auto slot = static_cast<std::size_t>(indexConstExp[i]);
        nouvelle.ValeurConst[slot] = precedente.ValeurConst[slot];
    }
}

} // namespace

// The user asks for a new page: an empty last page stays as it is, with the constants typed for it
// (a document of constants alone has no rows on any page).
bool AjoutePageVierge()
{
    if (!NouvellePage())
        return false;
    CopieConstantesExp(*tabPages[NbrePages]);
    return true;
}

bool AjoutePageSimulee()
{
    if (!NouvellePage())
        return false;
    Tpage& nouvelle = *tabPages[NbrePages];
    CopieConstantesExp(nouvelle);
    // From two pages on, page 1 cannot be the new page itself and can serve as its model.
    if (NbrePages >= 2 && tabPages[1] && NbreGrandeurs > 0) {
        const Tpage& premiere = *tabPages[1];
        const int n = premiere.nmes();
        nouvelle.EcritNmes(n);
        // The abscissas are copied only if the row count was accepted, and no further than what
        // page 1 really stores.
        if (nouvelle.nmes() == n && tabGrandeurs[0]->genreG == Variable) {
            const TVecteur& source = premiere.ValeurVar[0];
            TVecteur& dest = nouvelle.ValeurVar[0];
            const auto lignes = std::min(static_cast<std::size_t>(n), source.size());
            if (dest.size() < lignes)
                dest.resize(lignes);
            std::copy(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(lignes), dest.begin());
        }
        nouvelle.maxiSimulation = premiere.maxiSimulation;
        nouvelle.miniSimulation = premiere.miniSimulation;
    }
    nouvelle.Numero = static_cast<TCodePage>(NbrePages);
    // Comes last, because the calculated columns may need the abscissas and constants copied
    // above.
    RecalculP(nouvelle);
    return true;
}

void VerifieParamAffiches()
{
    ListeParamAffiches = ParamAffichesVerifies();
}

QString TexteParametre(const QString& nom, const Tpage& page)
{
    const TcodeGrandeur index = IndexNom(nom);
    Tgrandeur* g = tabGrandeurs[index];
    if (g == nullptr)
        return QString();
    return u' ' + ConstanteAffichee(index, page) + u' ';
}

QString LignePageActive(int p)
{
    if (p < 1 || p > NbrePages || !tabPages[p])
        return QString();
    const Tpage& page = *tabPages[p];
    // The constants shown, then the comment, separated and not ended by "; ".
    QStringList parties;
    for (const QString& nom : ListeParamAffiches) {
        const TcodeGrandeur index = IndexNom(nom);
        if (tabGrandeurs[index] != nullptr)
            parties << ConstanteAffichee(index, page);
    }
    if (!page.CommentaireP.isEmpty())
        parties << page.CommentaireP;
    // A page with neither displayed constants nor a comment gives just "3: ".
    return QString::number(p) + QStringLiteral(": ") + parties.join(QStringLiteral("; "));
}

int ValideChoixPages(const std::vector<bool>& coches)
{
    int actives = 0;
    for (int p = 1; p <= NbrePages; ++p) {
        const auto i = static_cast<std::size_t>(p - 1);
        // coches[0] belongs to page 1, and a page beyond the end of the list counts as not ticked.
        tabPages[p]->Active = i < coches.size() && coches[i];
        if (tabPages[p]->Active)
            ++actives;
    }
    if (pageCourante < 1 || pageCourante > NbrePages)
        return actives;
    if (actives == 0) {
        tabPages[pageCourante]->Active = true;
        actives = 1;
    }
    // At least one page is active by now, so the search ends. With page 2 current and only page 3
    // ticked, pageCourante becomes 3.
    if (!tabPages[pageCourante]->Active) {
        int p = 1;
        while (!tabPages[p]->Active)
            ++p;
        pageCourante = p;
    }
    return actives;
}

int NotificationRestaure(Tundo genre)
{
    switch (genre) {
    case UsupprVariab:
    case UsupprConst:
        return MajGrandeur;
    case UsupprPage:
        return MajAjoutPage;
    case uSupprPoint:
        // Rows come back outside the table: every window rebuilds as after rows were deleted.
        return MajSupprPoint;
    default:
        return -1;
    }
}
