#include "shell/tavmain.h"

#include "ui_tavmain.h"
#include "ui_valeurs.h"

#include "graph/graphetav.h"
#include "graphwin/graphvar.h"
#include "model/compile_document.h"
#include "model/compile_page.h"
#include "model/compile_pages.h"
#include "model/compile_parseur.h"
#include "model/compile_undo.h"
#include "platform/association.h"
#include "platform/collage.h"
#include "platform/controles.h"
#include "platform/curseurs.h"
#include "platform/dialogue_fichier.h"
#include "platform/ecran.h"
#include "platform/travail_long.h"
#include "reglages/options.h"
#include "reglages/tavmain_etat.h"
#include "shell/EphemerU.h"
#include "shell/about.h"
#include "shell/demarrage.h"
#include "shell/mosaique.h"
#include "shell/options_principale.h"
#include "shell/tavmain_formats.h"
#include "shell/tavmain_pages.h"
#include "shell/valeurs.h"
#include "shell/varkeyb.h"
#include "util/inifile.h"
#include "util/tavutil_messages.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

TFTavinexoMain* FTavinexoMain = nullptr;
int hauteurLigneGrille = 20;
int largeurCaractereGrille = 13;
int tailleIcone = 20;

namespace {

// The Python export writes a list per variable: it is offered for a document whose page has at
// most 1024 rows.
bool PythonPermis()
{
    const Tpage* page =
        pageCourante > 0 && pageCourante <= NbrePages ? tabPages[pageCourante].get() : nullptr;
    return page != nullptr && page->nmes() <= 1024;
}

const QString titreProgramme = QStringLiteral("Tavinexo");
const QString siteAuteur = QStringLiteral("https://www.tavinexo.org");
constexpr int nbreRecents = nbreFichiersRecents;
constexpr const char* proprieteDisponible = "tavDisponible";

// Greek letters of a..z; v and y stay as they are.
const char16_t grecMinuscules[] = u"αβχδεφγηιψκλμνοπθρστυvωξyζ";
const char16_t grecMajuscules[] = u"ΑΒΧΔΕΦΓΗΙΨΚΛΜΝΟΠΘΡΣΤΥVΩΞYΖ";

// The Yes/No/Cancel box in the middle of the screen.
class BoiteCentree : public QMessageBox {
public:
    BoiteCentree(const QString& texte, QWidget* parent)
        : QMessageBox(QMessageBox::Question, titreProgramme, texte, Yes | No | Cancel, parent)
    {
    }

protected:
    bool event(QEvent* evenement) override
    {
        const QRect avant = frameGeometry();
        const bool traite = QMessageBox::event(evenement);
        // The box takes back the size of its text whenever its layout asks, after it is up too.
        if (evenement->type() == QEvent::LayoutRequest && isVisible())
            plateforme::GardeLargeurTitre(*this, avant, false);
        return traite;
    }
    void showEvent(QShowEvent* evenement) override
    {
        QMessageBox::showEvent(evenement);
        plateforme::ElargitPourTitre(*this);
        if (const QScreen* ecran = screen()) {
            QRect cadre = frameGeometry();
            cadre.moveCenter(ecran->availableGeometry().center());
            move(cadre.topLeft());
        }
    }
};

QString SansEsperluette(QString texte)
{
    texte.replace(QLatin1String("&&"), QString(QChar(0xFFFF)));
    texte.remove(QLatin1Char('&'));
    texte.replace(QChar(0xFFFF), QLatin1Char('&'));
    return texte;
}

// A file name made absolute and clean. Two names that differ in letter case are two files here.
QString NomComplet(const QString& nom)
{
    return nom.isEmpty() ? nom : QDir::cleanPath(QFileInfo(nom).absoluteFilePath());
}

// The caption of each recent file after its number: the name of its folder, then its own name.
// Where two entries would read the same, their folders are shown whole.
QStringList TitresRecents(const QStringList& noms)
{
    auto dossier = [](const QString& nom, bool entier) {
        const QString chemin = QDir::toNativeSeparators(QFileInfo(nom).absolutePath());
        const QString court = QFileInfo(chemin).fileName();
        return entier || court.isEmpty() ? chemin : court;
    };
    QStringList courts;
    for (const QString& nom : noms)
        courts << (nom.isEmpty() ? QString()
                                 : dossier(nom, false) + QLatin1Char('/') + QFileInfo(nom).fileName());
    QStringList titres;
    for (int i = 0; i < noms.size(); ++i) {
        const QString& nom = noms[i];
        QString titre;
        if (!nom.isEmpty()) {
            titre =
                dossier(nom, courts.count(courts[i]) > 1) + QStringLiteral(": ") + QFileInfo(nom).fileName();
            titre.replace(QLatin1Char('&'), QLatin1String("&&"));
        }
        titres << titre;
    }
    return titres;
}

} // namespace

namespace {

std::array<TfabriqueFenetre, static_cast<std::size_t>(TfenetreCadre::nombre)> fabriques;

TfabriqueFenetre& Fabrique(TfenetreCadre fenetre)
{
    return fabriques[static_cast<std::size_t>(fenetre)];
}

// Hears the bus in place of the quantities window until that window's code makes one: the
// notifications then have their receiver, and nothing is lost on the way to the other windows.
class TgrandeursProvisoires : public TrecepteurMaj {
public:
    void WMTavMaj(TWMTavMessage&) override {}
};

// A field the user types text in: there Ctrl+letter types its Greek letter.
bool EstChampTexte(const QObject* objet)
{
    if (const auto* ligne = qobject_cast<const QLineEdit*>(objet))
        return !ligne->isReadOnly();
    if (const auto* texte = qobject_cast<const QTextEdit*>(objet))
        return !texte->isReadOnly();
    if (const auto* texte = qobject_cast<const QPlainTextEdit*>(objet))
        return !texte->isReadOnly();
    return false;
}

// The key is the shortcut of one of the frame's commands (Ctrl+C copies, Ctrl+Z undoes...).
bool ToucheDeCommande(const QObject& cadre, const QKeyEvent& touche)
{
    const QKeySequence sequence(touche.keyCombination());
    for (const QAction* commande : cadre.findChildren<QAction*>()) {
        if (!commande->shortcut().isEmpty() && commande->shortcut() == sequence)
            return true;
    }
    return false;
}

} // namespace

void EnregistreFabriqueFenetre(TfenetreCadre fenetre, TfabriqueFenetre fabrique)
{
    Fabrique(fenetre) = std::move(fabrique);
}

bool FabriqueFenetreDisponible(TfenetreCadre fenetre)
{
    return bool(Fabrique(fenetre));
}

QChar LettreGrecque(QChar latine)
{
    const char16_t c = latine.unicode();
    if (c >= u'a' && c <= u'z')
        return QChar(grecMinuscules[c - u'a']);
    if (c >= u'A' && c <= u'Z')
        return QChar(grecMajuscules[c - u'A']);
    return latine;
}

void MetDeCote(QWidget* fenetre)
{
    auto* sousFenetre = qobject_cast<QMdiSubWindow*>(fenetre->parentWidget());
    if (sousFenetre == nullptr) {
        fenetre->showMinimized();
        return;
    }
    const bool maximisee = sousFenetre->isMaximized();
    QMdiArea* zone = sousFenetre->mdiArea();
    QMdiSubWindow* devant = zone ? zone->activeSubWindow() : nullptr;
    if (devant != nullptr && devant != sousFenetre) {
        // Minimising a window activates it, and the area maximises the window it activates
        // beside a maximised one: the window in front stays so.
        const bool option = zone->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
        zone->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
        sousFenetre->showMinimized();
        zone->setActiveSubWindow(devant);
        zone->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, option);
        return;
    }
    sousFenetre->showMinimized();
    if (zone == nullptr || !maximisee || DispositionEffective() != 0)
        return;
    // The one in front now is the last of the stack that is not minimised.
    const QList<QMdiSubWindow*> pile = zone->subWindowList(QMdiArea::StackingOrder);
    for (auto it = pile.rbegin(); it != pile.rend(); ++it) {
        if (*it != sousFenetre && (*it)->isVisible() && !(*it)->isMinimized()) {
            (*it)->showMaximized();
            zone->setActiveSubWindow(*it);
            break;
        }
    }
}

QString TexteVirgules(const QStringList& cellules)
{
    QStringList textes;
    for (const QString& cellule : cellules) {
        const bool aProteger = std::any_of(cellule.begin(), cellule.end(), [](QChar c) {
            return c == QLatin1Char(',') || c == QLatin1Char('"') || c.unicode() <= u' ';
        });
        if (aProteger) {
            QString protege = cellule;
            protege.replace(QLatin1Char('"'), QLatin1String("\"\""));
            textes << QLatin1Char('"') + protege + QLatin1Char('"');
        } else {
            textes << cellule;
        }
    }
    return textes.join(QLatin1Char(','));
}

// ---- Creation

TFTavinexoMain::TFTavinexoMain(const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), ui(new Ui::TFTavinexoMain)
{
    // Before any form is loaded: their hints "short|long" are split as they come.
    plateforme::InstalleBulles();
    // Every file dialog, this frame's and its windows', lists files by their names alone.
    plateforme::InstalleDialoguesFichiers();
    // No text field is asked to paste a clipboard without text.
    plateforme::InstalleGardeCollage();
    ui->setupUi(this);
    FTavinexoMain = this;
    FixeCentreMaj(this);
    CreeMenus();
    PanneauPages = new TpanneauPages(*this);
    PanneauPages->OuvreAcquisition = [this](std::uint8_t mode) { OuvreFenetreAcquisition(mode); };
    FormCreate(arguments);
    // While a document is read and compiled, under the hourglass, the menus still open.
    plateforme::InstalleTravailLong(true);
}

TFTavinexoMain::~TFTavinexoMain()
{
    // The frame hides its windows on its way out: none of them may take that for the user leaving
    // it (the quantities window would compile what waits, and the windows told of it would build
    // controls in parents being destroyed).
    ui->ClientArea->blockSignals(true);
    plateforme::InstalleTravailLong(false);
    qApp->removeEventFilter(this);
    for (TformatFichier format : {TformatFichier::video, TformatFichier::son, TformatFichier::image})
        for (TusageLecteur usage : {TusageLecteur::ouverture, TusageLecteur::fusion})
            EnregistreLecteur(format, usage, {});
    if (grandeursProvisoires_ && FenetreGrandeurs() == grandeursProvisoires_.get())
        FixeFenetreGrandeurs(nullptr);
    FixeCentreMaj(nullptr);
    if (FTavinexoMain == this)
        FTavinexoMain = nullptr;
    delete ui;
}

QMdiArea* TFTavinexoMain::ZoneClient() const
{
    return ui->ClientArea;
}

void TFTavinexoMain::CreeMenus()
{
    // Every command starts disabled; what it does connects it (CableCommande), and a service of
    // the exchange subsystem makes the commands that need it available once it is there.
    for (QAction* commande : findChildren<QAction*>()) {
        if (!commande->menu() && !commande->isSeparator() && !commande->objectName().isEmpty())
            commande->setEnabled(false);
    }
    ui->SeparateurRecents->setSeparator(true);
    ui->SeparateurUtilisateur->setSeparator(true);

    // Recent files, just before Exit.
    for (int i = 0; i < nbreRecents; ++i) {
        auto* item = new QAction(this);
        item->setObjectName(QStringLiteral("RecentItem%1").arg(i));
        item->setVisible(false);
        ui->MenuFile->insertAction(ui->FileExitItem, item);
        CableCommande(item, [this, i] { OuvreRecent(i); });
        recents_.push_back(item);
    }
    ui->MenuFile->insertSeparator(ui->FileExitItem);

    // Outside acquisition programs, at the end of the New submenu.
    acqSeparator_ = ui->FileNewItem->addSeparator();
    acqSeparator_->setObjectName(QStringLiteral("AcqSeparator"));
    acqSeparator_->setVisible(false);
    for (int i = 0; i < maxAcquisition; ++i) {
        auto* item = ui->FileNewItem->addAction(QString());
        item->setObjectName(QStringLiteral("AcqItem%1").arg(i + 1));
        item->setVisible(false);
        connect(item, &QAction::triggered, this, [this, i] {
            if (services.FocusAcquisition && i < listeAcquisition.Count())
                services.FocusAcquisition(listeAcquisition[i]);
        });
        item->setProperty(proprieteDisponible, true);
        acquisitions_.push_back(item);
    }

    // The examples, listed from the examples folder.
    for (int i = 0; i < nbreExemples; ++i) {
        auto* item = ui->ExemplesItem->addAction(QString());
        item->setObjectName(QStringLiteral("ExempleItem%1").arg(i));
        item->setData(i);
        item->setVisible(false);
        CableCommande(item, [this, i] { ExemplesClick(i); });
        exemples_.push_back(item);
    }

    connect(ui->MenuFile, &QMenu::aboutToShow, this, &TFTavinexoMain::UpdateMenuItems);
    connect(ui->MenuFenetre, &QMenu::aboutToShow, this, &TFTavinexoMain::UpdateMenuItems);
    connect(ui->FileNewItem, &QMenu::aboutToShow, this, &TFTavinexoMain::MajMenuAcquisition);
    connect(ui->MenuEdition, &QMenu::aboutToShow, this, &TFTavinexoMain::MajMenuEdition);

    // Commands of the frame itself.
    CableCommande(ui->FileExitItem, [this] { close(); });
    CableCommande(ui->UtilisateurItem, [this] {
        bool accepte = false;
        const QString texte =
            QInputDialog::getText(this, QStringLiteral("Printing"), QStringLiteral("Header"),
                                  QLineEdit::Normal, nomUtilisateur, &accepte);
        if (accepte)
            nomUtilisateur = texte;
    });
    auto* dispositions = new QActionGroup(this);
    dispositions->setExclusive(true);
    const QList<QAction*> items = {ui->WindowMaxi, ui->WindowCascade, ui->WindowMosaiqueVert,
                                   ui->WindowMosaiqueHoriz, ui->WindowManuelle};
    for (int tag = 0; tag < items.size(); ++tag) {
        items[tag]->setData(tag);
        dispositions->addAction(items[tag]);
        CableCommande(items[tag], [this, tag] { WindowClick(tag, true); });
    }
    const auto sommaire = [] {
        if (PageAide(0).isEmpty())
            AfficheErreur(texteAideAbsente, 0);
        else
            AfficheAide(0);
    };
    CableCommande(ui->TOCitem, sommaire);
    // F1 in the frame and its windows is the help, as in the dialogs.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, sommaire);
    // This version ships neither PDF: say so rather than ask for an installation that lacks them too.
    const auto documentation = [this](const QString& chemin) {
        if (QFileInfo::exists(chemin))
            OuvreDocument(chemin);
        else
            AfficheMessage(texteDocumentationAbsente);
    };
    CableCommande(ui->Documentationpdf, [documentation] { documentation(fichierAide); });
    CableCommande(ui->DocModele, [documentation] { documentation(fichierAideFit); });
    CableCommande(ui->WebItem, [this] { OuvreDocument(siteAuteur); });
    CableCommande(ui->AboutItem, [this] { AboutItemClick(this); });
    CableCommande(ui->EphmridesIMCCE1, [this] { EphemeridesClick(this); });

    // Edit commands on the focused edit field or grid.
    CableCommande(ui->CutItem, [this] {
        ChampEditionActif();
        if (auto* ligne = qobject_cast<QLineEdit*>(EditCtl))
            ligne->cut();
        else if (auto* memo = qobject_cast<QTextEdit*>(EditCtl))
            memo->cut();
        else if (auto* texte = qobject_cast<QPlainTextEdit*>(EditCtl))
            texte->cut();
        else if (ActiveGrid)
            CopieGrille(true);
    });
    CableCommande(ui->CopyItem, [this] {
        ChampEditionActif();
        if (auto* ligne = qobject_cast<QLineEdit*>(EditCtl))
            ligne->copy();
        else if (auto* memo = qobject_cast<QTextEdit*>(EditCtl))
            memo->copy();
        else if (auto* texte = qobject_cast<QPlainTextEdit*>(EditCtl))
            texte->copy();
        else if (ActiveGrid)
            CopieGrille(false);
        else if (QMdiSubWindow* active = ui->ClientArea->activeSubWindow()) {
            if (auto* graphe = dynamic_cast<TfenetreGraphe*>(active->widget()))
                graphe->CopierItemClick();
        }
    });
    CableCommande(ui->PasteItem, [this] {
        ChampEditionActif();
        if (qobject_cast<QLineEdit*>(EditCtl) || qobject_cast<QTextEdit*>(EditCtl) ||
            qobject_cast<QPlainTextEdit*>(EditCtl))
            plateforme::Colle(EditCtl);
        else if (ActiveGrid && FValeurs && ActiveGrid == FValeurs->ui->gridVariab)
            FValeurs->PasteRange();
    });
    CableCommande(ui->AnnulerItem, [this] { AnnulerItemClick(); });
    CableCommande(ui->DeleteItem, [this] {
        ChampEditionActif();
        if (auto* ligne = qobject_cast<QLineEdit*>(EditCtl)) {
            if (ligne->hasSelectedText())
                ligne->del();
        } else if (auto* memo = qobject_cast<QTextEdit*>(EditCtl)) {
            memo->textCursor().removeSelectedText();
        } else if (auto* texte = qobject_cast<QPlainTextEdit*>(EditCtl)) {
            texte->textCursor().removeSelectedText();
        }
    });

    // The reset: the expressions compiled again, then the fit's own reset with its questions.
    CableCommande(ui->RazItem, [] {
        if (FValeurs != nullptr)
            FValeurs->MajBtnClick(FValeurs->RazItem);
        if (FgrapheVariab != nullptr)
            FgrapheVariab->RaZModeleClick();
    });

    // Commands served by the exchange subsystem, available once it provides them.
    auto service = [this](QAction* commande, auto membre) {
        connect(commande, &QAction::triggered, this, [this, membre] {
            if (services.*membre)
                (services.*membre)();
        });
        commande->setProperty(proprieteDisponible, true);
    };
    service(ui->FilePrintItem, &TservicesEchange::Imprime);
    service(ui->PrinterSetUpItem, &TservicesEchange::ReglageImprimante);
    service(ui->ExporterLatexItem, &TservicesEchange::ExporteLatex);
    service(ui->CollerPageItem, &TservicesEchange::AjoutePressePapier);

    // The roads of the document.
    CableCommande(ui->FileOpenItem, [this] { FileOpenClick(); });
    CableCommande(ui->FileSaveItem, [this] { Enregistre(); });
    CableCommande(ui->FileSaveAsItem, [this] { EnregistreSous(); });
    CableCommande(ui->FileAddItem, [this] { FusionClick(); });
    CableCommande(ui->FileCalcItem, [this] { ImportCalculsClick(); });
    CableCommande(ui->CSVhorizontal1, [this] { CSVhorizontalClick(); });
    CableCommande(ui->RecupItem, [this] { RecupItemClick(); });
    CableCommande(ui->NewSimulationItem, [this] { NouveauSimulation(); });
    CableCommande(ui->NewClavierItem, [this] { NouveauClavier(); });
    CableCommande(ui->FileNewClipItem, [this] { NouveauPressePapier(); });
    CableCommande(ui->CollerNewDocItem, [this] { NouveauPressePapier(); });
    CableCommande(ui->ExporterPython, [this] { ExporterPythonClick(); });
    CableFenetre(ui->VideoItem, TfenetreCadre::video, [this] { NouveauVideo(); });
    CableFenetre(ui->SonItem, TfenetreCadre::son,
                 [this] { NouvelleAcquisition(TfenetreCadre::son, acqSon); });
    CableFenetre(ui->CourbesItem, TfenetreCadre::courbes,
                 [this] { NouvelleAcquisition(TfenetreCadre::courbes, acqCourbes); });
    CableFenetre(ui->FileNewChronophoto, TfenetreCadre::chrono,
                 [this] { NouvelleAcquisition(TfenetreCadre::chrono, acqChronophoto); });
    CableFenetre(ui->FileNewIntensite, TfenetreCadre::optique,
                 [this] { NouvelleAcquisition(TfenetreCadre::optique, acqRS232); });
    // The document windows: made when missing (the item and its toolbar button), then shown.
    const std::tuple<QAction*, QAction*, TfenetreCadre, void (TFTavinexoMain::*)()> vues[] = {
        {ui->GrandeursItem, ui->GrandeursBtn, TfenetreCadre::grandeurs, &TFTavinexoMain::GrandeursOpen},
        {ui->GrapheItem, ui->GrapheBtn, TfenetreCadre::grapheVariab, &TFTavinexoMain::GrapheOpen},
        {ui->FourierItem, ui->FourierBtn, TfenetreCadre::fourier, &TFTavinexoMain::FourierOpen},
        {ui->StatistiqueItem, ui->StatistiqueBtn, TfenetreCadre::statistique,
         &TFTavinexoMain::StatistiqueOpen},
        {ui->GrapheConstItem, ui->GrapheConstBtn, TfenetreCadre::grapheParam,
         &TFTavinexoMain::GrapheConstOpen}};
    for (const auto& [item, bouton, fenetre, ouvre] : vues) {
        for (QAction* commande : {item, bouton})
            CableFenetre(commande, fenetre,
                         [this, fenetre = fenetre, ouvre = ouvre, bascule = commande == ui->GrapheItem] {
                             // The graph's menu item (F5) goes back and forth between the graph and the
                             // quantities; its toolbar button always shows the graph.
                             const QMdiSubWindow* active = ui->ClientArea->activeSubWindow();
                             QWidget* graphe = Fenetre(TfenetreCadre::grapheVariab);
                             if (bascule && graphe != nullptr && active != nullptr &&
                                 active->widget() == graphe && graphe->isVisible()) {
                                 GrandeursOpen();
                                 MontreFenetre(Fenetre(TfenetreCadre::grandeurs));
                                 return;
                             }
                             (this->*ouvre)();
                             MontreFenetre(Fenetre(fenetre));
                         });
    }

    // The toolbar buttons do what their menu items do.
    const std::pair<QAction*, QAction*> doubles[] = {{ui->EnregistreBtn, ui->FileSaveItem},
                                                     {ui->OpenFileBtn, ui->FileOpenItem},
                                                     {ui->UndoBtn, ui->RestaurerItem}};
    for (const auto& [bouton, item] : doubles) {
        connect(bouton, &QAction::triggered, item, &QAction::trigger);
        if (auto* outil = qobject_cast<QToolButton*>(ui->PanelStatut->widgetForAction(bouton)))
            outil->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    // F3 is File > Open's key except where the window in front fits with it (the graphs of the
    // variables and of the parameters take it wherever their focus is): there the menu shows no
    // key, for none opens a file.
    connect(ui->ClientArea, &QMdiArea::subWindowActivated, this, [this] {
        const QMdiSubWindow* courante = ui->ClientArea->currentSubWindow();
        const QWidget* contenu = courante != nullptr ? courante->widget() : nullptr;
        const bool ajuste = contenu != nullptr && (contenu == Fenetre(TfenetreCadre::grapheVariab) ||
                                                   contenu == Fenetre(TfenetreCadre::grapheParam));
        ui->FileOpenItem->setShortcut(ajuste ? QKeySequence() : QKeySequence(Qt::Key_F3));
    });
    ui->EnregistreBtn->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    ui->OpenFileBtn->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    ui->UndoBtn->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    auto* fenetres = new QActionGroup(this);
    for (QAction* bouton :
         {ui->GrandeursBtn, ui->GrapheBtn, ui->FourierBtn, ui->StatistiqueBtn, ui->GrapheConstBtn})
        fenetres->addAction(bouton);
    for (QAction* bouton : ui->PanelStatut->actions())
        bouton->setStatusTip(bouton->text());
    ui->UndoBtn->setStatusTip(QStringLiteral("Undo"));
}

void TFTavinexoMain::FormCreate(const QStringList& arguments)
{
    ui->Documentationpdf->setVisible(!fichierAide.isEmpty() && QFileInfo::exists(fichierAide));
    plateforme::EnregistreCurseurs();
    ui->WebItem->setVisible(true);
    verifRepTempAFaire = true;

    // The autosave file stays where the temporary folder was at start for the whole run. The
    // shared one, with the unclean-exit flag that offers it at the next start, belongs to the copy
    // that ran first: a copy started beside it keeps its work in a file of its own.
    if (!repertoireTemp.isEmpty())
        QDir().mkpath(repertoireTemp);
    if (recuperationAutorisee)
        nomFichierSauvegarde = repertoireTemp + QStringLiteral("Tavinexo.tw3");
    else
        PrendSauvegardePropre(repertoireTemp);

    modeAcquisition = acqClavier;
    MruList.clear();
    try {
        TfichierIni ini(fichierIni);
        LitConfigPrincipale(
            ini, MruList,
            [this](bool aRecuperer) {
                if (aRecuperer && recuperationAutorisee) {
                    // What the run before left unsaved is offered first, to be opened from the list.
                    MruList.insert(0, nomFichierSauvegarde);
                    while (MruList.size() > nbreRecents)
                        MruList.removeLast();
                }
            },
            recuperationAutorisee);
    } catch (...) {
    }
    while (MruList.size() < nbreRecents)
        MruList << QString();

    ui->OptionsItem->setVisible(OptionLigneCommande(QLatin1Char('O'), true, OptionsLigneCommande(arguments)));
    MajMenuRecents();
    MajMenuAcquisition();
    qApp->installEventFilter(this);
    modifDonnees = false;
    NomFichierData.clear();
    if (!arguments.isEmpty())
        TransmetLigneCommande(arguments);
    UpdateMenuItems();
    HeureSauvegarde = Maintenant();
    indexFiltre = 1;
    LitExemples();

    // The variables graph window belongs to the frame: made with the first document.
    if (!FabriqueFenetreDisponible(TfenetreCadre::grapheVariab))
        EnregistreFabriqueFenetre(TfenetreCadre::grapheVariab, [](TFTavinexoMain&) {
            FgrapheVariab = new TFgrapheVariab;
            return FgrapheVariab;
        });

    // The acquisition windows open their files as the new document or beside it.
    EnregistreLecteur(TformatFichier::video, TusageLecteur::ouverture,
                      [this](const QString& nom, bool) { return OuvreVideo(nom); });
    EnregistreLecteur(TformatFichier::video, TusageLecteur::fusion,
                      [this](const QString& nom, bool) { return OuvreVideo(nom); });
    EnregistreLecteur(TformatFichier::son, TusageLecteur::ouverture,
                      [this](const QString& nom, bool) { return OuvreSon(nom); });
    EnregistreLecteur(TformatFichier::son, TusageLecteur::fusion,
                      [this](const QString& nom, bool) { return OuvreSon(nom); });
    EnregistreLecteur(TformatFichier::image, TusageLecteur::ouverture,
                      [this](const QString& nom, bool) { return OuvreImage(nom); });

    const QScreen* ecran = QGuiApplication::primaryScreen();
    const int ppp = ecran ? qRound(ecran->logicalDotsPerInch()) : 96;
    hauteurLigneGrille = ppp * 10 / 46;
    largeurCaractereGrille = hauteurLigneGrille * 2 / 3;
    const int k = ppp / 96;
    tailleIcone = k < 2 ? 20 : k == 2 ? 40 : 60;
    ui->PanelStatut->setIconSize(QSize(tailleIcone, tailleIcone));

    if (dispositionFenetres <= 4)
        ui->MenuFenetre->actions().at(dispositionFenetres)->setChecked(true);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState etat) {
        if (etat == Qt::ApplicationActive)
            FormActivate();
    });
    FormShowHint(QString());
}

// ---- Commands and their availability

void TFTavinexoMain::CableCommande(QAction* commande, std::function<void()> action)
{
    connect(commande, &QAction::triggered, this, [action = std::move(action)] { action(); });
    commande->setProperty(proprieteDisponible, true);
    commande->setEnabled(true);
    UpdateMenuItems();
}

bool TFTavinexoMain::EstCablee(const QAction* commande)
{
    return commande->property(proprieteDisponible).toBool();
}

void TFTavinexoMain::AppliqueRegle(QAction* commande, bool regle)
{
    bool disponible = EstCablee(commande);
    if (const auto it = fenetresRequises_.find(commande); it != fenetresRequises_.end())
        disponible = disponible && FabriqueFenetreDisponible(it->second);
    if (commande == ui->FilePrintItem)
        disponible = bool(services.Imprime);
    else if (commande == ui->ExporterLatexItem)
        disponible = bool(services.ExporteLatex);
    else if (commande == ui->PrinterSetUpItem)
        disponible = bool(services.ReglageImprimante);
    else if (commande == ui->CollerPageItem)
        disponible = bool(services.AjoutePressePapier);
    else if (commande == ui->FileNewClipItem || commande == ui->CollerNewDocItem)
        disponible = bool(services.ImportePressePapier);
    else if (commande == ui->NewClavierItem)
        disponible = bool(services.DialogueClavier);
    commande->setEnabled(regle && disponible);
}

void TFTavinexoMain::UpdateMenuItems()
{
    if (ui == nullptr || ui->PanelStatut == nullptr)
        return;
    const Tpage* page =
        pageCourante > 0 && pageCourante <= NbrePages ? tabPages[pageCourante].get() : nullptr;
    const int lignes = page ? page->nmes() : 0;

    ui->PrinterSetUpItem->setVisible(true);
    AppliqueRegle(ui->PrinterSetUpItem, true);
    const bool grandeurs = pageCourante > 0;
    const bool graphe = grandeurs;
    for (QAction* commande : {ui->GrandeursBtn, ui->GrandeursItem, ui->GrapheBtn, ui->GrapheItem,
                              ui->FourierBtn, ui->FourierItem})
        AppliqueRegle(commande, grandeurs);
    for (QAction* commande : {ui->FileNewClipItem, ui->CollerNewDocItem, ui->NewClavierItem, ui->VideoItem,
                              ui->SonItem, ui->CourbesItem, ui->FileNewChronophoto, ui->FileNewIntensite})
        AppliqueRegle(commande, true);
    const bool parametres = NbrePages >= 3 && NbreConst + NbreParametres[ParamNormal] >= 1;
    ui->GrapheConstBtn->setVisible(parametres);
    ui->GrapheConstItem->setVisible(parametres);
    AppliqueRegle(ui->GrapheConstBtn, true);
    AppliqueRegle(ui->GrapheConstItem, true);
    const bool statistique = graphe && lignes > 4;
    AppliqueRegle(ui->StatistiqueBtn, statistique);
    AppliqueRegle(ui->StatistiqueItem, statistique);
    for (QAction* commande : {ui->FileSaveItem, ui->FileSaveAsItem, ui->FileAddItem, ui->FilePrintItem,
                              ui->ExporterLatexItem, ui->FileCalcItem})
        AppliqueRegle(commande, grandeurs);
    ui->MenuPage->menuAction()->setEnabled(grandeurs);
    ui->MenuFenetre->menuAction()->setEnabled(graphe);
    AppliqueRegle(ui->ExporterPython, PythonPermis());

    const bool acquisition = modeAcquisition == acqRS232 || modeAcquisition == acqVideo ||
                             modeAcquisition == acqSon || modeAcquisition == acqChronophoto ||
                             (modeAcquisition == acqExterne && ui->GrandeursBtn->isVisible());
    ui->FocusAcquisitionBtn->setVisible(acquisition);
    ui->AcquisitionItem->setVisible(acquisition);
    switch (modeAcquisition) {
    case acqRS232:
        ui->AcquisitionItem->setText(QStringLiteral("&Image"));
        break;
    case acqVideo:
        ui->AcquisitionItem->setText(QStringLiteral("&Video"));
        break;
    case acqSon:
        ui->AcquisitionItem->setText(QStringLiteral("&Sound"));
        break;
    case acqChronophoto:
        ui->AcquisitionItem->setText(QStringLiteral("&Chronophotography"));
        break;
    case acqCourbes:
        ui->AcquisitionItem->setText(QStringLiteral("&Curves"));
        break;
    default:
        ui->AcquisitionItem->setText(QStringLiteral("&Acquisition"));
        break;
    }
    AppliqueRegle(ui->FocusAcquisitionBtn, true);
    AppliqueRegle(ui->AcquisitionItem, true);

    AppliqueRegle(ui->PageCopyItem, modeAcquisition != acqSimulation);
    AppliqueRegle(ui->PageSelectItem, NbrePages > 1);
    int experimentales = 0;
    for (int p = 1; p <= NbrePages; ++p) {
        if (tabPages[p] && tabPages[p]->Experimentale)
            ++experimentales;
    }
    AppliqueRegle(ui->PageCalculerItem, experimentales >= 2 && modeAcquisition != acqSimulation);

    for (QAction* item : acquisitions_)
        item->setEnabled(bool(services.FocusAcquisition));
    ui->EnregistreBtn->setEnabled(ui->FileSaveItem->isEnabled());
    ui->OpenFileBtn->setEnabled(ui->FileOpenItem->isEnabled());
    // The Edit menu hides its Cancel deletion item while it has nothing to cancel, which greys it
    // until the menu opens again: the button asks the undo stack itself when clicked.
    ui->UndoBtn->setEnabled(EstCablee(ui->RestaurerItem));
    ui->PanelStatut->setVisible(NbrePages > 0);
}

void TFTavinexoMain::MajMenuEdition()
{
    ui->UtilisateurItem->setVisible(true);
    ui->SeparateurUtilisateur->setVisible(true);
    AppliqueRegle(ui->CollerPageItem, NbrePages > 0);
    // Rows and columns go to a current page that has rows.
    AppliqueRegle(ui->RazItem, NbrePages > 0);

    const Tsauvegarde* dernier = pileSauvegarde.Peek();
    ui->RestaurerItem->setVisible(dernier != nullptr);
    ui->UndoBtn->setStatusTip(QStringLiteral("Undo"));
    ui->UndoBtn->setToolTip(QStringLiteral("Undo"));
    if (dernier != nullptr) {
        const QString annule = QStringLiteral("&Cancel deletion of ");
        switch (dernier->undo) {
        case UsupprVariab:
        case UsupprConst:
            if (dernier->GrandeurSauvee)
                ui->RestaurerItem->setText(annule + dernier->GrandeurSauvee->nom);
            break;
        case UsupprPage:
            ui->RestaurerItem->setText(annule + QStringLiteral("Page"));
            break;
        case uSupprPoint:
            ui->RestaurerItem->setText(annule + QStringLiteral("points"));
            break;
        case Ugrouper:
            ui->RestaurerItem->setText(QStringLiteral("&Cancel group"));
            break;
        default:
            break;
        }
        ui->UndoBtn->setStatusTip(SansEsperluette(ui->RestaurerItem->text()));
        ui->UndoBtn->setToolTip(SansEsperluette(ui->RestaurerItem->text()));
    }

    ChampEditionActif();
    // "Cancel" undoes the focused field's last edit: offered only when there is one.
    bool annulable = false;
    if (auto* ligne = qobject_cast<QLineEdit*>(EditCtl))
        annulable = ligne->isUndoAvailable();
    else if (auto* memo = qobject_cast<QTextEdit*>(EditCtl))
        annulable = memo->document()->isUndoAvailable();
    else if (auto* texte = qobject_cast<QPlainTextEdit*>(EditCtl))
        annulable = texte->document()->isUndoAvailable();
    AppliqueRegle(ui->AnnulerItem, annulable);
    if (EditCtl != nullptr || ActiveGrid != nullptr) {
        ui->CutItem->setEnabled(true);
        ui->CopyItem->setEnabled(true);
        ui->DeleteItem->setEnabled(true);
        ui->PasteItem->setEnabled(plateforme::TexteAColler());
    } else {
        ui->CutItem->setEnabled(false);
        ui->PasteItem->setEnabled(false);
        ui->DeleteItem->setEnabled(false);
        const QMdiSubWindow* active = ui->ClientArea->activeSubWindow();
        ui->CopyItem->setEnabled(active != nullptr &&
                                 dynamic_cast<TfenetreGraphe*>(active->widget()) != nullptr);
    }
}

void TFTavinexoMain::AnnulerItemClick()
{
    ChampEditionActif();
    if (auto* ligne = qobject_cast<QLineEdit*>(EditCtl))
        ligne->undo();
    else if (auto* memo = qobject_cast<QTextEdit*>(EditCtl))
        memo->undo();
    else if (auto* texte = qobject_cast<QPlainTextEdit*>(EditCtl))
        texte->undo();
}

void TFTavinexoMain::ChampEditionActif()
{
    QWidget* focus = QApplication::focusWidget();
    EditCtl = nullptr;
    ActiveGrid = nullptr;
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) ||
        qobject_cast<QPlainTextEdit*>(focus))
        EditCtl = focus;
    else if (auto* grille = qobject_cast<QTableView*>(focus))
        ActiveGrid = grille;
}

void TFTavinexoMain::CopieGrille(bool couper)
{
    if (ActiveGrid == nullptr || ActiveGrid->selectionModel() == nullptr)
        return;
    const QItemSelection zones = ActiveGrid->selectionModel()->selection();
    if (zones.isEmpty())
        return;
    const QItemSelectionRange& zone = zones.first();
    QAbstractItemModel* modele = ActiveGrid->model();
    QStringList lignes;
    for (int ligne = zone.top(); ligne <= zone.bottom(); ++ligne) {
        QStringList cellules;
        for (int colonne = zone.left(); colonne <= zone.right(); ++colonne) {
            const QModelIndex cellule = modele->index(ligne, colonne);
            cellules << cellule.data(Qt::DisplayRole).toString();
            if (couper && cellule.flags().testFlag(Qt::ItemIsEditable))
                modele->setData(cellule, QString(), Qt::EditRole);
        }
        lignes << TexteVirgules(cellules);
    }
    QGuiApplication::clipboard()->setText(lignes.join(QLatin1Char('\n')));
}

// ---- The bus

void TFTavinexoMain::MajPanelPage()
{
    // A refresh of the panel ends any read or merge in progress.
    lectureEnCours = false;
    ajoutEnCours = false;
    if (pageCourante > NbrePages)
        pageCourante = NbrePages;
    // A bar hidden with the focus in it hands the focus on to the next widget of the chain, and the
    // window that widget belongs to would come in front of the one the user was in (a deletion
    // down to one page put the quantities window over the graph): the window in front keeps it.
    for (auto [barre, visible] :
         {std::pair{ui->PanelPage, NbrePages > 1}, std::pair{ui->CommPagePanel, NbrePages == 1}}) {
        if (!visible && barre->isVisible() && barre->isAncestorOf(QApplication::focusWidget())) {
            QMdiSubWindow* devant = ZoneClient()->activeSubWindow();
            if (devant != nullptr && devant->widget() != nullptr)
                devant->widget()->setFocus(Qt::OtherFocusReason);
            else
                setFocus(Qt::OtherFocusReason);
        }
        barre->setVisible(visible);
    }
    ui->FocusAcquisitionBtn->setVisible(modeAcquisition == acqExterne || modeAcquisition == acqRS232 ||
                                        modeAcquisition == acqVideo || modeAcquisition == acqSon ||
                                        modeAcquisition == acqChronophoto);
    for (int p = 1; p <= NbrePages; ++p) {
        if (tabPages[p])
            tabPages[p]->Numero = static_cast<TCodePage>(p);
    }
    if (PanneauPages)
        PanneauPages->MajPanelPage();
}

void TFTavinexoMain::EnvoieMaj(int code)
{
    ::EnvoieMaj(code);
}

namespace {

// The size a child window was designed at, kept on its subwindow.
const char* const proprieteTailleConcue = "tailleConcue";

// The size at which a child window's content shows: the size it was designed at, or more when its
// content asks for more, within `place`. A window whose panels are laid out by hand asks only for
// the room of its tool bars and would otherwise open as a strip.
QSize TailleUtile(const QMdiSubWindow& sousFenetre, const QSize& place)
{
    const QSize taille =
        sousFenetre.property(proprieteTailleConcue).toSize().expandedTo(sousFenetre.sizeHint());
    return place.isValid() ? taille.boundedTo(place) : taille;
}

} // namespace

QMdiSubWindow* TFTavinexoMain::AjouteFenetre(QWidget* fenetre)
{
    QMdiArea* zone = ui->ClientArea;
    auto* sousFenetre = new QMdiSubWindow(zone->viewport());
    sousFenetre->setAttribute(Qt::WA_DeleteOnClose);
    // Sized before it joins the area, so that the area places it at that size.
    const QSize concue = fenetre->testAttribute(Qt::WA_Resized) ? fenetre->size() : QSize();
    sousFenetre->setWidget(fenetre);
    sousFenetre->setProperty(proprieteTailleConcue, concue);
    sousFenetre->resize(TailleUtile(*sousFenetre, zone->isVisible() ? zone->viewport()->size() : QSize()));
    zone->addSubWindow(sousFenetre);
    // Close keeps Ctrl+F4 alone: the window system would add, or put instead, Ctrl+W, the key
    // that types ω in the text fields.
    if (QMenu* systeme = sousFenetre->systemMenu())
        for (QAction* commande : systeme->actions())
            if (!commande->shortcuts().isEmpty() &&
                commande->shortcuts() == QKeySequence::keyBindings(QKeySequence::Close))
                commande->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    sousFenetre->installEventFilter(this);
    if (auto* recepteur = dynamic_cast<TrecepteurMaj*>(fenetre)) {
        AjouteFenetreEnfant(recepteur);
        connect(fenetre, &QObject::destroyed, this, [recepteur] { RetireFenetreEnfant(recepteur); });
    }
    return sousFenetre;
}

// ---- Recent files and acquisition programs

void TFTavinexoMain::AjouteFichierRecent(const QString& nom)
{
    if (nom.isEmpty())
        return;
    // The autosave offered at start leaves the list once a document is opened or saved: its
    // name is no document of the user's, and the next autosave writes over it.
    RetireFichierRecent(nomFichierSauvegarde);
    if (!nomFichierSauvegarde.isEmpty() && NomComplet(nom) == NomComplet(nomFichierSauvegarde))
        return;
    dernierDossier_ = QFileInfo(nom).absolutePath();
    donneesAuDernierDossier_ = repertoireData;
    RetireFichierRecent(nom);
    while (MruList.size() > nbreRecents - 1)
        MruList.removeLast();
    while (MruList.size() < nbreRecents - 1)
        MruList << QString();
    MruList.insert(0, nom);
    MajMenuRecents();
}

void TFTavinexoMain::RetireFichierRecent(const QString& nom)
{
    if (nom.isEmpty())
        return;
    const QString complet = NomComplet(nom);
    MruList.removeIf([&complet](const QString& entree) { return NomComplet(entree) == complet; });
    while (MruList.size() < nbreRecents)
        MruList << QString();
    MajMenuRecents();
}

void TFTavinexoMain::MajMenuRecents()
{
    const QStringList titres = TitresRecents(MruList.mid(0, nbreRecents));
    for (int i = 0; i < nbreRecents; ++i) {
        const QString titre = titres.value(i);
        if (!titre.isEmpty())
            recents_[i]->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(titre));
        recents_[i]->setVisible(!titre.isEmpty());
    }
    ui->SeparateurRecents->setVisible(!MruList.value(0).isEmpty());
}

void TFTavinexoMain::OuvreRecent(int index)
{
    const QString nom = MruList.value(index);
    if (nom.isEmpty())
        return;
    if (QFileInfo(nom).isFile()) {
        LitFichier(nom, true, false);
        return;
    }
    AfficheErreur(TexteMessageFichier(nom, TactionFichier::ouverture, texteFichierAbsent, true), 0);
    RetireFichierRecent(nom);
    while (MruList.size() < nbreRecents)
        MruList << QString();
    MajMenuRecents();
}

void TFTavinexoMain::MajMenuAcquisition()
{
    const int nbre = std::min<int>(listeAcquisition.Count(), acquisitions_.size());
    acqSeparator_->setVisible(nbre > 0);
    for (int i = 0; i < static_cast<int>(acquisitions_.size()); ++i) {
        if (i < nbre)
            acquisitions_[i]->setText(QFileInfo(listeAcquisition[i]).completeBaseName());
        acquisitions_[i]->setVisible(i < nbre);
        acquisitions_[i]->setEnabled(bool(services.FocusAcquisition));
    }
}

// ---- Activation, caption, temporary folder

void TFTavinexoMain::FormActivate()
{
    VerifRepertoireTemporaire();
    MajMenuRecents();
}

void TFTavinexoMain::VerifRepertoireTemporaire()
{
    static bool enCours = false;
    // The folder found at start holds the autosave: it must be the user's alone as well. No
    // private one could be made there when it is not (a folder the user chose is left to them).
    if (!verifRepTempAFaire || enCours ||
        (IsRepertoireInscriptible(repertoireTemp) &&
         (repertoireTemp != repertoireTempDefaut || EstDossierPrive(repertoireTemp))))
        return;
    enCours = true;
    BoiteCentree boite(QStringLiteral("The temporary folder %1 cannot be used. Choose another one?")
                           .arg(QDir::toNativeSeparators(repertoireTemp)),
                       this);
    const int reponse = boite.exec();
    if (reponse == QMessageBox::Yes) {
        verifRepTempAFaire = false;
        if (OuvreOptions) {
            OuvreOptions(true);
        } else {
            QString dossier = repertoireTemp;
            if (ChoisitRepertoire(dossier)) {
                AjouteBackslash(dossier);
                repertoireTemp = dossier;
            }
        }
    }
    enCours = false;
}

void TFTavinexoMain::FormShowHint(const QString& hint)
{
    // Hints go to the status bar: the caption keeps naming the document.
    if (!hint.isEmpty()) {
        statusBar()->showMessage(hint);
        return;
    }
    statusBar()->clearMessage();
    QString titre = titreProgramme;
    if (!NomFichierData.isEmpty())
        titre += QStringLiteral(" [") + QFileInfo(NomFichierData).fileName() + QLatin1Char(']');
    titreDocument_ = titre;
    setWindowTitle(titre);
}

bool TFTavinexoMain::event(QEvent* evenement)
{
    if (evenement->type() == QEvent::StatusTip) {
        FormShowHint(static_cast<QStatusTipEvent*>(evenement)->tip());
        return true;
    }
    if ((evenement->type() == QEvent::ShortcutOverride || evenement->type() == QEvent::KeyPress) &&
        ToucheFenetreActive(evenement))
        return true;
    return QMainWindow::event(evenement);
}

bool TFTavinexoMain::ToucheFenetreActive(QEvent* evenement)
{
    const QWidget* focus = QApplication::focusWidget();
    if (renvoiTouche_ || (focus != nullptr && focus != this))
        return false;
    const QMdiSubWindow* active = ui->ClientArea->activeSubWindow();
    QWidget* fenetre = active != nullptr ? active->widget() : nullptr;
    if (fenetre == nullptr)
        return false;
    // The child passes what it leaves back up to the frame: that comes back here once only.
    renvoiTouche_ = true;
    evenement->ignore();
    const bool pris = QCoreApplication::sendEvent(fenetre, evenement) && evenement->isAccepted();
    renvoiTouche_ = false;
    return pris;
}

// ---- Greek letters

bool TFTavinexoMain::eventFilter(QObject* objet, QEvent* evenement)
{
    RepousseSauvegarde(*evenement);
    if (evenement->type() == QEvent::KeyPress && objet->isWidgetType())
        return AppMessage(objet, evenement);
    if (evenement->type() == QEvent::ShortcutOverride && EstChampTexte(objet) &&
        !GrecDeControle(*static_cast<QKeyEvent*>(evenement)).isNull()) {
        // In a text field the Greek letter comes before a child window's own keys (Ctrl+W is
        // also Close there): the key goes on to the field, where it is typed as its letter.
        evenement->accept();
        return true;
    }
    if (evenement->type() == QEvent::Resize && objet == ui->ClientArea->viewport())
        RetuileSiEnPlace();
    // A child window that leaves the view (closed, minimised) leaves no gap in a tiled layout.
    if (auto* sousFenetre = qobject_cast<QMdiSubWindow*>(objet)) {
        const bool quitteLaVue =
            evenement->type() == QEvent::Hide ||
            (evenement->type() == QEvent::WindowStateChange && sousFenetre->isMinimized());
        if (quitteLaVue && !retuilePrevu_) {
            retuilePrevu_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    retuilePrevu_ = false;
                    RetuileSiEnPlace();
                },
                Qt::QueuedConnection);
        }
    }
    return QMainWindow::eventFilter(objet, evenement);
}

QChar TFTavinexoMain::GrecDeControle(const QKeyEvent& touche) const
{
    const int cle = touche.key();
    const Qt::KeyboardModifiers modificateurs = touche.modifiers();
    if (!modificateurs.testFlag(Qt::ControlModifier) ||
        modificateurs & (Qt::AltModifier | Qt::MetaModifier) || cle < Qt::Key_A || cle > Qt::Key_Z)
        return {};
    // A menu's shortcut keeps its key.
    if (ToucheDeCommande(*this, touche))
        return {};
    const int c = cle - Qt::Key_A + 1;
    const bool minuscule =
        !modificateurs.testFlag(Qt::ShiftModifier) && !plateforme::VerrouMajuscules(touche);
    // Ctrl+A selects all; Ctrl+g announces the next letter as Greek.
    if (c < 2 || (c == 7 && minuscule))
        return {};
    return LettreGrecque(QChar(minuscule ? u'a' + (c - 1) : u'A' + (c - 1)));
}

bool TFTavinexoMain::AppMessage(QObject* objet, QEvent* evenement)
{
    auto* touche = static_cast<QKeyEvent*>(evenement);
    const int cle = touche->key();
    if (cle == Qt::Key_Enter || cle == Qt::Key_Return) {
        KeypadReturn = cle == Qt::Key_Enter || touche->modifiers().testFlag(Qt::KeypadModifier);
        return false;
    }
    const Qt::KeyboardModifiers modificateurs = touche->modifiers();
    auto remplace = [objet](QChar lettre) {
        QKeyEvent grec(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(lettre));
        QCoreApplication::sendEvent(objet, &grec);
        return true;
    };
    if (modificateurs.testFlag(Qt::ControlModifier)) {
        const bool minuscule =
            !modificateurs.testFlag(Qt::ShiftModifier) && !plateforme::VerrouMajuscules(*touche);
        if (cle == Qt::Key_G && minuscule && !(modificateurs & (Qt::AltModifier | Qt::MetaModifier)) &&
            !ToucheDeCommande(*this, *touche)) {
            GrecActif = true;
            return false;
        }
        const QChar grec = GrecDeControle(*touche);
        return !grec.isNull() && remplace(grec);
    }
    if (GrecActif && !touche->text().isEmpty()) {
        GrecActif = false;
        const QChar c = touche->text().at(0);
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
            return remplace(LettreGrecque(c));
    }
    return false;
}

// ---- Window layouts

void TFTavinexoMain::RestaureFenetre(QMdiSubWindow* fenetre)
{
    if (fenetre == nullptr || !fenetre->isMinimized())
        return;
    if (DispositionEffective() == 0)
        fenetre->showMaximized();
    else
        fenetre->showNormal();
}

void TFTavinexoMain::RestaureFenetresEnfants()
{
    for (QMdiSubWindow* fenetre : ui->ClientArea->subWindowList()) {
        if (fenetre->isMinimized())
            fenetre->showNormal();
    }
}

namespace {

// Where the tiled layout put a child window.
const char* const proprietePlaceMosaique = "placeMosaique";

// The least size of a child window in a layout: its content's, with its frame and title bar.
QSize TailleMinimaleFenetre(const QMdiSubWindow& sousFenetre)
{
    QSize contenu = tailleTraceMinimale;
    if (const auto* taillee = dynamic_cast<const TfenetreTaillee*>(sousFenetre.widget()))
        contenu = taillee->TailleMinimale();
    const QMargins cadre = sousFenetre.contentsMargins();
    return contenu + QSize(cadre.left() + cadre.right(), cadre.top() + cadre.bottom());
}

bool FenetreEnVue(const QMdiSubWindow* fenetre)
{
    return fenetre->isVisible() && !fenetre->isMinimized();
}

} // namespace

void TFTavinexoMain::Mosaique(int disposition, const QList<QMdiSubWindow*>& fenetres)
{
    if (fenetres.isEmpty())
        return;
    std::vector<QSize> minimums;
    for (QMdiSubWindow* f : fenetres) {
        f->showNormal();
        minimums.push_back(TailleMinimaleFenetre(*f));
    }
    const std::vector<QRect> places =
        PlacesMosaique(disposition, ui->ClientArea->viewport()->rect(), minimums);
    for (qsizetype i = 0; i < fenetres.size(); ++i) {
        const QRect& place = places[static_cast<std::size_t>(i)];
        fenetres[i]->setGeometry(place);
        fenetres[i]->setProperty(proprietePlaceMosaique, place);
    }
}

void TFTavinexoMain::RetuileSiEnPlace()
{
    // A tiled layout follows its area (the page bar shown or hidden above it, the frame resized)
    // and closes the gap a window leaves, as long as its windows sit where it put them: a window
    // the user has moved, resized or maximised since leaves the arrangement to the user.
    const int disposition = DispositionEffective();
    if (disposition != 2 && disposition != 3)
        return;
    QList<QMdiSubWindow*> enVue;
    for (QMdiSubWindow* f : ui->ClientArea->subWindowList(QMdiArea::CreationOrder))
        if (FenetreEnVue(f))
            enVue << f;
    for (const QMdiSubWindow* f : enVue)
        if (f->isMaximized() || f->geometry() != f->property(proprietePlaceMosaique).toRect())
            return;
    Mosaique(disposition, enVue);
}

void TFTavinexoMain::PlaceNouvelleFenetre(QMdiSubWindow* fenetre)
{
    const int disposition = DispositionEffective();
    if (disposition == 0) {
        fenetre->showMaximized();
        return;
    }
    fenetre->show();
    if (disposition != 2 && disposition != 3)
        return;
    // A tiled layout takes the new window in beside those in view; the user's minimised windows
    // stay so.
    QList<QMdiSubWindow*> enVue;
    for (QMdiSubWindow* f : ui->ClientArea->subWindowList(QMdiArea::CreationOrder))
        if (FenetreEnVue(f))
            enVue << f;
    Mosaique(disposition, enVue);
}

void TFTavinexoMain::WindowClick(int disposition, bool depuisMenu)
{
    if (depuisMenu) {
        dispositionFenetres = static_cast<std::uint8_t>(disposition);
        // The user's choice takes the windows from where the document put them.
        dispositionDocument = false;
    }
    RestaureFenetresEnfants();
    QMdiArea* zone = ui->ClientArea;
    const QList<QMdiSubWindow*> fenetres = zone->subWindowList(QMdiArea::CreationOrder);
    switch (disposition) {
    case 1: {
        zone->cascadeSubWindows();
        // The cascade gives each window the room its content asks for, which a window laid out by
        // hand does not tell: each keeps at least its usable size, within the area.
        const QSize place = zone->viewport()->size();
        for (QMdiSubWindow* f : fenetres)
            f->resize(TailleUtile(*f, place - QSize(f->x(), f->y())));
        break;
    }
    case 2:
    case 3:
        Mosaique(disposition, fenetres);
        break;
    case 0:
        if (auto* valeurs = dynamic_cast<QWidget*>(FenetreGrandeurs())) {
            for (QMdiSubWindow* fenetre : fenetres) {
                if (fenetre->widget() == valeurs)
                    fenetre->showMaximized();
            }
        }
        break;
    default:
        break;
    }
}

void TFTavinexoMain::OuvreDocument(const QString& chemin)
{
    TinterfaceUtilisateur* utilisateur = InterfaceUtilisateur();
    if (utilisateur == nullptr || !utilisateur->ouvreDocument(chemin))
        AfficheMessage(
            QStringLiteral(
                "No program could show %1: install a viewer for this kind of file, then try again.")
                .arg(QDir::toNativeSeparators(chemin)));
}

// ---- The windows of the document

void TFTavinexoMain::CableFenetre(QAction* commande, TfenetreCadre fenetre, std::function<void()> action)
{
    fenetresRequises_[commande] = fenetre;
    CableCommande(commande, std::move(action));
}

QWidget* TFTavinexoMain::Fenetre(TfenetreCadre fenetre) const
{
    return fenetres_[static_cast<std::size_t>(fenetre)].data();
}

void TFTavinexoMain::OublieFenetre(const QWidget* fenetre)
{
    for (QPointer<QWidget>& place : fenetres_)
        if (place == fenetre)
            place.clear();
}

void QuitteCadre(QWidget* fenetre)
{
    if (auto* recepteur = dynamic_cast<TrecepteurMaj*>(fenetre))
        RetireFenetreEnfant(recepteur);
    if (FTavinexoMain)
        FTavinexoMain->OublieFenetre(fenetre);
    if (auto* globale = dynamic_cast<TfenetreGlobale*>(fenetre))
        globale->QuitteGlobales();
}

namespace {

QPointer<QWidget> fenetreRemettante;

} // namespace

TremiseFenetre::TremiseFenetre(QWidget* fenetre) : precedente_(fenetreRemettante)
{
    fenetreRemettante = fenetre;
}

TremiseFenetre::~TremiseFenetre()
{
    fenetreRemettante = precedente_;
}

QWidget* TremiseFenetre::EnCours()
{
    return fenetreRemettante.data();
}

QWidget* TFTavinexoMain::OuvreFenetre(TfenetreCadre fenetre)
{
    QPointer<QWidget>& place = fenetres_[static_cast<std::size_t>(fenetre)];
    if (place)
        return place.data();
    const TfabriqueFenetre fabrique = Fabrique(fenetre);
    QWidget* nouvelle = fabrique ? fabrique(*this) : nullptr;
    if (nouvelle == nullptr)
        return nullptr;
    place = nouvelle;
    // A factory may place its window among the children itself, or make a window of its own
    // (owned by the frame, outside the children).
    const bool propre = nouvelle->isWindow() && nouvelle->parentWidget() != nullptr;
    if (!propre && !qobject_cast<QMdiSubWindow*>(nouvelle->parentWidget())) {
        PlaceNouvelleFenetre(AjouteFenetre(nouvelle));
    }
    auto* recepteur = dynamic_cast<TrecepteurMaj*>(nouvelle);
    if (recepteur && fenetre == TfenetreCadre::grandeurs) {
        FixeFenetreGrandeurs(recepteur);
        grandeursProvisoires_.reset();
        connect(nouvelle, &QObject::destroyed, this, [recepteur] {
            if (FenetreGrandeurs() == recepteur)
                FixeFenetreGrandeurs(nullptr);
        });
    } else if (recepteur && fenetre == TfenetreCadre::grapheVariab) {
        FixeFenetreGrapheVariab(recepteur);
        connect(nouvelle, &QObject::destroyed, this, [recepteur] {
            if (FenetreGrapheVariab() == recepteur)
                FixeFenetreGrapheVariab(nullptr);
        });
    }
    return nouvelle;
}

void TFTavinexoMain::GrandeursOpen()
{
    if (Fenetre(TfenetreCadre::grandeurs) || OuvreFenetre(TfenetreCadre::grandeurs))
        return;
    if (!grandeursProvisoires_) {
        grandeursProvisoires_ = std::make_unique<TgrandeursProvisoires>();
        FixeFenetreGrandeurs(grandeursProvisoires_.get());
    }
}

void TFTavinexoMain::GrapheOpen()
{
    OuvreFenetre(TfenetreCadre::grapheVariab);
}

namespace {

// The windows that cost a calculation: the document is saved before one is made.
void OuvreApresSauvegarde(TFTavinexoMain& cadre, TfenetreCadre fenetre)
{
    if (cadre.Fenetre(fenetre) || !FabriqueFenetreDisponible(fenetre))
        return;
    cadre.SauveEtatCourant();
    cadre.OuvreFenetre(fenetre);
}

bool EstAcquisition(TfenetreCadre fenetre)
{
    return fenetre == TfenetreCadre::video || fenetre == TfenetreCadre::son ||
           fenetre == TfenetreCadre::optique || fenetre == TfenetreCadre::courbes ||
           fenetre == TfenetreCadre::chrono;
}

} // namespace

void TFTavinexoMain::FourierOpen()
{
    OuvreApresSauvegarde(*this, TfenetreCadre::fourier);
}

void TFTavinexoMain::StatistiqueOpen()
{
    OuvreApresSauvegarde(*this, TfenetreCadre::statistique);
}

void TFTavinexoMain::GrapheConstOpen()
{
    OuvreApresSauvegarde(*this, TfenetreCadre::grapheParam);
}

void TFTavinexoMain::MontreMaximise(QWidget* fenetre)
{
    auto* sousFenetre = qobject_cast<QMdiSubWindow*>(fenetre->parentWidget());
    if (sousFenetre == nullptr) {
        if (fenetre->isWindow()) {
            fenetre->showMaximized();
            fenetre->raise();
            fenetre->activateWindow();
            fenetre->setFocus();
        } else {
            fenetre->show();
        }
        return;
    }
    sousFenetre->showMaximized();
    ui->ClientArea->setActiveSubWindow(sousFenetre);
    fenetre->setFocus();
}

bool TFTavinexoMain::OuvreAcquisition(TfenetreCadre fenetre, const QString& nom)
{
    const QWidget* avant = Fenetre(fenetre);
    const bool enVue = avant != nullptr && avant->isVisible();
    QWidget* acquisition = OuvreFenetre(fenetre);
    if (acquisition == nullptr) {
        erreurFichier = texteFormatFichierIncorrect;
        return false;
    }
    MontreMaximise(acquisition);
    auto* ouvre = dynamic_cast<TfenetreAcquisition*>(acquisition);
    const QPointer<QWidget> garde(acquisition);
    if (ouvre == nullptr || ouvre->OuvreFichier(nom))
        return true;
    // A refused file leaves no window of its own behind: only one the user already had in view
    // stays.
    if (!enVue && garde && Fenetre(fenetre) == garde)
        LacheFenetre(fenetre);
    return false;
}

void TFTavinexoMain::LacheFenetre(TfenetreCadre fenetre)
{
    QWidget* lachee = Fenetre(fenetre);
    if (lachee == nullptr)
        return;
    QuitteCadre(lachee);
    QWidget* cadre = qobject_cast<QMdiSubWindow*>(lachee->parentWidget()) ? lachee->parentWidget() : lachee;
    cadre->hide();
    cadre->deleteLater();
}

void TFTavinexoMain::OuvreFenetreAcquisition(std::uint8_t mode)
{
    TfenetreCadre fenetre;
    switch (mode) {
    case acqRS232:
        fenetre = TfenetreCadre::optique;
        break;
    case acqVideo:
        fenetre = TfenetreCadre::video;
        break;
    case acqSon:
        fenetre = TfenetreCadre::son;
        break;
    case acqChronophoto:
        fenetre = TfenetreCadre::chrono;
        break;
    case acqCourbes:
        fenetre = TfenetreCadre::courbes;
        break;
    default:
        return;
    }
    // The window there is brought forward with what it holds (the video being pointed); a video
    // document reopened has none, and gets a new one for the next clip, whose pages it adds.
    if (fenetre == TfenetreCadre::video && Fenetre(fenetre) == nullptr &&
        QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) {
        AfficheMessage(
            QStringLiteral("The video window needs the ffmpeg program, which was not found: install "
                           "ffmpeg (the package of the same name), then open the video again."));
        return;
    }
    QWidget* acquisition = OuvreFenetre(fenetre);
    if (acquisition)
        MontreMaximise(acquisition);
}

bool TFTavinexoMain::OuvreVideo(const QString& nom)
{
    // A video refused changes nothing a save would write, the document's origin included.
    const TmodeAcquisition avant = modeAcquisition;
    modeAcquisition = acqVideo;
    if (OuvreAcquisition(TfenetreCadre::video, nom))
        return true;
    modeAcquisition = avant;
    return false;
}

bool TFTavinexoMain::OuvreSon(const QString& nom)
{
    return OuvreAcquisition(TfenetreCadre::son, nom);
}

bool TFTavinexoMain::OuvreImage(const QString& nom)
{
    return OuvreAcquisition(TfenetreCadre::optique, nom);
}

// ---- What the document's roads ask of the windows

TreponseSauve TFTavinexoMain::QuestionSauve(const QString& texte)
{
    BoiteCentree boite(texte, this);
    switch (boite.exec()) {
    case QMessageBox::Yes:
        return TreponseSauve::oui;
    case QMessageBox::No:
        return TreponseSauve::non;
    default:
        return TreponseSauve::annule;
    }
}

QFileDialog* TFTavinexoMain::DialogueFichier(const QString& titre, const QStringList& filtres)
{
    // The folder of the document, else the last folder used (a new document has no file), else
    // the data folder.
    QString dossier = NomFichierData.isEmpty() ? QString() : QFileInfo(NomFichierData).absolutePath();
    if (dossier.isEmpty() && donneesAuDernierDossier_ == repertoireData)
        dossier = dernierDossier_;
    auto* dialogue = new QFileDialog(
        this, titre, plateforme::DossierDialogue(dossier.isEmpty() ? repertoireData : dossier));
    dialogue->setObjectName(QStringLiteral("DialogueFichier"));
    connect(dialogue, &QFileDialog::filesSelected, this, [this](const QStringList& fichiers) {
        if (!fichiers.isEmpty()) {
            dernierDossier_ = QFileInfo(fichiers.first()).absolutePath();
            donneesAuDernierDossier_ = repertoireData;
        }
    });
    dialogue->setOption(QFileDialog::DontUseNativeDialog);
    plateforme::PrepareDialogueFichier(*dialogue);
    dialogue->setNameFilters(filtres);
    return dialogue;
}

namespace {

// The chosen files of a dialog run modally, and the 1-based index of its filter; no file when
// cancelled. The dialog is freed.
std::pair<QStringList, int> Choix(QFileDialog* dialogue)
{
    const std::unique_ptr<QFileDialog> libere(dialogue);
    // The filter as the dialog hands the choice over.
    int filtre = 0;
    QObject::connect(dialogue, &QFileDialog::filesSelected, dialogue, [&] {
        filtre = static_cast<int>(dialogue->nameFilters().indexOf(dialogue->selectedNameFilter())) + 1;
    });
    const QStringList fichiers = plateforme::ExecuteDialogueFichier(*dialogue);
    return {fichiers, filtre};
}

const QStringList filtresOuverture = {
    QStringLiteral("Tavinexo (*.tw3 *.txml)"),      QStringLiteral("Text or CSV table (*.txt *.csv)"),
    QStringLiteral("Audio (*.wav *.mp3)"),          QStringLiteral("Video (*.avi *.mpg *.mpeg *.mp4 *.mov *.m4v *.wmv *.asf)"),
    QStringLiteral("Pasco Capstone (*.csv *.txt)"), QStringLiteral("Logger (*.?mbl)"),
    QStringLiteral("FITS spectrum (*.fit *.fits)"), QStringLiteral("VOTable IMCCE (*.xml)"),
    QStringLiteral("Keysight HDF (*.h5)")};
constexpr int filtrePasco = 5;

} // namespace

bool TFTavinexoMain::EnregistreSous()
{
    QStringList filtres = {QStringLiteral("Tavinexo (*.tw3)"), QStringLiteral("Tab-separated text (*.txt)"),
                           QStringLiteral("CSV (*.csv)"), QStringLiteral("Tavinexo XML (*.txml)"),
                           QStringLiteral("Python (*.py)")};
    // The Python export, last, is offered only where its command is.
    if (!PythonPermis())
        filtres.removeLast();
    QFileDialog* dialogue = DialogueFichier(QStringLiteral("Save as"), filtres);
    dialogue->setAcceptMode(QFileDialog::AcceptSave);
    dialogue->setFileMode(QFileDialog::AnyFile);
    // No default extension: an extension the dialog added would read as one the user typed, which
    // chooses the format. A name typed without one takes the chosen filter's as it is written.
    // The file written takes the format's extension: replacing it is asked afterwards, about
    // that file.
    dialogue->setOption(QFileDialog::DontConfirmOverwrite);
    const auto [fichiers, filtre] = Choix(dialogue);
    if (fichiers.isEmpty() || filtre < 1)
        return false;
    return EnregistreFichier(static_cast<TformatEcriture>(filtre - 1), fichiers.first());
}

void TFTavinexoMain::ExporterPythonClick()
{
    QFileDialog* dialogue =
        DialogueFichier(QStringLiteral("Export Python"), {QStringLiteral("Python (*.py)")});
    dialogue->setAcceptMode(QFileDialog::AcceptSave);
    dialogue->setFileMode(QFileDialog::AnyFile);
    dialogue->setDefaultSuffix(QStringLiteral("py"));
    const QStringList fichiers = Choix(dialogue).first;
    if (!fichiers.isEmpty())
        EcritFichierFormat(TformatEcriture::python, fichiers.first());
}

void TFTavinexoMain::OuvreFenetresDocument()
{
    GrandeursOpen();
    GrapheOpen();
}

bool TFTavinexoMain::AccepteAbandonMesures()
{
    for (TfenetreCadre fenetre : {TfenetreCadre::son, TfenetreCadre::optique, TfenetreCadre::video}) {
        QWidget* acquisition = Fenetre(fenetre);
        // The window whose hand-over makes the new document keeps what it holds.
        if (acquisition == nullptr || acquisition == TremiseFenetre::EnCours())
            continue;
        const auto* mesures = dynamic_cast<const TfenetreAcquisition*>(acquisition);
        const QString question = mesures ? mesures->MesuresEnAttente() : QString();
        if (question.isEmpty() || ConfirmeOuiNonNonParDefaut(question))
            continue;
        // Kept: the window comes to the front with its measures, to be processed.
        MontreMaximise(acquisition);
        return false;
    }
    return true;
}

void TFTavinexoMain::FermeFenetresDependantes()
{
    for (TfenetreCadre fenetre :
         {TfenetreCadre::fourier, TfenetreCadre::statistique, TfenetreCadre::grapheParam, TfenetreCadre::son,
          TfenetreCadre::optique, TfenetreCadre::video}) {
        QPointer<QWidget>& place = fenetres_[static_cast<std::size_t>(fenetre)];
        if (!place)
            continue;
        QPointer<QWidget> ferme = place.data();
        QWidget* cadre =
            qobject_cast<QMdiSubWindow*>(ferme->parentWidget()) ? ferme->parentWidget() : ferme.data();
        if (ferme == TremiseFenetre::EnCours()) {
            // The window handing its data over runs on once the new document is made: it is
            // closed as the others are, but stays the frame's and is not freed under its command.
            const bool libere = cadre->testAttribute(Qt::WA_DeleteOnClose);
            cadre->setAttribute(Qt::WA_DeleteOnClose, false);
            cadre->close();
            cadre->setAttribute(Qt::WA_DeleteOnClose, libere);
            continue;
        }
        place.clear();
        // Freed once control is back in the event loop; it hears nothing more meanwhile, and the
        // globals that name it are cleared now, not when it is freed. A window that only steps
        // aside when the user closes it (the video being pointed) goes as well: the document it
        // served is gone, and it would come back among the next document's windows.
        QuitteCadre(ferme.data());
        cadre->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<QWidget> garde(cadre);
        if (!cadre->close() && garde)
            cadre->hide();
        // A window of its own that the user had hidden gets no close from the window system:
        // it goes all the same.
        if (garde && !garde->isVisible())
            garde->deleteLater();
    }
    ui->CommPagePanel->setVisible(false);
}

void TFTavinexoMain::Attente(bool active)
{
    if (active)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TFTavinexoMain::FixeTitre(const QString& titre)
{
    titreDocument_ = titre;
    setWindowTitle(titre);
}

QString TFTavinexoMain::Titre() const
{
    // The caption as set: a maximised child window adds its own to the one shown.
    return titreDocument_;
}

bool TFTavinexoMain::GrandeursDevant() const
{
    const QMdiSubWindow* active = ui->ClientArea->activeSubWindow();
    QWidget* grandeurs = Fenetre(TfenetreCadre::grandeurs);
    return active != nullptr && grandeurs != nullptr && active->widget() == grandeurs;
}

void TFTavinexoMain::MinimiseFenetres()
{
    // The acquisition window that took the file stays up as it was shown: it builds the document.
    // It is put back to normal first: beside a maximised window the others would not minimise.
    auto estAcquisition = [this](const QMdiSubWindow* sousFenetre) {
        for (std::size_t k = 0; k < fenetres_.size(); ++k)
            if (EstAcquisition(static_cast<TfenetreCadre>(k)) && fenetres_[k] &&
                fenetres_[k]->parentWidget() == sousFenetre)
                return true;
        return false;
    };
    std::vector<QMdiSubWindow*> maximisees;
    const QList<QMdiSubWindow*> enfants = ui->ClientArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* sousFenetre : enfants)
        if (estAcquisition(sousFenetre) && sousFenetre->isMaximized()) {
            maximisees.push_back(sousFenetre);
            sousFenetre->showNormal();
        }
    for (auto it = enfants.rbegin(); it != enfants.rend(); ++it)
        if (!estAcquisition(*it))
            (*it)->showMinimized();
    for (QMdiSubWindow* sousFenetre : maximisees) {
        sousFenetre->showMaximized();
        ui->ClientArea->setActiveSubWindow(sousFenetre);
    }
}

void TFTavinexoMain::MontreFenetre(QWidget* fenetre)
{
    if (fenetre == nullptr)
        return;
    if (auto* sousFenetre = qobject_cast<QMdiSubWindow*>(fenetre->parentWidget())) {
        RestaureFenetre(sousFenetre);
        sousFenetre->show();
        ui->ClientArea->setActiveSubWindow(sousFenetre);
    }
    fenetre->show();
}

void TFTavinexoMain::MontreGrapheVariab()
{
    QWidget* graphe = Fenetre(TfenetreCadre::grapheVariab);
    if (graphe == nullptr)
        return;
    if (auto* sousFenetre = qobject_cast<QMdiSubWindow*>(graphe->parentWidget())) {
        if (sousFenetre->isMinimized())
            sousFenetre->showMaximized();
        else
            sousFenetre->show();
        ui->ClientArea->setActiveSubWindow(sousFenetre);
    }
    graphe->show();
    graphe->setFocus();
}

void TFTavinexoMain::MontreFenetreDocument(bool grandeurs)
{
    QWidget* fenetre = grandeurs ? nullptr : Fenetre(TfenetreCadre::grapheVariab);
    // The layout first: it maximises the quantities window, which must not stay in front of
    // the window chosen.
    WindowClick(DispositionEffective(), false);
    MontreFenetre(fenetre ? fenetre : Fenetre(TfenetreCadre::grandeurs));
}

bool TFTavinexoMain::EcritCopie(const QString& nom)
{
    return services.EcritFichierTw3 ? services.EcritFichierTw3(nom, TmodeEcritureTw3::copie)
                                    : TcadreDocument::EcritCopie(nom);
}

// ---- Commands of the document

void TFTavinexoMain::FileOpenClick()
{
    QFileDialog* dialogue = DialogueFichier(QStringLiteral("Open"), filtresOuverture);
    dialogue->setFileMode(QFileDialog::ExistingFile);
    dialogue->selectNameFilter(filtresOuverture.value(indexFiltre - 1, filtresOuverture.first()));
    const auto [fichiers, filtre] = Choix(dialogue);
    if (fichiers.isEmpty())
        return;
    indexFiltre = filtre;
    LitFichier(fichiers.first(), true, filtre == filtrePasco);
}

void TFTavinexoMain::CSVhorizontalClick()
{
    QFileDialog* dialogue = DialogueFichier(QStringLiteral("Open"), filtresOuverture);
    dialogue->setFileMode(QFileDialog::ExistingFile);
    dialogue->selectNameFilter(filtresOuverture.value(1));
    const auto [fichiers, filtre] = Choix(dialogue);
    if (!fichiers.isEmpty())
        LitFichierFormat(fichiers.first(), TformatFichier::csvHorizontal);
}

void TFTavinexoMain::FusionClick()
{
    QFileDialog* dialogue = DialogueFichier(
        QStringLiteral("Merge"),
        {QStringLiteral("Tavinexo (*.tw3 *.txml)"), QStringLiteral("Text or CSV table (*.txt *.csv)"),
         QStringLiteral("FITS spectrum (*.fit *.fits)"), QStringLiteral("VOTable IMCCE (*.xml)")});
    dialogue->setFileMode(QFileDialog::ExistingFiles);
    FusionneFichiers(Choix(dialogue).first);
}

void TFTavinexoMain::ImportCalculsClick()
{
    QFileDialog* dialogue =
        DialogueFichier(QStringLiteral("Import processing"), {QStringLiteral("Tavinexo (*.tw3)")});
    dialogue->setFileMode(QFileDialog::ExistingFile);
    const QStringList fichiers = Choix(dialogue).first;
    if (!fichiers.isEmpty())
        ImporteCalculs(fichiers.first());
}

void TFTavinexoMain::NouveauSimulation()
{
    if (VerifSauve())
        NouvelleSimulation();
}

void TFTavinexoMain::NouveauClavier()
{
    // The dialog's OK asks the save question itself.
    QString commentaire;
    bool grapheMinMax = true;
    if (!services.DialogueClavier || !services.DialogueClavier(commentaire, grapheMinMax))
        return;
    sansTri = triDonnees;
    AjoutePage();
    if (NbrePages > 0 && tabPages[1])
        tabPages[1]->CommentaireP = commentaire;
    modifDonnees = true;
    ResetConfig();
    avecClavierGraphe = false;
    EnvoieMajDirect(FenetreGrapheVariab(), MajDebutFichier);
    if (auto* graphe = qobject_cast<TFgrapheVariab*>(Fenetre(TfenetreCadre::grapheVariab))) {
        // The axes and ranges of the set-up dialog are the graph's settings.
        if (NewClavierDlg && graphe->Graphes[1])
            AppliqueGrapheClavier(*graphe->Graphes[1], NewClavierDlg->grapheClavier);
        graphe->configCharge = true;
        if (graphe->Graphes[1])
            graphe->Graphes[1]->useDefaut = grapheMinMax;
    }
    EnvoieMajDirect(FenetreGrapheVariab(), MajFinFichier);
    dispositionFenetres = avecClavierGraphe ? 2 : 0;
    UpdateMenuItems();
    if (pageCourante > 0 && tabPages[pageCourante])
        tabPages[pageCourante]->AffecteVariableP(false);
    EnvoieMajDirect(FenetreGrandeurs(), MajFinFichier);
    if (FValeurs) {
        // The values are typed next: the window opens on its table.
        FValeurs->MontreFeuillet(TFValeurs::ongletVariab, true);
        FValeurs->MajGridVariab = true;
        FValeurs->TraceGrid();
    }
    MontreFenetreDocument(true);
    if (FValeurs) {
        // Whatever the window's activation focused, the keys typed next go to the first cell.
        QTableView* grille = FValeurs->ui->gridVariab;
        grille->setCurrentIndex(grille->model()->index(0, 0));
        grille->setFocus();
    }
}

void TFTavinexoMain::NouveauPressePapier()
{
    if (!services.ImportePressePapier)
        return;
    // The save question comes first, on the document as it is: the new document counts as
    // modified once it is made.
    EnvoieMajDirect(FenetreGrapheVariab(), MajDebutFichier);
    services.ImportePressePapier();
    UpdateMenuItems();
    dispositionFenetres = 2;
    WindowClick(dispositionFenetres, false);
    EnvoieMajDirect(FenetreGrapheVariab(), MajFinFichier);
}

void TFTavinexoMain::MontreDocumentVide()
{
    // The document before is gone: the caption may have named it again meanwhile.
    NomFichierData.clear();
    FixeTitreDocument();
    // The windows heard that a document begins; they hear now that it is there, empty, and show
    // it as at start: no quantities, no pages, no tool bar.
    EnvoieMaj(MajFinFichier);
    UpdateMenuItems();
}

void TFTavinexoMain::NouveauVideo()
{
    {
        // The video window the new document is made from stays, with what it holds.
        const TremiseFenetre video(Fenetre(TfenetreCadre::video));
        if (!VerifSauve())
            return;
    }
    MontreDocumentVide();
    // The video window decodes through the ffmpeg program.
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) {
        AfficheMessage(
            QStringLiteral("The video window needs the ffmpeg program, which was not found: install "
                           "ffmpeg (the package of the same name), then open the video again."));
        return;
    }
    if (QWidget* video = OuvreFenetre(TfenetreCadre::video))
        MontreMaximise(video);
    modeAcquisition = acqVideo;
    UpdateMenuItems();
}

void TFTavinexoMain::NouvelleAcquisition(TfenetreCadre fenetre, TmodeAcquisition mode)
{
    if (!VerifSauve())
        return;
    MontreDocumentVide();
    try {
        if (QWidget* acquisition = OuvreFenetre(fenetre))
            MontreMaximise(acquisition);
        modeAcquisition = mode;
    } catch (...) {
    }
    UpdateMenuItems();
}

void TFTavinexoMain::RecupItemClick()
{
    RecupereSauvegarde();
}

void TFTavinexoMain::LitExemples()
{
    ui->ExemplesItem->menuAction()->setVisible(false);
    ExemplesList.clear();
    const std::vector<Texemple> exemples = ::LitExemples(repertoireExemples);
    for (int i = 0; i < nbreExemples; ++i) {
        exemples_[i]->setVisible(false);
        if (exemples.empty())
            continue;
        const Texemple& exemple = exemples[static_cast<std::size_t>(i)];
        ExemplesList << exemple.nom;
        if (!exemple.nom.isEmpty()) {
            exemples_[i]->setText(exemple.texte);
            exemples_[i]->setVisible(true);
            ui->ExemplesItem->menuAction()->setVisible(true);
        }
    }
}

void TFTavinexoMain::ExemplesClick(int tag)
{
    const QString nom = ExemplesList.value(tag);
    if (!nom.isEmpty())
        LitFichier(repertoireExemples + nom, true, false);
}

// ---- The command line of this start and of later ones

namespace {

// Runs an action from the event loop once a window is hidden or gone.
class TapresFermeture : public QObject {
public:
    TapresFermeture(QWidget* fenetre, QObject* contexte, std::function<void()> action)
        : QObject(contexte), action_(std::move(action))
    {
        fenetre->installEventFilter(this);
        connect(fenetre, &QObject::destroyed, this, &TapresFermeture::Lance);
    }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::Hide)
            Lance();
        return QObject::eventFilter(objet, evenement);
    }

private:
    void Lance()
    {
        if (lance_)
            return;
        lance_ = true;
        QMetaObject::invokeMethod(parent(), action_, Qt::QueuedConnection);
        deleteLater();
    }

    std::function<void()> action_;
    bool lance_ = false;
};

} // namespace

void TFTavinexoMain::TransmetLigneCommande(const QStringList& arguments)
{
    QString texte = TexteLigneCommande(arguments);
    if (texte.isEmpty())
        return;
    const QString autosaveAncien = QStringLiteral("~avitav~.tw3");
    if (arguments.contains(autosaveAncien) && texte == QDir::current().absoluteFilePath(autosaveAncien)) {
        const QString copie = CheminVirtualStore(autosaveAncien);
        if (copie != autosaveAncien)
            texte = copie;
    }
    QMetaObject::invokeMethod(
        this, [this, texte] { WMTavOuvreFichier(texte); }, Qt::QueuedConnection);
}

void TFTavinexoMain::WMTavOuvreFichier(const QString& texte)
{
    // A box the user has open keeps the front: the file waits until it is closed, so that the
    // question before the document is replaced never comes over it.
    if (QWidget* modale = QApplication::activeModalWidget()) {
        new TapresFermeture(modale, this, [this, texte] { WMTavOuvreFichier(texte); });
        return;
    }
    QString court = QFileInfo(texte).canonicalFilePath();
    if (court.isEmpty())
        court = QStringLiteral("clip");
    QString courant = QFileInfo(NomFichierData).canonicalFilePath();
    if (courant.isEmpty())
        courant = QStringLiteral("fichier");
    if (NomComplet(texte) == NomComplet(NomFichierData) || court == courant)
        return;
    LitFichier(texte, true, false);
}

void TFTavinexoMain::RecoitLigneCommande(const QString& texte)
{
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    if (!texte.isEmpty())
        QMetaObject::invokeMethod(
            this, [this, texte] { WMTavOuvreFichier(texte); }, Qt::QueuedConnection);
}

// ---- Close

void TFTavinexoMain::closeEvent(QCloseEvent* evenement)
{
    if (!VerifSauveFermeture()) {
        evenement->ignore();
        return;
    }
    EcritConfigPrincipale();
    EcritAssociationFichier();
    evenement->accept();
}

void TFTavinexoMain::EcritConfigPrincipale()
{
    RetireFichierRecent(nomFichierSauvegarde);
    while (MruList.size() < nbreRecents)
        MruList << QString();
    try {
        TfichierIni ini(fichierIni);
        ::EcritConfigPrincipale(ini, MruList, indexFiltre, recuperationAutorisee);
    } catch (...) {
    }
}

void TFTavinexoMain::EcritAssociationFichier()
{
    try {
        plateforme::MetAJourAssociationFichier(
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
            QCoreApplication::applicationFilePath());
    } catch (...) {
    }
    try {
        QString dossier = QCoreApplication::applicationDirPath();
        AjouteBackslash(dossier);
        TfichierIni ini(fichierIni);
        ini.WriteString(QStringLiteral("Tavinexo"), QStringLiteral("Path"), dossier);
        ini.UpdateFile();
    } catch (...) {
    }
}
