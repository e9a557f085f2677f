// The spectrum window's settings in the documents: its block "£0 FOURIER" of the native document
// and its element "FOURIER" of the XML document.
#include "analysis/graphfft.h"

#include "ui_graphfft.h"

#include "analysis/graphfft_config.h"
#include "graph/dessin.h"
#include "graph/graphetav.h"
#include "graph/monde.h"
#include "graph/reglagesgraphe.h"
#include "io/tw3_fenetres.h"
#include "io/txml_fenetres.h"
#include "model/compile_document.h"
#include "model/compile_fourier.h"
#include "model/compile_page.h"
#include "platform/ecran.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "shell/tavmain.h"
#include "util/fft.h"
#include "util/tavutil_fichier.h"
#include "util/tavutil_nombres.h"

#include <QMdiSubWindow>
#include <QSignalBlocker>
#include <QSplitter>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <tuple>

namespace {

// The geometry of a document window is that of its MDI frame when it has one, and its own
// otherwise. Saving and restoring the place both go through here, so they act on the same widget.
QWidget* Cadre(TFGrapheFFT& w)
{
    return qobject_cast<QMdiSubWindow*>(w.parentWidget()) ? w.parentWidget() : &w;
}

// The settings a user changes; the quantities, the rows and the window's place aside, which the
// window chooses itself or which follow the page and the layout.
auto ReglagesFourierChoisis(const TreglagesBlocFourier& r)
{
    // The tuple holds references into r, so it must not outlive it. A field added to the settings
    // must be listed here as well, or changing that field alone would not make ReglagesDuDocument
    // keep the window's block.
    return std::tie(r.nomFrequence, r.superposePage, r.graduation, r.MinidB, r.precisionFFT, r.enveloppeSpectre,
                    r.sonagramme, r.nbreHarmOpt, r.ordonnee, r.ContinuInclus, r.temps, r.decadeDB, r.nbreHarmAff,
                    r.pasSonagrammeAff, r.pasSonCalcul, r.freqMaxSonagramme, r.typeFenetre);
}

} // namespace

// Decides whether the document is to hold this window's settings. They are kept if they came from
// a document, if the user chose the quantities, if a chosen setting differs from those of the
// opening, or if the user drew something.
bool TFGrapheFFT::ReglagesDuDocument() const
{
    if (reglagesLus || grandeursChoisies)
        return true;
    const TreglagesBlocFourier maintenant = Reglages();
    if (ReglagesFourierChoisis(maintenant) != ReglagesFourierChoisis(reglagesOuverture))
        return true;
    // A drawing the user made on the spectrum; the peak labels are the window's own.
    const TlisteDessin& dessins = GrapheFrequence->Dessins;
    for (int k = 0; k < dessins.Count(); ++k)
        if (dessins[k]->Identification != identRaie)
            return true;
    return false;
}

// Takes a snapshot of the settings from the window's fields, its controls and the shared Fourier
// variables. The window's place is not filled in; ecritConfig adds it where it applies.
TreglagesBlocFourier TFGrapheFFT::Reglages() const
{
    TreglagesBlocFourier r;
    r.ListeY = ListeY;
    // Without a frequency quantity the name stays empty, and AppliqueReglages ignores an empty
    // name.
    if (tabGrandeurs[cFrequence] != nullptr)
        r.nomFrequence = tabGrandeurs[cFrequence]->nom;
    r.superposePage = GrapheFrequence->superposePage;
    // Enumerations travel as plain integers in the document; AppliqueReglages brings them back
    // into range before the cast.
    r.graduation = static_cast<int>(GrapheFrequence->monde[mondeY].Graduation);
    r.MinidB = GrapheFrequence->monde[mondeY].MinidB;
    // The rows of the page a document opens on: going to another page is no change of the
    // document, and the document reopened writes the same.
    if (NbrePages >= 1 && tabPages[1])
        r.nbreLignes = tabPages[1]->nmes();
    r.precisionFFT = precisionFFT;
    r.enveloppeSpectre = enveloppeSpectre;
    r.sonagramme = ui->SonagrammeBtn->isChecked();
    r.nbreHarmOpt = optimiseFFT;
    r.ordonnee = static_cast<int>(ordonneeFFTgr);
    r.ContinuInclus = ContinuInclus;
    r.temps = ui->TempsBtn->isChecked();
    r.hauteurTemps = hauteurTemps_;
    r.decadeDB = decadeDB;
    r.nbreHarmAff = nbreHarmAff;
    r.pasSonagrammeAff = pasSonAff;
    r.pasSonCalcul = pasSonCalcul;
    r.freqMaxSonagramme = freqSonMax;
    r.typeFenetre = typeFenetreFFT;
    return r;
}

// The reverse of Reglages: puts the values into the fields first, then has MontreReglages show
// them, and places the window last. Values from a document may be out of range, so several are
// checked on the way.
void TFGrapheFFT::AppliqueReglages(const TreglagesBlocFourier& r)
{
    ListeY = r.ListeY;
    if (!r.nomFrequence.isEmpty() && tabGrandeurs[cFrequence] != nullptr)
        tabGrandeurs[cFrequence]->nom = r.nomFrequence;
    GrapheFrequence->superposePage = r.superposePage;
    GrapheTemps->superposePage = r.superposePage;
    superposePage = r.superposePage;
    // Limited to 0 to 4 before the cast, so that a document holding 9 gives 4 and not a value
    // outside the enumeration.
    GrapheFrequence->monde[mondeY].Graduation = static_cast<Tgraduation>(std::clamp(r.graduation, 0, 4));
    // Deduced from the limited graduation, so that the flag agrees with the axis.
    ordonneeDB = GrapheFrequence->monde[mondeY].Graduation == gdB;
    // A value that is zero, negative or not finite leaves the axis with the one it had. The
    // display step and the maximum frequency are treated in the same way.
    if (std::isfinite(r.MinidB) && r.MinidB > 0)
        GrapheFrequence->monde[mondeY].MinidB = r.MinidB;
    precisionFFT = r.precisionFFT;
    enveloppeSpectre = r.enveloppeSpectre;
    ui->SonagrammeBtn->setChecked(r.sonagramme);
    optimiseFFT = r.nbreHarmOpt;
    ordonneeFFTgr = static_cast<TordonneeFFT>(std::clamp(r.ordonnee, 0, 2));
    ContinuInclus = r.ContinuInclus;
    ui->TempsBtn->setChecked(r.temps);
    // Placed in the window's room by MontreReglages.
    if (r.hauteurTemps > 0)
        hauteurTemps_ = r.hauteurTemps;
    decadeDB = r.decadeDB;
    nbreHarmAff = r.nbreHarmAff;
    if (std::isfinite(r.pasSonagrammeAff) && r.pasSonagrammeAff > 0)
        pasSonAff = r.pasSonagrammeAff;
    pasSonCalcul = r.pasSonCalcul;
    if (std::isfinite(r.freqMaxSonagramme) && r.freqMaxSonagramme > 0)
        freqSonMax = r.freqMaxSonagramme;
    {
        // Held just for the assignment, as in FenetreBtnClick.
        const std::lock_guard verrou(VerrouFourier());
        typeFenetreFFT = static_cast<std::uint8_t>(std::clamp(r.typeFenetre, 0, 4));
    }
    MontreReglages();
    if (r.fenetre) {
        const auto& f = *r.fenetre;
        QWidget* cadre = Cadre(*this);
        // The array holds state, top, left, width and height in that order, while the call takes
        // left before top, hence f[2] ahead of f[1].
        plateforme::FixePlaceDocument(*cadre, f[2], f[1], f[3], f[4]);
        // The state comes after the place, 1 for minimised and 2 for maximised; any other value
        // leaves the window at the place just given.
        if (f[0] == 1)
            cadre->showMinimized();
        else if (f[0] == 2)
            cadre->showMaximized();
    }
}

void TFGrapheFFT::MontreReglages()
{
    // The controls show what was read: their own handlers would change it.
    const QSignalBlocker pas(ui->PasSonCalculSE);
    // Blocked until the function returns. Without this, each setValue that alters a box would send
    // valueChanged, and a box that limits the number to its range would send back a different one.
    const QSignalBlocker raies(ui->NbreHarmAffSpin);
    const QSignalBlocker decades(ui->DecadeSE);
    const QSignalBlocker frequence(ui->FreqMaxSonUD);
    ui->PasSonAffEdit->setText(FormatReelPrecision(pasSonAff));
    ui->PasSonCalculSE->setValue(pasSonCalcul);
    ui->FreqmaxEdit->setText(FormatReelPrecision(freqSonMax));
    ui->FreqMaxSonUD->setValue(static_cast<int>(std::lround(std::clamp(freqSonMax, 0.0, 1e9))));
    ui->NbreHarmAffSpin->setValue(nbreHarmAff);
    // A decadeDB of 0 means that dB is off and is no number of decades, so the spin box then keeps
    // its previous value for the next time dB is ticked.
    if (decadeDB > 0)
        ui->DecadeSE->setValue(decadeDB);
    ui->DecibelCB->setChecked(decadeDB > 0);
    ui->DecibelCB->setText(decadeDB > 0 ? QStringLiteral("in dB over") : QStringLiteral("in dB"));
    ui->DecadeSE->setVisible(decadeDB > 0);
    ui->DecadeLabel->setVisible(decadeDB > 0);
    ui->FaussesCouleursCB->setChecked(faussesCouleurs);
    TempsItemClick();
}

void TFGrapheFFT::ChoisitOrdonneesAvantEcriture()
{
    // A window saved before its first spectrum was built has not chosen its quantities yet:
    // choose them as that build will, or the document would lose the window's settings.
    if (ListeY.isEmpty())
        VerifieListeY();
}

// Writes the window's block in the native document: the settings, the window's place if the layout
// uses it, then the drawings of the spectrum.
void TFGrapheFFT::ecritConfig()
{
    ChoisitOrdonneesAvantEcriture();
    TreglagesBlocFourier r = Reglages();
    // The place is stored under layout 4 alone; otherwise r.fenetre stays unset and
    // AppliqueReglages will not move the window.
    if (DispositionEffective() == 4) {
        QWidget* f = Cadre(*this);
        const int etat = f->isMinimized() ? 1 : f->isMaximized() ? 2 : 0;
        const QRect g = f->geometry();
        // The order is state, top, left, width, height, and must match the indexes used in
        // AppliqueReglages.
        r.fenetre = std::array<int, 5>{etat, g.top(), g.left(), g.width(), g.height()};
    }
    EcritBlocFourier(r, [this] {
        const TlisteDessin& dessins = GrapheFrequence->Dessins;
        // All the drawings are written, peak labels included: finding a label among them is how
        // litConfig knows that the peaks were labelled.
        for (int k = 0; k < dessins.Count(); ++k) {
            EcritEnTete(MarqueurSection, dessins[k]->NbreData(), QStringLiteral("DESSIN"));
            dessins[k]->Store();
        }
    });
    // The two step fields are put back to the values in force, which are those written, so text
    // typed but not yet taken does not stay on show.
    ui->PasSonAffEdit->setText(FormatReelPrecision(pasSonAff));
    const QSignalBlocker pas(ui->PasSonCalculSE);
    ui->PasSonCalculSE->setValue(pasSonCalcul);
}

// Reads the block from the native document. The settings gather in r while the drawings go
// straight to the frequency graph; r is applied on leaving the function.
void TFGrapheFFT::litConfig()
{
    // Raised before anything is applied, so that the handlers that pass it to ReglageSpectreChange
    // do not mark the document as changed.
    majFichierEnCours = true;
    reglagesLus = true;
    // Starting from the present settings means that whatever the block does not give keeps its
    // current value. The list of quantities is emptied, so the window's own choice is not mixed
    // with the one read.
    TreglagesBlocFourier r = Reglages();
    r.ListeY.clear();
    // Applies the settings when the function is left, even by an exception during the reading, so
    // what was read up to then still takes effect. It is declared after r, hence destroyed before
    // it, and the reference is still valid at that moment.
    struct Applique {
        TFGrapheFFT& w;
        TreglagesBlocFourier& r;
        ~Applique() { w.AppliqueReglages(r); }
    } applique{*this, r};
    bool raies = false;
    LitBlocFourier(r, [this, &raies](int) {
        auto dessin = std::make_unique<Tdessin>(GrapheFrequence.get());
        dessin->Load();
        // The kind of drawing has to be noted before the move below, which leaves the pointer
        // null.
        raies = raies || dessin->Identification == identRaie;
        GrapheFrequence->Dessins.Add(std::move(dessin));
    });
    // Peaks the document holds labelled are labelled again, whatever this program's own setting:
    // the labels are made anew from the spectrum at its first drawing.
    if (raies && r.nbreHarmAff > 0 && !r.sonagramme) {
        // The test looks at r and not at the window's fields, since those receive the new values
        // only when applique is destroyed.
        afficheHarmoniques = true;
        harmoniqueAffItem->setChecked(true);
    }
    raiesCommeLues = raies;
}

// The XML element receives the plain snapshot: neither the window's place nor the drawings go with
// it, unlike in ecritConfig.
void TFGrapheFFT::ecritConfigXML(QXmlStreamWriter& ANode)
{
    ChoisitOrdonneesAvantEcriture();
    EcritElementFourier(ANode, Reglages());
}

void TFGrapheFFT::litConfigXML(QXmlStreamReader& ANode)
{
    majFichierEnCours = true;
    reglagesLus = true;
    TreglagesBlocFourier r = Reglages();
    // The settings are applied after a complete read, so an exception here leaves the window's
    // settings as they were, where litConfig would apply the part already read.
    LitElementFourier(ANode, r);
    AppliqueReglages(r);
}

// Registers, for the native block and for the XML element, three functions: whether there is
// something to write, how to write it and how to read it. Each tests FGrapheFFT when it is called,
// because the window may be opened or closed after the registration.
void EnregistreDocumentFourier()
{
    EnregistreBlocFenetre(blocFourier,
                          TblocFenetre{[] { return FGrapheFFT != nullptr && FGrapheFFT->ReglagesDuDocument(); },
                                       [] {
                                           if (FGrapheFFT != nullptr)
                                               FGrapheFFT->ecritConfig();
                                       },
                                       [] {
                                           // A document that holds spectrum settings opens the
                                           // window if it is not there yet, which requires the
                                           // main window.
                                           if (FTavinexoMain != nullptr && FGrapheFFT == nullptr)
                                               FTavinexoMain->OuvreFenetre(TfenetreCadre::fourier);
                                           if (FGrapheFFT != nullptr) {
                                               FGrapheFFT->litConfig();
                                           } else {
                                               // With no window to receive it, the block is read
                                               // into a throwaway object, so that the reader still
                                               // moves past it to what follows.
                                               TreglagesBlocFourier ignores;
                                               LitBlocFourier(ignores);
                                           }
                                       }});
    EnregistreElementFenetre(elementFourier,
                             TelementFenetreXML{[] { return FGrapheFFT != nullptr && FGrapheFFT->ReglagesDuDocument(); },
                                                [](QXmlStreamWriter& ANode) {
                                                    if (FGrapheFFT != nullptr)
                                                        FGrapheFFT->ecritConfigXML(ANode);
                                                },
                                                [](QXmlStreamReader& ANode) {
                                                    if (FTavinexoMain != nullptr && FGrapheFFT == nullptr)
                                                        FTavinexoMain->OuvreFenetre(TfenetreCadre::fourier);
                                                    if (FGrapheFFT != nullptr) {
                                                        FGrapheFFT->litConfigXML(ANode);
                                                    } else {
                                                        // Moves the reader to the end of the element, so
                                                        // that the rest of the document is read from the
                                                        // right place.
                                                        ANode.skipCurrentElement();
                                                    }
                                                }});
}
