// The macro server of the exchange form: outside programs (acquisition programs above all) open
// or add files, hand tables over through the clipboard, take the current table back and bring
// the program forward, one macro line per request.
#include "io/formdde.h"

#include "io/macrodde.h"
#include "model/compile_document.h"
#include "model/compile_pages.h"
#include "model/compile_parseur.h"
#include "model/compile_recalcul.h"
#include "model/notification.h"
#include "platform/instance.h"
#include "reglages/options.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "shell/tavmain.h"
#include "shell/valeurs.h"
#include "util/tavutil_messages.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>

#include <stdexcept>

namespace {

// The file a macro names. Outside programs write the native extension in capitals, which this
// file system tells apart from the ".tw3" the program itself writes.
QString CheminMacro(const QString& P)
{
    if (!QFileInfo::exists(P) && P.endsWith(QLatin1String(".TW3"))) {
        const QString minuscules = P.chopped(4) + QStringLiteral(".tw3");
        if (QFileInfo::exists(minuscules))
            return minuscules;
    }
    return P;
}

bool MemeFichier(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The current page holds rows.
bool PageCouranteNonVide()
{
    return pageCourante != 0 && tabPages[pageCourante] && tabPages[pageCourante]->nmes() != 0;
}

} // namespace

bool TFormDDE::EcouteMacros(const QString& nom)
{
    if (!ServeurDDE) {
        ServeurDDE = std::make_unique<plateforme::ServeurInstance>(plateforme::ProtocoleDDE(), nullptr);
        connect(ServeurDDE.get(), &plateforme::ServeurInstance::texteRecu, this,
                [this](const QString& texte) { ExecuteMacro(texte.split(u'\n')); });
    }
    return ServeurDDE->ecoute(nom);
}

void TFormDDE::ExecuteMacro(const QStringList& Msg)
{
    if (Msg.size() != 1)
        return;
    const QString& ligne = Msg.front();
    try {
        const TligneMacro macro = DecoupeMacro(ligne);
        switch (CommandeMacro(macro.commande)) {
        case TcommandeMacro::fileLoad:
            MacroFichierCharge(macro);
            MontreFenetres(true);
            break;
        case TcommandeMacro::fileAdd:
            MacroFichierAjoute(macro);
            MontreFenetres(false);
            break;
        case TcommandeMacro::clipLoad:
            OuvreAcquisitionExterne();
            MontreFenetres(true);
            break;
        case TcommandeMacro::getGrid:
            MacroGrille();
            break;
        case TcommandeMacro::clipAdd:
            if (pageCourante != 0)
                AjoutePressePapier();
            else
                OuvreAcquisitionExterne();
            MontreFenetres(false);
            break;
        case TcommandeMacro::clipPlus:
            if (PageCouranteNonVide())
                AjouteLignesPressePapier();
            else
                OuvreAcquisitionExterne();
            MontreFenetres(false);
            break;
        case TcommandeMacro::clipAddCol:
            if (PageCouranteNonVide())
                AjouteColonnesPressePapier();
            else
                OuvreAcquisitionExterne();
            if (FTavinexoMain && !QApplication::activeWindow())
                FTavinexoMain->activateWindow();
            MontreFenetres(false);
            break;
        case TcommandeMacro::focus:
            LitPressePapierAcquisition();
            MontreFenetres(false);
            break;
        case TcommandeMacro::inconnue:
            AfficheErreur(QStringLiteral("Unknown function: ") + ligne, 0);
            break;
        }
    } catch (...) {
        // An outside program is told nothing: whatever failed ends the macro where it stands.
        ajoutEnCours = false;
    }
}

void TFormDDE::MacroFichierCharge(const TligneMacro& macro)
{
    QString chemin = CheminMacro(macro.argument);
    // A file of another kind stands for the native document of its name; when there is none, the
    // file sent is opened as what it is rather than nothing being done.
    if (!QFileInfo(chemin).isFile() && !macro.ext.isEmpty() && QFileInfo(macro.brut).isFile())
        chemin = macro.brut;
    // The exchange file of the acquisition programs is read again each time it is sent.
    if (QFileInfo(chemin).fileName().toUpper() == QLatin1String("TAVINEXO.TXT"))
        NomFichierData.clear();
    if (!QFileInfo(chemin).isFile() || MemeFichier(chemin, NomFichierData) || !FTavinexoMain)
        return;
    FTavinexoMain->LitFichier(chemin, true, false);
}

void TFormDDE::MacroFichierAjoute(const TligneMacro& macro)
{
    // An argument of another kind is added as what it is, under the name it was sent with.
    const bool natif = macro.ext == QLatin1String(".TW3") || macro.ext == QLatin1String(".TXT") ||
                       macro.ext == QLatin1String(".TTT");
    const QString chemin = natif ? CheminMacro(macro.argument) : macro.brut;
    if (!QFileInfo(chemin).isFile() || !FTavinexoMain)
        return;
    if (macro.ext != QLatin1String(".TXT") && macro.ext != QLatin1String(".TTT")) {
        // The road of File > Merge.
        FTavinexoMain->FusionneFichiers({chemin});
        return;
    }
    // A text table goes through the same end as a merge: the document counts as modified, and
    // the windows hear of it, only when the table changed it.
    FTavinexoMain->AjouteAuDocument([this, &chemin] {
        const int pages = NbrePages;
        const int premiere = pageCourante + 1;
        AjouteFichierTableur(chemin);
        for (int p = premiere; p <= NbrePages; ++p)
            if (tabPages[p])
                RecalculP(*tabPages[p]);
        return NbrePages != pages;
    });
}

void TFormDDE::MacroGrille()
{
    if (!FValeurs)
        return;
    // The table of values, refreshed, copied as its own copy command does.
    FValeurs->MajGridVariab = true;
    FValeurs->CopyGridBtnClick();
}

void TFormDDE::LitPressePapierAcquisition()
{
    donnees.clear();
    if (!PrendPressePapier())
        throw std::runtime_error("no text on the clipboard");
    // The path keeps its letter case: this file system tells cases apart.
    programmeAcquisition = donnees.front().trimmed();
    if (AjouteAcquisitionChoisie(programmeAcquisition) && FTavinexoMain)
        FTavinexoMain->MajMenuAcquisition();
}

void TFormDDE::OuvreAcquisitionExterne()
{
    LitPressePapierAcquisition();
    if (FTavinexoMain) {
        FTavinexoMain->GrandeursOpen();
        FTavinexoMain->GrapheOpen();
    }
    if (!ImportePressePapier())
        return;
    modeAcquisition = acqExterne;
    if (FTavinexoMain) {
        FTavinexoMain->ModifConfigAcq = sauveConfigAcquisition;
        if (auto* bouton = FTavinexoMain->findChild<QAction*>(QStringLiteral("FocusAcquisitionBtn")))
            bouton->setVisible(true);
    }
}

void TFormDDE::MontreFenetres(bool focusGraphe)
{
    lectureEnCours = false;
    ajoutEnCours = false;
    if (!FTavinexoMain)
        return;
    TFTavinexoMain& cadre = *FTavinexoMain;
    if (cadre.isHidden() || cadre.isMinimized())
        cadre.showNormal();
    if (!QApplication::activeWindow()) {
        cadre.raise();
        cadre.activateWindow();
    }
    if (auto* statut = cadre.findChild<QWidget*>(QStringLiteral("PanelStatut")))
        statut->setVisible(NbrePages > 0);
    if (focusGraphe && cadre.Fenetre(TfenetreCadre::grapheVariab))
        cadre.MontreGrapheVariab();
    else
        cadre.setFocus();
}
