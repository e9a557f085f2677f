#include "shell/tavmain_pages.h"

#include "ui_selpage.h"
#include "ui_tavmain.h"
#include "ui_valeurs.h"

#include "graph/couleursgraphe.h"
#include "io/tw3_ecriture.h"
#include "io/tw3_empreinte.h"
#include "io/tw3_lecture.h"
#include "model/compile_document.h"
#include "model/compile_pages.h"
#include "model/compile_parseur.h"
#include "model/compile_undo.h"
#include "platform/controles.h"
#include "platform/couleurs.h"
#include "reglages/options.h"
#include "reglages/tavmain_etat.h"
#include "shell/liensvaleurs.h"
#include "shell/options_principale.h"
#include "shell/pageDistrib.h"
#include "shell/pagecalc.h"
#include "shell/pagecopy.h"
#include "shell/pageechant.h"
#include "shell/pages_commandes.h"
#include "shell/selpage.h"
#include "shell/selparam.h"
#include "shell/tavmain.h"
#include "shell/valeurs.h"
#include "shell/valeurs_grille.h"
#include "util/erreurs.h"
#include "util/tavutil_messages.h"
#include "util/travail_long.h"

#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QStyle>
#include <QTemporaryFile>
#include <QToolButton>

#include <algorithm>
#include <optional>

namespace {

QToolButton* Bouton(QWidget* parent, const char* nom, const QString& texte, QStyle::StandardPixmap image)
{
    auto* bouton = new QToolButton(parent);
    bouton->setObjectName(QString::fromLatin1(nom));
    bouton->setToolTip(texte);
    bouton->setStatusTip(texte);
    bouton->setAutoRaise(true);
    bouton->setIcon(parent->style()->standardIcon(image));
    return bouton;
}

Tpage* PageCourante()
{
    return pageCourante >= 1 && pageCourante <= NbrePages ? tabPages[pageCourante].get() : nullptr;
}

} // namespace

TpanneauPages::TpanneauPages(TFTavinexoMain& cadre) : QObject(&cadre), cadre_(cadre)
{
    Ui::TFTavinexoMain& ui = *cadre.ui;
    QWidget* panneau = ui.PanelPage;
    auto* disposition = qobject_cast<QHBoxLayout*>(panneau->layout());
    PageDebutBtn =
        Bouton(panneau, "PageDebutBtn", QStringLiteral("First page"), QStyle::SP_MediaSkipBackward);
    PagePrecBtn =
        Bouton(panneau, "PagePrecBtn", QStringLiteral("Previous page (F7)"), QStyle::SP_MediaSeekBackward);
    PagesBtn =
        Bouton(panneau, "PagesBtn", QStringLiteral("Choice of active pages"), QStyle::SP_FileDialogListView);
    PageSuivBtn =
        Bouton(panneau, "PageSuivBtn", QStringLiteral("Next page (F8)"), QStyle::SP_MediaSeekForward);
    PageFinBtn = Bouton(panneau, "PageFinBtn", QStringLiteral("Last page"), QStyle::SP_MediaSkipForward);
    PageAddBtn = Bouton(panneau, "PageAddBtn", QStringLiteral("New page"), QStyle::SP_FileDialogNewFolder);
    PanelNumPage = new QLabel(panneau);
    PanelNumPage->setObjectName(QStringLiteral("PanelNumPage"));
    PanelNumPage->setMinimumWidth(48);
    PanelNumPage->setAlignment(Qt::AlignCenter);
    QFont gras = PanelNumPage->font();
    gras.setBold(true);
    PanelNumPage->setFont(gras);
    CommentaireEdit = new QLineEdit(panneau);
    CommentaireEdit->setObjectName(QStringLiteral("CommentaireEdit"));
    CommentaireEdit->setToolTip(QStringLiteral("Page comment"));
    ConstHeader = new QStatusBar(panneau);
    ConstHeader->setObjectName(QStringLiteral("ConstHeader"));
    ConstHeader->setSizeGripEnabled(false);
    ConstHeader->setToolTip(QStringLiteral("Parameters to display"));
    ConstHeader->installEventFilter(this);
    for (QWidget* w : std::initializer_list<QWidget*>{PageDebutBtn, PagePrecBtn, PagesBtn, PageSuivBtn,
                                                      PageFinBtn, PageAddBtn, PanelNumPage})
        disposition->addWidget(w);
    disposition->addWidget(CommentaireEdit, 1);
    disposition->addWidget(ConstHeader);

    connect(PageDebutBtn, &QToolButton::clicked, this, [] { PageDebut(); });
    connect(PagePrecBtn, &QToolButton::clicked, this, [] { PagePrecedente(); });
    connect(PageSuivBtn, &QToolButton::clicked, this, [] { PageSuivante(); });
    connect(PageFinBtn, &QToolButton::clicked, this, [] { PageFin(); });
    connect(PagesBtn, &QToolButton::clicked, this, &TpanneauPages::PageSelectItemClick);
    connect(PageAddBtn, &QToolButton::clicked, this, &TpanneauPages::PageAddClick);
    // A comment typed is part of the document: Save keeps it, so Exit, New and Open ask for it.
    connect(CommentaireEdit, &QLineEdit::textEdited, this, [](const QString& texte) {
        if (Tpage* page = PageCourante()) {
            page->CommentaireP = texte;
            modifDonnees = true;
        }
    });
    connect(ui.CommPageEdit, &QLineEdit::textEdited, this, [](const QString& texte) {
        if (NbrePages >= 1 && tabPages[1]) {
            tabPages[1]->CommentaireP = texte;
            modifDonnees = true;
        }
    });

    cadre.CableCommande(ui.PageSuivItem, [] { PageSuivante(); });
    cadre.CableCommande(ui.PagePrecItem, [] { PagePrecedente(); });
    cadre.CableCommande(ui.PageAddItem, [this] { PageAddClick(); });
    cadre.CableCommande(ui.FocusAcquisitionBtn, [this] { PageAddClick(); });
    cadre.CableCommande(ui.AcquisitionItem, [this] { PageAddClick(); });
    cadre.CableCommande(ui.PageCopyItem, [this] {
        TPageCopyDlg dialogue(&cadre_);
        dialogue.exec();
    });
    cadre.CableCommande(ui.PageCalculerItem, [this] {
        TPageCalcDlg dialogue(&cadre_);
        dialogue.exec();
    });
    cadre.CableCommande(ui.PageClipItem, [this] {
        if (cadre_.services.AjoutePressePapier)
            cadre_.services.AjoutePressePapier();
    });
    cadre.CableCommande(ui.DistribuerItem, [this] {
        TPageDistribDlg dialogue(&cadre_);
        dialogue.exec();
    });
    cadre.CableCommande(ui.EchantillonnerItem, [this] {
        TPageEchantillonDlg dialogue(&cadre_);
        dialogue.exec();
    });
    cadre.CableCommande(ui.PageDelItem, [this] { PageDelClick(); });
    cadre.CableCommande(ui.PageTrierItem, [this] { PageTrierItemClick(); });
    cadre.CableCommande(ui.PageGrouperItem, [this] { PageGrouperItemClick(); });
    cadre.CableCommande(ui.GrouperColonnesItem, [this] { GrouperColonnesItemClick(); });
    cadre.CableCommande(ui.PageSelectItem, [this] { PageSelectItemClick(); });
    cadre.CableCommande(ui.RestaurerItem, [this] { RestaurerItemClick(); });
    connect(ui.MenuPage, &QMenu::aboutToShow, this, &TpanneauPages::MajMenuPages);
    connect(ui.PageNewItem, &QMenu::aboutToShow, this, &TpanneauPages::MajMenuNouveau);
}

TpanneauPages::~TpanneauPages() = default;

bool TpanneauPages::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == ConstHeader && evenement->type() == QEvent::MouseButtonRelease) {
        ConstHeaderClick();
        return true;
    }
    return QObject::eventFilter(objet, evenement);
}

// ---- The panel

void TpanneauPages::MajPanelPage()
{
    Ui::TFTavinexoMain& ui = *cadre_.ui;
    if (const Tpage* page = PageCourante()) {
        if (CommentaireEdit->text() != page->CommentaireP)
            CommentaireEdit->setText(page->CommentaireP);
    }
    if (NbrePages == 1 && tabPages[1] && ui.CommPageEdit->text() != tabPages[1]->CommentaireP)
        ui.CommPageEdit->setText(tabPages[1]->CommentaireP);
    PanelNumPage->setText(QString::number(pageCourante) + u'/' + QString::number(NbrePages));
    const QColor couleur =
        plateforme::VersQColor(couleurCourbe[static_cast<std::size_t>(IndexCouleurPage(pageCourante))]);
    const QString style = QStringLiteral("color: %1").arg(couleur.name());
    PanelNumPage->setStyleSheet(style);
    CommentaireEdit->setStyleSheet(style);
    AffValeurParametre();
}

void TpanneauPages::AffValeurParametre()
{
    VerifieParamAffiches();
    const Tpage* page = PageCourante();
    QStringList textes;
    for (const QString& nom : ListeParamAffiches)
        textes << (page ? TexteParametre(nom, *page) : u' ' + nom + u' ');
    int L = 0;
    for (const QString& texte : textes)
        L = std::max(L, static_cast<int>(texte.size()));
    const int largeur = L * largeurCaractereGrille;
    for (int i = 0; i < textes.size(); ++i) {
        QLabel* panneau = plateforme::Panneau(ConstHeader, i);
        panneau->setText(textes[i]);
        panneau->setFixedWidth(largeur);
    }
    // Panels of names no longer shown go.
    for (int i = static_cast<int>(textes.size());; ++i) {
        auto* reste = ConstHeader->findChild<QLabel*>(QStringLiteral("panneau%1").arg(i));
        if (!reste)
            break;
        delete reste;
    }
    ConstHeader->setFixedWidth(largeur * static_cast<int>(textes.size()) + 2);
    ConstHeader->setVisible(!textes.isEmpty());
}

void TpanneauPages::ConstHeaderClick()
{
    {
        TselParamDlg dialogue(&cadre_);
        dialogue.exec();
    }
    AffValeurParametre();
}

// ---- Menus

void TpanneauPages::MajMenuPages()
{
    Ui::TFTavinexoMain& ui = *cadre_.ui;
    for (QAction* commande : {ui.PageSuivItem, ui.PagePrecItem, ui.PageDelItem, ui.PageGrouperItem})
        commande->setEnabled(NbrePages > 1);
    ui.PageNewItem->menuAction()->setEnabled(NbrePages < NbreMaxPages);
    ui.PageClipItem->setVisible(modeAcquisition == acqPressePapier);
    ui.PageClipItem->setEnabled(bool(cadre_.services.AjoutePressePapier));
    ui.PageAddItem->setVisible(true);
    ui.PageTrierItem->setEnabled(bool(TriePages) && NbreConst > 0);
}

void TpanneauPages::MajMenuNouveau()
{
    Ui::TFTavinexoMain& ui = *cadre_.ui;
    ui.CollerPageItem->setVisible(modeAcquisition == acqPressePapier);
    if (modeAcquisition == acqArduino)
        return;
    const QString legende = LegendeNouvellePage(modeAcquisition);
    if (!legende.isEmpty())
        ui.PageAddItem->setText(legende);
    ui.PageAddItem->setVisible(!legende.isEmpty());
}

// ---- New pages

void TpanneauPages::MontreParametres(bool montrer)
{
    // The new page's row is current: its constants are typed at once.
    if (montrer)
        GrandeursOpen(cadre_)->MontreFeuillet(TFValeurs::ongletParam, true);
    else if (FValeurs)
        FValeurs->MontreFeuillet(TFValeurs::ongletParam, true);
}

void TpanneauPages::PageAddClick()
{
    switch (modeAcquisition) {
    case acqFichier:
        cadre_.ui->FileAddItem->trigger();
        break;
    case acqExterne:
        if (!programmeAcquisition.isEmpty() && cadre_.services.FocusAcquisition)
            cadre_.services.FocusAcquisition(programmeAcquisition);
        break;
    case acqRS232:
    case acqSon:
    case acqChronophoto:
    case acqCourbes:
    case acqVideo:
        // The page comes from that window later: nothing changed yet.
        if (OuvreAcquisition)
            OuvreAcquisition(modeAcquisition);
        return;
    case acqSimulation:
        PageNewSimulItemClick();
        return;
    case acqClavier:
    case acqPressePapier:
        if (!AjoutePageVierge())
            return;
        if (NbreConstExp > 0)
            MontreParametres(false);
        cadre_.EnvoieMaj(MajAjoutPage);
        if (NbreConstExp > 0)
            MontreParametres(true);
        break;
    default:
        return;
    }
    modifDonnees = true;
}

void TpanneauPages::PageNewSimulItemClick()
{
    if (!AjoutePageSimulee())
        return;
    if (NbreConstExp > 0)
        MontreParametres(false);
    cadre_.EnvoieMaj(MajAjoutPage);
    modifDonnees = true;
    if (NbreConstExp > 0)
        MontreParametres(true);
}

// ---- Deleting, sorting, selecting

void TpanneauPages::PageDelClick()
{
    if (!ConfirmeOuiNon(QStringLiteral("Delete page %1?").arg(pageCourante), 0))
        return;
    SupprimeEnGardantAjustements([] { SupprimePage(pageCourante, true); });
    // The page is gone from what Save writes: Exit, New and Open ask before it is lost.
    modifDonnees = true;
    cadre_.EnvoieMaj(MajSupprPage);
}

void TpanneauPages::PageTrierItemClick()
{
    if (NbreConst == 0 || !TriePages)
        return;
    if (!TriePages(tabGrandeurs[indexConst[0]]->nom))
        return;
    cadre_.EnvoieMaj(MajPage);
    if (FValeurs && FValeurs->ui->Feuillets->currentWidget() == FValeurs->ui->ParamSheet)
        FValeurs->TraceGridParam();
}

TSelectPageDlg* TpanneauPages::DialogueSelection()
{
    if (SelectPageDlg == nullptr)
        SelectPageDlg = new TSelectPageDlg(&cadre_);
    return SelectPageDlg;
}

void TpanneauPages::PageSelectItemClick()
{
    TSelectPageDlg* dialogue = DialogueSelection();
    dialogue->setWindowTitle(QStringLiteral("Choice of active pages"));
    dialogue->appelPrint = false;
    // The pages chosen are kept by a save, and so is the superposition they may bring: a choice
    // that changes what Save writes is asked about before the document goes. It counts as a
    // change even when the flag is set already: a window that set it for a change of its own,
    // undone later, takes it away only when nothing else changed meanwhile.
    const std::optional<TempreinteDocument> avant = EmpreinteDocument();
    dialogue->exec();
    if (EmpreinteDocument() != avant)
        modifDonnees = true;
}

// ---- Grouping and its undo

QString TpanneauPages::FichierGroupement() const
{
    return copieGroupement_ ? copieGroupement_->fileName() : QString();
}

bool TpanneauPages::SauveAvantGroupement()
{
    // The undo of a grouping reads this copy back: without it, it would read an older one. The
    // name is taken once, the file made empty at once so that no other copy of the program takes
    // it; each grouping then writes it again.
    if (!copieGroupement_) {
        auto copie = std::make_unique<QTemporaryFile>(repertoireTemp + QStringLiteral("Grouper-XXXXXX.TW3"));
        if (!copie->open()) {
            AfficheErreur(QStringLiteral("Cannot create a file in the temporary folder %1: the pages were "
                                         "not grouped.")
                              .arg(QDir::toNativeSeparators(repertoireTemp)),
                          0);
            return false;
        }
        copie->close();
        copieGroupement_ = std::move(copie);
    }
    try {
        return EcritFichierTw3(FichierGroupement(), TmodeEcritureTw3::copie);
    } catch (const EErreur& erreur) {
        AfficheErreur(erreur.message(), 0);
        return false;
    }
}

void TpanneauPages::PageGrouperItemClick()
{
    TSelectPageDlg* dialogue = DialogueSelection();
    dialogue->setWindowTitle(QStringLiteral("Choice of the pages to group into one"));
    dialogue->appelPrint = false;
    dialogue->ui->StatusBar->showMessage(QStringLiteral("Note: the pages grouped must not overlap"));
    dialogue->ui->StatusBar->setVisible(true);
    const bool accepte = dialogue->exec() == QDialog::Accepted;
    dialogue->ui->StatusBar->setVisible(false);
    dialogue->setWindowTitle(QStringLiteral("Choice of active pages"));
    if (!accepte || !SauveAvantGroupement())
        return;
    const QStringList perdues = GroupePages();
    modifDonnees = true;
    // A page holds one value per constant: the user learns which values the grouping let go.
    if (!perdues.isEmpty())
        AfficheMessage((perdues.size() == 1
                            ? QStringLiteral("The constant %1 differed from page to page: the grouped "
                                             "page keeps the value of the first page grouped.")
                            : QStringLiteral("The constants %1 differed from page to page: the grouped "
                                             "page keeps the values of the first page grouped."))
                           .arg(perdues.join(QStringLiteral(", "))) +
                       QStringLiteral(" Edit > Cancel group brings the pages back."));
}

void TpanneauPages::GrouperColonnesItemClick()
{
    // A column named like a quantity already there would overwrite its values or be left out
    // with its page: the user renames first, and nothing is asked or changed.
    const QStringList refuses = NomsColonnesRefuses();
    if (!refuses.isEmpty()) {
        AfficheErreur(
            (refuses.size() == 1
                 ? QStringLiteral("Converting pages to columns would name a quantity %1: this name is "
                                  "already taken or not allowed.")
                 : QStringLiteral("Converting pages to columns would name quantities %1: these names "
                                  "are already taken or not allowed."))
                    .arg(refuses.join(QStringLiteral(", "))) +
                QStringLiteral(" Rename the quantities first; nothing was changed."),
            0);
        return;
    }
    if (!ConfirmeOuiNonTexte(QStringLiteral("Convert pages to columns")) || !SauveAvantGroupement())
        return;
    GroupeColonnes();
    modifDonnees = true;
}

void TpanneauPages::AnnuleGroupement()
{
    const QString nomDocument = NomFichierData;
    const TcadreDocument::TetatFichier etatFichier = cadre_.EtatFichier();
    cadre_.PrepareNouveauDocument();
    NomFichierData = FichierGroupement();
    erreurFichier.clear();
    bool lu = false;
    try {
        lu = LitFichierTw3();
    } catch (const EErreur& erreur) {
        erreurFichier = erreur.message();
    }
    cadre_.FinOuvertureFichier(lu);
    NomFichierData = nomDocument;
    // The copy's end of open took the document for one just read from its file: whatever the
    // user changed before the grouping would then go without a question at Exit.
    cadre_.RetrouveEtatFichier(etatFichier);
    // The copy is no document of the user's: it leaves the recent files and the caption.
    cadre_.RetireFichierRecent(FichierGroupement());
    while (cadre_.MruList.size() < nbreFichiersRecents)
        cadre_.MruList << QString();
    cadre_.MajMenuRecents();
    cadre_.FormShowHint(QString());
    cadre_.EnvoieMaj(MajAjoutPage);
}

void TpanneauPages::RestaurerItemClick()
{
    // The deletion to cancel is the stack's, whether or not the Edit menu was opened since (the
    // toolbar's Undo comes here too); with none, the focused field's last edit is undone.
    if (pileSauvegarde.Count() == 0) {
        cadre_.AnnulerItemClick();
        return;
    }
    std::unique_ptr<Tsauvegarde> record = pileSauvegarde.Pop();
    // The pages are computed again: the windows go on answering meanwhile.
    const TtravailLong travail;
    // Rows put back on another page than the one shown: that page is shown first, so that the
    // user sees what the undo changed.
    if (record->undo == uSupprPoint && record->NumeroPage != pageCourante && record->NumeroPage >= 1 &&
        record->NumeroPage <= NbrePages && tabPages[record->NumeroPage])
        ChangePageCourante(record->NumeroPage);
    record->Restaure();
    if (record->undo == Ugrouper) {
        AnnuleGroupement();
    } else if (const int code = NotificationRestaure(record->undo); code >= 0) {
        cadre_.EnvoieMaj(code);
    }
    // The memo was compiled without the deleted quantity, and the columns it calculates from it
    // went with it: compiled again, they come back with it.
    if (record->undo == UsupprVariab || record->undo == UsupprConst || record->undo == UsupprVariabTexte ||
        record->undo == UsupprConstTexte)
        RecompileValeurs();
    // The deletion cancelled, the document is the one before it: so are its fits, once the
    // windows have done what the undo made them post (a page's own model compiled).
    QMetaObject::invokeMethod(
        &cadre_, [fait = static_cast<const void*>(record.get())] { RetrouveAvantSuppression(fait); },
        Qt::QueuedConnection);
    record->LibereS();
}

// ---- The frame's own routines

void TFTavinexoMain::AffValeurParametre()
{
    if (PanneauPages)
        PanneauPages->AffValeurParametre();
}
