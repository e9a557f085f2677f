#pragma once
// The readers of the hand-over text: the one small text document through which tables reach the
// document from the clipboard, the text-table files and the acquisition windows. The producer
// fills donnees, one entry per line: an optional program line (a path ending with ".EXE"),
// comment lines, the names, units and meanings lines, the rows, an optional constants block and
// "&" sections. LitDonneesNouveau reads it into the emptied document, LitDonneesAjout as a new
// page of the current one; the exchange form of the windowed program wraps both with what the
// main frame does around them.
//
// What the user is asked goes through the virtual steps below, which the exchange form answers
// with its dialogs; without them the add-page question is answered Cancel.
#include "io/texte_lignes.h"
#include "model/compile_types.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <bitset>

// Results of the add-page reader and of its dialog.
inline constexpr int resultatAjoutPage = 1;
inline constexpr int resultatAnnule = 2;
inline constexpr int resultatNouveauFichier = 6;

// The most outside acquisition programs the list keeps.
inline constexpr int nbreMaxProgrammesAcquisition = 13;

class TechangeTexte : public TtableTexte {
public:
    virtual ~TechangeTexte() = default;

    // Reads donnees into the emptied document. False when no table kind accepts the text
    // ("Incorrect data in file" in erreurFichier) or the first page cannot be made. An error
    // met while the sections are read ends the reading with "File read error" in erreurFichier;
    // what was read stays and the result is true.
    bool LitDonneesNouveau();
    // Reads donnees as a new page of the current document: 1 when a page was added, 6 when the
    // user chose to make a new document of the text instead, 2 when nothing was added; then the
    // document is as it was before, and erreurFichier tells why when the text held no row.
    int LitDonneesAjout();

    // Why an add ended without a page when the text holds no row.
    static inline const QString texteAucuneLigne = QStringLiteral("No row of values to add as a page");

    // A text table file of an extension no other reader claims: as the new document's data (the
    // caller has emptied the document), or as a new page. False with the reason in erreurFichier.
    // A new document is first tried as an ephemeris listing (".txt" only) and as an index
    // listing (a dashed line, then a names line holding "Index"), read by their own readers; a
    // spectrum dump (non-text bytes, then a line ending with ".spc") is read from the line after
    // it; any other file goes through the hand-over text.
    bool ImporteFichierTableur(const QString& NomFichier);
    bool AjouteFichierTableur(const QString& NomFichier);

    // The rows of donnees appended to the current page: from the first numbers line that holds a
    // tab, until a line the row reader refuses; the columns are the document's experimental
    // variables in their order. The page is recalculated and the change announced. donnees is
    // emptied.
    void AjouteLignesDonnees();
    // The columns of donnees added to the current page: the header's tab lines give names, units
    // and meanings (a name the document does not know makes an experimental variable), its other
    // lines memo comments; the rows fill the columns from row 0 when a variable was made, and the
    // page is then recalculated and the change announced. At most
    // 16 columns and as many rows as the page's columns hold are taken: what is left over is
    // dropped and the user is told. donnees is emptied.
    void AjouteColonnesDonnees();
    // The most columns AjouteColonnesDonnees maps.
    static constexpr int nbreMaxColonnesAjout = 16;

    // After a reading that made a document or a page: one message telling the values that could
    // not be read and the rows that were not kept, when there were.
    void DitCeQuiEstLaisse() const;
    // No page of the document holds a number: a table that read none is no table.
    static bool SansAucunNombre();

    // The line index of the reader.
    int ligne = 0;

protected:
    // What an add may change besides its page, kept to be put back when it adds none.
    struct TetatAvantAjout {
        int grandeurs = 0;
        QStringList memo;
        bool angleEnDegre = false;
        QString programmeAcquisition;
        QStringList unites, sens; // of the quantities there were
    };
    static TetatAvantAjout EtatAvantAjout();
    static void RetablitAvantAjout(const TetatAvantAjout& etat);

    // The add-page question: the document's experimental then text variables against the
    // text's columns; 1 adds the page, 6 makes a new document, 2 cancels.
    virtual int ChoisitAjoutPage(const QStringList& grandeurs, const QStringList& colonnes);
    // The names dialog, shown for tables whose quantities got names of the program's making
    // (TnomsMeteo holds what it does).
    virtual void AffecteNoms() {}
    // Around each reading: the graph settings the sections change are taken from the variables
    // graph window into the document view's, and given back to it after.
    virtual void DebutLecture() {}
    virtual void FinLecture() {}
    // The user chose to make a new document of the file rather than a page: opens it as the new
    // document through the frame's open. Without a frame nothing is opened.
    virtual bool OuvreNouveauDocument(const QString&) { return false; }

    // A names line read as the first header line (quantities of that kind made for its columns,
    // save the columns of words in `texte`), and the weather station's second header line,
    // which completes the names of the first.
    void LitNoms(const QString& s, TgenreGrandeur genre, const std::bitset<nbreMaxValeursLigne>& texte = {});
    void LitNomsMeteo(const QString& s);

private:
    // ---- Table kinds of a new document
    bool LitEntete(QString& commentaire);
    bool CreeVariablesAnonymes();
    void LitUnites(const QString& s, bool constantes);
    // The units, one field per column.
    void LitChampsUnites(const QStringList& champs, bool constantes);
    void LitSignifications(const QString& s, bool constantes);
    bool LitConstantesNouveau();
    void FinEntete(const QString& commentaire);
    // The instrument dialects: the oscilloscope listing (its scale factors, then its rows), the
    // export of "Vernier Format 2", the pointing table and the weather station's second header
    // line. Each test reads only the lines the text has.
    bool TestVellman();
    double PasVellman(const QString& s, bool voie1);
    void ChargeVellman();
    bool TestVernier();
    bool TestPointages();
    // The names of the last header line LitNoms read for variables, as cut.
    QStringList nomsEntete;
    // The columns of the rows from line debut on that hold words and never a number: no quantity
    // takes them, as in a delimited table. Their count in the header LitNoms read.
    std::bitset<nbreMaxValeursLigne> ColonnesTexte(int debut) const;
    int nbreColonnesTexte = 0;

    // ---- Text table files
    // The ephemeris listings: whether the file is one (and names "Miriade"), and its reader of
    // donnees.
    bool EstEphemerides(const QString& NomFichier, bool& miriade);
    bool ImporteEphemerides(bool miriade);
    bool ImporteListeIndex();

    // ---- Added page
    void AssocieColonnes(const QStringList& noms);
    // Column j is "sigma_" and the name of another column of the text, not of a quantity.
    bool IncertitudeDUneColonne(const QStringList& noms, int j) const;
    // The quantity that the text's column of this name goes to, when it is a variable's values.
    int GrandeurDeLaColonne(const QStringList& noms, const QString& nom) const;
    int FinAjout(int pageAvant, const TetatAvantAjout& avant, bool pageAjoutee);
    void LitLignesAjout();
    void LitConstantesAjout();

    // ---- Sections
    bool LitSection(bool ajout);
    bool LitIncertitudes(int& i);
    bool LitVariableTexte(int& i);
    bool LitReperes(int& i);
    bool LitOrigineTemps(int& i);
    bool LitFichierAssocie(int& i);
    bool LitOptionsGraphe(int& i);

    void PrepareColonnes(bool ajout);
    void LitLignes(int nbre);
    // Line i of the text; empty past its end.
    QString Ligne(int i) const;
    // The lines of the text from line i on.
    int LignesPresentes(int i) const { return std::max(0, static_cast<int>(donnees.size()) - i); }
    // The line after a section of n lines that begins at line premiere; the end of the text at
    // the latest.
    int Apres(int premiere, int n) const { return premiere + std::min(n, LignesPresentes(premiere)); }
    // The lines of the expression editor, appended.
    void AjouteMemo(const QString& s) const;
};

// The lines of a text file: a byte-order signature chooses its encoding; without one the text is
// UTF-8 when it reads as such, else 8-bit text. False, with the system's message in
// erreurFichier, when the file cannot be read.
bool ChargeLignesTexte(const QString& nom, QStringList& lignes);

// A line without a tab that names the program the text comes from: more than four characters
// ending with ".EXE" in any letter case, or the absolute path of an executable file (programs
// here carry no extension).
bool EstProgrammeAcquisition(const QString& ligne);
// The document came from this outside acquisition program: it is kept, letter case and all, in
// programmeAcquisition and in the list of programs, which keeps at most 13. This program itself,
// named by the texts of its own acquisition windows, is no outside program: nothing is kept.
void NoteProgrammeAcquisition(const QString& ligne);
