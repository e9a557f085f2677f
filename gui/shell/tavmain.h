#pragma once
// The main frame: the multiple-document window whose menus and toolbar start every command,
// whose child windows are the document windows, and which is the hub of the change
// notifications.
#include "io/tw3_ecriture.h"
#include "model/notification.h"

#include <QDateTime>
#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QTableWidget;

namespace Ui {
class TFTavinexoMain;
}

// A child window that copies its graph to the clipboard (Edit/Copy when no edit field or grid
// has the focus).
class TfenetreGraphe {
public:
    virtual ~TfenetreGraphe() = default;
    virtual void CopierItemClick() = 0;
};

// What the frame asks of the document files, exchange and reports. Each service stays empty
// until that part of the program provides it, and the commands that need it stay disabled.
struct TservicesEchange {
    // Reads a file of any known kind as the new document; false on failure, with the message in
    // erreurFichier.
    std::function<bool(const QString& nom, bool isPasco)> LitDocument;
    // Writes the whole document as a native file: the user's save, or a copy that leaves the
    // document as it is (the autosave). False, the user told, when it could not be written.
    std::function<bool(const QString& nom, TmodeEcritureTw3 mode)> EcritFichierTw3;
    // Starts the outside acquisition program, or brings it forward, and links to it.
    std::function<void(const QString& programme)> FocusAcquisition;
    // The clipboard text as a new page of the document.
    std::function<void()> AjoutePressePapier;
    // The print dialog, its printer set-up, and the LaTeX export dialog, each modal.
    std::function<void()> Imprime;
    std::function<void()> ReglageImprimante;
    std::function<void()> ExporteLatex;
};

class TFTavinexoMain : public QMainWindow, public TcentreMaj {
    Q_OBJECT
public:
    // Creates the frame the way the program starts: `arguments` are the command line's, without
    // the program itself.
    explicit TFTavinexoMain(const QStringList& arguments = {}, QWidget* parent = nullptr);
    ~TFTavinexoMain() override;

    Ui::TFTavinexoMain* ui;
    TservicesEchange services;

    QStringList MruList;      // the recent files, six entries, index 0 the most recent
    QStringList ExemplesList; // the example files, one per Examples item
    QWidget* EditCtl = nullptr;
    QTableWidget* ActiveGrid = nullptr;
    bool GrecActif = false;
    QDateTime HeureSauvegarde;
    QString nomFichierSauvegarde;
    bool verifRepTempAFaire = true;
    int NbreGrandeursSauvees = 0;
    bool KeypadReturn = false;
    int indexFiltre = 1; // the filter last chosen in the open dialog

    QMdiArea* ZoneClient() const;
    // Shows a window as a child of the frame; a window that hears notifications is placed after
    // the other children on the bus until it closes.
    QMdiSubWindow* AjouteFenetre(QWidget* fenetre);
    // Connects a command to what it does: until then it stays disabled.
    void CableCommande(QAction* commande, std::function<void()> action);
    static bool EstCablee(const QAction* commande);

    // The hub's own steps.
    void MajPanelPage() override;
    void SauveEtatCourant() override;
    void UpdateMenuItems() override;
    // Notifies as the frame (argument 0); MajPage loads the new current page first.
    void EnvoieMaj(int code);

    // The Edit menu brought up to date as it opens.
    void MajMenuEdition();
    void AjouteFichierRecent(const QString& nom);
    void RetireFichierRecent(const QString& nom);
    void MajMenuRecents();
    void MajMenuAcquisition();
    // Opens recent file `index` when it still exists; otherwise says so and forgets it.
    void OuvreRecent(int index);
    // The check of the temporary folder, at every activation until the user once said Yes.
    void VerifRepertoireTemporaire();
    void FormActivate();
    // The caption: the hint when there is one, else the program and the document's file name.
    void FormShowHint(const QString& hint);
    void RestaureFenetre(QMdiSubWindow* fenetre);
    void RestaureFenetresEnfants();
    // Applies a window layout: `disposition` 0 maximized, 1 cascade, 2 side by side, 3 one under
    // the other, 4 as they are. From a layout item, the layout becomes the chosen one.
    void WindowClick(int disposition, bool depuisMenu);
    // Opens a document or a web address with the desktop's viewer.
    void OuvreDocument(const QString& chemin);

    // Creates the variables graph window when the first document is opened.
    void OuvreFenetresDocument();
    // Brings the variables graph window forward, restored when it was put aside.
    void MontreFenetreGraphe();

    // Opens one file as the new document.
    bool LitFichier(const QString& FileName, bool verif, bool isPasco);
    void FinOuvertureFichier(bool LectureOK);
    // The save question; false when the user cancels.
    bool VerifSauve();
    void PrepareNouveauDocument();

    // The frame's own command line, handed to itself once the start-up windows exist.
    void TransmetLigneCommande(const QStringList& arguments);
    // Opens the handed-over file unless it is the current document.
    void WMTavOuvreFichier(const QString& texte);
    // A later start of the program handed its command line over: the frame comes forward and
    // opens the file it names.
    void RecoitLigneCommande(const QString& texte);

    // What the options command shows; `pageRepertoires` opens it on its folders page. Until the
    // options dialog exists, the folders page stands for a choice of the temporary folder.
    std::function<void(bool pageRepertoires)> OuvreOptions;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    bool event(QEvent* evenement) override;
    void closeEvent(QCloseEvent* evenement) override;

private:
    void CreeMenus();
    void FormCreate(const QStringList& arguments);
    void AppliqueRegle(QAction* commande, bool regle);
    // Greek letters typed with Ctrl, and the keypad's Enter.
    bool AppMessage(QObject* objet, QEvent* evenement);
    void EcritConfigPrincipale();
    void EcritAssociationFichier();
    void CopieGrille(bool couper);
    // EditCtl or ActiveGrid from the focused control.
    void ChampEditionActif();

    std::vector<QAction*> recents_;
    std::vector<QAction*> acquisitions_;
    QAction* acqSeparator_ = nullptr;
    std::vector<QAction*> exemples_;
};

// The one main frame; null until created.
extern TFTavinexoMain* FTavinexoMain;

// Row height, column-width unit and icon size of every grid and image list, from the screen.
extern int hauteurLigneGrille;
extern int largeurCaractereGrille;
extern int tailleIcone;

// The text of a grid's rectangle as the clipboard gets it: one line per row, the row's cells
// separated by commas, a cell quoted when it holds a comma, a blank or a quote.
QString TexteVirgules(const QStringList& cellules);
// The Greek letter typed for a Latin letter; the letter itself for v, y and any other character.
QChar LettreGrecque(QChar latine);
