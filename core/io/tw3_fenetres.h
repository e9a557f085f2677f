#pragma once
// What the native document needs of the windows, which core does not see.
//
// Two doors. The document view answers the writer's and the readers' questions about the
// windows that always exist (the quantities window's grid, expression editor and check boxes,
// the variables graph window's equivalence points, the indicator dialog), takes what a read
// gives back to them and asks the user the merge's questions; the windowed program
// installs its own at start, tests install a fake, and without one the answers are those of a
// program without windows. The registry of window blocks holds, for each window that keeps
// settings in the document, how to write its block and how to read it back: each window records
// its own when its code starts, and a block is written only while its window exists.
#include "io/texte_graphe.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <vector>

class Tindicateur;

// An equivalence point of a titration as a page keeps it: the slope, the equivalence volume and
// pH, the two construction points and their pixel positions.
struct TdonneesEquivalence {
    double pente = 0;
    double ve = 0;
    double phe = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int x1i = 0, y1i = 0, x2i = 0, y2i = 0;
    bool operator==(const TdonneesEquivalence&) const = default;
};

// The width of a column of values before the grid has been laid out.
inline constexpr int largeurColonneVariabDefaut = 128;

// The widths of the columns of the variables grid as the last document read gave them, one per
// variable in table order (entries past the document's variables repeat entry 1); 128 each at
// start. The quantities window lays its grid out with them when asked to (AppliqueLargeursVariab).
extern std::array<int, 101> largeurColVariab;

// What the user answers the merge dialog about a variable of the merged file that the document
// does not have: create it, take one of the document's instead, or stop the merge.
enum class TreponseFusion { cree, remplace, annule };

class TvueDocument {
public:
    virtual ~TvueDocument() = default;

    // The quantities window's grid of values: the width in pixels of column `colonne` (column 0
    // holds the row numbers), and whether its uncertainty columns are shown (DeltaBtn down), each
    // variable then having two columns.
    virtual int LargeurColonneVariab(int colonne) const;
    virtual bool IncertitudesAffichees() const { return false; }
    // The lines of its expression editor.
    virtual QStringList LignesMemo() const { return {}; }
    // Its check boxes LogBox and PagesIndependantesCB of a simulation.
    virtual bool LogBox() const { return false; }
    virtual bool PagesIndependantes() const { return false; }
    // The lines of the parameter graph window's model editor; none while that window is closed.
    virtual QStringList LignesModeleGlb() const { return {}; }
    // The equivalence points of a page on the variables graph window's first graph.
    virtual std::vector<TdonneesEquivalence> Equivalences(int page) const;
    // Adds one to that graph for the page.
    virtual void AjouteEquivalence(int page, const TdonneesEquivalence& equivalence);
    // The position of an indicator in the indicator dialog's list; -1 when it is not there.
    virtual int PositionIndicateur(const Tindicateur* indicateur) const;
    // The indicator at a position of that list; nullptr outside it.
    virtual Tindicateur* Indicateur(int position) const;
    // The hourglass cursor, shown while a document is written or calculations are imported.
    virtual void Attente(bool active);

    // What a document read gives back to the windows. The expression editor's lines (the reader
    // empties it, then appends; a merge appends and may take a line out).
    virtual void FixeLignesMemo(const QStringList&) {}
    virtual void FixeLogBox(bool) {}
    virtual void FixePagesIndependantes(bool) {}
    // Opens the parameter graph window when needed and puts these lines in its model editor, its
    // own change handler kept quiet meanwhile.
    virtual void FixeLignesModeleGlb(const QStringList&) {}
    // The variables graph window's model editor.
    virtual void FixeLignesModele(const QStringList&) {}
    // The column widths of largeurColVariab are to be applied at the grid's next redraw.
    virtual void AppliqueLargeursVariab() {}
    // After an import of calculations: the quantities window's update (compile the expression
    // lines, recalculate), then the end-of-document notice to the variables graph window.
    virtual void MajCalculsImportes() {}
    // The merge dialog: the file's variable `nom` names nothing in the document. With
    // TreponseFusion::remplace, `remplacant` holds the name the user chose among the document's
    // experimental variables. A program without windows cannot ask and stops the merge.
    virtual TreponseFusion DemandeFusion(const QString& nom, QString& remplacant);
    // The first graph of the variables graph window as the hand-over text's graph sections set
    // it. Until that window exists the view keeps the settings for it.
    virtual TreglagesGrapheTexte& GrapheVariab() { return grapheVariab_; }

protected:
    TreglagesGrapheTexte grapheVariab_;
};

// A view that keeps what the document gives the windows while they do not exist yet, so that a
// document read and written again loses none of it.
class TvueDocumentMemoire : public TvueDocument {
public:
    QStringList memo;
    bool logBox = false;
    bool pagesIndependantes = false;
    QStringList modeleGlb;
    QStringList modele;
    std::map<int, std::vector<TdonneesEquivalence>> equivalences;

    // Forgets it all, as the windows do when the document is replaced.
    void Vide();

    QStringList LignesMemo() const override { return memo; }
    bool LogBox() const override { return logBox; }
    bool PagesIndependantes() const override { return pagesIndependantes; }
    QStringList LignesModeleGlb() const override { return modeleGlb; }
    std::vector<TdonneesEquivalence> Equivalences(int page) const override;
    void AjouteEquivalence(int page, const TdonneesEquivalence& equivalence) override;
    void FixeLignesMemo(const QStringList& lignes) override { memo = lignes; }
    void FixeLogBox(bool b) override { logBox = b; }
    void FixePagesIndependantes(bool b) override { pagesIndependantes = b; }
    void FixeLignesModeleGlb(const QStringList& lignes) override { modeleGlb = lignes; }
    void FixeLignesModele(const QStringList& lignes) override { modele = lignes; }
};

// Installs the document view (nullptr: the one of a program without windows). The caller keeps
// ownership. Gives the view installed before.
TvueDocument* FixeVueDocument(TvueDocument* vue);
TvueDocument& VueDocument();

// The hourglass of the document view for the time of a write or an import, whatever happens.
class TsablierDocument {
public:
    TsablierDocument() { VueDocument().Attente(true); }
    ~TsablierDocument() { VueDocument().Attente(false); }
    TsablierDocument(const TsablierDocument&) = delete;
    TsablierDocument& operator=(const TsablierDocument&) = delete;
};

// ---- Window blocks

// How a window keeps its settings in the document. The block is the line "£0 <keyword>" followed
// by the window's own sections, each an "&" head line and its lines; no line of it begins with
// "£".
struct TblocFenetre {
    // The window exists: its block is written only then.
    std::function<bool()> existe;
    // Writes the window's sections through the line routines of the document file.
    std::function<void()> EcritConfig;
    // Called with the block's first line after its head as ligneCourante; makes sure the window
    // exists, reads its sections and returns with the first line after the block as ligneCourante.
    std::function<void()> LitConfig;
};

// The keywords of the blocks, in the order they are written.
inline const QString blocFourier = QStringLiteral("FOURIER");
inline const QString blocFenetreTxt = QStringLiteral("FenetreTxt");
inline const QString blocGrapheVar = QStringLiteral("GRAPHE VAR");
inline const QString blocGrapheConst = QStringLiteral("GRAPHE CONST");
inline const QString blocStatistique = QStringLiteral("STATISTIQUE");
const QStringList& MotsClesBlocsFenetres();

// Records the block of the window that has this keyword, replacing what was recorded (an empty
// block takes it out). False for a keyword that is not one of the list above.
bool EnregistreBlocFenetre(const QString& motCle, TblocFenetre bloc);
// The block recorded for the keyword (compared with its letter case); nullptr when none.
const TblocFenetre* BlocFenetre(const QString& motCle);
