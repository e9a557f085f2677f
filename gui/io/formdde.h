#pragma once
// The exchange form: the hidden object, made at start and kept until the program ends, that
// holds the hand-over text (donnees) and reads it as a new document or as a new page of the
// current one, around the readers of core with what the main frame does before and after them.
#include "io/texte_echange.h"
#include "platform/texteriche.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QTextEdit;
class QTimer;
class TgrilleTextes;
struct TligneMacro;
namespace plateforme {
class ServeurInstance;
}

class TFormDDE : public QObject, public TechangeTexte {
    Q_OBJECT
public:
    explicit TFormDDE(QObject* parent = nullptr);
    ~TFormDDE() override;

    // Makes a new document of donnees once the user let the current one go. False when the user
    // cancelled (donnees is then kept) or the text could not be read; the end of the open shows
    // why.
    bool ImporteDonnees();
    // Adds donnees as a new page; the user may choose a new document instead.
    void AjouteDonnees();
    // The clipboard's text as a new document; false, the document left alone, without text.
    bool ImportePressePapier();
    // The clipboard's text as a new page, or as a new document when there is no page.
    void AjoutePressePapier();
    // The clipboard's rows appended to the current page, its columns added to it.
    void AjouteLignesPressePapier();
    void AjouteColonnesPressePapier();
    // The current page written as a text table after the columns dialog: a CSV file (csv) or a
    // tab-separated text, as the Save as filter chose. False when nothing was written (the user
    // cancelled or ticked nothing, or the write failed, which he was told).
    bool ExporteFichierTableur(const QString& NomFichier, bool csv);

    // ---- The macro server "ServeurDDE"

    // Listens for the macros of outside programs on `nom` (the user's own socket of the
    // program's service and topic). False when not listening now.
    bool EcouteMacros(const QString& nom);
    // Runs the one macro line of a request; a request of several lines, or of none, is ignored.
    void ExecuteMacro(const QStringList& Msg);

    // ---- The clipboard builder: RazRTF, any number of blocks, then EnvoieRTF

    void RazRTF();
    void AjouteMemo(const QTextEdit& Amemo);
    void AjouteStringList(const QStringList& AstringList);
    // The grid as tab-separated lines, its row numbers left out, transposed when
    // permuteTableau is set.
    void AjouteGrid(const TgrilleTextes& Agrid);
    // Puts what was built on the clipboard as plain text and rich text.
    void EnvoieRTF();

    // ---- The link to outside acquisition programs

    // Brings programmeAcquisition forward, starting it when it does not run, and sends it
    // "Focus" a moment later.
    void FocusAcquisition();
    void TimerOpenDDETimer();
    QTimer* TimerOpenDDE = nullptr;
    QString NomAcqCourt;
    bool PremierAppel = false;

protected:
    int ChoisitAjoutPage(const QStringList& grandeurs, const QStringList& colonnes) override;
    bool OuvreNouveauDocument(const QString& nom) override;
    void AffecteNoms() override;
    void DebutLecture() override;
    void FinLecture() override;

private:
    bool PrendPressePapier();
    void MacroFichierCharge(const TligneMacro& macro);
    void MacroFichierAjoute(const TligneMacro& macro);
    void MacroGrille();
    void LitPressePapierAcquisition();
    void OuvreAcquisitionExterne();
    void MontreFenetres(bool focusGraphe);
    void AjouteLigneEditeur(const QString& texte) { Editor.push_back({texte, tailleEditeur_}); }

    std::unique_ptr<plateforme::ServeurInstance> ServeurDDE;
    // The hidden editor's paragraphs and the size of the next ones.
    std::vector<plateforme::TparagrapheRTF> Editor;
    int tailleEditeur_ = 10;
    bool sablier_ = false;
};

// The one exchange form; null until created.
extern TFormDDE* FormDDE;

// Puts on the clipboard, as plain and rich text, the blocks `blocs` adds to a builder: the exchange
// form's, or one of its own in a window that has no exchange form, which copies the same text.
void CopieBlocsRTF(const std::function<void(TFormDDE&)>& blocs);

// The lock an outside acquisition program holds while it runs, named like it (upper-cased base
// name), and whether one holds it now.
QString NomVerrouAcquisition(const QString& NomAcqCourt);
bool AcquisitionEnCours(const QString& NomAcqCourt);
// The name under which the program offers its macros: its own upper-cased base name.
QString NomServiceProgramme();

class TFTavinexoMain;
// Makes the exchange form, owned by the frame, and gives the frame its clipboard commands, the
// text-table readers of open and merge, and the text and CSV writers of Save as.
void CableEchange(TFTavinexoMain& cadre);
