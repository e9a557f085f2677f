#pragma once
// The main frame's side of the document: every road by which a document is replaced, extended
// or stored (the save question, the emptying of the document, the open by the file's kind, the
// end of an open, the merge, Save and Save as, the new simulated document), and the autosave with
// its recovery.
//
// The steps and their order live here; what they need of the windows (the save question box,
// the save dialog, the caption, the recent files, the child windows) is asked through the pure
// virtual members, which the windowed frame fills in and tests fake.
#include "io/tw3_empreinte.h"
#include "model/notification.h"
#include "shell/tavmain_formats.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Tpage;
struct TdocumentRemplace;

// The answers to the save question.
enum class TreponseSauve : std::uint8_t { oui, non, annule };

// Ten minutes in days, the unit of the autosave clock.
inline constexpr double dixMinutes = 1.0 / 144;

// The file name of the autosave in the temporary folder.
inline constexpr const char* nomSauvegardeAuto = "Tavinexo.tw3";

class TcadreDocument : public TcentreMaj {
public:
    // The first frame made is the one CadreDocument gives, until it is destroyed.
    TcadreDocument();
    ~TcadreDocument() override;
    TcadreDocument(const TcadreDocument&) = delete;
    TcadreDocument& operator=(const TcadreDocument&) = delete;

    // ---- Autosave state

    // The autosave file: the temporary folder found at start, fixed for the run.
    QString nomFichierSauvegarde;
    // A copy of the program started beside a running one must not write over that copy's
    // autosave: it takes a file of its own in `dossier`, made at once under a name no other copy
    // can take, and removed with the frame once the last autosave in course has landed. A crash
    // leaves it in place for the user. False when it could not be made: the autosave then writes
    // nothing.
    bool PrendSauvegardePropre(const QString& dossier);
    // Time of the last autosave, in days (the frame sets it to the start time).
    double HeureSauvegarde = 0;
    // NbreGrandeurs at the last autosave or end of an open.
    int NbreGrandeursSauvees = 0;

    // ---- Roads of the document

    // The document holds what its file does not: once it was saved, what a save would write now
    // differs from what was written, the places and sizes of its windows left out (the flag is
    // then set). A document not saved since it was read follows its modified flag, except that
    // it asks nothing once it is again what was read (a change undone by hand); one made here
    // follows its flag.
    bool ChangementsNonSauves();
    // The document is now what the file it was just written to holds: after a save.
    void NoteEmpreinteSauvee(const TchoixEcriture& ecrit);

    // The save question; False when the user cancels, or when he asked to save and the document
    // could not be written. Otherwise the document has been emptied.
    bool VerifSauve();
    // The same at the close of the program: no window is made for a document that ends.
    bool VerifSauveFermeture();
    // Empties the document and closes the windows that depend on it.
    void PrepareNouveauDocument();
    // Opens one file as the new document: with verif the save question comes first, else the
    // document is emptied at once. A file that does not exist is reported ("File not found : "
    // and the name) and leaves the recent files; the document stays as it was. A file the reader
    // refuses gets its one message and gives back the document it was to replace, as it was:
    // its name, caption and modified flag included (no document before: an empty one). A file
    // for an acquisition window goes to that window, which builds the document, maybe later
    // (False meanwhile, the document empty); a file it refuses gives the document back too.
    bool LitFichier(const QString& FileName, bool verif, bool isPasco);
    // The same with the reader forced, after the save question (the horizontal CSV command).
    bool LitFichierFormat(const QString& FileName, TformatFichier format);
    // The end of every open.
    void FinOuvertureFichier(bool LectureOK);
    // Merges one file into the document, then recalculates the pages after the current one.
    // False when the file was refused, with its one message.
    bool FusionneFichier(const QString& NomFichier);
    // The Merge command once its files are chosen (none: cancelled); the document counts as
    // modified only when a file was merged.
    void FusionneFichiers(const QStringList& noms);
    // Adds to the document (a merge, a table an outside program adds): `ajout` reads and says
    // whether it added pages. The windows hear the end of the file, and the document counts as
    // modified, only when it changed: a file refused leaves it as it stood, what the user typed
    // and did not apply still waiting, and asked about. Returns what `ajout` said (False when it
    // threw).
    bool AjouteAuDocument(const std::function<bool()>& ajout);
    // "Import processing" once its file is chosen: the calculations of another native document.
    void ImporteCalculs(const QString& nom);
    // Save: a named document under its name (native with ".tw3", or XML), else Save as. True when
    // the document was written. A file other than the document's own that is already there is
    // replaced only after the user's Yes; a No writes nothing and the document stays modified.
    bool Enregistre();
    // Save as once its file and filter are chosen. True when written. A file already there is
    // replaced only after the user's Yes (the dialog does not ask).
    bool EnregistreFichier(TformatEcriture filtre, const QString& nom);
    // "Automatic backup recovery": the autosave file as a document without a name, after the
    // save question; a missing or unreadable file leaves the document as it was.
    void RecupereSauvegarde();
    // What tells whether the document differs from its own file, kept across a read of a copy of
    // it (the undo of a grouping reads the pages back from the copy made before the grouping).
    struct TetatFichier {
        std::optional<TempreinteDocument> empreinteSauvee;
        std::optional<TempreinteDocument> empreinteLue;
    };
    TetatFichier EtatFichier() const { return {empreinteSauvee_, empreinteLue_}; }
    // The document read from such a copy counts as changed, unless it holds again just what its
    // own file holds.
    void RetrouveEtatFichier(const TetatFichier& etat);
    // File/New/Simulation, after the save question.
    void NouvelleSimulation();
    // Gives the caption the document's name, or none.
    void FixeTitreDocument();

    // ---- Autosave

    // Writes the autosave file when there is a current page, no native file is being read and
    // autosave is on. The document keeps its modified flag: only the user's save clears it.
    void SauveEtatCourant() override;
    // The ten-minute rule.
    void VerifSauvegarde();
    // After a compilation of the expressions: a save when it left more quantities than the last.
    void VerifSauvegardeGrandeurs();
    // After a typed row: a save when the page has grown by more than eight rows since the last.
    void VerifSauvegardeLignes(const Tpage& page);
    // Waits until the autosave file holds the last document taken for it, the one asked for at
    // the next pause taken first.
    void AttendSauvegarde();
    // The autosave asked for at the user's next pause (ProgrammeSauvegarde): an action's result is
    // shown before the document is taken and written, and several changes in a row are stored
    // once. Whatever stores the document before then stores it as it then stands.
    void SauveEtatCourantAuRepos();
    // Stores now the autosave asked for at the next pause, if it still waits.
    void SauveEtatEnAttente();
    bool SauvegardeEnAttente() const { return sauvegardeEnAttente_; }

    // ---- What the steps ask of the windows

    // The save question, Yes, No and Cancel.
    virtual TreponseSauve QuestionSauve(const QString& texte) = 0;
    // Save as with its dialog; True when the document was written.
    virtual bool EnregistreSous() = 0;
    // Creates the quantities window and the variables graph window when missing.
    virtual void OuvreFenetresDocument() = 0;
    // Closes the spectrum, statistics, parameter graph and acquisition windows and hides the
    // single-page comment panel.
    virtual void FermeFenetresDependantes() = 0;
    // The hourglass cursor on, or the previous cursor back.
    virtual void Attente(bool active) = 0;
    virtual void AjouteFichierRecent(const QString& nom) = 0;
    virtual void RetireFichierRecent(const QString& nom) = 0;
    virtual void FixeTitre(const QString& titre) = 0;
    // The caption shown.
    virtual QString Titre() const = 0;
    // True when the quantities window is in front of the document's windows.
    virtual bool GrandeursDevant() const = 0;
    // Every child window but the acquisition windows minimised, from the last to the first.
    virtual void MinimiseFenetres() = 0;
    // Shows the quantities window (grandeurs) or the variables graph window, then applies the
    // window layout.
    virtual void MontreFenetreDocument(bool grandeurs) = 0;
    // The clock of the autosave, in days.
    virtual double Maintenant() const;
    // Writes the document as a copy under `nom` (the autosave): the native writer, which leaves
    // the document and its modified flag as they are. The document is taken at once and stored
    // by a thread of its own (AttendSauvegarde waits for it); False when it could not be taken.
    virtual bool EcritCopie(const QString& nom);
    // The windows that go with the document: what one of them measured and never handed over to
    // the document goes only after the user's Yes. True when nothing waits or the user let it go.
    virtual bool AccepteAbandonMesures() { return true; }
    // What was typed into the windows and waits to be applied (expressions not compiled yet, a
    // change of the simulation): True when some of it would change the document.
    virtual bool SaisiesEnAttente() const { return false; }
    // Applies what waits, as leaving its window does: the file then holds the document shown.
    virtual void AppliqueSaisiesEnAttente() {}
    // Calls SauveEtatEnAttente once the user pauses; without a window to watch, at once.
    virtual void ProgrammeSauvegarde() { SauveEtatEnAttente(); }

private:
    // The autosave's own thread.
    std::unique_ptr<class TsauvegardeFond> sauvegardeFond_;
    // The autosave file this frame made for itself, removed with it; empty for the shared one.
    QString sauvegardePropre_;
    // An autosave was asked for at the next pause and not yet taken.
    bool sauvegardeEnAttente_ = false;
    // The count of changes of the document (modifDonnees) when it was last stored whole: by an
    // autosave, or read from or saved to its file. None yet: the first autosave writes.
    std::uint64_t revisionSauvee_ = ~std::uint64_t{0};
    // The expressions then: an edit of them changes the document without setting its flag.
    QStringList memoSauve_;
    // What the last save of the document wrote; none before its first save.
    std::optional<TempreinteDocument> empreinteSauvee_;
    // What a save would have written at the end of the open that read the document; none for a
    // document made here, or handed over without its file.
    std::optional<TempreinteDocument> empreinteLue_;
    // The open in course takes the digest of what it read itself, once the graph window has the
    // document: the end of the open only notes that one is due.
    bool empreinteLueDifferee_ = false;
    void NoteDocumentSauve();
    bool DocumentChangeDepuisSauvegarde() const;

    bool Ouvre(const QString& FileName, bool verif, TformatFichier format, bool isPasco);
    // The save question, before the document is emptied: False when the user cancels, or when
    // he asked to save and the document could not be written.
    bool AccepteRemplacement();
    // The document an open is about to replace, as the native writer would write it (a copy in
    // memory, stored in a folder of its own when it comes back) with what that file does not
    // hold; nullptr when there is no document or no copy.
    std::unique_ptr<TdocumentRemplace> GardeDocument();
    // PrepareNouveauDocument, the pages' columns going to the document kept (when given).
    void PrepareNouveauDocument(TdocumentRemplace* garde);
    // Puts back the document kept after `refuse` was refused, then shows the reader's message;
    // False, the document empty, when the copy could not be read back.
    bool RestaureDocument(const TdocumentRemplace& garde, const QString& refuse);
    // What every read of a new document starts with, the document being empty.
    void PrepareLecture(const QString& nom);
    // The end of an open; `rendu`: the document kept, given back after a refused file (its name
    // stays out of the recent files, and its window in front comes back there).
    void FinOuverture(bool LectureOK, const TdocumentRemplace* rendu);
    // A file to open is missing: said, and forgotten by the recent files.
    void FichierAbsent(const QString& nom);
    // After an open: the document read from the autosave file has no name and counts as
    // modified, as after the recovery command.
    void SansNomSiSauvegarde(const QString& nom);
};

// The main frame, for the readers and windows that call back into it (the save question before
// a new document, the end of their open, the autosave after it); nullptr while there is none.
TcadreDocument* CadreDocument();

// An item of the examples menu: the file, relative to the examples folder, and the caption.
struct Texemple {
    QString nom;
    QString texte;
    bool operator==(const Texemple&) const = default;
};

// Number of items of the examples menu.
inline constexpr int nbreExemples = 10;

// The examples listed in "Exemples.ini" of the folder: one entry per item, sections "0" to "9"
// (an empty name where the item shows nothing); no entry at all when the file is missing.
std::vector<Texemple> LitExemples(const QString& repertoire);
