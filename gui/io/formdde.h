#pragma once
// The exchange form: the hidden object, made at start and kept until the program ends, that
// holds the hand-over text (donnees) and reads it as a new document or as a new page of the
// current one, around the readers of core with what the main frame does before and after them.
#include "io/texte_echange.h"

#include <QObject>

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
    // The current page written as a text table after the columns dialog: ".csv" gives a CSV file,
    // any other name a tab-separated text. False when nothing was written (the user cancelled or
    // ticked nothing, or the write failed, which he was told).
    bool ExporteFichierTableur(const QString& NomFichier);

protected:
    int ChoisitAjoutPage(const QStringList& grandeurs, const QStringList& colonnes) override;
    bool OuvreNouveauDocument(const QString& nom) override;
    void AffecteNoms() override;
    void DebutLecture() override;
    void FinLecture() override;

private:
    bool PrendPressePapier();
};

// The one exchange form; null until created.
extern TFormDDE* FormDDE;

class TFTavinexoMain;
// Makes the exchange form, owned by the frame, and gives the frame its clipboard commands, the
// text-table readers of open and merge, and the text and CSV writers of Save as.
void CableEchange(TFTavinexoMain& cadre);
